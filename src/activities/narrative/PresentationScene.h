// Picture cards that speak: each card says its word once when tapped and then stays off; when every
// card has been tapped, the activity ends half a second after the last word.
#pragma once

#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Routine.h"
#include "platform/UI.h"
#include "shell/ActivityEnd.h"
#include "shell/ContentRecords.h"

namespace dalawa {

// On each card object: the word the card says.
class PresentationAudioHandler : public rt::Component {
    DALAWA_TYPE(PresentationAudioHandler, rt::Component)
public:
    const rt::AudioClip* imageAudioClip = nullptr;
    const rt::AudioClip* ImageAudioClip() const { return imageAudioClip; }
    void ImageAudioClip(const rt::AudioClip* c) { imageAudioClip = c; }
};

class PresentationScene : public rt::Component {
    DALAWA_TYPE(PresentationScene, rt::Component)
public:
    // Kept for content that lists cards by lesson; the scene shows scriptableImageAssets.
    std::vector<const ScriptableImageAssets*> Fap4_1, test;
    std::vector<const ScriptableImageAssets*> scriptableImageAssets;
    // The card pictures; each is a grandchild of its card (which has a Button and a
    // PresentationAudioHandler).
    std::vector<rt::Ref<rt::Image>> imageCards;
    // The language of the cards' words: the lesson's.
    int currentLanguage = 0;
    int clickedObjects = 0;

    static constexpr double kPauseAfterLastWord = 0.5;

    // A card's tap: counts it, plays its word, and after the last card ends the activity.
    void PlayAudioClip(const rt::AudioClip* audio);

    bool finished() const { return finished_; }
    rt::GameObject* next() const { return end_.next(); }

    void validateContent(std::vector<std::string>& problems) const override;

protected:
    void start() override;

private:
    rt::Routine _PlayClip(double length);

    ActivityEnd end_;
    rt::RoutineHandle ending_;
    bool finished_ = false;
};

}  // namespace dalawa
