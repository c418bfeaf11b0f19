#!/usr/bin/python3
"""Draws the two icons of the accounting panel: an identity card that is grey and
crossed out when no accounting system is chosen (Accounting-Off.gif) and blue with a
green check mark when codes are sent (Accounting-On.gif).

Run from anywhere with Debian's python3 (needs python3-pil). The images are
written into resources/Accounting, the bundle's resources."""
from pathlib import Path

from PIL import Image, ImageDraw

SIZE = 32
SCALE = 4  # drawn large, then reduced, for smooth edges
OUT = Path(__file__).resolve().parent.parent / "Accounting"


def card(draw, body, stripe):
    s = SCALE
    draw.rounded_rectangle((2 * s, 7 * s, 29 * s, 25 * s), radius=3 * s, fill=body, outline=(60, 60, 60), width=s)
    # Photo square and two text lines.
    draw.rectangle((5 * s, 11 * s, 12 * s, 20 * s), fill=(255, 255, 255), outline=stripe, width=s)
    draw.ellipse((7 * s, 12 * s, 10 * s, 15 * s), fill=stripe)
    draw.pieslice((6 * s, 15 * s, 11 * s, 22 * s), 180, 360, fill=stripe)
    for y in (13, 17):
        draw.rectangle((15 * s, y * s, 26 * s, (y + 1) * s), fill=(255, 255, 255))


def save(image, name):
    small = image.resize((SIZE, SIZE), Image.LANCZOS)
    # GIF keeps one transparent colour: pixels under half coverage become transparent.
    alpha = small.getchannel("A").point(lambda a: 255 if a >= 128 else 0)
    rgb = Image.new("RGB", small.size, (255, 0, 255))
    rgb.paste(small, mask=alpha)
    pal = rgb.convert("P", palette=Image.ADAPTIVE, colors=255)
    key = pal.getpixel((0, 0))
    pal.save(OUT / name, transparency=key)


def main():
    big = SIZE * SCALE
    off = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    d = ImageDraw.Draw(off)
    card(d, (170, 170, 170), (110, 110, 110))
    d.line((4 * SCALE, 28 * SCALE, 28 * SCALE, 4 * SCALE), fill=(200, 30, 30), width=3 * SCALE)
    save(off, "Accounting-Off.gif")

    on = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    d = ImageDraw.Draw(on)
    card(d, (60, 120, 200), (30, 70, 140))
    d.ellipse((19 * SCALE, 17 * SCALE, 31 * SCALE, 29 * SCALE), fill=(40, 160, 60), outline=(255, 255, 255), width=SCALE)
    d.line((22 * SCALE, 23 * SCALE, 24.5 * SCALE, 26 * SCALE, 28.5 * SCALE, 20 * SCALE), fill=(255, 255, 255), width=2 * SCALE)
    save(on, "Accounting-On.gif")


if __name__ == "__main__":
    main()
