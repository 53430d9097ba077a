// A small W3C WebDriver (classic) client over node's http: enough to drive WebKitWebDriver.
// Every call has a time limit and a call that does not answer fails with its name.
import http from "node:http";

export const CALL_MS = 30000;

export class WebDriverError extends Error {}

export function call(port, method, path, body, ms = CALL_MS) {
  const what = `WebDriver ${method} ${path}`;
  return new Promise((resolve, reject) => {
    const data = body === undefined ? null : Buffer.from(JSON.stringify(body));
    const req = http.request(
      {
        host: "127.0.0.1",
        port,
        method,
        path,
        headers: data ? { "content-type": "application/json", "content-length": data.length } : {},
      },
      (res) => {
        const chunks = [];
        res.on("data", (c) => chunks.push(c));
        res.on("end", () => {
          clearTimeout(timer);
          let answer;
          try {
            answer = JSON.parse(Buffer.concat(chunks).toString("utf8") || "{}");
          } catch {
            reject(new WebDriverError(`${what}: an answer that is not JSON (HTTP ${res.statusCode})`));
            return;
          }
          const v = answer.value;
          if (res.statusCode >= 400 || (v && typeof v === "object" && v.error)) {
            reject(new WebDriverError(`${what}: ${v?.error || res.statusCode}: ${v?.message || ""}`.trim()));
          } else resolve(v);
        });
      },
    );
    const timer = setTimeout(() => {
      req.destroy();
      reject(new WebDriverError(`${what}: no answer within ${ms / 1000} s`));
    }, ms);
    req.on("error", (e) => {
      clearTimeout(timer);
      reject(new WebDriverError(`${what}: ${e.message}`));
    });
    if (data) req.write(data);
    req.end();
  });
}

export class Session {
  constructor(port, id) {
    this.port = port;
    this.id = id;
  }

  static async create(port, capabilities, ms = CALL_MS) {
    const v = await call(port, "POST", "/session", { capabilities: { alwaysMatch: capabilities } }, ms);
    return new Session(port, v.sessionId);
  }

  send(method, path, body, ms) {
    return call(this.port, method, `/session/${this.id}${path}`, body, ms);
  }

  // Runs a function in the page and returns what it resolves with (a plain value).
  async run(fn, ...args) {
    const script = `const done = arguments[arguments.length - 1];
      Promise.resolve().then(() => (${fn.toString()}).apply(null, Array.from(arguments).slice(0, -1)))
        .then((v) => done({ ok: v === undefined ? null : v }), (e) => done({ err: String(e && e.stack || e) }));`;
    const r = await this.send("POST", "/execute/async", { script, args });
    if (r && "err" in r) throw new WebDriverError(`in the page: ${r.err}`);
    return r ? r.ok : null;
  }

  close() {
    return call(this.port, "DELETE", `/session/${this.id}`, undefined, 10000);
  }
}
