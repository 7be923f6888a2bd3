// Runs a test program of the browser build in headless Chromium, as CTest's
// command for the window tests: the program's folder is served from this
// machine, a page of its own loads it with Qt's loader and the arguments
// given, its output is printed here, and its exit status is this one's.
//
//   node --experimental-websocket tests/web/run_test.mjs [--lang=LANGUAGE] [--env=NAME=VALUE]...
//        PROGRAM.js [ARGUMENT...]
//
// The page's window is 1280 x 800, a tablet's screen; the browser's language
// is LANGUAGE (default en-US), and each --env sets a variable of the
// program's environment.

import { rmSync, writeFileSync } from "node:fs";
import { basename, dirname } from "node:path";
import { Browser } from "./browser.mjs";
import { serveSite } from "./site.mjs";

const options = process.argv.slice(2);
let lang = "en-US";
const environment = {};
for (let option; (option = options[0]?.match(/^--(lang|env)=(.*)$/)); options.shift()) {
  if (option[1] === "lang") {
    lang = option[2];
  } else {
    const [variable, ...value] = option[2].split("=");
    environment[variable] = value.join("=");
  }
}
const [program, ...programArguments] = options;
if (!program || !program.endsWith(".js")) {
  console.error("usage: run_test.mjs [--lang=LANGUAGE] [--env=NAME=VALUE]... PROGRAM.js [ARGUMENT...]");
  process.exit(2);
}
const name = basename(program, ".js");
// Qt's loader calls the module's factory, which the build names <target>_entry.
const entry = `${name.replace(/[^A-Za-z0-9_]/g, "_")}_entry`;
// A page of this run's own: runs of one program with other options may go
// side by side.
const page = `velmorin-run-${name}-${process.pid}.html`;
writeFileSync(`${dirname(program)}/${page}`, `<!doctype html>
<html><head><meta charset="utf-8"><title>${name}</title>
<style>html, body, #screen { margin: 0; width: 100%; height: 100%; }</style></head>
<body><div id="screen"></div>
<script src="${name}.js"></script><script src="qtloader.js"></script>
<script>
  qtLoad({
    arguments: ${JSON.stringify(programArguments)},
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    qt: {
      entryFunction: window.${entry},
      containerElements: [document.getElementById("screen")],
      environment: ${JSON.stringify(environment)},
      onExit: (exit) => { window.velmorinExit = exit; },
    },
  }).catch((error) => { window.velmorinExit = { code: 1, text: String(error) }; });
</script></body></html>
`);

const timeout = Number(process.env.VELMORIN_WEB_TIMEOUT || 280) * 1000;
const server = await serveSite(dirname(program));
const browser = await Browser.start({ lang });
// A program whose main() waited in asyncify (a modal box's exec(), or a
// wait of Qt Test's, yielding_sleep.cpp) ends without the runtime's exit:
// asyncify drops main()'s return value. Its end is then Qt Test's own last
// lines, and the status their count of failures.
const finished = /^\*{9} Finished testing of /;
const totals = /^Totals: \d+ passed, (\d+) failed/;
function ending() {
  const end = browser.console.findIndex((line) => finished.test(line));
  if (end < 0) {
    return null;
  }
  const count = browser.console.slice(0, end).reverse().map((line) => line.match(totals)).find(Boolean);
  return { code: count && Number(count[1]) === 0 ? 0 : 1 };
}
let status = 1;
try {
  // The program's output as it comes, so that a test that hangs shows where.
  let printed = 0;
  const flush = () => {
    for (; printed < browser.console.length; printed++) {
      console.log(browser.console[printed]);
    }
  };
  browser.listeners.push(flush);
  await browser.navigate(server.url + page);
  const exit = await browser.waitFor(
    async () => (await browser.evaluate("window.velmorinExit")) ?? ending(), timeout, `${name} to end`);
  flush();
  if (exit.text) {
    console.log(`${name}: ${exit.text}`);
  }
  status = exit.code ?? 1;
} catch (error) {
  console.error(`run_test: ${error.message}`);
} finally {
  await browser.close();
  server.stop();
  rmSync(`${dirname(program)}/${page}`, { force: true });
}
process.exit(status);
