// What a backend supplies to the program's frame loop: events, drawing, screenshots, sound.
#pragma once

#include <string>

namespace dalawa::rt {

class Engine;
class AudioDevice;

class Backend {
public:
    virtual ~Backend() = default;
    virtual std::string name() const = 0;
    // Pumps the platform's events; pointer input and back requests (Escape, a phone's back key)
    // go to engine.events(). False when the user closed the window.
    virtual bool pollEvents(Engine& engine) = 0;
    // Draws the current frame (a headless backend draws nothing).
    virtual void present(Engine& engine) = 0;
    // Writes a PNG of the current frame; false with a reason when it cannot.
    virtual bool screenshot(Engine& engine, const std::string& file, std::string& error) = 0;
    // The sound output, or nullptr for silence (the play log is kept either way).
    virtual AudioDevice* audioDevice() = 0;
    // True when frames follow the wall clock (a window); false for the virtual clock.
    virtual bool realTime() const = 0;
    // Sleeps until an event arrives or the timeout passes (the next pollEvents takes the event).
    virtual void waitForEvents(double /*timeoutSeconds*/) {}
    // True where the platform calls every frame at its display's rate (a browser): the caller
    // then never sleeps to pace them.
    virtual bool platformPacesFrames() const { return false; }
    // True while the output must be drawn again at once (before the first frame, after a resize or
    // an expose), whatever the frame rate.
    virtual bool needsDraw() const { return false; }
};

}  // namespace dalawa::rt
