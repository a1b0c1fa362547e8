#!/usr/bin/env python3
"""Checks of the demo pack's generated files and JSON layout (run by CTest).

  demo_pack_test.py generated   the committed output of tools/demo/generate_scenes.py is current
  demo_pack_test.py handmade    a hand-written scene takes the place of its generated placeholder
  demo_pack_test.py layout      every JSON file of the pack is in the layout of tools/demo/pack_json.py
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
TOOLS = os.path.join(ROOT, "tools", "demo")
PACK = os.path.join(ROOT, "content", "demo")
sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, TOOLS)
import generate_scenes  # noqa: E402
import pack_json  # noqa: E402


def files_below(top, folders, single):
    found = {}
    for folder in folders:
        for base, _dirs, names in os.walk(os.path.join(top, folder)):
            for name in names:
                full = os.path.join(base, name)
                found[os.path.relpath(full, top).replace(os.sep, "/")] = full
    for name in single:
        if os.path.exists(os.path.join(top, name)):
            found[name] = os.path.join(top, name)
    return found


def generate(*args):
    subprocess.run([sys.executable, os.path.join(TOOLS, "generate_scenes.py")] + list(args), check=True)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def check_generated():
    with tempfile.TemporaryDirectory() as out:
        generate("--out", out)
        made = files_below(out, generate_scenes.OWNED, generate_scenes.OWNED_FILES)
        committed = files_below(PACK, generate_scenes.OWNED, generate_scenes.OWNED_FILES)
        problems = []
        for rel in sorted(set(made) | set(committed)):
            if rel not in committed:
                problems.append(rel + ": generated but not committed")
            elif rel not in made:
                problems.append(rel + ": committed but no longer generated")
            elif read(made[rel]) != read(committed[rel]):
                problems.append(rel + ": differs from what the generator writes")
    if problems:
        print("the demo pack's generated files are not current (run python3 tools/demo/generate_scenes.py):")
        for p in problems:
            print("  " + p)
        return 1
    print("%d generated files are current" % len(made))
    return 0


def check_handmade():
    """In a copy of the pack's records, a hand-written DragToBasketGame replaces its placeholder."""
    with tempfile.TemporaryDirectory() as pack:
        shutil.copytree(os.path.join(PACK, "records"), os.path.join(pack, "records"))
        generate("--pack", pack)
        placeholder = os.path.join(pack, "scenes", "generated", "DragToBasketGame.json")
        if not os.path.exists(placeholder):
            print("no placeholder for DragToBasketGame was generated")
            return 1
        own = os.path.join(pack, "scenes", "DragToBasketGame.json")
        hand = pack_json.dumps({"objects": [{"name": "Mine"}]})
        with open(own, "w", encoding="utf-8") as f:
            f.write(hand)
        generate("--pack", pack)
        problems = []
        if os.path.exists(placeholder):
            problems.append("the placeholder is still there")
        if read(own).decode("utf-8") != hand:
            problems.append("the hand-written scene was changed")
        with open(os.path.join(pack, "build.json"), encoding="utf-8") as f:
            files = {s["name"]: s["file"] for s in json.load(f)["scenes"]}
        if files.get("DragToBasketGame") != "scenes/DragToBasketGame.json":
            problems.append("build.json names %r for DragToBasketGame" % files.get("DragToBasketGame"))
        if files.get("MemoryGame") != "scenes/generated/MemoryGame.json":
            problems.append("build.json names %r for MemoryGame" % files.get("MemoryGame"))
    for p in problems:
        print(p)
    return 1 if problems else 0


# Texts of the shell that are the same in both languages (names), or that the code sets by track
# ("In English": the guide's language switch, captioned by the code from labels/guide-language).
SHELL_NAMES = {"dalawa", "English \u00b7 Filipino", "FAP", "CSP", "Next", "In English"}


def check_bilingual():
    """Every text of the shell (the frame and its panels, the first two screens, the Back buttons and
    sound panels of the selection screens) comes from a label record with both languages."""
    labels = {}
    for rel, path in files_below(os.path.join(PACK, "records"), ["labels"], []).items():
        with open(path, encoding="utf-8") as f:
            labels[rel[:-len(".json")]] = json.load(f).get("text", [])
    shell = [os.path.join(PACK, "resources", "UI", f) for f in sorted(os.listdir(os.path.join(PACK, "resources", "UI")))]
    screens = [os.path.join(PACK, "scenes", "generated", f + ".json") for f in
               ["Start", "MainSelection", "FAPSelectionScreen", "CSPSelectionScreen", "FAP6SelectionScreen",
                "FAP7SelectionScreen", "FAP30SelectionScreen", "PlayerPicker", "GrownUpsGate"]]
    problems = []

    def walk(o, where, inside):
        if not isinstance(o, dict):
            return
        name = o.get("name", "")
        here = where + "/" + name
        # On the selection screens only the shell's parts count: the lessons are in their track's language.
        counts = inside or name in ("Settings", "Back")
        comps = o.get("components", [])
        text = next((c for c in comps if c.get("type") == "Text"), None)
        if counts and text and text.get("text", "").strip() and text["text"] not in SHELL_NAMES:
            label = next((c for c in comps if c.get("type") == "LanguageLabel"), None)
            if not label:
                problems.append("%s: %r is not from a label record" % (here, text["text"]))
            elif len([t for t in labels.get(label.get("label"), []) if t.strip()]) < 2:
                problems.append("%s: label %s lacks a language" % (here, label.get("label")))
        for child in o.get("children", []):
            walk(child, here, counts)
        for child in o.get("objects", []):
            walk(child, here, counts)

    for path in shell + screens:
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
        whole = path in shell or os.path.basename(path) in ("Start.json", "MainSelection.json", "PlayerPicker.json",
                                                            "GrownUpsGate.json")
        walk(doc, os.path.relpath(path, PACK), whole)
    for p in problems:
        print(p)
    if not problems:
        print("the shell's texts of %d files come from label records in both languages" % (len(shell) + len(screens)))
    return 1 if problems else 0


def check_layout():
    return pack_json.main(["--check", PACK])


if __name__ == "__main__":
    checks = {"generated": check_generated, "handmade": check_handmade, "layout": check_layout,
              "bilingual": check_bilingual}
    if len(sys.argv) != 2 or sys.argv[1] not in checks:
        print("usage: demo_pack_test.py " + "|".join(checks))
        sys.exit(2)
    sys.exit(checks[sys.argv[1]]())
