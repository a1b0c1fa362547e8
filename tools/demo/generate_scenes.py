#!/usr/bin/env python3
"""Writes the demo pack's navigation screens, placeholder activity scenes, lessons, manager resources
and build list from the tables below, so that the many small scenes stay consistent.

Run it again after changing a table: python3 tools/demo/generate_scenes.py
It owns build.json and the folders in OWNED, and nothing else: each run rewrites them whole and
removes the files it no longer makes. A scene written by hand in scenes/ (scenes/NAME.json) takes
the place of the generated one of the same name: the build list names it, and the generated file
disappears at the next run. With --out DIR the files go to DIR instead of the pack (the pack is
still read, for its hand-written scenes and guide records); tests compare that with the pack.
--pack DIR works on another pack than content/demo.
"""
import argparse
import json
import os
import shutil
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import corner_scene  # noqa: E402
import pack_json  # noqa: E402

SOURCE = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
PACK = os.path.join(SOURCE, "content", "demo")

# The scene catalogue's built-in entries, the data file the program is built with: the pack is laid
# out by them (which screen shows a lesson, which build indices lead Home to which screen), so the
# program and the pack never disagree, and nothing here repeats them.
with open(os.path.join(SOURCE, "src", "core", "SceneCatalogue.json"), encoding="utf-8") as _f:
    CATALOGUE = json.load(_f)
# The sub-selection screens in the catalogue's order, each with the first and last FAP lesson it shows.
SUB_SCREEN_LESSONS = {e["name"]: tuple(e["lessons"]) for e in CATALOGUE["scenes"] if "lessons" in e}
# The build indices whose Home leads to a selection screen, by that screen's build index.
HOME_RANGES = {h["home"]: tuple(h["buildIndices"]) for h in CATALOGUE["homes"]}

# Folders of the pack that only this script writes, and its single file.
OWNED = ["scenes/generated", "records/flows", "resources/Prefabs/Managers"]
OWNED_FILES = ["build.json"]

# The shared activity frame: camera, Back, Home, instructions, guide, end and feedback panels.
FRAME = "UI/ActivityFrame"

# Build list: 0 first scene, 1 main selection, 2 FAP selection, 3 CSP selection, then the activity
# scenes whose Home leads to the FAP screen and those whose Home leads to the CSP screen (filling the
# catalogue's ranges of build indices for the two), then the sub-selection screens and the other
# scenes loaded by name.
SELECTION_SCREENS = ["Start", "MainSelection", "FAPSelectionScreen", "CSPSelectionScreen"]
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
BY_NAME = list(SUB_SCREEN_LESSONS) + [
    "DebugginScene", "Fap4_1_Play", "Fap4_2_Play", "Csp4_1_Play", "Csp4_2_Play", "Presentation", "SongSheet",
    "FeelingCheck", "FapPlacesToExplore", "CspPlacesToExplore", "Fap4_3_Explore", "Csp1_2_Explore", "PlayerPicker",
    "GrownUpsGate", "GrownUps"]


def build_order():
    """The build list's scene names, each activity where the catalogue's ranges send its Home."""
    order = SELECTION_SCREENS + FAP_ACTIVITIES + CSP_ACTIVITIES + BY_NAME
    for screen, activities in (("FAPSelectionScreen", FAP_ACTIVITIES), ("CSPSelectionScreen", CSP_ACTIVITIES)):
        first, last = HOME_RANGES[order.index(screen)]
        assert order[first:last + 1] == activities, \
            "the %s activities must fill build indices %d to %d, the catalogue's range for it" % (screen, first, last)
    return order


# Lessons: (record id, track is FAP, lesson index, card label, scenes). The screen that shows a
# lesson's card is the catalogue's (lesson_screen).
LESSONS = [
    ("flows/FAP1", True, 1, "Lesson 1", ["MCOneImageThreeChoices", "DragToBasketGame", "MemoryGame"]),
    ("flows/FAP2", True, 2, "Lesson 2", ["FlashingCards"]),
    ("flows/FAP3", True, 3, "Lesson 3", ["MCOneImageTwoChoices", "MCOneImageTwoChoices"]),
    ("flows/FAP601", True, 601, "Lesson 6.1", ["MatchingWordsToImageGame"]),
    ("flows/FAP701", True, 701, "Lesson 7.1", ["SpinTheWheel"]),
    ("flows/FAP3001", True, 3001, "Lesson 30.1", ["SelectTheCorrectImages", "TouchTheImages"]),
    ("flows/CSP43", False, 43, "Aralin 43", ["Story", "StepByStep", "Story"]),
    # The talk about a sunny morning, then a question about it (the reflection has no CSP 2 slot).
    ("flows/CSP2", False, 2, "Aralin 2", ["Conversation", "MCQuestionnaireThreeChoices"]),
    ("flows/CSP23", False, 23, "Aralin 23", ["ReflectionGame"]),
    ("flows/FAP5", True, 5, "Lesson 5", ["MCOneImageTwoChoices", "MCOneImageTwoChoices"]),
    ("flows/FAP9", True, 9, "Lesson 9", ["MCOneImageThreeChoices"]),
    ("flows/FAP10", True, 10, "Lesson 10", ["ReflectionGame", "SelectTheCorrectImages"]),
    ("flows/FAP36", True, 36, "Lesson 36", ["Story", "StepByStep"]),
    ("flows/FAP702", True, 702, "Lesson 7.2", ["MCOneImageThreeChoices", "MCOneImageThreeChoices"]),
    ("flows/CSP3", False, 3, "Aralin 3", ["MCOneImageTwoChoices"]),
    ("flows/CSP21", False, 21, "Aralin 21", ["MCOneImageTwoChoices", "MCOneImageThreeChoices"]),
    ("flows/FAP8", True, 8, "Lesson 8", ["DragToBasketGame"]),
    ("flows/CSP4", False, 4, "Aralin 4", ["DragToBasketGame", "MCOneQuestionThreeImages"]),
    ("flows/FAP24", True, 24, "Lesson 24", ["DragToColumnsGame"]),
    ("flows/CSP10", False, 10, "Aralin 10", ["DragToColumnsGame"]),
    ("flows/FAP4", True, 4, "Lesson 4", ["MCOneQuestionTwoImage", "MCOneQuestionThreeImages"]),
    ("flows/CSP18", False, 18, "Aralin 18", ["MCOneQuestionTwoImage"]),
    ("flows/FAP41", True, 41, "Lesson 41", ["Fap4_1_Play", "Fap4_2_Play", "Fap4_3_Explore"]),
    ("flows/CSP41", False, 41, "Aralin 41", ["Csp4_1_Play", "Csp4_2_Play"]),
    ("flows/FAP17", True, 17, "Lesson 17", ["MCQuestionnaireThreeChoices", "MCQuestionnaireThreeChoices"]),
    ("flows/FAP28", True, 28, "Lesson 28", ["MCQuestionnaireTwoChoices", "MCQuestionnaireTwoChoices"]),
    ("flows/CSP13", False, 13, "Aralin 13", ["SpinTheWheel"]),
    ("flows/CSP7", False, 7, "Aralin 7", ["MCQuestionnaireThreeChoices", "MCQuestionnaireTwoChoices", "MemoryGame"]),
    ("flows/CSP12", False, 12, "Aralin 12", ["SelectTheCorrectImages"]),
    ("flows/FAP12", True, 12, "Lesson 12", ["FlashingCards", "MemoryGame"]),
    ("flows/CSP14", False, 14, "Aralin 14", ["FlashingCards"]),
    ("flows/FAP18", True, 18, "Lesson 18", ["Conversation", "ConversationGame"]),
    ("flows/CSP9", False, 9, "Aralin 9", ["ConversationGame"]),
    ("flows/FAP14", True, 14, "Lesson 14", ["Presentation", "SongWithLyrics", "SongSheet"]),
    ("flows/CSP1", False, 1, "Aralin 1", ["Presentation", "SongWithLyrics"]),
    ("flows/FAP37", True, 37, "Lesson 37", ["OrganizeTheItemsGame", "OrganizeTheItemsGame"]),
    ("flows/FAP22", True, 22, "Lesson 22", ["OrganizeTheWordsGame", "OrganizeTheWordsGame"]),
    ("flows/CSP5", False, 5, "Aralin 5", ["OrganizeTheItemsGame", "OrganizeTheWordsGame"]),
    # Letter tiles: FAP 21 plays the English slot Fap21; every CSP lesson plays Fap22_2, which holds
    # the Filipino words (so the FAP lessons the table does not name, which play it too, list none).
    ("flows/FAP21", True, 21, "Lesson 21", ["ScrabbleGame"]),
    ("flows/CSP22", False, 22, "Aralin 22", ["ScrabbleGame"]),
    ("flows/FAP11", True, 11, "Lesson 11", ["FapPlacesToExplore", "Fap1_DragToFields", "FeelingCheck"]),
    ("flows/CSP11", False, 11, "Aralin 11", ["CspPlacesToExplore", "Fap1_DragToFields", "FeelingCheck"]),
    ("flows/FAP13", True, 13, "Lesson 13", ["Csp1_DragToFields"]),
    ("flows/CSP16", False, 16, "Aralin 16", ["Csp1_DragToFields"]),
    ("flows/FAP25", True, 25, "Lesson 25", ["MatchingWordsToImageGame", "MatchingImageToImageGame", "Csp1_2_Explore",
                                              "Fap2_DragToFields"]),
    ("flows/CSP6", False, 6, "Aralin 6", ["Csp1_2_Explore", "MatchingImageToImageGame"]),
    ("flows/CSP8", False, 8, "Aralin 8", ["CSP8_DragToFields", "MatchingImageToImageGame"]),
    ("flows/CSP35", False, 35, "Aralin 35", ["MatchingWordsToImageGame", "MatchingWordsToImageGame"]),
]

# What each lesson's card shows and says: a short title in the track's language, a picture, and the
# clip of the title (tools/voices/words.tsv, "lessons/<flow name>"). A lesson without an entry keeps
# its caption only.
LESSON_TITLES = {
    "flows/FAP1": ("Fruit and animals", "things/apple"),
    "flows/FAP2": ("Flash cards", "things/book"),
    "flows/FAP3": ("Words", "things/ball"),
    "flows/FAP4": ("Find the picture", "things/bird"),
    "flows/FAP5": ("Two words", "things/egg"),
    "flows/FAP8": ("Fruit basket", "things/basket"),
    "flows/FAP9": ("What is this?", "things/cat"),
    "flows/FAP10": ("Think about it", "things/happy"),
    "flows/FAP13": ("My body", "body/head"),
    "flows/FAP12": ("Cards and pairs", "things/bee"),
    "flows/FAP17": ("Questions", "things/sun"),
    "flows/FAP24": ("Sort them", "things/dog"),
    "flows/FAP28": ("Two choices", "things/fish"),
    "flows/FAP36": ("Story time", "things/moon"),
    "flows/FAP41": ("Play and choose", "things/banana"),
    "flows/FAP601": ("Match the words", "things/tree"),
    "flows/FAP22": ("Words in order", "things/sunrise"),
    "flows/FAP37": ("In order", "things/seedling"),
    "flows/FAP701": ("Spin the wheel", "family/mother"),
    "flows/FAP702": ("Name it", "things/car"),
    "flows/FAP3001": ("Tap the pictures", "things/shoe"),
    "flows/FAP21": ("Letter tiles", "things/rainbow"),
    "flows/CSP16": ("Aking katawan", "body/head"),
    "flows/CSP2": ("Usapan", "things/happy"),
    "flows/CSP3": ("Dalawang salita", "things/egg"),
    "flows/CSP4": ("Basket ng prutas", "things/basket"),
    "flows/CSP5": ("Ayusin", "things/sunrise"),
    "flows/CSP7": ("Mga tanong", "things/sun"),
    "flows/CSP10": ("Pangkatin", "things/dog"),
    "flows/CSP12": ("Piliin ang tama", "things/cat"),
    "flows/CSP13": ("Paikutin ang gulong", "family/father"),
    "flows/CSP14": ("Mga kard", "things/bird"),
    "flows/CSP18": ("Alin ang tama?", "things/fish"),
    "flows/CSP21": ("Ano ito?", "things/ball"),
    "flows/CSP22": ("Mga titik", "things/monkey"),
    "flows/CSP23": ("Pag-isipan", "things/flower"),
    "flows/CSP41": ("Maglaro at pumili", "things/banana"),
    "flows/CSP43": ("Kuwento", "things/book"),
    "flows/FAP14": ("Sing a song", "things/note"),
    "flows/FAP18": ("Let us talk", "people/girl"),
    "flows/CSP1": ("Umawit tayo", "things/note"),
    "flows/CSP9": ("Mag-usap tayo", "people/boy"),
    "flows/FAP11": ("Places and feelings", "things/school"),
    "flows/CSP11": ("Mga lugar at damdamin", "things/school"),
    "flows/FAP25": ("What goes together?", "things/monkey"),
    "flows/CSP6": ("Kapares", "things/rabbit"),
    "flows/CSP8": ("Hanapin ang anino", "things/house"),
    "flows/CSP35": ("Salita at larawan", "things/tree"),
}


def lesson_screen(is_fap, index):
    """The selection screen that shows a lesson's card, where its end returns: the sub-selection screen
    whose lessons hold a FAP lesson, else the track's screen."""
    if is_fap:
        for name, (first, last) in SUB_SCREEN_LESSONS.items():
            if first <= index <= last:
                return name
        return "FAPSelectionScreen"
    return "CSPSelectionScreen"


def title_clip(rid):
    """The clip of a lesson's title, in the track's language."""
    name = rid.split("/")[-1]
    return ("clips/en/lessons/" if name.startswith("FAP") else "clips/fil/lessons/") + name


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


def language_label(components, label_id, both):
    """Shows a label record (records/labels) in the child's language, or in both languages."""
    if label_id:
        c = {"type": "LanguageLabel", "label": label_id}
        if both:
            c["bothLanguages"] = True
        components.append(c)
    return components


def text(name, value, size, x=0, y=0, w=1600, h=160, color=INK, align="MiddleCenter", label_id=None, both=False,
         **rect_args):
    return {"name": name, "rect": rect(x, y, w, h, **rect_args),
            "components": language_label([{"type": "Text", "text": value, "fontSize": size, "color": color,
                                           "alignment": align}], label_id, both)}


def label(value, size=56, label_id=None, both=False):
    return {"name": "Label", "rect": stretch(),
            "components": language_label([{"type": "Text", "text": value, "fontSize": size, "color": INK,
                                           "alignment": "MiddleCenter"}], label_id, both)}


# The rounded shape of buttons and panels (pictures/ui/rounded.png), drawn nine-sliced so its corners
# keep their radius at every size; its colour comes from the Image's tint.
ROUNDED = {"sprite": "ui/rounded", "sliceBorder": [36, 36, 36, 44]}


def rounded(color):
    return dict({"type": "Image", "color": color}, **ROUNDED)


def button(name, tag, caption, x, y, w=420, h=150, color=BUTTON["go"], size=56, extra=None, label_id=None,
           both=False, **rect_args):
    components = [rounded(color), {"type": "Button"}, {"type": "NavigationManager"}]
    if extra:
        components.append(extra)
    return {"name": name, "tag": tag, "rect": rect(x, y, w, h, **rect_args), "components": components,
            "children": [label(caption, size, label_id, both)]}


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


OUTPUT = {}  # relative path -> data, filled by generate()


def write(relative, data):
    OUTPUT[relative] = data


# Every lesson card of every selection screen has one size and one title size, so a grown-up reads
# them alike: five columns of five rows at most, between the screen's title and its bottom row of
# buttons. The title may take two lines beside the picture; the number sits small under the picture.
CARD_COLUMNS, CARD_ROWS = 5, 5
CARD_WIDTH, CARD_HEIGHT, CARD_GAP = 356, 126, 20
CARD_TITLE_SIZE, CARD_NUMBER_SIZE = 30, 22
# The cards' top edge, 20 below the screen's title, and the top of the bottom row of buttons.
GRID_TOP, BUTTON_ROW_TOP = 350, -380
assert GRID_TOP - CARD_ROWS * CARD_HEIGHT - (CARD_ROWS - 1) * CARD_GAP >= BUTTON_ROW_TOP + CARD_GAP
assert CARD_COLUMNS * (CARD_WIDTH + CARD_GAP) - CARD_GAP <= 1920 - 60
# Inside a card: the picture and, below it, the number in a column wide enough for "Lesson 30.1";
# the title beside them, clear of the done mark centred on the card's top-right corner.
CARD_PICTURE_COLUMN, CARD_NUMBER_BOX, CARD_DONE_SIDE = 132, 30, 40
CARD_TITLE_LEFT = 8 + CARD_PICTURE_COLUMN + 6
CARD_TITLE_WIDTH = CARD_WIDTH - CARD_TITLE_LEFT - CARD_DONE_SIDE // 2 - 2


def lesson_card(rid, caption, x, y, color):
    """A lesson card: its picture at the top left with its number small below it, and its title beside
    them. The title and picture come from the flow record (the card fills them in); a lesson without a
    title shows its caption in the title's place."""
    titled = rid in LESSON_TITLES
    title = LESSON_TITLES[rid][0] if titled else caption
    side = CARD_HEIGHT - 8 - CARD_NUMBER_BOX - 8
    children = []
    if titled:
        children.append({"name": "Picture", "rect": rect(8 + (CARD_PICTURE_COLUMN - side) // 2, -8, side, side,
                                                          anchor=(0, 1), pivot=(0, 1)),
                         "components": [{"type": "Image", "preserveAspect": True, "raycastTarget": False}]})
    left, width = (CARD_TITLE_LEFT, CARD_TITLE_WIDTH) if titled else (12, CARD_WIDTH - 12 - CARD_DONE_SIDE // 2 - 2)
    children.append({"name": "Title", "rect": rect(left, 0, width, CARD_HEIGHT - 12, anchor=(0, 0.5), pivot=(0, 0.5)),
                     "components": [{"type": "Text", "text": title, "fontSize": CARD_TITLE_SIZE, "color": INK,
                                     "alignment": "MiddleCenter"}]})
    if titled:
        children.append({"name": "Number", "rect": rect(8, 6, CARD_PICTURE_COLUMN, CARD_NUMBER_BOX, anchor=(0, 0),
                                                         pivot=(0, 0)),
                         "components": [{"type": "Text", "text": caption, "fontSize": CARD_NUMBER_SIZE,
                                         "color": "#37474F", "alignment": "LowerCenter"}]})
    name = "Card" + rid.split("/")[-1][3:]  # "Card9", "Card10b": unique on the screen
    children.append(done_mark(CARD_DONE_SIDE))
    card = {"type": "SelectionCard", "flowData": rid, "doneMark": "Canvas/%s/Done" % name, "celebrationStar": "ui/star",
            "celebrationLayer": "Canvas/Celebration"}
    if titled:
        card.update({"titleText": "Canvas/%s/Title" % name, "pictureImage": "Canvas/%s/Picture" % name})
    components = [rounded(color), {"type": "Button"}, {"type": "NavigationManager"}, card]
    return {"name": name, "tag": "SelectionCard", "rect": rect(x, y, CARD_WIDTH, CARD_HEIGHT),
            "components": components, "children": children}


def done_mark(side):
    """The tick a card shows once the current player has done its lesson, hidden until the card says:
    a badge centred on the card's top-right corner, clear of the title beside it."""
    return {"name": "Done", "active": False, "rect": rect(0, 0, side, side, anchor=(1, 1)),
            "components": [{"type": "Image", "sprite": "ui/done", "preserveAspect": True, "raycastTarget": False}]}


# The screens of more FAP lessons: the title and picture of the button that opens each, also the
# screen's own title, so the child finds on the screen what the button showed.
SUB_SCREENS = {
    "FAP6SelectionScreen": ("Match words", "things/flower"),
    "FAP7SelectionScreen": ("Who and what", "family/grandmother"),
    "FAP30SelectionScreen": ("Look and tap", "things/rabbit"),
}


assert list(SUB_SCREENS) == list(SUB_SCREEN_LESSONS), "give each sub-selection screen of the catalogue a title and picture"


def sub_selection_button(name, tag, x, screen, lessons_on):
    """A button to a screen of more lessons: that screen's picture and title, and under the title a
    tick and how many of its lessons the current player has done."""
    path = "Canvas/" + name
    caption, picture = SUB_SCREENS[screen]
    flows = [lesson[0] for lesson in lessons_on.get(screen, [])]
    # In the screen's bottom row, beside Back, below the cards.
    b = button(name, tag, caption, x, -440, 420, 120, BUTTON["track"], 40)
    b["components"].append({"type": "LessonGroupProgress", "flows": flows, "countText": path + "/Count"})
    b["children"] = [
        {"name": "Picture", "rect": rect(14, 0, 96, 96, anchor=(0, 0.5), pivot=(0, 0.5)),
         "components": [{"type": "Image", "sprite": picture, "preserveAspect": True, "raycastTarget": False}]},
        text("Label", caption, 38, 62, 18, 280, 70),
        {"name": "Tick", "rect": rect(32, 8, 30, 30, anchor=(0.5, 0), pivot=(0.5, 0)),
         "components": [{"type": "Image", "sprite": "ui/done", "preserveAspect": True, "raycastTarget": False}]},
        text("Count", "0/%d" % len(flows), 28, 98, 4, 90, 38, color="#263238", align="MiddleLeft",
             anchor=(0.5, 0), pivot=(0.5, 0)),
    ]
    return b


def sub_selection_buttons(lessons_on):
    """The FAP screen's buttons to its sub-selection screens, the catalogue's, in its order, in the
    bottom row beside Back. Screen "FAP<n>SelectionScreen" opens with the navigation tag
    "SubSelection<n>"."""
    assert len(SUB_SCREEN_LESSONS) <= 3, "the bottom row holds three sub-selection buttons beside Back"
    buttons = []
    for i, screen in enumerate(SUB_SCREEN_LESSONS):
        n = screen[len("FAP"):-len("SelectionScreen")]
        buttons.append(sub_selection_button("Lessons" + n, "SubSelection" + n, -330 + 460 * i, screen, lessons_on))
    return buttons


def player_picker():
    """The player picker: the picker makes one card per player from the hidden template."""
    template = {"name": "Template", "active": False, "rect": rect(0, 0, 380, 460),
                "components": [rounded("#FFFFFF"), {"type": "Button"}],
                "children": [
                    {"name": "Picture", "rect": rect(0, 40, 300, 300),
                     "components": [{"type": "Image", "sprite": "ui/player", "preserveAspect": True,
                                     "raycastTarget": False}]},
                    {"name": "Name", "rect": rect(0, -170, 356, 100),
                     "components": [{"type": "Text", "text": "", "fontSize": 56, "color": INK,
                                     "alignment": "MiddleCenter", "raycastTarget": False}]},
                ]}
    return scene([camera(), canvas(BG["Start"], [
        text("Title", "Who is playing?", 66, 0, 395, 1600, 240, label_id="labels/who-is-playing", both=True),
        {"name": "Picker", "rect": stretch(),
         "components": [{"type": "PlayerPicker", "cardTemplate": "Canvas/Picker/Cards/Template",
                         "cardsArea": "Canvas/Picker/Cards", "title": "labels/who-is-playing"}],
         "children": [{"name": "Cards", "rect": rect(0, -35, 1860, 600), "children": [template]}]},
        back_to_start("Canvas/Picker", "PlayerPicker"),
        button("Guest", "Guest", "Guest", 745, -440, 340, 150, BUTTON["nav"], 40, label_id="labels/guest", both=True),
    ])])


def back_to_start(target, component):
    """A Back button to the first scene, in both languages; its tag lets the back key find it."""
    return {"name": "Back", "tag": "Back", "rect": rect(-745, -440, 340, 150),
            "components": [rounded(BUTTON["nav"]), {"type": "Button", "onClick": [call(target, component, "Back")]}],
            "children": [label("Back", 40, "labels/back", both=True)]}


def grown_ups_gate():
    """The gate in front of the grown-ups' corner: hold the button, then tap the number in words."""
    gate = "Canvas/Gate"
    digits = []
    for i in range(4):
        digits.append({"name": "Digit%d" % (i + 1), "rect": rect((i - 1.5) * 280, -90, 220, 220),
                       "components": [rounded(BUTTON["track"]),
                                      {"type": "Button", "onClick": [call(gate, "GrownUpsGate", "ChooseDigit", i)]}],
                       "children": [label("", 110)]})
    return scene([camera(), canvas(BG["Start"], [
        text("Title", "For grown-ups", 66, 0, 395, 1600, 240, label_id="labels/grown-ups-gate", both=True),
        {"name": "Gate", "rect": stretch(),
         "components": [{"type": "GrownUpsGate", "holdButton": gate + "/HoldStep/Hold",
                         "holdFill": gate + "/HoldStep/Bar/Fill", "holdStep": gate + "/HoldStep",
                         "numberStep": gate + "/NumberStep", "hint": gate + "/HoldStep/Hint",
                         "wrongMessage": gate + "/Wrong", "prompt": gate + "/NumberStep/Prompt",
                         "promptLabel": "labels/tap-the-number",
                         "digitButtons": [gate + "/NumberStep/Digit%d" % (i + 1) for i in range(4)]}],
         "children": [
             {"name": "HoldStep", "rect": stretch(), "children": [
                 text("Instruction", "Hold the button for three seconds", 46, 0, 185, 1600, 170,
                      label_id="labels/hold-three-seconds", both=True),
                 {"name": "Hold", "rect": rect(0, -35, 420, 210), "components": [rounded(BUTTON["go"])],
                  "children": [
                      {"name": "Icon", "rect": rect(30, 0, 110, 110, anchor=(0, 0.5), pivot=(0, 0.5)),
                       "components": [{"type": "Image", "sprite": "ui/lock", "preserveAspect": True,
                                       "raycastTarget": False}]},
                      text("Label", "Hold", 48, 70, 0, 260, 190, label_id="labels/hold", both=True)]},
                 {"name": "Bar", "rect": rect(0, -190, 640, 44), "components": [rounded("#CFD8DC")],
                  "children": [{"name": "Fill", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5],
                                                         "anchoredPosition": [0, 0], "sizeDelta": [0, 0]},
                                "components": [{"type": "Image", "color": "#66BB6A", "raycastTarget": False}]}]},
                 text("Hint", "Keep holding", 46, 0, -290, 1000, 170, label_id="labels/keep-holding", both=True)
                 | {"active": False},
             ]},
             {"name": "NumberStep", "active": False, "rect": stretch(), "children": [
                 text("Prompt", "", 56, 0, 175, 1600, 210)] + digits},
             text("Wrong", "That is not it", 46, 0, -290, 1000, 170, label_id="labels/not-it", both=True)
             | {"active": False},
         ]},
        back_to_start(gate, "GrownUpsGate"),
    ])])


def card_grid(lessons, csp):
    """The screen's lesson cards in lesson-number order, as a grown-up looks for them, row by row
    from the top; a screen of few cards centres its one row."""
    n = len(lessons)
    assert n <= CARD_COLUMNS * CARD_ROWS, \
        "a selection screen holds at most %d lesson cards; move some to a sub-selection screen" % (CARD_COLUMNS * CARD_ROWS)
    cards = []
    for i, (rid, _is_fap, _index, caption, _scenes) in enumerate(sorted(lessons, key=lambda l: l[2])):
        col, row = i % CARD_COLUMNS, i // CARD_COLUMNS
        x = (col - (min(CARD_COLUMNS, n) - 1) / 2) * (CARD_WIDTH + CARD_GAP)
        y = GRID_TOP - CARD_HEIGHT / 2 - row * (CARD_HEIGHT + CARD_GAP)
        cards.append(lesson_card(rid, caption, x, y, BUTTON["cardcsp" if csp else "card"]))
    return cards


def celebration_layer():
    """The layer of a lesson's end: hidden until the card of the lesson just finished shows it over the
    screen (a light shade, the card in front, its stars). It takes no touch."""
    return {"name": "Celebration", "active": False, "rect": stretch(),
            "components": [{"type": "Image", "color": "#10202A40", "raycastTarget": False}]}


def selection_screen(title, background, lessons, csp, extra_buttons):
    return scene([camera(), canvas(background, [text("Title", title, 80, 0, 440, 1400, 140)] + card_grid(lessons, csp) +
                                   extra_buttons + [celebration_layer(), settings_panel(background)])])


def activity_scene(background, field):
    """An activity scene: the shared frame and the playing field's own canvas, drawn below the frame's
    buttons and panels."""
    c = canvas(background, field)
    # A scene may serve lessons of both tracks: it takes the colour of the lesson's.
    c["children"][0]["components"].append({"type": "TrackColour", "fapColor": BG["ACT_FAP"], "cspColor": BG["ACT_CSP"]})
    return scene([{"prefab": FRAME}, c])


def placeholder(name, fap):
    """An activity not made yet: nothing to play, so its end panel (the frame's) shows from the start
    and its Next goes on. The note sits in the free band at the bottom, under the panel's shade."""
    return activity_scene(BG["ACT_FAP" if fap else "ACT_CSP"], [
        text("Note", "This activity is still being made. Tap Next to go on.", 44, 60, -455, 1400, 150,
             label_id="labels/placeholder")])


def grown_ups_button():
    """The small button of the first screen's bottom-left corner that opens the grown-ups' gate."""
    b = button("GrownUps", "GrownUpsGate", "Grown-ups", 30, 30, 330, 120, BUTTON["nav"], 30,
               anchor=(0, 0), pivot=(0, 0))
    b["children"] = [
        {"name": "Icon", "rect": rect(16, 0, 76, 76, anchor=(0, 0.5), pivot=(0, 0.5)),
         "components": [{"type": "Image", "sprite": "ui/lock", "preserveAspect": True, "raycastTarget": False}]},
        text("Label", "Grown-ups", 30, 100, 0, 220, 110, label_id="labels/grown-ups", both=True,
             anchor=(0, 0.5), pivot=(0, 0.5)),
    ]
    return b


def track_button(name, tag, acronym, x, y, color, picture, label_id):
    """A track button: the track's picture and its title in both languages (the track's short name
    is for authors, not shown to the child)."""
    b = button(name, tag, acronym, x, y, 540, 420, color, 56, label_id=label_id, both=True)
    b["children"] = [
        {"name": "Picture", "rect": rect(0, 100, 170, 170),
         "components": [{"type": "Image", "sprite": picture, "preserveAspect": True, "raycastTarget": False}]},
        text("Label", acronym, 46, 0, -55, 500, 180, label_id=label_id, both=True),
    ]
    return b


def player_badge():
    """Who is playing, top left of the track screen; a tap goes back to the first screen to change."""
    path = "Canvas/Player"
    # Tagged "Back": the back key on the track screen goes to the first screen too.
    return {"name": "Player", "tag": "Back", "rect": rect(-720, 440, 400, 130),
            "components": [rounded("#FFFFFF"), {"type": "Button", "onClick": [call(path, "CurrentPlayerBadge", "ChangePlayer")]},
                           {"type": "CurrentPlayerBadge", "picture": path + "/Picture", "nameText": path + "/Name",
                            "guestPicture": "ui/guest", "guestName": "labels/guest"}],
            "children": [
                {"name": "Picture", "rect": rect(-130, 0, 106, 106),
                 "components": [{"type": "Image", "preserveAspect": True, "raycastTarget": False}]},
                text("Name", "", 36, 60, 0, 260, 124, align="MiddleLeft"),
            ]}


def op_button(name, caption, x, y, w, h, color, calls, size=44, label_id=None):
    """A button that calls bound operations (no navigation tag)."""
    return {"name": name, "rect": rect(x, y, w, h),
            "components": [rounded(color), {"type": "Button", "onClick": calls}],
            "children": [label(caption, size, label_id)]}


def call(target, component, op, arg=None):
    c = {"target": target, "component": component, "op": op}
    if arg is not None:
        c["arg"] = arg
    return c


def panel(name, x, y, w, h, color, children=None):
    o = {"name": name, "rect": rect(x, y, w, h), "components": [rounded(color)]}
    if children:
        o["children"] = children
    return o


def volume_slider(name, path, op, x, y):
    """A slider over 0..1 whose value change calls the settings operation with the slider itself. The
    handle moves inside an area inset by half its width, so at either end it stays on its track."""
    return {"name": name, "rect": rect(x, y, 560, 56),
            "components": [rounded("#CFD8DC"),
                           {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 1,
                            "fillRect": path + "/Fill", "handleRect": path + "/HandleArea/Handle",
                            "onValueChanged": [call("Canvas/Settings", "PelkoGameSettings", op, path)]}],
            "children": [
                {"name": "Fill", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0, 0.5],
                                          "anchoredPosition": [0, 0], "sizeDelta": [0, 0]},
                 "components": [rounded("#4FC3F7")]},
                {"name": "HandleArea", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
                                                "anchoredPosition": [0, 0], "sizeDelta": [-80, 0]},
                 "children": [
                     {"name": "Handle", "rect": {"anchorMin": [1, 0.5], "anchorMax": [1, 0.5], "pivot": [0.5, 0.5],
                                                 "anchoredPosition": [0, 0], "sizeDelta": [80, 100]},
                      "components": [rounded("#0277BD")]}]},
            ]}


def gear():
    """The gear picture of the sound settings button."""
    return [{"name": "Icon", "rect": stretch(),
             "components": [{"type": "Image", "sprite": "ui/gear", "preserveAspect": True, "raycastTarget": False}]}]


def settings_panel(background):
    """The gear button and the hidden sound panel of the selection screens (the last child, drawn on top)."""
    box = "Canvas/Settings/Panel/Box"
    return {"name": "Settings", "rect": stretch(),
            "components": [{"type": "PelkoGameSettings", "bgmSlider": box + "/MusicSlider",
                            "voSlider": box + "/VoiceSlider", "audioPanel": "Canvas/Settings/Panel"}],
            "children": [
                {"name": "Gear", "rect": rect(850, 440, 130, 130),
                 "components": [{"type": "Image", "color": "#FFFFFF00"},
                                {"type": "Button", "onClick": [call("Canvas/Settings", "PelkoGameSettings", "ShowSettings")]}],
                 "children": gear()},
                {"name": "Panel", "active": False, "rect": stretch(), "children": [
                    # Swallows taps, so nothing behind the open panel reacts.
                    {"name": "Shade", "rect": stretch(), "components": [{"type": "Image", "color": "#263238A0"}]},
                    panel("Box", 0, 0, 1100, 680, "#FFFFFF", [
                        text("Title", "Sound", 80, 0, 240, 900, 120, label_id="labels/sound"),
                        text("MusicLabel", "Music", 46, -320, 90, 440, 100, align="MiddleRight", label_id="labels/music"),
                        volume_slider("MusicSlider", box + "/MusicSlider", "BGMSlider", 210, 90),
                        text("VoiceLabel", "Voices and sounds", 46, -320, -50, 440, 100, align="MiddleRight",
                             label_id="labels/voices"),
                        volume_slider("VoiceSlider", box + "/VoiceSlider", "VOSlider", 210, -50),
                        op_button("Close", "Done", 0, -230, 320, 130, BUTTON["next"],
                                  [call("Canvas/Settings", "PelkoGameSettings", "HideSettings")], 60, "labels/done"),
                    ]),
                ]},
            ]}


def guide_records():
    """The guide records of the pack, FAP then CSP, each by lesson number."""
    found = {"FAP": [], "CSP": []}
    root = os.path.join(PACK, "records")
    for folder, _dirs, files in os.walk(root):
        for f in files:
            if not f.endswith(".json"):
                continue
            path = os.path.join(folder, f)
            with open(path, encoding="utf-8") as fh:
                data = json.load(fh)
            if data.get("type") != "ScriptableActivityInformation":
                continue
            rid = os.path.relpath(path, root)[:-len(".json")].replace(os.sep, "/")
            track = "FAP" if data.get("FAP") else "CSP" if data.get("CSP") else None
            if track:
                found[track].append((data.get("activityNumber", 0), rid))
    return [rid for _n, rid in sorted(found["FAP"])], [rid for _n, rid in sorted(found["CSP"])]


def browser_scene():
    """The activity browser: every picture record of the pack (the browser fills its empty list from the
    pack), both names, the counter and the voice-overs; the guide records of both tracks side by side."""
    fap, csp = guide_records()
    gm = "Canvas/Browser"
    dbg = lambda op: [call(gm, "DebuggingGM", op)]
    return scene([camera(), canvas(BG["SUB"], [
        # An author's tool, and it says so: a grown-up who lands here knows it is not a lesson.
        text("Title", "Activity browser", 64, -480, 480, 900, 90),
        text("Subtitle", "For content authors: every picture, word and guide of the pack", 28, -480, 415, 900, 50,
             color="#607D8B"),
        # The guide panel comes before the browser, so that the browser's first record is what shows.
        {"name": "Guide", "rect": rect(470, 60, 900, 820),
         "components": [{"type": "GuideHandler", "guidePanel": "Canvas/Guide",
                         "guideText": "Canvas/Guide/GuideBox/Text", "activityText": "Canvas/Guide/ActivityBox/Text",
                         "scriptableActivitiesFAP": fap, "scriptableActivitiesCSP": csp,
                         # Both texts in the other language, for a grown-up who reads only that one.
                         "languageButton": "Canvas/Guide/Language", "languageButtonText": "Canvas/Guide/Language/Label",
                         "languageCaption": "labels/guide-language"}],
         "children": [
             text("GuideTitle", "Guide", 44, -130, 370, 600, 70, align="MiddleLeft"),
             op_button("Language", "In English", 320, 380, 230, 96, BUTTON["track"], [], 30),
             # Room for the longest guide, four lines that wrap to six in Filipino.
             panel("GuideBox", 0, 150, 880, 350, "#FFFFFF", [
                 text("Text", "", 28, 0, 0, 840, 330, align="UpperLeft")]),
             text("ActivityTitle", "Activities", 44, 0, -62, 860, 70, align="MiddleLeft"),
             panel("ActivityBox", 0, -220, 880, 240, "#FFFFFF", [
                 text("Text", "", 28, 0, 0, 840, 220, align="UpperLeft")]),
         ]},
        {"name": "Browser", "rect": rect(-480, 0, 900, 1080),
         "components": [{"type": "DebuggingGM", "allImageAssets": [],
                         "englishText": gm + "/English", "tagalogText": gm + "/Filipino",
                         "numberOfAsset": gm + "/Counter", "assetImage": gm + "/Picture"}],
         "children": [
             text("Counter", "", 60, 0, 360, 600, 90),
             {"name": "Picture", "rect": rect(0, 110, 380, 380),
              "components": [{"type": "Image", "preserveAspect": True}]},
             text("EnglishCaption", "English", 36, -300, -140, 240, 80, color="#607D8B", align="MiddleRight"),
             text("English", "", 60, 120, -140, 560, 90, align="MiddleLeft"),
             text("FilipinoCaption", "Filipino", 36, -300, -230, 240, 80, color="#607D8B", align="MiddleRight"),
             text("Filipino", "", 60, 120, -230, 560, 90, color="#AD1457", align="MiddleLeft"),
             op_button("Prev", "Prev", -280, -350, 240, 110, BUTTON["nav"], dbg("LoadPrevAsset")),
             op_button("Play", "Play", 0, -350, 240, 110, BUTTON["go"], dbg("PlayAsset")),
             op_button("Next", "Next", 280, -350, 240, 110, BUTTON["next"], dbg("LoadNextAsset")),
             # What they act on is the lesson's session timer, so their captions name it.
             op_button("StartCount", "Start session timer", -230, -468, 390, 100, BUTTON["debug"], dbg("StartCount"), 30),
             op_button("EndCount", "Stop session timer", 190, -468, 390, 100, BUTTON["debug"], dbg("EndCount"), 30),
         ]},
        op_button("PrevInfo", "Prev guide", 340, -350, 260, 110, BUTTON["nav"], dbg("LoadPrevInfo"), 40),
        op_button("NextInfo", "Next guide", 620, -350, 260, 110, BUTTON["next"], dbg("LoadNextInfo"), 40),
        op_button("Quit", "Quit", 800, -468, 240, 100, BUTTON["nav"], dbg("QuitDebugging"), 40),
    ])])


def scene_file(name):
    """The file of a scene: the hand-written one if the pack has it, else the generated one."""
    own = "scenes/%s.json" % name
    return own if os.path.exists(os.path.join(PACK, own)) else "scenes/generated/%s.json" % name


def write_scene(name, data):
    if scene_file(name).startswith("scenes/generated/"):
        write(scene_file(name), data)


def generate():
    for track in ("FAP", "CSP"):
        pictures = [p for rid, (_t, p) in LESSON_TITLES.items() if rid.startswith("flows/" + track)]
        assert len(pictures) == len(set(pictures)), "two %s lessons share a picture; give each its own" % track
    lessons_on = {}
    for lesson in LESSONS:
        lessons_on.setdefault(lesson_screen(lesson[1], lesson[2]), []).append(lesson)

    write_scene("Start", scene([
        camera(),
        {"name": "Boot", "components": [{"type": "SingletonManager"}]},
        canvas(BG["Start"], [
            text("Title", "dalawa", 200, 0, 260, 1400, 260),
            text("Subtitle", "English \u00b7 Filipino", 64, 0, 90),
            button("Start", "Start", "Start", -260, -220, 440, 230, BUTTON["go"], 60, label_id="labels/start", both=True),
            button("Guest", "Guest", "Guest", 260, -220, 440, 230, BUTTON["nav"], 60, label_id="labels/guest", both=True),
            grown_ups_button(),
            {"name": "Version", "rect": rect(-30, 20, 400, 60, anchor=(1, 0), pivot=(1, 0)),
             "components": [{"type": "Text", "text": "", "fontSize": 36, "color": "#607D8B", "alignment": "LowerRight"},
                            {"type": "VersionManager"}]},
        ]),
    ]))
    write_scene("MainSelection", scene([camera(), canvas(BG["MainSelection"], [
        text("Title", "Choose a track", 68, 0, 320, 1600, 260, label_id="labels/choose-track", both=True),
        player_badge(),
        track_button("FAP", "FSP", "FAP", -310, -60, BUTTON["track"], "ui/track-english", "labels/track-fap"),
        track_button("CSP", "CSP", "CSP", 310, -60, BUTTON["cardcsp"], "ui/track-filipino", "labels/track-csp"),
        # Back to the first screen, as the player's badge goes, where a parent looks for it.
        {"name": "Back", "rect": rect(-745, -440, 340, 150),
         "components": [rounded(BUTTON["nav"]), {"type": "Button", "onClick": [call("Canvas/Player", "CurrentPlayerBadge",
                                                                                     "ChangePlayer")]}],
         "children": [label("Back", 40, "labels/back", both=True)]},
    ])]))
    write_scene("FAPSelectionScreen", selection_screen("English lessons", BG["FAP"], lessons_on["FAPSelectionScreen"], False, [
        *sub_selection_buttons(lessons_on),
        button("Back", "BackSelection", "Back", -760, -440, 300, 120, BUTTON["nav"], label_id="labels/back"),
    ]))
    write_scene("CSPSelectionScreen", selection_screen("Mga aralin sa Filipino", BG["CSP"], lessons_on["CSPSelectionScreen"], True, [
        button("Back", "BackSelection", "Back", -760, -440, 300, 120, BUTTON["nav"], label_id="labels/back"),
    ]))
    for name, (title, _picture) in SUB_SCREENS.items():
        write_scene(name, selection_screen(title, BG["SUB"], lessons_on.get(name, []), False, [
            button("Back", "SubSelectionBack", "Back", -760, -440, 300, 120, BUTTON["nav"], label_id="labels/back"),
        ]))
    write_scene("DebugginScene", browser_scene())
    write_scene("GrownUps", corner_scene.corner_scene(sys.modules[__name__]))
    write_scene("PlayerPicker", player_picker())
    write_scene("GrownUpsGate", grown_ups_gate())
    for name in FAP_ACTIVITIES:
        write_scene(name, placeholder(name, True))
    for name in CSP_ACTIVITIES:
        write_scene(name, placeholder(name, False))

    order = build_order()
    write("build.json", {"scenes": [{"index": i, "name": n, "file": scene_file(n)} for i, n in enumerate(order)]})

    for rid, is_fap, index, _caption, scenes in LESSONS:
        flow = {"type": "ScriptableFlow", "isFAP": is_fap, "gameFlowIndex": index, "nameOfScenesInFlow": scenes}
        if rid in LESSON_TITLES:
            title, picture = LESSON_TITLES[rid]
            flow.update({"title": title, "picture": picture, "titleVoiceOver": title_clip(rid)[len("clips/"):]})
        write("records/%s.json" % rid, flow)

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


def save(out):
    """Writes what generate() made under out, and removes what it no longer makes from the owned folders."""
    for folder in OWNED:
        shutil.rmtree(os.path.join(out, folder), ignore_errors=True)
    for relative, data in sorted(OUTPUT.items()):
        path = os.path.join(out, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(pack_json.dumps(data))


def main(argv):
    parser = argparse.ArgumentParser(description="Writes the generated files of the demo pack.")
    parser.add_argument("--pack", help="the pack to read and write (default: the demo pack)")
    parser.add_argument("--out", help="write into this folder instead of the pack")
    args = parser.parse_args(argv)
    global PACK
    PACK = os.path.abspath(args.pack or PACK)
    generate()
    assert all(any(r.startswith(f + "/") for f in OWNED) or r in OWNED_FILES for r in OUTPUT), "writes outside OWNED"
    save(args.out or PACK)


if __name__ == "__main__":
    main(sys.argv[1:])
