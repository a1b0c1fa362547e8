// The content slots of an activity controller, named once in one table.
//
//   class MyGM : public rt::Component {
//       DALAWA_TYPE(MyGM, rt::Component)
//   public:
//       using Slots = ContentSlots<MyGM, ScriptableMyRecord>;
//       Slots::Slot FAP9_2, FAP20_1, FAP20_2, FAP7c_1;
//       static const Slots& slots();
//       void validateContent(std::vector<std::string>& problems) const override;
//   private:
//       ChosenSlot<ScriptableMyRecord> selected_;
//   };
//
//   const MyGM::Slots& MyGM::slots() {
//       static const Slots table{
//           {Track::FAP, 9, kAnyVisit, &MyGM::FAP9_2, "FAP9_2"},
//           {Track::FAP, 20, 0, &MyGM::FAP20_1, "FAP20_1"},          // by visit count
//           {Track::FAP, 20, 1, &MyGM::FAP20_2, "FAP20_2"},
//           {Track::FAP, kOtherLesson, kAnyVisit, &MyGM::FAP7c_1, "FAP7c_1"},
//           {Track::CSP, kOtherLesson, kAnyVisit, &MyGM::FAP7c_1, "FAP7c_1", "CESP"},
//       };
//       return table;
//   }
//   void MyGM::reflect(rt::TypeBuilder<MyGM>& t) { slots().reflect(t); ... }
//   void MyGM::start() { selected_ = slots().choose(*this, ActivityContext::current()); ... }
//   void MyGM::validateContent(std::vector<std::string>& problems) const {
//       slots().validate(*this, problems, [](const ScriptableMyRecord& r, const std::string& where, auto& out) {
//           if (r.choices.empty()) out.push_back(where + ": record " + quotedRecordId(&r) + " has no choices");
//       });
//   }
//
// The table drives the field registration (each slot once, by the name scene files use), the choice
// of the slot for a visit, and the validator's checks of every slot. A scene that sets a slot field
// the table does not name is an unknown field for the loader and the validator.
//
// The choice, for the track, lesson and visit count of ActivityContext:
// - The rows of the track that name the lesson: the one with the visit count, else the one with
//   kAnyVisit; none when the lesson's rows list neither (an unlisted visit count chooses no slot).
// - No row of the track names the lesson: the track's kOtherLesson row (chosen the same way), or none.
// - The chosen row's log line, when it has one, is written at information level.
// An activity's chosen slot is the slot's own list, so shuffling it reorders the slot in place.
#pragma once

#include <cassert>
#include <climits>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "shell/ActivityContext.h"
#include "shell/SlotTables.h"

namespace dalawa {

// A row for any visit count.
inline constexpr int kAnyVisit = -1;
// A row for every lesson index of its track that no other row names (the fallback slot).
inline constexpr int kOtherLesson = INT_MIN;

// "\"flows/FAP1\"" for a record, "(none)" for an empty entry: how messages name a record.
std::string quotedRecordId(const rt::Record* r);

// The list a controller chose for this visit: the slot's own list, or an empty list of its own when
// the table chose none.
template <class R>
class ChosenSlot {
public:
    using Slot = std::vector<const R*>;
    ChosenSlot() = default;
    ChosenSlot(Slot& slot, std::string name) : slot_(&slot), name_(std::move(name)) {}

    Slot& list() { return slot_ ? *slot_ : none_; }
    const Slot& list() const { return slot_ ? *slot_ : none_; }
    // The slot's field name for messages; "(none)" when no slot was chosen.
    const std::string& name() const { return name_; }
    explicit operator bool() const { return slot_ != nullptr; }

private:
    Slot* slot_ = nullptr;
    Slot none_;
    std::string name_ = "(none)";
};

template <class C, class R>
class ContentSlots {
public:
    using Slot = std::vector<const R*>;
    struct Row {
        Track track;
        int lesson;              // or kOtherLesson
        int visit;               // or kAnyVisit
        Slot C::*slot;
        const char* name;        // the field's name in scene files
        const char* log = nullptr;  // information line written when this row is chosen ("CESP")
    };

    ContentSlots(std::initializer_list<Row> rows) : rows_(rows) {
        if (const std::string m = mistakeIn(rows_); !m.empty()) {
            std::fprintf(stderr, "The slot table of %s is wrong: %s\n", C::kTypeName, m.c_str());
            assert(false && "fix the controller's slot table (the message above names the rows)");
        }
        std::vector<SlotTableRow> summary;
        for (const Row& r : rows_) summary.push_back({r.track, r.lesson, r.name ? r.name : ""});
        registerSlotTable(C::kTypeName, std::move(summary));
    }

    const std::vector<Row>& rows() const { return rows_; }

    // Registers each slot as a field once, in the order the table first names it.
    void reflect(rt::TypeBuilder<C>& t) const {
        for (const Row* r : distinct()) t.field(r->name, r->slot);
    }

    // The row chosen for the visit, or nullptr when the table chooses none.
    const Row* rowFor(const ActivityContext& at) const {
        bool named = false;
        if (const Row* r = match(at.track, at.lesson, at.visit, named); r || named) return r;
        return match(at.track, kOtherLesson, at.visit, named);
    }

    // The chosen slot of controller c for the visit; writes the row's log line.
    ChosenSlot<R> choose(C& c, const ActivityContext& at) const {
        const Row* r = rowFor(at);
        if (!r) return {};
        if (r->log) rt::log::info(r->log);
        return ChosenSlot<R>(c.*(r->slot), r->name);
    }

    // Calls f(name, slot) for each slot once, in table order.
    template <class F>
    void forEachSlot(const C& c, F&& f) const {
        for (const Row* r : distinct()) f(std::string(r->name), c.*(r->slot));
    }

    // Reports each empty slot and each entry that names no record, and hands every record to
    // check(record, where, problems), where is "content slot NAME[i]".
    template <class Check>
    void validate(const C& c, std::vector<std::string>& problems, Check&& check) const {
        forEachSlot(c, [&](const std::string& name, const Slot& slot) {
            if (slot.empty()) {
                problems.push_back("content slot " + name + " is empty");
                return;
            }
            for (std::size_t i = 0; i < slot.size(); ++i) {
                const std::string where = "content slot " + name + "[" + std::to_string(i) + "]";
                if (slot[i]) check(*slot[i], where, problems);
                else problems.push_back(where + " names no record");
            }
        });
    }

    // What is wrong with a table ("" when nothing): a slot under two names, a name for two slots, or
    // two rows for the same track, lesson and visit (the second could never be chosen).
    static std::string mistakeIn(const std::vector<Row>& rows) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const Row& a = rows[i];
            if (!a.slot || !a.name) return "row " + std::to_string(i) + " names no slot";
            for (std::size_t k = 0; k < i; ++k) {
                const Row& b = rows[k];
                const bool sameName = std::string(a.name) == b.name;
                if ((a.slot == b.slot) != sameName)
                    return std::string("rows ") + std::to_string(k) + " and " + std::to_string(i) + " (" + b.name +
                           ", " + a.name + ") disagree on a slot's name";
                if (a.track == b.track && a.lesson == b.lesson && a.visit == b.visit)
                    return "row " + std::to_string(i) + " (" + a.name + ") repeats the lesson and visit of row " +
                           std::to_string(k);
            }
        }
        return {};
    }

private:
    const Row* match(Track track, int lesson, int visit, bool& named) const {
        const Row* anyVisit = nullptr;
        for (const Row& r : rows_) {
            if (r.track != track || r.lesson != lesson) continue;
            named = true;
            if (r.visit == visit) return &r;
            if (r.visit == kAnyVisit && !anyVisit) anyVisit = &r;
        }
        return anyVisit;
    }
    // The first row of each slot.
    std::vector<const Row*> distinct() const {
        std::vector<const Row*> out;
        for (const Row& r : rows_) {
            bool seen = false;
            for (const Row* o : out) seen = seen || o->slot == r.slot;
            if (!seen) out.push_back(&r);
        }
        return out;
    }

    std::vector<Row> rows_;
};

}  // namespace dalawa
