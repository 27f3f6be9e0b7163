// The page's side of the game: loads the module and the game's files, then
// wires the canvas, the keys, the sound and the saved setup to the game,
// which runs in the module (page_main.cpp) and waits through the browser.
import { instantiateWith, loadScript, startFetching, writeData } from "./loader.js";
import { fail, loaded, say } from "./notes.js";
import { Keys } from "./keys.js";
import { Picture, toggleFullScreen } from "./picture.js";
import { SetupStorage } from "./setup_storage.js";
import { Sound } from "./sound.js";
import { Party } from "./party.js";
import { Pads } from "./pads.js";

// Where the game's files are in the module's file system: its pictures and
// sounds, and its current directory (where it saves setup.mrt).
const DATA_DIR = "/data";
const SAVE_DIR = "/save";
// The full-screen button hides this long after the pointer last moved.
const TOOLBAR_IDLE_MS = 3000;

const fetches = startFetching();
const setup = new SetupStorage(SAVE_DIR);

const query = new URLSearchParams(location.search);
// A party (?party=1): a lobby first, names, the moments between races.
const PARTY = query.get("party") === "1";
// ?tags=0: no tags over the runners.
const TAGS = query.get("tags") !== "0";

// The program's arguments: the party's options, and the game's own, the
// race distance, from ?distance=N.
function gameArguments() {
  const args = [];
  if (PARTY) args.push("--party");
  if (!TAGS) args.push("--no-tags");
  const distance = query.get("distance");
  if (distance && /^\d+$/.test(distance)) args.push(distance);
  return args;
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
  // The party's link, or the way back to the game alone, with the same distance.
  const link = document.getElementById("party-link");
  const next = new URLSearchParams(location.search);
  if (PARTY) {
    next.delete("party");
    link.textContent = "Game alone";
    link.title = "The game's own flow, without the lobby";
  } else {
    next.set("party", "1");
  }
  link.href = "?" + next.toString();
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
    // The party around the game and the race (page_party.cpp); the game
    // tells them once it runs, when the page's parts exist.
    onParty: (json) => hooks.party && hooks.party(json),
    onRace: (json) => hooks.race && hooks.race(json),
    onRaceOver: () => hooks.raceOver && hooks.raceOver(),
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
  let pads = null;
  const party = new Party(module, { tags: TAGS, padLabels: () => (pads ? pads.labels() : new Set()) });
  hooks.party = (json) => party.partyChanged(json);
  hooks.race = (json) => party.raceChanged(json);
  // The race's last picture, drawn before the game goes on to its table.
  hooks.raceOver = () => {
    picture.drawNow();
    party.raceOver();
  };
  pads = new Pads(module, () => {
    sound.start();
    keys.on.gameKey();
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
    if (party.takesKey(e)) {
      e.preventDefault();
      return;
    }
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
    party: () => party.view,
    race: () => party.race,
    moments: () => party.moments.log,
  };

  picture.schedule();
  module.callMain(gameArguments());
}

start().catch((e) => fail(e.message));
