#!/usr/bin/python3
"""The Paper/Output panel at density 2 through the Qt front end: the job-type (104), paper
(108, its images composited) and two-sided (111) pictograms in a --scale 2 screenshot are
their @2x images pixel for pixel (within 2 per channel) with straight edges one device
pixel wide, and the summary view's text has narrower edges than at density 1 scaled up; a
density-1 screenshot scaled up fails each of these.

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
    placement whose first opaque pixel matches, and that placement (top, left)."""
    ys, xs = np.nonzero(picture[..., 3] > 128)
    h, w = picture.shape[:2]
    H, W = shot.shape[:2]
    first = picture[ys[0], xs[0], :3]
    best, where = 255, (0, 0)
    for cy, cx in np.argwhere(np.abs(shot[:, :, :3] - first).max(axis=2) <= 2):
        oy, ox = cy - ys[0], cx - xs[0]
        if oy < 0 or ox < 0 or oy + h > H or ox + w > W:
            continue
        error = int(np.abs(shot[oy + ys, ox + xs, :3] - picture[ys, xs, :3]).max())
        if error < best:
            best, where = error, (oy, ox)
        if best == 0:
            break
    return best, where


def luminance(rgb):
    return rgb[..., 0] * 0.299 + rgb[..., 1] * 0.587 + rgb[..., 2] * 0.114


def run_width(line, i):
    """Steps of the monotone change through line[i] -> line[i+1] (changes of more than 8
    levels in one direction): 1 for an edge completed between two pixels."""
    sign = np.sign(line[i + 1] - line[i])
    lo, hi = i, i + 1
    while lo > 0 and (line[lo] - line[lo - 1]) * sign > 8:
        lo -= 1
    while hi < len(line) - 1 and (line[hi + 1] - line[hi]) * sign > 8:
        hi += 1
    return hi - lo


def straight_edges(picture):
    """Sharp steps of the picture's straight edges: (axis, y, x) where two opaque pixels on
    flat ground differ by at least 96 levels, the same step found on three lines running."""
    lum, opaque = luminance(picture[..., :3].astype(float)), picture[..., 3] > 250
    found = []
    for axis in (0, 1):
        l, o = (lum, opaque) if axis == 0 else (lum.T, opaque.T)
        steps = np.zeros(l.shape, bool)
        for y in range(l.shape[0]):
            for x in range(1, l.shape[1] - 2):
                if (o[y, x - 1:x + 3].all() and abs(l[y, x + 1] - l[y, x]) >= 96
                        and abs(l[y, x] - l[y, x - 1]) <= 8 and abs(l[y, x + 2] - l[y, x + 1]) <= 8):
                    steps[y, x] = True
        for y in range(1, l.shape[0] - 1):
            for x in np.nonzero(steps[y] & steps[y - 1] & steps[y + 1])[0]:
                found.append((axis, y, x))
    return found


def widest_edge(shot, offset, picture, edges):
    """The widest of the picture's straight edges as they appear at offset in shot."""
    oy, ox = offset
    h, w = picture.shape[:2]
    crop = luminance(shot[oy:oy + h, ox:ox + w, :3].astype(float))
    return max((run_width(crop[y] if axis == 0 else crop[:, y], x) for axis, y, x in edges), default=0)


def mean_edge_width(gray):
    """Mean length of the strong monotone changes (64 levels or more) along the rows and
    columns: how many pixels the text's edges take."""
    widths = []
    for lines in (gray, gray.T):
        for line in lines:
            d = np.diff(line)
            i = 0
            while i < len(d):
                if abs(d[i]) <= 8:
                    i += 1
                    continue
                sign, start, total = np.sign(d[i]), i, 0.0
                while i < len(d) and d[i] * sign > 8:
                    total += abs(d[i])
                    i += 1
                if total >= 64:
                    widths.append(i - start)
    return float(np.mean(widths)) if widths else 0.0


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
    placed = {}
    for control, picture in pictures.items():
        p = pixels(picture)
        (dense_error, placed[control]), (scaled_error, _) = best_match(shot2, p), best_match(upscaled, p)
        edges = straight_edges(p)
        # Straight edges: complete within one device pixel at density 2; scaled up from
        # density 1 (the same place: the screenshots differ by exactly the factor) wider.
        sharp, scaled = widest_edge(shot2, placed[control], p, edges), widest_edge(upscaled, placed[control], p, edges)
        print("TPDE:%s: %d at density 2, %d scaled up from density 1; %d straight edges at most %d device pixels "
              "wide, %d scaled up" % (control, dense_error, scaled_error, len(edges), sharp, scaled))
        if dense_error > 2 or scaled_error <= 2 or not edges or sharp > 1 or scaled <= 1:
            failed = True
    # The summary view 106 lies 284 points left of the paper picture's control 108 (56 by
    # 56, the 48-point picture centred), 190 by 74 points: its text's edges are sharper at
    # density 2 than the density-1 rendering scaled up.
    oy, ox = placed["108"][0] - 8, placed["108"][1] - 8 - 2 * 284
    summary2 = luminance(shot2[oy:oy + 148, ox:ox + 380, :3].astype(float))
    summary1 = luminance(upscaled[oy:oy + 148, ox:ox + 380, :3].astype(float))
    w2, w1 = mean_edge_width(summary2), mean_edge_width(summary1)
    print("TPDE:106: mean edge width %.2f device pixels at density 2, %.2f scaled up from density 1" % (w2, w1))
    if summary2.shape != (148, 380) or not w2 or w2 >= w1:
        failed = True
    sys.exit(1 if failed else 0)
