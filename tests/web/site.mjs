// The site served for the checks and the benchmark, and what tells that the
// window is drawn.

import { spawn } from "node:child_process";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const top = join(dirname(fileURLToPath(import.meta.url)), "..", "..");

// Serves site on a free port of 127.0.0.1 (scripts/serve-site.py); gzip as a
// web server set up for it sends the files. Resolves to { url, stop() }.
export function serveSite(site, { gzip = false } = {}) {
  const child = spawn("python3", [join(top, "scripts", "serve-site.py"), "--port", "0",
    ...(gzip ? ["--gzip"] : []), site], { stdio: ["ignore", "pipe", "ignore"] });
  return new Promise((resolve, reject) => {
    let output = "";
    child.stdout.on("data", (chunk) => {
      output += chunk;
      const match = output.match(/http:\/\/127\.0\.0\.1:(\d+)\//);
      if (match) {
        resolve({ url: match[0], stop: () => child.kill() });
      }
    });
    child.on("exit", (code) => reject(new Error(`serve-site.py ended (${code}) before serving`)));
  });
}

// A JavaScript expression, true once Qt has drawn the window into its
// canvas: the canvas is there and not all one colour.
export const windowDrawn = `(() => {
  const root = document.querySelector("#qt-shadow-container")?.shadowRoot;
  const canvas = root?.querySelector("canvas.qt-window-content");
  if (!canvas || canvas.width === 0 || canvas.height === 0) return false;
  const pixels = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
  for (let i = 4; i < pixels.length; i += 4) {
    if (pixels[i] !== pixels[0] || pixels[i + 1] !== pixels[1] || pixels[i + 2] !== pixels[2]) return true;
  }
  return false;
})()`;

// Where the window (its frame included) lies in the page, and how far the
// page scrolls.
export const windowBox = `(() => {
  const root = document.querySelector("#qt-shadow-container").shadowRoot;
  const box = root.querySelector(".qt-window").getBoundingClientRect();
  return { left: box.left, top: box.top, right: box.right, bottom: box.bottom,
           viewWidth: innerWidth, viewHeight: innerHeight,
           scrollWidth: document.documentElement.scrollWidth,
           scrollHeight: document.documentElement.scrollHeight };
})()`;
