// Key events to the game: each key-down goes through the module's key
// translation (the window's own table) and becomes the BIOS codes the game
// reads, or one of the page's own commands. A held key's repeats give
// nothing; keys the game uses keep their browser action (scrolling, leaving
// the page) to themselves.

// The modifier bits of the key translation (key_translation.h).
const SHIFT = 1, CTRL = 2, ALT = 4, ALT_GR = 8, CAPS_LOCK = 16, NUM_LOCK = 32;
// martelo_key's answers besides a count of codes.
const FULL_SCREEN = -1, SAVE_PICTURE = -2;
// Room for one key string in the module's memory.
const STRING_BYTES = 64;

function modifierState(e) {
  const has = (name) => !!(e.getModifierState && e.getModifierState(name));
  let state = 0;
  if (e.shiftKey) state |= SHIFT;
  if (has("AltGraph")) {
    state |= ALT_GR; // some systems report Ctrl and Alt with AltGr too
  } else {
    if (e.ctrlKey) state |= CTRL;
    if (e.altKey) state |= ALT;
  }
  if (has("CapsLock")) state |= CAPS_LOCK;
  if (has("NumLock")) state |= NUM_LOCK;
  return state;
}

export class Keys {
  // `on`: { gameKey(), fullScreen(), savePicture() }.
  constructor(module, on) {
    this.module = module;
    this.on = on;
    this.strings = module._malloc(2 * STRING_BYTES);
    // Physical keys whose press reached the game: their repeats must not
    // scroll the page either.
    this.gameKeys = new Set();
  }

  inModule(slot, text) {
    const at = this.strings + slot * STRING_BYTES;
    this.module.stringToUTF8(text.length < STRING_BYTES / 4 ? text : "", at, STRING_BYTES);
    return at;
  }

  keyDown(e) {
    if (e.isComposing || e.metaKey) return;
    const result = this.module._martelo_key(this.inModule(0, e.code), this.inModule(1, e.key), modifierState(e),
      e.repeat ? 1 : 0);
    if (result > 0) {
      this.gameKeys.add(e.code);
      this.on.gameKey();
    } else if (result === FULL_SCREEN) {
      if (!e.repeat) this.on.fullScreen();
    } else if (result === SAVE_PICTURE) {
      if (!e.repeat) this.on.savePicture();
    } else if (!(e.repeat && this.gameKeys.has(e.code))) {
      return; // not the game's: the browser may have it
    }
    e.preventDefault();
  }
}
