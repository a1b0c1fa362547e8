#!/usr/bin/env python3
"""Makes the demo pack's spoken words: a clip for every text a child acts on (answers, column
headings, cards' words, wheel names, letter tiles' words), so that holding the word speaks it.

    python3 tools/voices/spoken_words.py [--program build/dalawa] [--pack content/demo]

The texts come from the program itself (`dalawa validate`, run on the pack with its spoken words
emptied, lists every such text as lacking a clip), so this list and the validator never disagree.
A text that words.tsv already speaks in the same language (the same words, ignoring case and a
closing full stop) uses that clip, else one it speaks in the other language; the others get a clip words/<slug> of their own, listed in
spoken.tsv (written whole by each run) and made by make_voices.sh --missing. The result is
records/spoken/en.json and records/spoken/fil.json, which this script owns.
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unicodedata

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.join(ROOT, "tools", "demo"))
import pack_json  # noqa: E402

LANGS = {"English": "en", "Filipino": "fil"}
MISSING = re.compile(r'the text "(.*)" \((English|Filipino), records/[^)]*\) is acted on by a child')


def spoken_key(text):
    """As the app looks a label up: colour tags removed, blanks made one space, trimmed."""
    text = re.sub(r"<color=[^>]*>|</color>", "", text)
    return " ".join(text.split())


def same_words(text):
    return spoken_key(text).casefold().rstrip(".!?")


def slug(text):
    plain = unicodedata.normalize("NFKD", text).encode("ascii", "ignore").decode()
    return re.sub(r"[^a-z0-9]+", "-", plain.lower()).strip("-") or "word"


def texts_acted_on(program, pack):
    """(language, text) pairs the validator finds without a clip, on a copy whose spoken words are empty."""
    with tempfile.TemporaryDirectory() as tmp:
        copy = os.path.join(tmp, "pack")
        # Hard links, not symbolic ones: the program reads no link that leads outside its pack.
        try:
            shutil.copytree(pack, copy, copy_function=os.link)
        except OSError:
            shutil.rmtree(copy, ignore_errors=True)
            shutil.copytree(pack, copy)
        records = os.path.join(copy, "records")
        shutil.rmtree(os.path.join(records, "spoken"), ignore_errors=True)  # unlinks; the pack's stay
        os.mkdir(os.path.join(records, "spoken"))
        for lang in LANGS.values():
            with open(os.path.join(records, "spoken", lang + ".json"), "w", encoding="utf-8") as fh:
                json.dump({"type": "ScriptableSpokenWords", "texts": [], "clips": []}, fh)
        run = subprocess.run([program, "validate", copy], capture_output=True, text=True)
    found = []
    for line in run.stdout.splitlines():
        m = MISSING.search(line)
        if m:
            found.append((LANGS[m.group(2)], m.group(1).replace('\\"', '"')))
    if not found:
        sys.exit("spoken_words: the validator listed no texts; is %s the program?\n%s" % (program, run.stdout[-2000:]))
    return found


def read_words(path):
    words = {}
    with open(path, encoding="utf-8") as fh:
        for line in fh:
            if not line.strip() or line.startswith("#"):
                continue
            parts = line.rstrip("\n").split("\t")
            if len(parts) >= 3 and (len(parts) < 4 or parts[3] in ("", "1")):
                words.setdefault((parts[0], same_words(parts[2])), parts[1])
    return words


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--program", default=os.path.join(ROOT, "build", "dalawa"))
    ap.add_argument("--pack", default=os.path.join(ROOT, "content", "demo"))
    args = ap.parse_args()
    pack = os.path.abspath(args.pack)
    known = read_words(os.path.join(HERE, "words.tsv"))
    index = {lang: [] for lang in LANGS.values()}
    own, used = [], set()
    for lang, text in texts_acted_on(args.program, pack):
        clip = known.get((lang, same_words(text)))
        if clip is None:
            # A word of the other language shown on this track (a Filipino word in an English
            # lesson) is best said by the voice that reads its spelling.
            other = next(l for l in LANGS.values() if l != lang)
            if (other, same_words(text)) in known:
                clip = "../%s/%s" % (other, known[(other, same_words(text))])
        if clip is None:
            base = "words/" + slug(text)
            clip, n = base, 2
            while (lang, clip) in used:
                clip, n = "%s-%d" % (base, n), n + 1
            own.append((lang, clip, spoken_key(text)))
        used.add((lang, clip))
        index[lang].append((spoken_key(text), os.path.normpath(lang + "/" + clip)))

    tsv = os.path.join(HERE, "spoken.tsv")
    with open(tsv, "w", encoding="utf-8") as fh:
        fh.write("# Written by spoken_words.py: the spoken words that words.tsv does not already speak.\n")
        for lang, clip, text in sorted(own):
            fh.write("%s\t%s\t%s\n" % (lang, clip, text))
    # Clips of words no longer shown go, so the pack does not grow with leftovers.
    wanted = {os.path.join(pack, "clips", lang, clip + ".ogg") for lang, clip, _ in own}
    for lang in LANGS.values():
        folder = os.path.join(pack, "clips", lang, "words")
        for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
            if os.path.join(folder, name) not in wanted:
                os.remove(os.path.join(folder, name))
    subprocess.run(["bash", os.path.join(HERE, "make_voices.sh"), "--missing", tsv, pack], check=True)

    os.makedirs(os.path.join(pack, "records", "spoken"), exist_ok=True)
    for lang, entries in index.items():
        entries.sort()
        with open(os.path.join(pack, "records", "spoken", lang + ".json"), "w", encoding="utf-8") as fh:
            fh.write(pack_json.dumps({"type": "ScriptableSpokenWords", "texts": [t for t, _ in entries],
                                      "clips": [c for _, c in entries]}))
    print("spoken_words: %d texts, %d clips of their own" % (sum(len(e) for e in index.values()), len(own)))


if __name__ == "__main__":
    main()
