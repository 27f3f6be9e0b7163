// Measures a phone's press end to end on the loopback interface: a touch
// on the buzzer page in Debian's chromium (headless, touch emulated, the
// touch dispatched through the DevTools protocol) through the phones'
// server and the game to the window's frame that shows the moved runner,
// the window under Xvfb. The program traces (MARTELO_TRACE_LATENCY) each
// press's arrival at the server and each frame presented, in calendar
// time; the touch's moment is taken here just before it is dispatched.
//
//   node bench/phones/phone_to_frame.mjs [BUILD_DIR]     (default: build)
//
// MARTELO_PHONE_PRESSES sets the number of presses (default 200, one every
// 120 ms). Needs Xvfb and xdotool (scripts/install-deps.sh). With
// MARTELO_FIGURES set, appends tab-separated figures as scripts/bench.sh does.
import { execFile, spawn } from "node:child_process";
import { appendFileSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { promisify } from "node:util";
import { chromium } from "playwright-core";

const run = promisify(execFile);
const sleep = ms => new Promise(r => setTimeout(r, ms));
const build = resolve(process.argv[2] || "build");
const PRESSES = Number(process.env.MARTELO_PHONE_PRESSES || 200);
const GAP_MS = 120;
const CHROMIUM = process.env.CHROMIUM || "/usr/bin/chromium";
const now = () => (performance.timeOrigin + performance.now()) / 1000;  // calendar seconds

const work = mkdtempSync(join(tmpdir(), "martelo-phone-bench-"));
const children = [];
let browser;

async function waitFor(test, what, ms = 20000) {
  const until = Date.now() + ms;
  while (!(await test())) {
    if (Date.now() > until) throw new Error("gave up waiting for " + what);
    await sleep(20);
  }
}

function summary(values) {
  const v = [...values].sort((a, b) => a - b);
  const at = p => v[Math.min(v.length - 1, Math.max(0, Math.round((p / 100) * v.length) - 1))];
  return { n: v.length, median: at(50), p99: at(99), max: v[v.length - 1] };
}

try {
  // An X server of its own, on the first free display.
  const xvfb = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                     { stdio: ["ignore", "ignore", "ignore", "pipe"] });
  children.push(xvfb);
  const display = await new Promise((resolveDisplay, reject) => {
    let text = "";
    xvfb.stdio[3].on("data", d => {
      text += d;
      if (text.includes("\n")) resolveDisplay(":" + text.trim());
    });
    xvfb.on("exit", () => reject(new Error("Xvfb did not start")));
  });

  const env = { ...process.env, DISPLAY: display, SDL_VIDEODRIVER: "x11", SDL_AUDIODRIVER: "disk",
                SDL_DISKAUDIOFILE: "/dev/null", MARTELO_TRACE_LATENCY: "1" };
  const distance = String(PRESSES + 10);
  const game = spawn(join(build, "martelo"),
                     ["--buzzers", "--buzzers-port", "0", "--buzzers-bind", "127.0.0.1", distance],
                     { cwd: work, env, stdio: ["ignore", "pipe", "pipe"] });
  children.push(game);
  let out = "";
  let err = "";
  game.stdout.on("data", d => { out += d; });
  game.stderr.on("data", d => { err += d; });
  await waitFor(() => /open (http:\/\/\S+)/.test(out), "the buzzers' address");
  const url = out.match(/open (http:\/\/\S+)/)[1];
  const { stdout: found } = await run("xdotool", ["search", "--sync", "--name", "^Martelo$"], { env, timeout: 20000 });
  const window = found.trim().split("\n")[0];
  const key = (...keys) => run("xdotool", ["key", "--window", window, ...keys], { env });

  browser = await chromium.launch({ executablePath: CHROMIUM, args: ["--no-sandbox"] });
  const context = await browser.newContext({ hasTouch: true, isMobile: true, viewport: { width: 390, height: 700 } });
  // The page's own moment of each press sent, in calendar time.
  await context.addInitScript(() => {
    window.__sent = [];
    const send = WebSocket.prototype.send;
    WebSocket.prototype.send = function (data) {
      if (data === '{"t":"press"}') window.__sent.push((performance.timeOrigin + performance.now()) / 1000);
      return send.call(this, data);
    };
  });
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => document.getElementById("status").textContent.startsWith("Connected"));
  const cdp = await context.newCDPSession(page);
  const touch = async () => {
    await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: 195, y: 350, id: 1 }] });
    await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  };

  // The game's setup: one player, the phone's key, not saved; the title.
  await waitFor(() => out.includes("Run old setup"), "the first question");
  await key("n");
  await waitFor(() => out.includes("How much players"), "the count question");
  await key("1", "Return");
  await waitFor(() => out.includes("1 ?"), "the key question");
  await touch();
  await waitFor(() => out.includes("Save Setup"), "the save question");
  await key("n");
  await sleep(1500);
  await key("space");
  await sleep(1500);

  // The presses, each timed just before its touch is dispatched.
  err = "";
  await page.evaluate(() => { window.__sent = []; });
  const touched = [];
  for (let i = 0; i < PRESSES; ++i) {
    touched.push(now());
    await touch();
    await sleep(GAP_MS);
  }
  await sleep(500);
  const times = pattern => [...err.matchAll(pattern)].map(m => Number(m[1]));
  const arrived = times(/phone press arrived at ([0-9.]+) s/g);
  const frames = times(/frame presented at ([0-9.]+) s/g);
  const sent = await page.evaluate(() => window.__sent);
  if (arrived.length !== PRESSES || sent.length !== PRESSES) throw new Error(`${arrived.length} presses arrived of ${PRESSES}`);
  const toPage = [];
  const toServer = [];
  const toFrame = [];
  const endToEnd = [];
  for (let i = 0; i < PRESSES; ++i) {
    const frame = frames.find(f => f >= arrived[i]);
    if (frame === undefined || frame - arrived[i] > GAP_MS / 1000) continue;  // no frame for it: counted below
    toPage.push((sent[i] - touched[i]) * 1000);
    toServer.push((arrived[i] - sent[i]) * 1000);
    toFrame.push((frame - arrived[i]) * 1000);
    endToEnd.push((frame - touched[i]) * 1000);
  }
  const e = summary(endToEnd);
  const p = summary(toPage);
  const s = summary(toServer);
  const f = summary(toFrame);
  const ms = x => x.toFixed(2) + " ms";
  console.log(`phone touch to frame presented: ${e.n} of ${PRESSES} presses, median ${ms(e.median)}, ` +
              `99th percentile ${ms(e.p99)}, max ${ms(e.max)}`);
  console.log(`  touch dispatched to the page's send: median ${ms(p.median)}, 99th percentile ${ms(p.p99)}`);
  console.log(`  the page's send to the server's receipt: median ${ms(s.median)}, 99th percentile ${ms(s.p99)}`);
  console.log(`  receipt to frame presented: median ${ms(f.median)}, 99th percentile ${ms(f.p99)}`);
  if (process.env.MARTELO_FIGURES) {
    const lines = [["phone_to_frame_median_ms", e.median], ["phone_to_frame_p99_ms", e.p99]]
      .map(([name, value]) => `phones\t${name}\t${value.toFixed(2)}\n`).join("");
    appendFileSync(process.env.MARTELO_FIGURES, lines);
  }
} catch (e) {
  console.error("phone_to_frame: " + e.message);
  process.exitCode = 1;
} finally {
  if (browser) await browser.close();
  for (const child of children.reverse()) if (child.exitCode === null) child.kill();
  rmSync(work, { recursive: true, force: true });
}
