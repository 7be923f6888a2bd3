// Runs a test program of the browser build in headless Chromium, as CTest's
// command for the window tests: the program's folder is served from this
// machine, a page of its own loads it with Qt's loader and the arguments
// given, its output is printed here, and its exit status is this one's.
//
//   node --experimental-websocket tests/web/run_test.mjs PROGRAM.js [ARGUMENT...]
//
// The page's window is 1280 x 800, a tablet's screen; the browser's language
// is VELMORIN_WEB_LANG (default en-US).

import { writeFileSync } from "node:fs";
import { basename, dirname } from "node:path";
import { Browser } from "./browser.mjs";
import { serveSite } from "./site.mjs";

const [program, ...programArguments] = process.argv.slice(2);
if (!program || !program.endsWith(".js")) {
  console.error("usage: run_test.mjs PROGRAM.js [ARGUMENT...]");
  process.exit(2);
}
const name = basename(program, ".js");
// Qt's loader calls the module's factory, which the build names <target>_entry.
const entry = `${name.replace(/[^A-Za-z0-9_]/g, "_")}_entry`;
const page = `velmorin-run-${name}.html`;
writeFileSync(`${dirname(program)}/${page}`, `<!doctype html>
<html><head><meta charset="utf-8"><title>${name}</title>
<style>html, body, #screen { margin: 0; width: 100%; height: 100%; }</style></head>
<body><div id="screen"></div>
<script src="${name}.js"></script><script src="qtloader.js"></script>
<script>
  qtLoad({
    arguments: ${JSON.stringify([name, ...programArguments])},
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    qt: {
      entryFunction: window.${entry},
      containerElements: [document.getElementById("screen")],
      onExit: (exit) => { window.velmorinExit = exit; },
    },
  }).catch((error) => { window.velmorinExit = { code: 1, text: String(error) }; });
</script></body></html>
`);

const timeout = Number(process.env.VELMORIN_WEB_TIMEOUT || 280) * 1000;
const server = await serveSite(dirname(program));
const browser = await Browser.start({ lang: process.env.VELMORIN_WEB_LANG || "en-US" });
let status = 1;
try {
  let printed = 0;
  const flush = () => {
    for (; printed < browser.console.length; printed++) {
      console.log(browser.console[printed]);
    }
  };
  const exit = await browser.navigate(server.url + page)
    .then(() => browser.waitFor("window.velmorinExit", timeout, `${name} to end`))
    .finally(flush);
  if (exit.text) {
    console.log(`${name}: ${exit.text}`);
  }
  status = exit.code ?? 1;
} catch (error) {
  console.error(`run_test: ${error.message}`);
} finally {
  await browser.close();
  server.stop();
}
process.exit(status);
