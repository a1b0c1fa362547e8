#include "shell/HoldToHear.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "core/AudioManager.h"
#include "platform/Application.h"
#include "platform/ClipInfo.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Speech.h"
#include "platform/Utf8.h"
#include "shell/ActivityContext.h"

namespace dalawa {

DALAWA_REGISTER(ScriptableSpokenWords)
void ScriptableSpokenWords::reflect(rt::TypeBuilder<ScriptableSpokenWords>& t) {
    t.field("texts", &ScriptableSpokenWords::texts);
    t.field("clips", &ScriptableSpokenWords::clips);
}

const rt::AudioClip* ScriptableSpokenWords::clipFor(const std::string& shownText) const {
    const std::string key = SpokenKey(shownText);
    for (std::size_t i = 0; i < texts.size() && i < clips.size(); ++i)
        if (texts[i] == key) return clips[i];
    return nullptr;
}

void ScriptableSpokenWords::validateContent(std::vector<std::string>& problems) const {
    if (texts.size() != clips.size())
        problems.push_back("texts has " + std::to_string(texts.size()) + " entries but clips has " +
                           std::to_string(clips.size()) + "; each text needs its clip");
    for (std::size_t i = 0; i < clips.size(); ++i)
        if (!clips[i]) problems.push_back("clips[" + std::to_string(i) + "] is empty");
}

std::string SpokenKey(const std::string& labelText) {
    std::string out;
    bool blank = false;
    for (std::size_t i = 0; i < labelText.size();) {
        if (labelText.compare(i, 7, "<color=") == 0) {
            const std::size_t close = labelText.find('>', i);
            if (close != std::string::npos) {
                i = close + 1;
                continue;
            }
        }
        if (labelText.compare(i, 8, "</color>") == 0) {
            i += 8;
            continue;
        }
        const char c = labelText[i++];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            blank = true;
            continue;
        }
        if (blank && !out.empty()) out += ' ';
        blank = false;
        out += c;
    }
    return out;
}

DALAWA_REGISTER(HoldToHear)
void HoldToHear::reflect(rt::TypeBuilder<HoldToHear>& t) {
    t.field("spokenWords", &HoldToHear::spokenWords);
    t.field("holdInstruction", &HoldToHear::holdInstruction);
    t.field("instructionsText", &HoldToHear::instructionsText);
}

void HoldToHear::validateContent(std::vector<std::string>& problems) const {
    if (spokenWords.size() < 2)
        problems.push_back("spokenWords needs a record for each language (English, Filipino); it has " +
                           std::to_string(spokenWords.size()));
}

namespace {

// How far a held finger may wander (canvas pixels) and still be holding, not dragging.
constexpr float kStillDistance = 40;

// The marker, kept across scenes, that the hold instruction was told in this run.
constexpr const char* kToldMarker = "HoldToHearTold";

bool takesPointerInput(const rt::GameObject& o) {
    for (const auto& c : o.components()) {
        if (!c->isActiveAndEnabled()) continue;
        if (dynamic_cast<rt::PointerDownHandler*>(c.get()) || dynamic_cast<rt::PointerClickHandler*>(c.get()) ||
            dynamic_cast<rt::BeginDragHandler*>(c.get()) || dynamic_cast<rt::DragHandler*>(c.get()))
            return true;
    }
    return false;
}

// A label worth speaking: shown, with a word, short enough to be a word or a phrase rather than a
// story page (those have their own voice-overs).
bool hearable(const rt::Text* t) {
    if (!t || !t->isActiveAndEnabled()) return false;
    const std::string key = SpokenKey(t->text());
    return !key.empty() && rt::utf8::length(key) <= rt::kMaxSpokenCharacters;
}

// The first hearable label on o or below it, in sibling order.
rt::Text* firstHearable(rt::GameObject& o) {
    if (!o.activeInHierarchy()) return nullptr;
    if (auto* t = o.getComponent<rt::Text>(); hearable(t)) return t;
    for (rt::Transform* c : o.transform().children())
        if (rt::Text* t = firstHearable(c->gameObject())) return t;
    return nullptr;
}

const char* languageCode(int language) { return language == 0 ? "en" : "fil"; }

}  // namespace

void HoldToHear::forEachPlayingFieldText(const std::function<void(rt::Text&)>& fn) const {
    std::function<void(rt::GameObject&)> visit = [&](rt::GameObject& o) {
        if (!o.activeInHierarchy() || o.isDestroyed()) return;
        if (auto* t = o.getComponent<rt::Text>(); hearable(t)) fn(*t);
        for (rt::Transform* c : o.transform().children()) visit(c->gameObject());
    };
    for (rt::GameObject* root : engine().sceneRoots())
        if (root != &gameObject()) visit(*root);
}

DALAWA_REGISTER(SpokenWord)
void SpokenWord::reflect(rt::TypeBuilder<SpokenWord>& t) { t.field("text", &SpokenWord::text); }

SpokenWord& SpokenWord::Set(rt::GameObject& o, const std::string& text) {
    SpokenWord* w = o.getComponent<SpokenWord>();
    if (!w) w = &o.addComponent<SpokenWord>();
    w->text = text;
    return *w;
}

std::string HoldToHear::WordToHear(rt::GameObject* hit, rt::Vec2 world) const {
    if (hit && hit->transform().isChildOf(transform())) return {};
    auto says = [](const rt::GameObject& o) {
        const auto* w = o.getComponent<SpokenWord>();
        return w && w->isActiveAndEnabled() && !SpokenKey(w->text).empty() ? w : nullptr;
    };
    for (rt::Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent())
        if (const SpokenWord* w = says(t->gameObject())) return w->text;
    if (const rt::Text* label = labelToHear(hit, world)) return label->text();
    // A row of pieces pressed between its pieces is still that row.
    std::string found;
    for (SpokenWord* w : engine().findAllOfType<SpokenWord>())
        if (says(w->gameObject()) && !w->gameObject().transform().isChildOf(transform()))
            if (const rt::RectTransform* r = w->gameObject().rectTransform(); r && r->rect().contains(r->inverseTransformPoint(world)))
                found = w->text;
    return found;
}

rt::Text* HoldToHear::labelToHear(rt::GameObject* hit, rt::Vec2 world) const {
    if (hit && hit->transform().isChildOf(transform())) return nullptr;
    if (hit) {
        if (auto* own = hit->getComponent<rt::Text>(); hearable(own)) return own;
        // Up from what was pressed to the object that takes the press, nearest labels first, so a
        // picture on a card finds the card's word and not a word of the card beside it.
        std::vector<rt::GameObject*> path;
        for (rt::Transform* t = &hit->transform(); t; t = t->parent()) {
            path.push_back(&t->gameObject());
            if (takesPointerInput(t->gameObject())) {
                for (rt::GameObject* o : path)
                    if (rt::Text* label = firstHearable(*o)) return label;
                return nullptr;
            }
        }
    }
    // Nothing that takes the press: a label there that no button carries (a column's heading);
    // labels are no raycast targets, so they are looked for under the point, the topmost first.
    rt::Text* found = nullptr;
    forEachPlayingFieldText([&](rt::Text& t) {
        if (t.containsWorld(world)) found = &t;
    });
    return found;
}

bool HoldToHear::Speak(const std::string& text, int language) {
    const std::string key = SpokenKey(text);
    if (key.empty() || language < 0 || language > 1) return false;
    auto clipIn = [&](int l) {
        const auto i = static_cast<std::size_t>(l);
        return i < spokenWords.size() && spokenWords[i] ? spokenWords[i]->clipFor(key) : nullptr;
    };
    // A word of the other language on this track (the wheel's English names on the Filipino
    // track) is said by that language's clip, before the synthesizer is asked.
    const rt::AudioClip* clip = clipIn(language);
    if (!clip) clip = clipIn(1 - language);
    if (!clip) clip = synthesized(key, language);
    if (!clip || !AudioManager::instance) return false;
    AudioManager::instance->PlayVoiceOver(clip, true);
    return true;
}

const rt::AudioClip* HoldToHear::synthesized(const std::string& key, int language) {
    // Kept for the whole run: the mixer may still be playing a clip after its scene is gone.
    static std::map<std::string, std::unique_ptr<rt::AudioClip>> made;
    const std::string& data = rt::Application::persistentDataPath();
    if (data.empty()) return nullptr;
    const std::filesystem::path file =
        std::filesystem::path(data) / "voices" / "words" / (std::string(languageCode(language)) + "-" + rt::spokenFileTag(key) + ".wav");
    if (auto it = made.find(file.string()); it != made.end()) return it->second.get();
    std::error_code ec;
    std::string error;
    if (!std::filesystem::exists(file, ec)) {
        std::filesystem::create_directories(file.parent_path(), ec);
        if (!rt::synthesizeToWav(key, languageCode(language), file, error)) {
            if (!synthFailing_) rt::log::error("A word without a clip cannot be spoken: " + error);
            synthFailing_ = true;
            return nullptr;
        }
    }
    auto clip = rt::clipOfFile(std::string("spoken/") + languageCode(language) + "/" + key, key, file.string(), error);
    if (!clip) {
        rt::log::error("The spoken word " + file.string() + " cannot be read: " + error);
        std::filesystem::remove(file, ec);  // made again next time
        return nullptr;
    }
    return made.emplace(file.string(), std::move(clip)).first->second.get();
}

void HoldToHear::start() {
    seenPress_ = engine().events().pressCount();
    startRoutine(_TellOnce());
}

void HoldToHear::update() {
    const rt::EventSystem& events = engine().events();
    if (!events.pointerDown() || events.pressCount() == seenPress_) return;
    seenPress_ = events.pressCount();
    startSingleRoutine(hold_, _SpeakWhenHeld(seenPress_));
}

void HoldToHear::onDisable() { hold_.stop(); }

rt::Routine HoldToHear::_SpeakWhenHeld(std::uint64_t press) {
    co_await rt::wait(kHoldSeconds);
    rt::EventSystem& events = engine().events();
    if (!events.pointerDown() || events.pressCount() != press) co_return;  // a tap, already chosen
    const rt::Vec2 moved = events.pointerPosition() - events.pressPosition();
    if (moved.x * moved.x + moved.y * moved.y > kStillDistance * kStillDistance) co_return;  // a drag
    rt::PointerEvent at;
    at.position = events.pressPosition();
    const std::string word = WordToHear(events.pressedHit(), {at.world().x, at.world().y});
    if (SpokenKey(word).empty()) co_return;  // nothing to say: the press stays a tap
    events.cancelPress();
    Speak(word, ActivityContext::current().languageIndex());
}

bool HoldToHear::sceneHasWordsToHear() const {
    bool found = false;
    forEachPlayingFieldText([&](rt::Text&) { found = true; });
    return found;
}

rt::Routine HoldToHear::_TellOnce() {
    for (rt::GameObject* o : engine().persistentRoots())
        if (o->name() == kToldMarker) co_return;
    // After the scene's own instruction, which starts a second in.
    co_await rt::wait(1.2);
    AudioManager* audio = AudioManager::instance.get();
    for (int i = 0; i < 300 && audio && audio->GetAudioSourceInstructions() &&
                    audio->GetAudioSourceInstructions()->isPlaying();
         ++i)
        co_await rt::wait(0.1);
    if (!holdInstruction || !sceneHasWordsToHear()) co_return;
    for (rt::GameObject* o : engine().persistentRoots())
        if (o->name() == kToldMarker) co_return;
    engine().dontDestroyOnLoad(engine().createObject(kToldMarker));
    const auto language = static_cast<std::size_t>(ActivityContext::current().languageIndex());
    const std::string said = language < holdInstruction->instruction.size() ? holdInstruction->instruction[language] : "";
    if (language < holdInstruction->vo.size() && audio) audio->PlayInstructionsClip(holdInstruction->vo[language], true);
    if (!instructionsText || said.empty()) co_return;
    const std::string before = instructionsText->text();
    instructionsText->setText(said);
    co_await rt::wait(kToldSeconds);
    if (instructionsText && instructionsText->text() == said) instructionsText->setText(before);
}

}  // namespace dalawa
