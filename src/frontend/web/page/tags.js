// The players' tags over the runners, in a canvas layered over the game's
// (never in its pixels): each player's number in their colour above their
// runner, which the tag finds as the game places it: a runner's left edge
// is its hits times (320 - runner width) / distance, in single precision
// as the game computes it, and lane i starts (runner height - overlap) * i
// rows down. In a replay, over its frame, at the hits the frame shows
// (the party's view's replayHits). Drawn only when the race, the view or
// the size change.
import { textOn } from "./colours.js";

const WIDTH = 320;
const HEIGHT = 200;

export class Tags {
  constructor(canvas) {
    this.canvas = canvas;
    this.context = canvas.getContext("2d");
    this.view = null;
    this.race = null;
    this.enabled = true;
    new ResizeObserver(() => this.draw()).observe(canvas);
  }

  update(view, race) {
    this.view = view;
    this.race = race;
    this.draw();
  }

  shown() {
    const v = this.view;
    const r = this.race;
    if (!(this.enabled && v && v.party && v.tags && r && r.distance > 0 && r.runnerWidth > 0)) return false;
    if (v.stage === "replay") return !!v.picture && (v.replayHits || []).length === r.players.length;
    return r.phase === "race" && v.stage === "race";
  }

  // Each runner's hits on the picture shown: the race's, or the replay's frame's.
  hits() {
    if (this.view.stage === "replay") return this.view.replayHits;
    return this.race.players.map((runner) => runner.hits);
  }

  draw() {
    const show = this.shown();
    this.canvas.hidden = !show;
    if (!show) return;
    const ratio = window.devicePixelRatio || 1;
    const width = Math.round(this.canvas.clientWidth * ratio);
    const height = Math.round(this.canvas.clientHeight * ratio);
    if (!width || !height) return;
    if (this.canvas.width !== width || this.canvas.height !== height) {
      this.canvas.width = width;
      this.canvas.height = height;
    }
    const c = this.context;
    c.clearRect(0, 0, width, height);
    const r = this.race;
    const sx = width / WIDTH;
    const sy = height / HEIGHT;
    const coef = Math.fround(Math.fround(WIDTH - r.runnerWidth) / Math.fround(r.distance));
    const lane = r.runnerHeight - r.laneOverlap;
    const size = Math.max(10 * ratio, Math.min(26 * ratio, lane * sy * 0.8));
    c.font = `800 ${Math.round(size * 0.8)}px system-ui, sans-serif`;
    c.textAlign = "center";
    c.textBaseline = "middle";
    this.hits().forEach((hits, i) => {
      const p = this.view.players[i];
      if (!p) return;
      const x = Math.trunc(Math.min(hits, r.distance) * coef);
      const cx = (x + r.runnerWidth / 2) * sx;
      const top = Math.max(size / 2, lane * i * sy + size / 2);
      const label = String(p.number);
      const w = Math.max(size, c.measureText(label).width + size * 0.5);
      c.fillStyle = p.colour;
      c.strokeStyle = "#000";
      c.lineWidth = Math.max(1, ratio);
      c.beginPath();
      c.roundRect(cx - w / 2, top - size / 2, w, size, size * 0.25);
      c.fill();
      c.stroke();
      c.fillStyle = textOn(p.colour);
      c.fillText(label, cx, top + size * 0.05);
    });
  }
}
