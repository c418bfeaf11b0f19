#!/usr/bin/python3
"""Draws the finishing pictures of the Paper/Output panel (staples, hole punches, folds,
booklet layout) and the booklet dialog's pictures: a sheet to scale with each mark where the
finisher puts it.

Every position comes from GEOMETRY (millimetres on an A4 sheet, portrait, long edge
left); a mark is drawn larger than life around its true centre so that it stays visible,
never moved. Each picture is written at 36 x 36 pixels and at twice that as NAME@2x.gif.

Run from the repository root:  /usr/bin/python3 resources/tools/make_finishing_images.py
The images are written to resources/Trellan/ and committed; rerun after a change here.
tests/paperoutput/references/make_references.py draws its reference pictures from the
same table.
"""
import os

from PIL import Image, ImageDraw

OUT = os.path.join(os.path.dirname(__file__), "..", "Trellan")
SIZE = 36

# The sheet and where the finisher works on it, in millimetres from the sheet's top left.
GEOMETRY = {
    "sheet": (210.0, 297.0),
    "staple_inset": 6.0,            # staples: 6 mm from the edges
    "staple_length": 12.0,
    "holes": {2: 80.0, 3: 108.0, 4: 80.0},  # spacing of the holes along the left edge
    "hole_inset": 10.0,             # centre of a hole from the left edge
    "folds": {                      # fold lines as fractions of the sheet's height
        "C": (1 / 3, 2 / 3),
        "Z": (1 / 3, 2 / 3),
        "ZHalf": (1 / 2, 3 / 4),
        "Bi": (1 / 2,),
    },
    "booklet_staples": (0.3, 0.7),  # saddle staples along the fold, as fractions of its length
    "page_margin": 10.0,            # a booklet page's frame inside its half of the sheet
}

INK = (30, 30, 30, 255)
PAPER = (255, 255, 255, 255)
EDGE = (110, 110, 110, 255)
MARK = (200, 40, 40, 255)
FOLD = (40, 90, 200, 255)


def sheet_box(scale, landscape=False):
    """The sheet's rectangle in pixels, centred, and millimetres-to-pixels factor."""
    w_mm, h_mm = GEOMETRY["sheet"]
    if landscape:
        w_mm, h_mm = h_mm, w_mm
    size = SIZE * scale
    k = (size - 4 * scale) / max(w_mm, h_mm)
    w, h = w_mm * k, h_mm * k
    left, top = (size - w) / 2, (size - h) / 2
    return left, top, w, h, k


def staple_positions(count):
    """Staple centres and directions in millimetres: one across the top-left corner, two
    or four along the left edge."""
    inset, length = GEOMETRY["staple_inset"], GEOMETRY["staple_length"]
    _, h = GEOMETRY["sheet"]
    if count == 1:
        return [((inset + length / 3, inset + length / 3), "diagonal")]
    if count == 2:
        return [((inset, h * 0.25), "vertical"), ((inset, h * 0.75), "vertical")]
    return [((inset, h * f), "vertical") for f in (0.15, 0.38, 0.62, 0.85)]


def hole_positions(count):
    """Hole centres along the left edge, centred on the sheet's middle."""
    _, h = GEOMETRY["sheet"]
    spacing, x = GEOMETRY["holes"][count], GEOMETRY["hole_inset"]
    first = h / 2 - spacing * (count - 1) / 2
    return [(x, first + i * spacing) for i in range(count)]


def draw_picture(scale, staples=0, holes=0, fold=None, booklet=False, booklet_staple=False):
    size = SIZE * scale
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    if booklet and fold is None:
        # Booklet layout without a fold: a landscape sheet holding two pages.
        left, top, w, h, k = sheet_box(scale, landscape=True)
        d.rectangle([left, top, left + w, top + h], fill=PAPER, outline=EDGE)
        for i in (0, 1):
            x0 = left + w * i / 2 + 2 * scale
            d.rectangle([x0, top + 2 * scale, x0 + w / 2 - 4 * scale, top + h - 2 * scale], outline=INK)
        return img
    left, top, w, h, k = sheet_box(scale)
    d.rectangle([left, top, left + w, top + h], fill=PAPER, outline=EDGE)
    px = lambda p: (left + p[0] * k, top + p[1] * k)
    if fold:
        horizontal = fold != "Bi"
        for f in GEOMETRY["folds"][fold]:
            if horizontal:
                y = top + h * f
                d.line([(left, y), (left + w, y)], fill=FOLD, width=scale)
            else:
                x = left + w * f
                d.line([(x, top), (x, top + h)], fill=FOLD, width=scale)
        if fold == "Z":
            d.line([px((20, 40)), px((190, 99)), px((20, 198))], fill=FOLD, width=scale)
        if booklet:
            for i in (0, 1):
                x0 = left + w * i / 2 + 2 * scale
                d.rectangle([x0, top + 3 * scale, x0 + w / 2 - 4 * scale, top + h - 3 * scale], outline=INK)
        if booklet_staple:
            x = left + w / 2
            for f in GEOMETRY["booklet_staples"]:
                y = top + h * f
                d.line([(x, y - 3 * scale), (x, y + 3 * scale)], fill=MARK, width=2 * scale)
        return img
    half = 2.5 * scale  # marks are drawn larger than life
    for (c, direction) in staple_positions(staples) if staples else []:
        x, y = px(c)
        if direction == "diagonal":
            d.line([(x - half, y + half), (x + half, y - half)], fill=MARK, width=2 * scale)
        else:
            d.line([(x, y - half), (x, y + half)], fill=MARK, width=2 * scale)
    for c in hole_positions(holes) if holes else []:
        x, y = px(c)
        r = 1.5 * scale
        d.ellipse([x - r, y - r, x + r, y + r], fill=INK)
    return img


def pictures():
    """Every picture: name to drawing arguments."""
    out = {"OfficeFinishing_None": {}}
    for n, s in (("1St", 1), ("2St", 2), ("4St", 4)):
        out["OfficeFinishing_" + n] = {"staples": s}
        for holes in (2, 3, 4):
            out["OfficeFinishing_%s&%dHp" % (n, holes)] = {"staples": s, "holes": holes}
    for holes in (2, 3, 4):
        out["OfficeFinishing_%dHp" % holes] = {"holes": holes}
    out["OfficeFinishing_CFold"] = {"fold": "C"}
    out["OfficeFinishing_ZFold"] = {"fold": "Z"}
    out["ProductionFinishing_ZFold_Half_Left"] = {"fold": "ZHalf"}
    out["OfficeFinishing_Bklt_Fold"] = {"fold": "Bi"}
    out["OfficeFinishing_Bklt_Fold_Layout"] = {"fold": "Bi", "booklet": True}
    out["OfficeFinishing_BKlt_Fold&Stple"] = {"fold": "Bi", "booklet_staple": True}
    out["OfficeFinishing_Bklt_Fold&Stpl_Layout"] = {"fold": "Bi", "booklet": True, "booklet_staple": True}
    out["OfficeFinishing_Bklt_Layout"] = {"booklet": True}
    return out


# The booklet dialog's picture (control 1608 shows it centred): the open sheet seen from
# above, to scale, on the dialog's grey.
BOOKLET_PICTURE = (120, 90)
BACK = (236, 236, 236, 255)
LINES = (160, 160, 160, 255)


def booklet_picture(scale, booklet=False, fold=False, staple=False, outlines=False):
    """The spread of two pages (the sheet's width doubled) with booklet layout, else one
    sheet on its side; the fold at its fraction across the width, the saddle staples on the
    fold at theirs; page frames when outlines are drawn."""
    width, height = BOOKLET_PICTURE[0] * scale, BOOKLET_PICTURE[1] * scale
    img = Image.new("RGBA", (width, height), BACK)
    d = ImageDraw.Draw(img)
    w_mm, h_mm = GEOMETRY["sheet"]
    spread_w, spread_h = 2 * w_mm, h_mm  # the open booklet sheet, landscape
    k = min((width - 20 * scale) / spread_w, (height - 20 * scale) / spread_h)
    w, h = spread_w * k, spread_h * k
    left, top = (width - w) / 2, (height - h) / 2
    d.rectangle([left, top, left + w, top + h], fill=PAPER, outline=EDGE, width=scale)
    margin = GEOMETRY["page_margin"] * k
    if booklet:
        for i in (0, 1):
            x0 = left + i * w / 2 + margin
            x1 = left + (i + 1) * w / 2 - margin
            if outlines:
                d.rectangle([x0, top + margin, x1, top + h - margin], outline=INK, width=scale)
            y = top + 2 * margin
            while y < top + h - 2 * margin:
                d.line([(x0 + margin, y), (x1 - margin, y)], fill=LINES, width=scale)
                y += 7 * scale
    else:
        y = top + 2 * margin
        while y < top + h - 2 * margin:
            d.line([(left + 2 * margin, y), (left + w - 2 * margin, y)], fill=LINES, width=scale)
            y += 7 * scale
    x = left + w * GEOMETRY["folds"]["Bi"][0]
    if fold:
        y = top
        while y < top + h:
            d.line([(x, y), (x, min(y + 3 * scale, top + h))], fill=FOLD, width=2 * scale)
            y += 6 * scale
    if staple:
        half = 5 * scale  # marks are drawn larger than life
        for f in GEOMETRY["booklet_staples"]:
            y = top + h * f
            d.line([(x, y - half), (x, y + half)], fill=MARK, width=4 * scale)
    return img


def booklet_pictures():
    """The booklet dialog's pictures: name to drawing arguments."""
    return {
        "BookletCreation_Booklet-Fold-Outlines": {"booklet": True, "fold": True, "outlines": True},
        "BookletCreation_Booklet-Fold": {"booklet": True, "fold": True},
        "BookletCreation_Booklet-Fold-Staple-Outlines": {"booklet": True, "fold": True, "staple": True,
                                                          "outlines": True},
        "BookletCreation_Booklet-Fold-Staple": {"booklet": True, "fold": True, "staple": True},
        "BookletCreation_Booklet-Outlines": {"booklet": True, "outlines": True},
        "BookletCreation_Booklet": {"booklet": True},
        "BookletCreation_Fold": {"fold": True},
        "BookletCreation_Fold-Staple": {"fold": True, "staple": True},
        "BookletCreation_None": {},
    }


def save(image, name):
    # Transparent GIF: palette index 0 is the transparent background.
    alpha = image.getchannel("A")
    rgb = Image.new("RGB", image.size, (255, 0, 255))
    rgb.paste(image, mask=alpha)
    pal = rgb.convert("P", palette=Image.ADAPTIVE, colors=31)
    if alpha.getpixel((0, 0)) == 0:
        pal.save(os.path.join(OUT, name), transparency=pal.getpixel((0, 0)))
    else:
        pal.save(os.path.join(OUT, name))


def main():
    for name, args in pictures().items():
        save(draw_picture(1, **args), name + ".gif")
        save(draw_picture(2, **args), name + "@2x.gif")
    for name, args in booklet_pictures().items():
        save(booklet_picture(1, **args), name + ".gif")
        save(booklet_picture(2, **args), name + "@2x.gif")


if __name__ == "__main__":
    main()
