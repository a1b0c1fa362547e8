// A fixture for the demo lessons played to their end by the built program, headless, through the
// real input path: each test gets its own data folder, and play() returns the player record left.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ProgramRunner.h"

namespace dalawa::testing {

class DemoScriptTest : public ::testing::Test {
protected:
    // prefix names the test's folder; seed fixes the shuffles the scripts rely on; with screenshots
    // the folder also takes the script's pictures (below shotsBelow, "" for the folder itself).
    explicit DemoScriptTest(std::string prefix, std::string seed = "3", bool screenshots = false,
                            std::string shotsBelow = "")
        : prefix_(std::move(prefix)), seed_(std::move(seed)), screenshots_(screenshots), shotsBelow_(std::move(shotsBelow)) {}

    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("dalawa-" + prefix_ + "-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Runs tests/scripts/SCRIPT and returns the player record it left behind.
    nlohmann::json play(const std::string& script) {
        runScript(script);
        std::ifstream in(dir_ / "PlayerData.json");
        if (!in) {
            ADD_FAILURE() << "no PlayerData.json after " << script;
            return nlohmann::json::object();
        }
        return nlohmann::json::parse(in);
    }
    // Runs tests/scripts/SCRIPT on the test's folder, expecting it to pass; what it printed.
    ProgramResult runScript(const std::string& script) {
        std::vector<std::string> args{"--headless", "--content", std::string(DALAWA_SOURCE_DIR) + "/content/demo",
                                      "--data-dir", dir_.string(), "--seed", seed_};
        if (screenshots_) {
            args.push_back("--screenshot-dir");
            args.push_back((shotsBelow_.empty() ? dir_ : dir_ / shotsBelow_).string());
        }
        args.push_back("--script");
        args.push_back(std::string(DALAWA_TEST_DIR) + "/scripts/" + script);
        auto r = runProgram(args);
        EXPECT_EQ(r.exitCode, 0) << script << "\n" << r.out << r.err;
        return r;
    }
    // The next play starts a fresh record: the last one and the save files that would continue it go.
    void forgetRecord() {
        std::filesystem::remove(dir_ / "PlayerData.json");
        std::filesystem::remove_all(dir_ / "pelkoSave");
    }
    // The scene names of a lesson log, in playing order.
    static std::vector<std::string> sceneNames(const nlohmann::json& lesson) {
        std::vector<std::string> out;
        for (const auto& s : lesson["sessions"]) out.push_back(s["sessionName"].get<std::string>());
        return out;
    }

    std::filesystem::path dir_;

private:
    std::string prefix_, seed_;
    bool screenshots_;
    std::string shotsBelow_;
};

}  // namespace dalawa::testing
