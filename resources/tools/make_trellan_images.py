#!/usr/bin/python3
"""Draws the pictograms of the Trellan bundle: the panel shell's previous/next buttons,
the Image Options icons, the About dialog's brand picture, the Paper/Output, covers
and separators pictograms (each also at twice the size, as NAME@2x.gif), and the LAN fax
dialogs' button pictures and section icons. The booklet dialogs' pictures come from
make_finishing_images.py, drawn to scale from its geometry table.

Run from the repository root:  /usr/bin/python3 resources/tools/make_trellan_images.py
The images are written to resources/Trellan/ and committed; rerun after a change here.
"""
import os

from PIL import Image, ImageDraw, ImageOps

OUT = os.path.join(os.path.dirname(__file__), "..", "Trellan")
ICON = 56
INK = (40, 40, 40)
PAPER = (255, 255, 255)
EDGE = (90, 90, 90)
BACK = (236, 236, 236)


def save_gif(image, name):
    image.convert("P", palette=Image.ADAPTIVE, colors=32).save(os.path.join(OUT, name))


def arrow_button(up):
    img = Image.new("RGBA", (16, 16), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    points = [(3, 11), (13, 11), (8, 4)] if up else [(3, 5), (13, 5), (8, 12)]
    d.polygon(points, fill=(60, 60, 60, 255))
    return img


def page(draw, box, fill=PAPER):
    """A sheet with a folded corner."""
    l, t, r, b = box
    fold = 8
    draw.polygon([(l, t), (r - fold, t), (r, t + fold), (r, b), (l, b)], fill=fill, outline=EDGE)
    draw.line([(r - fold, t), (r - fold, t + fold), (r, t + fold)], fill=EDGE)


def quality_icon(level):
    """A page of text lines; the darker and denser the lines, the higher the quality."""
    img = Image.new("RGB", (ICON, ICON), BACK)
    d = ImageDraw.Draw(img)
    page(d, (10, 4, 46, 52))
    shade = {"TonerSaver": (170, 170, 170), "Standard": (100, 100, 100), "Enhanced": (20, 20, 20)}[level]
    step = {"TonerSaver": 8, "Standard": 6, "Enhanced": 5}[level]
    y = 14
    while y < 46:
        d.line([(15, y), (41, y)], fill=shade, width=2 if level == "Enhanced" else 1)
        y += step
    return img


def toner_icon(on):
    """A drop of dry ink; saving shows half the drop filled and a check mark."""
    img = Image.new("RGB", (ICON, ICON), BACK)
    d = ImageDraw.Draw(img)
    drop = [(28, 6), (40, 26), (42, 34), (38, 44), (28, 50), (18, 44), (14, 34), (16, 26)]
    d.polygon(drop, fill=PAPER, outline=EDGE)
    if on:
        d.polygon([(14, 34), (42, 34), (38, 44), (28, 50), (18, 44)], fill=(120, 120, 120))
        d.line([(36, 44), (42, 50), (52, 36)], fill=(30, 130, 50), width=3)
    else:
        d.polygon(drop[1:], fill=INK)
    return img


def letter_page():
    """A page showing a large "R", whose shape tells mirrored from upright."""
    img = Image.new("RGB", (ICON, ICON), BACK)
    d = ImageDraw.Draw(img)
    page(d, (10, 4, 46, 52))
    d.line([(20, 14), (20, 42)], fill=INK, width=4)
    d.arc([(14, 14), (36, 30)], start=270, end=90, fill=INK, width=4)
    d.line([(20, 14), (25, 14)], fill=INK, width=4)
    d.line([(20, 29), (25, 29)], fill=INK, width=4)
    d.line([(25, 29), (35, 42)], fill=INK, width=4)
    return img


def invert_icon(negative, mirror):
    img = letter_page()
    if mirror:
        img = ImageOps.mirror(img)
    if negative:
        inner = img.crop((11, 5, 46, 52))
        img.paste(ImageOps.invert(inner), (11, 5))
    return img


def brand_picture():
    """The About dialog's dark backdrop: a vertical gradient with a band of light."""
    w, h = 420, 250
    img = Image.new("RGB", (w, h))
    d = ImageDraw.Draw(img)
    for y in range(h):
        t = y / (h - 1)
        d.line([(0, y), (w, y)], fill=(int(14 + 20 * t), int(30 + 30 * t), int(70 + 40 * t)))
    d.polygon([(0, 80), (w, 40), (w, 60), (0, 100)], fill=(60, 110, 170))
    d.ellipse([(24, 24), (64, 64)], outline=(230, 230, 240), width=3)
    d.line([(34, 56), (44, 32), (54, 56)], fill=(230, 230, 240), width=3)
    return img


def save_icns(image, name):
    """An icon container holding one PNG element."""
    import io
    import struct
    buf = io.BytesIO()
    image.save(buf, "PNG")
    png = buf.getvalue()
    element = b"ic07" + struct.pack(">I", 8 + len(png)) + png
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(b"icns" + struct.pack(">I", 8 + len(element)) + element)


def notes_icon(banner):
    """A banner sheet with a heading bar, or a note card with a pencil line."""
    img = Image.new("RGB", (ICON, ICON), BACK)
    d = ImageDraw.Draw(img)
    page(d, (10, 4, 46, 52))
    if banner:
        d.rectangle([(14, 10), (38, 18)], fill=INK)
        for y in (26, 32, 38):
            d.line([(15, y), (41, y)], fill=(120, 120, 120))
    else:
        for y in (14, 20, 26):
            d.line([(15, y), (41, y)], fill=(120, 120, 120))
        d.line([(18, 44), (40, 32)], fill=(200, 150, 40), width=4)
        d.polygon([(16, 46), (18, 41), (21, 44)], fill=INK)
    return img


def insert_position_icon(before_first):
    """Two document pages with a blank sheet after the first, or before both."""
    img = Image.new("RGB", (ICON, ICON), BACK)
    d = ImageDraw.Draw(img)
    sheets = ["blank", "doc", "doc"] if before_first else ["doc", "blank", "doc"]
    for i, kind in enumerate(sheets):
        x = 6 + i * 14
        page(d, (x, 10 + i * 4, x + 22, 40 + i * 4), fill=(255, 246, 200) if kind == "blank" else PAPER)
        if kind == "doc":
            for y in range(18 + i * 4, 36 + i * 4, 5):
                d.line([(x + 4, y), (x + 14, y)], fill=(120, 120, 120))
    return img


def image_shift_icon():
    """A page whose printed block is moved to the right."""
    img = Image.new("RGB", (ICON, ICON), BACK)
    d = ImageDraw.Draw(img)
    page(d, (10, 4, 46, 52))
    d.rectangle([(22, 14), (40, 40)], outline=INK)
    d.line([(12, 46), (24, 46)], fill=INK, width=2)
    d.polygon([(24, 42), (24, 50), (29, 46)], fill=INK)
    return img


def tab_shift_picture():
    """Pre-cut tab stock: the tab strip at the right edge and the shift of the print."""
    img = Image.new("RGB", (160, 100), BACK)
    d = ImageDraw.Draw(img)
    d.rectangle([(20, 10), (120, 90)], fill=PAPER, outline=EDGE)
    d.rectangle([(120, 20), (134, 40)], fill=(200, 220, 255), outline=EDGE)
    d.rectangle([(40, 24), (110, 76)], outline=INK)
    d.line([(20, 84), (40, 84)], fill=(200, 40, 40), width=2)
    d.polygon([(40, 80), (40, 88), (46, 84)], fill=(200, 40, 40))
    return img


def info_icon():
    img = Image.new("RGBA", (32, 32), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    d.ellipse([(2, 2), (29, 29)], fill=(60, 110, 200, 255))
    d.rectangle([(14, 13), (17, 24)], fill=(255, 255, 255, 255))
    d.ellipse([(13, 6), (18, 11)], fill=(255, 255, 255, 255))
    return img


def special_pages_button(kind):
    """The Special Pages panel's buttons: a sheet with a sign of what the button does."""
    img = Image.new("RGBA", (32, 32), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    page(d, (6, 3, 26, 29))
    green, red = (40, 150, 60, 255), (200, 50, 50, 255)
    if kind.startswith("Add"):
        tint = {"AddCovers": (90, 120, 200, 255), "AddInserts": (230, 200, 80, 255), "AddExceptions": (200, 120, 60, 255)}
        d.rectangle([(9, 6), (23, 11)], fill=tint[kind])
        d.rectangle([(14, 14), (18, 26)], fill=green)
        d.rectangle([(10, 18), (22, 22)], fill=green)
    elif kind == "Edit":
        d.line([(10, 24), (22, 10)], fill=(200, 150, 40, 255), width=3)
    elif kind in ("Delete", "DeleteAll"):
        d.line([(10, 10), (22, 24)], fill=red, width=3)
        d.line([(22, 10), (10, 24)], fill=red, width=3)
        if kind == "DeleteAll":
            d.rectangle([(8, 26), (24, 27)], fill=red)
    elif kind == "Undo":
        d.arc([(9, 9), (23, 23)], 180, 90, fill=INK + (255,), width=2)
        d.polygon([(7, 16), (13, 16), (10, 11)], fill=INK + (255,))
    else:
        up = kind == "Move_Up"
        d.polygon([(16, 8), (23, 17), (9, 17)] if up else [(16, 25), (23, 16), (9, 16)], fill=INK + (255,))
        d.rectangle([(14, 17), (18, 24)] if up else [(14, 9), (18, 16)], fill=INK + (255,))
    return img


def printer_default_plex_icon():
    """Two sheets, one behind the other, under the printer's default mark."""
    img = Image.new("RGB", (ICON, ICON), BACK)
    d = ImageDraw.Draw(img)
    page(d, (16, 10, 44, 48), fill=(235, 235, 235))
    page(d, (10, 4, 38, 42))
    d.ellipse([(30, 34), (50, 54)], fill=(60, 110, 200), outline=EDGE)
    d.line([(35, 44), (45, 44)], fill=PAPER, width=2)
    return img


def special_pages_images():
    save_gif(printer_default_plex_icon(), "2SidedPrinting_PrnDef.gif")
    save_gif(notes_icon(True), "JobNotes_BannerMessage.gif")
    save_gif(notes_icon(False), "JobNotes_SpecialInstructions.gif")
    save_gif(insert_position_icon(False), "SpclPgs_InsertsOptions-AfterPage(s).gif")
    save_gif(insert_position_icon(True), "SpclPgs_InsertsOptions-BeforePage1.gif")
    save_gif(image_shift_icon(), "ImageOptions_ImageShift.gif")
    save_gif(tab_shift_picture(), "Paper_Pre-CutTabs_TabMarginShift.gif")
    save_icns(info_icon(), "NamedPaper_Info.icns")
    for kind in ("AddCovers", "AddInserts", "AddExceptions", "Edit", "Delete", "DeleteAll", "Undo", "Move_Up",
                 "Move_Down"):
        save_icns(special_pages_button(kind), "ButtonGraphic_%s.icns" % kind)
# --- Paper/Output: job types, two-sided printing, paper families and overlays, covers,
# transparency separators. Every drawing takes a scale so that the @2x forms are the
# same pictogram at twice the pixels.

COLORS = {"White": (250, 250, 250), "Blue": (150, 185, 235), "Yellow": (250, 235, 120), "Green": (150, 215, 150),
          "Pink": (245, 180, 205), "Clear": (225, 240, 245), "Buff": (240, 220, 175), "Goldenrod": (225, 180, 60),
          "Red": (230, 100, 95), "Ivory": (250, 245, 225), "Gray": (190, 190, 190), "Orange": (245, 165, 80)}
PAPER_ICON = 48


def save_gif_transparent(image, name):
    """An RGBA image as a GIF whose clear pixels stay clear, so overlays stack."""
    alpha = image.getchannel("A")
    rgb = image.convert("RGB").convert("P", palette=Image.ADAPTIVE, colors=31)
    mask = Image.eval(alpha, lambda a: 255 if a < 128 else 0)
    rgb.paste(31, mask)
    rgb.save(os.path.join(OUT, name), transparency=31)


def sheet(d, box, fill, s, fold=6):
    l, t, r, b = box
    f = fold * s
    d.polygon([(l, t), (r - f, t), (r, t + f), (r, b), (l, b)], fill=fill, outline=EDGE)
    d.line([(r - f, t), (r - f, t + f), (r, t + f)], fill=EDGE, width=max(1, s))


def job_type_icon(kind, s=1):
    n = 32 * s
    img = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    sheet(d, (6 * s, 3 * s, 26 * s, 29 * s), PAPER, s)
    for y in range(10, 24, 4):
        d.line([(10 * s, y * s), (22 * s, y * s)], fill=(150, 150, 150), width=s)
    w = 2 * s
    if kind == "SecurePrint":
        d.rectangle([(12 * s, 17 * s), (24 * s, 28 * s)], fill=(200, 160, 40), outline=INK)
        d.arc([(14 * s, 10 * s), (22 * s, 20 * s)], 180, 360, fill=INK, width=w)
    elif kind == "DelayPrint":
        d.ellipse([(12 * s, 13 * s), (28 * s, 29 * s)], fill=PAPER, outline=INK, width=w)
        d.line([(20 * s, 21 * s), (20 * s, 16 * s)], fill=INK, width=w)
        d.line([(20 * s, 21 * s), (24 * s, 21 * s)], fill=INK, width=w)
    elif kind == "SavedJob":
        d.rectangle([(10 * s, 16 * s), (28 * s, 28 * s)], fill=(120, 160, 210), outline=INK)
        d.rectangle([(10 * s, 13 * s), (17 * s, 16 * s)], fill=(120, 160, 210), outline=INK)
    elif kind == "Fax":
        d.rectangle([(11 * s, 18 * s), (29 * s, 28 * s)], fill=(90, 90, 90), outline=INK)
        d.line([(14 * s, 23 * s), (26 * s, 23 * s)], fill=PAPER, width=w)
    elif kind == "SampleSet":
        sheet(d, (10 * s, 7 * s, 30 * s, 31 * s), PAPER, s)
        d.line([(14 * s, 20 * s), (18 * s, 25 * s), (26 * s, 14 * s)], fill=(30, 130, 50), width=w)
    elif kind == "HoldJob":
        d.rectangle([(14 * s, 14 * s), (18 * s, 26 * s)], fill=INK)
        d.rectangle([(21 * s, 14 * s), (25 * s, 26 * s)], fill=INK)
    elif kind == "BackgroundForm":
        d.rectangle([(9 * s, 9 * s), (23 * s, 23 * s)], outline=(60, 110, 170), width=w)
    return img


def two_sided_icon(kind, s=1):
    n = 32 * s
    img = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    if kind == "1Sided":
        sheet(d, (7 * s, 3 * s, 25 * s, 29 * s), PAPER, s)
        d.text((12 * s, 9 * s), "1", fill=INK)
    else:
        sheet(d, (3 * s, 3 * s, 19 * s, 27 * s), (225, 225, 225), s)
        sheet(d, (11 * s, 6 * s, 28 * s, 30 * s), PAPER, s)
        if kind == "2SidedFlip":
            d.line([(14 * s, 26 * s), (24 * s, 26 * s)], fill=(60, 110, 170), width=2 * s)
        else:
            d.line([(13 * s, 10 * s), (13 * s, 26 * s)], fill=(60, 110, 170), width=2 * s)
    return img


def paper_base(family, color, s=1):
    n = PAPER_ICON * s
    img = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    fill = COLORS[color]
    if family == "Envelope":
        d.rectangle([(4 * s, 12 * s), (44 * s, 38 * s)], fill=fill, outline=EDGE)
        d.line([(4 * s, 12 * s), (24 * s, 27 * s), (44 * s, 12 * s)], fill=EDGE, width=s)
        return img
    sheet(d, (10 * s, 4 * s, 38 * s, 44 * s), fill, s, fold=7)
    if family in ("FullCutTab", "Pre-CutTab"):
        top = 8 if family == "Pre-CutTab" else 4
        d.rectangle([(38 * s, top * s), (43 * s, (top + 9) * s)], fill=fill, outline=EDGE)
    if family == "Reloaded":
        d.line([(14 * s, 40 * s), (34 * s, 40 * s)], fill=EDGE, width=s)
        d.polygon([(30 * s, 37 * s), (34 * s, 40 * s), (30 * s, 43 * s)], fill=EDGE)
    return img


def paper_overlay(name, s=1):
    """A mark over the paper sheet; everything else is clear."""
    n = PAPER_ICON * s
    img = Image.new("RGBA", (n, n), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    w = max(1, 2 * s)
    if name == "Recycled":
        d.arc([(17 * s, 17 * s), (31 * s, 31 * s)], 0, 300, fill=(30, 130, 50), width=w)
    elif name == "Labels":
        for y in (10, 20, 30):
            d.rounded_rectangle([(14 * s, y * s), (33 * s, (y + 7) * s)], radius=2 * s, outline=INK, width=s)
    elif name in ("HolePunched", "HolePunchedEnvelope"):
        x = 13 if name == "HolePunched" else 8
        for y in (12, 24, 36) if name == "HolePunched" else (18, 30):
            d.ellipse([(x * s, y * s), ((x + 3) * s, (y + 3) * s)], fill=INK)
    elif name == "Letterhead":
        d.rectangle([(14 * s, 8 * s), (28 * s, 12 * s)], fill=(60, 110, 170))
    elif name == "Pre-Printed":
        for y in range(16, 40, 5):
            d.line([(14 * s, y * s), (33 * s, y * s)], fill=(120, 120, 120), width=s)
    elif name == "OrderedStock":
        for i in range(3):
            d.text(((15 + 6 * i) * s, 20 * s), str(i + 1), fill=INK)
    elif name.startswith("Custom"):
        d.text((18 * s, 20 * s), "C" + name[-1], fill=INK)
    elif name == "Other":
        d.text((21 * s, 20 * s), "?", fill=INK)
    elif name == "RoughSurface":
        for x in range(14, 34, 4):
            d.line([(x * s, 34 * s), ((x + 2) * s, 38 * s)], fill=INK, width=s)
    elif name == "Archival":
        d.rectangle([(16 * s, 16 * s), (32 * s, 24 * s)], outline=(150, 100, 40), width=w)
    else:  # weight and gloss marks
        if "Heavyweight" in name or name == "LablesHeavyweight":
            d.rectangle([(10 * s, 42 * s), (38 * s, 45 * s)], fill=INK)
        if "Gloss" in name:
            d.line([(28 * s, 8 * s), (34 * s, 14 * s)], fill=(255, 255, 255), width=w)
            d.line([(26 * s, 12 * s), (31 * s, 17 * s)], fill=(180, 200, 230), width=w)
        if "Reloaded" in name:
            d.polygon([(16 * s, 30 * s), (22 * s, 34 * s), (16 * s, 38 * s)], fill=INK)
        if name == "LablesHeavyweight":
            d.rounded_rectangle([(14 * s, 10 * s), (33 * s, 17 * s)], radius=2 * s, outline=INK, width=s)
    return img


OVERLAYS = ["Recycled", "Labels", "HolePunched", "HolePunchedEnvelope", "LightweightGloss", "Pre-Printed",
            "OrderedStock", "Heavyweight", "Letterhead"] + ["Custom%d" % i for i in range(1, 8)] + [
            "Other", "LablesHeavyweight", "HeavyweightReloaded", "LightweightGlossReloaded", "HeavyweightGloss",
            "HeavyweightGlossReloaded", "RoughSurface", "Archival"]


def covers_option_icon(option, s=1):
    img = Image.new("RGBA", (56 * s, 40 * s), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    blue = (150, 185, 235)
    sheet(d, (18 * s, 6 * s, 38 * s, 34 * s), PAPER, s)
    if option in ("FrontOnly", "Different"):
        sheet(d, (6 * s, 4 * s, 24 * s, 36 * s), blue, s)
    if option in ("BackOnly", "Different"):
        sheet(d, (32 * s, 4 * s, 50 * s, 36 * s), (245, 180, 205) if option == "Different" else blue, s)
    return img


def covers_printing_icon(kind, s=1):
    img = Image.new("RGBA", (40 * s, 36 * s), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    sheet(d, (10 * s, 3 * s, 30 * s, 33 * s), (150, 185, 235), s)
    if kind in ("FrontSide", "BothSides"):
        for y in (10, 15, 20):
            d.line([(13 * s, y * s), (26 * s, y * s)], fill=INK, width=s)
    if kind in ("BackSide", "BothSides"):
        d.line([(14 * s, 27 * s), (26 * s, 27 * s)], fill=(90, 90, 90), width=2 * s)
    return img


def separators_icon(kind, color, s=1):
    img = Image.new("RGBA", (56 * s, 56 * s), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    clear = COLORS["Clear"]
    for i in range(3):
        x, y = (6 + 12 * i) * s, (4 + 8 * i) * s
        sheet(d, (x, y, x + 22 * s, y + 28 * s), clear, s)
        if kind != "NoSeps" and i < 2:
            sx = x + 6 * s
            sheet(d, (sx, y + 4 * s, sx + 22 * s, y + 32 * s), COLORS[color], s)
            if kind == "PrntdSeps":
                d.line([(sx + 4 * s, y + 12 * s), (sx + 16 * s, y + 12 * s)], fill=INK, width=s)
    return img


def paper_output_images(scale, suffix):
    for kind in ("NormalPrint", "HoldJob", "SavedJob", "Fax", "SecurePrint", "DelayPrint", "SampleSet",
                 "BackgroundForm"):
        save_gif_transparent(job_type_icon(kind, scale), "JobType_%s%s.gif" % (kind, suffix))
    for kind in ("1Sided", "2Sided", "2SidedFlip"):
        save_gif_transparent(two_sided_icon(kind, scale), "2SidedPrinting_%s%s.gif" % (kind, suffix))
    for family in ("Plain", "Envelope", "FullCutTab", "Pre-CutTab", "Reloaded"):
        for color in COLORS:
            save_gif_transparent(paper_base(family, color, scale), "Paper_%s-%s%s.gif" % (family, color, suffix))
    for name in OVERLAYS:
        save_gif_transparent(paper_overlay(name, scale), "Paper_Overlay-%s%s.gif" % (name, suffix))
    for option in ("None", "FrontOnly", "BackOnly", "Different"):
        save_gif_transparent(covers_option_icon(option, scale), "SpclPgs_CoversOptions_%s%s.gif" % (option, suffix))
    for kind in ("Blank", "FrontSide", "BackSide", "BothSides"):
        save_gif_transparent(covers_printing_icon(kind, scale), "SpclPgs_CoversPrinting-%s%s.gif" % (kind, suffix))
    save_gif_transparent(separators_icon("NoSeps", "White", scale), "Paper_TransparencySeparators_NoSeps%s.gif" % suffix)
    for kind in ("BlnkSeps", "PrntdSeps"):
        for color in COLORS:
            if color == "Clear":
                continue
            save_gif_transparent(separators_icon(kind, color, scale),
                                 "Paper_TransparencySeparators_%s-%s%s.gif" % (kind, color, suffix))


# --- LAN fax: the setup's and the alert's button pictures (icon containers), the
# recipient dialog's picture and the section icons of the setup, the cover sheet setup
# and the dialing alert.
GREEN = (40, 150, 60, 255)
RED = (200, 50, 50, 255)
BLUE = (60, 110, 200, 255)


def person(d, x, y, s=1, fill=BLUE):
    """A head and shoulders, 12 by 14 at scale 1, from its top left."""
    d.ellipse([(x + 3 * s, y), (x + 9 * s, y + 6 * s)], fill=fill)
    d.pieslice([(x, y + 7 * s), (x + 12 * s, y + 19 * s)], 180, 360, fill=fill)


def plus(d, cx, cy, r, fill=GREEN):
    d.rectangle([(cx - r, cy - r // 3), (cx + r, cy + r // 3)], fill=fill)
    d.rectangle([(cx - r // 3, cy - r), (cx + r // 3, cy + r)], fill=fill)


def fax_button(kind):
    """32 by 32: a person with a plus, an address book with a plus, two persons with a
    disk, a person with a minus, or a crossed list."""
    img = Image.new("RGBA", (32, 32), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    if kind == "AddFaxRecipient":
        person(d, 4, 5, 1)
        plus(d, 23, 22, 6)
    elif kind == "AddFromPhonebook":
        d.rectangle([(5, 3), (21, 28)], fill=(150, 90, 50, 255), outline=EDGE + (255,))
        d.rectangle([(8, 6), (19, 25)], fill=PAPER + (255,))
        for y in (10, 14, 18):
            d.line([(10, y), (17, y)], fill=(120, 120, 120, 255))
        plus(d, 24, 22, 6)
    elif kind == "SaveAsGroup":
        person(d, 2, 4, 1, fill=(90, 130, 210, 255))
        person(d, 10, 7, 1)
        d.rectangle([(19, 17), (30, 29)], fill=(70, 70, 80, 255))
        d.rectangle([(22, 17), (27, 21)], fill=PAPER + (255,))
    elif kind == "Remove":
        person(d, 4, 5, 1)
        d.rectangle([(17, 20), (29, 24)], fill=RED)
    else:  # RemoveAll
        for y in (6, 12, 18):
            d.line([(5, y), (20, y)], fill=INK + (255,), width=2)
        d.line([(15, 14), (28, 28)], fill=RED, width=3)
        d.line([(28, 14), (15, 28)], fill=RED, width=3)
    return img


def fax_recipient_picture():
    """48 by 48 for the recipient dialog: a person beside a fax page."""
    img = Image.new("RGB", (48, 48), BACK)
    d = ImageDraw.Draw(img)
    page(d, (22, 6, 44, 40))
    for y in (14, 19, 24, 29):
        d.line([(26, y), (38, y)], fill=(120, 120, 120))
    person(d, 3, 12, 2)
    plus(d, 38, 40, 5, fill=(40, 150, 60))
    return img


def fax_icon(kind):
    """32 by 32 section icons."""
    img = Image.new("RGB", (32, 32), BACK)
    d = ImageDraw.Draw(img)
    if kind == "ConfirmationSheet":
        page(d, (7, 3, 25, 29))
        d.line([(11, 17), (15, 22), (22, 10)], fill=(40, 150, 60), width=3)
    elif kind == "SendSpeed":
        d.arc([(3, 6), (29, 32)], 180, 360, fill=INK, width=3)
        d.line([(16, 19), (24, 10)], fill=(200, 50, 50), width=3)
        d.ellipse([(13, 16), (19, 22)], fill=INK)
    elif kind == "Resolution":
        for i in range(4):
            for j in range(4):
                if (i + j) % 2 == 0:
                    d.rectangle([(4 + i * 6, 4 + j * 6), (9 + i * 6, 9 + j * 6)], fill=INK)
        d.rectangle([(3, 3), (28, 28)], outline=EDGE)
    elif kind == "SendTime":
        d.ellipse([(3, 3), (28, 28)], fill=PAPER, outline=INK, width=2)
        d.line([(16, 16), (16, 8)], fill=INK, width=2)
        d.line([(16, 16), (22, 19)], fill=INK, width=2)
    elif kind == "Dialing":
        for i in range(3):
            for j in range(4):
                d.rectangle([(7 + i * 7, 3 + j * 7), (11 + i * 7, 7 + j * 7)], fill=INK if j < 3 else (200, 50, 50))
    elif kind == "CoverSheet":
        page(d, (7, 3, 25, 29))
        d.rectangle([(10, 7), (20, 11)], fill=(60, 110, 200))
        for y in (15, 19, 23):
            d.line([(10, y), (21, y)], fill=(120, 120, 120))
    elif kind in ("RecipientInfo", "SenderInfo"):
        page(d, (11, 3, 29, 29))
        person(d, 2, 9, 1, fill=(60, 110, 200) if kind == "RecipientInfo" else (40, 150, 60))
        arrow = [(21, 13), (27, 17), (21, 21)] if kind == "RecipientInfo" else [(27, 13), (21, 17), (27, 21)]
        d.polygon(arrow, fill=INK)
    elif kind == "CoverImage":
        page(d, (7, 3, 25, 29))
        d.polygon([(10, 25), (15, 16), (19, 22), (22, 18), (23, 25)], fill=(60, 140, 90))
        d.ellipse([(16, 8), (21, 13)], fill=(230, 180, 40))
    else:  # DialingAlert
        d.polygon([(16, 3), (30, 28), (2, 28)], fill=(240, 190, 40), outline=INK)
        d.rectangle([(15, 11), (17, 21)], fill=INK)
        d.rectangle([(15, 23), (17, 25)], fill=INK)
    return img


def lan_fax_images():
    for kind in ("AddFaxRecipient", "AddFromPhonebook", "SaveAsGroup", "Remove", "RemoveAll"):
        save_icns(fax_button(kind), "ButtonGraphic_%s.icns" % kind)
    save_gif(fax_recipient_picture(), "ButtonGraphic_AddFaxRecipient.gif")
    for kind in ("ConfirmationSheet", "SendSpeed", "Resolution", "SendTime", "Dialing", "CoverSheet",
                 "RecipientInfo", "SenderInfo", "CoverImage", "DialingAlert"):
        save_gif(fax_icon(kind), "LANFax_%s.gif" % kind)


def main():
    os.makedirs(OUT, exist_ok=True)
    arrow_button(True).save(os.path.join(OUT, "ButtonGraphic_MacUp.png"))
    arrow_button(False).save(os.path.join(OUT, "ButtonGraphic_MacDown.png"))
    for level in ("TonerSaver", "Standard", "Enhanced"):
        save_gif(quality_icon(level), "ImageOptions_ImgQual_%s.gif" % level)
    save_gif(toner_icon(True), "ImageOptions_TonerSaver_On.gif")
    save_gif(toner_icon(False), "ImageOptions_TonerSaver_Off.gif")
    for name, negative, mirror in (("Off", False, False), ("Negative", True, False), ("Mirror", False, True),
                                   ("Negative&Mirror", True, True)):
        save_gif(invert_icon(negative, mirror), "ImageOptions_InvertImage_%s.gif" % name)
    brand_picture().save(os.path.join(OUT, "Brand_About.png"))
    special_pages_images()
    lan_fax_images()
    paper_output_images(1, "")
    paper_output_images(2, "@2x")


if __name__ == "__main__":
    main()
