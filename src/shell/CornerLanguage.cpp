/*
 * Swaps the app's language for the one saved in corner.json while the corner is open, and puts the
 * earlier one back on destruction. open() has to run first, because it records the value that
 * onDestroy() restores.
 */
#include "shell/CornerLanguage.h"

#include "core/GameManager.h"
#include "platform/Application.h"
#include "platform/SaveStore.h"

namespace dalawa {

DALAWA_REGISTER(CornerLanguage)
void CornerLanguage::reflect(rt::TypeBuilder<CornerLanguage>& t) {
    t.op("SwitchLanguage", &CornerLanguage::SwitchLanguage);
}

void CornerLanguage::open() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    childLanguage_ = gm->GameLanguage();
    const rt::SaveStore store(rt::Application::persistentDataPath());
    if (!store.exists(kFile)) return;
    if (auto saved = store.load(kFile, "language"); saved && saved->is_number_integer()) {
        const int chosen = saved->get<int>();
        // Another saved number, such as 2, is ignored and the child's language stays.
        if (chosen == 0 || chosen == 1) gm->GameLanguage(chosen);
    }
}

void CornerLanguage::SwitchLanguage() {
    GameManager* gm = GameManager::instance.get();
    // Without a manager nothing is switched or saved.
    if (!gm) return;
    gm->GameLanguage(gm->GameLanguage() == 0 ? 1 : 0);
    rt::SaveStore(rt::Application::persistentDataPath()).save(kFile, "language", gm->GameLanguage());
}

void CornerLanguage::onDestroy() {
    // The child's screens keep the language of the child's last track.
    if (GameManager* gm = GameManager::instance.get(); gm && childLanguage_ >= 0) gm->GameLanguage(childLanguage_);
}

}  // namespace dalawa
