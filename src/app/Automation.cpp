/*
 * Drives a running engine with one-line text commands, from a script or from an interactive
 * stream. execute() splits a line into words, finds the command and, for input, queues pointer,
 * key or text events and runs frames, so the program meets them in its normal event handling.
 * select() turns a tag, a shown text or a path into the object a command acts on. Frames are run
 * through frames(), which sets quit_ when the program stops, and both run loops end on that flag.
 * Each run moves logMark_ to its start, so expect-log does not see older lines.
 */
#include "app/Automation.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <cmath>
#include <filesystem>
#include <istream>
#include <ostream>
#include <sstream>

#include "platform/Audio.h"
#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/InputField.h"
#include "platform/Log.h"
#include "platform/Render.h"
#include "platform/RichText.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "platform/Charconv.h"

namespace dalawa::app {

using rt::GameObject;

// Blanks separate words and quotes protect blanks. On an unclosed quote it returns false with the
// reason in `error`, and `words` then holds only the words before the faulty one.
bool splitCommand(const std::string& line, std::vector<std::string>& words, std::string& error) {
    words.clear();
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (i < n) {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        if (i >= n) break;
        // '#' opens a comment at the start of the line or before a blank; "#Tag" is a selector.
        if (line[i] == '#' && (words.empty() || i + 1 >= n || line[i + 1] == ' ' || line[i + 1] == '\t')) break;
        std::string w;
        // Quoted and bare pieces that touch form one word: a"b c"d gives ab cd. A pair of quotes
        // with nothing inside gives an empty word, which is how an empty text can be passed.
        while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            if (line[i] == '"') {
                ++i;
                bool closed = false;
                while (i < n) {
                    // Only an escaped quote or an escaped backslash loses its backslash. Any other
                    // backslash inside quotes is kept as typed.
                    if (line[i] == '\\' && i + 1 < n && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                        w += line[i + 1];
                        i += 2;
                    } else if (line[i] == '"') {
                        closed = true;
                        ++i;
                        break;
                    } else {
                        w += line[i++];
                    }
                }
                if (!closed) {
                    error = "unterminated quote";
                    return false;
                }
            } else {
                w += line[i++];
            }
        }
        words.push_back(std::move(w));
    }
    return true;
}

namespace {

// The audio manager's channels by the names scripts use, in the order of its sources.
int channelIndex(const std::string& name) {
    // The position is the number in the source name that expect-clip looks up, so sfx gives 1 and
    // stands for AudioManager#1. Reordering the names would point them at other sources.
    static const char* const kChannels[] = {"music", "sfx", "voice-over", "congratulations", "instructions"};
    for (int i = 0; i < 5; ++i)
        if (name == kChannels[i]) return i;
    return -1;
}

// The id of the clip that last started (played or one-shot) on the source, or "" when none did.
std::string lastClipStarted(const rt::AudioSystem& audio, const std::string& source) {
    const auto& log = audio.playLog();
    // Goes from the newest entry back and passes over stops, so a clip that has already stopped
    // still counts as the last one started.
    for (auto it = log.rbegin(); it != log.rend(); ++it)
        if (it->source == source && it->kind != rt::PlayLogEntry::Stop) return it->clip;
    return {};
}

// A disabled label counts as none, so select() does not match text that the label is not showing.
const rt::Text* ownLabel(const GameObject& o) {
    const rt::Text* t = o.getComponent<rt::Text>();
    return t && t->enabled() ? t : nullptr;
}

// The object's label: a text field's label, else its own, else the first one below it (a field's
// placeholder may come first).
const rt::Text* labelOf(const GameObject& o) {
    if (const auto* f = o.getComponent<rt::InputField>(); f && f->textComponent) return f->textComponent.get();
    if (auto* t = ownLabel(o)) return t;
    return o.getComponentInChildren<rt::Text>(true);
}

// Follows the path from the part beginning at `start`, going only through active objects. A branch
// that leads nowhere is given up and the next child of the same name is tried: for Row/Card/Title,
// a first Card without an active Title does not hide a second Card that has one.
GameObject* activeBelow(const rt::Transform& t, const std::string& path, std::size_t start) {
    const std::size_t slash = path.find('/', start);
    const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    for (rt::Transform* c : t.children()) {
        GameObject& g = c->gameObject();
        if (g.name() != part || g.isDestroyed() || !g.activeInHierarchy()) continue;
        if (slash == std::string::npos) return &g;
        if (GameObject* found = activeBelow(*c, path, slash + 1)) return found;
    }
    return nullptr;
}

// Scene roots are tried before persistent ones, so the scene's object wins when both have the same
// path. Without a slash, substr() takes the whole path as the root's name.
GameObject* activeAtPath(const rt::Engine& engine, const std::string& path) {
    const std::size_t slash = path.find('/');
    const std::string rootName = path.substr(0, slash);
    for (const auto* roots : {&engine.sceneRoots(), &engine.persistentRoots()})
        for (GameObject* r : *roots) {
            if (r->name() != rootName || r->isDestroyed() || !r->activeInHierarchy()) continue;
            if (slash == std::string::npos) return r;
            if (GameObject* found = activeBelow(r->transform(), path, slash + 1)) return found;
        }
    return nullptr;
}

// A label shows text when the window would draw those characters: its markup read as the window
// reads it, and a plain label's tags shown as typed.
bool labelShows(const rt::Text& t, const std::string& text) { return rt::shownText(t.text(), t.plainText) == text; }

// The dump is one line per object with tabs between its columns, so a break or a tab inside a
// label would upset that layout.
std::string escapeLineBreaks(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\n') out += "\\n";
        else if (c == '\t') out += "\\t";
        else out += c;
    }
    return out;
}

// The whole word has to be a finite number that is not negative: 1.5 is accepted, while 1.5s, -1
// and inf are refused. `out` is meaningful only when the result is true.
bool parseSeconds(const std::string& s, double& out) {
    auto r = rt::fromChars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && out >= 0 && std::isfinite(out);
}

AutomationDriver::Result fail(std::string why) { return {false, std::move(why), {}}; }

}  // namespace

// The mark taken here serves commands given straight to execute(). runScript() and
// runInteractive() replace it when they start.
AutomationDriver::AutomationDriver(rt::Engine& engine, rt::Backend& backend, std::function<bool()> frame,
                                   std::string screenshotDir)
    : engine_(engine),
      backend_(backend),
      frame_(std::move(frame)),
      screenshotDir_(std::move(screenshotDir)),
      logMark_(rt::log::mark()) {}

// quit_ stays set after a stop, so a command may ignore the result, as back and key do, and the
// run loop still ends.
bool AutomationDriver::frames(int n) {
    for (int i = 0; i < n; ++i)
        if (!frame_()) {
            quit_ = true;
            return false;
        }
    return true;
}

bool AutomationDriver::advance(double seconds) {
    // The small margin absorbs rounding in the clock. Ten additions of 0.1 make
    // 0.9999999999999999, just short of 1, and without the margin such a wait would cost an
    // eleventh frame. A wait of 0 runs no frame at all.
    const double target = engine_.clock().now() + seconds - 1e-9;
    while (engine_.clock().now() < target)
        if (!frames(1)) return false;
    return true;
}

// Takes #Tag, text:LABEL or a path of names, and gives null when nothing matches. A tag or a path
// may lead to an inactive object when there is no active one, whereas a text matches active
// objects only.
GameObject* AutomationDriver::select(const std::string& sel) const {
    if (sel.empty()) return nullptr;
    if (sel[0] == '#') {
        const std::string tag = sel.substr(1);
        if (GameObject* o = engine_.findWithTag(tag)) return o;
        // No active one: the first with the tag at all, so that expect-active can say it is hidden.
        GameObject* any = nullptr;
        engine_.forEachObject([&](GameObject& g) {
            if (!any && !g.isDestroyed() && g.tag() == tag) any = &g;
        });
        return any;
    }
    if (sel.rfind("text:", 0) == 0) {
        const std::string text = sel.substr(5);
        GameObject* found = nullptr;
        // An object matches by its own label or by one on a direct child, so the text on a button
        // can select the button itself. Labels further down do not count, and the first match
        // visited is kept.
        engine_.forEachObject(
            [&](GameObject& g) {
                if (found || g.isDestroyed() || !g.activeInHierarchy()) return;
                if (const rt::Text* t = ownLabel(g); t && labelShows(*t, text)) {
                    found = &g;
                    return;
                }
                for (rt::Transform* c : g.transform().children()) {
                    const GameObject& child = c->gameObject();
                    if (!child.activeInHierarchy()) continue;
                    if (const rt::Text* t = ownLabel(child); t && labelShows(*t, text)) {
                        found = &g;
                        return;
                    }
                }
            },
            false);
        return found;
    }
    // Among objects of the same name on the path (a row of copies, some hidden), the first one that
    // is active in the hierarchy; the first of all when none is.
    if (GameObject* shown = activeAtPath(engine_, sel)) return shown;
    return engine_.findByPath(sel);
}

// The first line names the active scene and its build index. Each further line gives one object:
// path, tag, 1 or 0 for active, text, and its component types separated by commas.
std::string AutomationDriver::dump() const {
    std::ostringstream out;
    out << "scene " << engine_.scenes().activeSceneName() << ' ' << engine_.scenes().activeSceneBuildIndex() << '\n';
    engine_.forEachObject([&](GameObject& g) {
        if (g.isDestroyed()) return;
        out << g.path() << '\t' << g.tag() << '\t' << (g.activeInHierarchy() ? 1 : 0) << '\t';
        // The text column holds the raw text, markup included, while expect-text compares what is
        // shown. For an input field it is the field's own text.
        if (const auto* f = g.getComponent<rt::InputField>()) out << escapeLineBreaks(f->text());
        else if (const rt::Text* t = g.getComponent<rt::Text>()) out << escapeLineBreaks(t->text());
        out << '\t';
        bool first = true;
        for (const auto& c : g.components()) {
            if (c.get() == static_cast<rt::Component*>(&g.transform()) || c->isDestroyed()) continue;
            if (!first) out << ',';
            first = false;
            out << c->typeName();
            const auto* b = dynamic_cast<const rt::Button*>(c.get());
            const auto* f = dynamic_cast<const rt::InputField*>(c.get());
            // The minus marks a component that is switched off, or a button or text field that
            // does not accept input.
            if (!c->enabled() || (b && !b->interactable) || (f && !f->interactable)) out << '-';
        }
        out << '\n';
    });
    return out.str();
}

// Press and release are queued in separate frames, so the program sees the pointer down before it
// goes up. The events carry only a point: whatever lies there receives them, even when the
// selected object is hidden or covered.
AutomationDriver::Result AutomationDriver::tap(const std::string& sel) {
    GameObject* o = select(sel);
    if (!o) return fail("no object " + sel);
    // Taken once, so an object that moves during the press is released at the place where it was
    // pressed.
    const rt::Vec2 p = rt::screenCentre(*o);
    engine_.events().queue({rt::PointerAction::Down, p});
    if (!frames(1)) return fail("the program stopped");
    engine_.events().queue({rt::PointerAction::Up, p});
    if (!frames(1)) return fail("the program stopped");
    return {};
}

// The time counts after the frame that delivers the press. With 0 seconds this does the same as
// tap().
AutomationDriver::Result AutomationDriver::hold(const std::string& sel, double seconds) {
    GameObject* o = select(sel);
    if (!o) return fail("no object " + sel);
    const rt::Vec2 p = rt::screenCentre(*o);
    engine_.events().queue({rt::PointerAction::Down, p});
    if (!frames(1) || !advance(seconds)) return fail("the program stopped");
    engine_.events().queue({rt::PointerAction::Up, p});
    if (!frames(1)) return fail("the program stopped");
    return {};
}

// Both ends are found and measured before the press, so a target that moves once the drag has
// begun is not followed. The pointer then travels in twelve equal moves, one in each frame; over a
// distance of 120 each move covers 10.
AutomationDriver::Result AutomationDriver::drag(const std::string& from, const std::string& to, const std::string& shot) {
    GameObject* a = select(from);
    if (!a) return fail("no object " + from);
    GameObject* b = select(to);
    if (!b) return fail("no object " + to);
    const rt::Vec2 pa = rt::screenCentre(*a);
    const rt::Vec2 pb = rt::screenCentre(*b);
    engine_.events().queue({rt::PointerAction::Down, pa});
    if (!frames(1)) return fail("the program stopped");
    constexpr int kSteps = 12;
    for (int i = 1; i <= kSteps; ++i) {
        const float t = static_cast<float>(i) / kSteps;
        engine_.events().queue({rt::PointerAction::Move, pa + (pb - pa) * t});
        if (!frames(1)) return fail("the program stopped");
        // At move 6 of 12 the pointer is exactly halfway with the press still held, so the picture
        // shows the object in mid-drag.
        if (i == kSteps / 2 && !shot.empty())
            if (Result r = screenshot(shot); !r.ok) return r;
    }
    engine_.events().queue({rt::PointerAction::Up, pb});
    if (!frames(1)) return fail("the program stopped");
    return {};
}

// Does one command and reports the outcome. A blank or comment line succeeds without doing
// anything, and a wrong number of words gives the usage message before any event is queued. Only
// where and dump put text in the result's output.
AutomationDriver::Result AutomationDriver::execute(const std::string& line) {
    std::vector<std::string> w;
    std::string error;
    if (!splitCommand(line, w, error)) return fail(error);
    if (w.empty()) return {};
    const std::string& cmd = w[0];
    // Counts the words after the command: drag A B has three words and so two arguments. The
    // subtraction relies on the return above for an empty list, since 0 - 1 would wrap around.
    auto args = [&](std::size_t min, std::size_t max) { return w.size() - 1 >= min && w.size() - 1 <= max; };

    if (cmd == "tap") {
        if (!args(1, 1)) return fail("usage: tap SEL");
        return tap(w[1]);
    }
    if (cmd == "hold") {
        double s = 0;
        if (!args(2, 2) || !parseSeconds(w[2], s)) return fail("usage: hold SEL SECONDS");
        return hold(w[1], s);
    }
    if (cmd == "drag") {
        if (!args(2, 3)) return fail("usage: drag SEL SEL [FILE]");
        return drag(w[1], w[2], w.size() > 3 ? w[3] : std::string());
    }
    if (cmd == "back") {
        if (!args(0, 0)) return fail("usage: back");
        engine_.events().queueBack();
        // The key is read in one frame; the tap it may turn into lands in the next. A program that
        // quits on it has answered it.
        frames(2);
        return {};
    }
    if (cmd == "type") {
        if (!args(2, 2)) return fail("usage: type SEL \"TEXT\"");
        if (Result r = tap(w[1]); !r.ok) return r;
        // The tap went where a finger's would: text typed with no field focused would go nowhere.
        if (!engine_.events().focusedField()) return fail("no text field is focused after tapping " + w[1]);
        // The text goes in with a single event, and the frame below lets the field take it in
        // before the next command looks at it.
        engine_.events().queueText(w[2]);
        if (!frames(1)) return fail("the program stopped");
        return {};
    }
    if (cmd == "key") {
        static const std::pair<const char*, rt::Key> kKeys[] = {
            {"backspace", rt::Key::Backspace}, {"enter", rt::Key::Enter}, {"escape", rt::Key::Escape}};
        // The count is tested inside the match, so a missing or an extra word matches no key and
        // ends in the usage message, and w[1] is read only when it exists.
        const auto* key = std::find_if(std::begin(kKeys), std::end(kKeys),
                                       [&](const auto& k) { return args(1, 1) && w[1] == k.first; });
        if (key == std::end(kKeys)) return fail("usage: key backspace|enter|escape");
        engine_.events().queueKey(key->second);
        // Escape with no field focused is the back key; a program that quits on it has answered it.
        frames(1);
        return {};
    }
    if (cmd == "wait") {
        double s = 0;
        if (!args(1, 1) || !parseSeconds(w[1], s)) return fail("usage: wait SECONDS");
        if (!advance(s)) return fail("the program stopped");
        return {};
    }
    if (cmd == "wait-scene") {
        double limit = 10;
        if (!args(1, 2) || (w.size() == 3 && !parseSeconds(w[2], limit))) return fail("usage: wait-scene NAME [SECONDS]");
        // The limit is measured on the engine's clock. The scene is tested before the time, so a
        // scene that is already active passes without a frame, even with a limit of 0.
        const double until = engine_.clock().now() + limit;
        while (engine_.scenes().activeSceneName() != w[1]) {
            if (engine_.clock().now() >= until) {
                std::ostringstream why;
                why << "scene " << w[1] << " not reached after " << limit << " s (active: "
                    << engine_.scenes().activeSceneName() << ")";
                return fail(why.str());
            }
            if (!frames(1)) return fail("the program stopped");
        }
        return {};
    }
    if (cmd == "expect-scene") {
        if (!args(1, 1)) return fail("usage: expect-scene NAME");
        const std::string active = engine_.scenes().activeSceneName();
        if (active != w[1]) return fail("active scene is " + active + ", not " + w[1]);
        return {};
    }
    if (cmd == "expect-text") {
        if (!args(2, 2)) return fail("usage: expect-text SEL \"TEXT\"");
        GameObject* o = select(w[1]);
        if (!o) return fail("no object " + w[1]);
        const rt::Text* t = labelOf(*o);
        if (!t) return fail(w[1] + " has no text label");
        // The comparison uses the text as shown, but the message prints the label's raw text, so a
        // failure may also display its markup.
        if (!labelShows(*t, w[2]))
            return fail(w[1] + " shows \"" + escapeLineBreaks(t->text()) + "\", not \"" + escapeLineBreaks(w[2]) + "\"");
        return {};
    }
    if (cmd == "expect-active") {
        if (!args(2, 2) || (w[2] != "true" && w[2] != "false")) return fail("usage: expect-active SEL true|false");
        GameObject* o = select(w[1]);
        const bool want = w[2] == "true";
        // A missing object is not a hidden one: a mistyped selector must not pass as "not active".
        if (!o) return fail("no object " + w[1]);
        // An object under an inactive parent counts as not active, whatever its own setting.
        if (o->activeInHierarchy() != want) return fail(w[1] + (want ? " is not active" : " is active"));
        return {};
    }
    if (cmd == "expect-log") {
        if (!args(1, 1)) return fail("usage: expect-log \"TEXT\"");
        // The mark is not moved by a match, so several commands can be met by the same log line.
        if (!rt::log::containsSince(logMark_, w[1])) return fail("no log line contains \"" + w[1] + "\"");
        return {};
    }
    if (cmd == "where") {
        // Where a tap on the object would land, in canvas pixels (origin bottom-left, y up): lets a
        // driver outside the program (the browser tests) tap the same place with a real finger.
        if (!args(1, 1)) return fail("usage: where SELECTOR");
        GameObject* o = select(w[1]);
        if (!o) return fail("no object " + w[1]);
        const rt::Vec2 p = rt::screenCentre(*o);
        std::ostringstream text;
        text << p.x << ' ' << p.y << '\n';
        return {true, {}, text.str()};
    }
    if (cmd == "expect-clip") {
        if (!args(2, 2)) return fail("usage: expect-clip music|sfx|voice-over|congratulations|instructions NAME");
        const int channel = channelIndex(w[1]);
        if (channel < 0) return fail("no channel " + w[1] + " (music, sfx, voice-over, congratulations, instructions)");
        // This is the last clip to start on the channel at any time in the play log, whether or
        // not it is still playing.
        const std::string last = lastClipStarted(engine_.audio(), "AudioManager#" + std::to_string(channel));
        if (last.empty()) return fail("no clip started on " + w[1]);
        if (last != w[2]) return fail("the last clip started on " + w[1] + " is " + last + ", not " + w[2]);
        return {};
    }
    if (cmd == "dump") {
        if (!args(0, 0)) return fail("usage: dump");
        return {true, {}, dump()};
    }
    if (cmd == "screenshot") {
        if (!args(1, 2)) return fail("usage: screenshot FILE [WIDTH:HEIGHT]");
        // Without a ratio the width stays unset and the backend takes the picture itself.
        if (w.size() == 2) return screenshot(w[1]);
        // A screen of another shape (4:3, 16:10): the canvas letterboxed into a picture 1080 high.
        int rw = 0, rh = 0;
        char colon = 0;
        std::istringstream ratio(w[2]);
        // eof() refuses anything after the second number, such as 4:3x. The tenfold limit keeps
        // the width between 108 and 10800 for the fixed height of 1080.
        if (!(ratio >> rw >> colon >> rh) || colon != ':' || !ratio.eof() || rw <= 0 || rh <= 0 || rw > 10 * rh || rh > 10 * rw)
            return fail("usage: screenshot FILE [WIDTH:HEIGHT], such as 4:3");
        // The height is fixed and the width follows from the ratio: 4:3 gives 1440 and 16:10 gives
        // 1728.
        return screenshot(w[1], static_cast<int>(std::lround(1080.0 * rw / rh)), 1080);
    }
    return fail("unknown command \"" + cmd + "\"");
}

// A positive width draws the current scene offscreen at the given size, and otherwise the backend
// makes the picture. A relative name is placed under screenshotDir_ when one is set, and an
// absolute one is used as it is.
AutomationDriver::Result AutomationDriver::screenshot(const std::string& name, int width, int height) {
    std::filesystem::path file = name;
    if (file.is_relative() && !screenshotDir_.empty()) file = std::filesystem::path(screenshotDir_) / file;
    std::error_code ec;
    // Passing ec keeps a directory that cannot be made from throwing; success is decided by the
    // picture call below.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    std::string why;
    const bool ok = width > 0 ? rt::renderOffscreen(rt::buildDrawList(engine_), file.string(), why, width, height)
                              : backend_.screenshot(engine_, file.string(), why);
    if (!ok) return fail("screenshot: " + why);
    return {};
}

// Stops at the first failing command and returns 1. The count includes blank and comment lines, so
// the number in the message is the line's place in the script.
int AutomationDriver::runScript(std::istream& in, std::ostream& out, std::ostream& err) {
    logMark_ = rt::log::mark();
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        Result r = execute(line);
        out << r.output;
        out.flush();
        if (!r.ok) {
            err << "line " << number << ": " << r.message << "\n";
            return 1;
        }
        // Comes after the failure test, so a program that stops during a command that needed it
        // gives 1, while one that quits on back or key gives 0.
        if (quit_) break;
    }
    return 0;
}

// Unlike a script, this goes on after a failure, and the return value tells at the end whether any
// command failed. Each command is answered by its output, if it has one, and then a line with ok
// or fail.
int AutomationDriver::runInteractive(std::istream& in, std::ostream& out) {
    logMark_ = rt::log::mark();
    std::string line;
    bool anyFailed = false;
    while (std::getline(in, line)) {
        std::vector<std::string> words;
        std::string error;
        // A line with an unclosed quote makes splitCommand() return false, so it is not skipped
        // here and execute() answers it with the failure.
        if (splitCommand(line, words, error) && words.empty()) continue;  // blank or comment: no answer
        Result r = execute(line);
        out << r.output;
        if (r.ok) out << "ok\n";
        else {
            out << "fail: " << r.message << "\n";
            anyFailed = true;
        }
        // The other side may be waiting for this answer before it sends the next command, so it
        // must not stay in the buffer.
        out.flush();
        if (quit_) break;
    }
    return anyFailed ? 1 : 0;
}

}  // namespace dalawa::app
