// Fetches what the game needs: its module, started at once, and its data
// files, written into the module's files before the game starts. Every
// failure says which file and why.

export async function fetchBytes(url, what) {
  let response;
  try {
    response = await fetch(url);
  } catch (e) {
    if (location.protocol === "file:") {
      throw new Error("The page was opened from the disk, where it cannot fetch its files: " +
        "serve its folder over HTTP (python3 -m http.server, or any web server) and open that address.");
    }
    throw new Error(what + " (" + url + ") could not be fetched: " + e.message);
  }
  if (!response.ok) {
    throw new Error(what + " (" + url + ") could not be loaded: the server answered " +
      response.status + " " + response.statusText + ".");
  }
  return new Uint8Array(await response.arrayBuffer());
}

async function fetchData() {
  const names = JSON.parse(new TextDecoder().decode(await fetchBytes("data/files.json", "The list of data files")));
  const files = await Promise.all(names.map((n) => fetchBytes("data/" + n, "The game's file " + n)));
  return names.map((n, i) => [n, files[i]]);
}

// Starts every fetch at once, while the module's script loads.
export function startFetching() {
  const moduleBytes = fetchBytes("martelo.wasm", "The game's module");
  const dataFiles = fetchData();
  moduleBytes.catch(() => {}); // told when awaited
  dataFiles.catch(() => {});
  return { moduleBytes, dataFiles };
}

export function loadScript(src) {
  return new Promise((resolve, reject) => {
    const s = document.createElement("script");
    s.src = src;
    s.onload = resolve;
    s.onerror = () => reject(new Error("The game's script (" + src + ") could not be loaded from the server."));
    document.body.appendChild(s);
  });
}

// The module's instantiateWasm hook: compiles the fetched bytes, without
// streaming compilation, so that any static host serves the module whatever
// type it gives .wasm files.
export function instantiateWith(moduleBytes, fail) {
  return (imports, receive) => {
    moduleBytes
      .then((bytes) => WebAssembly.instantiate(bytes, imports))
      .then((result) => receive(result.instance, result.module))
      .catch((e) => fail(e.message));
    return {};
  };
}

export async function writeData(FS, dataFiles, dir) {
  FS.mkdirTree(dir);
  for (const [name, bytes] of await dataFiles) FS.writeFile(dir + "/" + name, bytes);
}
