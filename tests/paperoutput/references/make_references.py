#!/usr/bin/python3
"""Draws the reference pictures of the finishing image test: every finishing picture as it
must appear in the panel's 40 x 36 image controls (114, 117, 124), and every booklet picture
as it must appear in the booklet dialog's 144 x 144 picture (1608), centred as they are
drawn, from the same geometry table that draws the bundle's pictures.

Run from the repository root:  /usr/bin/python3 tests/paperoutput/references/make_references.py
The PNG files are written beside this script and committed; rerun after a change to the
geometry table in resources/tools/make_finishing_images.py.
"""
import os
import sys

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "resources", "tools"))
import make_finishing_images as pictures  # noqa: E402

CONTROL = (40, 36)
BOOKLET_CONTROL = (144, 144)  # the booklet dialog's picture, 1608


def centred(picture, size):
    canvas = Image.new("RGBA", size, (0, 0, 0, 0))
    canvas.alpha_composite(picture, ((size[0] - picture.width) // 2, (size[1] - picture.height) // 2))
    return canvas


def main():
    for name, args in pictures.pictures().items():
        centred(pictures.draw_picture(1, **args), CONTROL).save(os.path.join(HERE, name + ".png"))
    for name, args in pictures.booklet_pictures().items():
        centred(pictures.booklet_picture(1, **args), BOOKLET_CONTROL).save(os.path.join(HERE, name + ".png"))


if __name__ == "__main__":
    main()
