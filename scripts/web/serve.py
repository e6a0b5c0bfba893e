#!/usr/bin/python3
"""Serves the game's page and its content pack on 127.0.0.1 and prints the address.

    serve.py PAGE_DIR CONTENT_DIR [--port N] [--address-file FILE]

PAGE_DIR (index.html, glue.js, pelora.js/.wasm/.data) is served at /, CONTENT_DIR at
/content/. Port 0 (the default) takes a free one; --address-file also writes the address
there (tests read it). Only files below the two folders are served.
"""
import argparse
import functools
import http.server
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream",
                      ".bundle": "application/octet-stream", ".json": "application/json"}

    def __init__(self, *args, page, content, **kwargs):
        self.page, self.content = page, content
        super().__init__(*args, directory=page, **kwargs)

    def translate_path(self, path):
        # /content/... comes from the content pack, everything else from the page folder;
        # SimpleHTTPRequestHandler drops ".." and the like from the path first.
        clean = super().translate_path(path)
        rel = os.path.relpath(clean, self.page)
        if rel == "content" or rel.startswith("content" + os.sep):
            return os.path.join(self.content, os.path.relpath(rel, "content"))
        return clean

    def end_headers(self):
        # The page and the game are rebuilt often: no stale copy from the browser's cache.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, fmt, *args):
        if os.environ.get("PELORA_WEB_VERBOSE"):
            super().log_message(fmt, *args)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("page")
    p.add_argument("content")
    p.add_argument("--port", type=int, default=0)
    p.add_argument("--address-file")
    a = p.parse_args()
    handler = functools.partial(Handler, page=os.path.abspath(a.page), content=os.path.abspath(a.content))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", a.port), handler)
    address = "http://127.0.0.1:%d/" % server.server_address[1]
    if a.address_file:
        with open(a.address_file + ".tmp", "w") as f:
            f.write(address + "\n")
        os.replace(a.address_file + ".tmp", a.address_file)
    print("pelora: the game's page is at " + address + " (Ctrl-C stops the server)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
