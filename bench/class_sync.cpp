// Figures of the class sync, against a running `dalawa sync-server` and its database
// (bench/class_sync.sh starts both): rows per second that one service stores from 30 devices
// sending at once, and the time one device takes to send a week of a child's play.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "app/ClassDatabase.h"
#include "core/Journal.h"
#include "core/SyncClient.h"

namespace fs = std::filesystem;
using namespace dalawa;

namespace {

// A journal of lessons lessons of activities activities each; returns its row count.
long long play(const fs::path& folder, const std::string& doc, int lessons, int activities) {
    fs::create_directories(folder);
    Journal j(folder);
    double now = 0;
    j.setClock([&] { return now; });
    long long rows = 0;
    for (int l = 0; l < lessons; ++l) {
        j.lessonStarted(doc, "Child " + doc, l % 2 == 0, 601 + l % 20);
        for (int a = 0; a < activities; ++a) {
            j.activityEntered();
            now += 30;
            j.activityCompleted(doc, "Scene" + std::to_string(a), "Slot", a % 3);
        }
        j.lessonFiled(doc);
        rows += activities + 2;
    }
    return rows;
}

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: class_sync_bench DATABASE_URL SERVICE_ADDRESS WORK_DIR\n";
        return 2;
    }
    const std::string url = argv[1], address = argv[2];
    const fs::path work = argv[3];
    std::string error;
    app::ClassDatabase db;
    if (!db.connect(url, error) || !db.migrate(error)) {
        std::cerr << error << "\n";
        return 1;
    }
    auto client = [&](const fs::path& folder) {
        Journal j(folder);
        const std::optional<std::string> key = db.issueKey(folder.filename().string(), error);
        const SyncSettings s{address, key.value_or(""), j.deviceId()};
        return std::make_unique<SyncClient>(folder, s, makeHttpSyncTransport(s, error));
    };

    // 30 devices, each with a term's journal (60 lessons of 10 activities: 720 rows), at once.
    constexpr int kDevices = 30;
    std::vector<std::unique_ptr<SyncClient>> clients;
    long long rows = 0;
    for (int n = 0; n < kDevices; ++n) {
        const fs::path folder = work / ("device-" + std::to_string(n));
        rows += play(folder, "doc-" + std::to_string(n), 60, 10);
        clients.push_back(client(folder));
    }
    auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (auto& c : clients) threads.emplace_back([&c] { c->sendPending(); });
    for (auto& t : threads) t.join();
    const double all = seconds(start);
    long long waiting = 0;
    for (auto& c : clients) waiting += c->status().waiting;
    std::printf("30 devices at once: %lld rows in %.2f s, %.0f rows/s stored (%lld left unsent)\n", rows, all,
                static_cast<double>(rows) / all, waiting);

    // A week of one child's play: 5 days of 4 lessons of 12 activities.
    const fs::path week = work / "week";
    const long long weekRows = play(week, "doc-week", 20, 12);
    auto weekClient = client(week);
    start = std::chrono::steady_clock::now();
    const SyncClient::Status s = weekClient->sendPending();
    std::printf("A week of one child's play: %lld rows sent in %.3f s (%lld left unsent%s%s)\n", weekRows,
                seconds(start), s.waiting, s.lastError.empty() ? "" : "; ", s.lastError.c_str());
    return waiting == 0 && s.waiting == 0 ? 0 : 1;
}
