/*
 * Registers the content record types and ties their fields to names through reflect(). Records
 * with per-language lists also check these in validateContent(), where checkLanguages() is handed
 * the shared problems list. reportMissingLanguage() logs an index that a record's list does not
 * have.
 */
#include "shell/ContentRecords.h"

#include "core/LanguageLabel.h"
#include "platform/Log.h"

namespace dalawa {

DALAWA_REGISTER(ScriptableImageAssets)
void ScriptableImageAssets::reflect(rt::TypeBuilder<ScriptableImageAssets>& t) {
    // The string is the name the type exposes and is independent of the member, so renaming one
    // does not rename the other.
    t.field("objectName", &ScriptableImageAssets::objectName);
    t.field("imageAsset", &ScriptableImageAssets::imageAsset);
    t.field("voiceOver", &ScriptableImageAssets::voiceOver);
}

void ScriptableImageAssets::validateContent(std::vector<std::string>& problems) const {
    // Both lists are checked in turn whatever the first check finds, so one pass can report text
    // and voice together. imageAsset is not part of this check.
    checkLanguages(objectName, "objectName", problems);
    checkLanguages(voiceOver, "voiceOver", problems);
}

DALAWA_REGISTER(ScriptableMatchingPairItem)
void ScriptableMatchingPairItem::reflect(rt::TypeBuilder<ScriptableMatchingPairItem>& t) {
    t.field("scriptableImageAssets", &ScriptableMatchingPairItem::scriptableImageAssets);
    t.field("reference", &ScriptableMatchingPairItem::reference);
}

DALAWA_REGISTER(ScriptableGameInstruction)
void ScriptableGameInstruction::reflect(rt::TypeBuilder<ScriptableGameInstruction>& t) {
    t.field("instruction", &ScriptableGameInstruction::instruction);
    t.field("vo", &ScriptableGameInstruction::vo);
}

void ScriptableGameInstruction::validateContent(std::vector<std::string>& problems) const {
    checkLanguages(instruction, "instruction", problems);
    checkLanguages(vo, "vo", problems);
}

DALAWA_REGISTER(ScriptableActivityInformation)
void ScriptableActivityInformation::reflect(rt::TypeBuilder<ScriptableActivityInformation>& t) {
    t.field("CSP", &ScriptableActivityInformation::CSP);
    t.field("FAP", &ScriptableActivityInformation::FAP);
    t.field("activityNumber", &ScriptableActivityInformation::activityNumber);
    t.field("guideText", &ScriptableActivityInformation::guideText);
    t.field("activityInfo", &ScriptableActivityInformation::activityInfo);
    // The translations have fields of their own here, unlike the records above, which hand whole
    // lists to checkLanguages().
    t.field("translatedGuideText", &ScriptableActivityInformation::translatedGuideText);
    t.field("translatedActivityInfo", &ScriptableActivityInformation::translatedActivityInfo);
}

DALAWA_REGISTER(ScriptableCongratulations)
void ScriptableCongratulations::reflect(rt::TypeBuilder<ScriptableCongratulations>& t) {
    t.field("congratulatoryText", &ScriptableCongratulations::congratulatoryText);
    // May be null: ActivityEndPanel then counts its length as 0 when working out the closing wait.
    t.field("congratulatoryVO", &ScriptableCongratulations::congratulatoryVO);
}

// Only logs, so the caller still has to choose what to use instead. record may be null, but field
// must not be, as it is appended to a string. The index counts from 0: index 1 with size 1 reads
// "has no entry 1 (it has 1)".
void reportMissingLanguage(const rt::Record* record, const char* field, int index, std::size_t size) {
    rt::log::error("Record " + (record ? "\"" + record->id + "\"" : std::string("(none)")) + ": " + field +
                   " has no entry " + std::to_string(index) + " (it has " + std::to_string(size) + ")");
}

}  // namespace dalawa
