// The content slots of an activity controller: named lists of the scene's controller data, chosen by
// one table of rows (track, lesson, visit -> slot). The controller's own rows are the built-in
// default; a scene adds rows for its pack's lessons beside the controller, so a new lesson needs no
// code.
//
//   class MyGM : public rt::Component {
//       DALAWA_TYPE(MyGM, rt::Component)
//   public:
//       using Slots = ContentSlots<MyGM, ScriptableMyRecord>;
//       Slots::Data slotData;  // every slot's list and the scene's own rows
//       static const Slots& slots();
//       void validateContent(std::vector<std::string>& problems) const override;
//   private:
//       ChosenSlot<ScriptableMyRecord> selected_;
//   };
//
//   const MyGM::Slots& MyGM::slots() {
//       static const Slots table{
//           {Track::FAP, 9, kAnyVisit, "FAP9_2"},
//           {Track::FAP, 20, 0, "FAP20_1"},          // by visit count
//           {Track::FAP, 20, 1, "FAP20_2"},
//           {Track::FAP, kOtherLesson, kAnyVisit, "FAP7c_1"},
//           {Track::CSP, kOtherLesson, kAnyVisit, "FAP7c_1", "CESP"},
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
// In a scene file the controller writes its slots under "slots" and its own rows under "slotRows":
//
//   {"type": "MyGM",
//    "slots": {"FAP9_2": ["things/apple"], "FAP50_1": ["things/pear", "things/plum"]},
//    "slotRows": [{"track": "FAP", "lesson": 50, "slot": "FAP50_1"}]}
//
// A slot of the built-in table may also be written as a field of its own name ("FAP9_2": [...]), as
// older packs do. A slot field the table does not name is an unknown field for the loader.
//
// The choice, for the track, lesson and visit count of ActivityContext, over the built-in rows and
// then the scene's rows:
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
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "shell/ActivityContext.h"
#include "shell/SlotTables.h"

namespace dalawa {

// "\"flows/FAP1\"" for a record, "(none)" for an empty entry: how messages name a record.
std::string quotedRecordId(const rt::Record* r);

// Whether a slot's list names at least one record: a list of only empty entries has nothing to play.
template <class R>
bool anyRecord(const std::vector<const R*>& list) {
    for (const R* r : list)
        if (r) return true;
    return false;
}

// A row a scene adds for a lesson of its pack: {"track": "FAP", "lesson": 50, "slot": "FAP50_1"},
// with "visit" for a repeatable scene's visit count (left out: any visit).
struct SlotRow {
    DALAWA_PLAIN(SlotRow)
    Track track = Track::FAP;
    int lesson = 0;
    int visit = kAnyVisit;
    std::string slot;
};

// The content of a controller's slots by name; in a scene, a JSON object of lists of record ids.
template <class R>
struct SlotLists {
    std::map<std::string, std::vector<const R*>> byName;
};

// What a controller holds of its slots: their lists and the rows its scene adds.
template <class R>
struct SlotData {
    SlotLists<R> slots;
    std::vector<SlotRow> rows;

    // The list of slot name, made empty when the scene wrote none.
    std::vector<const R*>& list(const std::string& name) { return slots.byName[name]; }
    // The list of slot name, or nullptr when the scene wrote none.
    const std::vector<const R*>* find(const std::string& name) const {
        auto it = slots.byName.find(name);
        return it == slots.byName.end() ? nullptr : &it->second;
    }
};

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
    // The slot's name for messages; "(none)" when no slot was chosen.
    const std::string& name() const { return name_; }
    explicit operator bool() const { return slot_ != nullptr; }

private:
    Slot* slot_ = nullptr;
    Slot none_;
    std::string name_ = "(none)";
};

template <class C, class R>
class ContentSlots : public SlotTable {
public:
    using Slot = std::vector<const R*>;
    using Data = SlotData<R>;
    struct Row {
        Track track;
        int lesson;              // or kOtherLesson
        int visit;               // or kAnyVisit
        const char* name;        // the slot's name in scene files
        const char* log = nullptr;  // information line written when this row is chosen ("CESP")
    };

    // unchosen: slots a scene may hold that no built-in row chooses (kept for content that has them).
    ContentSlots(std::initializer_list<Row> rows, std::initializer_list<const char*> unchosen = {})
        : ContentSlots(std::vector<Row>(rows), unchosen) {}
    ContentSlots(std::vector<Row> rows, std::initializer_list<const char*> unchosen = {})
        : rows_(std::move(rows)), unchosen_(unchosen.begin(), unchosen.end()) {
        if (const std::string m = mistakeIn(rows_); !m.empty()) {
            std::fprintf(stderr, "The slot table of %s is wrong: %s\n", C::kTypeName, m.c_str());
            assert(false && "fix the controller's slot table (the message above names the rows)");
        }
        registerSlotTable(C::kTypeName, this);
    }

    // The built-in rows.
    const std::vector<Row>& rows() const { return rows_; }

    // before, then FAP lessons 601 to 626 each choosing the slot named after it ("Fap601"), then
    // after: the rows that several controllers give the FAP sub-screen's lessons alike.
    static std::vector<Row> aroundFapSubScreenLessons(std::initializer_list<Row> before,
                                                      std::initializer_list<Row> after) {
        static constexpr const char* kNames[] = {
            "Fap601", "Fap602", "Fap603", "Fap604", "Fap605", "Fap606", "Fap607", "Fap608", "Fap609",
            "Fap610", "Fap611", "Fap612", "Fap613", "Fap614", "Fap615", "Fap616", "Fap617", "Fap618",
            "Fap619", "Fap620", "Fap621", "Fap622", "Fap623", "Fap624", "Fap625", "Fap626"};
        std::vector<Row> rows(before);
        for (int i = 0; i < 26; ++i) rows.push_back({Track::FAP, 601 + i, kAnyVisit, kNames[i]});
        rows.insert(rows.end(), after);
        return rows;
    }

    std::vector<SlotRowView> rowsOf(const rt::Component& c) const override {
        return rowsOf(static_cast<const C&>(c));
    }
    std::vector<SlotRowView> rowsOf(const C& c) const {
        std::vector<SlotRowView> out;
        out.reserve(rows_.size() + c.slotData.rows.size());
        for (const Row& r : rows_) out.push_back({r.track, r.lesson, r.visit, r.name, r.log, -1});
        for (std::size_t i = 0; i < c.slotData.rows.size(); ++i) {
            const SlotRow& r = c.slotData.rows[i];
            out.push_back({r.track, r.lesson, r.visit, r.slot, nullptr, static_cast<int>(i)});
        }
        return out;
    }

    // Registers the slots ("slots"), the scene's rows ("slotRows") and, for older scene files, each
    // built-in slot as a field of its own name, in the order the table first names it.
    void reflect(rt::TypeBuilder<C>& t) const {
        for (const std::string& name : builtInNames())
            addField<Slot>(t, name, [name](C& c) -> void* { return &c.slotData.list(name); });
        addField<SlotLists<R>>(t, "slots", [](C& c) -> void* { return &c.slotData.slots; });
        addField<std::vector<SlotRow>>(t, "slotRows", [](C& c) -> void* { return &c.slotData.rows; });
    }

    // The built-in row chosen for the visit when the scene adds none, or nullptr.
    const Row* rowFor(const ActivityContext& at) const {
        std::vector<SlotRowView> rows;
        for (const Row& r : rows_) rows.push_back({r.track, r.lesson, r.visit, r.name, r.log, -1});
        const int i = chooseSlotRow(rows, at.track, at.lesson, at.visit);
        return i < 0 ? nullptr : &rows_[static_cast<std::size_t>(i)];
    }

    // True when a row of the track names the lesson itself (not the fallback).
    bool namesLesson(const C& c, const ActivityContext& at) const {
        for (const SlotRowView& r : rowsOf(c))
            if (r.track == at.track && r.lesson == at.lesson) return true;
        return false;
    }

    // The chosen slot of controller c for the visit; writes the row's log line.
    ChosenSlot<R> choose(C& c, const ActivityContext& at) const {
        const std::vector<SlotRowView> rows = rowsOf(c);
        const int i = chooseSlotRow(rows, at.track, at.lesson, at.visit);
        if (i < 0) return {};
        const SlotRowView& r = rows[static_cast<std::size_t>(i)];
        if (r.log) rt::log::info(r.log);
        return ChosenSlot<R>(c.slotData.list(r.slot), r.slot);
    }

    // Calls f(name, slot) for each slot once: the built-in ones in table order (an unchosen one only
    // when the scene fills it), then the scene's others.
    template <class F>
    void forEachSlot(const C& c, F&& f) const {
        static const Slot kEmpty;
        const std::vector<std::string> builtIn = builtInNames();
        for (const std::string& name : builtIn) {
            const Slot* s = c.slotData.find(name);
            // A slot no row chooses has nothing to check until the scene fills it.
            if ((!s || s->empty()) && contains(unchosen_, name)) continue;
            f(name, s ? *s : kEmpty);
        }
        for (const auto& [name, slot] : c.slotData.slots.byName)
            if (!contains(builtIn, name)) f(name, slot);
    }

    // Reports the scene's rows that cannot work (a slot that is not there, a repeated lesson and
    // visit, a visit below 0), each slot that no row names, each empty slot and each entry that names
    // no record, and hands every record to check(record, where, problems), where is "content slot NAME[i]".
    template <class Check>
    void validate(const C& c, std::vector<std::string>& problems, Check&& check) const {
        const std::vector<SlotRowView> rows = rowsOf(c);
        const std::vector<std::string> builtIn = builtInNames();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const SlotRowView& r = rows[i];
            if (r.sceneRow < 0) continue;
            const std::string where = "slot row " + std::to_string(r.sceneRow) + " (" + describeSlotRow(r) + ")";
            if (r.visit < kAnyVisit) problems.push_back(where + ": a visit count is 0 or more (leave it out for any visit)");
            if (!contains(builtIn, r.slot) && !c.slotData.find(r.slot))
                problems.push_back(where + ": no content slot \"" + r.slot + "\" (add it under \"slots\")");
            for (std::size_t k = 0; k < i; ++k)
                if (rows[k].track == r.track && rows[k].lesson == r.lesson && rows[k].visit == r.visit) {
                    problems.push_back(where + " repeats " +
                                       (rows[k].sceneRow < 0 ? "a built-in row" : "slot row " + std::to_string(rows[k].sceneRow)) +
                                       " (slot " + rows[k].slot + "), so it is never chosen");
                    break;
                }
        }
        forEachSlot(c, [&](const std::string& name, const Slot& slot) {
            if (!contains(builtIn, name)) {
                bool named = false;
                for (const SlotRowView& r : rows) named = named || r.slot == name;
                if (!named) problems.push_back("content slot " + name + " is named by no slot row, so it never plays");
            }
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

    // What is wrong with a built-in table ("" when nothing): a row without a slot name, or two rows
    // for the same track, lesson and visit (the second could never be chosen).
    static std::string mistakeIn(const std::vector<Row>& rows) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const Row& a = rows[i];
            if (!a.name || !*a.name) return "row " + std::to_string(i) + " names no slot";
            for (std::size_t k = 0; k < i; ++k) {
                const Row& b = rows[k];
                if (a.track == b.track && a.lesson == b.lesson && a.visit == b.visit)
                    return "row " + std::to_string(i) + " (" + a.name + ") repeats the lesson and visit of row " +
                           std::to_string(k);
            }
        }
        return {};
    }

private:
    static bool contains(const std::vector<std::string>& names, const std::string& n) {
        for (const std::string& x : names)
            if (x == n) return true;
        return false;
    }
    // Each slot name of the built-in table once, in the order the table first names it, then the
    // unchosen ones.
    std::vector<std::string> builtInNames() const {
        std::vector<std::string> out;
        for (const Row& r : rows_)
            if (!contains(out, r.name)) out.emplace_back(r.name);
        for (const std::string& n : unchosen_)
            if (!contains(out, n)) out.push_back(n);
        return out;
    }
    template <class M, class F>
    static void addField(rt::TypeBuilder<C>& t, const std::string& name, F address) {
        rt::FieldInfo f;
        f.name = name;
        f.type = &rt::fieldTypeOf<M>();
        f.address = nullptr;
        f.addressFn = [address](void* self) -> void* { return address(*rt::detail::fromCanonical<C>(self)); };
        t.info().fields.push_back(std::move(f));
    }

    std::vector<Row> rows_;
    std::vector<std::string> unchosen_;
};

}  // namespace dalawa

namespace dalawa::rt {

// The slots of a controller in a scene: {"NAME": [record ids], ...}.
template <class R>
struct Codec<SlotLists<R>> {
    using List = std::vector<const R*>;
    static std::string name() { return "named lists of " + Codec<const R*>::name(); }
    static void read(void* v, const Json& j, const ReadContext& c, const std::string& p) {
        if (!j.is_object()) return detail::expected(c, p, "an object of named lists", j);
        // Added to what the fields of the built-in slots' own names already read.
        auto& out = static_cast<SlotLists<R>*>(v)->byName;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key().empty()) {
                c.error(p, "a slot needs a name");
                continue;
            }
            if (auto known = out.find(it.key()); known != out.end() && !known->second.empty()) {
                c.error(p + "." + it.key(), "the slot " + it.key() + " is written twice (here and as a field of its own name)");
                continue;
            }
            Codec<List>::read(&out[it.key()], it.value(), c, p + "." + it.key());
        }
    }
    static Json write(const void* v) {
        Json o = Json::object();
        for (const auto& [name, list] : static_cast<const SlotLists<R>*>(v)->byName) o[name] = Codec<List>::write(&list);
        return o;
    }
    static void copy(void* d, const void* s, const CloneMap&) {
        *static_cast<SlotLists<R>*>(d) = *static_cast<const SlotLists<R>*>(s);
    }
    static Json schema() { return {{"type", "object"}, {"additionalProperties", Codec<List>::schema()}}; }
};

}  // namespace dalawa::rt
