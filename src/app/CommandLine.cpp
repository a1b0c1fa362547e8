/*
 * Turns the argument list into an Options and an error text; nothing is run or opened here. The
 * first word chooses the path: validate, schema, sync-server and enroll are read and returned at
 * once, while report shares the option loop with a plain run. An error stops the loop but leaves
 * the options read so far in the result, so a caller has to look at the error before using them.
 */
#include "app/CommandLine.h"
#include "platform/detail/Charconv.h"

#include <charconv>

namespace dalawa::app {

// Written by hand and not derived from parseCommandLine, so a new option has to be added in both
// places.
std::string usage() {
    return "usage: dalawa [--content DIR] [--data-dir DIR] [--headless] [--fullscreen] [--fps N] [--seed N]\n"
           "              [--script FILE|-] [--screenshot-dir DIR] [--log FILE] [--sync URL]\n"
           "       dalawa validate DIR     list every error of a content pack\n"
           "       dalawa schema [--markdown]  print the JSON Schema of content files (or its type reference)\n"
           "       dalawa report [--data-dir DIR] [--format text|csv|html]  the lessons each player did\n"
           "       dalawa report --database URL [--format text|csv|html]   the lessons of a whole class\n"
           "       dalawa enroll ADDRESS KEY [--data-dir DIR]  send this device's journal to the school\n"
           "       dalawa sync-server --database URL [--listen HOST:PORT]  the school's sync service\n"
           "       dalawa sync-server enroll|devices|revoke --database URL ...  its device keys\n"
           "       dalawa --help | --version\n";
}

namespace {

// Succeeds only when the whole text is the number. For "30x" the conversion itself works but stops
// at the x, so the end check refuses it; a number too large for T is refused through ec.
template <class T>
bool parseNumber(const std::string& s, T& out) {
    auto r = rt::detail::fromChars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

}  // namespace

// args starts after the program's own name. A command word counts only in first place: "--headless
// report" ends as unknown option "report".
ParseResult parseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    std::size_t i = 0;
    if (!args.empty() && args[0] == "validate") {
        if (args.size() != 2) {
            r.error = "validate takes one folder: dalawa validate DIR";
            return r;
        }
        o.command = Options::Command::Validate;
        o.validateDir = args[1];
        return r;
    }
    if (!args.empty() && args[0] == "schema") {
        o.command = Options::Command::Schema;
        if (args.size() == 2 && args[1] == "--markdown") o.schemaMarkdown = true;
        else if (args.size() != 1) r.error = "schema takes no arguments but --markdown";
        return r;
    }
    if (!args.empty() && args[0] == "sync-server") {
        o.command = Options::Command::SyncServer;
        // Handed on unread; runSyncServer gets these words and judges them itself.
        o.rest.assign(args.begin() + 1, args.end());
        return r;
    }
    if (!args.empty() && args[0] == "enroll") {
        o.command = Options::Command::Enroll;
        // --data-dir and its folder may stand before, between or after the address and the key.
        for (std::size_t k = 1; k < args.size(); ++k) {
            if (args[k] == "--data-dir" && k + 1 < args.size() && !args[k + 1].empty()) o.dataDir = args[++k];
            else o.rest.push_back(args[k]);
        }
        // runProgram takes rest[0] and rest[1] without checking, so exactly two words must be
        // ensured here.
        if (o.rest.size() != 2) r.error = "enroll takes the school's address and the device key: dalawa enroll ADDRESS KEY";
        return r;
    }
    const bool report = !args.empty() && args[0] == "report";
    if (report) {
        o.command = Options::Command::Report;
        i = 1;
    }
    // Leaves i on the value, so the loop's own ++i moves to the next option. An empty value is
    // refused because an empty Options field means "not given": --data-dir "" would otherwise
    // quietly select the platform's default folder.
    auto value = [&](const std::string& flag, std::string& out) {
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            r.error = flag + " needs a value";
            return false;
        }
        out = args[++i];
        return true;
    };
    for (; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        if (report) {
            // The report reads the journal of a data folder and takes only these two options.
            if (a == "--data-dir") {
                if (!value(a, o.dataDir)) return r;
            } else if (a == "--database") {
                if (!value(a, o.database)) return r;
            } else if (a == "--format") {
                if (!value(a, o.reportFormat)) return r;
                // runProgram turns every word but csv and html into text, so a slip such as "cvs"
                // has to be caught here.
                if (o.reportFormat != "text" && o.reportFormat != "csv" && o.reportFormat != "html") {
                    r.error = "--format takes text, csv or html, not \"" + o.reportFormat + "\"";
                    return r;
                }
            } else {
                r.error = "report takes only --data-dir DIR or --database URL, and --format text|csv|html, not \"" + a + "\"";
                return r;
            }
            continue;
        }
        // Reading goes on after --help and --version: a later unknown option is still an error,
        // and of the two the last one given wins.
        if (a == "--help" || a == "-h") o.command = Options::Command::Help;
        else if (a == "--version") o.command = Options::Command::Version;
        else if (a == "--headless") o.headless = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--content") {
            if (!value(a, o.content)) return r;
        } else if (a == "--data-dir") {
            if (!value(a, o.dataDir)) return r;
        } else if (a == "--script") {
            if (!value(a, o.script)) return r;
        } else if (a == "--screenshot-dir") {
            if (!value(a, o.screenshotDir)) return r;
        } else if (a == "--log") {
            if (!value(a, o.logFile)) return r;
        } else if (a == "--sync") {
            if (!value(a, o.sync)) return r;
        } else if (a == "--fps") {
            if (!value(a, v)) return r;
            // The range is looked at only once the parse has worked. The lower bound matters
            // beyond taste: runProgram computes the frame time as 1.0 / fps, so 0 must not get
            // through.
            if (!parseNumber(v, o.fps) || o.fps < 1 || o.fps > 1000) {
                r.error = "--fps takes a whole number from 1 to 1000, not \"" + v + "\"";
                return r;
            }
        } else if (a == "--seed") {
            if (!value(a, v)) return r;
            // Parsed into a local so that o.seed is set only by a good number. Being optional, it
            // tells --seed 0 from no seed at all, for which runProgram draws a random one.
            std::uint64_t s = 0;
            if (!parseNumber(v, s)) {
                r.error = "--seed takes a whole number, not \"" + v + "\"";
                return r;
            }
            o.seed = s;
        } else {
            r.error = "unknown option \"" + a + "\"";
            return r;
        }
    }
    // Checked after the loop because the two options may come in either order; value() refuses
    // empty text, so a field that is not empty was given.
    if (report && !o.database.empty() && !o.dataDir.empty()) r.error = "report reads --data-dir or --database, not both";
    return r;
}

}  // namespace dalawa::app
