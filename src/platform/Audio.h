// Audio clips and sources, the device they play on, and the play log.
//
// An AudioSource is one channel: play() starts its main clip (replacing the one before),
// playOneShot() adds an overlapping sound, stop() ends everything it plays. Whether a source is
// playing is book-kept from clip lengths on the engine's clock, so the headless and the window
// backends agree. Every play and stop is recorded in the play log with its time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/GameObject.h"

namespace dalawa::rt {

// The sound output of a backend. Sources are identified by a number the audio system gives them.
class AudioDevice {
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

class AudioSystem {
public:
    AudioSystem();
    ~AudioSystem();
    // Bookkeeping of what is still playing; called once per frame by the engine.
    void update(double now);
};

}  // namespace dalawa::rt
