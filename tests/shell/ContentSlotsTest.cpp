// The slot table of an activity controller: which slot a track, lesson and visit count choose, the
// fields it registers, what it reports to the validator, and the tables it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Log.h"
#include "shell/ContentSlots.h"

namespace dalawa {
namespace {

// Exercises a ContentSlots table over a small component and a record type that exist just for
// these tests. One static table feeds everything: reflection takes the component's fields from its
// rows, choose picks a slot of a given component, and validate walks the slots' records. The
// component and its records are plain local objects, so no engine has to run. The refusal test
// bypasses the static table and hands rows straight to mistakeIn.
class SlotNote : public rt::Record {
    DALAWA_TYPE(SlotNote, rt::Record)
public:
    std::string text;
};
DALAWA_REGISTER(SlotNote)
void SlotNote::reflect(rt::TypeBuilder<SlotNote>& t) { t.field("text", &SlotNote::text); }

class SlotTableGM : public rt::Component {
    DALAWA_TYPE(SlotTableGM, rt::Component)
public:
    using Slots = ContentSlots<SlotTableGM, SlotNote>;
    Slots::Slot Fap3_1, Fap3_2, Fap3_3, Fap4_1, Fap9_1, Csp3_1;
    static const Slots& slots();
};

const SlotTableGM::Slots& SlotTableGM::slots() {
    using GM = SlotTableGM;
    // Rows hold pointers to members, not to lists, so one table built at the first call serves
    // each SlotTableGM. Fap9_1 stands in two rows under the same name, which is allowed. The last
    // row also carries the text "CESP", which choose logs when that row is taken.
    static const Slots table{
        {Track::FAP, 3, kAnyVisit, &GM::Fap3_3, "Fap3_3"},  // listed first: an exact visit still wins
        {Track::FAP, 3, 0, &GM::Fap3_1, "Fap3_1"},
        {Track::FAP, 3, 1, &GM::Fap3_2, "Fap3_2"},
        {Track::FAP, 4, 0, &GM::Fap4_1, "Fap4_1"},
        {Track::FAP, kOtherLesson, kAnyVisit, &GM::Fap9_1, "Fap9_1"},
        {Track::CSP, 3, kAnyVisit, &GM::Csp3_1, "Csp3_1"},
        {Track::CSP, kOtherLesson, kAnyVisit, &GM::Fap9_1, "Fap9_1", "CESP"},
    };
    return table;
}
DALAWA_REGISTER(SlotTableGM)
void SlotTableGM::reflect(rt::TypeBuilder<SlotTableGM>& t) { slots().reflect(t); }

TEST(ContentSlots, ChoiceByTrackLessonVisitAndFallback) {
    struct Case {
        Track track;
        int lesson;
        int visit;
        const char* slot;  // "" when none is chosen
        bool cesp;
    };
    // Lesson 3 on FAP shows the order of preference: visit 0 and 1 have rows of their own, while
    // visits 2 and 7 fall to the kAnyVisit row. Lesson 5 has no row on FAP, so the kOtherLesson
    // row answers for it.
    const Case cases[] = {
        {Track::FAP, 3, 0, "Fap3_1", false}, {Track::FAP, 3, 1, "Fap3_2", false},
        {Track::FAP, 3, 2, "Fap3_3", false}, {Track::FAP, 3, 7, "Fap3_3", false},
        {Track::FAP, 4, 0, "Fap4_1", false},
        {Track::FAP, 4, 1, "", false},  // the lesson has rows, none for this visit: not the fallback
        {Track::FAP, 5, 0, "Fap9_1", false}, {Track::FAP, 5, 3, "Fap9_1", false},
        {Track::CSP, 3, 4, "Csp3_1", false},
        {Track::CSP, 4, 0, "Fap9_1", true},  // a CSP lesson without a slot
        {Track::CSP, 0, 0, "Fap9_1", true},
    };
    for (const Case& c : cases) {
        SlotTableGM gm;
        ActivityContext at;
        at.track = c.track;
        at.lesson = c.lesson;
        at.visit = c.visit;
        const std::string where = std::string(c.track == Track::FAP ? "FAP " : "CSP ") + std::to_string(c.lesson) +
                                  " visit " + std::to_string(c.visit);
        // Capturing starts anew for each case, so a "CESP" line from an earlier case can't satisfy
        // a later one.
        rt::LogCapture logs;
        ChosenSlot<SlotNote> chosen = SlotTableGM::slots().choose(gm, at);
        EXPECT_EQ(logs.contains("CESP"), c.cesp) << where;
        // When nothing is chosen the result tests false, yet name() and list() must still be
        // callable.
        if (!*c.slot) {
            EXPECT_FALSE(chosen) << where;
            EXPECT_EQ(chosen.name(), "(none)") << where;
            EXPECT_TRUE(chosen.list().empty()) << where;
            continue;
        }
        ASSERT_TRUE(chosen) << where;
        EXPECT_EQ(chosen.name(), c.slot) << where;
        // The chosen list is the slot itself, so a shuffle reorders the slot in place.
        const rt::FieldInfo* field = gm.typeInfo().field(c.slot);
        ASSERT_TRUE(field) << where;
        // The slots of gm are all empty here, so comparing contents would prove nothing; the
        // addresses are compared instead. The cast passes through rt::Component* first, so that
        // at() gets the address of the component base as a void*.
        EXPECT_EQ(static_cast<void*>(&chosen.list()), field->at(static_cast<void*>(static_cast<rt::Component*>(&gm))))
            << where;
    }
}

TEST(ContentSlots, EachSlotIsOneFieldInTheOrderTheTableFirstNamesIt) {
    std::vector<std::string> names;
    for (const auto& f : rt::typeOf<SlotTableGM>().fields) names.push_back(f.name);
    // "enabled" is in no row of the table and comes ahead of the slots. Fap3_3 precedes Fap3_1
    // because its row does, and Fap9_1 appears once although two rows name it.
    EXPECT_EQ(names, (std::vector<std::string>{"enabled", "Fap3_3", "Fap3_1", "Fap3_2", "Fap4_1", "Fap9_1", "Csp3_1"}));
}

TEST(ContentSlots, ValidationNamesEmptySlotsAndHandsEveryRecordToTheCheck) {
    SlotTableGM gm;
    SlotNote good, blank;
    good.id = "notes/good";
    good.text = "hello";
    blank.id = "notes/blank";
    gm.Fap3_1 = {&good};
    gm.Fap3_2 = {&good, &blank};
    gm.Fap3_3 = {&good};
    // A null entry is reported by validate itself and never reaches the check, which takes its
    // record by reference. Csp3_1 is left unfilled to bring out the message for an empty slot.
    gm.Fap4_1 = {nullptr};
    gm.Fap9_1 = {&blank};
    std::vector<std::string> problems;
    // The check gets the place as ready text, such as "content slot Fap3_2[1]" for the second
    // entry, and appends its own wording to it.
    SlotTableGM::slots().validate(gm, problems, [](const SlotNote& r, const std::string& where, auto& out) {
        if (r.text.empty()) out.push_back(where + ": record " + quotedRecordId(&r) + " has no text");
    });
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "content slot Fap3_2[1]: record \"notes/blank\" has no text",
                            "content slot Fap4_1[0] names no record",
                            "content slot Fap9_1[0]: record \"notes/blank\" has no text",  // once, for two rows
                            "content slot Csp3_1 is empty",
                        }));
}

TEST(ContentSlots, TablesThatCannotWorkAreRefused) {
    using GM = SlotTableGM;
    using Rows = std::vector<GM::Slots::Row>;
    struct Case {
        const char* what;
        Rows rows;
        const char* mistake;  // part of the message; "" for a sound table
    };
    // The sound table repeats lesson 3, visit 0 and even the slot, but on two tracks, so rows
    // clash only within one track. A slot and its name must pair one to one, which is why both
    // directions of a mismatch are tried.
    const Case cases[] = {
        {"sound", {{Track::FAP, 3, 0, &GM::Fap3_1, "Fap3_1"}, {Track::CSP, 3, 0, &GM::Fap3_1, "Fap3_1"}}, ""},
        {"same visit twice", {{Track::FAP, 3, 0, &GM::Fap3_1, "Fap3_1"}, {Track::FAP, 3, 0, &GM::Fap3_2, "Fap3_2"}},
         "repeats the lesson and visit of row 0"},
        {"two fallbacks",
         {{Track::CSP, kOtherLesson, kAnyVisit, &GM::Fap9_1, "Fap9_1"},
          {Track::CSP, kOtherLesson, kAnyVisit, &GM::Csp3_1, "Csp3_1"}},
         "repeats"},
        {"a slot under two names",
         {{Track::FAP, 3, 0, &GM::Fap3_1, "Fap3_1"}, {Track::FAP, 4, 0, &GM::Fap3_1, "Fap4_1"}},
         "disagree on a slot's name"},
        {"a name for two slots",
         {{Track::FAP, 3, 0, &GM::Fap3_1, "Fap3_1"}, {Track::FAP, 4, 0, &GM::Fap4_1, "Fap3_1"}},
         "disagree on a slot's name"},
        {"no slot", {{Track::FAP, 3, 0, nullptr, "Fap3_1"}}, "names no slot"},
    };
    for (const Case& c : cases) {
        const std::string m = GM::Slots::mistakeIn(c.rows);
        if (!*c.mistake) EXPECT_EQ(m, "") << c.what;
        else EXPECT_NE(m.find(c.mistake), std::string::npos) << c.what << ": " << m;
    }
    EXPECT_EQ(GM::Slots::mistakeIn(GM::slots().rows()), "");
}

}  // namespace
}  // namespace dalawa
