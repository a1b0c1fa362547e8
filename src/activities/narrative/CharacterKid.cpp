/*
 * Copies the head and body pictures of a character record onto two image components when the scene
 * starts, and registers the record types and the component with their fields by name. Once start
 * has run, nothing here touches the images again.
 */
#include "activities/narrative/CharacterKid.h"

#include "platform/Log.h"

namespace dalawa {

DALAWA_REGISTER(ScriptableCharacterKid)
void ScriptableCharacterKid::reflect(rt::TypeBuilder<ScriptableCharacterKid>& t) {
    t.field("characterName", &ScriptableCharacterKid::characterName);
    t.field("headImageAsset", &ScriptableCharacterKid::headImageAsset);
    t.field("bodyImageAsset", &ScriptableCharacterKid::bodyImageAsset);
}

DALAWA_REGISTER(ScriptableCharacterAdult)
void ScriptableCharacterAdult::reflect(rt::TypeBuilder<ScriptableCharacterAdult>& t) {
    t.field("characterName", &ScriptableCharacterAdult::characterName);
    t.field("headImageAsset", &ScriptableCharacterAdult::headImageAsset);
    t.field("bodyImageAsset", &ScriptableCharacterAdult::bodyImageAsset);
}

DALAWA_REGISTER(CharacterKid)
void CharacterKid::reflect(rt::TypeBuilder<CharacterKid>& t) {
    t.field("characterKid", &CharacterKid::characterKid);
    t.field("characterHead", &CharacterKid::characterHead);
    t.field("characterBody", &CharacterKid::characterBody);
}

void CharacterKid::start() {
    if (!characterKid) {
        rt::log::error(typeName() + " on " + gameObject().name() + ": characterKid names no character; the figure stays as it is");
        return;
    }
    // Either image reference may be unset and is then skipped. A record that lacks a picture still
    // writes its null pointer, which replaces the sprite the image had before.
    if (characterHead) characterHead->sprite = characterKid->headImageAsset;
    if (characterBody) characterBody->sprite = characterKid->bodyImageAsset;
}

void CharacterKid::validateContent(std::vector<std::string>& problems) const {
    // The same gap that start logs, found here without playing the scene.
    if (!characterKid) problems.push_back("characterKid names no character");
}

}  // namespace dalawa
