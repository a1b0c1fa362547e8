// The texts of a pack that a child acts on (answers, column headings, cards' words, wheel names,
// letter tiles' words), which a child who cannot read holds to hear. The validator checks that the
// pack's spoken words hold a clip for each; tools/voices makes the missing ones from this list.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/Content.h"
#include "platform/GameObject.h"
#include "platform/Reflect.h"

namespace dalawa {
class ScriptableSpokenWords;
}

namespace dalawa::app {

struct SpokenText {
    int language = 0;      // 0 English, 1 Filipino
    std::string text;      // as looked up (SpokenKey)
    std::string recordId;  // the first record that shows it
};

// The languages a record is shown in, as learnt from the content slots that name it (bit 0 English
// for a FAP slot, bit 1 Filipino for a CSP slot), by record id.
using SlotLanguages = std::map<std::string, int>;

// Adds what the content slots of the components on root and below name (a slot is a field named
// after its track: FAP.., Fap.., CSP.., Csp..).
void noteSlotLanguages(const rt::GameObject& root, SlotLanguages& languages);

// Every such text of the pack's records, each (language, text) once, in record order. A record of
// one language (a question with its answers) is told by the slots that name it, else by the
// language of its clips, else by its id ("-en", "-fil", a FAP or CSP lesson name in it); one that
// tells none is listed in both.
std::vector<SpokenText> textsChildrenActOn(const rt::ContentPack& pack, const SlotLanguages& slots);

// One error (not blocking: the word is then synthesized) for each text without a clip in words,
// indexed by language.
void checkSpokenWords(const rt::ContentPack& pack, const SlotLanguages& slots,
                      const std::vector<const ScriptableSpokenWords*>& words, const std::string& frameFile,
                      std::vector<rt::ContentError>& found);

}  // namespace dalawa::app
