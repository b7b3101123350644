#!/usr/bin/python3
"""Previews the example, lengthened to several pages, in the preview demo under a virtual display and presses its keys: Page Down
shows page 2, End the last page, Ctrl+C copies that page to the clipboard, Escape closes the
preview and saves its placement. Then a score whose first staff has two bars over a staff of
160: End shows the last of all the pages the longer staff fills, and Ctrl+P in the score
window, Return in the print dialog, prints them all to PDF (no print system is installed), the
last page ending with the longer staff's last bars. Under openbox when it is installed. With
KVT_TEST_SCREENS set, the screen at the last page and the PDF's pages (150 dpi PNG) are kept
there for a person to look at. Exit 77 (skipped) without xvfb-run or xdotool; a failure
instead when KVT_REQUIRE_DISPLAY_TOOLS=1."""
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "utils"))
import display_tools  # noqa: E402  (found through the path above)

STATE = re.compile(r"STATE page=(\d+) pages=(\d+) zoom=(\d+) focus=(-?\d+),(-?\d+)")


PRINTED = re.compile(r"PRINTED result=(\d+) file=(.*)")
SHORT_BARS, LONG_BARS = 2, 160


class Demo:
    def __init__(self, program, args, display):
        env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb")
        self.proc = subprocess.Popen([program, *args], stdout=subprocess.PIPE, text=True, env=env)
        os.set_blocking(self.proc.stdout.fileno(), False)
        self.lines = []
        self.buffer = ""

    def poll(self):
        try:
            chunk = os.read(self.proc.stdout.fileno(), 65536).decode()
        except BlockingIOError:
            chunk = ""
        if chunk:
            self.buffer += chunk
            *lines, self.buffer = self.buffer.split("\n")
            self.lines.extend(lines)

    def state(self):
        for line in reversed(self.lines):
            m = STATE.match(line)
            if m:
                return tuple(int(g) for g in m.groups())
        return None

    def wait(self, what, predicate, timeout=20.0):
        end = time.time() + timeout
        while time.time() < end:
            self.poll()
            if predicate(self):
                return
            if self.proc.poll() is not None:
                self.poll()
                if predicate(self):
                    return
                raise SystemExit("the demo ended while waiting for %s: %s" % (what, self.lines[-5:]))
            time.sleep(0.05)
        raise SystemExit("timed out waiting for %s; last lines %s" % (what, self.lines[-5:]))


def xdo(display, *args):
    subprocess.run(["xdotool", *map(str, args)], check=True, env=dict(os.environ, DISPLAY=display))


def scenario(program, score, display):
    demo = Demo(program, [score, "--bars", "120"], display)
    demo.wait("the first page", lambda d: d.state() and d.state()[0] == 1)
    page, pages, zoom, x, y = demo.state()
    assert pages >= 2, demo.state()
    # A click on the page gives the preview the keyboard and turns no page.
    xdo(display, "mousemove", x, y)
    time.sleep(0.2)
    xdo(display, "click", 1)
    time.sleep(0.3)
    xdo(display, "key", "Next")
    demo.wait("page 2 after Page Down", lambda d: d.state()[0] == 2)
    xdo(display, "key", "End")
    demo.wait("the last page after End", lambda d: d.state()[0] == pages)
    xdo(display, "key", "ctrl+c")
    demo.wait("the copy", lambda d: "COPIED page=%d svg=1 png=1" % pages in d.lines)
    xdo(display, "key", "Escape")
    demo.wait("the close", lambda d: "CLOSED placement=1" in d.lines)
    demo.proc.wait(timeout=10)
    assert demo.proc.returncode == 0, demo.proc.returncode


def short_first_staff_score(path, example):
    """Two staves of quarter-note bars, the first of SHORT_BARS, the second of LONG_BARS, under
    the example's fonts and margins; each system shows its first bar's number."""
    def staff(name, bars):
        lines = ['|AddStaff|Name:"%s"|Label:"%s"|Group:"Standard"' % (name, name),
                 "|StaffProperties|EndingBar:Section Close|Visible:Y|BoundaryTop:12|BoundaryBottom:12"
                 "|Lines:5|Color:Default",
                 "|Clef|Type:Treble", "|Key|Signature:C|Tonic:C", "|TimeSig|Signature:4/4"]
        for bar in range(bars):
            lines += ["|Note|Dur:4th|Pos:%d" % (i - 2) for i in range(4)]
            if bar + 1 < bars:
                lines.append("|Bar")
        return lines
    with open(example, encoding="utf-8") as source:
        header = source.read().splitlines()
    header = header[:next(i for i, line in enumerate(header) if line.startswith("|AddStaff"))]
    page = ("|PgSetup|StaffSize:16|Zoom:4|TitlePage:N|JustifyVertically:N|PrintSystemSepMark:N"
            "|ExtendLastSystem:N|DurationPadding:Y|PageNumbers:0|StaffLabels:None|BarNumbers:Plain"
            "|StartingBar:1")
    text = [page if line.startswith("|PgSetup|") else line for line in header]
    text += staff("Short", SHORT_BARS) + staff("Long", LONG_BARS) + ["!TarlowmedeRazadove-End", ""]
    with open(path, "w", newline="\r\n") as out:
        out.write("\n".join(text))


def xwd_to_png(source, target):
    """The virtual screen's XWD file (32 bits a pixel, as Xvfb keeps a 24-bit screen) as a PNG."""
    with open(source, "rb") as f:
        data = f.read()
    field = lambda i: struct.unpack(">I", data[4 * i:4 * i + 4])[0]
    header, width, height, order, bits, line = field(0), field(4), field(5), field(7), field(11), field(12)
    if bits != 32:
        return
    pixels = header + 12 * field(19)
    rows = bytearray()
    for y in range(height):
        row = data[pixels + y * line:pixels + y * line + 4 * width]
        rows.append(0)
        for x in range(0, 4 * width, 4):
            b, g, r = (row[x], row[x + 1], row[x + 2]) if order == 0 else (row[x + 3], row[x + 2], row[x + 1])
            rows += bytes((r, g, b))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    with open(target, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                  + chunk(b"IDAT", zlib.compress(bytes(rows))) + chunk(b"IEND", b""))


def keep_screen(fbdir, name):
    folder = os.environ.get("KVT_TEST_SCREENS")
    if folder and fbdir:
        xwd_to_png(os.path.join(fbdir, "Xvfb_screen0"), os.path.join(folder, name))


def window_id(display, name, timeout=20.0):
    end = time.time() + timeout
    while time.time() < end:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name], capture_output=True,
                               text=True, env=dict(os.environ, DISPLAY=display)).stdout.split()
        if found:
            return found[-1]
        time.sleep(0.1)
    raise SystemExit("no window named %s" % name)


def short_first_staff_scenario(program, example, display, fbdir):
    folder = tempfile.mkdtemp(prefix="kvt-short-first-")
    score = os.path.join(folder, "ShortFirst.kvttxt")
    short_first_staff_score(score, example)
    demo = Demo(program, [score, "--print"], display)
    demo.wait("the first page", lambda d: d.state() and d.state()[0] == 1)
    page, pages, zoom, x, y = demo.state()
    # The longer staff fills several pages; the preview stopped at one while the first staff
    # decided where the score ended.
    assert pages >= 2, demo.state()
    xdo(display, "mousemove", x, y)
    xdo(display, "click", 1)
    xdo(display, "key", "End")
    demo.wait("the last page after End", lambda d: d.state()[0] == pages)
    time.sleep(0.5)  # the framebuffer file catches up with the screen
    keep_screen(fbdir, "short_first_preview_last_page.png")
    xdo(display, "key", "Escape")
    demo.wait("the score window", lambda d: "READY print" in d.lines)
    window = window_id(display, "^Score$")
    xdo(display, "windowactivate", "--sync", window)
    xdo(display, "key", "ctrl+p")
    dialog = window_id(display, "^Print")
    xdo(display, "windowactivate", "--sync", dialog)
    xdo(display, "key", "Return")
    demo.wait("the job", lambda d: any(PRINTED.match(line) for line in d.lines), timeout=60.0)
    result, pdf = next(PRINTED.match(line).groups() for line in demo.lines if PRINTED.match(line))
    assert result == "1", demo.lines[-5:]
    demo.proc.wait(timeout=10)
    info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True).stdout
    printed = int(re.search(r"Pages:\s+(\d+)", info).group(1))
    assert printed == pages, (printed, pages)
    # Each system shows its first bar's number: the last page holds the last system's.
    last = subprocess.run(["pdftotext", "-f", str(pages), "-l", str(pages), pdf, "-"], capture_output=True,
                          text=True).stdout
    numbers = [int(word) for word in last.split() if word.isdigit()]
    assert numbers and max(numbers) > LONG_BARS - 10, numbers
    screens = os.environ.get("KVT_TEST_SCREENS")
    if screens:
        subprocess.run(["pdftoppm", "-r", "150", "-png", pdf, os.path.join(screens, "short_first_print")],
                       check=False)
    shutil.rmtree(folder, ignore_errors=True)


def start_window_manager(display):
    """openbox, when installed, once it has taken the screen; None without it."""
    if not shutil.which("openbox"):
        return None
    manager = subprocess.Popen(["openbox"], env=dict(os.environ, DISPLAY=display),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    end = time.time() + 20.0
    while time.time() < end:
        check = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True, text=True,
                               env=dict(os.environ, DISPLAY=display)).stdout
        if "window id" in check:
            return manager
        time.sleep(0.1)
    manager.kill()
    raise SystemExit("openbox did not take the screen")


def main():
    if len(sys.argv) > 3 and sys.argv[1] == "--inside":
        display = os.environ["DISPLAY"]
        fbdir = sys.argv[4] if len(sys.argv) > 4 else ""
        manager = start_window_manager(display) if shutil.which("xprop") else None
        try:
            scenario(sys.argv[2], sys.argv[3], display)
            short_first_staff_scenario(sys.argv[2], sys.argv[3], display, fbdir)
        finally:
            if manager:
                manager.terminate()
                manager.wait(timeout=10)
        print("preview run passed")
        return 0
    status = display_tools.missing_tools_status()
    if status is not None:
        return status
    program, score = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    fbdir = tempfile.mkdtemp(prefix="kvt-preview-screen-")
    try:
        # -noreset: a server that resets when its last client leaves drops a program still
        # connecting. -fbdir: the screen as a file, for a person to look at.
        return subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24 -noreset -fbdir " + fbdir,
                               sys.executable, os.path.abspath(__file__), "--inside", program, score,
                               fbdir]).returncode
    finally:
        shutil.rmtree(fbdir, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
