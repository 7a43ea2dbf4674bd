#!/usr/bin/env python3
"""Writes one sprite asset per picture of the UI kit: assets/Sprites/<Kit>/<name>.yaml
pointing at assets/Textures/<Kit>/<name>.svg, with nine-slice borders for the
panels and buttons so that they stretch without bending their corners.
Pictures that the game looks up by a folder of their own (a face by its id,
the challenge gift) get their sprite at assets/<Folder>/<name>.yaml instead."""
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "assets")
# Borders in texels: left, bottom, right, top.
BORDERS = {
    "button_": (40, 44, 40, 36),
    "panel_": (40, 44, 40, 40),
    "pill": (32, 32, 32, 32),
    "bar_": (24, 24, 24, 24),
}

KITS = {kit: os.path.join("Sprites", kit) for kit in ("UI", "Icons", "Ranks")}
KITS.update({folder: folder for folder in ("Faces", "DailyChallengeIcon")})

for kit, folder in KITS.items():
    src = os.path.join(ROOT, "Textures", kit)
    dst = os.path.join(ROOT, folder)
    os.makedirs(dst, exist_ok=True)
    for file in sorted(os.listdir(src)):
        if not file.endswith(".svg"):
            continue
        name = file[:-4]
        border = next((b for prefix, b in BORDERS.items() if name.startswith(prefix)), None)
        lines = ["asset: Sprite", f"texture: Textures/{kit}/{name}"]
        if border:
            lines.append("border: [%d, %d, %d, %d]" % border)
        with open(os.path.join(dst, name + ".yaml"), "w") as out:
            out.write("\n".join(lines) + "\n")
