/*
 * Validates text and clip lists that hold one entry per language, and puts a label's text on the
 * Text component of its object. The language comes from the one fixed by showIn or else from
 * GameManager, asked anew each time. start and showIn write the text at once, while update
 * compares the language with the one last applied and writes again only on a difference.
 */
#include "core/LanguageLabel.h"

#include "core/GameManager.h"
#include "platform/UI.h"
#include "platform/Utf8.h"

namespace dalawa {

namespace {

int currentLanguage() { return GameManager::instance ? GameManager::instance->GameLanguage() : indexOf(kDefaultLanguage); }

}  // namespace

void checkLanguages(const std::vector<std::string>& texts, const char* field, std::vector<std::string>& problems) {
    for (int i = 0; i < kLanguageCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        // The size test comes first because the blank test below indexes the list; entries past
        // the last language are ignored.
        if (at >= texts.size()) problems.push_back(std::string(field) + " lacks " + nameOf(languageAt(i)) + " (entry " + std::to_string(i) + ")");
        else if (rt::utf8::trim(texts[at]).empty()) problems.push_back(std::string(field) + " has an empty " + nameOf(languageAt(i)) + " text");
    }
}

void checkLanguages(const std::vector<const rt::AudioClip*>& clips, const char* field, std::vector<std::string>& problems) {
    for (int i = 0; i < kLanguageCount; ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (at >= clips.size() || !clips[at])
            problems.push_back(std::string(field) + " lacks the " + nameOf(languageAt(i)) + " clip (entry " + std::to_string(i) + ")");
    }
}

DALAWA_REGISTER(ScriptableLabel)
void ScriptableLabel::reflect(rt::TypeBuilder<ScriptableLabel>& t) {
    t.field("text", &ScriptableLabel::text);
    t.field("voiceOver", &ScriptableLabel::voiceOver);
}

std::string ScriptableLabel::textIn(int language) const {
    // Only a missing entry falls back: with {"Home"}, language 1 gives "Home", but with {"Home",
    // ""} it gives the blank text.
    if (language >= 0 && static_cast<std::size_t>(language) < text.size()) return text[static_cast<std::size_t>(language)];
    return text.empty() ? std::string() : text.front();
}

void ScriptableLabel::validateContent(std::vector<std::string>& problems) const {
    checkLanguages(text, "text", problems);
    // No clips at all is valid, but a single clip makes the other language's clip required too.
    if (!voiceOver.empty()) checkLanguages(voiceOver, "voiceOver", problems);
}

DALAWA_REGISTER(LanguageLabel)
void LanguageLabel::reflect(rt::TypeBuilder<LanguageLabel>& t) {
    t.field("label", &LanguageLabel::label);
    t.field("bothLanguages", &LanguageLabel::bothLanguages);
}

std::string LanguageLabel::shownText() const {
    if (!label) return {};
    if (!bothLanguages) return label->textIn(language());
    std::string all;
    for (const std::string& t : label->text) {
        // A blank text is skipped so it leaves no empty line: {"Home", " "} shows just "Home".
        if (rt::utf8::trim(t).empty()) continue;
        if (!all.empty()) all += '\n';
        all += t;
    }
    return all;
}

void LanguageLabel::validateContent(std::vector<std::string>& problems) const {
    if (!label) problems.push_back("LanguageLabel has no label");
    if (!gameObject().getComponent<rt::Text>()) problems.push_back("LanguageLabel has no Text on its object to show the label on");
}

void LanguageLabel::showIn(std::optional<Language> language) {
    fixed_ = language;
    apply();
}

int LanguageLabel::language() const { return fixed_ ? indexOf(*fixed_) : currentLanguage(); }

void LanguageLabel::start() { apply(); }

void LanguageLabel::update() {
    if (!bothLanguages && language() != shownLanguage_) apply();
}

void LanguageLabel::apply() {
    // Recorded even when the object has no Text, so update does not try again every frame; a Text
    // added later stays unfilled until the language changes or showIn is called.
    shownLanguage_ = language();
    if (auto* text = gameObject().getComponent<rt::Text>()) text->setText(shownText());
}

}  // namespace dalawa
