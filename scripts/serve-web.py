#!/usr/bin/env python3
"""Serves the browser build (build/web) on localhost, as a static web host would: gzip for
clients that take it, the right types for .wasm and the manifest, and "no-cache" with an ETag
so a new build is seen at once while an unchanged file is only revalidated (the page's service
worker keeps the offline copy). The icons stay fresh for a while: the page, the browser's install
check and the worker's first copy all ask for them within a second, and one answer serves them all.
HTTP/1.1: Chromium never revalidates an HTTP/1.0 answer by its ETag, so each repeat was a full download.

    scripts/serve-web.py [--dir build/web] [--port 8080] [--no-gzip]   (port 0: any free one)

Prints "serving http://127.0.0.1:PORT/" once it listens."""
import argparse
import gzip
import hashlib
import http.server
import os
import sys
import threading

TYPES = {
    ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8", ".wasm": "application/wasm",
    ".data": "application/octet-stream", ".png": "image/png", ".webmanifest": "application/manifest+json",
    ".ini": "text/plain; charset=utf-8", ".json": "application/json",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    zipped = {}  # path -> (mtime, bytes); the folder is small
    gzip = True
    lock = threading.Lock()

    def log_message(self, fmt, *args):
        pass

    def answer(self, code, sent, coding=""):
        if os.environ.get("LUMEN_SERVE_LOG"):
            sys.stderr.write(f"served {self.path.split('?', 1)[0]} {code} {sent} {coding or 'identity'}\n")
            sys.stderr.flush()

    def do_GET(self):
        path = self.translate_path(self.path.split("?", 1)[0])
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            self.send_error(404)
            self.answer(404, 0)
            return
        with open(path, "rb") as f:
            body = f.read()
        ext = os.path.splitext(path)[1]
        tag = '"' + hashlib.md5(body).hexdigest() + '"'
        if tag in self.headers.get("If-None-Match", ""):
            self.send_response(304)
            self.send_header("ETag", tag)
            self.send_header("Cache-Control", self.caching(ext))
            self.end_headers()
            self.answer(304, 0)
            return
        self.send_response(200)
        self.send_header("ETag", tag)
        self.send_header("Content-Type", TYPES.get(ext, "application/octet-stream"))
        self.send_header("Cache-Control", self.caching(ext))
        zipped = self.gzip and "gzip" in self.headers.get("Accept-Encoding", "") and ext != ".png"
        if zipped:
            body = self.gzipped(path, body)
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
        self.answer(200, len(body), "gzip" if zipped else "")

    @staticmethod
    def caching(ext):
        return "max-age=600" if ext == ".png" else "no-cache"

    def gzipped(self, path, body):
        mtime = os.path.getmtime(path)
        with self.lock:
            hit = self.zipped.get(path)
            if hit and hit[0] == mtime:
                return hit[1]
        packed = gzip.compress(body, compresslevel=9, mtime=0)
        with self.lock:
            self.zipped[path] = (mtime, packed)
        return packed


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--dir", default=os.path.join(os.path.dirname(__file__), "..", "build", "web"))
    ap.add_argument("--port", type=int, default=8080)
    ap.add_argument("--no-gzip", action="store_true", help="answer every file uncompressed")
    args = ap.parse_args()
    Handler.gzip = not args.no_gzip
    if not os.path.isfile(os.path.join(args.dir, "index.html")):
        sys.exit(f"serve-web: no page in {args.dir}; run make web first")
    os.chdir(args.dir)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    print(f"serving http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
