// The automation driver: runs script commands against the real input path.
//
// One command a line; a '#' at the start of a line or before a blank starts a comment:
//   tap SEL | hold SEL SECONDS | drag SEL SEL [FILE] | back | type SEL "TEXT" | key backspace|enter|escape
//   wait SECONDS | wait-scene NAME [SECONDS] | expect-scene NAME
//   expect-text SEL "TEXT" | expect-active SEL true|false | expect-log "TEXT" | expect-clip CHANNEL NAME
//   dump | screenshot FILE [W:H]
// drag with FILE writes a screenshot halfway through the move, while the item is held. type taps SEL
// (focusing the text field there) and types TEXT into it; key presses a key (escape with no field
// focused is the back key). Each advances a frame after its input.
// expect-clip passes when the clip that last started on the audio manager's channel (music, sfx,
// voice-over, congratulations, instructions) has the id NAME ("en/things/apple").
// SEL is an object path from the scene root ("Canvas/Panel/Answer1"; where several objects on the path
// share a name, the first active one), #Tag (the first active object with
// that tag), or text:"Apple" (the first active object whose own or child label shows that text).
#pragma once

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace dalawa::rt {
class Engine;
class Backend;
class GameObject;
}  // namespace dalawa::rt

namespace dalawa::app {

class AutomationDriver {
public:
    struct Result {
        bool ok = true;
        std::string message;  // why it failed
        std::string output;   // what the command prints (dump)
    };

    // frame runs one frame of the program and returns false when the program must stop.
    AutomationDriver(rt::Engine& engine, rt::Backend& backend, std::function<bool()> frame, std::string screenshotDir);

    // Runs one line; blank lines and comments pass without doing anything.
    Result execute(const std::string& line);

    // expect-log sees the lines written since the script began: since runScript or runInteractive
    // was called, or for lines run one by one with execute, since the driver was made.

    // A script file: stops at the first failure, printing "line N: WHY" to err; returns the exit code.
    int runScript(std::istream& in, std::ostream& out, std::ostream& err);
    // Commands as they arrive: answers each with "ok" or "fail: WHY" and goes on; 1 if any failed.
    int runInteractive(std::istream& in, std::ostream& out);

    // The object a selector names, or nullptr.
    rt::GameObject* select(const std::string& selector) const;
    std::string dump() const;

    bool quitRequested() const { return quit_; }

private:
    bool frames(int n);
    bool advance(double seconds);
    Result tap(const std::string& sel);
    Result hold(const std::string& sel, double seconds);
    Result drag(const std::string& from, const std::string& to, const std::string& shot = {});
    // The backend's screenshot; with a size, the canvas letterboxed into a picture of that size.
    Result screenshot(const std::string& name, int width = 0, int height = 0);

    rt::Engine& engine_;
    rt::Backend& backend_;
    std::function<bool()> frame_;
    std::string screenshotDir_;
    std::size_t logMark_;
    bool quit_ = false;
};

// Splits a command line into words; "quoted text" is one word (with \" and \\ escapes), and
// text:"..." stays one word. Returns false on an unterminated quote.
bool splitCommand(const std::string& line, std::vector<std::string>& words, std::string& error);

}  // namespace dalawa::app
