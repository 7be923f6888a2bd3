// The site in headless Chromium, as a tablet opens it: the page is served
// from this machine, the window is drawn whole and at its own size on a
// 1280 x 800 screen, the service worker keeps the page so that it loads and
// draws again with the network cut off, and the program keeps nothing in the
// browser (no cookies, no local or session storage, no IndexedDB) and asks no
// other server for anything.
//
//   node --experimental-websocket tests/web/page_check.mjs SITE_DIR

import { Browser } from "./browser.mjs";
import { serveSite, windowDrawn, windowBox } from "./site.mjs";

const site = process.argv[2];
if (!site) {
  console.error("usage: page_check.mjs SITE_DIR");
  process.exit(2);
}

const failures = [];
function check(condition, what) {
  console.log(`${condition ? "ok  " : "FAIL"} ${what}`);
  if (!condition) {
    failures.push(what);
  }
}

const server = await serveSite(site);
const browser = await Browser.start({ width: 1280, height: 800 });
try {
  await browser.navigate(server.url);
  await browser.waitFor(windowDrawn, 30000, "the window drawn");
  check(await browser.evaluate("document.title") === "Velmorin", 'the page is titled "Velmorin"');
  const box = await browser.evaluate(windowBox);
  check(box.left >= 0 && box.top >= 0 && box.right <= box.viewWidth && box.bottom <= box.viewHeight &&
        box.scrollWidth <= box.viewWidth && box.scrollHeight <= box.viewHeight,
        `the whole window shows on 1280 x 800 without scrolling (${JSON.stringify(box)})`);
  check(box.right - box.left < box.viewWidth && box.bottom - box.top < box.viewHeight,
        "the window keeps its own size: it does not fill the page");

  check(await browser.waitFor(
    "navigator.serviceWorker.ready.then((registration) => !!registration.active)", 30000,
    "the service worker"), "the service worker is active");
  check(await browser.evaluate(
    "fetch('manifest.webmanifest').then((r) => r.json()).then((m) => m.name === 'Velmorin' && " +
    "m.display === 'standalone' && m.icons.length > 0)"), "the manifest names the program and its icons");

  const before = browser.requests.length;
  await browser.offline(true);
  await browser.navigate(server.url);
  await browser.waitFor(windowDrawn, 30000, "the window drawn offline");
  check(true, "with the network cut off the page loads and the window is drawn");
  check(await browser.evaluate("!!navigator.serviceWorker.controller"),
        "the service worker answered the page offline");
  await browser.offline(false);

  check(await browser.evaluate("document.cookie") === "", "no cookie");
  check(await browser.evaluate("localStorage.length + sessionStorage.length") === 0,
        "nothing in local or session storage");
  check(await browser.evaluate("indexedDB.databases().then((d) => d.length)") === 0,
        "no IndexedDB database");
  const foreign = browser.requests.filter((url) => !url.startsWith(server.url) && !url.startsWith("data:") &&
                                          !url.startsWith("blob:"));
  check(foreign.length === 0, `no request to another server (${foreign.join(", ") || "none"})`);
  check(browser.requests.length > before, "the offline load was asked for");
} finally {
  await browser.close();
  server.stop();
}
if (failures.length > 0) {
  console.error(`page_check: ${failures.length} failed`);
  process.exit(1);
}
console.log("page_check: passed");
