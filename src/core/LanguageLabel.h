// Texts an author writes once per language, shown in the child's language. The shell's own labels
// (Home, Back, the guide's tabs, the sound panel) come from these records, so a word is corrected in
// the pack, not in code; the screens shown before a track is chosen show both languages.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/Language.h"
#include "platform/GameObject.h"

namespace dalawa {


// Adds a problem for each language that texts lacks or leaves blank, naming the field.
void checkLanguages(const std::vector<std::string>& texts, const char* field, std::vector<std::string>& problems);
// Adds a problem for each language that clips lacks or leaves empty, naming the field.
void checkLanguages(const std::vector<const rt::AudioClip*>& clips, const char* field, std::vector<std::string>& problems);

// One label in every language: text[0] English, text[1] Filipino; voiceOver (optional) the same
// words spoken.
class ScriptableLabel : public rt::Record {
    DALAWA_TYPE(ScriptableLabel, rt::Record)
public:
    std::vector<std::string> text;
    std::vector<const rt::AudioClip*> voiceOver;

    // The text in the language, or the first language's when that one is missing.
    std::string textIn(int language) const;
    void validateContent(std::vector<std::string>& problems) const override;
};

// Shows its label on the Text of its object in the current language (GameManager's language index),
// and again whenever the language changes. With bothLanguages, every language at once, one per line,
// English first: for the screens a child sees before a track sets the language.
class LanguageLabel : public rt::Component {
    DALAWA_TYPE(LanguageLabel, rt::Component)
public:
    const ScriptableLabel* label = nullptr;
    bool bothLanguages = false;

    // What the label shows now.
    std::string shownText() const;
    // Shows the label in this language whatever the child's is (a panel shown in the other
    // language for a grown-up); nullopt follows the child's again.
    void showIn(std::optional<Language> language);
    void validateContent(std::vector<std::string>& problems) const override;

protected:
    void start() override;
    void update() override;

private:
    void apply();
    int language() const;
    int shownLanguage_ = -1;
    std::optional<Language> fixed_;
};

}  // namespace dalawa
