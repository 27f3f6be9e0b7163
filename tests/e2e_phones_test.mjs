// Four phones race: Debian's chromium, driven by playwright-core, opens the
// buzzer page four times as phones (touch emulated) against the real
// program (headless, its buzzer server on the loopback interface). They
// join, answer the setup, are told their players, race, and the results
// show them finishing in the order they pressed. Meanwhile a flooding
// socket, one sending garbage and one without the join code are turned away
// and the race goes on.
//
// Usage: node e2e_phones_test.mjs path/to/martelo
import { resolve } from "node:path";
import { chromium } from "playwright-core";
import { CHROMIUM, fail, sleep, startWithBuzzers } from "./phones_harness.mjs";

const martelo = resolve(process.argv[2]);
const DISTANCE = 3;

const run = startWithBuzzers(martelo, [String(DISTANCE)]);
const { game, ended } = run;
const waitFor = (test, what, ms) => run.waitFor(test, what, ms);
const count = text => run.out.split(text).length - 1;

let browser;
try {
  await waitFor(() => /open (http:\/\/\S+)/.test(run.out), "the buzzers' address");
  const url = run.out.match(/open (http:\/\/\S+)/)[1];
  browser = await chromium.launch({ executablePath: CHROMIUM, args: ["--no-sandbox"] });

  // Each phone in its own context: its own storage, so its own token.
  const phones = [];
  for (let i = 0; i < 4; ++i) {
    const context = await browser.newContext({ hasTouch: true, isMobile: true, viewport: { width: 390, height: 700 } });
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => document.getElementById("status").textContent.startsWith("Connected"));
    phones.push(page);
  }
  const tap = page => page.touchscreen.tap(195, 350);

  // The setup: a new party of four, phone k pressing for player k + 1 in
  // the order 2, 0, 3, 1 of the pages.
  const order = [2, 0, 3, 1];
  game.stdin.write("n");
  await waitFor(() => run.out.includes("How much players?"), "the count question");
  game.stdin.write("4\n");
  for (let p = 0; p < 4; ++p) {
    await waitFor(() => count("Keys of player") === p + 1, "question " + (p + 1));
    await tap(phones[order[p]]);
  }
  await waitFor(() => run.out.includes("Save Setup ?"), "the save question");
  game.stdin.write("n");
  await sleep(300);
  game.stdin.write(" ");  // the title's key

  // Each phone is told its player, in the colour of its player.
  for (let p = 0; p < 4; ++p) {
    await phones[order[p]].waitForFunction(n => document.getElementById("player").textContent === "Player " + n, p + 1);
  }

  // Turned away while the race runs: no code, garbage, a flood.
  const probe = phones[0];
  const turnedAway = await probe.evaluate(async base => {
    const wsBase = base.replace(/^http/, "ws").replace(/\/\?code=\d+$/, "/ws");
    const code = new URL(base).searchParams.get("code");
    const closed = ws => new Promise(r => { ws.onclose = e => r(e.code); ws.onerror = () => {}; });
    const noCode = new WebSocket(wsBase + "?token=probe-no-code-0000000");
    const garbage = new WebSocket(wsBase + "?code=" + code + "&token=probe-garbage-00000000");
    const flood = new WebSocket(wsBase + "?code=" + code + "&token=probe-flood-0000000000");
    garbage.onopen = () => garbage.send("{oops");
    flood.onopen = () => { for (let i = 0; i < 500; ++i) flood.send('{"t":"press"}'); };
    return Promise.all([closed(noCode), closed(garbage), closed(flood)]);
  }, url);
  if (turnedAway[0] !== 4001 || turnedAway[1] !== 1007 || turnedAway[2] !== 1008) {
    fail("expected the probes closed with 4001 (no code), 1007 and 1008, got " + turnedAway);
  }

  // The race: everyone to one hit of the line, then past the first second
  // (the table gives a time only from one second on), the last hits in the
  // order 1, 3, 0, 2 of the pages.
  for (let hit = 0; hit < DISTANCE - 1; ++hit) for (const page of phones) { await tap(page); await sleep(40); }
  await sleep(1300);
  const finish = [1, 3, 0, 2];
  for (const k of finish) { await tap(phones[k]); await sleep(150); }
  await waitFor(() => run.out.includes("sultat:"), "the results");
  await waitFor(() => count("No ") >= 4, "the results table");
  game.stdin.write(" ");
  game.stdin.end();
  const status = await ended;

  // The table lists players in player order: player p + 1 is page order[p].
  const places = [...run.out.matchAll(/No (\d+|x)\/4/g)].map(m => m[1]);
  const expected = order.map(page => String(finish.indexOf(page) + 1));
  if (places.join(",") !== expected.join(",")) fail("places " + places + ", expected " + expected + "\n" + run.out);
  if (status !== 0) fail("martelo ended with status " + status);
  console.log("4 phones raced; places by player: " + places.join(", "));
} catch (e) {
  if (!process.exitCode) { console.error(e); process.exitCode = 1; }
} finally {
  if (browser) await browser.close();
  run.stop();
}
