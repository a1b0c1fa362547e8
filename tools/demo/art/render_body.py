#!/usr/bin/env python3
"""Renders the body picture of the demo pack from body.svg, whole (with its fields and leader lines)
and as one square close-up per body part (without them), with rsvg-convert.

    python3 tools/demo/art/render_body.py
"""
import os
import re
import subprocess
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.normpath(os.path.join(HERE, "..", "..", "..", "content", "demo", "pictures", "body"))

# Close-ups: file name -> (x, y, side) of the square of body.svg it shows.
PARTS = {
    "head": (430, 30, 240), "eye": (480, 110, 80), "nose": (515, 150, 70), "mouth": (505, 170, 90),
    "ear": (410, 110, 100), "arm": (330, 268, 240), "hand": (330, 418, 104), "foot": (430, 670, 240),
}


def render(svg, width, height, out):
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
        f.write(svg)
    try:
        subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height), f.name, "-o", out], check=True)
    finally:
        os.unlink(f.name)


def main():
    with open(os.path.join(HERE, "body.svg"), encoding="utf-8") as f:
        svg = f.read()
    os.makedirs(OUT, exist_ok=True)
    render(svg, 1100, 780, os.path.join(OUT, "child.png"))
    # The close-ups leave out everything from the leader lines on.
    figure = svg[:svg.index("<!-- leader lines")] + "</svg>\n"
    for name, (x, y, side) in PARTS.items():
        part = re.sub(r'width="1100" height="780" viewBox="[^"]*"',
                      'width="%d" height="%d" viewBox="%d %d %d %d"' % (side, side, x, y, side, side), figure)
        render(part, 320, 320, os.path.join(OUT, name + ".png"))


if __name__ == "__main__":
    main()
