// A picture book: the controller of the scene "Story". One page at a time (picture, title, body
// text); the page control turns to the next page, and passing the last page ends the activity.
#pragma once

#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/UI.h"
#include "shell/ActivityEnd.h"
#include "shell/ContentSlots.h"

namespace dalawa {

// One page of a story, in one language.
class ScriptableStoryItem : public rt::Record {
    DALAWA_TYPE(ScriptableStoryItem, rt::Record)
public:
    const rt::Sprite* storyImage = nullptr;
    std::string title;
    // May hold the escapes \t and \n, shown as a tab and a line break.
    std::string text;
};

// The body text as shown: every backslash-t becomes a tab, then every backslash-n a line break.
std::string storyTextShown(const std::string& text);

class StoryScene : public rt::Component {
    DALAWA_TYPE(StoryScene, rt::Component)
public:
    using Slots = ContentSlots<StoryScene, ScriptableStoryItem>;
    using Slot = Slots::Slot;
    Slots::Data slotData;  // the slots' lists and the scene's own rows

    rt::Ref<rt::Image> storyImage;
    rt::Ref<rt::Text> title;
    rt::Ref<rt::Text> storyDescription;
    int currentPage = 0;

    static const Slots& slots();

    // The page control's action: turns one page, or after the last page ends the activity. Taps
    // after the end change nothing.
    void MoveToNextPage();

    // The story being read (the chosen slot's pages).
    const Slot& selectedPool() const { return chosen_.list(); }
    const std::string& selectedSlotName() const { return chosen_.name(); }
    bool finished() const { return finished_; }
    rt::GameObject* nextButton() const { return end_.next(); }

    void validateContent(std::vector<std::string>& problems) const override;

protected:
    void start() override;

private:
    void SetupThePlayingField();

    ChosenSlot<ScriptableStoryItem> chosen_;
    ActivityEnd end_;
    bool finished_ = false;
};

}  // namespace dalawa
