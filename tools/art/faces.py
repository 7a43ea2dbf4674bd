#!/usr/bin/env python3
"""Cuts the face atlas (assets/Textures/Arena/Faces.svg, four faces to a row,
the first face in the bottom row) into one round picture per face,
assets/Textures/Faces/face_<n>.svg, for the screens that show a face on its own.
Run tools/art/sprites.py afterwards for their sprite assets."""
import os
import re

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets")
SKIN, RIM = "#FFD9B8", "#E9AE86"

atlas = open(os.path.join(ROOT, "Textures", "Arena", "Faces.svg")).read()
# The atlas lists its cells in face order, each as one translated group.
cells = re.findall(r'<g transform="translate\(\d+,\d+\)">(.*?)</g>\n', atlas, re.S)
dst = os.path.join(ROOT, "Textures", "Faces")
os.makedirs(dst, exist_ok=True)
for n, body in enumerate(cells, start=1):
    svg = (
        '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">\n'
        f'<circle cx="128" cy="128" r="118" fill="{SKIN}" stroke="{RIM}" stroke-width="10"/>\n'
        '<ellipse cx="100" cy="60" rx="38" ry="18" fill="#fff" opacity="0.35"/>\n'
        # The features sit low in their cell; lift them to the middle of the disc.
        f'<g transform="translate(0,-14)">{body}</g>\n'
        "</svg>\n"
    )
    with open(os.path.join(dst, f"face_{n}.svg"), "w") as out:
        out.write(svg)
print(f"{len(cells)} faces")
