"""The grown-ups' corner scene of the demo pack ("GrownUps"), written by generate_scenes.py.

The players' list on the left (rows made from a template at run time), the chosen player's progress
on the right, the tools along the bottom, and three dialogs over everything: adding or changing a
player, removing one, and the school's sync address and key; and the chosen player's report over the whole
screen. Every text is a label record (records/labels/corner/), shown in the
language the corner's own switch chooses.
"""

# The pictures a grown-up can give a player: animals and things a child knows by sight.
PICTURES = ["things/cat", "things/dog", "things/bird", "things/fish", "things/rabbit", "things/monkey",
            "things/car", "things/flower"]

BACKGROUND = "#ECEFF1"
ROW = "#B3E5FC"
WHITE = "#FFFFFF"
DANGER = "#EF9A9A"

# The corner's texts made at run time (fields of its parts), by part and label record.
TEXT_LABELS = {
    "CornerPlayers": {
        "lessonLabel": "lesson", "progressLine": "progress-line", "trackHeaderFap": "track-fap",
        "trackHeaderCsp": "track-csp", "noLessons": "no-lessons", "moreLessons": "more-lessons",
        "noJournal": "no-journal", "addTitle": "add-title", "changeTitle": "change-title", "typeName": "type-name",
        "nameTooLong": "name-too-long", "tooManyPlayers": "too-many", "notSaved": "not-saved",
        "removeAsk": "remove-ask", "removeAskAgain": "remove-ask-again", "removeLabel": "remove",
        "removeAgainLabel": "remove-again", "removed": "removed", "carryAsk": "carry-ask", "carryDone": "carry-done"},
    "CornerReport": {"reportSaved": "report-saved", "reportNotSaved": "report-not-saved"},
    "CornerSchool": {"syncBadAddress": "sync-bad-address", "syncBadKey": "sync-bad-key", "syncSaved": "sync-saved",
                     "syncNotSaved": "sync-not-saved", "syncIdle": "sync-status-idle",
                     "syncStarting": "sync-status-starting", "syncAllSent": "sync-status-sent",
                     "syncWaiting": "sync-status-waiting", "syncFailed": "sync-status-failed",
                     "syncRefused": "sync-status-refused"},
}

# The part whose operation each of the corner's buttons calls; the rest are the screen's own.
PART_OF_OP = dict(
    [(op, "CornerPlayers") for op in ("AddPlayer", "ChangePlayer", "ChoosePicture", "SaveEdit", "CancelEdit",
                                      "RemovePlayer", "ConfirmRemove", "CancelRemove", "CarryOver", "KeepApart")]
    + [(op, "CornerSchool") for op in ("OpenSync", "SaveSync", "CancelSync")]
    + [(op, "CornerReport") for op in ("SaveReportCsv", "SaveReportHtml")]
    + [("SwitchLanguage", "CornerLanguage")])


def corner_scene(g):
    """The scene, built with generate_scenes' helpers (g is that module)."""
    rect, text, call, panel, rounded, stretch = g.rect, g.text, g.call, g.panel, g.rounded, g.stretch
    corner = "Canvas/Corner"

    def op(name, caption, label_id, x, y, w, h, color, calls, size=40):
        b = g.op_button(name, caption, x, y, w, h, color, calls, size)
        b["children"] = [g.label(caption, size, label_id)]
        return b

    def on_corner(name, arg=None):
        return [call(corner, PART_OF_OP.get(name, "GrownUpsCorner"), name, arg)]

    row = {"name": "Row", "active": False, "rect": rect(-640, 300, 560, 96),
           "components": [rounded(ROW), {"type": "Button"}],
           "children": [
               {"name": "Picture", "rect": rect(-225, 0, 80, 80),
                "components": [{"type": "Image", "preserveAspect": True, "raycastTarget": False}]},
               text("Name", "", 44, 50, 0, 420, 90, align="MiddleLeft"),
           ]}
    add = op("Add", "+ Add a player", "labels/corner/add", -640, 300, 560, 96, g.BUTTON["go"], on_corner("AddPlayer"))
    detail = panel("Detail", 310, 30, 1220, 760, WHITE, [
        {"name": "Picture", "rect": rect(-510, 280, 150, 150),
         "components": [{"type": "Image", "preserveAspect": True}]},
        text("Name", "", 60, -170, 280, 500, 110, align="MiddleLeft"),
        op("Change", "Change", "labels/corner/change", 230, 280, 250, 110, g.BUTTON["track"], on_corner("ChangePlayer")),
        op("Remove", "Remove", "labels/corner/remove", 480, 280, 220, 110, DANGER, on_corner("RemovePlayer")),
        text("Fap", "", 28, -300, -100, 590, 500, align="UpperLeft"),
        text("Csp", "", 28, 300, -100, 590, 500, align="UpperLeft"),
    ])
    tools = [
        # The chosen player's report, drawn on the screen (the two after School save it as files).
        op("Report", "Report", "labels/corner/report", -708, -470, 232, 110, g.BUTTON["nav"], on_corner("OpenReport")),
        op("School", "School", "labels/corner/school", -456, -470, 232, 110, g.BUTTON["nav"], on_corner("OpenSync")),
        op("Sound", "Sound", "labels/sound", -204, -470, 232, 110, g.BUTTON["nav"],
           [call("Canvas/Settings", "PelkoGameSettings", "ShowSettings")]),
        # The activity browser, whose Quit comes back here.
        op("Browse", "Browse", "labels/corner/browse", 48, -470, 232, 110, g.BUTTON["debug"], on_corner("OpenBrowser")),
        op("ReportCsv", "Report CSV", "labels/corner/report-csv", 300, -470, 232, 110, g.BUTTON["nav"],
           on_corner("SaveReportCsv"), 34),
        op("ReportHtml", "Report HTML", "labels/corner/report-html", 552, -470, 232, 110, g.BUTTON["nav"],
           on_corner("SaveReportHtml"), 34),
        dict(op("Done", "Done", "labels/done", 804, -470, 232, 110, g.BUTTON["next"], on_corner("Leave")),
             tag="Back"),  # the back key leaves the corner too
    ]

    picture_buttons = []
    for i, picture in enumerate(PICTURES):
        picture_buttons.append({
            "name": "Picture%d" % (i + 1), "rect": rect((i - 3.5) * 150, -40, 130, 130),
            "components": [rounded("#E3F2FD"), {"type": "Button", "onClick": on_corner("ChoosePicture", i)}],
            "children": [{"name": "Picture", "rect": rect(0, 0, 104, 104),
                          "components": [{"type": "Image", "sprite": picture, "preserveAspect": True,
                                          "raycastTarget": False}]}]})
    box = corner + "/Edit/Box"
    name_field = {"name": "NameField", "rect": rect(0, 190, 800, 110),
                  "components": [rounded("#ECEFF1"),
                                 {"type": "InputField", "textComponent": box + "/NameField/Text",
                                  "placeholder": box + "/NameField/Placeholder", "characterLimit": 24,
                                  "onSubmit": on_corner("SaveEdit")}],
                  "children": [text("Text", "", 52, 0, 0, 760, 100, align="MiddleLeft"),
                               text("Placeholder", "First name", 52, 0, 0, 760, 100, color="#90A4AE",
                                    align="MiddleLeft", label_id="labels/corner/first-name")]}
    edit = {"name": "Edit", "active": False, "rect": stretch(), "children": [
        {"name": "Shade", "rect": stretch(), "components": [{"type": "Image", "color": "#263238A0"}]},
        panel("Box", 0, 0, 1320, 820, WHITE, [
            text("Title", "", 60, 0, 320, 1200, 100),
            name_field,
            text("Error", "", 34, 0, 95, 1200, 60, color="#C62828"),
            {"name": "Mark", "rect": rect(-525, -40, 146, 146), "components": [rounded(g.BUTTON["go"])]},
        ] + picture_buttons + [
            op("Cancel", "Cancel", "labels/corner/cancel", -200, -300, 320, 120, g.BUTTON["nav"], on_corner("CancelEdit"), 48),
            op("Save", "Save", "labels/corner/save", 200, -300, 320, 120, g.BUTTON["next"], on_corner("SaveEdit"), 48),
        ]),
    ]}
    school = corner + "/Sync/Box"

    def field(name, y, placeholder, label_id, limit, submit):
        return {"name": name, "rect": rect(0, y, 1000, 110),
                "components": [rounded("#ECEFF1"),
                               {"type": "InputField", "textComponent": school + "/" + name + "/Text",
                                "placeholder": school + "/" + name + "/Placeholder", "characterLimit": limit,
                                "onSubmit": on_corner(submit)}],
                "children": [text("Text", "", 44, 0, 0, 960, 100, align="MiddleLeft"),
                             text("Placeholder", placeholder, 40, 0, 0, 960, 100, color="#90A4AE",
                                  align="MiddleLeft", label_id=label_id)]}
    sync = {"name": "Sync", "active": False, "rect": stretch(), "children": [
        {"name": "Shade", "rect": stretch(), "components": [{"type": "Image", "color": "#263238A0"}]},
        panel("Box", 0, 0, 1320, 820, WHITE, [
            text("Title", "Send progress to the school", 56, 0, 320, 1200, 100, label_id="labels/corner/sync-title"),
            field("Address", 180, "School address, as in 192.168.1.20:8750", "labels/corner/sync-address", 64,
                  "SaveSync"),
            field("Key", 30, "Device key from the teacher", "labels/corner/sync-key", 40, "SaveSync"),
            text("Error", "", 34, 0, -95, 1200, 80, color="#C62828"),
            text("Status", "", 30, 0, -180, 1200, 70, color="#546E7A"),
            op("Cancel", "Cancel", "labels/corner/cancel", -200, -300, 320, 120, g.BUTTON["nav"], on_corner("CancelSync"), 48),
            op("Save", "Save", "labels/corner/save", 200, -300, 320, 120, g.BUTTON["next"], on_corner("SaveSync"), 48),
        ]),
    ]}
    remove = {"name": "RemoveDialog", "active": False, "rect": stretch(), "children": [
        {"name": "Shade", "rect": stretch(), "components": [{"type": "Image", "color": "#263238A0"}]},
        panel("Box", 0, 0, 1160, 600, WHITE, [
            text("Question", "", 48, 0, 90, 1060, 280),
            op("Keep", "Keep", "labels/corner/keep", -230, -180, 380, 130, g.BUTTON["next"], on_corner("CancelRemove"), 48),
            {"name": "Confirm", "rect": rect(230, -180, 380, 130),
             "components": [rounded(DANGER), {"type": "Button", "onClick": on_corner("ConfirmRemove")}],
             "children": [text("Label", "Remove", 44, 0, 0, 360, 120)]},
        ]),
    ]}

    # Asked once, as the first player is added: the guest's lessons, beside a tick, for the new player?
    carry = {"name": "CarryDialog", "active": False, "rect": stretch(), "children": [
        {"name": "Shade", "rect": stretch(), "components": [{"type": "Image", "color": "#263238A0"}]},
        panel("Box", 0, 0, 1160, 640, WHITE, [
            text("Question", "", 44, 0, 170, 1060, 200),
            {"name": "Tick", "rect": rect(-470, 10, 80, 80),
             "components": [{"type": "Image", "sprite": "ui/done", "preserveAspect": True, "raycastTarget": False}]},
            text("Lessons", "", 34, 50, 10, 920, 120, color="#37474F", align="MiddleLeft"),
            op("No", "Not now", "labels/corner/carry-no", -230, -200, 380, 130, g.BUTTON["nav"], on_corner("KeepApart"), 44),
            op("Yes", "Give them", "labels/corner/carry-yes", 230, -200, 380, 130, g.BUTTON["next"], on_corner("CarryOver"), 44),
        ]),
    ]}
    report = report_panel(g, corner)
    # The screen, and its parts beside it on the same object (see GrownUpsCorner.h).
    screen = {"type": "GrownUpsCorner", "language": corner, "players": corner, "report": corner, "school": corner,
              "statusText": corner + "/Status"}
    players = {"type": "CornerPlayers", "playerRowTemplate": corner + "/Row", "addButton": corner + "/Add",
               "rowSpacing": 104, "noPlayers": corner + "/NoPlayers", "detailPanel": corner + "/Detail",
               "detailPicture": corner + "/Detail/Picture", "detailName": corner + "/Detail/Name",
               "progressFap": corner + "/Detail/Fap", "progressCsp": corner + "/Detail/Csp",
               "editDialog": corner + "/Edit", "editTitle": box + "/Title",
               "nameField": box + "/NameField", "editError": box + "/Error", "pictures": PICTURES,
               "pictureButtons": [box + "/Picture%d" % (i + 1) for i in range(len(PICTURES))],
               "pictureMark": box + "/Mark", "removeDialog": corner + "/RemoveDialog",
               "removeQuestion": corner + "/RemoveDialog/Box/Question",
               "removeConfirmLabel": corner + "/RemoveDialog/Box/Confirm/Label",
               "guestPicture": "ui/guest", "guestName": "labels/guest", "changeButton": corner + "/Detail/Change",
               "removeButton": corner + "/Detail/Remove", "listBottom": -340,
               "carryDialog": corner + "/CarryDialog", "carryQuestion": corner + "/CarryDialog/Box/Question",
               "carryLessons": corner + "/CarryDialog/Box/Lessons"}
    school_part = {"type": "CornerSchool", "syncDialog": corner + "/Sync", "syncAddressField": school + "/Address",
                   "syncKeyField": school + "/Key", "syncError": school + "/Error",
                   "syncStatus": school + "/Status"}
    report_part = report["component"]
    for part in (players, school_part, report_part):
        part.update({field: "labels/corner/" + name for field, name in TEXT_LABELS.get(part["type"], {}).items()})
    components = [screen, {"type": "CornerLanguage"}, players, report_part, school_part]

    settings = g.settings_panel(BACKGROUND)
    settings["children"] = [c for c in settings["children"] if c["name"] != "Gear"]  # the Sound button opens it

    return g.scene([g.camera(), g.canvas(BACKGROUND, [
        {"name": "Corner", "rect": stretch(), "components": components, "children": [
            text("Title", "Grown-ups' corner", 64, -320, 470, 1200, 100, label_id="labels/corner/title"),
            op("Language", "Filipino", "labels/corner/other-language", 790, 470, 300, 110, g.BUTTON["track"],
               on_corner("SwitchLanguage"), 44),
            text("PlayersTitle", "Players", 48, -640, 385, 560, 70, label_id="labels/corner/players"),
            text("NoPlayers", "", 32, -640, 150, 560, 170, color="#546E7A", label_id="labels/corner/no-players"),
            row, add, detail,
            text("Status", "", 28, 310, -385, 1220, 70, color="#37474F"),
        ] + tools + [edit, remove, sync, carry, report["panel"]]},
        settings,
    ])])


# The report's table: each column's cell, as (name, heading label, x, width); the plot takes the right.
REPORT_COLUMNS = [("Lesson", "report-lesson", -840, 100), ("Done", "report-done", -730, 120),
                  ("When", "report-when", -545, 250), ("Time", "report-time", -345, 150),
                  ("Wrong", "report-wrong", -215, 110), ("Unfinished", "report-unfinished", -85, 150),
                  ("Skipped", "report-skipped", 70, 150)]
REPORT_ROW_Y, REPORT_ROW_SPACING, REPORT_ROWS = 250, 62, 8


def report_panel(g, corner):
    """The chosen player's report over the corner: a track's table a page at a time, the plot of its
    times beside the rows (made at run time by CornerReport), the track tabs, the pages and Back."""
    rect, text, call, panel, rounded, stretch = g.rect, g.text, g.call, g.panel, g.rounded, g.stretch
    box = corner + "/ReportPanel/Box"

    def on_report(name):
        return [call(corner, "CornerReport", name)]

    def op(name, caption, label_id, x, y, w, h, color, calls, size=40):
        b = g.op_button(name, caption, x, y, w, h, color, calls, size)
        b["children"] = [g.label(caption, size, label_id)]
        return b

    headings = [text("Heading" + name, "", 24, x, 330, w, 80, color="#37474F", label_id="labels/corner/" + label_id)
                for name, label_id, x, w in REPORT_COLUMNS]
    # A cell's place is its column's, less the row's own (the row spans the table from -890 to 150).
    row_x, row_w = -370, 1040
    row = {"name": "Row", "active": False, "rect": rect(row_x, REPORT_ROW_Y, row_w, REPORT_ROW_SPACING),
           "components": [{"type": "Image", "color": "#ECEFF1", "raycastTarget": False}],
           "children": [text(name, "", 26, x - row_x, 0, w, REPORT_ROW_SPACING, color="#263238")
                        for name, _, x, w in REPORT_COLUMNS]}
    plot_top = REPORT_ROW_Y + REPORT_ROW_SPACING / 2
    plot_bottom = plot_top - REPORT_ROW_SPACING * REPORT_ROWS - 50  # the ticks' row below the bars
    plot = {"name": "Plot", "rect": rect(535, (plot_top + plot_bottom) / 2, 690, plot_top - plot_bottom)}
    children = [
        text("Title", "", 52, -260, 430, 1200, 100, align="MiddleLeft"),
        op("Fap", "English", "labels/track-fap", 480, 430, 280, 90, g.BUTTON["track"], on_report("ShowFap"), 32),
        op("Csp", "Filipino", "labels/track-csp", 770, 430, 280, 90, g.BUTTON["track"], on_report("ShowCsp"), 32),
    ] + headings + [
        text("PlotTitle", "Time per lesson", 28, 535, 330, 690, 80, color="#37474F", label_id="labels/corner/report-plot"),
        row, plot,
        text("Nothing", "", 36, -370, 100, 1000, 200, color="#546E7A"),
        op("Previous", "<", None, -600, -330, 160, 90, g.BUTTON["nav"], on_report("PreviousPage"), 48),
        text("Page", "", 30, -390, -330, 240, 90, color="#37474F"),
        op("Next", ">", None, -180, -330, 160, 90, g.BUTTON["nav"], on_report("NextPage"), 48),
        op("Back", "Back", "labels/back", 760, -420, 260, 110, g.BUTTON["next"], on_report("Close"), 44),
    ]
    panel_object = {"name": "ReportPanel", "active": False, "rect": stretch(), "children": [
        {"name": "Shade", "rect": stretch(), "components": [{"type": "Image", "color": "#263238A0"}]},
        panel("Box", 0, 0, 1840, 1020, "#FFFFFF", children)]}
    component = {"type": "CornerReport", "reportPanel": corner + "/ReportPanel", "reportTitle": box + "/Title",
                 "fapTab": box + "/Fap", "cspTab": box + "/Csp", "rowTemplate": box + "/Row",
                 "rowSpacing": REPORT_ROW_SPACING, "rowsPerPage": REPORT_ROWS, "nothingYet": box + "/Nothing",
                 "plotArea": box + "/Plot", "pageText": box + "/Page", "previousButton": box + "/Previous",
                 "nextButton": box + "/Next", "titleLabel": "labels/corner/report-title",
                 "nothingLabel": "labels/corner/report-nothing", "noJournal": "labels/corner/no-journal",
                 "pageLabel": "labels/corner/report-page", "notDone": "labels/corner/report-not-done"}
    return {"panel": panel_object, "component": component}
