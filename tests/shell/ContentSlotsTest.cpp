// The slot table of an activity controller: which slot a track, lesson and visit count choose, over
// the built-in rows and the rows a scene adds, how a scene writes slots and rows, what it reports to
// the validator, and the tables it refuses.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "shell/ContentSlots.h"

namespace dalawa {
namespace {

// The smallest record a slot can hold; its text may be empty, which gives the validation test
// something to complain about.
class SlotNote : public rt::Record {
    DALAWA_TYPE(SlotNote, rt::Record)
public:
    std::string text;
};
DALAWA_REGISTER(SlotNote)
void SlotNote::reflect(rt::TypeBuilder<SlotNote>& t) { t.field("text", &SlotNote::text); }

// A controller with its slots in two parts: the built-in table is static and shared by all
// objects, while the lists and the scene's own rows sit in each object's slotData.
class SlotTableGM : public rt::Component {
    DALAWA_TYPE(SlotTableGM, rt::Component)
public:
    using Slots = ContentSlots<SlotTableGM, SlotNote>;
    Slots::Data slotData;
    static const Slots& slots();
};

// Built once, on the first call. A row gives track, lesson, visit and slot, and the fifth value of
// the last row is a word that shows up in the log when that row is chosen. Fap9_1 serves two rows
// but is one slot. "Kept" is a slot that no row names: it is still a field, and validation does
// not call it orphaned.
const SlotTableGM::Slots& SlotTableGM::slots() {
    static const Slots table(
        {
            {Track::FAP, 3, kAnyVisit, "Fap3_3"},  // listed first: an exact visit still wins
            {Track::FAP, 3, 0, "Fap3_1"},
            {Track::FAP, 3, 1, "Fap3_2"},
            {Track::FAP, 4, 0, "Fap4_1"},
            {Track::FAP, kOtherLesson, kAnyVisit, "Fap9_1"},
            {Track::CSP, 3, kAnyVisit, "Csp3_1"},
            {Track::CSP, kOtherLesson, kAnyVisit, "Fap9_1", "CESP"},
        },
        {"Kept"});
    return table;
}
DALAWA_REGISTER(SlotTableGM)
void SlotTableGM::reflect(rt::TypeBuilder<SlotTableGM>& t) { slots().reflect(t); }

// Resolves record ids from a map, as the scene loader resolves them from the pack.
class NoteContext : public rt::ReadContext {
public:
    std::map<std::string, const rt::Record*> records;
    // An unknown id gives null rather than failing here; the reader turns that into the "no
    // record" error that the notes/zzz case expects.
    const rt::Record* findRecord(const std::string& id) const override {
        auto it = records.find(id);
        return it == records.end() ? nullptr : it->second;
    }
    bool resolvesReferences() const override { return true; }
};

// A void* carries no type, so the conversion to the rt::Component part has to happen before the
// type is lost; a direct cast would give the address of the whole object, which need not be the
// same.
void* self(SlotTableGM& gm) { return static_cast<void*>(static_cast<rt::Component*>(&gm)); }

// Built-in and scene rows are searched together: the exact visit first, then the any-visit row,
// and the fallback only if no row of that track names the lesson. For FAP lesson 3, visit 2 finds
// the scene's Fap3_x and visit 7 falls to Fap3_3. FAP lesson 4 has a row for visit 0 alone, so
// visit 1 gets no slot at all.
TEST(ContentSlots, ChoiceByTrackLessonVisitAndFallback) {
    struct Case {
        Track track;
        int lesson;
        int visit;
        const char* slot;  // "" when none is chosen
        // Whether the choice must mention "CESP" in the log, which only the CSP fallback row does.
        bool cesp;
    };
    const Case cases[] = {
        {Track::FAP, 3, 0, "Fap3_1", false}, {Track::FAP, 3, 1, "Fap3_2", false},
        {Track::FAP, 3, 2, "Fap3_x", false},  // the scene's row for the exact visit beats the built-in any-visit row
        {Track::FAP, 3, 7, "Fap3_3", false},
        {Track::FAP, 4, 0, "Fap4_1", false},
        {Track::FAP, 4, 1, "", false},  // the lesson has rows, none for this visit: not the fallback
        {Track::FAP, 5, 0, "Fap9_1", false}, {Track::FAP, 5, 3, "Fap9_1", false},
        {Track::FAP, 50, 0, "FAP50_1", false}, {Track::FAP, 50, 1, "FAP50_2", false},
        {Track::FAP, 50, 2, "", false},  // a scene's lesson is named by its rows, so no fallback either
        {Track::CSP, 3, 4, "Csp3_1", false},
        {Track::CSP, 4, 0, "Fap9_1", true},  // a CSP lesson without a slot
        {Track::CSP, 0, 0, "Fap9_1", true},
        {Track::CSP, 50, 0, "Fap9_1", true},  // the scene's lesson 50 rows are FAP rows
    };
    for (const Case& c : cases) {
        // No list is filled in, so the test also shows that an empty slot can be chosen: the
        // choice depends on the rows, not on what the slots hold.
        SlotTableGM gm;
        gm.slotData.rows = {{Track::FAP, 50, 0, "FAP50_1"},
                            {Track::FAP, 50, 1, "FAP50_2"},
                            {Track::FAP, 3, 2, "Fap3_x"},
                            {Track::FAP, 3, 0, "Fap3_other"}};  // repeats a built-in row: never chosen
        ActivityContext at;
        at.track = c.track;
        at.lesson = c.lesson;
        at.visit = c.visit;
        const std::string where = std::string(c.track == Track::FAP ? "FAP " : "CSP ") + std::to_string(c.lesson) +
                                  " visit " + std::to_string(c.visit);
        // Started just before the choice and gone at the end of the round, so a message from one
        // case cannot count for the next.
        rt::LogCapture logs;
        ChosenSlot<SlotNote> chosen = SlotTableGM::slots().choose(gm, at);
        EXPECT_EQ(logs.contains("CESP"), c.cesp) << where;
        // When nothing is chosen, the name and the list can still be asked for, and the list is
        // empty.
        if (!*c.slot) {
            EXPECT_FALSE(chosen) << where;
            EXPECT_EQ(chosen.name(), "(none)") << where;
            EXPECT_TRUE(chosen.list().empty()) << where;
            continue;
        }
        ASSERT_TRUE(chosen) << where;
        EXPECT_EQ(chosen.name(), c.slot) << where;
        // The chosen list is the slot itself, so a shuffle reorders the slot in place.
        EXPECT_EQ(&chosen.list(), &gm.slotData.list(c.slot)) << where;
    }
}

// The fields follow the order in which the table first names each slot, so Fap3_3 leads and Fap9_1
// appears once. The extra slot comes next, then "slots" and "slotRows" for what a scene adds.
// Moving a built-in row can therefore change the expected names.
TEST(ContentSlots, ASceneWritesSlotsAndRowsAndOlderFilesStillRead) {
    std::vector<std::string> names;
    for (const auto& f : rt::typeOf<SlotTableGM>().fields) names.push_back(f.name);
    EXPECT_EQ(names, (std::vector<std::string>{"enabled", "Fap3_3", "Fap3_1", "Fap3_2", "Fap4_1", "Fap9_1", "Csp3_1",
                                               "Kept", "slots", "slotRows"}));

    // The lists hold plain pointers to these records, so both must outlive every use of the lists
    // below.
    SlotNote a, b;
    a.id = "notes/a";
    b.id = "notes/b";
    std::vector<rt::ContentError> errors;
    NoteContext ctx;
    // Problems are collected in this vector, and the context keeps only its address; the refused
    // inputs further down go through the same one.
    ctx.errors = &errors;
    ctx.records = {{a.id, &a}, {b.id, &b}};
    SlotTableGM gm;
    // "Fap3_1" is written as a field of its own and Fap4_1 under "slots"; both ways reach a
    // built-in slot, while the new FAP50_1 can only go under "slots". The first row leaves out the
    // visit, which must read as any visit.
    const rt::Json scene = rt::Json::parse(R"({
        "Fap3_1": ["notes/a"],
        "slots": {"Fap4_1": ["notes/b", "notes/a"], "FAP50_1": ["notes/b"]},
        "slotRows": [{"track": "FAP", "lesson": 50, "slot": "FAP50_1"}, {"track": "CSP", "lesson": 7, "visit": 1, "slot": "Fap4_1"}]
    })");
    rt::readPlainFields(gm.typeInfo(), self(gm), scene, ctx, "$");
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // vector.
    ASSERT_TRUE(errors.empty()) << errors.front().str();
    EXPECT_EQ(gm.slotData.list("Fap3_1"), (std::vector<const SlotNote*>{&a}));
    EXPECT_EQ(gm.slotData.list("Fap4_1"), (std::vector<const SlotNote*>{&b, &a}));
    EXPECT_EQ(gm.slotData.list("FAP50_1"), (std::vector<const SlotNote*>{&b}));
    // Stops the test on a wrong count, because the lines below index both rows.
    ASSERT_EQ(gm.slotData.rows.size(), 2u);
    EXPECT_EQ(gm.slotData.rows[0].visit, kAnyVisit);
    EXPECT_EQ(gm.slotData.rows[1].track, Track::CSP);
    EXPECT_EQ(gm.slotData.rows[1].visit, 1);

    // Each input holds a single mistake and must give exactly one error; the second string is a
    // part of its message, not the whole.
    const struct {
        const char* json;
        const char* error;
    } bad[] = {
        {R"({"FAP50_1": ["notes/a"]})", "unknown field \"FAP50_1\""},  // only built-in slots are fields
        {R"({"slots": ["notes/a"]})", "an object of named lists"},
        {R"({"Fap3_1": ["notes/a"], "slots": {"Fap3_1": ["notes/b"]}})", "written twice"},
        {R"({"slots": {"FAP50_1": ["notes/zzz"]}})", "no record \"notes/zzz\""},
        {R"({"slotRows": [{"track": "ABC", "lesson": 50, "slot": "X"}]})", "\"FAP\" \"CSP\""},
        {R"({"slotRows": [{"lesson": 50, "slots": "X"}]})", "unknown field \"slots\""},
    };
    for (const auto& c : bad) {
        // The vector still holds the previous input's error, which would spoil the count of one.
        errors.clear();
        SlotTableGM other;
        rt::readPlainFields(other.typeInfo(), self(other), rt::Json::parse(c.json), ctx, "$");
        ASSERT_EQ(errors.size(), 1u) << c.json;
        EXPECT_NE(errors[0].message.find(c.error), std::string::npos) << c.json << ": " << errors[0].str();
    }
}

// The expected list is compared whole, so order matters: first the rows by index, then the slots'
// contents in table order, and last the slot that no row names.
TEST(ContentSlots, ValidationNamesEmptySlotsBadRowsAndHandsEveryRecordToTheCheck) {
    SlotTableGM gm;
    SlotNote good, blank;
    good.id = "notes/good";
    good.text = "hello";
    blank.id = "notes/blank";
    // Csp3_1 is left out on purpose of this list, so it is reported as empty. "Kept" and "Orphan"
    // are both without a row, but only "Orphan" is reported, since the table itself declares
    // "Kept".
    gm.slotData.list("Fap3_1") = {&good};
    gm.slotData.list("Fap3_2") = {&good, &blank};
    gm.slotData.list("Fap3_3") = {&good};
    // A null entry is reported by validate itself; the check below takes a reference and so is
    // never given one.
    gm.slotData.list("Fap4_1") = {nullptr};
    gm.slotData.list("Fap9_1") = {&blank};
    gm.slotData.list("Kept") = {&good};
    gm.slotData.list("FAP50_1") = {&good};
    gm.slotData.list("Orphan") = {&good};
    // Row 0 is sound and the others have one mistake each. Row 4 shows that -4 is not taken as
    // another way to write any visit.
    gm.slotData.rows = {{Track::FAP, 50, kAnyVisit, "FAP50_1"},
                        {Track::FAP, 51, kAnyVisit, "FAP51_1"},  // no such slot
                        {Track::FAP, 50, kAnyVisit, "Fap3_1"},   // repeats row 0
                        {Track::CSP, 3, kAnyVisit, "FAP50_1"},   // repeats a built-in row
                        {Track::CSP, 52, -4, "FAP50_1"}};
    std::vector<std::string> problems;
    // The check adds its own lines to the same problems. The place it is given already names slot
    // and index, as in "content slot Fap3_2[1]", so it only appends what is wrong with the record.
    SlotTableGM::slots().validate(gm, problems, [](const SlotNote& r, const std::string& where, auto& out) {
        if (r.text.empty()) out.push_back(where + ": record " + quotedRecordId(&r) + " has no text");
    });
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "slot row 1 (FAP lesson 51, any visit): no content slot \"FAP51_1\" (add it under \"slots\")",
                            "slot row 2 (FAP lesson 50, any visit) repeats slot row 0 (slot FAP50_1), so it is never chosen",
                            "slot row 3 (CSP lesson 3, any visit) repeats a built-in row (slot Csp3_1), so it is never chosen",
                            "slot row 4 (CSP lesson 52, visit -4): a visit count is 0 or more (leave it out for any visit)",
                            "content slot Fap3_2[1]: record \"notes/blank\" has no text",
                            "content slot Fap4_1[0] names no record",
                            "content slot Fap9_1[0]: record \"notes/blank\" has no text",  // once, for two rows
                            "content slot Csp3_1 is empty",
                            "content slot Orphan is named by no slot row, so it never plays",
                        }));
}

// A row is identified by track, lesson and visit together. The sound table repeats lesson 3, visit
// 0 and even the slot, but on two tracks. The fallback lesson follows the same rule, so one track
// cannot have two any-visit fallbacks, even with different slots.
TEST(ContentSlots, TablesThatCannotWorkAreRefused) {
    using Rows = std::vector<SlotTableGM::Slots::Row>;
    struct Case {
        const char* what;
        Rows rows;
        const char* mistake;  // part of the message; "" for a sound table
    };
    const Case cases[] = {
        {"sound", {{Track::FAP, 3, 0, "Fap3_1"}, {Track::CSP, 3, 0, "Fap3_1"}}, ""},
        {"same visit twice", {{Track::FAP, 3, 0, "Fap3_1"}, {Track::FAP, 3, 0, "Fap3_2"}},
         "repeats the lesson and visit of row 0"},
        {"two fallbacks",
         {{Track::CSP, kOtherLesson, kAnyVisit, "Fap9_1"}, {Track::CSP, kOtherLesson, kAnyVisit, "Csp3_1"}},
         "repeats"},
        {"no slot", {{Track::FAP, 3, 0, ""}}, "names no slot"},
    };
    for (const Case& c : cases) {
        const std::string m = SlotTableGM::Slots::mistakeIn(c.rows);
        // The sound case needs its own branch: searching for an empty string succeeds in any
        // message, so the other check would pass whatever was returned.
        if (!*c.mistake) EXPECT_EQ(m, "") << c.what;
        else EXPECT_NE(m.find(c.mistake), std::string::npos) << c.what << ": " << m;
    }
    // The table that the other tests rely on must itself be free of these mistakes.
    EXPECT_EQ(SlotTableGM::Slots::mistakeIn(SlotTableGM::slots().rows()), "");
}

}  // namespace
}  // namespace dalawa
