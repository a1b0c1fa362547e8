// Content records that more than one activity reads. Per-language entries are indexed by the
// language index: 0 English, 1 Filipino.
#pragma once

#include <string>
#include <vector>

#include "platform/GameObject.h"

namespace dalawa {

// One named, pictured, spoken thing.
class ScriptableImageAssets : public rt::Record {
    DALAWA_TYPE(ScriptableImageAssets, rt::Record)
public:
    std::vector<std::string> objectName;
    const rt::Sprite* imageAsset = nullptr;
    std::vector<const rt::AudioClip*> voiceOver;

    void validateContent(std::vector<std::string>& problems) const override;
};

// Two things that belong together, for the card and line-matching activities: entry 0 and entry 1 of
// scriptableImageAssets are the two sides; further entries are ignored. Two items match when their
// references are equal.
class ScriptableMatchingPairItem : public rt::Record {
    DALAWA_TYPE(ScriptableMatchingPairItem, rt::Record)
public:
    std::vector<const ScriptableImageAssets*> scriptableImageAssets;
    std::string reference;
};

// The instructions of one kind of activity.
class ScriptableGameInstruction : public rt::Record {
    DALAWA_TYPE(ScriptableGameInstruction, rt::Record)
public:
    std::vector<std::string> instruction;
    std::vector<const rt::AudioClip*> vo;

    void validateContent(std::vector<std::string>& problems) const override;
};

// The guide texts of one lesson; the texts may hold the escapes \t and \n.
class ScriptableActivityInformation : public rt::Record {
    DALAWA_TYPE(ScriptableActivityInformation, rt::Record)
public:
    bool CSP = false;
    bool FAP = false;
    int activityNumber = 0;
    std::string guideText;
    std::string activityInfo;
    // The same two texts in the app's other language (English for a CSP record, Filipino for a FAP
    // one), for a grown-up who reads only that one; empty where the pack has none.
    std::string translatedGuideText;
    std::string translatedActivityInfo;
};

// One congratulation phrase of the end-of-activity panel.
class ScriptableCongratulations : public rt::Record {
    DALAWA_TYPE(ScriptableCongratulations, rt::Record)
public:
    std::string congratulatoryText;
    const rt::AudioClip* congratulatoryVO = nullptr;
};

void reportMissingLanguage(const rt::Record* record, const char* field, int index, std::size_t size);

// Entry `index` of a per-language list, or nullptr with an error naming the record and the field when
// the content lacks it (the caller shows what it safely can).
template <class T>
const T* languageEntry(const std::vector<T>& list, int index, const rt::Record* record, const char* field) {
    if (index >= 0 && static_cast<std::size_t>(index) < list.size()) return &list[static_cast<std::size_t>(index)];
    reportMissingLanguage(record, field, index, list.size());
    return nullptr;
}

}  // namespace dalawa
