// The page in a real browser: Debian's chromium, headless, on the site that
// `make web` built, served from the loopback interface.
//
//   node page_test.mjs SITE_DIR NATIVE_MARTELO DATA_DIR
//
// The native program, on a key script, draws the reference race picture.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";
import { PNG } from "pngjs";
import { launchChromium, serveSite, waitInPage } from "./harness.mjs";

const [siteDir, nativeMartelo, dataDir] = process.argv.slice(2).map((p) => resolve(p));
if (!siteDir || !nativeMartelo || !dataDir) {
  console.error("usage: node page_test.mjs SITE_DIR NATIVE_MARTELO DATA_DIR");
  process.exit(2);
}

for (const [path, what] of [[join(siteDir, "martelo.wasm"), "the page (make web)"], [nativeMartelo, "the native program"]]) {
  if (!existsSync(path)) {
    console.error(`${path} is missing: build ${what} first`);
    process.exit(1);
  }
}

const DISTANCE = 5;
const PLAYERS = ["a", "s", "k", "l"];
const FINISH_GAP_MS = 1600;
// Hits of each player when the race picture is compared with the native one.
const MIDWAY = { a: 2, s: 1, k: 3, l: 0 };

let site;
let browser;
let work;

before(async () => {
  work = mkdtempSync(join(tmpdir(), "martelo-page-"));
  site = await serveSite(siteDir);
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  await site?.close();
  if (work) rmSync(work, { recursive: true, force: true });
});

// The native program's picture of the race at MIDWAY, and its setup.mrt.
function nativeMidway() {
  const dir = mkdtempSync(join(work, "native-"));
  const keys = ["0 n", "0 4", "0 <Enter>", ...PLAYERS.map((p) => "0 " + p), "0 o", "1000 <Space>"];
  for (const p of PLAYERS) for (let i = 0; i < MIDWAY[p]; i++) keys.push("2000 " + p);
  writeFileSync(join(dir, "midway.keys"), keys.join("\n") + "\n");
  try {
    execFileSync(nativeMartelo, ["--keys", "midway.keys", "--data", dataDir, "--screenshot", "midway.png",
      String(DISTANCE)], { cwd: dir, stdio: "pipe", timeout: 20000 });
  } catch (e) {
    if (e.status !== 3) throw e; // 3: the keys ran out in the race, as meant
  }
  return { png: PNG.sync.read(readFileSync(join(dir, "midway.png"))), setup: readFileSync(join(dir, "setup.mrt")) };
}

async function openPage(context, query = "") {
  const page = await context.newPage();
  await page.setViewportSize({ width: 1280, height: 960 });
  await page.goto(site.url + query);
  return page;
}

const screenText = (page) => page.evaluate(() => window.martelo.screenText());

async function waitForText(page, pattern, what) {
  await waitInPage(page, ([source, flags]) => window.martelo && new RegExp(source, flags).test(window.martelo.screenText()),
    what, 10000, [pattern.source, pattern.flags]);
}

async function press(page, keys) {
  for (const k of keys) await page.keyboard.press(k);
}

// The canvas's pixels equal `png`'s (the whole picture, RGB).
async function waitForCanvas(page, png, what) {
  const rgba = Buffer.from(png.data).toString("base64");
  await waitInPage(page, ([expected, width, height]) => {
    const canvas = document.getElementById("canvas");
    if (canvas.width !== width || canvas.height !== height) return false;
    const got = canvas.getContext("2d").getImageData(0, 0, width, height).data;
    const want = atob(expected);
    for (let i = 0; i < got.length; i++) if (got[i] !== want.charCodeAt(i)) return false;
    return true;
  }, what, 10000, [rgba, png.width, png.height]);
}

// Colour -> share of the pixels, in the box (x, y, w, h) of an RGBA picture.
// Pixels inside `hole` (the full-screen button, if shown) are left out.
function colourShares(png, box = { x: 0, y: 0, w: png.width, h: png.height }, hole = null) {
  const counts = new Map();
  let total = 0;
  const inHole = (x, y) => hole && x >= hole.x && x < hole.x + hole.width && y >= hole.y && y < hole.y + hole.height;
  for (let y = box.y; y < box.y + box.h; y++) {
    for (let x = box.x; x < box.x + box.w; x++) {
      if (inHole(x, y)) continue;
      total++;
      const i = 4 * (y * png.width + x);
      const key = (png.data[i] << 16) | (png.data[i + 1] << 8) | png.data[i + 2];
      counts.set(key, (counts.get(key) || 0) + 1);
    }
  }
  return new Map([...counts].map(([k, n]) => [k, n / total]));
}

test("a 4-player race typed in the page: the picture, the sound, the results, the saved setup", async (t) => {
  const native = nativeMidway();
  const context = await browser.newContext();
  const page = await openPage(context, "?distance=" + DISTANCE);
  await waitForText(page, /Run old setup \(O\/N\) \?/, "the first question");
  assert.match(await page.locator("#messages").innerText(), /Press a key or click to switch the sound on/);

  await press(page, ["n", "4", "Enter", ...PLAYERS, "o"]);
  await waitInPage(page, () => window.martelo.graphics(), "the title picture");
  assert.match(await screenText(page), /Setup saved/);
  await press(page, ["Space"]);
  await waitInPage(page, () => window.martelo.audioStats().running, "the sound to start");
  let raceStart = 0; // by then the race had started

  await t.test("the race picture is the native program's, pixel for pixel", async () => {
    for (const p of PLAYERS) for (let i = 0; i < MIDWAY[p]; i++) await page.keyboard.press(p);
    await waitForCanvas(page, native.png, "the canvas to show the runners where the native program drew them");
    raceStart = Date.now();
  });

  await t.test("the screenshot shows the track's colours and the runners, sharp and at 4:3", async () => {
    const box = await page.locator("#canvas").boundingBox();
    assert.ok(Math.abs(box.width / box.height - 4 / 3) < 0.01, `canvas ${box.width} x ${box.height} is 4:3`);
    const shot = PNG.sync.read(await page.screenshot());
    // Inside the picture's edges, where each of its pixels is a whole block.
    const inner = { x: Math.ceil(box.x) + 1, y: Math.ceil(box.y) + 1, w: Math.floor(box.width) - 2, h: Math.floor(box.height) - 2 };
    // The toolbar, to whole pixels: its edges may fall inside one.
    const bar = await page.locator("#toolbar").boundingBox();
    const button = { x: Math.floor(bar.x), y: Math.floor(bar.y), width: Math.ceil(bar.width) + 1, height: Math.ceil(bar.height) + 1 };
    const seen = colourShares(shot, inner, button);
    const wanted = colourShares(native.png);
    for (const [colour, share] of wanted) {
      const got = seen.get(colour) || 0;
      assert.ok(Math.abs(got - share) < 0.004,
        `colour #${colour.toString(16).padStart(6, "0")}: ${(got * 100).toFixed(2)} % of the screenshot, ` +
        `${(share * 100).toFixed(2)} % of the picture`);
    }
    for (const colour of seen.keys()) {
      assert.ok(wanted.has(colour), `colour #${colour.toString(16).padStart(6, "0")} is not the picture's (blurred?)`);
    }
  });

  await t.test("the audio worklet received the card's frames during the race", async () => {
    await waitInPage(page, () => window.martelo.audioStats().audibleFrames > 2000, "audible frames in the worklet");
    const stats = await page.evaluate(() => window.martelo.audioStats());
    assert.ok(stats.playedFrames > 0, "the worklet played them");
  });

  await t.test("the results table, read from the text screen", async () => {
    // The players finish one after another, l first, a last, well over a
    // second apart (the table's times are whole seconds), even on a busy host.
    const rest = Object.fromEntries(PLAYERS.map((p) => [p, DISTANCE - MIDWAY[p]]));
    await page.waitForTimeout(Math.max(0, FINISH_GAP_MS - (Date.now() - raceStart)));
    for (const p of ["l", "k", "s", "a"]) {
      for (let i = 0; i < rest[p]; i++) await page.keyboard.press(p);
      if (p !== "a") await page.waitForTimeout(FINISH_GAP_MS);
    }
    await waitForText(page, /R\u00e9sultat:/, "the results");
    await waitInPage(page, () => /Enter: race again/.test(document.getElementById("prompt").innerText),
      "the host's choice beside the results");
    const rows = (await screenText(page)).split("\n");
    assert.equal(rows[0], "R\u00e9sultat:");
    const places = [];
    const times = [];
    for (let i = 0; i < 4; i++) {
      const m = rows[2 + i].match(/^No (\d)\/4   time:(\d+)   speed:(\d+\.\d{6}) hits\/sec   rate:(\d+\.\d{6}) ms\/hits\.$/);
      assert.ok(m, `results row ${i + 1}: "${rows[2 + i]}"`);
      const time = Number(m[2]);
      assert.equal(m[3], (DISTANCE / time).toFixed(6));
      assert.equal(m[4], ((time * 1000) / DISTANCE).toFixed(6));
      places.push(Number(m[1]));
      times.push(time);
    }
    assert.deepEqual(places, [4, 3, 2, 1], "the rows are in player order (a, s, k, l)");
    assert.ok(times[3] < times[2] && times[2] < times[1] && times[1] < times[0], `times ${times}`);
    assert.equal(rows.slice(6).join("").trim(), "", "nothing of the page's own below the game's table");
    // Beside the table: the photo finish by key, to the millisecond, and the standings.
    const photo = (await page.locator("#photo-finish").innerText()).split("\n");
    const standings = (await page.locator("#standings").innerText()).split("\n");
    assert.match(photo[0], /^Photo finish, race 1, \d+ hits:$/);
    assert.match(standings[0], /^Standings after 1 race:$/);
    ["l", "k", "s", "a"].forEach((key, i) => {
      assert.match(photo[1 + i], new RegExp(`^  ${i + 1}\\. ${key} +\\d+\\.\\d{3} s`), `photo finish row ${i + 1}`);
      assert.match(standings[1 + i], new RegExp(`^  ${i + 1}\\. ${key} +\\d+ points?$`), `standings row ${i + 1}`);
    });
    assert.match(await page.locator("#prompt").innerText(), /^Enter: race again {4}Esc: quit/);
    // The game's table and the panel side by side, neither over the other.
    const canvas = await page.locator("#canvas").boundingBox();
    const panel = await page.locator("#panel").boundingBox();
    assert.ok(panel.x >= canvas.x + canvas.width - 1, `the panel (x ${panel.x}) beside the canvas (to ${canvas.x + canvas.width})`);
  });

  await t.test("Enter below the results races again", async () => {
    await press(page, ["Enter"]);
    await waitForText(page, /Run old setup \(O\/N\) \?/, "the first question of the next race");
  });

  await t.test("the setup survives a reload", async () => {
    const stored = await page.evaluate(() => localStorage.getItem("martelo:setup.mrt"));
    assert.deepEqual(Buffer.from(stored, "base64"), native.setup, "the stored setup.mrt is the native program's");
    await page.reload();
    await waitForText(page, /Run old setup \(O\/N\) \?/, "the first question after the reload");
    await press(page, ["o"]);
    await waitForText(page, /4 players!!!/, "the old setup loaded");
    assert.doesNotMatch(await screenText(page), /Mission Impossible/);
  });

  await t.test("Esc below the results ends the sitting, and a key starts the next", async () => {
    await waitInPage(page, () => window.martelo.graphics(), "the title picture");
    await press(page, ["Space"]);
    await page.waitForTimeout(1000);
    await press(page, ["Escape"]); // the race stops early
    await waitInPage(page, () => /Esc: quit/.test(document.getElementById("prompt").innerText),
      "the results of the stopped race");
    await press(page, ["Escape"]);
    await waitInPage(page, () => /has ended/.test(document.getElementById("messages").innerText), "the end's note");
    await page.waitForTimeout(1100); // keys typed at once are not taken for the next sitting
    await press(page, ["Enter"]);
    await waitForText(page, /Run old setup \(O\/N\) \?/, "the first question again");
    assert.doesNotMatch(await page.locator("#messages").innerText(), /has ended/);
  });
  await context.close();
});

test("a held key is one press, and the game's keys stay in the page", async () => {
  const context = await browser.newContext();
  const page = await openPage(context);
  await waitForText(page, /Run old setup \(O\/N\) \?/, "the first question");
  await press(page, ["n"]);
  await waitForText(page, /How much players\?/, "the player count question");
  // Three key-downs without a key-up: the browser's auto-repeat.
  for (let i = 0; i < 3; i++) await page.keyboard.down("4");
  await page.keyboard.up("4");
  await waitForText(page, /How much players\?\n4\n/, "the 4 echoed");
  await page.waitForTimeout(300);
  assert.match(await screenText(page), /How much players\?\n4\n/, "one 4, not three");
  await press(page, ["Backspace", "7", "Enter"]);
  await waitForText(page, /^7 players enabled/m, "the count typed");

  await page.evaluate(() => {
    window.prevented = {};
    window.addEventListener("keydown", (e) => { window.prevented[e.key + (e.repeat ? "+repeat" : "")] = e.defaultPrevented; });
  });
  const rows = [
    ["Tab", "Tab", true], ["Backspace", "Backspace", true], ["Space", " ", true], ["ArrowDown", "ArrowDown", true],
    ["PageDown", "PageDown", true], ["F5", "F5", true], ["F11", "F11", true], ["Shift", "Shift", false],
  ];
  for (const [key, name, wanted] of rows) {
    await page.keyboard.press(key);
    assert.equal(await page.evaluate((n) => window.prevented[n], name), wanted, `${key}: default prevented`);
  }
  await page.keyboard.down(" ");
  await page.keyboard.down(" ");
  await page.keyboard.up(" ");
  assert.equal(await page.evaluate(() => window.prevented[" +repeat"]), true, "a held Space does not scroll");
  await context.close();
});

// A page waiting for a key asks the browser for no animation frames: the
// cursor's blink redraws its cell alone, on a timer, and the canvas stays
// the game's whole picture.
test("waiting at a question, the page draws the cursor's blink alone and no frames", async () => {
  const context = await browser.newContext();
  await context.addInitScript(() => {
    window.drawing = { frames: 0, draws: [] };
    const ask = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (f) => {
      window.drawing.frames++;
      return ask(f);
    };
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
      window.drawing.draws.push(args.length > 3 ? args.slice(3) : [0, 0, args[0].width, args[0].height]);
      return put.apply(this, args);
    };
  });
  try {
    const page = await openPage(context);
    await waitForText(page, /Run old setup \(O\/N\) \?/, "the first question");
    await page.waitForTimeout(1500); // the frames after the game's last change
    const before = await page.evaluate(() => ({ frames: window.drawing.frames, draws: window.drawing.draws.length }));
    await page.waitForTimeout(2000);
    const after = await page.evaluate((n) => ({ frames: window.drawing.frames, draws: window.drawing.draws.slice(n) }),
      before.draws);
    assert.equal(after.frames - before.frames, 0, "animation frames asked for while waiting");
    assert.ok(after.draws.length >= 4 && after.draws.length <= 10, `${after.draws.length} blinks in 2 s, 4 a second`);
    for (const box of after.draws) assert.deepEqual(box.slice(2), [9, 16], `a redraw of ${box}, not one cell`);
    // The canvas holds the whole picture the module renders.
    const same = await page.evaluate(() => {
      const canvas = document.getElementById("canvas");
      const shown = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
      const m = window.martelo.module();
      const full = new Uint8Array(m.HEAPU8.buffer, m._martelo_frame_rgba(), shown.length);
      return shown.every((v, i) => v === full[i]);
    });
    assert.ok(same, "the canvas is the module's picture");
  } finally {
    await context.close();
  }
});

// The distance in the page's address: the game's own refusal stands on the
// page, as the native program prints it, and the game does not start.
const distances = [
  { query: "0", refused: true },
  { query: "32767", refused: true },
  { query: "99999999999999999999", refused: true },
  { query: "32766", refused: false },
];

for (const d of distances) {
  test(`?distance=${d.query} ${d.refused ? "is refused on the page" : "starts the game"}`, async () => {
    const context = await browser.newContext();
    try {
      const page = await openPage(context, "?distance=" + d.query);
      if (!d.refused) {
        await waitForText(page, new RegExp(`Distance:${d.query}\n`), "the distance taken");
        return;
      }
      const refusal = `martelo: the race distance must be a whole number of hits from 1 to 32766, not "${d.query}"`;
      await waitInPage(page, (text) => document.getElementById("messages").innerText.includes(text),
        "the game's refusal on the page", 10000, refusal);
      const notes = await page.locator("#messages").innerText();
      assert.doesNotMatch(notes, /has ended|Loading/);
      assert.match(notes, /\?distance=N/);
      assert.equal((await screenText(page)).trim(), "", "nothing of the game on its screen");
    } finally {
      await context.close();
    }
  });
}

// What storage may hold under the setup's name that the game never wrote:
// each is dropped with a note, and the game starts without it.
const badSetups = [
  { name: "text that is not base64", stored: "### not base64 ###", why: /not a setup file/ },
  { name: "200 KB", stored: "A".repeat(200 * 1024), why: /too large \(204800 characters\)/ },
  { name: "22 bytes, one more than 20 players take", stored: Buffer.alloc(22, 0x61).toString("base64"), why: /too large \(32 characters\)/ },
  { name: "nothing", stored: "", why: /not a setup file/ },
];

for (const bad of badSetups) {
  test(`a stored setup of ${bad.name} is dropped with a note, and the game starts`, async () => {
    const context = await browser.newContext();
    try {
      const page = await openPage(context);
      const warnings = [];
      page.on("console", (m) => { if (m.type() === "warning") warnings.push(m.text()); });
      await waitForText(page, /Run old setup \(O\/N\) \?/, "the first question");
      await page.evaluate((text) => localStorage.setItem("martelo:setup.mrt", text), bad.stored);
      await page.reload();
      await waitForText(page, /Run old setup \(O\/N\) \?/, "the first question with the bad setup stored");
      const note = await page.locator("#messages").innerText();
      assert.match(note, /stored by this browser .* dropped/);
      assert.match(note, bad.why);
      assert.ok(warnings.some((w) => /dropped/.test(w)), `a console warning, among: ${warnings.join(" | ")}`);
      assert.equal(await page.evaluate(() => localStorage.getItem("martelo:setup.mrt")), null, "removed from storage");
      await press(page, ["o"]);
      await waitForText(page, /File not found/, "the old setup missing, as on a first visit");
      await page.reload();
      await waitForText(page, /Run old setup \(O\/N\) \?/, "the first question after another reload");
      assert.doesNotMatch(await page.locator("#messages").innerText(), /dropped/, "no note once dropped");
    } finally {
      await context.close();
    }
  });
}

const troubles = [
  { name: "the module is missing (404)", missing: ["martelo.wasm"], note: /martelo\.wasm.*404/ },
  { name: "the module's script is missing (404)", missing: ["martelo.js"], note: /martelo\.js\) could not be loaded/ },
  { name: "a data file is missing (404)", missing: ["data/terrain.nik"], note: /terrain\.nik.*404/ },
  { name: "the browser has no WebAssembly", init: "delete window.WebAssembly;", note: /no WebAssembly/ },
  { name: "the page is opened from the disk", fromDisk: true, note: /opened from the disk.*serve its folder over HTTP/ },
  {
    name: "storage is forbidden (a private window)",
    init: `Object.defineProperty(window, "localStorage", { get() { throw new DOMException("denied", "SecurityError"); } });`,
    note: /keeps no storage/, plays: true,
  },
  {
    name: "storage is full",
    init: `Storage.prototype.setItem = function () { throw new DOMException("full", "QuotaExceededError"); };`,
    note: /storage for this page is full/, plays: true,
  },
];

for (const trouble of troubles) {
  test(`a clear note when ${trouble.name}`, async () => {
    const server = trouble.missing ? await serveSite(siteDir, { missing: trouble.missing }) : site;
    const context = await browser.newContext();
    if (trouble.init) await context.addInitScript(trouble.init);
    try {
      const page = await context.newPage();
      await page.goto(trouble.fromDisk ? pathToFileURL(join(siteDir, "index.html")).href : server.url);
      if (trouble.plays) {
        // The game runs regardless: a setup typed and saved reaches the title.
        await waitForText(page, /Run old setup/, "the first question");
        await press(page, ["n", "1", "Enter", "a", "o"]);
        await waitInPage(page, () => window.martelo.graphics(), "the title picture");
      }
      await waitInPage(page, (source) => new RegExp(source).test(document.getElementById("messages").innerText),
        `a note matching ${trouble.note}`, 10000, trouble.note.source);
    } finally {
      await context.close();
      if (server !== site) await server.close();
    }
  });
}
