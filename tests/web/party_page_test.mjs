// The page hosting a party, in Debian's chromium, headless, on the site that
// `make web` built: two keyboard players and a gamepad (the Gamepad API
// faked) join the lobby, Enter starts, a race is run, the race's last
// picture is shown before the results, and the races download as CSV.
//
//   node party_page_test.mjs SITE_DIR
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { launchChromium, serveSite, waitInPage } from "./harness.mjs";

const [siteDir] = process.argv.slice(2).map((p) => resolve(p));
if (!siteDir || !existsSync(join(siteDir, "martelo.wasm"))) {
  console.error("usage: node party_page_test.mjs SITE_DIR (built by make web)");
  process.exit(2);
}

const DISTANCE = 4;

let site;
let browser;

before(async () => {
  site = await serveSite(siteDir);
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  await site?.close();
});

// A standard gamepad the page reads through navigator.getGamepads; the test
// presses its A button with window.fakePad.press().
function fakeGamepad() {
  const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
  const pad = { id: "Test pad (STANDARD GAMEPAD)", index: 0, connected: true, mapping: "standard", buttons, axes: [0, 0, 0, 0] };
  let plugged = false;
  navigator.getGamepads = () => [plugged ? pad : null, null, null, null];
  window.fakePad = {
    plug() {
      plugged = true;
      window.dispatchEvent(new Event("gamepadconnected"));
    },
    async press() {
      buttons[0].pressed = true;
      await new Promise((r) => setTimeout(r, 40));
      buttons[0].pressed = false;
      await new Promise((r) => setTimeout(r, 40));
    },
  };
  window.frames = 0;
  const ask = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (f) => {
    window.frames++;
    return ask(f);
  };
  // The canvas's draws, in order, with the last graphics frame's pixels
  // once the test asks for them.
  window.draws = [];
  window.keepFrames = false;
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (image, ...rest) {
    const result = put.call(this, image, ...rest);
    if (this.canvas.id === "canvas") {
      const entry = { width: image.width, at: performance.now() };
      if (window.keepFrames && image.width === 320) entry.pixels = Array.from(this.getImageData(0, 0, 320, 200).data);
      window.draws.push(entry);
    }
    return result;
  };
}

const view = (page) => page.evaluate(() => window.martelo && window.martelo.party());

// How many pixels of the tags' layer are inked.
const tagPixels = (page) =>
  page.evaluate(() => {
    const c = document.getElementById("tags");
    const data = c.getContext("2d").getImageData(0, 0, c.width, c.height).data;
    let n = 0;
    for (let i = 3; i < data.length; i += 4) if (data[i] > 0) n++;
    return n;
  });

async function waitForStage(page, stage, timeoutMs = 10000) {
  await waitInPage(page, (s) => window.martelo && window.martelo.party() && window.martelo.party().stage === s,
    `the party's stage ${stage}`, timeoutMs, stage);
}

test("a party: three join, race, the last picture, the results beside, the races as CSV", async (t) => {
  const context = await browser.newContext({ acceptDownloads: true });
  await context.addInitScript(fakeGamepad);
  const page = await context.newPage();
  await page.setViewportSize({ width: 1280, height: 720 });
  await page.goto(site.url + `?party=1&distance=${DISTANCE}`);
  await waitForStage(page, "lobby");
  assert.ok(await page.locator("#lobby").isVisible(), "the lobby is shown");
  assert.match(await page.locator("#phones-note").innerText(), /martelo --party --buzzers/);

  await t.test("the lobby waiting for a key asks for no frames", async () => {
    await page.waitForTimeout(1500); // the frames after the last change
    const before = await page.evaluate(() => window.frames);
    await page.waitForTimeout(1500);
    assert.equal(await page.evaluate(() => window.frames), before, "animation frames asked for while waiting");
  });

  await t.test("two keys and a gamepad join: three cards", async () => {
    await page.keyboard.press("a");
    await page.keyboard.press("l");
    await page.evaluate(async () => {
      window.fakePad.plug();
      await window.fakePad.press();
    });
    await waitInPage(page, () => document.querySelectorAll("#cards li").length === 3, "three cards");
    assert.equal(await page.locator("#lobby-count").innerText(), "3");
    const cards = await page.locator("#cards li").allInnerTexts();
    assert.match(cards[0], /1\s+Player 1\s+a/);
    assert.match(cards[1], /2\s+Player 2\s+l/);
    assert.match(cards[2], /3\s+Player 3\s+Buzzer\d+ \(gamepad\)/);
    const swatches = await page.locator("#cards .swatch").evaluateAll((s) => s.map((e) => getComputedStyle(e).backgroundColor));
    assert.equal(new Set(swatches).size, 3, `three colours: ${swatches}`);
  });

  await t.test("Enter starts: the game's setup passes, the legend and the tags beside and over the race", async () => {
    await page.keyboard.press("Enter");
    await waitInPage(page, () => window.martelo.graphics(), "the title picture");
    assert.ok(await page.locator("#lobby").isHidden(), "the lobby gone");
    assert.match(await page.evaluate(() => window.martelo.screenText()), /3 players enabled/);
    // The title key: the session's after a countdown, else the host's.
    const counted = await page.waitForFunction(() => window.martelo.party().stage === "countdown", null,
      { timeout: 1500 }).then(() => true, () => false);
    if (counted) {
      await waitForStage(page, "race", 10000);
    } else {
      await page.keyboard.press("Space");
    }
    await waitInPage(page, () => window.martelo.race().phase === "race", "the race");
    await page.keyboard.press("a");
    await waitInPage(page, () => window.martelo.race().players[0].hits === 1, "a's first hit");
    const legend = await page.locator("#legend li").allInnerTexts();
    assert.equal(legend.length, 3);
    assert.match(legend[2], /3\s+Player 3/);
    assert.ok(await page.locator("#tags").isVisible(), "the tags over the runners");
    const inked = await tagPixels(page);
    assert.ok(inked > 100, `${inked} pixels of tags`);
  });

  await t.test("the race's last picture is drawn before the results, then held with the winner's banner", async () => {
    for (let i = 1; i < DISTANCE; i++) await page.keyboard.press("a");
    for (let i = 0; i < DISTANCE; i++) await page.keyboard.press("l");
    for (let i = 0; i < DISTANCE - 1; i++) await page.evaluate(() => window.fakePad.press());
    await page.evaluate(() => {
      window.lastKeyAt = window.draws.length;
      window.keepFrames = true;
    });
    await page.evaluate(() => window.fakePad.press());
    await waitInPage(page, () => /R\u00e9sultat:/.test(window.martelo.screenText()), "the game's table");
    const order = await page.evaluate(() => window.draws.slice(window.lastKeyAt).map((d) => d.width));
    const firstText = order.indexOf(720);
    assert.ok(firstText > 0 && order.slice(0, firstText).includes(320),
      `a picture of the race after the last hit, before the table: ${order}`);
    const moments = await page.evaluate(() => window.martelo.moments());
    assert.equal(moments[0].moment, "winner");
    assert.ok(await page.locator("#still").isVisible(), "the last picture held over the table");
    assert.ok(await page.locator("#results").isHidden(), "the results wait for the banner");
    assert.match(await page.locator("#moment").innerText(), /Winner: 1\s+Player 1/);
    const same = await page.evaluate(() => {
      const last = window.draws.slice(window.lastKeyAt).filter((d) => d.pixels).pop();
      const still = document.getElementById("still").getContext("2d").getImageData(0, 0, 320, 200).data;
      return last.pixels.every((v, i) => v === still[i]);
    });
    assert.ok(same, "the held picture is the race's last one");
  });

  await t.test("then the results beside the game's table", async () => {
    await waitInPage(page, () => !document.getElementById("results").hidden, "the results panel", 6000);
    assert.ok(await page.locator("#still").isHidden(), "the picture gone");
    const photo = await page.locator("#photo-finish").innerText();
    assert.match(photo, /^Photo finish, race 1, 4 hits:/);
    assert.match(photo, /1\. Player 1 \(a\)/);
    assert.match(photo, /3\. Player 3 \(Buzzer\d+\)/);
    assert.match(await page.locator("#standings").innerText(), /Standings after 1 race:/);
    assert.match(await page.locator("#prompt").textContent(), /Enter: race again {4}R: replay {4}L: lobby {4}Esc: quit/);
    const v = await view(page);
    assert.deepEqual(v.players.map((p) => p.place), [1, 2, 3]);
  });

  await t.test("H downloads the races in the history file's columns", async () => {
    const [download] = await Promise.all([page.waitForEvent("download"), page.keyboard.press("h")]);
    assert.match(download.suggestedFilename(), /^martelo-races-\d{14}\.csv$/);
    const lines = readFileSync(await download.path(), "utf8").trim().split("\n");
    assert.equal(lines[0], "date,race,distance,players,key,place,finish_ms,hits,name,colour");
    assert.equal(lines.length, 4);
    assert.match(lines[1], /^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d,1,4,3,a,1,\d+,4,Player 1,#[0-9A-F]{6}$/);
    assert.match(lines[3], /,1,4,3,Buzzer\d+,3,\d+,4,Player 3,#[0-9A-F]{6}$/);
  });

  await t.test("C downloads the last race's chart as PNG", async () => {
    const [download] = await Promise.all([page.waitForEvent("download"), page.keyboard.press("c")]);
    assert.equal(download.suggestedFilename(), "martelo-race-1.png");
    const png = readFileSync(await download.path());
    assert.deepEqual([...png.subarray(1, 4)], [0x50, 0x4e, 0x47], "a PNG file");
    assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [1280, 720]);
  });

  await t.test("R at the results replays the race slowly, and a key brings the results back", async () => {
    await page.keyboard.press("r");
    await waitForStage(page, "replay");
    assert.ok(await page.locator("#still").isVisible(), "the replay's picture shown");
    assert.equal((await view(page)).replayHits.length, 3, "the frame's hits, a runner each");
    assert.ok(await page.locator("#tags").isVisible(), "the tags over the replay's frame");
    const inked = await tagPixels(page);
    assert.ok(inked > 100, `${inked} pixels of tags`);
    assert.match(await page.locator("#moment").innerText(), /REPLAY \u00bc\u00d7\s+\d+\.\d{3} s/);
    const first = (await view(page)).replayClockMs;
    await waitInPage(page, (t0) => window.martelo.party().replayClockMs > t0, "the replay's clock going on", 5000, first);
    await page.keyboard.press("x");
    await waitForStage(page, "results");
    assert.ok(await page.locator("#still").isHidden(), "the replay's picture gone");
    assert.match(await page.locator("#prompt").textContent(), /R: replay/);
  });

  await t.test("L at the results goes back to the lobby, where Esc ends the party (by its podium, if any)", async () => {
    await page.keyboard.press("l");
    await waitForStage(page, "lobby");
    assert.equal(await page.locator("#cards li").count(), 3, "the same three players");
    await page.keyboard.press("Escape");
    await waitInPage(page, () => /has ended/.test(document.getElementById("messages").innerText) ||
      window.martelo.party().stage === "podium", "the end's note or the night's podium");
    if ((await view(page)).stage === "podium") {
      assert.ok(await page.locator("#podium").isVisible(), "the podium shown");
      const rows = await page.locator("#table tr").allInnerTexts();
      assert.equal(rows.length, 3);
      assert.match(rows[0], /1st\s+Player 1/);
      await page.keyboard.press("Space");
    }
    await waitInPage(page, () => /has ended/.test(document.getElementById("messages").innerText), "the end's note");
  });
  await context.close();
});

// ?tags=0 reaches the session as --no-tags, and the page draws none.
test("?tags=0: no tags over the runners", async () => {
  const context = await browser.newContext();
  try {
    const page = await context.newPage();
    await page.goto(site.url + "?party=1&tags=0");
    await waitForStage(page, "lobby");
    assert.equal((await view(page)).tags, false);
    assert.ok(await page.locator("#tags").isHidden());
  } finally {
    await context.close();
  }
});

// Twenty players on a 720p screen: the game's table whole, and the whole
// report beside it without scrolling.
test("20 players at 1280 x 720: the table and the report both whole", async () => {
  const context = await browser.newContext();
  try {
    const page = await context.newPage();
    await page.setViewportSize({ width: 1280, height: 720 });
    await page.goto(site.url + "?party=1&distance=1");
    await waitForStage(page, "lobby");
    const keys = "abdefgijkmnopqrstuvw".split("");
    for (const k of keys) await page.keyboard.press(k);
    await waitInPage(page, () => document.querySelectorAll("#cards li").length === 20, "twenty cards");
    await page.keyboard.press("Enter");
    await waitInPage(page, () => window.martelo.graphics(), "the title picture", 15000);
    const counted = await page.waitForFunction(() => window.martelo.party().stage === "countdown", null,
      { timeout: 1500 }).then(() => true, () => false);
    if (counted) await waitForStage(page, "race");
    else await page.keyboard.press("Space");
    await waitInPage(page, () => window.martelo.race().phase === "race", "the race");
    for (const k of keys) await page.keyboard.press(k);
    await waitInPage(page, () => !document.getElementById("results").hidden, "the results panel", 10000);
    const table = (await page.evaluate(() => window.martelo.screenText())).split("\n");
    assert.equal(table.filter((row) => /^No \S+\/20/.test(row)).length, 20, "the game's table, twenty rows");
    const canvas = await page.locator("#canvas").boundingBox();
    assert.ok(canvas.x >= 0 && canvas.y >= 0 && canvas.y + canvas.height <= 720 + 0.5, "the table's picture whole on the screen");
    const fit = await page.evaluate(() => {
      const panel = document.getElementById("panel");
      const report = document.getElementById("report").getBoundingClientRect();
      return { scrolls: panel.scrollHeight > panel.clientHeight + 1, bottom: report.bottom, right: report.right };
    });
    assert.ok(!fit.scrolls, "the panel needs no scrolling");
    assert.ok(fit.bottom <= 720 && fit.right <= 1280, `the report within the screen (${fit.right}, ${fit.bottom})`);
    const photo = (await page.locator("#photo-finish").innerText()).split("\n");
    assert.equal(photo.length, 21, "the photo finish's heading and twenty rows");
    const size = await page.locator("#photo-finish").evaluate((e) => parseFloat(getComputedStyle(e).fontSize));
    assert.ok(size >= 10, `the report's type ${size}px`);
  } finally {
    await context.close();
  }
});
