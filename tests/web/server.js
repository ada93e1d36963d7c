// A static file server for the web build on this machine's loopback address, on a free port. It
// answers as web/serve.py does: FILE.br or FILE.gz (written by the build beside each file) with the
// matching Content-Encoding to a browser that accepts it, an ETag checked on every reuse.
"use strict";
const http = require("node:http");
const fs = require("node:fs");
const path = require("node:path");

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm", // needed for streaming compilation
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".webmanifest": "application/manifest+json",
};

function startServer(dir) {
  const server = http.createServer((req, res) => {
    let rel = decodeURIComponent(new URL(req.url, "http://localhost").pathname);
    if (rel.endsWith("/")) rel += "ballstream.html";
    const file = path.join(dir, path.normalize(rel));
    if (!file.startsWith(dir + path.sep) || !fs.existsSync(file)) {
      res.writeHead(404).end();
      return;
    }
    const accepted = (req.headers["accept-encoding"] || "").split(",").map((e) => e.split(";")[0].trim());
    let encoding = null, body = file;
    for (const [name, suffix] of [["br", ".br"], ["gzip", ".gz"]]) {
      if (accepted.includes(name) && fs.existsSync(file + suffix)) {
        [encoding, body] = [name, file + suffix];
        break;
      }
    }
    const stat = fs.statSync(body);
    const etag = `"${stat.mtimeMs.toString(16)}-${stat.size.toString(16)}-${encoding || "identity"}"`;
    if (req.headers["if-none-match"] === etag) {
      res.writeHead(304, { ETag: etag });
      res.end();
      return;
    }
    const headers = { "Content-Type": types[path.extname(file)] || "application/octet-stream",
                      "Content-Length": stat.size, "Cache-Control": "no-cache", ETag: etag,
                      Vary: "Accept-Encoding" };
    if (encoding) headers["Content-Encoding"] = encoding;
    const data = fs.readFileSync(body);
    res.writeHead(200, headers);
    res.end(data);
  });
  return new Promise((resolve) => {
    server.listen(0, "127.0.0.1", () => {
      server.url = `http://127.0.0.1:${server.address().port}`;
      resolve(server);
    });
  });
}

module.exports = { startServer };
