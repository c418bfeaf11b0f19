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


if __name__ == "__main__":
    main()
