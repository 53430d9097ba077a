#!/usr/bin/env python3
"""Serves a built web game from a folder on 127.0.0.1, as a static host would: the right types,
brotli (with python3-brotli) or gzip for text, each file compressed once, validators, the page's security headers, a folder's
address without its slash redirected, idle connections closed after 10 s and at most 64 at once.

  serve.py SITE_DIR [--port N]     N = 0 picks a free port; the address goes to standard output
"""
import argparse
import email.utils
import gzip
import hashlib
import http.server
import os
import posixpath
import re
import sys
import threading
import urllib.parse

try:
    import brotli  # Debian's python3-brotli; without it text goes as gzip only
except ImportError:
    brotli = None

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".svg": "image/svg+xml",
    ".png": "image/png",
    ".wasm": "application/wasm",
    ".mp3": "audio/mpeg",
    ".woff2": "font/woff2",
    ".txt": "text/plain; charset=utf-8",
}
COMPRESSIBLE = {".html", ".js", ".mjs", ".css", ".json", ".webmanifest", ".svg", ".wasm", ".txt"}
IDLE_SECONDS = 10  # a connection that sends nothing for this long is closed
MOST_CONNECTIONS = 64  # served at once; more wait in the listen queue
# The page carries its policy in a <meta> element; a header can also say who may frame it.
CSP_META = re.compile(rb'<meta http-equiv="Content-Security-Policy" content="([^"]+)">')
SECURITY_HEADERS = [
    ("Referrer-Policy", "no-referrer"),
    ("Permissions-Policy", "camera=(), microphone=(), geolocation=(), payment=(), usb=(), interest-cohort=()"),
    ("X-Content-Type-Options", "nosniff"),
]


def page_policy(site):
    """The Content-Security-Policy of the site's page, with frame-ancestors added (a header only)."""
    with open(os.path.join(site, "index.html"), "rb") as f:
        m = CSP_META.search(f.read())
    if not m:
        return None
    return m.group(1).decode() + "; frame-ancestors 'self'"


class Prepared:
    """Each file's body, validator and compressed forms, made once per version of the file."""

    def __init__(self):
        self.lock = threading.Lock()
        self.files = {}  # path -> (mtime_ns, size, body, etag, {encoding: compressed body})
        self.making = {}  # path -> the lock of whoever prepares it, so it is compressed once

    def get(self, full, ext):
        st = os.stat(full)
        with self.lock:
            hit = self.files.get(full)
            making = self.making.setdefault(full, threading.Lock())
        if hit and hit[0] == st.st_mtime_ns and hit[1] == st.st_size:
            return hit
        with making:
            with self.lock:
                hit = self.files.get(full)
            if hit and hit[0] == st.st_mtime_ns and hit[1] == st.st_size:
                return hit
            with open(full, "rb") as f:
                body = f.read()
            etag = '"%s"' % hashlib.sha1(body).hexdigest()[:16]
            packed = {}
            if ext in COMPRESSIBLE:
                packed["gzip"] = gzip.compress(body, 9, mtime=0)
                if brotli is not None:
                    # The slowest setting, as static hosts use for files they serve many times.
                    packed["br"] = brotli.compress(body, quality=11)
            entry = (st.st_mtime_ns, st.st_size, body, etag, packed)
            with self.lock:
                self.files[full] = entry
            return entry


class Handler(http.server.BaseHTTPRequestHandler):
    site = "."
    quiet = True
    server_version = "tobira-serve"
    protocol_version = "HTTP/1.1"  # HTTP/1.0 answers are not revalidated from the cache
    sys_version = ""
    timeout = IDLE_SECONDS  # on the socket: a half-sent request cannot hold its thread for ever
    policy = None
    prepared = Prepared()

    def log_message(self, fmt, *args):
        pass  # responses are logged with their sizes below

    def resolve(self):
        """The file a request path names inside the site, or None, or ("redirect", address) for a
        folder named without its slash. Paths never leave the site."""
        split = urllib.parse.urlsplit(self.path)
        path = urllib.parse.unquote(split.path)
        parts = [p for p in posixpath.normpath(path).split("/") if p not in ("", ".")]
        if any(p == ".." for p in parts):
            return None
        full = os.path.join(self.site, *parts)
        if os.path.isdir(full):
            if not split.path.endswith("/"):
                # Relative addresses in the page resolve against the folder only with its slash.
                return ("redirect", split.path + "/" + ("?" + split.query if split.query else ""))
            full = os.path.join(full, "index.html")
        return full if os.path.isfile(full) else None

    def security_headers(self):
        if self.policy:
            self.send_header("Content-Security-Policy", self.policy)
        for name, value in SECURITY_HEADERS:
            self.send_header(name, value)

    def do_HEAD(self):
        self.respond(head=True)

    def do_GET(self):
        self.respond(head=False)

    def respond(self, head):
        full = self.resolve()
        if isinstance(full, tuple):
            self.send_response(301)
            self.send_header("Location", full[1])
            self.send_header("Content-Length", "0")
            self.security_headers()
            self.end_headers()
            if not self.quiet:
                sys.stderr.write(f"serve: {self.command} {self.path} 301 0\n")
            return
        if full is None:
            self.send_error(404, "Not found")
            if not self.quiet:
                sys.stderr.write(f"serve: {self.command} {self.path} 404 0\n")
            return
        ext = os.path.splitext(full)[1].lower()
        _, _, body, etag, packed = self.prepared.get(full, ext)
        accepted = {t.split(";")[0].strip() for t in self.headers.get("Accept-Encoding", "").split(",")}
        coding = next((c for c in ("br", "gzip") if c in packed and c in accepted), None)
        if coding:
            etag = etag[:-1] + ("-br" if coding == "br" else "-gz") + '"'
        if self.headers.get("If-None-Match") == etag:
            self.send_response(304)
            self.send_header("ETag", etag)
            self.end_headers()
            if not self.quiet:
                sys.stderr.write(f"serve: {self.command} {self.path} 304 0\n")
                sys.stderr.flush()
            return
        if coding:
            body = packed[coding]
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(ext, "application/octet-stream"))
        self.send_header("Content-Length", str(len(body)))
        self.send_header("ETag", etag)
        self.send_header("Last-Modified", email.utils.formatdate(os.path.getmtime(full), usegmt=True))
        # Every file revalidates; the service worker keeps the offline copy.
        self.send_header("Cache-Control", "no-cache")
        if ext in COMPRESSIBLE:
            self.send_header("Vary", "Accept-Encoding")
        if coding:
            self.send_header("Content-Encoding", coding)
        self.security_headers()
        self.end_headers()
        if not head:
            self.wfile.write(body)
        if not self.quiet:
            # One line per response with the bytes sent, for the first-visit benchmark.
            sys.stderr.write(f"serve: {self.command} {self.path} 200 {len(body)}\n")
            sys.stderr.flush()


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, *args, **kwargs):
        super().__init__(*args, **kwargs)
        self.slots = threading.BoundedSemaphore(MOST_CONNECTIONS)

    def process_request(self, request, client_address):
        # A thread per connection, at most MOST_CONNECTIONS of them: the accept loop waits for a
        # free one (idle connections free theirs within IDLE_SECONDS).
        self.slots.acquire()
        try:
            super().process_request(request, client_address)
        except BaseException:
            self.slots.release()
            raise

    def process_request_thread(self, request, client_address):
        try:
            super().process_request_thread(request, client_address)
        finally:
            self.slots.release()

    def handle_error(self, request, client_address):
        # A browser that drops a connection (a closed tab, a reload) is no error of the site.
        if isinstance(sys.exc_info()[1], (ConnectionError, TimeoutError)):
            return
        super().handle_error(request, client_address)


def main(argv):
    ap = argparse.ArgumentParser(prog="serve.py", description=__doc__.splitlines()[0])
    ap.add_argument("site", help="the built site's folder")
    ap.add_argument("--port", type=int, default=8080, help="TCP port on 127.0.0.1 (0: any free one)")
    ap.add_argument("--log", action="store_true", help="log every response and its size to standard error")
    args = ap.parse_args(argv)
    if not 0 <= args.port <= 65535:
        ap.error(f"--port {args.port}: not a TCP port (0 to 65535)")
    if not os.path.isfile(os.path.join(args.site, "index.html")):
        ap.error(f"{args.site}: no index.html; is it a built site?")
    Handler.site = os.path.abspath(args.site)
    Handler.policy = page_policy(Handler.site)
    Handler.quiet = not args.log
    try:
        httpd = Server(("127.0.0.1", args.port), Handler)
    except OSError as e:
        print(f"serve.py: cannot listen on 127.0.0.1:{args.port}: {e.strerror}", file=sys.stderr)
        return 1
    print(f"Tobira is served at http://127.0.0.1:{httpd.server_address[1]}/", flush=True)
    try:
        httpd.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
