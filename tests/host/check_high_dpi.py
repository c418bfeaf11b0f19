#!/usr/bin/python3
"""The Paper/Output panel at density 2 through the Qt front end: the job-type (104), paper
(108, its images composited) and two-sided (111) pictograms in a --scale 2 screenshot are
their @2x images pixel for pixel (within 2 per channel), while a density-1 screenshot
scaled up is not.

usage: check_high_dpi.py PRINTDIALOG SOURCE_DIR BUNDLE_DIR
"""
import os
import subprocess
import sys
import tempfile

import numpy as np
from PIL import Image

printdialog, source, bundles = sys.argv[1:4]
resources = os.path.join(bundles, "Trellan.plugin", "Contents", "Resources")
SCRIPT = """pane key:"Trellan"
choose TPDE:107 command Styp value 9
screenshot {shot}
cancel
"""


def screenshot(folder, scale):
    shot = os.path.join(folder, "panel-%d.png" % scale)
    script = os.path.join(folder, "shot-%d.txt" % scale)
    with open(script, "w") as f:
        f.write(SCRIPT.format(shot=shot))
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    subprocess.run([printdialog, "--front-end", "qt", "--scale", str(scale), "--ppd",
                    os.path.join(source, "examples/ppd/Ardenta7110A.ppd"), "--plugins", bundles, "--script", script],
                   env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return Image.open(shot).convert("RGBA")


def pixels(image):
    return np.asarray(image).astype(int)


def best_match(shot, picture):
    """The smallest largest channel difference of the picture's opaque pixels over every
    placement whose first opaque pixel matches."""
    ys, xs = np.nonzero(picture[..., 3] > 128)
    h, w = picture.shape[:2]
    H, W = shot.shape[:2]
    first = picture[ys[0], xs[0], :3]
    best = 255
    for cy, cx in np.argwhere(np.abs(shot[:, :, :3] - first).max(axis=2) <= 2):
        oy, ox = cy - ys[0], cx - xs[0]
        if oy < 0 or ox < 0 or oy + h > H or ox + w > W:
            continue
        best = min(best, int(np.abs(shot[oy + ys, ox + xs, :3] - picture[ys, xs, :3]).max()))
        if best == 0:
            break
    return best


def dense(name):
    return Image.open(os.path.join(resources, name + "@2x.gif")).convert("RGBA")


with tempfile.TemporaryDirectory() as folder:
    at2 = screenshot(folder, 2)
    at1 = screenshot(folder, 1)
    if at2.size != (at1.size[0] * 2, at1.size[1] * 2):
        sys.exit("a density-2 screenshot is %s, expected twice %s" % (at2.size, at1.size))
    shot2, upscaled = pixels(at2), pixels(at1.resize(at2.size, Image.BILINEAR))
    pictures = {
        "104": dense("JobType_NormalPrint"),
        "108": Image.alpha_composite(dense("Paper_Plain-White"), dense("Paper_Overlay-Labels")),
        "111": dense("2SidedPrinting_1Sided"),
    }
    failed = False
    for control, picture in pictures.items():
        p = pixels(picture)
        dense_error, scaled_error = best_match(shot2, p), best_match(upscaled, p)
        print("TPDE:%s: %d at density 2, %d scaled up from density 1" % (control, dense_error, scaled_error))
        if dense_error > 2 or scaled_error <= 2:
            failed = True
    sys.exit(1 if failed else 0)
