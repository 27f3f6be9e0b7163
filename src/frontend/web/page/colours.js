// A player's colour and number as every party element shows them: the
// colour is never the only cue, the number is on it, in black or white,
// whichever reads better.

// "#RRGGBB" -> "#000" or "#fff".
export function textOn(colour) {
  const n = parseInt(colour.slice(1), 16);
  const lin = (c) => {
    const s = c / 255;
    return s <= 0.03928 ? s / 12.92 : Math.pow((s + 0.055) / 1.055, 2.4);
  };
  const lum = 0.2126 * lin(n >> 16) + 0.7152 * lin((n >> 8) & 255) + 0.0722 * lin(n & 255);
  return lum > 0.179 ? "#000" : "#fff";
}

// A square in the player's colour with their number on it.
export function swatch(player) {
  const s = document.createElement("span");
  s.className = "swatch";
  s.style.background = player.colour;
  s.style.color = textOn(player.colour);
  s.textContent = String(player.number);
  return s;
}

export function element(tag, className, text) {
  const e = document.createElement(tag);
  if (className) e.className = className;
  if (text !== undefined) e.textContent = text;
  return e;
}
