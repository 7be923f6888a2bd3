// A headless Chromium (Debian's chromium-headless-shell) driven through the
// DevTools protocol, for the browser build's page checks and benchmark: a
// private profile that goes away with it, one page, and the few commands
// those need. Run with node --experimental-websocket (node 20).

import { spawn } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync, existsSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";

export const chromium = process.env.VELMORIN_CHROMIUM || "/usr/bin/chromium-headless-shell";

export class Browser {
  // Starts the browser with a window of width x height and the language lang
  // (navigator.language, which the program's decimal separator follows).
  static async start({ width = 1280, height = 800, lang = "en-US" } = {}) {
    const profile = mkdtempSync(join(tmpdir(), "velmorin-chromium-"));
    const args = [
      "--remote-debugging-port=0", `--user-data-dir=${profile}`, `--window-size=${width},${height}`,
      `--lang=${lang}`, "--no-first-run", "--no-default-browser-check", "--disable-gpu",
      "--no-sandbox", "about:blank",
    ];
    // Its own process group, so that closing ends its helper processes too.
    const child = spawn(chromium, args, {
      detached: true,
      stdio: ["ignore", "ignore", "pipe"],
      env: { ...process.env, LANGUAGE: lang.replace("-", "_"), LANG: `${lang.replace("-", "_")}.UTF-8` },
    });
    let stderr = "";
    child.stderr.on("data", (chunk) => { stderr += chunk; });
    const portFile = join(profile, "DevToolsActivePort");
    for (let i = 0; !existsSync(portFile); i++) {
      if (i > 200 || child.exitCode !== null) {
        throw new Error(`${chromium} did not start: ${stderr}`);
      }
      await sleep(50);
    }
    const port = readFileSync(portFile, "utf8").split("\n")[0];
    const targets = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
    const page = targets.find((target) => target.type === "page");
    const browser = new Browser(child, profile, new WebSocket(page.webSocketDebuggerUrl));
    await new Promise((resolve, reject) => {
      browser.socket.onopen = resolve;
      browser.socket.onerror = reject;
    });
    // The page acts as the focused window of a desktop, as a tablet's one
    // page does, and may use the clipboard without a click of the user's:
    // the tests type and click through Qt, not through the browser.
    await browser.send("Emulation.setFocusEmulationEnabled", { enabled: true });
    await browser.send("Browser.grantPermissions",
      { permissions: ["clipboardReadWrite", "clipboardSanitizedWrite"] }).catch(() => {});
    // The language the page reads (navigator.language), whatever the
    // browser's own interface language.
    await browser.send("Network.setUserAgentOverride",
      { userAgent: (await browser.send("Browser.getVersion")).userAgent, acceptLanguage: lang });
    await browser.send("Emulation.setLocaleOverride", { locale: lang });
    await browser.send("Page.enable");
    await browser.send("Runtime.enable");
    await browser.send("Network.enable");
    return browser;
  }

  constructor(child, profile, socket) {
    this.child = child;
    this.profile = profile;
    this.socket = socket;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.console = [];
    this.requests = [];
    socket.onmessage = (message) => {
      const data = JSON.parse(message.data);
      if (data.id && this.pending.has(data.id)) {
        const { resolve, reject } = this.pending.get(data.id);
        this.pending.delete(data.id);
        if (data.error) {
          reject(new Error(`${data.error.message} (${data.error.code})`));
        } else {
          resolve(data.result);
        }
        return;
      }
      if (data.method === "Runtime.consoleAPICalled") {
        this.console.push(data.params.args.map((arg) => arg.value ?? arg.description).join(" "));
      } else if (data.method === "Network.requestWillBeSent") {
        this.requests.push(data.params.request.url);
      }
      for (const listener of this.listeners) {
        listener(data);
      }
    };
  }

  send(method, params = {}) {
    const id = this.nextId++;
    this.socket.send(JSON.stringify({ id, method, params }));
    return new Promise((resolve, reject) => this.pending.set(id, { resolve, reject }));
  }

  // The value of a JavaScript expression in the page (awaited if a promise).
  async evaluate(expression) {
    const result = await this.send("Runtime.evaluate",
      { expression, awaitPromise: true, returnByValue: true });
    if (result.exceptionDetails) {
      throw new Error(`${expression}: ${result.exceptionDetails.text} ` +
        `${result.exceptionDetails.exception?.description ?? ""}`);
    }
    return result.result.value;
  }

  // Polls the condition until it is truthy; its value, or an error after
  // timeout milliseconds. The condition is a JavaScript expression in the
  // page, or a function here that may evaluate some.
  async waitFor(condition, timeout = 30000, what = condition) {
    const check = typeof condition === "function" ? condition : () => this.evaluate(condition);
    const start = Date.now();
    for (;;) {
      const value = await check().catch(() => undefined);
      if (value) {
        return value;
      }
      if (Date.now() - start > timeout) {
        throw new Error(`timed out after ${timeout} ms waiting for ${what}`);
      }
      await sleep(20);
    }
  }

  async navigate(url) {
    const loaded = new Promise((resolve) => {
      const listener = (data) => {
        if (data.method === "Page.loadEventFired") {
          this.listeners = this.listeners.filter((each) => each !== listener);
          resolve();
        }
      };
      this.listeners.push(listener);
    });
    await this.send("Page.navigate", { url });
    await loaded;
  }

  async offline(on) {
    await this.send("Network.emulateNetworkConditions",
      { offline: on, latency: 0, downloadThroughput: -1, uploadThroughput: -1 });
  }

  async screenshot() {
    const { data } = await this.send("Page.captureScreenshot", { format: "png" });
    return Buffer.from(data, "base64");
  }

  async close() {
    this.socket.close();
    const exited = new Promise((resolve) => {
      if (this.child.exitCode !== null || this.child.signalCode !== null) {
        resolve();
      } else {
        this.child.on("exit", resolve);
      }
    });
    try {
      process.kill(-this.child.pid, "SIGKILL");
    } catch {
      // The group has already gone.
    }
    await exited;
    rmSync(this.profile, { recursive: true, force: true });
  }
}
