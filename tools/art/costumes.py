#!/usr/bin/env python3
"""Writes the 47 costumes' models, a headwear and an outfit each, and a contact
sheet of all of them at the match's camera angle.

    tools/art/costumes.py      (writes assets/Models/Arena/Hairs/hair_<n>.yaml,
                                Clothes/clothes_<n>.yaml, Scenes/CostumeSheet.yaml)
    build/release/bin/brindlemoor-look CostumeSheet sheet.png --size 810x1080

Headwear is drawn here at the size it is designed and then grown, so that
hats, ears, horns and helmets read at the match distance: every part is made
bigger and pushed out from the middle of the head by as much as it grew, so
that what touched the head still touches it.
"""
import math
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2] / "assets"
HEAD_CENTRE = (0.0, 0.78, 0.0)
# How much bigger the headwear is than its design, and how much more so upwards.
GROW = 1.5
LIFT = 1.15
# Nothing grows wider than this by growing: a helmet or a brim as wide as
# the head stays about that wide.
WIDEST = 0.8

HEADGEAR = {
    1: [
        dict(shape='hemisphere', position=[0, 1, -0.03], scale=[0.36, 0.14, 0.32], color='#6B4A3A'),
    ],
    2: [
        dict(shape='hemisphere', position=[0, 1, -0.03], scale=[0.36, 0.14, 0.32], color='#2C2C2C'),
        dict(shape='sphere', position=[0, 0.95, -0.36], scale=[0.12, 0.16, 0.12], color='#2C2C2C'),
    ],
    3: [
        dict(shape='cone', position=[-0.15, 1.1, 0], scale=[0.1, 0.16, 0.1], color='#C0783A'),
        dict(shape='cone', position=[0, 1.1, 0.05], scale=[0.1, 0.16, 0.1], color='#C0783A'),
        dict(shape='cone', position=[0.15, 1.1, 0], scale=[0.1, 0.16, 0.1], color='#C0783A'),
        dict(shape='cone', position=[-0.08, 1.1, -0.15], scale=[0.1, 0.16, 0.1], color='#C0783A'),
        dict(shape='cone', position=[0.08, 1.1, -0.15], scale=[0.1, 0.16, 0.1], color='#C0783A'),
    ],
    4: [
        dict(shape='roundedBox', position=[0, 0.9, -0.04], scale=[0.72, 0.44, 0.62], color='#8E5A2B', rounding=0.4),
    ],
    5: [
        dict(shape='hemisphere', position=[0, 1, 0], scale=[0.38, 0.22, 0.34], color='#E67E22'),
        dict(shape='sphere', position=[0, 1.24, 0], scale=0.07, color='#FFFFFF'),
    ],
    6: [
        dict(shape='cylinder', position=[0, 1.2, 0], scale=[0.26, 0.2, 0.26], color='#FFFFFF'),
        dict(shape='sphere', position=[0, 1.38, 0], scale=[0.32, 0.14, 0.32], color='#FFFFFF'),
    ],
    7: [
        dict(shape='cylinder', position=[0, 1.1, 0], scale=[0.5, 0.05, 0.5], color='#222222'),
        dict(shape='cone', position=[0, 1.2, 0], scale=[0.3, 0.16, 0.3], color='#222222'),
        dict(shape='sphere', position=[0, 1.2, 0.2], scale=0.05, color='#F5F5F5'),
    ],
    8: [
        dict(shape='sphere', position=[0, 0.82, 0], scale=[0.82, 0.76, 0.76], color='#ECF0F1', segments=10),
        dict(shape='quad', position=[0, 0.8, 0.39], scale=[0.5, 0.36, 1], color='#5DADE2'),
    ],
    9: [
        dict(shape='cylinder', position=[0, 0.95, 0], scale=[0.4, 0.3, 0.36], color='#AEB6BF'),
        dict(shape='box', position=[0, 1.2, -0.05], scale=[0.05, 0.22, 0.3], color='#C0392B'),
    ],
    10: [
        dict(shape='hemisphere', position=[0, 1, 0], scale=[0.4, 0.2, 0.36], color='#27AE60'),
        dict(shape='sphere', position=[-0.14, 1.15, 0.12], scale=0.12, color='#2ECC71'),
        dict(shape='sphere', position=[0.14, 1.15, 0.12], scale=0.12, color='#2ECC71'),
        dict(shape='sphere', position=[-0.14, 1.17, 0.2], scale=0.05, color='#111111'),
        dict(shape='sphere', position=[0.14, 1.17, 0.2], scale=0.05, color='#111111'),
    ],
    11: [
        dict(shape='box', position=[0, 1.08, 0], scale=[0.5, 0.08, 0.44], color='#7F8C8D'),
        dict(shape='cylinder', position=[0, 1.2, 0], scale=[0.03, 0.16, 0.03], color='#7F8C8D'),
        dict(shape='sphere', position=[0, 1.32, 0], scale=0.08, color='#E74C3C'),
    ],
    12: [
        dict(shape='cylinder', position=[0, 1.06, 0], scale=[0.52, 0.04, 0.52], color='#2E4A9E'),
        dict(shape='cone', position=[0, 1.36, 0], scale=[0.3, 0.5, 0.3], color='#2E4A9E'),
        dict(shape='sphere', position=[0.05, 1.2, 0.14], scale=0.05, color='#F4D03F'),
    ],
    14: [
        dict(shape='hemisphere', position=[0, 1, 0], scale=[0.38, 0.18, 0.34], color='#95A5A6'),
        dict(shape='cone', position=[-0.28, 1.15, 0], scale=[0.08, 0.24, 0.08], color='#FDFEFE', rotation=[0, 0, 35]),
        dict(shape='cone', position=[0.28, 1.15, 0], scale=[0.08, 0.24, 0.08], color='#FDFEFE', rotation=[0, 0, -35]),
    ],
    15: [
        dict(shape='cylinder', position=[0, 1.06, 0], scale=[0.6, 0.04, 0.6], color='#8D5524'),
        dict(shape='cylinder', position=[0, 1.18, 0], scale=[0.3, 0.14, 0.3], color='#8D5524'),
    ],
    16: [
        dict(shape='capsule', position=[-0.12, 1.3, 0], scale=[0.08, 0.2, 0.06], color='#FFFFFF'),
        dict(shape='capsule', position=[0.12, 1.3, 0], scale=[0.08, 0.2, 0.06], color='#FFFFFF'),
        dict(shape='capsule', position=[-0.12, 1.3, 0.01], scale=[0.04, 0.14, 0.04], color='#F5B7B1'),
        dict(shape='capsule', position=[0.12, 1.3, 0.01], scale=[0.04, 0.14, 0.04], color='#F5B7B1'),
    ],
    17: [
        dict(shape='cylinder', position=[0, 1.14, 0], scale=[0.3, 0.1, 0.3], color='#F1C40F'),
        dict(shape='cone', position=[0.14, 1.26, 0], scale=[0.06, 0.1, 0.06], color='#F1C40F'),
        dict(shape='cone', position=[-0.14, 1.26, 0], scale=[0.06, 0.1, 0.06], color='#F1C40F'),
        dict(shape='cone', position=[0, 1.26, 0.14], scale=[0.06, 0.1, 0.06], color='#F1C40F'),
        dict(shape='cone', position=[0, 1.26, -0.14], scale=[0.06, 0.1, 0.06], color='#F1C40F'),
        dict(shape='sphere', position=[0, 1.16, 0.15], scale=0.05, color='#E74C3C'),
    ],
    18: [
        dict(shape='hemisphere', position=[0, 1, -0.02], scale=[0.52, 0.1, 0.46], color='#1E8449'),  # a dragon's scaly cap
        dict(shape='cone', position=[-0.18, 1.14, -0.05], scale=[0.08, 0.2, 0.08], color='#F0E68C', rotation=[-20, 0, 20]),
        dict(shape='cone', position=[0.18, 1.14, -0.05], scale=[0.08, 0.2, 0.08], color='#F0E68C', rotation=[-20, 0, -20]),
    ],
    19: [
        dict(shape='hemisphere', position=[0, 1, 0], scale=[0.4, 0.2, 0.38], color='#C0392B'),
        dict(shape='cylinder', position=[0, 1, 0.06], scale=[0.5, 0.03, 0.56], color='#C0392B'),
        dict(shape='box', position=[0, 1.08, 0.2], scale=[0.12, 0.1, 0.04], color='#F1C40F'),
    ],
    20: [
        dict(shape='hemisphere', position=[0, 1, -0.03], scale=[0.36, 0.14, 0.32], color='#566573'),
        dict(shape='cone', position=[-0.16, 1.12, 0], scale=[0.1, 0.14, 0.06], color='#566573'),
        dict(shape='cone', position=[0.16, 1.12, 0], scale=[0.1, 0.14, 0.06], color='#566573'),
    ],
    21: [
        dict(shape='roundedBox', position=[0, 0.86, -0.02], scale=[0.7, 0.62, 0.62], color='#17202A', rounding=0.4),
        dict(shape='box', position=[0, 0.96, 0.25], scale=[0.72, 0.06, 0.1], color='#C0392B'),
    ],
    22: [
        dict(shape='hemisphere', position=[0, 1, 0], scale=[0.42, 0.2, 0.38], color='#922B21'),
        dict(shape='cone', position=[0, 1.16, 0.14], scale=[0.2, 0.2, 0.04], color='#F4D03F'),
        dict(shape='cylinder', position=[0, 0.98, 0], scale=[0.56, 0.04, 0.5], color='#922B21'),
    ],
    23: [
        dict(shape='hemisphere', position=[0, 1, 0], scale=[0.4, 0.16, 0.36], color='#A0522D'),
        dict(shape='box', position=[0, 1, 0.26], scale=[0.22, 0.03, 0.16], color='#A0522D'),
        dict(shape='box', position=[0, 1, -0.26], scale=[0.22, 0.03, 0.16], color='#A0522D'),
    ],
    24: [
        dict(shape='hemisphere', position=[0, 1, -0.02], scale=[0.52, 0.1, 0.46], color='#F4C20D'),  # a bee's fuzz
        dict(shape='cylinder', position=[0, 1.02, -0.02], scale=[0.46, 0.03, 0.42], color='#111111'),
        dict(shape='cylinder', position=[-0.1, 1.18, 0.05], scale=[0.02, 0.16, 0.02], color='#111111', rotation=[0, 0, 15]),
        dict(shape='cylinder', position=[0.1, 1.18, 0.05], scale=[0.02, 0.16, 0.02], color='#111111', rotation=[0, 0, -15]),
        dict(shape='sphere', position=[-0.13, 1.27, 0.05], scale=0.05, color='#111111'),
        dict(shape='sphere', position=[0.13, 1.27, 0.05], scale=0.05, color='#111111'),
    ],
    25: [
        dict(shape='hemisphere', position=[0, 1, -0.02], scale=[0.52, 0.1, 0.46], color='#7B241C'),  # dark red hair between the horns
        dict(shape='cone', position=[-0.16, 1.13, 0], scale=[0.07, 0.18, 0.07], color='#C0392B', rotation=[0, 0, 20]),
        dict(shape='cone', position=[0.16, 1.13, 0], scale=[0.07, 0.18, 0.07], color='#C0392B', rotation=[0, 0, -20]),
    ],
    26: [
        dict(shape='torus', position=[0, 1.28, 0], scale=[0.28, 0.28, 0.28], color='#F7DC6F', thickness=0.12),
    ],
    27: [
        dict(shape='sphere', position=[-0.3, 0.95, 0], scale=0.16, color='#E74C3C'),
        dict(shape='sphere', position=[0.3, 0.95, 0], scale=0.16, color='#3498DB'),
        dict(shape='sphere', position=[0, 1.1, -0.05], scale=0.16, color='#F1C40F'),
        dict(shape='sphere', position=[0, 0.8, 0.31], scale=0.07, color='#E74C3C'),
    ],
    28: [
        dict(shape='box', position=[0, 0.86, 0.28], scale=[0.56, 0.1, 0.04], color='#1A5276'),
        dict(shape='hemisphere', position=[0, 1, -0.03], scale=[0.36, 0.14, 0.32], color='#17202A'),
    ],
    29: [
        dict(shape='torus', position=[0, 0.84, 0.2], scale=[0.5, 0.2, 0.5], color='#2E86C1', thickness=0.1, rotation=[90, 0, 0]),
        dict(shape='quad', position=[0, 0.84, 0.3], scale=[0.36, 0.18, 1], color='#85C1E9'),
        dict(shape='cylinder', position=[0.3, 1, -0.1], scale=[0.04, 0.3, 0.04], color='#F39C12'),
    ],
    30: [
        dict(shape='cylinder', position=[0, 1.06, 0], scale=[0.7, 0.03, 0.7], color='#F4D03F'),
        dict(shape='cylinder', position=[0, 1.14, 0], scale=[0.32, 0.12, 0.32], color='#F4D03F'),
        dict(shape='cylinder', position=[0, 1.1, 0], scale=[0.33, 0.03, 0.33], color='#C0392B'),
    ],
    31: [
        dict(shape='box', position=[0, 1.14, -0.02], scale=[0.08, 0.22, 0.52], color='#FF1493'),
        dict(shape='hemisphere', position=[0, 0.99, -0.03], scale=[0.36, 0.08, 0.32], color='#17202A'),
    ],
    32: [
        dict(shape='cylinder', position=[0, 1.06, 0], scale=[0.4, 0.08, 0.4], color='#FDFEFE'),
        dict(shape='cylinder', position=[0, 1.02, 0], scale=[0.41, 0.03, 0.41], color='#1F618D'),
    ],
    33: [
        dict(shape='box', position=[0, 1.12, 0], scale=[0.6, 0.03, 0.6], color='#17202A', rotation=[0, 45, 0]),
        dict(shape='cylinder', position=[0, 1.06, 0], scale=[0.3, 0.1, 0.3], color='#17202A'),
        dict(shape='cylinder', position=[0.26, 1.02, 0], scale=[0.01, 0.2, 0.01], color='#F4D03F'),
    ],
    34: [
        dict(shape='sphere', position=[-0.22, 1.08, 0], scale=[0.12, 0.12, 0.06], color='#6E2C00'),
        dict(shape='sphere', position=[0.22, 1.08, 0], scale=[0.12, 0.12, 0.06], color='#6E2C00'),
        dict(shape='hemisphere', position=[0, 1, -0.03], scale=[0.36, 0.14, 0.32], color='#6E2C00'),
    ],
    35: [
        dict(shape='cone', position=[-0.17, 1.14, 0], scale=[0.11, 0.18, 0.06], color='#E67E22'),
        dict(shape='cone', position=[0.17, 1.14, 0], scale=[0.11, 0.18, 0.06], color='#E67E22'),
        dict(shape='hemisphere', position=[0, 1, -0.03], scale=[0.36, 0.14, 0.32], color='#E67E22'),
    ],
    40: [
        dict(shape='cone', position=[0, 1.22, -0.04], scale=[0.32, 0.34, 0.3], color='#C0392B', rotation=[-15, 0, 0]),
        dict(shape='cylinder', position=[0, 1.04, 0], scale=[0.36, 0.05, 0.34], color='#FDFEFE'),
        dict(shape='sphere', position=[0, 1.36, -0.14], scale=0.07, color='#FDFEFE'),
    ],
    41: [
        dict(shape='roundedBox', position=[0, 0.86, -0.02], scale=[0.68, 0.6, 0.6], color='#F2E6D0', rounding=0.35),
        dict(shape='box', position=[0, 0.9, 0], scale=[0.7, 0.04, 0.62], color='#D5C4A1', rotation=[0, 0, 12]),
    ],
    42: [
        dict(shape='hemisphere', position=[0, 1, -0.02], scale=[0.52, 0.1, 0.46], color='#58D68D'),  # a green dome
        dict(shape='cylinder', position=[-0.12, 1.2, 0], scale=[0.02, 0.2, 0.02], color='#58D68D'),
        dict(shape='cylinder', position=[0.12, 1.2, 0], scale=[0.02, 0.2, 0.02], color='#58D68D'),
        dict(shape='sphere', position=[-0.12, 1.34, 0], scale=0.07, color='#F4D03F'),
        dict(shape='sphere', position=[0.12, 1.34, 0], scale=0.07, color='#F4D03F'),
    ],
    43: [
        dict(shape='sphere', position=[0, 0.82, 0], scale=[0.82, 0.72, 0.74], color='#E67E22', segments=10),
        dict(shape='cylinder', position=[0, 1.22, 0], scale=[0.04, 0.1, 0.04], color='#196F3D'),
    ],
    44: [
        dict(shape='torus', position=[0, 0.9, 0], scale=[0.42, 0.42, 0.42], color='#17202A', thickness=0.08, rotation=[0, 0, 90]),
        dict(shape='cylinder', position=[-0.34, 0.8, 0], scale=[0.14, 0.06, 0.14], color='#E74C3C', rotation=[0, 0, 90]),
        dict(shape='cylinder', position=[0.34, 0.8, 0], scale=[0.14, 0.06, 0.14], color='#E74C3C', rotation=[0, 0, 90]),
    ],
    45: [
        dict(shape='cone', position=[0, 1.28, 0], scale=[0.18, 0.3, 0.18], color='#AF7AC5'),
        dict(shape='sphere', position=[0, 1.44, 0], scale=0.06, color='#F4D03F'),
    ],
    46: [
        dict(shape='hemisphere', position=[0, 1, 0], scale=[0.38, 0.2, 0.34], color='#E74C3C'),
        dict(shape='cylinder', position=[0, 1.22, 0], scale=[0.02, 0.06, 0.02], color='#F4D03F'),
        dict(shape='box', position=[0, 1.27, 0], scale=[0.5, 0.02, 0.08], color='#3498DB', rotation=[0, 30, 0]),
    ],
    47: [
        dict(shape='cone', position=[0, 1.2, 0.2], scale=[0.07, 0.28, 0.07], color='#F7DC6F', rotation=[30, 0, 0]),
        dict(shape='box', position=[0, 1, -0.22], scale=[0.2, 0.34, 0.14], color='#F1948A'),
        dict(shape='hemisphere', position=[0, 1, -0.03], scale=[0.36, 0.14, 0.32], color='#D2B4DE'),
    ],
    48: [
        dict(shape='sphere', position=[-0.22, 1.08, 0], scale=[0.12, 0.12, 0.06], color='#17202A'),
        dict(shape='sphere', position=[0.22, 1.08, 0], scale=[0.12, 0.12, 0.06], color='#17202A'),
        dict(shape='hemisphere', position=[0, 1, -0.03], scale=[0.36, 0.12, 0.32], color='#FDFEFE'),
    ],
    49: [
        dict(shape='cone', position=[-0.2, 1.2, 0], scale=[0.1, 0.3, 0.1], color='#8E44AD', rotation=[0, 0, 40]),
        dict(shape='cone', position=[0.2, 1.2, 0], scale=[0.1, 0.3, 0.1], color='#27AE60', rotation=[0, 0, -40]),
        dict(shape='sphere', position=[-0.36, 1.32, 0], scale=0.06, color='#F4D03F'),
        dict(shape='sphere', position=[0.36, 1.32, 0], scale=0.06, color='#F4D03F'),
    ],
    51: [
        dict(shape='cylinder', position=[0, 1.06, 0], scale=[0.46, 0.03, 0.46], color='#17202A'),
        dict(shape='cylinder', position=[0, 1.26, 0], scale=[0.28, 0.22, 0.28], color='#17202A'),
        dict(shape='cylinder', position=[0, 1.12, 0], scale=[0.29, 0.04, 0.29], color='#C0392B'),
    ],
    52: [
        dict(shape='sphere', position=[0, 1.02, 0.3], scale=0.08, color='#F1948A'),
        dict(shape='sphere', position=[0.212, 1.02, 0.212], scale=0.08, color='#F7DC6F'),
        dict(shape='sphere', position=[0.3, 1.02, 0], scale=0.08, color='#BB8FCE'),
        dict(shape='sphere', position=[0.212, 1.02, -0.212], scale=0.08, color='#F1948A'),
        dict(shape='sphere', position=[0, 1.02, -0.3], scale=0.08, color='#F7DC6F'),
        dict(shape='sphere', position=[-0.212, 1.02, -0.213], scale=0.08, color='#BB8FCE'),
        dict(shape='sphere', position=[-0.3, 1.02, -0.001], scale=0.08, color='#F1948A'),
        dict(shape='sphere', position=[-0.213, 1.02, 0.212], scale=0.08, color='#F7DC6F'),
        dict(shape='hemisphere', position=[0, 1, -0.03], scale=[0.36, 0.14, 0.32], color='#D35400'),
    ],
    53: [
        dict(shape='hemisphere', position=[0, 1, 0], scale=[0.42, 0.22, 0.4], color='#D4AC0D'),
        dict(shape='cylinder', position=[0, 0.98, 0], scale=[0.58, 0.03, 0.56], color='#D4AC0D'),
    ],
}
OUTFITS = {
    1: [
        dict(shape='capsule', position=[0, 0.27, 0], scale=[0.5, 0.27, 0.44], color='#E74C3C', segments=8),
    ],
    2: [
        dict(shape='capsule', position=[0, 0.27, 0], scale=[0.5, 0.27, 0.44], color='#3498DB', segments=8),
    ],
    3: [
        dict(shape='capsule', position=[0, 0.27, 0], scale=[0.5, 0.27, 0.44], color='#2ECC71', segments=8),
    ],
    4: [
        dict(shape='capsule', position=[0, 0.27, 0], scale=[0.5, 0.27, 0.44], color='#F1C40F', segments=8),
    ],
    5: [
        dict(shape='capsule', position=[0, 0.27, 0], scale=[0.5, 0.27, 0.44], color='#9B59B6', segments=8),
    ],
    6: [
        dict(shape='capsule', position=[0, 0.27, 0], scale=[0.5, 0.27, 0.44], color='#FFFFFF', segments=8),
        dict(shape='box', position=[0, 0.3, 0.21], scale=[0.06, 0.3, 0.04], color='#D0D0D0'),
    ],
    7: [
        dict(shape='capsule', position=[0, 0.27, 0], scale=[0.5, 0.27, 0.44], color='#B03A2E', segments=8),
        dict(shape='box', position=[0, 0.2, 0.2], scale=[0.5, 0.06, 0.04], color='#F4D03F'),
    ],
    8: [
        dict(shape='capsule', position=[0, 0.27, 0], scale=[0.5, 0.27, 0.44], color='#ECF0F1', segments=8),
        dict(shape='box', position=[0, 0.3, -0.25], scale=[0.34, 0.36, 0.16], color='#BDC3C7'),
    ],
    9: [
        dict(shape='capsule', position=[0, 0.27, 0], scale=[0.5, 0.27, 0.44], color='#AEB6BF', segments=8),
        dict(shape='box', position=[0, 0.3, 0.22], scale=[0.3, 0.34, 0.04], color='#85929E'),
    ],
    10: [
        dict(shape='capsule', position=[0, 0.27, 0], scale=[0.5, 0.27, 0.44], color='#2ECC71', segments=8),
    ],
    11: [
        dict(shape='capsule', position=[0, 0.27, 0], scale=[0.5, 0.27, 0.44], color='#95A5A6', segments=8),
        dict(shape='box', position=[0, 0.32, 0.22], scale=[0.24, 0.18, 0.04], color='#5DADE2'),
    ],
    12: [
        dict(shape='capsule', position=[0, 0.27, 0], scale=[0.5, 0.27, 0.44], color='#2E4A9E', segments=8),
        dict(shape='box', position=[0, 0.12, 0.22], scale=[0.44, 0.04, 0.04], color='#F4D03F'),
    ],
    14: [
        dict(shape='capsule', position=[0, 0.27, 0], scale=[0.5, 0.27, 0.44], color='#8D6E63', segments=8),
    ],
    15: [
        dict(shape='capsule', position=[0, 0.27, 0], scale=[0.5, 0.27, 0.44], color='#E59866', segments=8),
        dict(shape='box', position=[0, 0.36, 0.2], scale=[0.5, 0.08, 0.04], color='#F5F5F5'),
    ],
    16: [
        dict(shape='capsule', position=[0, 0.27, 0], scale=[0.5, 0.27, 0.44], color='#FADBD8', segments=8),
        dict(shape='sphere', position=[0, 0.15, -0.24], scale=0.1, color='#FFFFFF'),
    ],
    17: [
        dict(shape='capsule', position=[0, 0.27, 0], scale=[0.5, 0.27, 0.44], color='#8E44AD', segments=8),
        dict(shape='box', position=[0, 0.3, -0.24], scale=[0.5, 0.5, 0.04], color='#C0392B'),
    ],
    18: [
        dict(shape='capsule', position=[0, 0.27, 0], scale=[0.5, 0.27, 0.44], color='#1E8449', segments=8),
        dict(shape='cone', position=[0, 0.15, -0.35], scale=[0.1, 0.3, 0.1], color='#1E8449', rotation=[-70, 0, 0]),
        dict(shape='cone', position=[0, 0.32, -0.23], scale=[0.05, 0.08, 0.05], color='#F39C12', rotation=[-60, 0, 0]),
        dict(shape='cone', position=[0, 0.42, -0.23], scale=[0.05, 0.08, 0.05], color='#F39C12', rotation=[-60, 0, 0]),
        dict(shape='cone', position=[0, 0.52, -0.23], scale=[0.05, 0.08, 0.05], color='#F39C12', rotation=[-60, 0, 0]),
    ],
    19: [
        dict(shape='capsule', position=[0, 0.27, 0], scale=[0.5, 0.27, 0.44], color='#34495E', segments=8),
        dict(shape='box', position=[0, 0.2, 0.22], scale=[0.5, 0.05, 0.04], color='#F1C40F'),
    ],
    20: [
        dict(shape='capsule', position=[0, 0.27, 0], scale=[0.5, 0.27, 0.44], color='#D5D8DC', segments=8),
        dict(shape='capsule', position=[0.1, 0.15, -0.32], scale=[0.05, 0.2, 0.05], color='#566573', rotation=[-50, 0, 0]),
    ],
    21: [
        dict(shape='capsule', position=[0, 0.27, 0], scale=[0.5, 0.27, 0.44], color='#17202A', segments=8),
        dict(shape='box', position=[0, 0.22, 0], scale=[0.52, 0.05, 0.46], color='#C0392B'),
    ],
    22: [
        dict(shape='capsule', position=[0, 0.27, 0], scale=[0.5, 0.27, 0.44], color='#922B21', segments=8),
        dict(shape='box', position=[0, 0.3, 0.22], scale=[0.4, 0.34, 0.04], color='#17202A'),
    ],
    23: [
        dict(shape='capsule', position=[0, 0.27, 0], scale=[0.5, 0.27, 0.44], color='#A0522D', segments=8),
        dict(shape='box', position=[0, 0.4, 0.22], scale=[0.14, 0.14, 0.04], color='#7B3F00'),
    ],
    24: [
        dict(shape='capsule', position=[0, 0.27, 0], scale=[0.5, 0.27, 0.44], color='#F4D03F', segments=8),
        dict(shape='cylinder', position=[0, 0.14, 0], scale=[0.52, 0.04, 0.46], color='#17202A'),
        dict(shape='cylinder', position=[0, 0.28, 0], scale=[0.52, 0.04, 0.46], color='#17202A'),
        dict(shape='cylinder', position=[0, 0.42, 0], scale=[0.52, 0.04, 0.46], color='#17202A'),
        dict(shape='sphere', position=[-0.2, 0.45, -0.22], scale=[0.16, 0.1, 0.04], color='#D6EAF8'),
        dict(shape='sphere', position=[0.2, 0.45, -0.22], scale=[0.16, 0.1, 0.04], color='#D6EAF8'),
    ],
    25: [
        dict(shape='capsule', position=[0, 0.27, 0], scale=[0.5, 0.27, 0.44], color='#E74C3C', segments=8),
        dict(shape='cone', position=[0, 0.2, -0.36], scale=[0.04, 0.26, 0.04], color='#922B21', rotation=[-80, 0, 0]),
        dict(shape='cone', position=[0, 0.2, -0.52], scale=[0.08, 0.08, 0.02], color='#922B21', rotation=[-80, 0, 0]),
    ],
    26: [
        dict(shape='capsule', position=[0, 0.27, 0], scale=[0.5, 0.27, 0.44], color='#FDFEFE', segments=8),
        dict(shape='sphere', position=[-0.26, 0.4, -0.22], scale=[0.26, 0.16, 0.05], color='#FDFEFE'),
        dict(shape='sphere', position=[0.26, 0.4, -0.22], scale=[0.26, 0.16, 0.05], color='#FDFEFE'),
    ],
    27: [
        dict(shape='capsule', position=[0, 0.27, 0], scale=[0.5, 0.27, 0.44], color='#F39C12', segments=8),
        dict(shape='sphere', position=[0, 0.16, 0.23], scale=0.04, color='#E74C3C'),
        dict(shape='sphere', position=[0, 0.28, 0.23], scale=0.04, color='#3498DB'),
        dict(shape='sphere', position=[0, 0.4, 0.23], scale=0.04, color='#2ECC71'),
    ],
    28: [
        dict(shape='capsule', position=[0, 0.27, 0], scale=[0.5, 0.27, 0.44], color='#2471A3', segments=8),
        dict(shape='box', position=[0, 0.25, -0.26], scale=[0.56, 0.62, 0.03], color='#C0392B', rotation=[8, 0, 0]),
        dict(shape='box', position=[0, 0.32, 0.22], scale=[0.16, 0.16, 0.04], color='#F1C40F'),
    ],
    29: [
        dict(shape='capsule', position=[0, 0.27, 0], scale=[0.5, 0.27, 0.44], color='#1B2631', segments=8),
        dict(shape='cylinder', position=[0, 0.34, -0.26], scale=[0.14, 0.26, 0.14], color='#F39C12'),
    ],
    30: [
        dict(shape='capsule', position=[0, 0.27, 0], scale=[0.5, 0.27, 0.44], color='#5DADE2', segments=8),
        dict(shape='box', position=[-0.14, 0.35, 0.22], scale=[0.05, 0.4, 0.04], color='#1F618D'),
        dict(shape='box', position=[0.14, 0.35, 0.22], scale=[0.05, 0.4, 0.04], color='#1F618D'),
    ],
    31: [
        dict(shape='capsule', position=[0, 0.27, 0], scale=[0.5, 0.27, 0.44], color='#17202A', segments=8),
        dict(shape='sphere', position=[-0.16, 0.44, 0.18], scale=0.03, color='#D5D8DC'),
        dict(shape='sphere', position=[0, 0.44, 0.18], scale=0.03, color='#D5D8DC'),
        dict(shape='sphere', position=[0.16, 0.44, 0.18], scale=0.03, color='#D5D8DC'),
    ],
    32: [
        dict(shape='capsule', position=[0, 0.27, 0], scale=[0.5, 0.27, 0.44], color='#FDFEFE', segments=8),
        dict(shape='box', position=[0, 0.44, 0.18], scale=[0.44, 0.1, 0.06], color='#1F618D'),
        dict(shape='box', position=[0, 0.36, 0.22], scale=[0.08, 0.08, 0.04], color='#E74C3C'),
    ],
    33: [
        dict(shape='capsule', position=[0, 0.27, 0], scale=[0.5, 0.27, 0.44], color='#17202A', segments=8),
        dict(shape='box', position=[0, 0.42, 0.2], scale=[0.2, 0.06, 0.04], color='#F4D03F'),
    ],
    34: [
        dict(shape='capsule', position=[0, 0.27, 0], scale=[0.5, 0.27, 0.44], color='#A04000', segments=8),
        dict(shape='sphere', position=[0, 0.28, 0.18], scale=[0.24, 0.22, 0.08], color='#E59866'),
    ],
    35: [
        dict(shape='capsule', position=[0, 0.27, 0], scale=[0.5, 0.27, 0.44], color='#E67E22', segments=8),
        dict(shape='capsule', position=[0, 0.2, -0.38], scale=[0.12, 0.22, 0.12], color='#E67E22', rotation=[-60, 0, 0]),
        dict(shape='sphere', position=[0, 0.36, -0.52], scale=0.08, color='#FDFEFE'),
    ],
    40: [
        dict(shape='capsule', position=[0, 0.27, 0], scale=[0.5, 0.27, 0.44], color='#C0392B', segments=8),
        dict(shape='torus', position=[0, 0.52, 0], scale=[0.26, 0.2, 0.24], color='#27AE60', thickness=0.3),
        dict(shape='box', position=[0.1, 0.36, 0.22], scale=[0.08, 0.2, 0.04], color='#27AE60'),
    ],
    41: [
        dict(shape='capsule', position=[0, 0.27, 0], scale=[0.5, 0.27, 0.44], color='#F2E6D0', segments=8),
        dict(shape='cylinder', position=[0, 0.12, 0], scale=[0.52, 0.03, 0.46], color='#D5C4A1', rotation=[0, 0, 8]),
        dict(shape='cylinder', position=[0, 0.24, 0], scale=[0.52, 0.03, 0.46], color='#D5C4A1', rotation=[0, 0, -8]),
        dict(shape='cylinder', position=[0, 0.36, 0], scale=[0.52, 0.03, 0.46], color='#D5C4A1', rotation=[0, 0, 8]),
        dict(shape='cylinder', position=[0, 0.48, 0], scale=[0.52, 0.03, 0.46], color='#D5C4A1', rotation=[0, 0, -8]),
    ],
    42: [
        dict(shape='capsule', position=[0, 0.27, 0], scale=[0.5, 0.27, 0.44], color='#58D68D', segments=8),
        dict(shape='torus', position=[0, 0.3, 0], scale=[0.36, 0.2, 0.34], color='#A569BD', thickness=0.12),
    ],
    43: [
        dict(shape='capsule', position=[0, 0.27, 0], scale=[0.5, 0.27, 0.44], color='#6C3483', segments=8),
    ],
    44: [
        dict(shape='capsule', position=[0, 0.27, 0], scale=[0.5, 0.27, 0.44], color='#17202A', segments=8),
        dict(shape='box', position=[0, 0.32, 0.22], scale=[0.3, 0.1, 0.04], color='#E74C3C'),
    ],
    45: [
        dict(shape='capsule', position=[0, 0.27, 0], scale=[0.5, 0.27, 0.44], color='#AF7AC5', segments=8),
        dict(shape='sphere', position=[-0.16, 0.3, 0.22], scale=0.04, color='#F4D03F'),
        dict(shape='sphere', position=[0.16, 0.3, 0.22], scale=0.04, color='#F4D03F'),
    ],
    46: [
        dict(shape='capsule', position=[0, 0.27, 0], scale=[0.5, 0.27, 0.44], color='#F4D03F', segments=8),
    ],
    47: [
        dict(shape='capsule', position=[0, 0.27, 0], scale=[0.5, 0.27, 0.44], color='#FDFEFE', segments=8),
        dict(shape='capsule', position=[0, 0.2, -0.32], scale=[0.1, 0.2, 0.1], color='#D2B4DE', rotation=[-50, 0, 0]),
    ],
    48: [
        dict(shape='capsule', position=[0, 0.27, 0], scale=[0.5, 0.27, 0.44], color='#FDFEFE', segments=8),
        dict(shape='capsule', position=[-0.26, 0.3, 0], scale=[0.1, 0.16, 0.1], color='#17202A'),
        dict(shape='capsule', position=[0.26, 0.3, 0], scale=[0.1, 0.16, 0.1], color='#17202A'),
    ],
    49: [
        dict(shape='capsule', position=[0, 0.27, 0], scale=[0.5, 0.27, 0.44], color='#8E44AD', segments=8),
        dict(shape='box', position=[0.13, 0.27, 0.01], scale=[0.26, 0.54, 0.46], color='#27AE60'),
    ],
    51: [
        dict(shape='capsule', position=[0, 0.27, 0], scale=[0.5, 0.27, 0.44], color='#17202A', segments=8),
        dict(shape='box', position=[0, 0.44, 0.21], scale=[0.12, 0.06, 0.04], color='#C0392B'),
    ],
    52: [
        dict(shape='capsule', position=[0, 0.27, 0], scale=[0.5, 0.27, 0.44], color='#ABEBC6', segments=8),
    ],
    53: [
        dict(shape='capsule', position=[0, 0.27, 0], scale=[0.5, 0.27, 0.44], color='#B7950B', segments=8),
        dict(shape='box', position=[-0.14, 0.36, 0.22], scale=[0.1, 0.1, 0.04], color='#7D6608'),
        dict(shape='box', position=[0.14, 0.36, 0.22], scale=[0.1, 0.1, 0.04], color='#7D6608'),
    ],
}


def fmt(v):
    if isinstance(v, float):
        s = f"{v:.3f}".rstrip("0").rstrip(".")
        return "0" if s in ("-0", "") else s
    if isinstance(v, (list, tuple)):
        return "[" + ", ".join(fmt(x) for x in v) + "]"
    if isinstance(v, str):
        return f'"{v}"' if v.startswith("#") else v
    return str(v)


def scale3(s):
    return list(s) if isinstance(s, (list, tuple)) else [s, s, s]


def grown(part):
    """The part made GROW times bigger (LIFT more upwards, and no wider than
    WIDEST unless it was so already) and moved out from the head's middle so
    that its side towards the head stays where it was."""
    p = dict(part)
    s = scale3(p.get("scale", 1))
    pos = list(p["position"])
    d = [pos[i] - HEAD_CENTRE[i] for i in range(3)]
    length = math.sqrt(sum(x * x for x in d))
    g = min(GROW, max(1.0, WIDEST / max(s[0], s[2])))
    k = [g, g * LIFT, g]
    if length > 1e-6:
        u = [x / length for x in d]
        # The part's reach towards the head, along the line to its middle.
        reach = 0.5 * math.sqrt(sum((u[i] * s[i]) ** 2 for i in range(3)))
        pos = [pos[i] + u[i] * reach * (k[i] - 1) for i in range(3)]
    p["position"] = [round(x, 3) for x in pos]
    p["scale"] = [round(s[i] * k[i], 3) for i in range(3)]
    return p


def model(comment, parts):
    lines = ["asset: Model", f"# {comment}", "parts:"]
    for part in parts:
        fields = ", ".join(f"{k}: {fmt(v)}" for k, v in part.items())
        lines.append(f"  - {{{fields}}}")
    return "\n".join(lines) + "\n"


def sheet(numbers):
    """A scene with every costume in a grid, seen as the match camera sees a
    crowd of about a hundred."""
    columns = 7
    rows = (len(numbers) + columns - 1) // columns
    dx, dz = 1.25, 1.5
    width, depth = columns * dx, rows * dz
    pitch = math.degrees(math.atan2(1.03, 0.87))
    distance = 0.75 * width / math.tan(math.radians(19)) + 1
    cx, cz = 0.0, 0.0
    eye = (cx, 0.5 + distance * math.sin(math.radians(pitch)), cz - distance * math.cos(math.radians(pitch)))
    out = [
        "scene: CostumeSheet",
        "# Every costume on the standard body, for looking at them side by side:",
        "# written by tools/art/costumes.py.",
        "objects:",
        "  - name: Camera",
        f"    position: [{eye[0]:.2f}, {eye[1]:.2f}, {eye[2]:.2f}]",
        f"    rotation: [{pitch:.1f}, 0, 0]",
        "    components:",
        '      - {type: Camera, fieldOfView: 38, farClip: 200, backgroundColor: "#9ED8F5"}',
        "  - name: Sun",
        "    rotation: [50, -35, 0]",
        "    components:",
        '      - {type: Light, color: "#FFF2DC", intensity: 0.8, ambient: "#7C8CB0"}',
        "  - name: Ground",
        "    components:",
        "      - {type: MeshRenderer, model: Models/Arena/Maps/floor_Level1, material: Materials/Arena/floor_Level1}",
    ]
    for i, n in enumerate(numbers):
        x = cx + (i % columns - (columns - 1) / 2) * dx
        z = cz + ((rows - 1) / 2 - i // columns) * dz
        out += [
            f"  - include: PlayersMesh/player_1",
            f"    name: costume_{n}",
            f"    position: [{x:.3f}, 0, {z:.3f}]",
            "    rotation: [0, 180, 0]",
            "    children:",
            f"      - include: Hairs/Player/hair_{n}",
            f"      - include: Clothes/Player/clothes_{n}",
        ]
    return "\n".join(out) + "\n"


def main():
    numbers = sorted(HEADGEAR)
    assert sorted(OUTFITS) == numbers and len(numbers) == 47
    for n in numbers:
        (ROOT / "Models/Arena/Hairs" / f"hair_{n}.yaml").write_text(
            model(f"Headwear of costume {n}, over the head of the standard body.", [grown(p) for p in HEADGEAR[n]]))
        (ROOT / "Models/Arena/Clothes" / f"clothes_{n}.yaml").write_text(
            model(f"Outfit of costume {n}, over the standard body.", OUTFITS[n]))
    (ROOT / "Scenes/CostumeSheet.yaml").write_text(sheet(numbers))
    print(f"{len(numbers)} costumes")


if __name__ == "__main__":
    main()
