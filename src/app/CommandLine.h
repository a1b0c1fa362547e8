// The program's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dalawa::app {

struct Options {
    enum class Command { Run, Validate, Schema, Report, SyncServer, Enroll, Help, Version } command = Command::Run;
    std::string content;        // content pack folder; empty: the bundled demo pack
    std::string dataDir;        // persistent data folder; empty: the platform default
    bool headless = false;
    bool fullscreen = false;
    int fps = 60;
    std::optional<std::uint64_t> seed;
    std::string script;         // automation script file, "-" for standard input
    std::string screenshotDir;  // where screenshots go (one per scene entered, and relative script paths)
    std::string logFile;
    std::string validateDir;
    bool schemaMarkdown = false;  // schema --markdown: the type reference of docs/content-format.md
    std::string reportFormat = "text";  // report --format: "text", "csv" or "html"
    std::string database;       // report --database: the school's database instead of a data folder
    std::string sync;           // --sync: the school's sync service for this run (else the one enrolled)
    std::vector<std::string> rest;  // sync-server's own arguments; enroll's address and key
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is good
};

ParseResult parseCommandLine(const std::vector<std::string>& args);
std::string usage();

}  // namespace dalawa::app
