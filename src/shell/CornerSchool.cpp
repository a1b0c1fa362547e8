/*
 * Runs the dialog that sets the school's address and this device's key, with a status line that
 * stays live while it is up. OpenSync fills the fields from the stored settings and starts
 * _WatchStatus, which calls showStatus until the dialog goes inactive. SaveSync checks the
 * address, the key and the journal's device id in that order, stores the settings and only then
 * hands them to the client; a failed check leaves the dialog open with a message.
 */
#include "shell/CornerSchool.h"

#include <optional>

#include "core/GameManager.h"
#include "core/JournalReport.h"
#include "core/Journal.h"
#include "core/SyncClient.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "shell/GrownUpsCorner.h"

namespace dalawa {

DALAWA_REGISTER(CornerSchool)
void CornerSchool::reflect(rt::TypeBuilder<CornerSchool>& t) {
    t.field("syncDialog", &CornerSchool::syncDialog);
    t.field("syncAddressField", &CornerSchool::syncAddressField);
    t.field("syncKeyField", &CornerSchool::syncKeyField);
    t.field("syncError", &CornerSchool::syncError);
    t.field("syncBadAddress", &CornerSchool::syncBadAddress);
    t.field("syncBadKey", &CornerSchool::syncBadKey);
    t.field("syncSaved", &CornerSchool::syncSaved);
    t.field("syncNotSaved", &CornerSchool::syncNotSaved);
    t.field("syncStatus", &CornerSchool::syncStatus);
    t.field("syncIdle", &CornerSchool::syncIdle);
    t.field("syncStarting", &CornerSchool::syncStarting);
    t.field("syncAllSent", &CornerSchool::syncAllSent);
    t.field("syncWaiting", &CornerSchool::syncWaiting);
    t.field("syncFailed", &CornerSchool::syncFailed);
    t.field("syncRefused", &CornerSchool::syncRefused);
    t.op("OpenSync", &CornerSchool::OpenSync);
    t.op("SaveSync", &CornerSchool::SaveSync);
    t.op("CancelSync", &CornerSchool::CancelSync);
}

void CornerSchool::open() {
    if (syncDialog) syncDialog->setActive(false);
}

void CornerSchool::OpenSync() {
    std::string error;
    const std::optional<SyncSettings> now = loadSyncSettings(rt::Application::persistentDataPath(), error);
    if (!error.empty()) rt::log::error("Sync settings " + error);
    if (syncError) syncError->setText("");
    if (syncDialog) syncDialog->setActive(true);
    // The key is never shown again once kept: the grown-up types a new one to change it.
    if (syncKeyField) syncKeyField->setText("");
    if (syncAddressField) {
        syncAddressField->setText(now ? now->address : std::string());
        syncAddressField->focus();
    }
    // A dialog closed and reopened within the loop's one-second wait still has its old loop, and
    // watching_ keeps a second from starting. The dialog is activated first because the loop ends
    // once it finds it inactive.
    if (!watching_) startRoutine(_WatchStatus());
}

rt::Routine CornerSchool::_WatchStatus() {
    watching_ = true;
    while (syncDialog && syncDialog->activeInHierarchy()) {
        showStatus();
        co_await rt::wait(1);
    }
    watching_ = false;
}

void CornerSchool::showStatus() {
    if (!syncStatus) return;
    const std::optional<SyncClient::Status> status = currentSyncStatus();
    std::string line;
    // The order decides: a refusal wins over any count, and a negative count means there is none
    // yet. Zero waiting with an error still reads as failed, while 3 waiting without one gives
    // syncWaiting with "3" filled in.
    if (!status) line = GrownUpsCorner::say(syncIdle);
    else if (status->refused) line = GrownUpsCorner::say(syncRefused);
    else if (status->waiting < 0) line = GrownUpsCorner::say(syncStarting);
    else if (status->waiting == 0 && status->lastError.empty()) line = GrownUpsCorner::say(syncAllSent);
    else {
        line = GrownUpsCorner::say(status->lastError.empty() ? syncWaiting : syncFailed);
        line = GrownUpsCorner::fill(line, "waiting", std::to_string(status->waiting));
        // Filled last, so a "{waiting}" inside the error text itself is not replaced.
        line = GrownUpsCorner::fill(line, "why", shortReason(printableText(status->lastError), 80));
    }
    syncStatus->setText(line);
}

void CornerSchool::SaveSync() {
    if (!syncAddressField || !syncKeyField) return;
    std::string why;
    const std::optional<std::string> address = normalizeSyncAddress(syncAddressField->text(), why);
    if (!address) {
        if (syncError) syncError->setText(GrownUpsCorner::say(syncBadAddress));
        return;
    }
    const std::string key = normalizeSyncKey(syncKeyField->text());
    // The length is taken after normalizing: 15 characters left are turned away, 16 pass.
    if (key.size() < 16) {
        if (syncError) syncError->setText(GrownUpsCorner::say(syncBadKey));
        syncKeyField->focus();
        return;
    }
    GameManager* gm = GameManager::instance.get();
    Journal* journal = gm ? gm->journal() : nullptr;
    // The device id is stored beside the address and key, so without one the settings would be
    // incomplete.
    if (!journal || journal->deviceId().empty()) {
        rt::log::error("Sync settings not saved: this device has no journal to send");
        if (syncError) syncError->setText(GrownUpsCorner::say(syncNotSaved));
        return;
    }
    const SyncSettings settings{*address, key, journal->deviceId()};
    if (!saveSyncSettings(rt::Application::persistentDataPath(), settings, why)) {
        rt::log::error("Sync settings not saved: " + why);
        if (syncError) syncError->setText(GrownUpsCorner::say(syncNotSaved));
        return;
    }
    rt::log::info("Sync: this device now sends its journal to " + *address);
    // Reached only once the save has succeeded, so the client is not switched to settings that
    // were not stored.
    syncSettingsChanged(settings);
    CancelSync();
    GrownUpsCorner::tell(*this, GrownUpsCorner::fill(GrownUpsCorner::say(syncSaved), "address", *address));
}

// Also closes the dialog after a successful save and when the corner is left. Nothing is written,
// and typed text stays in the fields until OpenSync resets them.
void CornerSchool::CancelSync() {
    if (syncAddressField) syncAddressField->blur();
    if (syncKeyField) syncKeyField->blur();
    if (syncDialog) syncDialog->setActive(false);
}

}  // namespace dalawa
