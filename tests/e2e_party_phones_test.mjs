// Phones join a party by name: Debian's chromium, driven by playwright-core,
// opens the buzzer page as two phones (touch emulated) against the real
// program (headless --party, its buzzer server on the loopback interface).
// They type their names ("Zoé", "Ёжик") and join; the lobby takes them as
// guests under those names, the host starts, they race on their touch
// screens, each phone follows the game (its number, "Hammer!", its place)
// and after the race shows its place and time. A phone whose connection is
// lost says so and comes back as the same guest; a phone with a wrong join
// code is told so and shown the code field again.
//
// Usage: node e2e_party_phones_test.mjs path/to/martelo
import { resolve } from "node:path";
import { chromium } from "playwright-core";
import { CHROMIUM, fail, sleep, startWithBuzzers } from "./phones_harness.mjs";

const martelo = resolve(process.argv[2]);
const DISTANCE = 3;
const NAMES = ["Zoé", "Ёжик"];

const run = startWithBuzzers(martelo, ["--party", String(DISTANCE)], { withStderr: true });
const { game, ended } = run;
const waitFor = (test, what, ms) => run.waitFor(test, what, ms);
// The program's output is gathered as Latin-1: a UTF-8 name as it stands there.
const asOutput = text => Buffer.from(text, "utf8").toString("latin1");
const text = (page, id) => page.evaluate(i => document.getElementById(i).textContent, id);
const shown = (page, id) => page.evaluate(i => getComputedStyle(document.getElementById(i)).display !== "none", id);
const phoneSays = (page, id, expected, what) =>
  waitFor(async () => expected.test(await text(page, id)), what + " (" + id + " " + expected + ")");

let browser;
try {
  await waitFor(() => /open (http:\/\/\S+)/.test(run.out), "the buzzers' address");
  const url = run.out.match(/open (http:\/\/\S+)/)[1];
  browser = await chromium.launch({ executablePath: CHROMIUM, args: ["--no-sandbox"] });
  const openPhone = async address => {
    const context = await browser.newContext({ hasTouch: true, isMobile: true, viewport: { width: 390, height: 700 } });
    const page = await context.newPage();
    await page.goto(address);
    return page;
  };

  // Each phone joins under its name, and is a guest of the lobby with it.
  const phones = [];
  for (const [i, name] of NAMES.entries()) {
    const page = await openPhone(url);
    await waitFor(() => shown(page, "namebox"), "the name field on phone " + (i + 1));
    await page.fill("#name", name);
    await page.click("#namebox button");
    await waitFor(() => run.out.includes(asOutput("Joined: " + (i + 1) + " " + name + " (Buzzer" + (i + 1) + ")")),
                  name + " in the lobby");
    await phoneSays(page, "who", new RegExp(name + ".*" + (i + 1)), name + "'s phone showing its name and number");
    await phoneSays(page, "status", /Waiting for the host/, name + "'s phone waiting");
    if (await shown(page, "namebox")) fail("the name field stays after joining");
    if (!(await shown(page, "leave"))) fail("no leave button in the lobby");
    phones.push(page);
  }
  // A lost connection is said, and the phone comes back by its token as the
  // same guest (no second card), still waiting for the host.
  await phones[0].evaluate(() => { failures = 0; socket.close(); });
  await phoneSays(phones[0], "status", /Connection lost/, "the lost connection said");
  await phoneSays(phones[0], "status", /Waiting for the host/, "the phone back in the lobby");
  if (!/Zoé/.test(await text(phones[0], "who"))) fail("the phone came back as someone else");
  if (run.out.includes(asOutput("Joined: 3"))) fail("the phone that came back joined again");

  const stored = await phones[1].evaluate(() => localStorage.getItem("martelo-name"));
  if (stored !== NAMES[1]) fail("the name is not kept for the next party: " + stored);

  // A wrong join code: said, and the code field shown again.
  const wrong = await openPhone(url.replace(/code=\d+/, "code=11111111"));
  await phoneSays(wrong, "status", /join code is wrong/i, "the wrong code said");
  if (!(await shown(wrong, "join"))) fail("the code field is not shown after a wrong code");
  if (await shown(wrong, "namebox")) fail("a phone with a wrong code is asked for its name");

  // The host starts: the phones are players 1 and 2, then "Hammer!".
  game.stdin.write("\n");
  for (const [i, page] of phones.entries()) await phoneSays(page, "status", new RegExp("player " + (i + 1)), "setup");
  await waitFor(() => run.out.includes("Save Setup ?"), "the game's own setup typed");
  await sleep(300);
  game.stdin.write("\n");  // the title's key, the host's
  for (const page of phones) await phoneSays(page, "player", /Hammer!/, "the race on the phone");

  // The race: Ёжик's taps reach the line first, past the first second.
  const tap = page => page.touchscreen.tap(195, 350);
  for (let hit = 0; hit < DISTANCE - 1; ++hit) for (const page of phones) { await tap(page); await sleep(40); }
  await sleep(1200);
  await tap(phones[1]);
  await phoneSays(phones[1], "player", /^1st$/, "Ёжик finished first, on the phone");
  await sleep(150);
  await tap(phones[0]);
  await waitFor(() => run.out.includes("Enter: race again"), "the results");
  await phoneSays(phones[0], "status", /Race 1: 2nd in \d+\.\d\d s/, "Zoé's place and time after the race");
  await phoneSays(phones[1], "status", /Race 1: 1st in \d+\.\d\d s/, "Ёжик's place and time after the race");
  await phoneSays(phones[1], "status", /points, 1st overall/, "Ёжик's standing");

  game.stdin.end();
  const status = await ended;
  if (status !== 0) fail("martelo ended with status " + status);
  for (const page of phones) await phoneSays(page, "status", /^The game has ended$/, "the end said");
  console.log("two phones joined by name, raced and were told their places; a wrong code was said");
} catch (e) {
  if (!process.exitCode) { console.error(e); process.exitCode = 1; }
} finally {
  if (browser) await browser.close();
  run.stop();
}
