// What the phones' browser tests share: the real program started headless
// with its buzzer server on the loopback interface, its output gathered,
// and waits bounded in time that show that output when they run out.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

export const CHROMIUM = process.env.CHROMIUM || "/usr/bin/chromium";
export const sleep = ms => new Promise(r => setTimeout(r, ms));

export function fail(message) {
  console.error("FAIL: " + message);
  process.exitCode = 1;
  throw new Error(message);
}

// Starts `martelo --headless --buzzers` on a free loopback port with the
// game's `args`, in a folder of its own. Its standard output (and standard
// error, with `withStderr`) gathers in `run.out`.
export function startWithBuzzers(martelo, args, { withStderr = false } = {}) {
  const dir = mkdtempSync(join(tmpdir(), "martelo-phones-"));
  const game = spawn(martelo, ["--headless", "--buzzers", "--buzzers-port", "0", "--buzzers-bind", "127.0.0.1", ...args],
                     { cwd: dir, stdio: ["pipe", "pipe", withStderr ? "pipe" : "inherit"] });
  const run = {
    game,
    out: "",
    ended: new Promise(resolve => game.on("exit", code => resolve(code))),
    // Runs `test` (it may be async) until it is true, or fails after `ms`.
    async waitFor(test, what, ms = 10000) {
      const until = Date.now() + ms;
      while (!(await test())) {
        if (Date.now() > until) fail("timed out waiting for " + what + "\n--- output ---\n" + run.out);
        await sleep(20);
      }
    },
    stop() {
      if (game.exitCode === null) game.kill();
      rmSync(dir, { recursive: true, force: true });
    },
  };
  // A key written after the program has ended (it ends by itself after a
  // headless race) is nobody's: its broken pipe is no failure of the test,
  // whose own checks see how the program ended.
  game.stdin.on("error", e => { if (e.code !== "EPIPE") throw e; });
  game.stdout.on("data", d => { run.out += d.toString("latin1"); });
  if (withStderr) game.stderr.on("data", d => { run.out += d.toString("latin1"); });
  return run;
}
