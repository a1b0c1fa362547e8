// Builds the objects of an activity scene in code inside the running app of AppFixture: a canvas,
// the end-of-activity panel tagged "Next" with three stars, answer buttons whose labels are handed
// to a controller, and records and clips owned by the test.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "../Frame.h"
#include "../core/AppFixture.h"
#include "core/Journal.h"
#include "platform/Audio.h"
#include "platform/UI.h"
#include "shell/ActivityEndPanel.h"
#include "shell/ContentRecords.h"

namespace dalawa::testing {

// Where a point of the 1920 by 1080 canvas, given from its centre, is on the test's screen.
inline rt::Vec2 screenOf(rt::Vec2 canvasPos) { return {960 + canvasPos.x, 540 + canvasPos.y}; }

// The voice-over source of the app's AudioManager.
inline constexpr const char* kVO = "AudioManager#2";

class ActivityFixture : public AppFixture {
protected:
    // A clip of the given length; the test owns it.
    const rt::AudioClip* clip(const std::string& id, double length) {
        auto c = std::make_unique<rt::AudioClip>();
        c->id = id;
        c->name = id;
        c->length = length;
        clips_.push_back(std::move(c));
        return clips_.back().get();
    }
    const rt::Sprite* sprite(const std::string& id) {
        auto s = std::make_unique<rt::Sprite>();
        s->id = id;
        sprites_.push_back(std::move(s));
        return sprites_.back().get();
    }
    template <class R>
    R* record(const std::string& id) {
        auto r = std::make_unique<R>();
        r->id = id;
        R* raw = r.get();
        records_.push_back(std::move(r));
        return raw;
    }
    const ScriptableImageAssets* thing(const std::string& en, const std::string& fil, double voiceLength = 0.5) {
        auto* a = record<ScriptableImageAssets>("things/" + en);
        a->objectName = {en, fil};
        a->imageAsset = sprite("pictures/" + en);
        a->voiceOver = {clip("en/" + en, voiceLength), clip("fil/" + fil, voiceLength)};
        return a;
    }
    const ScriptableCongratulations* phrase(const std::string& text, double length) {
        auto* p = record<ScriptableCongratulations>("congratulations/" + text);
        p->congratulatoryText = text;
        p->congratulatoryVO = clip("phrase/" + text, length);
        return p;
    }

    rt::GameObject& canvas() {
        if (rt::GameObject* c = engine().findByPath("TestCanvas")) return *c;
        rt::GameObject& c = engine().createObject("TestCanvas", nullptr, true);
        c.addComponent<rt::Canvas>().sortingOrder = 5;
        return c;
    }
    rt::GameObject& uiObject(const std::string& name, rt::Transform* parent, rt::Vec2 pos, rt::Vec2 size) {
        rt::GameObject& o = engine().createObject(name, parent ? parent : &canvas().transform(), true);
        auto* r = o.rectTransform();
        r->anchoredPosition = pos;
        r->sizeDelta = size;
        return o;
    }
    rt::Text& label(const std::string& name, rt::Transform* parent, const std::string& value = "") {
        rt::GameObject& o = uiObject(name, parent, {0, 0}, {200, 80});
        auto& t = o.addComponent<rt::Text>();
        t.setText(value);
        return t;
    }
    // A button at pos with a child label "<name>/Label".
    rt::Text& answerButton(const std::string& name, rt::Vec2 pos) {
        rt::GameObject& b = uiObject(name, nullptr, pos, {300, 120});
        b.addComponent<rt::Image>();
        b.addComponent<rt::Button>();
        return label("Label", &b.transform());
    }

    // The panel tagged "Next" (active: the activity hides it), three hidden stars and a banner.
    ActivityEndPanel& endPanel(std::vector<const ScriptableCongratulations*> eng,
                               std::vector<const ScriptableCongratulations*> fil, int stars = 3) {
        rt::GameObject& panel = uiObject("EndPanel", nullptr, {0, 0}, {1920, 1080});
        panel.setTag("Next");
        auto& p = panel.addComponent<ActivityEndPanel>();
        rt::GameObject& banner = uiObject("Banner", &panel.transform(), {0, 700}, {900, 200});
        p.congratulatoryBanner = banner.rectTransform();
        p.congratulatoryText = &label("Text", &banner.transform());
        for (int i = 0; i < stars; ++i) {
            rt::GameObject& s = uiObject("Star" + std::to_string(i + 1), &panel.transform(), {-200.0f + 200 * i, 0}, {150, 150});
            s.setActive(false);
            p.starsRect.push_back(s.rectTransform());
        }
        rt::GameObject& next = uiObject("Next", &panel.transform(), {700, -420}, {300, 120});
        p.nextText = &label("Label", &next.transform(), "?");
        p.congratulationsPhrases_ENG = std::move(eng);
        p.congratulationsPhrases_FIL = std::move(fil);
        return p;
    }

    // Play-log entries of one channel ("AudioManager#2") since the log was cleared.
    std::vector<rt::PlayLogEntry> played(const std::string& channel) {
        std::vector<rt::PlayLogEntry> out;
        for (const auto& e : engine().audio().playLog())
            if (e.source == channel && e.kind != rt::PlayLogEntry::Stop) out.push_back(e);
        return out;
    }
    double now() { return engine().clock().now(); }
    // Advances frame by frame until cond holds (or limit seconds pass); returns the frame's time.
    template <class F>
    double timeWhen(F cond, double limit = 10) {
        const double end = now() + limit;
        while (!cond() && now() < end) step();
        return now();
    }

    // The activities journaled as completed so far, each as "SCENE SLOT WRONG" (SLOT "-" when none).
    std::vector<std::string> completions() {
        JournalContents journal;
        std::string error;
        EXPECT_TRUE(Journal::read(dataDir(), journal, error)) << error;
        std::vector<std::string> out;
        for (const JournalEvent& e : journal.events)
            if (e.kind == "activity_completed")
                out.push_back(e.scene + " " + (e.slot.empty() ? "-" : e.slot) + " " +
                              (e.wrongAnswers ? std::to_string(*e.wrongAnswers) : "?"));
        return out;
    }

private:
    std::vector<std::unique_ptr<rt::AudioClip>> clips_;
    std::vector<std::unique_ptr<rt::Sprite>> sprites_;
    std::vector<std::unique_ptr<rt::Record>> records_;
};

}  // namespace dalawa::testing
