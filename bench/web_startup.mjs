// The browser build's download and start-up, in headless Chromium from a
// local server that sends the files gzip-compressed, as a web server set up
// for the site does: the bytes of the page, the scripts and the module as
// sent, and the time from the page's navigation to the window drawn in its
// canvas (median of RUNS, each in a new browser with an empty cache, so no
// run is helped by the service worker). Goals: under 6 MiB sent, under 3 s.
//
//   node --experimental-websocket bench/web_startup.mjs SITE_DIR [RUNS]

import { Browser } from "../tests/web/browser.mjs";
import { serveSite, windowDrawn } from "../tests/web/site.mjs";

const [site, runsText = "10"] = process.argv.slice(2);
if (!site) {
  console.error("usage: web_startup.mjs SITE_DIR [RUNS]");
  process.exit(2);
}
const runs = Number(runsText);
const goalBytes = 6 * 1024 * 1024;
const goalMs = 3000;

const server = await serveSite(site, { gzip: true });
// The server compresses each file at its first request and keeps it, as a
// server with precompressed files would send them from the start.
for (const file of ["", "velmorin.js", "qtloader.js", "velmorin.wasm"]) {
  await (await fetch(server.url + file)).arrayBuffer();
}
const times = [];
let sent = null;
try {
  for (let run = 0; run < runs; run++) {
    const browser = await Browser.start({ width: 1280, height: 800 });
    try {
      const bytes = new Map();
      const urls = new Map();
      browser.listeners.push((data) => {
        if (data.method === "Network.responseReceived") {
          urls.set(data.params.requestId, data.params.response.url);
        } else if (data.method === "Network.loadingFinished") {
          bytes.set(urls.get(data.params.requestId), data.params.encodedDataLength);
        }
      });
      await browser.navigate(server.url);
      await browser.waitFor(windowDrawn, 30000, "the window drawn");
      // Navigation start is the origin of performance.now().
      times.push(await browser.evaluate("performance.now()"));
      if (sent === null) {
        await browser.waitFor("navigator.serviceWorker.ready.then(() => true)", 30000);
        sent = [...bytes].filter(([url]) => /(\/|\.html|\.js|\.wasm)$/.test(url) &&
                                            !url.endsWith("service-worker.js"));
      }
    } finally {
      await browser.close();
    }
  }
} finally {
  server.stop();
}

const mib = (n) => (n / 1024 / 1024).toFixed(2);
const total = sent.reduce((sum, [, n]) => sum + n, 0);
for (const [url, n] of sent) {
  console.log(`  ${url.replace(server.url, "/")}: ${mib(n)} MiB sent`);
}
times.sort((a, b) => a - b);
const median = times[Math.floor(times.length / 2)];
console.log(`download (page, scripts, module, gzip): ${mib(total)} MiB; goal under ${mib(goalBytes)} MiB: ` +
            (total < goalBytes ? "met" : "MISSED"));
console.log(`page to window drawn: median ${median.toFixed(0)} ms of ${runs} ` +
            `(${times[0].toFixed(0)} to ${times[times.length - 1].toFixed(0)}); goal under ${goalMs} ms: ` +
            (median < goalMs ? "met" : "MISSED"));
