// Read cost of the preferences store: many components read their keys every frame, so a read
// must stay a hash lookup without allocation.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/preferences.h"

namespace {

namespace fs = std::filesystem;

// A store filled like a running game's: about twenty flags and counters and one float.
class FilledStore {
public:
    // The process id in the folder name keeps two runs at the same time out of each other's files.
    // folder_ has to stay declared before store_: members are built in declaration order, and
    // store_ is constructed from folder_.
    FilledStore()
        : folder_(fs::temp_directory_path() /
                  ("stavroska-prefs-bench-" + std::to_string(getpid()))),
          store_(folder_) {
        const char* keys[] = {"gamestart",
                              "immigrationsection",
                              "money",
                              "noads",
                              "letter",
                              "english",
                              "simplifiedchinese",
                              "russian",
                              "spanish",
                              "german",
                              "portuguese",
                              "french",
                              "turkish",
                              "endgametrue",
                              "endgamescp",
                              "endgamefamilydead",
                              "endgamemoneyfinish",
                              "racistgeneral",
                              "medic"};
        // All 19 integer keys are stored before any timed loop starts, so the writes add nothing
        // to the read figures.
        for (const char* key : keys) store_.setInt(key, 50);
        store_.setFloat("volume", 0.75f);
    }
    ~FilledStore() { fs::remove_all(folder_); }
    engine::PreferencesStore& store() { return store_; }

private:
    fs::path folder_;
    engine::PreferencesStore store_;
};

void BM_GetIntPresent(benchmark::State& state) {
    FilledStore filled;
    // At 17 characters this key is longer than the 15 that libstdc++ keeps inside a std::string,
    // so a read that copied it into one would allocate and show up in the time.
    for (auto _ : state) benchmark::DoNotOptimize(filled.store().getInt("simplifiedchinese"));
}
BENCHMARK(BM_GetIntPresent);

void BM_GetIntAbsent(benchmark::State& state) {
    FilledStore filled;
    // This key must stay out of the constructor's list, or the loop would time a hit instead of a
    // miss.
    for (auto _ : state) benchmark::DoNotOptimize(filled.store().getInt("nosuchkey"));
}
BENCHMARK(BM_GetIntAbsent);

void BM_GetFloat(benchmark::State& state) {
    FilledStore filled;
    for (auto _ : state) benchmark::DoNotOptimize(filled.store().getFloat("volume"));
}
BENCHMARK(BM_GetFloat);

}  // namespace
