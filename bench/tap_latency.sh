#!/usr/bin/env bash
# How long the game in a window takes to answer a click, and whether it lets any fall, right
# after a wrong lock entry and a wrong item use: the mailbox lock of room 1 entered wrong, then
# clicks on its buttons at growing delays; the scissors offered to the dog, then clicks on the
# item bar and the back button at the same delays. The clicks are real X clicks (xdotool) at the
# window pixels where the game draws the buttons; the game traces every press, release and late
# frame (PELORA_TRACE_INPUT), and each click is matched with the release it became.
#   bench/tap_latency.sh [BUILD_DIR]      (default: build; the content pack: BUILD_DIR/content)
# BUSY=N runs N busy loops on the game's CPU (the game is pinned to one CPU, CPU=K, default 1)
# to stand in for a loaded machine without loading anybody else's.
set -euo pipefail
source "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/window_lib.sh"
cpu="${CPU:-1}"
for _ in $(seq "${BUSY:-0}"); do taskset -c "$cpu" sh -c 'while :; do :; done' & cleanup_pids+=($!); done

# A game under way: the knob on the mailbox (its lock waits), the scissors in the bar.
mkdir -p "$work/data"
python3 - "$work/data/store.sqlite" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE store (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)")
for k, t, v in (("PL00_Item_Scissors00_00", "int", 1), ("PL00_Item_Umbrella00_00", "int", 1),
                ("PL00_Set_Item_Scissors00_00", "int", 1), ("PL00_Set_Item_Umbrella00_00", "int", 1),
                ("PL00_Item_Knob00_00", "int", 1), ("PL00_Set_Item_Knob00_00", "int", 1),
                ("PL00_HintCt", "int", 4), ("PL00_item0", "string", "Item_Scissors00_00")):
    db.execute("INSERT INTO store VALUES (?, ?, ?)", (k, t, v))
db.commit()
PY

python3 -u - "$build" "$root" "$work" "$cpu" <<'PY'
import re, subprocess, sys, threading, time
build, root, work, cpu = sys.argv[1:5]
W, H = 450, 800
cmd = ["taskset", "-c", cpu, f"{build}/pelora", "--window", f"{W}x{H}", "--data-dir", f"{work}/data",
       "--cache-dir", f"{work}/cache", "--content-url", f"file://{build}/content/",
       "--scene", f"{root}/data/scenes/LoadPeloraScene.json"]
env = dict(__import__("os").environ, PELORA_TRACE_INPUT="1")
game = subprocess.Popen(cmd, stderr=subprocess.PIPE, stdout=subprocess.DEVNULL, text=True, env=env)
lines = []  # (arrival, text)
def read():
    for line in game.stderr:
        lines.append((time.monotonic(), line.rstrip("\n")))
threading.Thread(target=read, daemon=True).start()

def wait_for(pattern, limit=60):
    end = time.monotonic() + limit
    while time.monotonic() < end:
        if any(re.search(pattern, t) for _, t in lines):
            return
        time.sleep(0.02)
    sys.exit(f"tap_latency: '{pattern}' never appeared")

# The canvas is 750 x 1334, y up, fitted into the window.
scale = min(W / 750, H / 1334)
def pixel(cx, cy):
    return int(round((W - 750 * scale) / 2 + cx * scale)), int(round((H - 1334 * scale) / 2 + (1334 - cy) * scale))

# Where each button lies: the canvas centres the game reports for them (a headless run that
# taps them by name, with the same layout).
names = ["turnLBtn", "Btn_R01_R01Wall00_00", "Btn_R01_Mailbox00_01", "Btn_R01_ButtonMailbox00_0",
         "Btn_R01_ButtonMailbox00_1", "Btn_R01_EnterMailbox00", "zoomDBtn", "Btn_R01_R01Wall01_00",
         "Btn_R01_Dog00_01", "ItemListButton_0", "Btn_R01_Dog00_02"]
probe = ["wait 5.5", "tap turnLBtn", "wait 0.6", "tap Btn_R01_R01Wall00_00", "wait 0.3", "tap Btn_R01_Mailbox00_01",
         "wait 0.3", "tap Btn_R01_ButtonMailbox00_0", "tap Btn_R01_ButtonMailbox00_1", "tap Btn_R01_EnterMailbox00",
         "tap zoomDBtn", "wait 0.3", "tap zoomDBtn", "wait 0.3", "tap Btn_R01_R01Wall01_00", "wait 0.3",
         "tap Btn_R01_Dog00_01", "wait 0.3", "tap ItemListButton_0", "tap Btn_R01_Dog00_02"]
open(f"{work}/probe.txt", "w").write("\n".join(probe) + "\n")
subprocess.run(["mkdir", "-p", f"{work}/probe-data"], check=True)
subprocess.run(["cp", f"{work}/data/store.sqlite", f"{work}/probe-data/"], check=True)
out = subprocess.run([f"{build}/pelora", "--headless", "--data-dir", f"{work}/probe-data", "--cache-dir", f"{work}/cache",
                      "--content-url", f"file://{build}/content/", "--scene", f"{root}/data/scenes/LoadPeloraScene.json",
                      "--script", f"{work}/probe.txt"], env=env, capture_output=True, text=True)
where = {}
for m in re.finditer(r"input: release at \((-?\d+), (-?\d+)\).*: tap on (\S+)", out.stderr):
    where.setdefault(m.group(3), pixel(int(m.group(1)), int(m.group(2))))
missing = [n for n in names if n not in where]
if missing:
    sys.exit(f"tap_latency: the probe did not reach {missing}:\n" + out.stderr[-2000:])

clicks = []  # (name, sent)
window = None
def click(name):
    global window
    if window is None:
        window = subprocess.run(["xdotool", "search", "--sync", "--name", "Escape from"], capture_output=True, text=True,
                                check=True).stdout.split()[0]
    x, y = where[name]
    subprocess.run(["xdotool", "mousemove", "--window", window, str(x), str(y)], check=True)
    clicks.append((name, time.monotonic()))
    subprocess.run(["xdotool", "click", "1"], check=True)

wait_for(r"scene PL00_GameScene loaded")
time.sleep(3)
series = []
def after(trigger, follow, delays):
    click(trigger)
    t0 = time.monotonic()
    for d in delays:
        time.sleep(max(0, t0 + d - time.monotonic()))
        click(follow)
        series.append((trigger, follow, d, len(clicks) - 1))

delays = [0.05, 0.3, 0.6, 1.0, 1.5, 2.0, 3.0, 4.0]
for name, pause in (("turnLBtn", 1.5), ("Btn_R01_R01Wall00_00", 1.2), ("Btn_R01_Mailbox00_01", 1.2)):
    click(name)
    time.sleep(pause)
click("Btn_R01_ButtonMailbox00_0")
time.sleep(0.4)
after("Btn_R01_EnterMailbox00", "Btn_R01_ButtonMailbox00_1", delays)
time.sleep(1)
for name, pause in (("zoomDBtn", 1.2), ("zoomDBtn", 1.2), ("Btn_R01_R01Wall01_00", 1.2), ("Btn_R01_Dog00_01", 1.2)):
    click(name)
    time.sleep(pause)
click("ItemListButton_0")
time.sleep(0.6)
after("Btn_R01_Dog00_02", "ItemListButton_0", delays)
time.sleep(2)
game.terminate()
game.wait(10)
time.sleep(0.3)

# Every click is one press and one release, in order: the i-th release traced is the i-th click.
releases = [(t, s) for t, s in lines if s.startswith("input: release")]
late = [int(m.group(1)) for _, s in lines for m in [re.search(r"began (\d+) ms after the last", s)] if m]
answered = [(name, sent, releases[i] if i < len(releases) else None) for i, (name, sent) in enumerate(clicks)]
print(f"clicks: {len(clicks)}, releases traced: {len(releases)}, frames that came more than 250 ms late: {len(late)}"
      + (f" (longest {max(late)} ms)" if late else ""))
for trigger, follow, d, k in series:
    name, sent, got = answered[k]
    if not got:
        print(f"  {d:4.2f} s after {trigger}: {follow}: no release traced")
        continue
    took = "taken" if f"tap on {follow}" in got[1] else got[1].split(": ", 1)[-1]
    print(f"  {d:4.2f} s after {trigger}: {follow}: answered after {(got[0] - sent) * 1000:5.0f} ms, {took}")
ms = sorted((g[0] - s) * 1000 for _, s, g in answered if g)
if ms:
    print(f"answer time of every click: median {ms[len(ms) // 2]:.0f} ms, slowest {ms[-1]:.0f} ms; "
          f"refused or lost: {sum(1 for n, s, g in answered if not g or 'tap on ' + n not in g[1])} of {len(answered)}")
PY
