/*
 * Keeps its own account of what sounds, apart from the device: play() and playOneShot() enroll the
 * source, log the sound, pass it to the device if there is one, and store its end time on the
 * engine clock. isPlaying() compares those times with the present, so it answers the same with no
 * device, and update() clears the ones that have passed. enroll() gives a source its id and sends
 * its volume before any sound, since the device knows sources by id and scales one-shots against
 * that volume.
 */
#include "platform/Audio.h"

#include <algorithm>
#include <limits>

#include "platform/Engine.h"

namespace dalawa::rt {

namespace {
constexpr double kForever = std::numeric_limits<double>::infinity();
// A sound is over at the first frame at or after its end, even when frame times add up a hair short.
constexpr double kSlack = 1e-9;
}

// ---- AudioSource ----

DALAWA_REGISTER(AudioSource)
void AudioSource::reflect(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip);
    t.field("volume", &AudioSource::volume);
    t.field("loop", &AudioSource::loop);
    t.field("playOnAwake", &AudioSource::playOnAwake);
}

double AudioSource::now() const { return engine().clock().now(); }

std::string AudioSource::logName() const {
    std::size_t index = 0;
    const auto sources = gameObject().getComponents<AudioSource>();
    for (std::size_t i = 0; i < sources.size(); ++i)
        if (sources[i] == this) index = i;
    return gameObject().name() + "#" + std::to_string(index);
}

void AudioSource::awake() {
    volume = clamp01(volume);
    engine().audio().enroll(*this);
}

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() { stopIfPlaying(); }

void AudioSource::onDestroy() { stopIfPlaying(); }

void AudioSource::play() {
    if (!clip || !isActiveAndEnabled()) return;
    AudioSystem& audio = engine().audio();
    const std::uint32_t id = audio.enroll(*this);
    const float v = clamp01(volume);
    const double t = now();
    audio.record(t, *this, clip, PlayLogEntry::Play, v);
    if (AudioDevice* d = audio.device()) {
        d->play(id, *clip, v, loop, false);  // a main play sets the source's volume too
        deviceVolume_ = v;
    }
    // A clip of 2 seconds started at 10 ends at 12; a looping one gets infinity, which no clock
    // time reaches, so it lasts until a stop() or another play().
    mainEnd_ = loop ? kForever : t + clip->length;
}

void AudioSource::playOneShot(const AudioClip* oneShot, float volumeScale) {
    if (!oneShot || !isActiveAndEnabled()) return;
    AudioSystem& audio = engine().audio();
    const std::uint32_t id = audio.enroll(*this);
    const float base = clamp01(volume);
    // A base of 0.5 with a scale of 3 gives 1.5, cut to 1; a negative scale counts as 0.
    const float v = clamp01(base * std::max(0.0f, volumeScale));
    const double t = now();
    audio.record(t, *this, oneShot, PlayLogEntry::OneShot, v);
    if (AudioDevice* d = audio.device()) {
        // The device scales a one-shot against the source's volume; a direct write of the field
        // would otherwise leave it with an old one.
        if (deviceVolume_ != base) audio.sendVolume(*this);
        d->play(id, *oneShot, v, false, true);
    }
    oneShotEnds_.push_back(t + oneShot->length);
}

void AudioSource::stop() {
    AudioSystem& audio = engine().audio();
    const std::uint32_t id = audio.enroll(*this);
    audio.record(now(), *this, nullptr, PlayLogEntry::Stop, clamp01(volume));
    if (AudioDevice* d = audio.device()) d->stop(id);
    mainEnd_ = -1;
    oneShotEnds_.clear();
}

void AudioSource::stopIfPlaying() {
    if (isPlaying()) stop();
}

bool AudioSource::isPlaying() const {
    // The same slack as in retire(), so a sound reported as over is also one that update() may
    // clear.
    const double t = now() + kSlack;
    if (mainEnd_ > t) return true;
    return std::any_of(oneShotEnds_.begin(), oneShotEnds_.end(), [t](double end) { return end > t; });
}

void AudioSource::setVolume(float v) {
    volume = clamp01(v);
    if (id_ == 0) return;  // told to the device when the source first plays
    engine().audio().sendVolume(*this);
}

void AudioSource::retire(double now) {
    const double t = now + kSlack;
    std::erase_if(oneShotEnds_, [t](double end) { return end <= t; });
    // An idle -1 is left alone, and the infinity of a loop never passes the test.
    if (mainEnd_ >= 0 && mainEnd_ <= t) mainEnd_ = -1;
}

// ---- AudioSystem ----

AudioSystem::AudioSystem() = default;
AudioSystem::~AudioSystem() = default;

void AudioSystem::setDevice(AudioDevice* device) {
    device_ = device;
    if (!device) return;
    for (const Ref<AudioSource>& r : sources_)
        if (AudioSource* s = r.get()) sendVolume(*s);
}

void AudioSystem::sendVolume(AudioSource& s) {
    s.deviceVolume_ = clamp01(s.volume);
    if (AudioDevice* d = device(); d && s.id_ != 0) d->setVolume(s.id_, s.deviceVolume_);
}

std::uint32_t AudioSystem::enroll(AudioSource& s) {
    if (s.id_ != 0) return s.id_;
    // Set before sendVolume() below, which does not tell the device about a source whose id is 0.
    s.id_ = nextId_++;
    // Handles of destroyed sources are dropped here as well as in update(), so the list does not
    // gather them between frames.
    std::erase_if(sources_, [](const Ref<AudioSource>& r) { return !r; });
    sources_.emplace_back(&s);
    // A one-shot's device volume is relative to its source's volume, so the device learns it first.
    sendVolume(s);
    return s.id_;
}

void AudioSystem::record(double time, const AudioSource& s, const AudioClip* clip, PlayLogEntry::Kind kind,
                         float volume) {
    // The oldest entry goes before the new one is added, so the log never holds more than
    // kPlayLogLimit.
    if (log_.size() >= kPlayLogLimit) log_.pop_front();
    PlayLogEntry e;
    e.time = time;
    e.source = s.logName();
    // A clip without an id is logged by its name; a stop passes null and leaves the field empty.
    if (clip) e.clip = clip->id.empty() ? clip->name : clip->id;
    e.kind = kind;
    e.volume = volume;
    log_.push_back(std::move(e));
}

void AudioSystem::update(double now) {
    for (const Ref<AudioSource>& r : sources_)
        if (AudioSource* s = r.get()) s->retire(now);
    std::erase_if(sources_, [](const Ref<AudioSource>& r) { return !r; });
}

}  // namespace dalawa::rt
