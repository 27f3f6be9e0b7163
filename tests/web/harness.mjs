// What the page's test and its measurements share: the site served from the
// loopback interface by a small static server, and Debian's chromium driven
// headless by playwright-core.
import { createServer } from "node:http";
import { readFile } from "node:fs/promises";
import { extname, join, normalize, sep } from "node:path";
import { chromium } from "playwright-core";

const TYPES = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".json": "application/json",
  ".wasm": "application/wasm",
};

// Serves `root` on 127.0.0.1 at a free port. Names in `missing` answer 404,
// as from a host where they were not uploaded.
export async function serveSite(root, { missing = [] } = {}) {
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    const name = path.endsWith("/") ? path + "index.html" : path;
    const file = normalize(join(root, name));
    if (!file.startsWith(root + sep) || missing.includes(name.slice(1))) {
      response.writeHead(404).end("not found");
      return;
    }
    try {
      const body = await readFile(file);
      response.writeHead(200, { "Content-Type": TYPES[extname(file)] || "application/octet-stream" }).end(body);
    } catch {
      response.writeHead(404).end("not found");
    }
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

export const CHROMIUM = process.env.MARTELO_CHROMIUM || "/usr/bin/chromium";

export function launchChromium() {
  return chromium.launch({
    executablePath: CHROMIUM,
    headless: true,
    // Sound plays without a key having been pressed by a person, into
    // Chromium's stand-in for a sound device.
    args: ["--autoplay-policy=no-user-gesture-required", "--no-sandbox"],
  });
}

// Waits until `predicate` (run in the page) is true, or fails after
// `timeout_ms` with `what`.
export async function waitInPage(page, predicate, what, timeoutMs = 10000, arg = undefined) {
  try {
    await page.waitForFunction(predicate, arg, { timeout: timeoutMs, polling: 20 });
  } catch (e) {
    throw new Error(`waiting for ${what}: ${e.message.split("\n")[0]}`);
  }
}
