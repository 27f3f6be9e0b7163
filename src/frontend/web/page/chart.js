// The last race's chart, drawn on a canvas of the page's own and saved as
// PNG: each runner's hits over time, as steps in their colour, and the key:
// their number on their colour, their label, place and time.
import { download } from "./downloads.js";
import { textOn } from "./colours.js";

const WIDTH = 1280;
const HEIGHT = 720;
const MARGIN = { left: 70, right: 250, top: 60, bottom: 50 };

export function drawChart(canvas, race) {
  canvas.width = WIDTH;
  canvas.height = HEIGHT;
  const c = canvas.getContext("2d");
  c.fillStyle = "#fff";
  c.fillRect(0, 0, WIDTH, HEIGHT);
  const lastMs = Math.max(1, ...race.runners.flatMap((r) => r.hitsMs));
  const plotW = WIDTH - MARGIN.left - MARGIN.right;
  const plotH = HEIGHT - MARGIN.top - MARGIN.bottom;
  const x = (ms) => MARGIN.left + (ms / lastMs) * plotW;
  const y = (hits) => MARGIN.top + plotH - (hits / race.distance) * plotH;

  c.fillStyle = "#000";
  c.font = "bold 26px sans-serif";
  c.fillText(`Race ${race.race}, ${race.distance} hits`, MARGIN.left, 38);
  c.strokeStyle = "#888";
  c.lineWidth = 1;
  c.strokeRect(MARGIN.left, MARGIN.top, plotW, plotH);
  c.font = "16px sans-serif";
  c.textAlign = "center";
  const step = Math.max(1, Math.ceil(lastMs / 1000 / 10));
  for (let s = 0; s * 1000 <= lastMs; s += step) c.fillText(s + " s", x(s * 1000), HEIGHT - MARGIN.bottom + 22);
  c.textAlign = "right";
  c.fillText(String(race.distance), MARGIN.left - 8, MARGIN.top + 6);
  c.fillText("0", MARGIN.left - 8, MARGIN.top + plotH + 6);

  race.runners.forEach((r, i) => {
    c.strokeStyle = r.colour;
    c.lineWidth = 4;
    c.beginPath();
    c.moveTo(x(0), y(0));
    r.hitsMs.forEach((ms, h) => {
      c.lineTo(x(ms), y(h));
      c.lineTo(x(ms), y(h + 1));
    });
    c.stroke();
    const ky = MARGIN.top + 10 + i * Math.min(32, plotH / race.runners.length);
    label(c, r, WIDTH - MARGIN.right + 20, ky);
    c.fillStyle = "#000";
    c.textAlign = "left";
    c.font = "16px sans-serif";
    const finish = r.finishMs !== null ? `  #${r.place}  ${(r.finishMs / 1000).toFixed(3)} s` : "";
    c.fillText(r.label + finish, WIDTH - MARGIN.right + 48, ky + 6, MARGIN.right - 52);
  });
}

function label(c, r, lx, ly) {
  c.fillStyle = r.colour;
  c.fillRect(lx, ly - 11, 24, 22);
  c.fillStyle = textOn(r.colour);
  c.font = "bold 15px sans-serif";
  c.textAlign = "center";
  c.fillText(String(r.number), lx + 12, ly + 5);
}

// The chart of the module's last race, downloaded; false before one.
export function downloadChart(module) {
  const race = JSON.parse(module.UTF8ToString(module._martelo_last_race()));
  if (!race) return false;
  const canvas = document.createElement("canvas");
  drawChart(canvas, race);
  canvas.toBlob((blob) => download(`martelo-race-${race.race}.png`, blob), "image/png");
  return true;
}
