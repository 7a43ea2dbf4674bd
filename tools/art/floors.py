#!/usr/bin/env python3
"""Draws the three arena floors as textures and writes their materials and
floor models: calm, low in contrast, with enough pattern to show motion.

    tools/art/floors.py        (writes under assets/)
"""
import math
import random
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2] / "assets"
SIZE = 2048   # texels across the 100-unit floor
UNITS = 100


def px(u):
    return u * SIZE / UNITS


def svg(body, background):
    # Drawn on a 2048 grid, rasterised at half that: a quarter of the pixels
    # to decode and keep, with the pattern still crisp at match distance.
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE // 2}" height="{SIZE // 2}" '
            f'viewBox="0 0 {SIZE} {SIZE}">'
            f'<rect width="{SIZE}" height="{SIZE}" fill="{background}"/>' + "".join(body) + "</svg>\n")


def mall():
    # Square tiles of 2.5 units in two close tones, with a grout line and a
    # darker band of tiles around the hall's edge.
    body, n, t = [], 40, px(2.5)
    for i in range(n):
        for j in range(n):
            edge = i in (0, n - 1) or j in (0, n - 1)
            tone = "#C9BFB1" if edge else ("#E3DDD3" if (i + j) % 2 == 0 else "#D8D0C4")
            body.append(f'<rect x="{i * t + 1.5:.1f}" y="{j * t + 1.5:.1f}" width="{t - 3:.1f}" height="{t - 3:.1f}" '
                        f'rx="3" fill="{tone}"/>')
    return svg(body, "#BDB4A6")


def school():
    # Mown lawn: stripes of 5 units along one axis, faint cross stripes, and
    # a sprinkle of darker tufts.
    body, rng = [], random.Random(1)
    for k in range(20):
        if k % 2 == 0:
            body.append(f'<rect x="{px(k * 5):.1f}" y="0" width="{px(5):.1f}" height="{SIZE}" fill="#98D666"/>')
    for k in range(20):
        if k % 2 == 0:
            body.append(f'<rect x="0" y="{px(k * 5):.1f}" width="{SIZE}" height="{px(5):.1f}" '
                        f'fill="#FFFFFF" fill-opacity="0.05"/>')
    for _ in range(900):
        x, y = rng.uniform(0, SIZE), rng.uniform(0, SIZE)
        body.append(f'<ellipse cx="{x:.0f}" cy="{y:.0f}" rx="{rng.uniform(3, 7):.1f}" ry="{rng.uniform(2, 4):.1f}" '
                    f'fill="#6FAE3A" fill-opacity="0.35"/>')
    return svg(body, "#84C24F")


def winter():
    # Trodden snow: soft blue-grey drifts and sparkles over white.
    body, rng = [], random.Random(3)
    for _ in range(260):
        x, y = rng.uniform(0, SIZE), rng.uniform(0, SIZE)
        body.append(f'<ellipse cx="{x:.0f}" cy="{y:.0f}" rx="{rng.uniform(30, 90):.0f}" ry="{rng.uniform(14, 40):.0f}" '
                    f'fill="#C9DAEA" fill-opacity="0.75"/>')
    for k in range(0, 20):
        y = px(k * 5 + 2.5)
        body.append(f'<path d="M0 {y:.0f} ' + " ".join(
            f'Q{px(x * 10 + 5):.0f} {y + (14 if x % 2 else -14):.0f} {px(x * 10 + 10):.0f} {y:.0f}' for x in range(10)) +
            '" stroke="#D5E2EE" stroke-width="12" fill="none"/>')
    for _ in range(1400):
        x, y = rng.uniform(0, SIZE), rng.uniform(0, SIZE)
        body.append(f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{rng.uniform(1.5, 3):.1f}" fill="#FFFFFF"/>')
    return svg(body, "#F1F6FB")


# The ground beyond the border, per map, as it stood.
SURROUND = {"Level1": "#6FAE3A", "Level2": "#B9B0A2", "Level3": "#DCE7F2"}
BASE = {"Level1": "#8CC63F", "Level2": "#D8D2C8", "Level3": "#F1F6FB"}
DRAW = {"Level1": school, "Level2": mall, "Level3": winter}


def main():
    for level, draw in DRAW.items():
        (ROOT / f"Textures/Arena/Maps/floor_{level}.svg").write_text(draw())
        (ROOT / f"Materials/Arena/floor_{level}.yaml").write_text(
            f"asset: Material\n# The floor picture of {level}, one cell over the whole floor.\n"
            f"texture: Textures/Arena/Maps/floor_{level}\ncolumns: 1\nrows: 1\n")
        s = SURROUND[level]
        (ROOT / f"Models/Arena/Maps/floor_{level}.yaml").write_text(
            "asset: Model\n"
            f"# The floor of {level} and the ground around it; made by tools/art/floors.py.\n"
            "parts:\n"
            f'  - {{shape: box, position: [0, -0.5, 0], scale: [100, 1, 100], color: "{BASE[level]}"}}\n'
            '  - {shape: quad, position: [0, 0.01, 0], rotation: [-90, 0, 0], scale: [100, 100, 1], textured: true, '
            'color: "#FFFFFF"}\n'
            f'  - {{shape: box, position: [0, -0.52, -70], scale: [180, 1, 40], color: "{s}"}}\n'
            f'  - {{shape: box, position: [-70, -0.52, 0], scale: [40, 1, 100], color: "{s}"}}\n'
            f'  - {{shape: box, position: [0, -0.52, 70], scale: [180, 1, 40], color: "{s}"}}\n'
            f'  - {{shape: box, position: [70, -0.52, 0], scale: [40, 1, 100], color: "{s}"}}\n')


if __name__ == "__main__":
    main()
