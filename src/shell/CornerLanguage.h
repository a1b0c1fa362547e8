// The grown-ups' corner's language: the corner opens in the language the grown-up chose last in it
// (kept in the data folder's corner.json), whatever track the child played last; its switch shows
// the corner in the other language and keeps the choice; when the corner closes the child's
// screens get the child's language back. Label texts follow the app's language by themselves.
#pragma once

#include "platform/GameObject.h"

namespace dalawa {

class CornerLanguage : public rt::Component {
    DALAWA_TYPE(CornerLanguage, rt::Component)
public:
    // The file of the data folder that keeps the corner's choices (the language, and that the
    // guest's lessons were offered to the first player).
    static constexpr const char* kFile = "corner.json";

    // As the corner opens: remembers the child's language and shows the corner's own.
    void open();
    // Shows the corner in the other language, and keeps it for the next time.
    void SwitchLanguage();

protected:
    void onDestroy() override;

private:
    int childLanguage_ = -1;  // given back when the corner closes; -1 before open()
};

}  // namespace dalawa
