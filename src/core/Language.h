// The two languages every text, clip and per-language list of the pack comes in, in the lists' order.
#pragma once

namespace dalawa {

enum class Language { English = 0, Filipino = 1 };

inline constexpr int kLanguageCount = 2;

// Where nothing chose a language: Filipino, the language of the CSP track, which is the default track.
inline constexpr Language kDefaultLanguage = Language::Filipino;

// The index of a language in every per-language list (texts, clips, dialogues).
constexpr int indexOf(Language language) { return static_cast<int>(language); }

// The language of an index kept in a save or a setting; any other value is the default.
constexpr Language languageAt(int index) {
    return index == 0 ? Language::English : index == 1 ? Language::Filipino : kDefaultLanguage;
}

// "English" or "Filipino", for messages.
constexpr const char* nameOf(Language language) { return language == Language::English ? "English" : "Filipino"; }

}  // namespace dalawa
