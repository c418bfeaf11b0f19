#!/usr/bin/python3
"""Converts every installed TrueType font with ttf2t42 and has Ghostscript draw it.

    check_installed_fonts.py TTF2T42 [FONT_DIR]

For each .ttf file under FONT_DIR (default /usr/share/fonts) whose 'post' table is
version 2.0 or 3.0: runs ttf2t42, then gs -dSAFER with glyphcheck.ps, which finds the
font by name as a FontType 42 font and draws the glyphs of its Encoding (page 1) and
glyphs from across its glyph range (page 2). A font passes when both steps succeed,
gs reports no error and both pages carry ink. Prints one line per failure and a summary
per 'post' version; exits 1 when any version 2.0 font fails.
"""
import os
import struct
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))


def post_version(path):
    with open(path, "rb") as f:
        data = f.read()
    if len(data) < 12 or data[:4] not in (b"\0\1\0\0", b"true"):
        return None
    (count,) = struct.unpack(">H", data[4:6])
    for i in range(count):
        tag, _, offset, _ = struct.unpack(">4sIII", data[12 + 16 * i:28 + 16 * i])
        if tag == b"post":
            (version,) = struct.unpack(">I", data[offset:offset + 4])
            return version / 65536.0
    return None


def dark_pixels(pgm):
    with open(pgm, "rb") as f:
        data = f.read()
    fields, at = [], 2
    while len(fields) < 3:
        while data[at:at + 1].isspace() or data[at:at + 1] == b"#":
            if data[at:at + 1] == b"#":
                at = data.index(b"\n", at)
            at += 1
        start = at
        while data[at:at + 1].isdigit():
            at += 1
        fields.append(int(data[start:at]))
    return sum(1 for b in data[at + 1:] if b < 128)


def check(ttf2t42, path):
    name = "CheckFont-" + "".join(c if c.isalnum() else "-" for c in os.path.basename(path)[:-4])
    with tempfile.TemporaryDirectory() as tmp:
        program = os.path.join(tmp, "font.t42")
        with open(program, "wb") as out:
            conv = subprocess.run([ttf2t42, path, name], stdout=out, stderr=subprocess.PIPE)
        if conv.returncode != 0:
            return "ttf2t42 failed: " + conv.stderr.decode(errors="replace").strip()
        gs = subprocess.run(
            ["gs", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-q", "-r36", "-sDEVICE=pgmraw",
             "-sOutputFile=" + os.path.join(tmp, "page-%d.pgm"), "-sFONTNAME=" + name,
             program, os.path.join(HERE, "glyphcheck.ps")],
            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=300)
        log = gs.stdout.decode(errors="replace")
        if gs.returncode != 0 or "Error" in log or "GLYPHCHECK-FAILED" in log:
            return "gs failed (%d): %s" % (gs.returncode, log.strip().splitlines()[:3])
        for page in ("page-1.pgm", "page-2.pgm"):
            pgm = os.path.join(tmp, page)
            if not os.path.exists(pgm) or dark_pixels(pgm) == 0:
                return page + " is blank"
    return None


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    ttf2t42 = os.path.abspath(sys.argv[1])
    root = sys.argv[2] if len(sys.argv) > 2 else "/usr/share/fonts"
    fonts = sorted(os.path.join(d, f) for d, _, files in os.walk(root) for f in files
                   if f.lower().endswith(".ttf"))
    versions = {path: post_version(path) for path in fonts}
    todo = [p for p in fonts if versions[p] in (2.0, 3.0)]
    with ThreadPoolExecutor(max_workers=os.cpu_count()) as pool:
        results = dict(zip(todo, pool.map(lambda p: check(ttf2t42, p), todo)))
    summary = {}
    for path in fonts:
        v = versions[path]
        key = "post %.1f" % v if v is not None else "not TrueType or no 'post'"
        ok, failed, skipped = summary.get(key, (0, 0, 0))
        if path not in results:
            summary[key] = (ok, failed, skipped + 1)
        elif results[path] is None:
            summary[key] = (ok + 1, failed, skipped)
        else:
            summary[key] = (ok, failed + 1, skipped)
            print("FAIL %s: %s" % (path, results[path]))
    for key, (ok, failed, skipped) in sorted(summary.items()):
        print("%-28s passed %4d  failed %4d  not checked %4d" % (key, ok, failed, skipped))
    sys.exit(1 if summary.get("post 2.0", (0, 0, 0))[1] else 0)


if __name__ == "__main__":
    main()
