/*
 * Lists the texts of a pack by language and reports those without a spoken clip. noteSlotLanguages
 * runs first, on each root of interest, and gathers in one map which languages name a record.
 * textsChildrenActOn then walks the records, settles a language for each with that map, and feeds
 * their texts to a Collector that drops repeats. checkSpokenWords compares the resulting list with
 * the word lists, one per language.
 */
#include "app/SpokenTexts.h"

#include <set>
#include <utility>

#include "activities/choice/MCOneImageChoicesGM.h"
#include "activities/choice/MCQuestionnaireChoicesGM.h"
#include "activities/choice/ScriptableMultipleChoiceIllustrationsItems.h"
#include "activities/drag/DragToColumns.h"
#include "activities/drag/OrganizeTheWordsGM.h"
#include "activities/drag/ScrabbleGameManager.h"
#include "activities/narrative/CompleteTheSentenceScene.h"
#include "platform/Resources.h"
#include "shell/ContentRecords.h"
#include "shell/HoldToHear.h"

namespace dalawa::app {

namespace {

// Lies outside the language indexes 0 and 1, and also stands for "not told", so an undecided
// record ends up listed in both languages.
constexpr int kBoth = -1;

// Only the first folder of the clip's id counts: "fil/a/b" gives 1, while "a/fil/b" tells nothing.
int languageOfClip(const rt::AudioClip* clip) {
    if (!clip) return kBoth;
    if (clip->id.rfind("en/", 0) == 0) return 0;
    if (clip->id.rfind("fil/", 0) == 0) return 1;
    return kBoth;
}

// The first clip that tells a language decides for the list; null clips and clips outside both
// folders are passed over.
int languageOfClips(const std::vector<const rt::AudioClip*>& clips) {
    for (const rt::AudioClip* c : clips)
        if (int l = languageOfClip(c); l != kBoth) return l;
    return kBoth;
}

// The Filipino marks are tested first, so an id that carries marks of both languages counts as
// Filipino.
int languageOfId(const std::string& id) {
    auto has = [&](const char* part) { return id.find(part) != std::string::npos; };
    if (has("-fil") || has("CSP") || has("Csp") || has("csp")) return 1;
    if (has("-en") || has("FAP") || has("Fap") || has("fap")) return 0;
    return kBoth;
}

// Takes a slot field as JSON: a string is a record id, an array is walked to any depth, other
// values are ignored. The bits are or-ed in, so a record named by both tracks ends with 1 | 2 = 3.
void recordIdsIn(const rt::Json& j, int language, SlotLanguages& languages) {
    if (j.is_string()) {
        if (!j.get<std::string>().empty()) languages[j.get<std::string>()] |= language;
    } else if (j.is_array()) {
        for (const rt::Json& e : j) recordIdsIn(e, language, languages);
    }
}

class Collector {
public:
    void add(int language, const std::vector<std::string>& texts, const std::string& recordId) {
        for (const std::string& t : texts) add(language, t, recordId);
    }
    // Repeats are judged by the key, not the raw text, so the first record to show a key is the
    // one reported. A text whose key is empty is dropped.
    void add(int language, const std::string& text, const std::string& recordId) {
        if (language == kBoth) {
            add(0, text, recordId);
            add(1, text, recordId);
            return;
        }
        std::string key = SpokenKey(text);
        if (key.empty() || !seen_.insert({language, key}).second) return;
        // The set took its own copy of key above, so the string can be moved here.
        out.push_back({language, std::move(key), recordId});
    }
    std::vector<SpokenText> out;

private:
    std::set<std::pair<int, std::string>> seen_;
};

}  // namespace

void noteSlotLanguages(const rt::GameObject& root, SlotLanguages& languages) {
    for (const auto& c : root.components()) {
        for (const rt::FieldInfo& f : c->typeInfo().fields) {
            const std::string& n = f.name;
            // These are the bits of SlotLanguages, 1 and 2, not the indexes 0 and 1; 0 means the
            // field is no slot.
            const int language = (n.rfind("FAP", 0) == 0 || n.rfind("Fap", 0) == 0)   ? 1
                                 : (n.rfind("CSP", 0) == 0 || n.rfind("Csp", 0) == 0) ? 2
                                                                                      : 0;
            // Writing the field through its reflected type gives JSON whatever its C++ type, so
            // single slots and lists of slots need no separate code.
            if (language) recordIdsIn(f.type->write(f.at(static_cast<const void*>(c.get()))), language, languages);
        }
    }
    for (const rt::Transform* t : root.transform().children()) noteSlotLanguages(t->gameObject(), languages);
}

std::vector<SpokenText> textsChildrenActOn(const rt::ContentPack& pack, const SlotLanguages& slots) {
    Collector c;
    for (const std::string& id : pack.recordIds()) {
        const rt::Record* r = pack.record(id);
        // A record of one language tells it by its clips, else by its id.
        auto one = [&](int fromClips) {
            // Turns a mask of one language into its index: 1 becomes 0, 2 becomes 1. A mask of 3
            // settles nothing here, so the clips and then the id decide.
            if (auto it = slots.find(id); it != slots.end() && (it->second == 1 || it->second == 2)) return it->second - 1;
            return fromClips != kBoth ? fromClips : languageOfId(id);
        };
        if (auto* a = dynamic_cast<const ScriptableImageAssets*>(r)) {
            // The position in objectName is the language here, so slots and clips are not asked;
            // entries past the second are ignored.
            for (std::size_t l = 0; l < a->objectName.size() && l < 2; ++l)
                c.add(static_cast<int>(l), a->objectName[l], id);
        } else if (auto* q = dynamic_cast<const ScriptableMCOneImageChoices*>(r)) {
            c.add(one(languageOfClip(q->questionClip)), q->choices, id);
        } else if (auto* q = dynamic_cast<const ScriptableMCQuestionnaireChoices*>(r)) {
            c.add(one(languageOfClip(q->questionClip)), q->choices, id);
        } else if (auto* q = dynamic_cast<const ScriptableMultipleChoiceIllustrationsItems*>(r)) {
            c.add(one(kBoth), q->choices, id);
        } else if (auto* q = dynamic_cast<const ScriptableDragToColumnsChoices*>(r)) {
            c.add(one(languageOfClips(q->questionsAudioClip)), q->questions, id);
        } else if (auto* q = dynamic_cast<const ScriptableScrabbleAssets*>(r)) {
            c.add(one(languageOfClips(q->answersClip)), q->answers, id);
        } else if (auto* q = dynamic_cast<const ScriptableOrganizeTheWordsChoices*>(r)) {
            c.add(one(kBoth), q->properSequence, id);
        } else if (auto* q = dynamic_cast<const ScriptableCompleteTheSentence*>(r)) {
            c.add(one(kBoth), q->answers, id);
        }
    }
    // out is a member of a local, which return would copy without the move.
    return std::move(c.out);
}

void checkSpokenWords(const rt::ContentPack& pack, const SlotLanguages& slots,
                      const std::vector<const ScriptableSpokenWords*>& words, const std::string& frameFile,
                      std::vector<rt::ContentError>& found) {
    static const char* const kLanguage[] = {"English", "Filipino"};
    for (const SpokenText& t : textsChildrenActOn(pack, slots)) {
        const auto l = static_cast<std::size_t>(t.language);
        // A language with no list, or a null one, has every one of its texts reported.
        const ScriptableSpokenWords* list = l < words.size() ? words[l] : nullptr;
        if (list && list->clipFor(t.text)) continue;
        rt::ContentError e;
        e.file = frameFile;
        e.path = "$.spokenWords[" + std::to_string(l) + "]";
        e.message = "the text \"" + t.text + "\" (" + kLanguage[l] + ", records/" + t.recordId +
                    ") is acted on by a child but has no spoken clip; run tools/voices/spoken_words.py";
        e.blocking = false;
        found.push_back(std::move(e));
    }
}

}  // namespace dalawa::app
