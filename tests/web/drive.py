#!/usr/bin/python3
"""Plays the game's page in headless Chromium through the DevTools protocol.

    drive.py CHROMIUM PROFILE_DIR OUT_DIR URL [URL...]

Each URL is opened in turn in one browser with one profile, so the second is a reload that
finds what the first one saved, and is played until the page says it is done
(window.pelora.state, web/glue.js). OUT_DIR gets N.log (the game's log lines) and every PNG the
script's screenshot lines wrote into the page's /shots. Prints each page's exit status and the
time from opening it to the title's first frame. Exit 1 when a page does not finish in
PELORA_WEB_TIMEOUT seconds (120) or finishes with a status other than 0.
"""
import base64
import json
import os
import subprocess
import sys
import time
import urllib.request

import websocket


class Page:
    def __init__(self, url):
        self.ws = websocket.create_connection(url, timeout=30, suppress_origin=True)
        self.next = 0

    def send(self, method, **params):
        self.next += 1
        self.ws.send(json.dumps({"id": self.next, "method": method, "params": params}))
        while True:
            msg = json.loads(self.ws.recv())
            if msg.get("id") == self.next:
                if "error" in msg:
                    raise RuntimeError("%s: %s" % (method, msg["error"].get("message")))
                return msg.get("result", {})

    def eval(self, expression):
        r = self.send("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in r:
            raise RuntimeError(r["exceptionDetails"].get("text", "exception"))
        return r.get("result", {}).get("value")


SHOTS = """(() => { const r = {}; try { for (const f of FS.readdir('/shots')) if (f.endsWith('.png'))
  r[f] = btoa(Array.from(FS.readFile('/shots/' + f), (b) => String.fromCharCode(b)).join('')); } catch (e) {}
  return r; })()"""


def main(chromium, profile, out, urls):
    timeout = float(os.environ.get("PELORA_WEB_TIMEOUT", "120"))
    browser = subprocess.Popen(
        [chromium, "--headless=new", "--remote-debugging-port=0", "--user-data-dir=" + profile,
         "--no-first-run", "--no-default-browser-check", "--no-sandbox",
         "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
         "--autoplay-policy=no-user-gesture-required", "--window-size=450,800", "about:blank"],
        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    try:
        port_file = os.path.join(profile, "DevToolsActivePort")
        for _ in range(300):
            if os.path.exists(port_file) and open(port_file).read().split("\n")[0]:
                break
            if browser.poll() is not None:
                break
            time.sleep(0.1)
        else:
            raise RuntimeError("chromium did not start")
        if browser.poll() is not None:
            raise RuntimeError("chromium stopped: " + browser.stderr.read().decode(errors="replace")[-2000:])
        port = open(port_file).read().split("\n")[0]
        targets = json.load(urllib.request.urlopen("http://127.0.0.1:%s/json/list" % port))
        page = Page(next(t for t in targets if t["type"] == "page")["webSocketDebuggerUrl"])
        page.send("Page.enable")
        status = 0
        for n, url in enumerate(urls, 1):
            page.send("Page.navigate", url=url)
            deadline = time.monotonic() + timeout
            state = None
            while time.monotonic() < deadline:
                time.sleep(0.2)
                try:
                    state = page.eval("window.pelora && {state: pelora.state, status: pelora.status, title: pelora.titleAt}")
                except RuntimeError:
                    state = None  # the page is being replaced
                if state and state["state"] == "done":
                    break
            log = page.eval("window.pelora ? pelora.log.join('\\n') : ''") or ""
            with open(os.path.join(out, "%d.log" % n), "w") as f:
                f.write(log + "\n")
            for name, data in (page.eval(SHOTS) or {}).items():
                with open(os.path.join(out, name), "wb") as f:
                    f.write(base64.b64decode(data))
            title = state.get("title") if state else None
            print("page %d: %s, status %s%s" % (n, state["state"] if state else "not loaded",
                                                 state["status"] if state else "-",
                                                 ", title after %d ms" % title if title else ""), flush=True)
            if not state or state["state"] != "done" or state["status"] != 0:
                sys.stderr.write("\n".join(log.split("\n")[-30:]) + "\n")
                if not state or state["state"] != "done":
                    sys.stderr.write("web test: %s did not finish in %d s\n" % (url, timeout))
                status = 1
                break
        return status
    finally:
        browser.terminate()
        try:
            browser.wait(10)
        except subprocess.TimeoutExpired:
            browser.kill()


if __name__ == "__main__":
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    try:
        sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]))
    except (RuntimeError, OSError, websocket.WebSocketException) as e:
        sys.exit("web test: %s" % e)
