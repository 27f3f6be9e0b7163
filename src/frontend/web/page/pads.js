// Gamepads through the Gamepad API, as buzzers: each pad gets a buzzer's
// code from the module (the sitting's pool, shared with the window's pads),
// and its face and shoulder buttons press it, as in the window. Pads are
// read POLL_MS apart only while one is connected: a page with none reads
// nothing.
const POLL_MS = 8;

export class Pads {
  // `pressed()` is told when a pad's buzzer went down (the game has a key).
  constructor(module, pressed) {
    this.module = module;
    this.pressed = pressed;
    this.known = new Map(); // index -> { id, code, buttons: [bool] }
    this.timer = 0;
    this.strings = module._malloc(256);
    window.addEventListener("gamepadconnected", () => this.poll());
    window.addEventListener("gamepaddisconnected", () => this.poll());
    this.poll();
  }

  // The pads' buzzer names ("Buzzer3"), for the lobby's cards.
  labels() {
    return new Set([...this.known.values()].filter((k) => k.code >= 0).map((k) => "Buzzer" + (k.code - 0xb0 + 1)));
  }

  poll() {
    clearTimeout(this.timer);
    this.timer = 0;
    const pads = navigator.getGamepads ? Array.from(navigator.getGamepads() || []) : [];
    const present = new Set();
    let pressed = false;
    for (const pad of pads) {
      if (!pad || !pad.connected) continue;
      present.add(pad.index);
      let known = this.known.get(pad.index);
      if (!known || known.id !== pad.id) {
        if (known) this.module._martelo_pad_unplugged(pad.index);
        this.module.stringToUTF8(pad.id.slice(0, 60), this.strings, 256);
        known = { id: pad.id, code: this.module._martelo_pad_plugged(pad.index, this.strings), buttons: [] };
        this.known.set(pad.index, known);
      }
      pad.buttons.forEach((button, b) => {
        const down = !!(button && button.pressed);
        if (down === !!known.buttons[b]) return;
        known.buttons[b] = down;
        if (this.module._martelo_pad_button(pad.index, b, down ? 1 : 0)) pressed = true;
      });
    }
    for (const index of [...this.known.keys()]) {
      if (present.has(index)) continue;
      this.module._martelo_pad_unplugged(index);
      this.known.delete(index);
    }
    if (pressed) this.pressed();
    if (present.size > 0) this.timer = setTimeout(() => this.poll(), POLL_MS);
  }
}
