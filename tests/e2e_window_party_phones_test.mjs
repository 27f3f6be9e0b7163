// End to end: a whole --party evening in the window, under an X server of
// its own, with three guests at the keyboard (xdotool) and two phones
// (Debian's chromium, driven by playwright-core) on the buzzer server of the
// real program. The lobby shows five cards in their colours (read back from
// the window's picture); Enter types the game's own setup for the host; all
// five race to the distance and the photo finish and races.csv name the
// phones' guests ("Zoé", "Ёжик"), whose phones show their places. L goes
// back to the lobby, where one guest leaves and a new one joins; after the
// second race the standings carry over by player. Esc, Esc and a key end
// the night with status 0.
//
// Usage: node e2e_window_party_phones_test.mjs path/to/martelo
import { execFileSync, spawn } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { chromium } from "playwright-core";
import { CHROMIUM, fail, sleep } from "./phones_harness.mjs";

const martelo = resolve(process.argv[2]);
const DISTANCE = 3;
const NAMES = ["Zoé", "Ёжик"];
// The party's first five colours, as the lobby's swatches show them.
const COLOURS = [[230, 159, 0], [86, 180, 233], [0, 158, 115], [240, 228, 66], [0, 114, 178]];
const BACKGROUND = [16, 24, 38];
const POINTS = [10, 8, 6, 5, 4, 3, 2, 1];

const dir = mkdtempSync(join(tmpdir(), "martelo-window-phones-"));
let xvfb;
let game;
let browser;
let out = "";
let status = null;
let ended = Promise.resolve();

// Runs `test` (it may be async) until it is true, or fails after `ms`,
// early when the program has ended.
async function waitFor(test, what, ms = 15000) {
  const until = Date.now() + ms;
  while (!(await test())) {
    if (Date.now() > until) fail("timed out waiting for " + what + "\n--- output ---\n" + out);
    if (status !== null) fail("martelo ended (" + status + ") waiting for " + what + "\n--- output ---\n" + out);
    await sleep(50);
  }
}
const count = text => out.split(text).length - 1;
const saidTimes = (text, n, ms) => waitFor(() => count(text) >= n, '"' + text + '" ' + n + " time(s)", ms);

// An X server on a free display number, chosen by the server itself.
async function startXvfb() {
  xvfb = spawn("Xvfb", ["-displayfd", "3", "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
               { stdio: ["ignore", "ignore", "pipe", "pipe"] });
  let display = "";
  xvfb.stdio[3].on("data", d => { display += d.toString(); });
  const until = Date.now() + 10000;
  while (!/\d+\n/.test(display)) {
    if (Date.now() > until || xvfb.exitCode !== null) fail("Xvfb did not start");
    await sleep(50);
  }
  return ":" + display.trim();
}

let env;
let window;
const key = (...keys) => execFileSync("xdotool", ["key", "--window", window, ...keys], { env });
// The window's picture's red, green and blue at each of `points`.
function pixels(points, of = window) {
  const shot = join(dir, "window.png");
  execFileSync("import", ["-window", of, shot], { env, stdio: "ignore" });
  const format = points.map(([x, y]) => ["r", "g", "b"].map(c => `%[fx:round(255*p{${x},${y}}.${c})]`).join(","))
    .join(" ");
  return execFileSync("convert", [shot, "-format", format, "info:"], { env }).toString().trim().split(" ")
    .map(rgb => rgb.split(",").map(Number));
}
const same = (a, b) => a.length === b.length && a.every((v, i) => v === b[i]);

// The lines of the block under `title` in the column where the title is,
// from the last such block of the output: "1. Name (key) ...".
function column(title) {
  const lines = out.split("\n");
  let at = -1;
  for (let i = 0; i < lines.length; ++i) if (lines[i].includes(title)) at = i;
  if (at < 0) fail("no " + title + "\n--- output ---\n" + out);
  const from = lines[at].indexOf(title);
  const next = lines[at].indexOf("Standings");
  const to = next > from ? next : undefined;
  const rows = [];
  for (let i = at + 1; i < lines.length; ++i) {
    const row = lines[i].slice(from, to).match(/^\s*(\d+)\. ([^)]*\))\s+(\d+\.\d+ s|\d+ points?)/);
    if (!row) break;
    rows.push({ place: Number(row[1]), name: row[2], value: row[3] });
  }
  return rows;
}
const byKey = (rows, label) => rows.find(r => r.name.endsWith("(" + label + ")"));

try {
  const display = await startXvfb();
  env = { ...process.env, DISPLAY: display, SDL_VIDEODRIVER: "x11", SDL_AUDIODRIVER: "dummy",
          XDG_DATA_HOME: join(dir, "data") };
  game = spawn(martelo, ["--party", "--buzzers", "--buzzers-port", "0", "--buzzers-bind", "127.0.0.1", "--no-gus",
                         "--record", "races.csv", String(DISTANCE)],
               { cwd: dir, env, stdio: ["ignore", "pipe", "pipe"] });
  ended = new Promise(r => game.on("exit", code => { status = code; r(code); }));
  game.stdout.setEncoding("utf8");
  game.stderr.setEncoding("utf8");
  game.stdout.on("data", d => { out += d; });
  game.stderr.on("data", d => { out += d; });

  await waitFor(() => /open (http:\/\/\S+)/.test(out), "the buzzers' address");
  const url = out.match(/open (http:\/\/\S+)/)[1];
  window = execFileSync("timeout", ["20", "xdotool", "search", "--sync", "--name", "^Martelo$"], { env })
    .toString().split("\n")[0];
  if (!window) fail("the window did not appear");
  await sleep(500);

  // The lobby's cards: each swatch (84 square, 24 pixels in, the first 84
  // down, 90 apart) in its guest's colour. The window says who joined only
  // by its cards.
  const places = [0, 1, 2, 3, 4, 5].map(i => [30, 90 + 90 * i]);
  const card = i => pixels(places)[i];
  const cardShown = (i, what) => waitFor(() => !same(card(i), BACKGROUND), what);

  // Three guests at the keyboard, then two phones under their names.
  const keys = ["a", "l", "F11"];
  for (const [i, k] of keys.entries()) {
    key(k);
    await cardShown(i, "card " + (i + 1));
  }
  browser = await chromium.launch({ executablePath: CHROMIUM, args: ["--no-sandbox"] });
  const text = (page, id) => page.evaluate(i => document.getElementById(i).textContent, id);
  const shown = (page, id) => page.evaluate(i => getComputedStyle(document.getElementById(i)).display !== "none", id);
  const phoneSays = (page, id, expected, what) =>
    waitFor(async () => expected.test(await text(page, id)), what + " (" + id + " " + expected + ")");
  const phones = [];
  for (const [i, name] of NAMES.entries()) {
    const context = await browser.newContext({ hasTouch: true, isMobile: true, viewport: { width: 390, height: 700 } });
    const page = await context.newPage();
    await page.goto(url);
    await waitFor(() => shown(page, "namebox"), "the name field on phone " + (i + 1));
    await page.fill("#name", name);
    await page.click("#namebox button");
    await phoneSays(page, "who", new RegExp(name + ".*" + (i + 4)), name + "'s phone showing its name and number");
    await phoneSays(page, "status", /Waiting for the host/, name + "'s phone waiting");
    await cardShown(i + 3, name + "'s card");
    phones.push(page);
  }
  const tap = page => page.touchscreen.tap(195, 350);

  // Five cards in the party's first five colours, and no sixth.
  const lobby = pixels(places);
  for (const [i, colour] of COLOURS.entries())
    if (!same(lobby[i], colour)) fail("card " + (i + 1) + "'s swatch is " + lobby[i]);
  if (!same(lobby[5], BACKGROUND)) fail("a sixth card: " + lobby[5]);

  // One race: Enter (the game's own setup typed for the host), then all
  // five hit the distance once the phones say the race is on.
  const race = async (n, racers) => {
    key("Return");
    await saidTimes("Keys of player N° 5 ?", n, 30000);
    if (count("How much players?") < n) fail("the game's setup did not pass");
    for (const page of phones) await phoneSays(page, "player", /Hammer!/, "the race " + n + " on the phone");
    for (let hit = 0; hit < DISTANCE; ++hit) {
      key(...racers);
      for (const page of phones) await tap(page);
      await sleep(100);
    }
    await saidTimes("Enter: race again", n, 20000);
    // The winner's banner holds the keys (the race's last mashes) until the
    // results are drawn: the photo finish's and the standings' first swatches
    // (on the screen: the window, alone there, is at its top left corner).
    await waitFor(() => pixels([[718, 48], [718, 216]], "root").every(p => COLOURS.some(c => same(p, c))),
                  "the results of race " + n + " in the window", 20000);
    for (const [i, page] of phones.entries())
      await phoneSays(page, "status", new RegExp("Race " + n + ": \\d+\\w\\w in \\d+\\.\\d\\d s"),
                      NAMES[i] + "'s place after race " + n);
  };

  await race(1, keys);
  const finish1 = column("Photo finish, race 1,");
  if (finish1.length !== 5) fail("the photo finish of race 1 has " + finish1.length + " rows\n" + out);
  for (const name of NAMES)
    if (!finish1.some(r => r.name.startsWith(name + " ("))) fail("the photo finish does not name " + name);

  // Back to the lobby: F11 leaves, z joins, and race 2.
  key("l");
  for (const page of phones) await phoneSays(page, "status", /Waiting for the host/, "the lobby again");
  key("F11");
  await waitFor(() => same(card(4), BACKGROUND), "four cards after F11 left");
  key("z");
  await cardShown(4, "the newcomer's card");
  await race(2, ["a", "l", "z"]);
  const finish2 = column("Photo finish, race 2,");
  const standings = column("Standings after 2 races:");
  if (finish2.length !== 5 || standings.length !== 6)
    fail("race 2: " + finish2.length + " finished, " + standings.length + " standing\n" + out);
  const points = row => Number(row.value.split(" ")[0]);
  const won = (rows, label) => POINTS[byKey(rows, label).place - 1];
  // Those who stayed (two at the keyboard, the two phones) have both races'.
  for (const label of ["a", "l", "Buzzer1", "Buzzer2"])
    if (points(byKey(standings, label)) !== won(finish1, label) + won(finish2, label))
      fail("(" + label + ") has " + byKey(standings, label).value + " after two races\n" + out);
  if (points(byKey(standings, "z")) !== won(finish2, "z"))
    fail("the newcomer has " + byKey(standings, "z").value + "\n" + out);
  if (points(byKey(standings, "F11")) !== won(finish1, "F11"))
    fail("the guest who left has " + byKey(standings, "F11").value + "\n" + out);

  const csv = readFileSync(join(dir, "races.csv"), "utf8");
  if (!/(^|,)name(,|$)/m.test(csv.split("\n")[0])) fail("races.csv has no name column: " + csv.split("\n")[0]);
  for (const name of NAMES) if (!csv.includes(name)) fail("races.csv does not name " + name);

  // Esc, Esc: the night's podium; a key leaves it.
  key("Escape");
  await saidTimes("Esc again to end the night", 1);
  key("Escape");
  await saidTimes("Any key: good night", 1);
  // The window closes on the key's press: xdotool may find it gone when it
  // sends the release, which is no failure (the status below says how it ended).
  try { key("space"); } catch { /* the window already gone */ }
  const until = Date.now() + 10000;
  while (status === null && Date.now() < until) await sleep(50);
  if (status === null) fail("martelo did not end after the podium");
  if (status !== 0) fail("martelo ended with status " + status);
  console.log("a night in the window: five guests, two of them phones, two races, the standings carried over");
} catch (e) {
  if (!process.exitCode) { console.error(e); process.exitCode = 1; }
} finally {
  if (browser) await browser.close();
  // The program ended before its folder goes: it may be writing there.
  if (game && status === null) {
    game.kill();
    await Promise.race([ended, sleep(5000)]);
  }
  if (xvfb && xvfb.exitCode === null) xvfb.kill();
  rmSync(dir, { recursive: true, force: true, maxRetries: 5 });
}
