#!/usr/bin/env python3
"""The layout of a content pack's JSON files, written for people to read: two spaces a level, one
member or element a line, except that an array of numbers stays on one line ("position": [0, 0, -10]).
Members keep their order.

  python3 tools/demo/pack_json.py [FILE_OR_FOLDER ...]          rewrites the files in this layout
  python3 tools/demo/pack_json.py --check [FILE_OR_FOLDER ...]  lists the files that are not, exits 1

Without a path it works on the demo pack (content/demo).
"""
import json
import os
import sys

DEMO_PACK = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "demo"))


def _is_number(v):
    return isinstance(v, (int, float)) and not isinstance(v, bool)


def _encode(value, depth):
    inner = "  " * (depth + 1)
    if isinstance(value, dict):
        if not value:
            return "{}"
        members = [inner + json.dumps(k, ensure_ascii=False) + ": " + _encode(v, depth + 1) for k, v in value.items()]
        return "{\n" + ",\n".join(members) + "\n" + "  " * depth + "}"
    if isinstance(value, list):
        if not value:
            return "[]"
        if all(_is_number(v) for v in value):
            return "[" + ", ".join(json.dumps(v) for v in value) + "]"
        return "[\n" + ",\n".join(inner + _encode(v, depth + 1) for v in value) + "\n" + "  " * depth + "]"
    return json.dumps(value, ensure_ascii=False)


def dumps(value):
    """The text of a JSON file holding value, with its final line break."""
    return _encode(value, 0) + "\n"


def json_files(paths):
    for path in paths:
        if os.path.isdir(path):
            for folder, dirs, files in os.walk(path):
                dirs.sort()
                for name in sorted(files):
                    if name.endswith(".json"):
                        yield os.path.join(folder, name)
        else:
            yield path


def main(argv):
    check = "--check" in argv
    paths = [a for a in argv if a != "--check"] or [DEMO_PACK]
    off = []
    for path in json_files(paths):
        with open(path, encoding="utf-8") as f:
            text = f.read()
        wanted = dumps(json.loads(text))
        if text == wanted:
            continue
        off.append(path)
        if not check:
            with open(path, "w", encoding="utf-8") as f:
                f.write(wanted)
    if check and off:
        print("not in the pack's JSON layout (run python3 tools/demo/pack_json.py to rewrite them):")
        for path in off:
            print("  " + path)
        return 1
    if not check and off:
        print("rewrote %d file(s)" % len(off))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
