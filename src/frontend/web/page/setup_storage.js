// setup.mrt in the browser's storage (localStorage, base64), so that the
// players saved last time are there after a reload. Where the browser keeps
// nothing (a private window, storage blocked) or is full, the game still
// runs and a note says what is lost.
import { say } from "./notes.js";

const STORAGE_KEY = "martelo:setup.mrt";
const SETUP_FILE = "setup.mrt";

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

  // Before the game starts: the stored setup into the game's directory.
  restore(FS) {
    FS.mkdirTree(this.dir);
    FS.chdir(this.dir);
    if (!this.storage) {
      say("storage", "This browser keeps no storage for the page (a private window, or storage is blocked): " +
        "the game runs, but its setup is forgotten when the page closes.", "warning");
      return;
    }
    this.saved = this.storage.getItem(STORAGE_KEY);
    if (this.saved === null) return;
    FS.writeFile(SETUP_FILE, Uint8Array.from(atob(this.saved), (c) => c.charCodeAt(0)));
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
    const text = btoa(String.fromCharCode(...bytes));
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
