// The grown-ups' corner's school dialog: the school's sync address and the key the teacher issued
// for this device, checked, kept in the data folder and handed to the running sync client. The key
// is never shown again once kept: the grown-up types a new one to change it.
#pragma once

#include "core/LanguageLabel.h"
#include "platform/GameObject.h"
#include "platform/InputField.h"
#include "platform/Routine.h"
#include "platform/UI.h"

namespace dalawa {

class CornerSchool : public rt::Component {
    DALAWA_TYPE(CornerSchool, rt::Component)
public:
    rt::Ref<rt::GameObject> syncDialog;
    rt::Ref<rt::InputField> syncAddressField;
    rt::Ref<rt::InputField> syncKeyField;
    rt::Ref<rt::Text> syncError;
    const ScriptableLabel* syncBadAddress = nullptr;  // how an address looks
    const ScriptableLabel* syncBadKey = nullptr;      // "Type the key the teacher gave"
    const ScriptableLabel* syncSaved = nullptr;       // "This device sends its progress to {address}"
    const ScriptableLabel* syncNotSaved = nullptr;
    // What the running client has done, shown under the fields while the dialog is open.
    rt::Ref<rt::Text> syncStatus;
    const ScriptableLabel* syncIdle = nullptr;      // nothing sends yet
    const ScriptableLabel* syncStarting = nullptr;  // before the first try
    const ScriptableLabel* syncAllSent = nullptr;
    const ScriptableLabel* syncWaiting = nullptr;   // "{waiting} entries wait to be sent"
    const ScriptableLabel* syncFailed = nullptr;    // "{waiting} ... ({why})"
    const ScriptableLabel* syncRefused = nullptr;   // the service refused the key

    // Hidden, as the corner opens.
    void open();
    // Opened with the address that is set and an empty key field.
    void OpenSync();
    // Kept and handed to the sync client when both are right; otherwise the dialog says what is wrong.
    void SaveSync();
    void CancelSync();

private:
    // The status line from what the client did; once a second while the dialog is open.
    void showStatus();
    rt::Routine _WatchStatus();
    bool watching_ = false;
};

}  // namespace dalawa
