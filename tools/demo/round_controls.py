#!/usr/bin/env python3
"""Gives the hand-written scenes of a pack the rounded shape of the visual style: every button whose
Image has no picture of its own gets pictures/ui/rounded.png, nine-sliced (docs/visual-style.md).
Scenes already in the style are left as they are, so it can run after every new scene.

    python3 tools/demo/round_controls.py [PACK_DIR]
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pack_json  # noqa: E402

ROUNDED = {"sprite": "ui/rounded", "sliceBorder": [36, 36, 36, 44]}


def round_buttons(node):
    changed = 0
    if isinstance(node, dict):
        components = node.get("components", [])
        image = next((c for c in components if c.get("type") == "Image"), None)
        if image and "sprite" not in image and any(c.get("type") == "Button" for c in components):
            image.update(ROUNDED)
            changed += 1
        for value in node.values():
            changed += round_buttons(value)
    elif isinstance(node, list):
        for value in node:
            changed += round_buttons(value)
    return changed


def main(argv):
    pack = argv[0] if argv else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "demo")
    scenes = os.path.join(pack, "scenes")
    total = 0
    for name in sorted(os.listdir(scenes)):
        path = os.path.join(scenes, name)
        if not name.endswith(".json") or not os.path.isfile(path):
            continue
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
        changed = round_buttons(doc)
        if changed:
            with open(path, "w", encoding="utf-8") as f:
                f.write(pack_json.dumps(doc))
            print("%s: %d buttons rounded" % (name, changed))
            total += changed
    print("%d buttons rounded" % total)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
