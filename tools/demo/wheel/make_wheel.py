#!/usr/bin/env python3
"""Writes the wheel and pointer pictures of the family wheel as SVG (drawn here, ours), for
rsvg-convert to render into content/demo/pictures/wheel/.

  python3 tools/demo/wheel/make_wheel.py OUTDIR
  rsvg-convert -w 800 -h 800 OUTDIR/wheel.svg -o content/demo/pictures/wheel/wheel.png
  rsvg-convert -w 120 -h 320 OUTDIR/pointer.svg -o content/demo/pictures/wheel/pointer.png

The wheel has one segment per place of the scene (SEGMENTS); segment k is centred on the angle
90 - k * 360 / SEGMENTS degrees (counter-clockwise from the right, y up), where the scene puts place k.
"""
import math
import os
import sys

SEGMENTS = 7
COLOURS = ["#EF5350", "#FFA726", "#FFEE58", "#66BB6A", "#29B6F6", "#5C6BC0", "#AB47BC"]


def wheel():
    c, r = 400, 390
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="800" height="800" viewBox="0 0 800 800">',
             f'<circle cx="{c}" cy="{c}" r="{r}" fill="#5D4037"/>']
    step = 360 / SEGMENTS
    for k in range(SEGMENTS):
        mid = 90 - k * step  # degrees, y up
        a0, a1 = math.radians(mid - step / 2), math.radians(mid + step / 2)
        ri = r - 14
        x0, y0 = c + ri * math.cos(a0), c - ri * math.sin(a0)
        x1, y1 = c + ri * math.cos(a1), c - ri * math.sin(a1)
        parts.append(f'<path d="M{c},{c} L{x0:.2f},{y0:.2f} A{ri},{ri} 0 0,0 {x1:.2f},{y1:.2f} Z" '
                     f'fill="{COLOURS[k % len(COLOURS)]}" stroke="#FFFFFF" stroke-width="6"/>')
    for k in range(SEGMENTS * 2):
        a = math.radians(90 - k * step / 2 + step / 4)
        parts.append(f'<circle cx="{c + (r - 7) * math.cos(a):.2f}" cy="{c - (r - 7) * math.sin(a):.2f}" r="5" fill="#FFF59D"/>')
    parts.append('</svg>')
    return "\n".join(parts)


def pointer():
    # A needle from the hub (the bottom of the picture) up to a point, with a round hub.
    return """<svg xmlns="http://www.w3.org/2000/svg" width="120" height="320" viewBox="0 0 120 320">
<path d="M60,6 L96,90 L72,90 L72,262 L48,262 L48,90 L24,90 Z" fill="#263238" stroke="#FFFFFF" stroke-width="6" stroke-linejoin="round"/>
<circle cx="60" cy="260" r="54" fill="#263238" stroke="#FFFFFF" stroke-width="8"/>
<circle cx="60" cy="260" r="20" fill="#FFCA28"/>
</svg>"""


def main(argv):
    out = argv[1] if len(argv) > 1 else "."
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "wheel.svg"), "w") as f:
        f.write(wheel())
    with open(os.path.join(out, "pointer.svg"), "w") as f:
        f.write(pointer())


if __name__ == "__main__":
    main(sys.argv)
