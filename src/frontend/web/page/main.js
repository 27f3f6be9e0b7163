// The page's side of the game: loads the module and the game's files, then
// wires the canvas, the keys, the sound and the saved setup to the game,
// which runs in the module (page_main.cpp) and waits through the browser.
import { instantiateWith, loadScript, startFetching, writeData } from "./loader.js";
import { fail, loaded, say } from "./notes.js";
import { Keys } from "./keys.js";
import { Picture, toggleFullScreen } from "./picture.js";
import { SetupStorage } from "./setup_storage.js";
import { Sound } from "./sound.js";

// Where the game's files are in the module's file system: its pictures and
// sounds, and its current directory (where it saves setup.mrt).
const DATA_DIR = "/data";
const SAVE_DIR = "/save";
// The full-screen button hides this long after the pointer last moved.
const TOOLBAR_IDLE_MS = 3000;

const fetches = startFetching();
const setup = new SetupStorage(SAVE_DIR);

// The game's argument: the race distance, from ?distance=N.
function gameArguments() {
  const distance = new URLSearchParams(location.search).get("distance");
  return distance && /^\d+$/.test(distance) ? [distance] : [];
}

function showToolbarOnPointer() {
  const toolbar = document.getElementById("toolbar");
  let idleTimer = 0;
  const show = () => {
    toolbar.classList.remove("idle");
    clearTimeout(idleTimer);
    idleTimer = setTimeout(() => toolbar.classList.add("idle"), TOOLBAR_IDLE_MS);
  };
  document.addEventListener("pointermove", show);
  show();
  const button = document.getElementById("fullscreen");
  button.addEventListener("click", () => {
    button.blur();
    toggleFullScreen();
  });
}

async function start() {
  if (typeof createMartelo !== "function") await loadScript("martelo.js");
  const hooks = {}; // the game's calls into the page, set once its parts exist
  let gameEnded = false;
  const module = await createMartelo({
    instantiateWasm: instantiateWith(fetches.moduleBytes, fail),
    preRun: [(m) => {
      m.addRunDependency("data");
      writeData(m.FS, fetches.dataFiles, DATA_DIR)
        .then(() => {
          setup.restoreOrWarn(m.FS);
          m.removeRunDependency("data");
        })
        .catch((e) => fail(e.message));
    }],
    print: () => {},
    printErr: (text) => console.warn(text),
    onAbort: (what) => fail("The game stopped: " + what),
    onAnswered: () => hooks.answered(),
    onPause: () => hooks.paused(),
    onGameEnded: () => hooks.ended(),
    // The game's refusal of its distance (?distance=N), as it prints it.
    onRefused: (why) => fail(why + " (given in the page's address as ?distance=N)"),
  });
  loaded();

  const picture = new Picture(document.getElementById("canvas"), module);
  const sound = new Sound(module);
  const keys = new Keys(module, {
    gameKey: () => {
      if (gameEnded) {
        gameEnded = false;
        say("ended", "");
      }
      if (module.wakeGame) module.wakeGame();
      picture.schedule();
    },
    fullScreen: toggleFullScreen,
    savePicture: () => picture.save(),
  });
  hooks.answered = () => {
    picture.drawNow();
    sound.afterKey();
    setup.keepOrWarn(module.FS);
  };
  hooks.paused = () => picture.schedule();
  hooks.ended = () => {
    gameEnded = true;
    setup.keepOrWarn(module.FS);
    say("ended", "The game has ended. Press a key to play again.");
  };

  say("sound", "Press a key or click to switch the sound on.");
  document.addEventListener("keydown", (e) => {
    sound.start();
    keys.keyDown(e);
  });
  document.addEventListener("pointerdown", () => sound.start());
  showToolbarOnPointer();

  // For the page's tests and measurements.
  window.martelo = {
    screenText() {
      const rows = [];
      for (let r = 0; r < 25; r++) rows.push(module.UTF8ToString(module._martelo_text_row(r)));
      return rows.join("\n");
    },
    graphics: () => module._martelo_graphics_mode() === 1,
    audioStats: () => Object.assign({ running: sound.running() }, sound.stats),
    module: () => module,
  };

  picture.schedule();
  module.callMain(gameArguments());
}

start().catch((e) => fail(e.message));
