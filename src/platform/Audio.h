// Audio clips and sources, the device they play on, and the play log.
//
// An AudioSource is one channel: play() starts its main clip (replacing the one before),
// playOneShot() adds an overlapping sound, stop() ends everything it plays. Whether a source is
// playing is book-kept from clip lengths on the engine's clock, so the headless and the window
// backends agree. Every play and stop is recorded in the play log with its time.
//
// [SECTION] AudioDevice   the sound output a backend supplies
// [SECTION] AudioSource   the component: clip, volume, loop, play, playOneShot, stop, isPlaying
// [SECTION] AudioSystem   source ids, forwarding to the device, the play log
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/GameObject.h"

namespace dalawa::rt {

// [SECTION] AudioDevice

// The sound output of a backend. Sources are identified by a number the audio system gives them.
// The audio system holds it through a Ref, so a backend freed before the engine is not called.
class AudioDevice : public Lifetime {
public:
    virtual ~AudioDevice() = default;
    // Starts clip on the source's channel group; a main (non one-shot) play first ends the
    // source's previous main sound, one-shots overlap everything.
    virtual void play(std::uint32_t source, const AudioClip& clip, float volume, bool loop, bool oneShot) = 0;
    // Ends every sound of the source.
    virtual void stop(std::uint32_t source) = 0;
    // Applies to the source's sounds that are playing and to later ones.
    virtual void setVolume(std::uint32_t source, float volume) = 0;
};

// [SECTION] AudioSource

// One channel of sound on an object. Plays only while it is active and enabled; a null clip does
// nothing. Disabling or destroying it stops what it plays.
class AudioSource : public Component {
    DALAWA_TYPE(AudioSource, Component)
public:
    const AudioClip* clip = nullptr;  // the main clip
    float volume = 1;                 // 0..1, clamped when used; change it with setVolume()
    bool loop = false;                // the main clip repeats until stopped
    bool playOnAwake = false;         // the main clip starts whenever the source is enabled

    // Starts the main clip, replacing this source's previous main sound (one-shots go on).
    void play();
    // Plays clip once over whatever else the source plays, at volume x volumeScale.
    void playOneShot(const AudioClip* oneShot, float volumeScale = 1);
    // Ends the main sound and every one-shot of this source; logged even when nothing played.
    void stop();
    // True while the main sound or any one-shot is still sounding (a looping main until stopped).
    bool isPlaying() const;
    // Sets the volume (clamped to 0..1); it applies to the sounds playing now, as a channel volume.
    void setVolume(float v);
    // Sets the clip of the next play(); a sound already playing goes on.
    void setClip(const AudioClip* c) { clip = c; }

    // The number the audio system knows this source by; 0 until it first plays.
    std::uint32_t id() const { return id_; }
    // "AudioManager#2": the object's name and the index among that object's audio sources.
    std::string logName() const;

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class AudioSystem;
    // Stops quietly when nothing sounds, so idle sources leave no entries at shutdown.
    void stopIfPlaying();
    void retire(double now);
    double now() const;

    std::uint32_t id_ = 0;
    double mainEnd_ = -1;                // end time of the main sound; infinity while looping
    std::vector<double> oneShotEnds_;    // end times of the one-shots still sounding
    float deviceVolume_ = -1;            // the volume the device was last told
};

// [SECTION] AudioSystem

// One line of the play log.
struct PlayLogEntry {
    enum Kind { Play, OneShot, Stop };
    double time = 0;     // engine clock
    std::string source;  // AudioSource::logName()
    std::string clip;    // the clip's id ("en/apple"); empty for Stop
    Kind kind = Play;
    float volume = 1;    // the volume the sound starts at (the source's volume for Stop)
};

class AudioSystem {
public:
    AudioSystem();
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The output sounds go to; nullptr is silence (the play log is kept either way). A device
    // that is destroyed reads as silence. The sources' volumes are handed to it at once.
    void setDevice(AudioDevice* device);
    AudioDevice* device() const { return device_.get(); }

    // Every play, one-shot and stop, oldest first: the newest kPlayLogLimit entries, a ring, so that a
    // day of play does not grow it without end. Tests and scripts read only the recent ones.
    const std::deque<PlayLogEntry>& playLog() const { return log_; }
    void clearPlayLog() { log_.clear(); }
    static constexpr std::size_t kPlayLogLimit = 4096;

    // Bookkeeping of what is still playing; called once per frame by the engine.
    void update(double now);

private:
    friend class AudioSource;
    // Gives the source its id on first use and tells the device its volume.
    std::uint32_t enroll(AudioSource& s);
    void sendVolume(AudioSource& s);
    void record(double time, const AudioSource& s, const AudioClip* clip, PlayLogEntry::Kind kind, float volume);

    Ref<AudioDevice> device_;
    std::uint32_t nextId_ = 1;
    std::vector<Ref<AudioSource>> sources_;
    std::deque<PlayLogEntry> log_;
};

}  // namespace dalawa::rt
