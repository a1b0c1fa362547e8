#!/usr/bin/env python3
"""Writes the demo pack's navigation screens, placeholder activity scenes, lessons and manager
resources from the tables below, so that the many small scenes stay consistent.

Run it again after changing a table: python3 tools/demo/generate_scenes.py
Scenes listed in HAND_WRITTEN are real activity scenes kept by hand; the script never touches them.
"""
import json
import os

PACK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "demo")

# Activity scenes that have their own hand-written scene file.
HAND_WRITTEN = {"MCOneImageThreeChoices", "MCOneImageTwoChoices"}

# Build list: 0 first scene, 1 main selection, 2 FAP selection, 3 CSP selection, 4..22 activity
# scenes whose Home leads to the FAP screen, 23..32 to the CSP screen, then scenes loaded by name.
FAP_ACTIVITIES = [
    "MCOneImageThreeChoices", "MCOneImageTwoChoices", "MCOneQuestionThreeImages", "MCOneQuestionTwoImage",
    "MCQuestionnaireThreeChoices", "MCQuestionnaireTwoChoices", "TouchTheImages", "SelectTheCorrectImages",
    "SpinTheWheel", "DragToBasketGame", "DragToColumnsGame", "Fap1_DragToFields", "Fap2_DragToFields",
    "OrganizeTheItemsGame", "OrganizeTheWordsGame", "ScrabbleGame", "MatchingWordsToImageGame", "MemoryGame",
    "FlashingCards",
]
CSP_ACTIVITIES = [
    "Story", "StepByStep", "Conversation", "ReflectionGame", "SongWithLyrics", "MatchingImageToImageGame",
    "Csp1_DragToFields", "CSP8_DragToFields", "ConversationGame", "Csp1_1_SharePlay",
]
assert len(FAP_ACTIVITIES) == 19 and len(CSP_ACTIVITIES) == 10
BY_NAME = ["FAP6SelectionScreen", "FAP7SelectionScreen", "FAP30SelectionScreen", "DebugginScene"]

# Lessons: (record id, track is FAP, lesson index, card label, scenes, screen that shows the card).
LESSONS = [
    ("flows/FAP1", True, 1, "Lesson 1", ["MCOneImageThreeChoices", "DragToBasketGame", "MemoryGame"], "FAPSelectionScreen"),
    ("flows/FAP2", True, 2, "Lesson 2", ["FlashingCards"], "FAPSelectionScreen"),
    ("flows/FAP3", True, 3, "Lesson 3", ["MCOneImageTwoChoices", "MCOneImageTwoChoices", "ScrabbleGame"], "FAPSelectionScreen"),
    ("flows/FAP601", True, 601, "Lesson 6.1", ["MatchingWordsToImageGame", "ScrabbleGame"], "FAP6SelectionScreen"),
    ("flows/FAP628", True, 628, "Lesson 6.28", ["OrganizeTheItemsGame"], "FAP6SelectionScreen"),
    ("flows/FAP701", True, 701, "Lesson 7.1", ["SpinTheWheel"], "FAP7SelectionScreen"),
    ("flows/FAP3001", True, 3001, "Lesson 30.1", ["SelectTheCorrectImages", "TouchTheImages"], "FAP30SelectionScreen"),
    ("flows/CSP1", False, 1, "Aralin 1", ["Story", "StepByStep", "Story"], "CSPSelectionScreen"),
    ("flows/CSP2", False, 2, "Aralin 2", ["Conversation", "ReflectionGame"], "CSPSelectionScreen"),
    ("flows/FAP5", True, 5, "Lesson 5", ["MCOneImageTwoChoices", "MCOneImageTwoChoices"], "FAPSelectionScreen"),
    ("flows/FAP9", True, 9, "Lesson 9", ["MCOneImageThreeChoices"], "FAPSelectionScreen"),
    ("flows/FAP702", True, 702, "Lesson 7.2", ["MCOneImageThreeChoices", "MCOneImageThreeChoices"], "FAP7SelectionScreen"),
    ("flows/CSP3", False, 3, "Aralin 3", ["MCOneImageTwoChoices"], "CSPSelectionScreen"),
    ("flows/CSP21", False, 21, "Aralin 21", ["MCOneImageTwoChoices", "MCOneImageThreeChoices"], "CSPSelectionScreen"),
]

# Colours: calm backgrounds, strong buttons with dark text.
BG = {"Start": "#FFF4D6", "MainSelection": "#E3F2FD", "FAP": "#E8F5E9", "CSP": "#FCE4EC", "SUB": "#F3E5F5",
      "ACT_FAP": "#F1F8E9", "ACT_CSP": "#FFF3E0"}
INK = "#263238"
BUTTON = {"go": "#FFC107", "track": "#4FC3F7", "card": "#81C784", "cardcsp": "#F48FB1", "nav": "#B0BEC5",
          "next": "#66BB6A", "debug": "#CFD8DC"}


def rect(x=0, y=0, w=100, h=100, anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return {"anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "anchoredPosition": [x, y], "sizeDelta": [w, h]}


def stretch():
    return {"anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0], "sizeDelta": [0, 0]}


def text(name, value, size, x=0, y=0, w=1600, h=160, color=INK, align="MiddleCenter", **rect_args):
    return {"name": name, "rect": rect(x, y, w, h, **rect_args),
            "components": [{"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align}]}


def label(value, size=56):
    return {"name": "Label", "rect": stretch(),
            "components": [{"type": "Text", "text": value, "fontSize": size, "color": INK, "alignment": "MiddleCenter"}]}


def button(name, tag, caption, x, y, w=420, h=150, color=BUTTON["go"], size=56, extra=None, **rect_args):
    components = [{"type": "Image", "color": color}, {"type": "Button"}, {"type": "NavigationManager"}]
    if extra:
        components.append(extra)
    return {"name": name, "tag": tag, "rect": rect(x, y, w, h, **rect_args), "components": components,
            "children": [label(caption, size)]}


def camera():
    return {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
            "components": [{"type": "Camera", "orthographicSize": 5.4}]}


def canvas(background, children):
    return {"name": "Canvas", "rect": rect(0, 0, 1920, 1080),
            "components": [{"type": "Canvas", "sortingOrder": 0}],
            "children": [{"name": "Background", "rect": stretch(),
                          "components": [{"type": "Image", "color": background}]}] + children}


def scene(objects):
    return {"objects": objects}


def write(relative, data):
    path = os.path.join(PACK, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=2, ensure_ascii=False)
        f.write("\n")


def card_grid(lessons, csp):
    cards = []
    columns = 3
    for i, (rid, is_fap, index, caption, _scenes, _screen) in enumerate(lessons):
        col, row = i % columns, i // columns
        x = (col - (min(columns, len(lessons)) - 1) / 2) * 480
        y = 120 - row * 220
        cards.append(button("Card" + str(index), "SelectionCard", caption, x, y, 420, 170,
                            BUTTON["cardcsp" if csp else "card"], 60,
                            extra={"type": "SelectionCard", "flowData": rid}))
    return cards


def selection_screen(title, background, lessons, csp, extra_buttons):
    return scene([camera(), canvas(background, [text("Title", title, 90, 0, 400)] + card_grid(lessons, csp) +
                                   extra_buttons)])


def placeholder(name, fap):
    return scene([camera(), canvas(BG["ACT_FAP" if fap else "ACT_CSP"], [
        text("Title", name, 80, 0, 330),
        text("Hint", "This activity is still being made.\nTap Next to go on.", 48, 0, 80, 1400, 220),
        button("Back", "Back", "Back", -760, -420, 300, 130, BUTTON["nav"]),
        button("Home", "HomeButton", "Home", -760, 420, 300, 130, BUTTON["nav"]),
        button("Next", "NextButton", "Next", 700, -420, 360, 150, BUTTON["next"], 64),
    ])])


def main():
    lessons_on = {}
    for lesson in LESSONS:
        lessons_on.setdefault(lesson[5], []).append(lesson)

    write("scenes/Start.json", scene([
        camera(),
        {"name": "Boot", "components": [{"type": "SingletonManager"}]},
        canvas(BG["Start"], [
            text("Title", "dalawa", 200, 0, 260, 1400, 260),
            text("Subtitle", "English \u00b7 Filipino", 64, 0, 90),
            button("Start", "Start", "Start", -260, -200, 440, 170, BUTTON["go"], 72),
            button("Guest", "Guest", "Guest", 260, -200, 440, 170, BUTTON["nav"], 72),
        ]),
    ]))
    write("scenes/MainSelection.json", scene([camera(), canvas(BG["MainSelection"], [
        text("Title", "Choose a track", 96, 0, 330),
        button("FAP", "FSP", "FAP", -300, -20, 480, 260, BUTTON["track"], 96),
        button("CSP", "CSP", "CSP", 300, -20, 480, 260, BUTTON["cardcsp"], 96),
    ])]))
    write("scenes/FAPSelectionScreen.json", selection_screen("FAP lessons", BG["FAP"], lessons_on["FAPSelectionScreen"], False, [
        button("Lessons6", "SubSelection6", "Lessons 6", -480, -260, 420, 140, BUTTON["track"]),
        button("Lessons7", "SubSelection7", "Lessons 7", 0, -260, 420, 140, BUTTON["track"]),
        button("Lessons30", "SubSelection30", "Lessons 30", 480, -260, 420, 140, BUTTON["track"]),
        button("Back", "BackSelection", "Back", -760, -440, 300, 120, BUTTON["nav"]),
        button("Browser", "DebuggingButton", "Browse", 760, -440, 300, 120, BUTTON["debug"], 48),
    ]))
    write("scenes/CSPSelectionScreen.json", selection_screen("Mga aralin ng CSP", BG["CSP"], lessons_on["CSPSelectionScreen"], True, [
        button("Back", "BackSelection", "Back", -760, -440, 300, 120, BUTTON["nav"]),
    ]))
    for name, title in [("FAP6SelectionScreen", "FAP lessons 6"), ("FAP7SelectionScreen", "FAP lessons 7"),
                        ("FAP30SelectionScreen", "FAP lessons 30")]:
        write("scenes/%s.json" % name, selection_screen(title, BG["SUB"], lessons_on.get(name, []), False, [
            button("Back", "SubSelectionBack", "Back", -760, -440, 300, 120, BUTTON["nav"]),
        ]))
    write("scenes/DebugginScene.json", scene([camera(), canvas(BG["SUB"], [
        text("Title", "Activity browser", 90, 0, 330),
        text("Hint", "The browser of pictures and guide texts is still being made.", 48, 0, 60, 1500, 200),
        button("Back", "Start", "Back", -760, -440, 300, 120, BUTTON["nav"]),
    ])]))
    for name in FAP_ACTIVITIES:
        if name not in HAND_WRITTEN:
            write("scenes/%s.json" % name, placeholder(name, True))
    for name in CSP_ACTIVITIES:
        if name not in HAND_WRITTEN:
            write("scenes/%s.json" % name, placeholder(name, False))

    order = ["Start", "MainSelection", "FAPSelectionScreen", "CSPSelectionScreen"] + FAP_ACTIVITIES + CSP_ACTIVITIES + BY_NAME
    write("build.json", {"scenes": [{"index": i, "name": n, "file": "scenes/%s.json" % n} for i, n in enumerate(order)]})

    for rid, is_fap, index, _caption, scenes, _screen in LESSONS:
        write("records/%s.json" % rid, {"type": "ScriptableFlow", "isFAP": is_fap, "gameFlowIndex": index,
                                        "nameOfScenesInFlow": scenes})

    write("resources/Prefabs/Managers/GameManager.json", {
        "name": "GameManager", "tag": "GameManager",
        "components": [{"type": "GameManager", "defaultPlayerName": "Guest", "defaultSchoolId": "guest"}]})
    channels = [{"type": "AudioSource", "volume": 0.35, "loop": True}] + \
               [{"type": "AudioSource", "volume": 1.0} for _ in range(4)]
    write("resources/Prefabs/Managers/AudioManager.json", {
        "name": "AudioManager", "tag": "AudioManager",
        "components": channels + [{"type": "AudioManager", "bgmClip": "music/theme", "clickSFX": "sfx/click",
                                   "congratulatorySFX": "sfx/fanfare", "correctAnswerSFX": "sfx/correct",
                                   "wrongAnswerSFX": "sfx/wrong"}]})
    write("resources/Prefabs/Managers/LoadingManager.json", {
        "name": "LoadingManager", "tag": "LoadingManager", "rect": rect(0, 0, 1920, 1080),
        "components": [{"type": "Canvas", "sortingOrder": 100},
                       {"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": False},
                       {"type": "LoadingManager"}],
        "children": [{"name": "Overlay", "rect": stretch(), "components": [{"type": "Image", "color": "#1B2A35"}]}]})


if __name__ == "__main__":
    main()
