// The buzzer page in Debian's chromium (playwright-core, touch emulated)
// against the real program: one finger at a time makes presses, a wrong
// join code is said to be wrong and the code asked for again, and the end
// of the game is said and not retried.
//
// Usage: node e2e_phone_page_test.mjs path/to/martelo
import { resolve } from "node:path";
import { chromium } from "playwright-core";
import { CHROMIUM, fail, sleep, startWithBuzzers } from "./phones_harness.mjs";

const martelo = resolve(process.argv[2]);

const run = startWithBuzzers(martelo, ["3"], { withStderr: true });
const { game, ended } = run;
const waitFor = (test, what, ms) => run.waitFor(test, what, ms);

// Counts, in the page, the sockets it opens and the presses it sends.
function countSocketsAndPresses() {
  window.sockets = 0;
  window.presses = 0;
  const Original = window.WebSocket;
  window.WebSocket = class extends Original {
    constructor(...args) { super(...args); window.sockets += 1; }
    send(data) { if (data === '{"t":"press"}') window.presses += 1; super.send(data); }
  };
}

const statusOf = page => page.evaluate(() => document.getElementById("status").textContent);

let browser;
try {
  await waitFor(() => /open (http:\/\/\S+)/.test(run.out), "the buzzers' address");
  const url = run.out.match(/open (http:\/\/\S+)/)[1];
  browser = await chromium.launch({ executablePath: CHROMIUM, args: ["--no-sandbox"] });
  const phone = async address => {
    const context = await browser.newContext({ hasTouch: true, isMobile: true, viewport: { width: 390, height: 700 } });
    await context.addInitScript(countSocketsAndPresses);
    const page = await context.newPage();
    await page.goto(address);
    return { page, cdp: await context.newCDPSession(page) };
  };

  // One finger at a time: fingers are put down and lifted as listed (the
  // touch points on the glass after each change), and the presses counted.
  const { page, cdp } = await phone(url);
  await waitFor(async () => (await statusOf(page)).startsWith("Connected"), "the phone to connect");
  const at = id => ({ x: 100 + 40 * id, y: 350, id });
  const steps = [
    ["touchStart", [1]],     // a press
    ["touchStart", [1, 2]],  // a second finger while the first is down: none
    ["touchEnd", [2]],       // the first lifted, the second still down
    ["touchStart", [2, 3]],  // a third while the second is down: none
    ["touchEnd", [3]],
    ["touchEnd", []],        // all lifted
    ["touchStart", [4]],     // a press
    ["touchEnd", []],
  ];
  for (const [type, ids] of steps) {
    await cdp.send("Input.dispatchTouchEvent", { type, touchPoints: ids.map(at) });
    await sleep(30);
  }
  await page.touchscreen.tap(195, 350);  // and a plain tap: a press
  await sleep(100);
  const presses = await page.evaluate(() => window.presses);
  if (presses !== 3) fail("expected 3 presses from one finger at a time, got " + presses);

  // A wrong join code: said, the code field shown, no retrying.
  const wrong = await phone(url.replace(/code=\d+/, "code=11111111"));
  await waitFor(async () => /join code is wrong/i.test(await statusOf(wrong.page)), "the wrong code said");
  const form = await wrong.page.evaluate(() => getComputedStyle(document.getElementById("join")).display);
  if (form === "none") fail("the code field is not shown after a wrong code");
  await sleep(1500);
  const tries = await wrong.page.evaluate(() => window.sockets);
  if (tries !== 1) fail("a wrong code was tried " + tries + " times");

  // The game ends (its keys run out): the phone says so and stays put.
  game.stdin.end();
  await ended;
  await waitFor(async () => (await statusOf(page)) === "The game has ended", "the end said", 5000);
  const before = await page.evaluate(() => window.sockets);
  await sleep(2500);
  const after = await page.evaluate(() => window.sockets);
  if (after !== before) fail("the phone tried again after the game ended: " + (after - before) + " times");
  if ((await statusOf(page)) !== "The game has ended") fail("the end was not kept: " + (await statusOf(page)));
  console.log("one finger at a time, a wrong code and the end of the game: as expected");
} catch (e) {
  if (!process.exitCode) { console.error(e); process.exitCode = 1; }
} finally {
  if (browser) await browser.close();
  run.stop();
}
