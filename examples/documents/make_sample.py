#!/usr/bin/env python3
"""Writes sample.pdf: a one-page Letter document with a heading and a few lines of text,
small enough to commit and to print through any queue. Run it again after editing."""
import os

LINES = [
    ("F1", 24, 72, 700, "Ardenta sample document"),
    ("F2", 12, 72, 670, "A one-page document for trying the print dialog."),
    ("F2", 12, 72, 652, "Choose the printer's options in its panes, then print."),
    ("F2", 12, 72, 634, "The job's settings travel in the print-settings ticket."),
]


def escape(text):
    return text.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)")


def build():
    content = "".join(
        "BT /%s %d Tf %d %d Td (%s) Tj ET\n" % (font, size, x, y, escape(text))
        for font, size, x, y, text in LINES)
    content += "0.2 0.4 0.7 RG 2 w 72 690 m 540 690 l S\n"
    objects = [
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] "
        "/Resources << /Font << /F1 4 0 R /F2 5 0 R >> >> /Contents 6 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Length %d >>\nstream\n%sendstream" % (len(content), content),
    ]
    out = b"%PDF-1.4\n"
    offsets = []
    for number, body in enumerate(objects, start=1):
        offsets.append(len(out))
        out += ("%d 0 obj\n%s\nendobj\n" % (number, body)).encode("latin-1")
    xref = len(out)
    out += ("xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)).encode()
    out += "".join("%010d 00000 n \n" % o for o in offsets).encode()
    out += ("trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)).encode()
    return out


if __name__ == "__main__":
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "sample.pdf")
    with open(path, "wb") as f:
        f.write(build())
