// The notes under the picture: one per topic (the sound, storage, the end
// of a sitting), replaced or removed as things change.
const messages = document.getElementById("messages");
const shown = new Map();

// Shows `text` for `topic` ("" removes it); `kind` is "", "warning" or "error".
export function say(topic, text, kind = "") {
  let p = shown.get(topic);
  if (!text) {
    if (p) p.remove();
    shown.delete(topic);
    return;
  }
  if (!p) {
    p = document.createElement("p");
    messages.appendChild(p);
    shown.set(topic, p);
  }
  p.className = kind;
  p.textContent = text;
}

// The game cannot run: says why, in place of "Loading".
export function fail(text) {
  document.getElementById("loading")?.remove();
  say("fatal", text, "error");
}

export function loaded() {
  document.getElementById("loading")?.remove();
}
