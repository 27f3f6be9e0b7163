// The canvas: the VGA's picture as the module renders it (320 x 200 or
// 720 x 400, scaled by the style sheet to 4:3 with sharp pixels).
//
// The picture is looked at every animation frame while the game changes
// it, and once it has stood still for STILL_AFTER_MS, without asking for
// frames: at each change of the text cursor's blink phase (which redraws the
// cursor's cell alone) or STILL_POLL_MS apart, so that a page waiting for a
// key costs the browser next to nothing. A key, the game's answer to it or
// one of its pauses brings the frames back at once.
const STILL_AFTER_MS = 1000;
const STILL_POLL_MS = 250; // the text cursor's blink, half a period
// martelo_frame's answers.
const GAME_CHANGED = 1;

export class Picture {
  constructor(canvas, module) {
    this.canvas = canvas;
    this.context = canvas.getContext("2d", { alpha: false });
    this.module = module;
    this.scheduled = false;
    this.stillTimer = 0;
    this.lastChange = 0;
  }

  // Draws a changed picture now (the game has just answered a key: for the
  // browser's next frame), and looks again every frame for a while.
  drawNow() {
    if (this.drawIfChanged() === GAME_CHANGED) this.lastChange = performance.now();
    this.schedule();
  }

  schedule() {
    if (this.scheduled) return;
    this.scheduled = true;
    clearTimeout(this.stillTimer);
    requestAnimationFrame((now) => this.frame(now));
  }

  frame(now) {
    this.scheduled = false;
    if (this.drawIfChanged() === GAME_CHANGED) this.lastChange = now;
    if (now - this.lastChange < STILL_AFTER_MS) {
      this.schedule();
    } else {
      this.lookLater();
    }
  }

  lookLater() {
    const m = this.module;
    const wait = m._martelo_graphics_mode() ? STILL_POLL_MS : m._martelo_ms_to_blink();
    this.stillTimer = setTimeout(() => this.lookWhileStill(), wait);
  }

  lookWhileStill() {
    if (this.drawIfChanged() === GAME_CHANGED) {
      this.lastChange = performance.now();
      this.schedule();
    } else {
      this.lookLater();
    }
  }

  // Draws what changed; returns martelo_frame's answer (0: nothing).
  drawIfChanged() {
    const m = this.module;
    const change = m._martelo_frame();
    if (!change) return change;
    const width = m._martelo_frame_width();
    const height = m._martelo_frame_height();
    if (this.canvas.width !== width || this.canvas.height !== height) {
      this.canvas.width = width;
      this.canvas.height = height;
    }
    const pixels = new Uint8ClampedArray(m.HEAPU8.buffer, m._martelo_frame_rgba(), width * height * 4);
    const [x, y, w, h] = new Int32Array(m.HEAP32.buffer, m._martelo_frame_box(), 4);
    this.context.putImageData(new ImageData(pixels, width, height), 0, 0, x, y, w, h);
    return change;
  }

  // A PNG of the screen as the VGA shows it, downloaded.
  save() {
    this.canvas.toBlob((blob) => {
      const a = document.createElement("a");
      const stamp = new Date().toISOString().replace(/\D/g, "").slice(0, 14);
      a.href = URL.createObjectURL(blob);
      a.download = "martelo-" + stamp + ".png";
      a.click();
      setTimeout(() => URL.revokeObjectURL(a.href), 1000);
    });
  }
}

export function toggleFullScreen() {
  if (document.fullscreenElement) {
    document.exitFullscreen();
  } else if (document.documentElement.requestFullscreen) {
    document.documentElement.requestFullscreen().catch(() => {});
  }
}
