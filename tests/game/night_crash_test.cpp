// The night's payment and the day change reach the disk together: a program killed at any
// moment of the night leaves either the night before it or the night after it in the store,
// never the money paid without the day advanced, or the reverse.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <random>
#include <thread>

#include "night_fixture.h"

namespace {

namespace progress = game::progress;

constexpr int32_t kStartMoney = 1000000;

// What the child tells the parent: the store it expects after the night it is about to
// confirm (pending), or the store a finished night left (committed).
struct Report {
    int32_t committed;  // 1: committed, 0: pending
    int32_t money;
    int32_t section;
};

bool send(int fd, const Report& r) { return write(fd, &r, sizeof r) == sizeof r; }

bool receive(int fd, Report& r, int timeoutMs) {
    pollfd waitFor{fd, POLLIN, 0};
    if (poll(&waitFor, 1, timeoutMs) <= 0) return false;
    return read(fd, &r, sizeof r) == sizeof r;
}

// The child: the game's night, over and over, on the store in `folder`, as a game continued
// from the store would play it.
[[noreturn]] void playNights(const std::filesystem::path& folder, int reportFd) {
    engine::EngineConfig config;
    config.dataDir = folder;
    engine::Engine engine(config);
    engine.log().setEnabled(false);
    if (!engine.loadSceneFromText(test::nightSceneText(), "night fixture")) _exit(2);
    auto* sleep = engine.findPath("/Night")->getComponent<game::SleepManager>();
    auto* panel = engine.findPath("/Night/SleepPanel")->getComponent<game::SleepPanel>();
    auto* queue = engine.findPath("/ImmigrantManager")->getComponent<game::ImmigrantManager>();
    queue->section = progress::savedDaySection(engine.store());
    engine::GameObject* caller = engine.createObject("Caller");
    auto* click = caller->addComponent<test::NightCaller>();
    constexpr float kFrame = 0.05f;
    while (true) {
        queue->dayEnd = true;
        click->action = [&] { sleep->Sleep(); };
        while (!engine.findPath("/Night/SleepPanel")->activeSelf()) engine.step(kFrame);
        const int32_t money = progress::money(engine.store());
        if (!send(reportFd, {0, money - panel->_rentCount, queue->section + 1})) _exit(3);
        click->action = [&] { sleep->WakeUp(); };
        engine.step(kFrame);  // the confirmation, and the store's commit at the frame's end
        if (engine.store().dirty()) _exit(4);
        if (!send(reportFd,
                  {1, progress::money(engine.store()), progress::savedDaySection(engine.store())}))
            _exit(5);
        for (int i = 0; i < 40; ++i) engine.step(kFrame);  // the morning fade, and a little day
    }
}

TEST(NightCrash, KillingTheGameDuringTheNightNeverSplitsPaymentFromTheDayChange) {
    test::TempDir dir;
    {
        engine::PreferencesStore store(dir.path());
        store.setInt(std::string(progress::kMoney), kStartMoney);
        progress::saveDaySection(store, 1);
        ASSERT_TRUE(store.commit());
    }
    std::mt19937 random(1986);
    std::uniform_int_distribution<int> delayMicroseconds(0, 400000);
    Report last{1, kStartMoney, 1};
    int nights = 0;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            playNights(dir.path(), fds[1]);
        }
        close(fds[1]);

        // Kill only once the child is in its first night, at a random moment after that.
        Report report{};
        const bool started = receive(fds[0], report, 60000);
        std::optional<Report> pending;
        if (started) pending = report;
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        while (receive(fds[0], report, 0)) {
            if (report.committed) {
                last = report;
                pending.reset();
                ++nights;
            } else {
                pending = report;
            }
        }
        close(fds[0]);
        ASSERT_TRUE(started) << "the child never reached its first night, status " << status;

        engine::PreferencesStore store(dir.path());
        ASSERT_TRUE(store.problems().empty());
        const int32_t money = progress::money(store);
        const int32_t section = progress::savedDaySection(store);
        const bool before = money == last.money && section == last.section;
        const bool after = pending && money == pending->money && section == pending->section;
        ASSERT_TRUE(before || after)
            << "stored money " << money << " with section " << section << "; last night left "
            << last.money << "/" << last.section
            << (pending ? "; the night under way would leave " + std::to_string(pending->money) +
                              "/" + std::to_string(pending->section)
                        : std::string());
        if (after) last = {1, money, section};
    }
    EXPECT_GT(nights, 20) << "the kills should land across many nights";
}

}  // namespace
