// The party's moments over the game's picture, in layers of the page's own:
// the countdown's 3, 2, 1, GO; the race's last picture with the winner's
// banner for WINNER_MS; a replay's frames with its clock. The game's canvas
// underneath stays the game's, and goes on with the game meanwhile.
import { element, textOn } from "./colours.js";

export const WINNER_MS = 3000;
const WIDTH = 320;
const HEIGHT = 200;

export class Moments {
  // `changed()` is told when the winner's moment ends (the results may show).
  constructor(module, { game, still, moment }, changed) {
    this.module = module;
    this.game = game;
    this.still = still;
    this.stillContext = still.getContext("2d", { alpha: false });
    this.moment = moment;
    this.changed = changed;
    this.view = null;
    this.pictureShown = 0; // the party picture's number in the still canvas
    this.winnerRace = 0; // the race whose winner was shown
    this.winnerTimer = 0;
    this.holding = false;
    this.log = []; // what was shown, for the page's tests
  }

  // The game leaves the race's picture, which the game's canvas shows now.
  raceOver(view) {
    if (this.game.width !== WIDTH || this.game.height !== HEIGHT) return;
    this.stillContext.drawImage(this.game, 0, 0);
    this.pictureShown = 0;
    if (view && view.party) this.startWinner(view);
  }

  update(view) {
    this.view = view;
    if (view.stage === "winner" && view.picture) {
      this.drawPicture(view.picture);
      this.startWinner(view);
    } else if (view.stage === "replay" && view.picture) {
      this.drawPicture(view.picture);
    }
    this.render();
  }

  drawPicture(serial) {
    if (serial === this.pictureShown) return;
    const m = this.module;
    const at = m._martelo_party_picture();
    if (!at) return;
    const pixels = new Uint8ClampedArray(m.HEAPU8.buffer, at, WIDTH * HEIGHT * 4).slice();
    this.stillContext.putImageData(new ImageData(pixels, WIDTH, HEIGHT), 0, 0);
    this.pictureShown = serial;
  }

  startWinner(view) {
    if (this.winnerRace === view.race) return;
    this.winnerRace = view.race;
    this.holding = true;
    this.log.push({ moment: "winner", race: view.race, at: performance.now() });
    clearTimeout(this.winnerTimer);
    this.winnerTimer = setTimeout(() => {
      this.holding = false;
      this.log.push({ moment: "results", race: view.race, at: performance.now() });
      this.render();
      this.changed();
    }, WINNER_MS);
    this.render();
  }

  winner() {
    const v = this.view;
    if (!v) return null;
    if (v.winner !== null && v.players[v.winner]) return v.players[v.winner];
    return v.players.find((p) => p.place === 1) || null;
  }

  render() {
    const v = this.view;
    const stage = v ? v.stage : "off";
    const replay = stage === "replay" && this.pictureShown !== 0;
    this.still.hidden = !(this.holding || replay);
    const parts = [];
    if (stage === "countdown") {
      parts.push(element("div", "count", v.countdown > 0 ? String(v.countdown) : "GO!"));
      if (v.countdown > 0) parts.push(element("div", "under", "Keys do nothing until GO"));
    } else if (replay) {
      const clock = v.replayClockMs !== null ? (v.replayClockMs / 1000).toFixed(3) + " s" : "";
      parts.push(element("div", "replay", "REPLAY \u00bc\u00d7  " + clock));
    } else if (this.holding) {
      const w = this.winner();
      const banner = element("div", "banner", w ? `Winner: ${w.number}  ${w.name}` : "The race is over");
      if (w) {
        banner.style.background = w.colour;
        banner.style.color = textOn(w.colour);
      } else {
        banner.style.background = "#222";
      }
      parts.push(banner);
    }
    this.moment.replaceChildren(...parts);
    this.moment.hidden = parts.length === 0;
  }
}
