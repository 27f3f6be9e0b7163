// setup.mrt in the browser's storage (localStorage, base64), so that the
// players saved last time are there after a reload. Where the browser keeps
// nothing (a private window, storage blocked) or is full, the game still
// runs and a note says what is lost. What storage gives back is checked
// before the game sees it: anything but base64 of a file the game could
// have written is dropped, with a note, and the game starts without it.
import { say } from "./notes.js";

const STORAGE_KEY = "martelo:setup.mrt";
const SETUP_FILE = "setup.mrt";
// The file holds the count and one key per player: 1 + 20 bytes at most.
const LARGEST_SETUP = 21;
const LARGEST_TEXT = 4 * Math.ceil(LARGEST_SETUP / 3);

// The bytes of `text`, base64 of 1 to LARGEST_SETUP bytes; null otherwise.
export function decodeSetup(text) {
  if (typeof text !== "string" || text.length === 0 || text.length > LARGEST_TEXT) return null;
  if (!/^[A-Za-z0-9+/]*={0,2}$/.test(text) || text.length % 4 !== 0) return null;
  const raw = atob(text);
  if (raw.length > LARGEST_SETUP) return null;
  return Uint8Array.from(raw, (c) => c.charCodeAt(0));
}

function encodeSetup(bytes) {
  let raw = "";
  for (const b of bytes) raw += String.fromCharCode(b);
  return btoa(raw);
}

function openStorage() {
  try {
    const s = window.localStorage;
    s.getItem(STORAGE_KEY);
    return s;
  } catch (e) {
    return null;
  }
}

export class SetupStorage {
  // `dir`: the game's current directory in the module's files.
  constructor(dir) {
    this.dir = dir;
    this.storage = openStorage();
    this.saved = null; // what storage holds, base64
  }

  // restore() and keep() for the game's hooks: whatever goes wrong with
  // storage is a note, never a stop of the game.
  restoreOrWarn(FS) {
    this.guard(() => this.restore(FS));
  }

  keepOrWarn(FS) {
    this.guard(() => this.keep(FS));
  }

  guard(action) {
    try {
      action();
    } catch (e) {
      console.warn(e);
      say("storage", "The browser's storage failed (" + e.message + "): the setup is kept until the page closes.",
        "warning");
    }
  }

  // Before the game starts: the stored setup into the game's directory.
  restore(FS) {
    FS.mkdirTree(this.dir);
    FS.chdir(this.dir);
    if (!this.storage) {
      say("storage", "This browser keeps no storage for the page (a private window, or storage is blocked): " +
        "the game runs, but its setup is forgotten when the page closes.", "warning");
      return;
    }
    let text = null;
    try {
      text = this.storage.getItem(STORAGE_KEY);
    } catch (e) {
      return; // nothing read: the game asks for its players
    }
    if (text === null) return;
    const bytes = decodeSetup(text);
    if (bytes === null) {
      this.drop(text);
      return;
    }
    this.saved = text;
    FS.writeFile(SETUP_FILE, bytes);
  }

  // A stored setup the game could not have written: removed from storage,
  // so that the next visit starts clean, and told.
  drop(text) {
    const what = text.length > LARGEST_TEXT ? "too large (" + text.length + " characters)" : "not a setup file";
    const note = "The setup stored by this browser was " + what + ": it was dropped, the game asks for its players.";
    console.warn(note);
    say("storage", note, "warning");
    try {
      this.storage.removeItem(STORAGE_KEY);
    } catch (e) {
      // kept by the browser: dropped again on the next visit
    }
  }

  // Whenever the game has answered its keys: a setup it saved goes to storage.
  keep(FS) {
    if (!this.storage) return;
    let bytes;
    try {
      bytes = FS.readFile(this.dir + "/" + SETUP_FILE);
    } catch (e) {
      return; // none saved yet
    }
    if (bytes.length === 0 || bytes.length > LARGEST_SETUP) return; // not the game's
    const text = encodeSetup(bytes);
    if (text === this.saved) return;
    try {
      this.storage.setItem(STORAGE_KEY, text);
      this.saved = text;
      say("storage", "");
    } catch (e) {
      const full = e && (e.name === "QuotaExceededError" || e.code === 22);
      say("storage", full
        ? "The browser's storage for this page is full: the setup was not kept for the next visit."
        : "The browser refused to store the setup (" + e.name + "): it is kept until the page closes.", "warning");
    }
  }
}
