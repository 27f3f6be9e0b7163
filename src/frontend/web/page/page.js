// The page's side of the game: loads the module and the game's files, draws
// the VGA picture on the canvas, turns key events into the PC's key codes,
// plays the card through an audio worklet, and keeps setup.mrt in the
// browser's storage. The game itself runs in the module (page_main.cpp).
"use strict";

(() => {
  const canvas = document.getElementById("canvas");
  const context = canvas.getContext("2d", { alpha: false });
  const messages = document.getElementById("messages");
  const loading = document.getElementById("loading");

  // Where the game's saved setup lives, in the module's files and in the
  // browser's storage.
  const SAVE_DIR = "/save";
  const SETUP_FILE = "setup.mrt";
  const STORAGE_KEY = "martelo:setup.mrt";

  // The modifier bits the key translation expects (key_translation.h).
  const SHIFT = 1, CTRL = 2, ALT = 4, ALT_GR = 8, CAPS_LOCK = 16, NUM_LOCK = 32;

  // The card's sound is sent this far ahead of what plays, in blocks made
  // every PUMP_MS.
  const AUDIO_LEAD_S = 0.06;
  const PUMP_MS = 20;
  const SUSPEND_AFTER_MS = 2000;
  const SUSPENDED_LOOK_MS = 250; // besides the look at each answered key

  // The full-screen button hides this long after the pointer last moved.
  const TOOLBAR_IDLE_MS = 3000;

  let module = null;
  let running = false; // the game has started
  let gameEnded = false;

  // Messages under the picture, one per topic.
  const shown = new Map();
  function say(topic, text, kind = "") {
    let p = shown.get(topic);
    if (!text) {
      if (p) p.remove();
      shown.delete(topic);
      return;
    }
    if (!p) {
      p = document.createElement("p");
      messages.appendChild(p);
      shown.set(topic, p);
    }
    p.className = kind;
    p.textContent = text;
  }
  function fail(text) {
    loading.remove();
    say("fatal", text, "error");
  }

  // The game's argument: the race distance, from ?distance=N.
  function gameArguments() {
    const distance = new URLSearchParams(location.search).get("distance");
    return distance && /^\d+$/.test(distance) ? [distance] : [];
  }

  // --- Storage: setup.mrt survives a reload. --------------------------------

  const storage = (() => {
    try {
      const s = window.localStorage;
      s.getItem(STORAGE_KEY);
      return s;
    } catch (e) {
      return null;
    }
  })();
  let savedSetup = null; // the bytes last written to storage, base64

  function storageProblem(text) {
    say("storage", text, "warning");
  }

  function restoreSetup(FS) {
    FS.mkdirTree(SAVE_DIR);
    FS.chdir(SAVE_DIR);
    if (!storage) {
      storageProblem("This browser keeps no storage for the page (a private window, or storage is blocked): " +
        "the game runs, but its setup is forgotten when the page closes.");
      return;
    }
    savedSetup = storage.getItem(STORAGE_KEY);
    if (savedSetup === null) return;
    const bytes = Uint8Array.from(atob(savedSetup), (c) => c.charCodeAt(0));
    FS.writeFile(SETUP_FILE, bytes);
  }

  // Called whenever the game has answered its keys: a setup it saved goes to
  // the browser's storage.
  function keepSetup() {
    if (!storage) return;
    let bytes;
    try {
      bytes = module.FS.readFile(SAVE_DIR + "/" + SETUP_FILE);
    } catch (e) {
      return; // not saved yet
    }
    const text = btoa(String.fromCharCode(...bytes));
    if (text === savedSetup) return;
    try {
      storage.setItem(STORAGE_KEY, text);
      savedSetup = text;
      say("storage", "");
    } catch (e) {
      const full = e && (e.name === "QuotaExceededError" || e.code === 22);
      storageProblem(full
        ? "The browser's storage for this page is full: the setup was not kept for the next visit."
        : "The browser refused to store the setup (" + e.name + "): it is kept until the page closes.");
    }
  }

  // --- The module and the game's files. --------------------------------------

  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const s = document.createElement("script");
      s.src = src;
      s.onload = resolve;
      s.onerror = () => reject(new Error("The game's script (" + src + ") could not be loaded from the server."));
      document.body.appendChild(s);
    });
  }

  async function fetchBytes(url, what) {
    let response;
    try {
      response = await fetch(url);
    } catch (e) {
      if (location.protocol === "file:") {
        throw new Error("The page was opened from the disk, where it cannot fetch its files: " +
          "serve its folder over HTTP (python3 -m http.server, or any web server) and open that address.");
      }
      throw new Error(what + " (" + url + ") could not be fetched: " + e.message);
    }
    if (!response.ok) {
      throw new Error(what + " (" + url + ") could not be loaded: the server answered " +
        response.status + " " + response.statusText + ".");
    }
    return new Uint8Array(await response.arrayBuffer());
  }

  // Fetches the module ourselves, without streaming compilation: any static
  // host serves it, whatever type it gives .wasm files.
  function instantiateWasm(imports, receive) {
    moduleBytes
      .then((bytes) => WebAssembly.instantiate(bytes, imports))
      .then((result) => receive(result.instance, result.module))
      .catch((e) => fail(e.message));
    return {};
  }

  async function fetchData() {
    const names = JSON.parse(new TextDecoder().decode(await fetchBytes("data/files.json", "The list of data files")));
    const files = await Promise.all(names.map((n) => fetchBytes("data/" + n, "The game's file " + n)));
    return names.map((n, i) => [n, files[i]]);
  }

  async function loadData(FS) {
    FS.mkdirTree("/data");
    for (const [name, bytes] of await dataFiles) FS.writeFile("/data/" + name, bytes);
  }

  // Everything is fetched at once, while the module's script loads.
  const moduleBytes = fetchBytes("martelo.wasm", "The game's module");
  const dataFiles = fetchData();
  moduleBytes.catch(() => {});
  dataFiles.catch(() => {});

  // --- The picture. ----------------------------------------------------------

  // The picture is looked at every animation frame while it changes, and
  // STILL_POLL_MS apart once it has stood still for STILL_AFTER_MS (an idle
  // race then costs the browser no frames); a key, the game's answer to it
  // or one of its pauses brings the frames back at once.
  const STILL_AFTER_MS = 1000;
  const STILL_POLL_MS = 250; // the text cursor's blink, half a period
  let drawScheduled = false;
  let stillTimer = 0;
  let lastChange = 0;

  function scheduleDraw() {
    if (drawScheduled || !running) return;
    drawScheduled = true;
    clearTimeout(stillTimer);
    requestAnimationFrame(draw);
  }

  function draw(now) {
    drawScheduled = false;
    if (drawIfChanged()) lastChange = now;
    if (now - lastChange < STILL_AFTER_MS) {
      scheduleDraw();
    } else {
      stillTimer = setTimeout(lookWhileStill, STILL_POLL_MS);
    }
  }

  // Without asking the browser for a frame, which would cost one even
  // when nothing changed.
  function lookWhileStill() {
    if (drawIfChanged()) {
      lastChange = performance.now();
      scheduleDraw();
    } else {
      stillTimer = setTimeout(lookWhileStill, STILL_POLL_MS);
    }
  }

  function drawIfChanged() {
    if (module._martelo_frame()) {
      const width = module._martelo_frame_width();
      const height = module._martelo_frame_height();
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
      }
      const pixels = new Uint8ClampedArray(module.HEAPU8.buffer, module._martelo_frame_rgba(), width * height * 4);
      context.putImageData(new ImageData(pixels, width, height), 0, 0);
      frameCount++;
      return true;
    }
    return false;
  }
  let frameCount = 0;

  function toggleFullScreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else if (document.documentElement.requestFullscreen) {
      document.documentElement.requestFullscreen().catch(() => {});
    }
  }

  function savePicture() {
    canvas.toBlob((blob) => {
      const a = document.createElement("a");
      const stamp = new Date().toISOString().replace(/\D/g, "").slice(0, 14);
      a.href = URL.createObjectURL(blob);
      a.download = "martelo-" + stamp + ".png";
      a.click();
      setTimeout(() => URL.revokeObjectURL(a.href), 1000);
    });
  }

  // --- Keys. -----------------------------------------------------------------

  // Physical keys whose press reached the game: their auto-repeats are
  // dropped, but must not scroll the page either.
  const gameKeys = new Set();

  // Two strings for the module, in memory of its own taken once.
  const STRING_BYTES = 64;
  let strings = 0;
  function inModule(slot, text) {
    if (!strings) strings = module._malloc(2 * STRING_BYTES);
    const at = strings + slot * STRING_BYTES;
    module.stringToUTF8(text.length < STRING_BYTES / 4 ? text : "", at, STRING_BYTES);
    return at;
  }

  function modifierState(e) {
    const altGr = e.getModifierState && e.getModifierState("AltGraph");
    let state = 0;
    if (e.shiftKey) state |= SHIFT;
    if (altGr) {
      state |= ALT_GR; // some systems also report Ctrl and Alt with AltGr
    } else {
      if (e.ctrlKey) state |= CTRL;
      if (e.altKey) state |= ALT;
    }
    if (e.getModifierState && e.getModifierState("CapsLock")) state |= CAPS_LOCK;
    if (e.getModifierState && e.getModifierState("NumLock")) state |= NUM_LOCK;
    return state;
  }

  function onKeyDown(e) {
    startSound();
    if (!module || e.isComposing || e.metaKey) return;
    const result = module._martelo_key(inModule(0, e.code), inModule(1, e.key), modifierState(e), e.repeat ? 1 : 0);
    if (result > 0) {
      gameKeys.add(e.code);
      if (gameEnded) {
        gameEnded = false;
        say("ended", "");
      }
      if (module.wakeGame) module.wakeGame();
      scheduleDraw();
    } else if (result === -1) {
      if (!e.repeat) toggleFullScreen();
    } else if (result === -2) {
      if (!e.repeat) savePicture();
    } else if (!(e.repeat && gameKeys.has(e.code))) {
      return; // not the game's: the browser may have it
    }
    e.preventDefault();
  }

  // --- Sound. ----------------------------------------------------------------

  let audio = null;
  const audioStats = { blocks: 0, frames: 0, audibleFrames: 0, playedFrames: 0 };

  // Browsers let a page start its sound only after a key or a click.
  async function startSound() {
    if (audio || !module) return;
    audio = { starting: true };
    say("sound", "");
    const AudioContextClass = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextClass || typeof AudioWorkletNode !== "function") {
      say("sound", "This browser has no audio worklets: the game plays without sound.", "warning");
      return;
    }
    try {
      const ctx = new AudioContextClass({ latencyHint: "interactive" });
      await ctx.audioWorklet.addModule("audio-worklet.js");
      const node = new AudioWorkletNode(ctx, "martelo-card", { numberOfInputs: 0, outputChannelCount: [2] });
      node.port.onmessage = (e) => Object.assign(audioStats, e.data);
      node.connect(ctx.destination);
      if (ctx.state !== "running") await ctx.resume();
      audio = { ctx, node, start: ctx.currentTime, sent: 0, silentMs: 0, resuming: false, timer: 0 };
      pumpSound();
    } catch (e) {
      say("sound", "The sound could not start (" + e.message + "): the game plays without it.", "warning");
    }
  }

  // Sends the card's frames up to AUDIO_LEAD_S past what the context plays.
  // A context that has played only silence for SUSPEND_AFTER_MS is
  // suspended (a running one costs the browser's audio thread its work
  // whatever it plays), and resumed when the card sounds again.
  function pumpSound() {
    clearTimeout(audio.timer);
    const suspended = audio.ctx.state === "suspended";
    if (suspended) {
      resumeSoundIfAudible();
    } else {
      sendSound();
    }
    audio.timer = setTimeout(pumpSound, suspended ? SUSPENDED_LOOK_MS : PUMP_MS);
  }

  // Called when the game has answered a key, which starts most sounds: they
  // go out now rather than at the next pump.
  function soundAfterKey() {
    if (!audio || !audio.ctx) return;
    if (audio.ctx.state === "running") {
      pumpSound();
    } else {
      resumeSoundIfAudible();
    }
  }

  function resumeSoundIfAudible() {
    if (audio.ctx.state !== "suspended" || audio.resuming) return;
    if (!module._martelo_audible()) return;
    audio.resuming = true;
    audio.silentMs = 0;
    audio.ctx.resume().finally(() => {
      audio.resuming = false;
      pumpSound();
    });
  }

  function sendSound() {
    const ctx = audio.ctx;
    const rate = ctx.sampleRate;
    const due = Math.floor((audio.ctx.currentTime - audio.start + AUDIO_LEAD_S) * rate);
    let frames = due - audio.sent;
    if (frames <= 0) return;
    // After the tab slept (timers held back), start again from now.
    const most = Math.ceil(rate * (AUDIO_LEAD_S + 4 * PUMP_MS / 1000));
    if (frames > most) {
      audio.sent += frames - most;
      frames = most;
    }
    audio.sent += frames;
    const pointer = module._martelo_audio(frames, rate);
    if (pointer === 0) { // the card is silent
      audio.silentMs += PUMP_MS;
      if (audio.silentMs >= SUSPEND_AFTER_MS) ctx.suspend();
      return;
    }
    audio.silentMs = 0;
    const block = new Float32Array(module.HEAPF32.buffer, pointer, frames * 2).slice();
    audio.node.port.postMessage(block, [block.buffer]);
  }

  // --- Start. ----------------------------------------------------------------

  function screenText() {
    if (!running) return "";
    const rows = [];
    for (let r = 0; r < 25; r++) rows.push(module.UTF8ToString(module._martelo_text_row(r)));
    return rows.join("\n");
  }

  async function start() {
    if (typeof createMartelo !== "function") await loadScript("martelo.js");
    let dataError = null;
    module = await createMartelo({
      instantiateWasm,
      preRun: [(m) => {
        m.addRunDependency("data");
        loadData(m.FS)
          .then(() => {
            restoreSetup(m.FS);
            m.removeRunDependency("data");
          })
          .catch((e) => {
            dataError = e;
            fail(e.message);
          });
      }],
      print: () => {},
      printErr: (text) => console.warn(text),
      onAbort: (what) => fail("The game stopped: " + what),
      onAnswered: () => {
        // The game has drawn its answer to a key: onto the canvas now, for
        // the browser's next frame.
        if (drawIfChanged()) lastChange = performance.now();
        scheduleDraw();
        soundAfterKey();
        keepSetup();
      },
      onPause: () => scheduleDraw(),
      onGameEnded: () => {
        gameEnded = true;
        keepSetup();
        say("ended", "The game has ended. Press a key to play again.");
      },
    });
    if (dataError) return;
    loading.remove();
    say("sound", "Press a key or click to switch the sound on.");
    document.addEventListener("keydown", onKeyDown);
    document.addEventListener("pointerdown", () => startSound());
    const toolbar = document.getElementById("toolbar");
    let idleTimer = 0;
    const showToolbar = () => {
      toolbar.classList.remove("idle");
      clearTimeout(idleTimer);
      idleTimer = setTimeout(() => toolbar.classList.add("idle"), TOOLBAR_IDLE_MS);
    };
    document.addEventListener("pointermove", showToolbar);
    showToolbar();
    const button = document.getElementById("fullscreen");
    button.addEventListener("click", () => {
      button.blur();
      toggleFullScreen();
    });
    running = true;
    scheduleDraw();
    module.callMain(gameArguments());
  }

  // For the page's tests and measurements.
  window.martelo = {
    screenText,
    graphics: () => running && module._martelo_graphics_mode() === 1,
    audioStats: () => Object.assign({ running: !!(audio && audio.ctx) }, audioStats),
    frames: () => frameCount,
  };

  start().catch((e) => fail(e.message));
})();
