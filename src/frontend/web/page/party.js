// The party around the game, as the module tells it (page_party.cpp): the
// party's view and the race's, each a JSON object on each change, drawn in
// the page's own elements and layers, never into the game's picture.
import { showParty } from "./party_panel.js";
import { Moments } from "./moments.js";
import { Tags } from "./tags.js";
import { downloadHistory } from "./downloads.js";
import { downloadChart } from "./chart.js";

export class Party {
  // `padLabels()`: the gamepads' buzzer names.
  constructor(module, { tags, padLabels }) {
    this.module = module;
    this.padLabels = padLabels;
    this.view = null;
    this.race = null;
    this.moments = new Moments(module, {
      game: document.getElementById("canvas"),
      still: document.getElementById("still"),
      moment: document.getElementById("moment"),
    }, () => this.show());
    this.tags = new Tags(document.getElementById("tags"));
    this.tags.enabled = tags;
    const button = (id, action) => {
      const b = document.getElementById(id);
      b.addEventListener("click", () => {
        b.blur();
        action();
      });
    };
    button("history", () => downloadHistory(module));
    button("chart", () => downloadChart(module));
    window.addEventListener("resize", () => this.show());
  }

  partyChanged(json) {
    this.view = JSON.parse(json);
    this.moments.update(this.view);
    this.show();
  }

  raceChanged(json) {
    this.race = JSON.parse(json);
    this.tags.update(this.view, this.race);
    if (this.view && this.view.party && this.view.stage === "race") this.show();
  }

  // The game leaves the race's picture: the page's canvas shows it now.
  raceOver() {
    this.moments.raceOver(this.view);
    this.show();
  }

  show() {
    if (!this.view) return;
    showParty(this.view, this.race, this.moments.holding, this.padLabels());
    this.tags.update(this.view, this.race);
  }

  // H (the races) and C (the chart) while the host is asked what next, at
  // the results or the podium: the session takes neither at the results,
  // and at the podium every other key ends the night.
  takesKey(e) {
    if (e.repeat || e.ctrlKey || e.altKey || e.metaKey || !this.view || !this.view.prompt) return false;
    if (e.code === "KeyH") {
      downloadHistory(this.module);
      return true;
    }
    if (e.code === "KeyC") return downloadChart(this.module);
    return false;
  }
}
