#!/usr/bin/python3
"""Draws the pictograms of the Trellan bundle: the panel shell's previous/next buttons,
the Image Options icons and the About dialog's brand picture.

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


def special_pages_images():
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


if __name__ == "__main__":
    main()
