// Measures the page in Debian's chromium, headless, served from loopback:
// key event to the canvas drawing the moved runner, the module's size
// compressed, the time from page load to the first question and to the
// title, and the CPU of a page waiting for a key: at the first question, the
// title, an idle race and the results.
//
//   node bench/web/page_bench.mjs [SITE_DIR]     (default: build-web/site)
//
// MARTELO_WEB_PARTS=size,load,canvas,sound,idle picks parts (default: all).
// Prints a short report; with MARTELO_FIGURES set, appends tab-separated
// figures (source, figure, value) to that file as scripts/bench.sh does.
import { appendFileSync, readdirSync, readFileSync, statSync } from "node:fs";
import { gzipSync } from "node:zlib";
import { join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const here = fileURLToPath(new URL(".", import.meta.url));
const { launchChromium, serveSite, waitInPage } = await import(join(here, "../../tests/web/harness.mjs"));

const site = resolve(process.argv[2] || "build-web/site");
const KEY_SAMPLES = Number(process.env.MARTELO_WEB_KEY_SAMPLES || 300);
const IDLE_SECONDS = Number(process.env.MARTELO_WEB_IDLE_SECONDS || 10);
const LOAD_RUNS = Number(process.env.MARTELO_WEB_LOAD_RUNS || 10);

const figures = [];
function figure(name, value) {
  figures.push([name, value]);
}

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}

// Records, in the page, each picture the canvas takes (its time, and the
// start of the browser's next frame, which shows it) and each key event's
// time, on the page's own clock.
const PROBE = `
  window.__probe = { draws: [], keys: [] };
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    put.apply(this, args);
    const m = window.martelo;
    const draw = { t: performance.now(), graphics: !!(m && m.graphics()),
      question: !!(m && /Run old setup/.test(m.screenText())) };
    requestAnimationFrame((frame) => { draw.frame = frame; });
    window.__probe.draws.push(draw);
  };
  window.addEventListener("keydown", (e) => window.__probe.keys.push(e.timeStamp), true);
  window.__probe.blocks = [];
  const post = MessagePort.prototype.postMessage;
  MessagePort.prototype.postMessage = function (message, ...rest) {
    if (message instanceof Float32Array) window.__probe.blocks.push(performance.now());
    return post.call(this, message, ...rest);
  };
`;

// --- The module's size. -------------------------------------------------------

function sizes() {
  const files = readdirSync(site).filter((f) => statSync(join(site, f)).isFile());
  let raw = 0;
  let gzipped = 0;
  let wasmGzipped = 0;
  for (const f of files) {
    const bytes = readFileSync(join(site, f));
    const z = gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    gzipped += z;
    if (f === "martelo.wasm") wasmGzipped = z;
  }
  figure("site_kb", raw / 1024);
  figure("site_gzip_kb", gzipped / 1024);
  figure("wasm_gzip_kb", wasmGzipped / 1024);
  return `${files.length} files (data excluded): ${(raw / 1024).toFixed(0)} KB, ` +
    `${(gzipped / 1024).toFixed(0)} KB gzipped (-9), of which martelo.wasm ${(wasmGzipped / 1024).toFixed(0)} KB`;
}

// --- Page load to the first question and to the title. ---------------------

async function loadTimes(browser, url) {
  const question = [];
  const title = [];
  for (let run = 0; run < LOAD_RUNS; run++) {
    const context = await browser.newContext();
    await context.addInitScript(PROBE);
    // A saved setup of two players: "o" at the first question goes to the title.
    await context.addInitScript(`localStorage.setItem("martelo:setup.mrt", btoa("2as"));`);
    const page = await context.newPage();
    await page.goto(url);
    await waitInPage(page, () => window.__probe.draws.some((d) => d.question), "the first question");
    await page.keyboard.press("o");
    await waitInPage(page, () => window.__probe.draws.some((d) => d.graphics), "the title");
    const draws = await page.evaluate(() => window.__probe.draws);
    question.push(draws.find((d) => d.question).t);
    title.push(draws.find((d) => d.graphics).t);
    await context.close();
  }
  const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
  figure("load_to_question_ms", median(question));
  figure("load_to_title_ms", median(title));
  return `median of ${LOAD_RUNS}: ${median(question).toFixed(0)} ms to the first question, ` +
    `${median(title).toFixed(0)} ms to the title (the old setup taken with a key at once)`;
}

// A page in a race of `players` players (keys a, s, ...), distance `distance`.
async function racePage(browser, url, players, distance) {
  const context = await browser.newContext();
  await context.addInitScript(PROBE);
  const page = await context.newPage();
  await page.goto(url + "?distance=" + distance);
  await waitInPage(page, () => window.__probe.draws.some((d) => d.question), "the first question");
  const keys = "asdfghjkl".slice(0, players).split("");
  for (const k of ["n", ...String(players).split(""), "Enter", ...keys, "n"]) await page.keyboard.press(k);
  await waitInPage(page, () => window.martelo.graphics(), "the title");
  await page.waitForTimeout(500);
  await page.keyboard.press("Space");
  // The race is on once a key moves a runner.
  await page.waitForTimeout(1500);
  return { context, page, keys };
}

// --- Key to the canvas. --------------------------------------------------------

async function keyLatency(browser, url) {
  const { context, page, keys } = await racePage(browser, url, 4, 200);
  const latencies = [];
  const frames = [];
  for (let i = 0; i < KEY_SAMPLES; i++) {
    // At a random moment, as a player would.
    await page.waitForTimeout(20 + Math.random() * 60);
    const before = await page.evaluate(() => window.__probe.draws.length);
    await page.keyboard.press(keys[i % keys.length]);
    await waitInPage(page, (n) => window.__probe.draws.length > n && window.__probe.draws[n].frame, "the moved runner",
      2000, before);
    const [drawn, framed] = await page.evaluate((n) => {
      const key = window.__probe.keys[window.__probe.keys.length - 1];
      return [window.__probe.draws[n].t - key, window.__probe.draws[n].frame - key];
    }, before);
    latencies.push(drawn);
    frames.push(framed);
  }
  await context.close();
  latencies.sort((a, b) => a - b);
  frames.sort((a, b) => a - b);
  if (process.env.MARTELO_WEB_VERBOSE) {
    console.log("slowest draws:", latencies.slice(-8).map((x) => x.toFixed(1)).join(" "));
    console.log("slowest frames:", frames.slice(-12).map((x) => x.toFixed(1)).join(" "));
  }
  const median = percentile(latencies, 50);
  const p99 = percentile(latencies, 99);
  const frameMedian = percentile(frames, 50);
  const frameP99 = percentile(frames, 99);
  figure("key_to_canvas_median_ms", median);
  figure("key_to_canvas_p99_ms", p99);
  figure("key_to_frame_median_ms", frameMedian);
  figure("key_to_frame_p99_ms", frameP99);
  return `${KEY_SAMPLES} presses in a 4-player race: canvas drawn median ${median.toFixed(1)} ms, ` +
    `p99 ${p99.toFixed(1)} ms; the frame that shows it begins at median ${frameMedian.toFixed(1)} ms, ` +
    `p99 ${frameP99.toFixed(1)} ms after the key event`;
}

// --- Key to sound. -------------------------------------------------------------

// From a key event to the first block of its step sound sent to the audio
// worklet: with the audio context running (keys 300 ms apart), and after
// the silence that suspends it (keys 3 s apart). The block then plays after
// the lead the page keeps (60 ms) and the browser's own output latency.
async function keyToSound(browser, url) {
  const { context, page, keys } = await racePage(browser, url, 4, 200);
  const measure = async (gapMs, count) => {
    const out = [];
    for (let i = 0; i < count; i++) {
      await page.waitForTimeout(gapMs);
      const before = await page.evaluate(() => window.__probe.blocks.length);
      await page.keyboard.press(keys[i % keys.length]);
      await waitInPage(page, (n) => window.__probe.blocks.length > n, "the step sound", 3000, before);
      out.push(await page.evaluate((n) => window.__probe.blocks[n] - window.__probe.keys[window.__probe.keys.length - 1],
        before));
    }
    return out.sort((a, b) => a - b);
  };
  const running = await measure(300, 20);
  const resumed = await measure(3000, 5);
  await context.close();
  figure("key_to_sound_running_median_ms", percentile(running, 50));
  figure("key_to_sound_resumed_median_ms", percentile(resumed, 50));
  return `median ${percentile(running, 50).toFixed(1)} ms with the sound running, ` +
    `${percentile(resumed, 50).toFixed(1)} ms after 3 s of silence (context resumed), to the block sent`;
}

// --- CPU of an idle race. ----------------------------------------------------

// Processor time (user + system, seconds) of this process's descendants,
// the browser's processes, by kind: "renderer" (the page, its script, the
// module and the audio worklet), "utility" (the audio service among them),
// "gpu", and "browser".
function descendantsCpuSeconds() {
  const parent = new Map();
  const ticks = new Map();
  const kind = new Map();
  for (const pid of readdirSync("/proc").filter((p) => /^\d+$/.test(p))) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      parent.set(Number(pid), Number(fields[1]));
      ticks.set(Number(pid), Number(fields[11]) + Number(fields[12]));
      const type = readFileSync(`/proc/${pid}/cmdline`, "utf8").match(/--type=([a-z-]+)/);
      kind.set(Number(pid), type ? type[1] : "browser");
    } catch {
      // gone meanwhile
    }
  }
  const seconds = { total: 0 };
  for (const [pid, t] of ticks) {
    for (let p = parent.get(pid); p; p = parent.get(p)) {
      if (p === process.pid) {
        const k = kind.get(pid);
        seconds[k] = (seconds[k] || 0) + t / 100; // USER_HZ
        seconds.total += t / 100;
        break;
      }
    }
  }
  return seconds;
}

// Percent of a core over `durationS`, by kind of process.
async function idleShare(durationS) {
  const start = descendantsCpuSeconds();
  const t0 = process.hrtime.bigint();
  await new Promise((r) => setTimeout(r, durationS * 1000));
  const wall = Number(process.hrtime.bigint() - t0) / 1e9;
  const end = descendantsCpuSeconds();
  const share = {};
  for (const k of Object.keys(end)) share[k] = (((end[k] || 0) - (start[k] || 0)) / wall) * 100;
  return share;
}

const shareText = (s) =>
  `${s.total.toFixed(2)} % (renderer ${(s.renderer || 0).toFixed(2)} %, gpu ${(s["gpu-process"] || 0).toFixed(2)} %, ` +
  `browser ${(s.browser || 0).toFixed(2)} %)`;

// A page left waiting, measured after it settled: the CPU of chromium's
// processes over IDLE_SECONDS.
async function settledShare(page, settleMs = 1500) {
  await page.waitForTimeout(settleMs);
  return idleShare(IDLE_SECONDS);
}
// A browser just started, or a module just compiled (the engine optimises
// it further in the background), is busy for some seconds of its own.
const STARTED_SETTLE_MS = 6000;

// What the browser costs for two things the game's page cannot do without,
// on a bare page: a 9 x 2 pixel element shown and hidden at the text
// cursor's blink (about 267 ms, one frame each time: the least a blinking
// cursor can cost), and a page listening for gamepads (the browser then
// polls the pads for it, whether any is plugged in or not).
const BLINKING_ELEMENT = `<body style="background:#000"><div id="c" style="position:fixed;left:400px;top:400px;
  width:9px;height:2px;background:#aaa"></div><script>
  let on = true;
  setInterval(() => { on = !on; document.getElementById("c").style.visibility = on ? "visible" : "hidden"; }, 267);
</script></body>`;
const GAMEPAD_LISTENER = `<body style="background:#000"><script>
  window.addEventListener("gamepadconnected", () => {});
  navigator.getGamepads();
</script></body>`;

async function bareShare(browser, html) {
  const page = await browser.newPage();
  await page.setContent(html);
  const share = await settledShare(page);
  await page.close();
  return share;
}

// In a browser of its own, so that no other page's processes count: a blank
// page and the two bare pages above, then one sitting waiting at each of the
// game's stops in turn: the first question, the title, an idle race (two
// players, nobody pressing) and the results (after the winner's moment, when
// the page has drawn them and stored the race).
async function idleCpu(url) {
  const browser = await launchChromium();
  const blank = await browser.newPage();
  await blank.goto("about:blank");
  const blankShare = await settledShare(blank, STARTED_SETTLE_MS);
  await blank.close();
  const blinkShare = await bareShare(browser, BLINKING_ELEMENT);
  const padsShare = await bareShare(browser, GAMEPAD_LISTENER);

  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(url + "?distance=1");
  await waitInPage(page, () => window.martelo && /Run old setup/.test(window.martelo.screenText()), "the first question");
  const questionShare = await settledShare(page, STARTED_SETTLE_MS);
  for (const k of ["n", "2", "Enter", "a", "l", "n"]) await page.keyboard.press(k);
  await waitInPage(page, () => window.martelo.graphics(), "the title");
  const titleShare = await settledShare(page);
  await page.keyboard.press("Space");
  await page.waitForTimeout(1000);
  const stats0 = await page.evaluate(() => window.martelo.audioStats());
  const raceShare = await settledShare(page);
  const running = (await page.evaluate(() => window.martelo.audioStats())).running || stats0.running;
  await page.keyboard.press("a");
  await page.keyboard.press("l");
  // The prompt under the results is the page's own, beside the game's text.
  await waitInPage(page, () => /Enter: race again/.test(window.martelo.party()?.prompt || ""), "the results");
  await waitInPage(page, () => window.martelo.party()?.stage !== "winner", "the results after the winner", 15000);
  const resultsShare = await settledShare(page, 3000);
  await context.close();
  await browser.close();

  figure("idle_question_cpu_percent", questionShare.total);
  figure("idle_title_cpu_percent", titleShare.total);
  figure("idle_race_cpu_percent", raceShare.total);
  figure("idle_race_renderer_cpu_percent", raceShare.renderer || 0);
  figure("idle_results_cpu_percent", resultsShare.total);
  figure("idle_blank_cpu_percent", blankShare.total);
  figure("idle_bare_blink_cpu_percent", blinkShare.total);
  figure("idle_bare_gamepads_cpu_percent", padsShare.total);
  return `${IDLE_SECONDS} s each, all of chromium's processes:\n` +
    `  the first question ${shareText(questionShare)}\n` +
    `  the title          ${shareText(titleShare)}\n` +
    `  a 2-player race with nobody pressing (sound ${running ? "on" : "off"}) ${shareText(raceShare)}\n` +
    `  the results        ${shareText(resultsShare)}\n` +
    `  the same browser, a blank page ${shareText(blankShare)}; a bare page with a blinking 9 x 2 element ` +
    `${shareText(blinkShare)}; a bare page listening for gamepads ${shareText(padsShare)}`;
}

// MARTELO_WEB_PARTS (e.g. "idle"), when set, runs only the parts it names.
const parts = process.env.MARTELO_WEB_PARTS ? process.env.MARTELO_WEB_PARTS.split(",") : null;
const wanted = (part) => !parts || parts.includes(part);
const server = await serveSite(site);
// Started well before the idle measurements, or not at all: a browser's own
// start-up would count in them.
const browser = ["load", "canvas", "sound"].some(wanted) ? await launchChromium() : null;
try {
  if (wanted("size")) console.log("Module size:      " + sizes());
  if (wanted("load")) console.log("Load:             " + (await loadTimes(browser, server.url)));
  if (wanted("canvas")) console.log("Key to canvas:    " + (await keyLatency(browser, server.url)));
  if (wanted("sound")) console.log("Key to sound:     " + (await keyToSound(browser, server.url)));
  if (wanted("idle")) console.log("Idle CPU:         " + (await idleCpu(server.url)));
} finally {
  await browser?.close();
  await server.close();
}
if (process.env.MARTELO_FIGURES) {
  appendFileSync(process.env.MARTELO_FIGURES, figures.map(([n, v]) => `web_page\t${n}\t${v}\n`).join(""));
}
