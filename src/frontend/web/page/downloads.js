// Files the page hands the browser to save: the races as CSV.

export function download(name, blob) {
  const a = document.createElement("a");
  a.href = URL.createObjectURL(blob);
  a.download = name;
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 1000);
}

function stamp() {
  return new Date().toISOString().replace(/\D/g, "").slice(0, 14);
}

// The sitting's races, as the native program's history file keeps them.
export function downloadHistory(module) {
  const text = module.UTF8ToString(module._martelo_history_csv());
  download("martelo-races-" + stamp() + ".csv", new Blob([text], { type: "text/csv;charset=utf-8" }));
}
