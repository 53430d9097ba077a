#!/usr/bin/env python3
"""The static server as a host: a folder without its slash redirected, the page's security headers,
each file compressed once (again only when it changed), idle connections closed and a bound on
the threads that serve them.

  serve_test.py    (from anywhere; serves a small site of its own in this process)
"""
import gzip
import http.client
import importlib.util
import os
import shutil
import socket
import sys
import tempfile
import threading
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
loader_spec = importlib.util.spec_from_file_location("serve", os.path.join(ROOT, "web", "tools", "serve.py"))
serve = importlib.util.module_from_spec(loader_spec)
loader_spec.loader.exec_module(serve)

POLICY = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'"
PAGE = f'<!doctype html><meta http-equiv="Content-Security-Policy" content="{POLICY}"><p>hi</p>'.encode()


class Serve(unittest.TestCase):
    def setUp(self):
        self.site = tempfile.mkdtemp(prefix="tobira-serve-")
        os.makedirs(os.path.join(self.site, "game"))
        for name, data in {"index.html": PAGE, "game/index.html": PAGE, "a.js": b"let a = 1;\n" * 500}.items():
            with open(os.path.join(self.site, name), "wb") as f:
                f.write(data)
        self.compressed = 0
        real = gzip.compress

        def counting(*args, **kwargs):
            self.compressed += 1
            return real(*args, **kwargs)

        serve.gzip.compress = counting
        self.addCleanup(setattr, serve.gzip, "compress", real)
        serve.Handler.site = self.site
        serve.Handler.policy = serve.page_policy(self.site)
        serve.Handler.prepared = serve.Prepared()
        self.start()

    def start(self, timeout=serve.IDLE_SECONDS, most=serve.MOST_CONNECTIONS):
        saved = serve.MOST_CONNECTIONS, serve.Handler.timeout
        self.addCleanup(setattr, serve.Handler, "timeout", saved[1])
        serve.MOST_CONNECTIONS, serve.Handler.timeout = most, timeout
        self.httpd = serve.Server(("127.0.0.1", 0), serve.Handler)
        serve.MOST_CONNECTIONS = saved[0]
        self.port = self.httpd.server_address[1]
        thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        thread.start()

    def tearDown(self):
        self.httpd.shutdown()
        self.httpd.server_close()
        shutil.rmtree(self.site)

    def get(self, path, gz=False):
        c = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        c.request("GET", path, headers={"Accept-Encoding": "gzip"} if gz else {})
        r = c.getresponse()
        body = r.read()
        c.close()
        return r, body

    def test_a_folder_without_its_slash_is_redirected(self):
        for path, status, location in [("/game", 301, "/game/"), ("/game?testclock=30", 301, "/game/?testclock=30"),
                                       ("/game/", 200, None), ("/", 200, None), ("/nothing", 404, None)]:
            with self.subTest(path=path):
                r, _ = self.get(path)
                self.assertEqual(r.status, status)
                self.assertEqual(r.getheader("Location"), location)

    def test_every_answer_carries_the_page_policy_and_the_other_headers(self):
        for path in ["/", "/a.js", "/game", "/nothing"]:
            with self.subTest(path=path):
                r, _ = self.get(path)
                if r.status == 404:
                    continue  # the error page is the library's own
                self.assertEqual(r.getheader("Content-Security-Policy"), POLICY + "; frame-ancestors 'self'")
                self.assertEqual(r.getheader("Referrer-Policy"), "no-referrer")
                self.assertIn("camera=()", r.getheader("Permissions-Policy"))
                self.assertEqual(r.getheader("X-Content-Type-Options"), "nosniff")

    def test_each_file_is_compressed_once_and_again_only_when_it_changed(self):
        bodies = [self.get("/a.js", gz=True)[1] for _ in range(3)]
        self.assertEqual(self.compressed, 1)
        self.assertEqual(gzip.decompress(bodies[0]), b"let a = 1;\n" * 500)
        self.assertEqual(len(set(bodies)), 1)
        with open(os.path.join(self.site, "a.js"), "wb") as f:
            f.write(b"let b = 2;\n")
        r, body = self.get("/a.js", gz=True)
        self.assertEqual(gzip.decompress(body), b"let b = 2;\n")
        self.assertEqual(self.compressed, 2)

    def test_idle_connections_are_closed_and_threads_are_bounded(self):
        self.httpd.shutdown()
        self.httpd.server_close()
        self.start(timeout=0.5, most=2)
        before = threading.active_count()
        idle = []
        for _ in range(5):  # half-sent requests that never finish
            s = socket.create_connection(("127.0.0.1", self.port))
            s.sendall(b"GET / HTTP/1.1\r\nHost: x\r\n")
            idle.append(s)
        time.sleep(0.2)
        self.assertLessEqual(threading.active_count() - before, 2, "one thread per connection, at most 2")
        # Every one is closed by the server in turn, and a real request is answered after them.
        for s in idle:
            s.settimeout(5)
            self.assertEqual(s.recv(100), b"", "the server closes an idle connection")
            s.close()
        r, body = self.get("/")
        self.assertEqual((r.status, body), (200, PAGE))


if __name__ == "__main__":
    unittest.main()
