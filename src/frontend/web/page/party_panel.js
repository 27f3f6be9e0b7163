// The party's words in the page's own elements, never on the game's screen:
// the lobby's cards, the legend beside the race, the results' report and
// the host's choice beside the game's table, the night's podium. Each is
// rebuilt only when the view changes.
import { element, swatch } from "./colours.js";

const byId = (id) => document.getElementById(id);

function count(n) {
  return n === 1 ? "player" : "players";
}

function fillLobby(view, pads) {
  byId("lobby-count").textContent = String(view.players.length);
  byId("lobby-count-word").textContent = count(view.players.length);
  const cards = byId("cards");
  cards.replaceChildren(...view.players.map((p, i) => {
    const li = element("li", i === view.selected ? "chosen" : "");
    li.dataset.number = String(p.number);
    li.style.borderLeftColor = p.colour;
    const who = element("span", "who");
    who.append(element("span", "name", p.name), element("span", "key", p.key + (p.origin === "pad" || pads.has(p.key) ? " (gamepad)" : "")));
    li.append(swatch(p), who);
    return li;
  }));
  const editing = byId("lobby-editing");
  editing.hidden = view.editing === null;
  if (view.editing !== null) {
    const chosen = view.players[view.selected];
    editing.replaceChildren(`Name for player ${chosen ? chosen.number : "?"}: `, element("strong", "", view.editing),
      element("span", "caret", "\u2581"), " (Enter keeps it, Esc gives the old one back)");
  }
  const notice = byId("lobby-notice");
  notice.hidden = !view.notice;
  notice.textContent = view.notice;
}

// Each lane's colour, number and name, and its place once it has finished.
function fillLegend(view, race) {
  const list = byId("legend").querySelector("ol");
  // As large as the panel's height allows for them all: readable from the sofa.
  byId("legend").style.setProperty("--rows", String(Math.max(1, view.players.length)));
  list.replaceChildren(...view.players.map((p, i) => {
    const li = element("li");
    const running = race && race.players[i];
    const place = running ? running.place : 0;
    li.append(swatch(p), element("span", "name", p.name));
    if (place) li.append(element("span", "place", ordinal(place)));
    return li;
  }));
}

function ordinal(n) {
  const tens = n % 100;
  const suffix = tens >= 11 && tens <= 13 ? "th" : ["th", "st", "nd", "rd"][n % 10] || "th";
  return n + suffix;
}

function fillResults(view) {
  byId("photo-finish").textContent = view.photoFinish.join("\n");
  byId("standings").textContent = view.standings.join("\n");
  const prompt = byId("prompt");
  prompt.hidden = !view.prompt;
  prompt.textContent = view.prompt ? view.prompt + "    H: races (CSV)    C: chart (PNG)" : "";
}

function fillPodium(view) {
  const top = view.podium.slice(0, 3);
  // Second, first, third: the steps as they stand.
  const order = [top[1], top[0], top[2]].filter(Boolean);
  byId("steps").replaceChildren(...order.map((e) => {
    const li = element("li", "place-" + e.place);
    const name = element("div", "name", e.name);
    name.style.borderBottom = `0.25em solid ${e.colour}`;
    li.append(name, element("div", "points", `${e.points} points`), element("div", "block", String(e.place)));
    return li;
  }));
  byId("table").querySelector("tbody").replaceChildren(...view.podium.map((e) => {
    const tr = element("tr");
    const name = element("td", "name", e.name);
    name.style.borderLeft = `0.5em solid ${e.colour}`;
    tr.append(element("td", "", ordinal(e.place)), name, element("td", "", `${e.points} points`));
    return tr;
  }));
  const facts = [`${view.races} ${view.races === 1 ? "race" : "races"}`];
  if (view.fastestRace) facts.push("fastest: " + view.fastestRace);
  if (view.closestFinish) facts.push("closest finish: " + view.closestFinish);
  byId("facts").textContent = facts.join(" \u00b7 ");
  byId("saved-to").textContent = view.savedTo.length ? "Saved to " + view.savedTo.join(", ") : "";
  byId("podium-help").textContent = (view.prompt || "Any key ends the night") + "  \u00b7  H: the races (CSV)";
}

// What is shown where, for the view, the race, whether the winner's moment
// still holds the results back, and the gamepads' buzzer names.
export function showParty(view, race, winnerHeld, pads = new Set()) {
  const stage = view.stage;
  const lobby = stage === "lobby";
  const podium = stage === "podium";
  const report = view.photoFinish.length > 0 || view.prompt !== "";
  const results = report && !winnerHeld && !lobby && !podium;
  const legend = view.party && view.players.length > 0 && !lobby && !podium && !results;

  byId("lobby").hidden = !lobby;
  if (lobby) fillLobby(view, pads);
  byId("podium").hidden = !podium;
  if (podium) fillPodium(view);
  byId("legend").hidden = !legend;
  if (legend) fillLegend(view, race);
  byId("results").hidden = !results;
  if (results) fillResults(view);
  byId("history").hidden = !results;
  byId("chart").hidden = !results;
  const panel = legend || results;
  byId("panel").hidden = !panel;
  document.body.classList.toggle("with-panel", panel);
  document.body.classList.toggle("wide-panel", results);
  if (results) fitReport();
}

// The report's lines at the largest size at which they all fit beside the
// game's table, at 20 players too: no scrolling to find one's place. The
// two columns may wrap, so the size is searched for, not computed.
function fitReport() {
  const panel = byId("panel");
  const report = byId("report");
  report.style.fontSize = "";
  const largest = parseFloat(getComputedStyle(report).fontSize);
  const fits = () => {
    const room = panel.clientHeight - report.offsetTop - byId("panel-tools").offsetHeight - 32;
    return report.scrollHeight <= room && report.scrollWidth <= report.clientWidth;
  };
  if (fits()) return;
  let low = 8;
  let high = largest;
  while (high - low > 0.5) {
    const middle = (low + high) / 2;
    report.style.fontSize = middle + "px";
    if (fits()) low = middle;
    else high = middle;
  }
  report.style.fontSize = low + "px";
}
