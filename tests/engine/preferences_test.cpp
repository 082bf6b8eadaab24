/*
 * Exercises a store of int and float preferences kept in a checksummed text file with a backup
 * beside it. A PreferencesStore loads its folder when constructed, holds changes in memory and
 * writes them in commit(), so the tests open a second store on the same folder to see what reached
 * the disk. Between two stores they damage, remove or block the files, then look for load trouble
 * in problems() and write trouble in lastError(). The closing test kills real writer processes at
 * random moments to check that a commit happens wholly or not at all. It needs POSIX processes,
 * pipes and signals.
 */
#include "engine/preferences.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "engine/checksum.h"
#include "preferences/preferences_format.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Reads in binary so that contents can be compared byte for byte. A file that cannot be opened
// gives an empty string.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream contents;
    contents << in.rdbuf();
    return contents.str();
}

// Replaces the whole file. The temporary stream is flushed and closed at the end of the statement,
// so the next line can already read the result. A failed open is not reported, so the folder must
// exist beforehand.
void writeFile(const fs::path& path, const std::string& contents) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << contents;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

// The files in `folder` that were moved aside as corrupt.
std::vector<fs::path> corruptFiles(const fs::path& folder) {
    std::vector<fs::path> found;
    // The iterator throws when the folder does not exist and promises no order, which is why
    // callers with several files sort what they read from them.
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// A fresh folder per test under the system's temporary folder, removed afterwards.
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps test runs that go on at the same time out of each other's folders.
        std::string name = std::string("stavroska-prefs-") + std::to_string(getpid()) + "-" +
                           info->test_suite_name() + "-" + info->name();
        for (char& c : name) {
            // Parameterised test names contain slashes, which would turn the name into nested
            // folders.
            if (c == '/') c = '_';
        }
        folder_ = fs::temp_directory_path() / name;
        // Clears what a killed run with the same process id may have left. The folder itself is
        // not created here; a store creates it, and a test that writes files earlier must do so
        // itself.
        fs::remove_all(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path file() const { return folder_ / "preferences.txt"; }
    fs::path backup() const { return folder_ / "preferences.txt.bak"; }

    fs::path folder_;
};

TEST_F(PreferencesTest, AbsentKeysAndKeysOfTheOtherTypeReadAsZero) {
    PreferencesStore store(folder_);
    EXPECT_TRUE(store.problems().empty());
    EXPECT_EQ(store.getInt("money"), 0);
    EXPECT_EQ(store.getFloat("volume"), 0.0f);
    EXPECT_FALSE(store.hasKey("money"));

    ASSERT_TRUE(store.setInt("money", 15));
    ASSERT_TRUE(store.setFloat("volume", 0.5f));
    EXPECT_TRUE(store.hasKey("money"));
    // A key of the other type reads as zero and is not converted: the int 15 gives 0.0f here, not
    // 15.0f.
    EXPECT_EQ(store.getFloat("money"), 0.0f);
    EXPECT_EQ(store.getInt("volume"), 0);
    // The mismatched reads above must leave the stored values as they were.
    EXPECT_EQ(store.getInt("money"), 15);
    EXPECT_EQ(store.getFloat("volume"), 0.5f);
}

TEST_F(PreferencesTest, WritingReplacesValueAndTypeAndKeysAreCaseSensitive) {
    PreferencesStore store(folder_);
    store.setInt("money", 1);
    store.setInt("money", 2);
    EXPECT_EQ(store.getInt("money"), 2);

    // A key has one entry, not one for each type, so storing a float removes the int.
    store.setFloat("money", 0.25f);
    EXPECT_EQ(store.getInt("money"), 0);
    EXPECT_EQ(store.getFloat("money"), 0.25f);

    store.setInt("Money", 7);
    EXPECT_EQ(store.getInt("Money"), 7);
    EXPECT_EQ(store.getFloat("money"), 0.25f);
    EXPECT_FALSE(store.hasKey("MONEY"));
    // Keys are listed in byte order, which puts capitals before small letters.
    EXPECT_EQ(store.keys(), (std::vector<std::string>{"Money", "money"}));
}

TEST_F(PreferencesTest, DeleteOneKeyAndDeleteAllPersist) {
    {
        PreferencesStore store(folder_);
        // Added out of order on purpose of the check below, where the keys must come back sorted.
        store.setInt("c", 3);
        store.setInt("a", 1);
        store.setFloat("b", 2.0f);
        store.deleteKey("b");
        EXPECT_FALSE(store.hasKey("b"));
        EXPECT_EQ(store.keys(), (std::vector<std::string>{"a", "c"}));
        ASSERT_TRUE(store.commit());
    }
    {
        PreferencesStore store(folder_);
        EXPECT_EQ(store.keys(), (std::vector<std::string>{"a", "c"}));
        store.deleteAll();
        EXPECT_TRUE(store.keys().empty());
        EXPECT_EQ(store.getInt("a"), 0);
        // An emptied store still counts as changed and has to be written, or the old keys would
        // return on reopening.
        ASSERT_TRUE(store.commit());
    }
    PreferencesStore reopened(folder_);
    // A file without any entries must load as a valid one; treating it as damaged would bring the
    // deleted keys back from the backup.
    EXPECT_TRUE(reopened.problems().empty()) << joined(reopened.problems());
    EXPECT_TRUE(reopened.keys().empty());
}

TEST_F(PreferencesTest, RefusedWritesChangeNothing) {
    struct Case {
        const char* label;
        // A string_view can carry the NUL case with its explicit length of 5. Built from a plain
        // literal it would end at the NUL and become the valid key "nul".
        std::string_view key;
        float value;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"NaN", "k", nan},
        {"infinity", "k", inf},
        {"minus infinity", "k", -inf},
        {"empty key", "", 1.0f},
        {"space in key", "two words", 1.0f},
        {"newline in key", "line\nbreak", 1.0f},
        {"tab in key", "tab\there", 1.0f},
        {"NUL in key", std::string_view("nul\0x", 5), 1.0f},
        {"DEL in key", "del\x7f", 1.0f},
        {"non-ASCII key", "caf\xc3\xa9", 1.0f},
    };
    PreferencesStore store(folder_);
    store.setInt("k", 7);
    // Committing first makes dirty() false, so a refused write that marks the store as changed is
    // noticed.
    ASSERT_TRUE(store.commit());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_FALSE(store.setFloat(c.key, c.value));
        // The cases with key "k" are refused for their value alone. setInt("k", 1) would succeed
        // and replace the 7 that is checked below.
        if (c.key != "k") {
            EXPECT_FALSE(store.setInt(c.key, 1));
        }
        EXPECT_FALSE(store.dirty());
        EXPECT_EQ(store.getInt("k"), 7);
        EXPECT_EQ(store.keys(), std::vector<std::string>{"k"});
    }
}

TEST_F(PreferencesTest, ValuesSurviveReopeningBitExactly) {
    const std::pair<const char*, int32_t> ints[] = {{"money", 15},
                                                    {"min", std::numeric_limits<int32_t>::min()},
                                                    {"max", std::numeric_limits<int32_t>::max()},
                                                    {"minus", -1},
                                                    {"zero", 0}};
    // The values cover the ends of the float range, a subnormal, a fraction without an exact
    // decimal form, and 16777215, which is 2^24 - 1 and the largest odd integer a float can hold.
    const std::pair<const char*, float> floats[] = {
        {"volume", 0.1f},
        {"third", 1.0f / 3.0f},
        {"negativezero", -0.0f},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"smallnormal", std::numeric_limits<float>::min()},
        {"largest", std::numeric_limits<float>::max()},
        {"lowest", std::numeric_limits<float>::lowest()},
        {"odd", 16777215.0f},
    };
    // Keys with characters that mean something in other text formats are stored as they are.
    const char* unusualKeys[] = {"a=b", "x#y", "crc32", "[section]", "\"quoted\""};
    {
        // The block ends this store's life before the folder is opened again, so the values below
        // can only come from the file.
        PreferencesStore store(folder_);
        for (auto [key, value] : ints) ASSERT_TRUE(store.setInt(key, value));
        for (auto [key, value] : floats) ASSERT_TRUE(store.setFloat(key, value));
        for (const char* key : unusualKeys) ASSERT_TRUE(store.setInt(key, 42));
        ASSERT_TRUE(store.commit());
        EXPECT_FALSE(store.dirty());
    }
    PreferencesStore store(folder_);
    EXPECT_TRUE(store.problems().empty()) << joined(store.problems());
    for (auto [key, value] : ints) EXPECT_EQ(store.getInt(key), value) << key;
    for (auto [key, value] : floats) {
        // Compares bit patterns because == treats -0.0f and 0.0f as equal and would miss a lost
        // sign.
        EXPECT_EQ(std::bit_cast<uint32_t>(store.getFloat(key)), std::bit_cast<uint32_t>(value))
            << key;
    }
    for (const char* key : unusualKeys) EXPECT_EQ(store.getInt(key), 42) << key;

    std::string text = readFile(file());
    EXPECT_TRUE(text.starts_with("stavroska-preferences 1\n")) << text;
    EXPECT_NE(text.find("\nint money 15\n"), std::string::npos) << text;
    // The float is written in a short form that still reads back to the same bits, not as the
    // longer 0.100000001.
    EXPECT_NE(text.find("\nfloat volume 0.1\n"), std::string::npos) << text;
}

TEST_F(PreferencesTest, CommitWritesOnlyWhenSomethingChanged) {
    PreferencesStore store(folder_);
    // A commit with nothing to write counts as a success.
    EXPECT_TRUE(store.commit());
    EXPECT_FALSE(fs::exists(file())) << "a fresh store with nothing in it wrote a file";

    store.setInt("money", 15);
    store.setFloat("volume", -0.0f);
    ASSERT_TRUE(store.commit());
    ASSERT_TRUE(fs::exists(file()));

    // With the file gone, any write would bring it back.
    fs::remove(file());
    // Setting the value a key already has, or deleting a key that is not there, must not mark the
    // store as changed. The store is not expected to notice that its file was removed.
    store.setInt("money", 15);
    store.setFloat("volume", -0.0f);
    store.deleteKey("absent");
    EXPECT_FALSE(store.dirty());
    EXPECT_TRUE(store.commit());
    EXPECT_FALSE(fs::exists(file())) << "unchanged values were written again";

    // Same number, other type or other bits: a real change.
    store.setFloat("money", 15.0f);
    // 0.0f equals -0.0f as a number, so the store has to compare bits to see this change.
    store.setFloat("volume", 0.0f);
    EXPECT_TRUE(store.dirty());
    ASSERT_TRUE(store.commit());
    PreferencesStore reopened(folder_);
    EXPECT_EQ(reopened.getFloat("money"), 15.0f);
    // Positive zero has the bit pattern 0, while negative zero has the sign bit set and would give
    // 0x80000000.
    EXPECT_EQ(std::bit_cast<uint32_t>(reopened.getFloat("volume")), 0u);
}

TEST(PreferencesChecksum, IsTheStandardCrc32) {
    // The published check value of CRC-32, so that outside tools can verify a file by hand.
    EXPECT_EQ(crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(crc32(""), 0u);
}

// The text of a preferences file with a correct checksum line after `body`.
std::string withChecksum(const std::string& body) {
    char line[32];
    // The checksum covers every byte of the body, including its last newline, but not its own
    // line. It is padded to eight hex digits, so the line is 15 characters long and fits the
    // buffer.
    std::snprintf(line, sizeof line, "crc32 %08x\n", crc32(body));
    return body + line;
}

// Replaces the first match only. A missing `from` fails the test, so a change of file format
// cannot quietly turn a corruption case into one that corrupts nothing.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST_F(PreferencesTest, CorruptFileIsReportedMovedAsideAndBackupRecovered) {
    // The committed main file reads (line 2 money, line 3 volume, line 4 the checksum):
    //     stavroska-preferences 1 / int money 40 / float volume 0.5 / crc32 ...
    const std::string header = "stavroska-preferences 1\n";
    struct Case {
        const char* label;
        // Receives the sound file's text and returns the damaged text. A std::function is needed
        // because some of the lambdas capture `header`.
        std::function<std::string(const std::string&)> corrupt;
        // The line the problem must name, counted from 1.
        int line;
        const char* reason;
    };
    const Case cases[] = {
        {"flipped byte", [](const std::string& t) { return replaced(t, "money 40", "money 41"); },
         4, "checksum mismatch"},
        {"cut mid-line", [](const std::string& t) { return t.substr(0, t.size() - 5); }, 4,
         "cut off"},
        {"cut at a line end", [](const std::string& t) { return t.substr(0, t.find("crc32")); }, 4,
         "checksum line is missing"},
        {"empty", [](const std::string&) { return std::string(); }, 1, "empty"},
        {"garbage header",
         [](const std::string& t) { return replaced(t, "stavroska-preferences 1", "hello"); }, 1,
         "header"},
        {"bad value",
         [&](const std::string&) {
             return withChecksum(header + "int money 4x0\nfloat volume 0.5\n");
         },
         2, "bad int value"},
        {"out of range",
         [&](const std::string&) {
             return withChecksum(header + "int money 3000000000\nfloat volume 0.5\n");
         },
         2, "bad int value"},
        {"unknown type",
         [&](const std::string&) { return withChecksum(header + "int money 40\nbool x 1\n"); }, 3,
         "unknown value type"},
        {"duplicate key",
         [&](const std::string&) {
             return withChecksum(header + "int money 40\nfloat money 0.5\n");
         },
         3, "appears twice"},
        {"text after the checksum", [](const std::string& t) { return t + "int late 1\n"; }, 5,
         "after the checksum"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // All cases share one fixture, so each starts from an empty folder; otherwise files moved
        // aside earlier would be counted again.
        fs::remove_all(folder_);
        {
            PreferencesStore store(folder_);
            store.setInt("money", 15);
            store.setFloat("volume", 0.5f);
            ASSERT_TRUE(store.commit());
            // The second commit leaves 40 in the main file and the earlier 15 in the backup.
            // Reading 15 later therefore proves that the backup was used.
            store.setInt("money", 40);
            ASSERT_TRUE(store.commit());
        }
        const std::string bad = c.corrupt(readFile(file()));
        writeFile(file(), bad);

        PreferencesStore store(folder_);
        ASSERT_FALSE(store.problems().empty());
        const std::string& first = store.problems().front();
        EXPECT_NE(first.find(file().string() + ", line " + std::to_string(c.line) + ":"),
                  std::string::npos)
            << first;
        EXPECT_NE(first.find(c.reason), std::string::npos) << first;
        EXPECT_EQ(store.getInt("money"), 15) << "the backup's content was not recovered";
        EXPECT_EQ(store.getFloat("volume"), 0.5f);

        std::vector<fs::path> moved = corruptFiles(folder_);
        ASSERT_EQ(moved.size(), 1u);
        // The damaged file is kept byte for byte, so its content can still be looked at.
        EXPECT_EQ(readFile(moved.front()), bad);
        // Loading moves the bad file away but writes no replacement. Until the next commit only
        // the backup holds the recovered values.
        EXPECT_FALSE(fs::exists(file()));

        // The recovered content is written back as a sound file at the next commit.
        EXPECT_TRUE(store.dirty());
        ASSERT_TRUE(store.commit());
        PreferencesStore reopened(folder_);
        EXPECT_TRUE(reopened.problems().empty()) << joined(reopened.problems());
        EXPECT_EQ(reopened.getInt("money"), 15);
    }
}

TEST_F(PreferencesTest, BothFilesCorruptStartsEmptyAndKeepsBoth) {
    // No store has run yet, so the test must create the folder before writing into it.
    fs::create_directories(folder_);
    writeFile(file(), "junk one\n");
    writeFile(backup(), "junk two\n");

    PreferencesStore store(folder_);
    EXPECT_TRUE(store.keys().empty());
    std::string problems = joined(store.problems());
    EXPECT_NE(problems.find(file().string() + ", line 1:"), std::string::npos) << problems;
    EXPECT_NE(problems.find(backup().string() + ", line 1:"), std::string::npos) << problems;

    std::vector<std::string> contents;
    for (const fs::path& moved : corruptFiles(folder_)) contents.push_back(readFile(moved));
    // Sorted because the folder may list the two files in either order.
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"junk one\n", "junk two\n"}));

    // A store that had to start empty must still accept and save new values.
    store.setInt("money", 15);
    ASSERT_TRUE(store.commit());
    EXPECT_EQ(PreferencesStore(folder_).getInt("money"), 15);
}

TEST_F(PreferencesTest, RepeatedCorruptionNeverOverwritesAnEarlierCorruptFile) {
    {
        PreferencesStore store(folder_);
        store.setInt("money", 15);
        ASSERT_TRUE(store.commit());
        store.setInt("money", 16);
        ASSERT_TRUE(store.commit());
    }
    writeFile(file(), "first bad\n");
    { PreferencesStore store(folder_); }  // recovers from the backup but does not commit
    // The first bad file already lies aside, so this one needs a different name even though both
    // are moved within moments of each other.
    writeFile(file(), "second bad\n");
    PreferencesStore store(folder_);
    // Two recoveries in a row without a commit must leave the backup intact.
    EXPECT_EQ(store.getInt("money"), 15);

    std::vector<std::string> contents;
    for (const fs::path& moved : corruptFiles(folder_)) contents.push_back(readFile(moved));
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first bad\n", "second bad\n"}));
}

TEST_F(PreferencesTest, MissingFileIsRestoredFromBackup) {
    {
        PreferencesStore store(folder_);
        store.setInt("money", 15);
        ASSERT_TRUE(store.commit());
        store.setInt("money", 16);
        ASSERT_TRUE(store.commit());
    }
    // Only the backup remains now, and it holds 15 from the first commit.
    fs::remove(file());
    PreferencesStore store(folder_);
    EXPECT_EQ(store.getInt("money"), 15);
    // A missing main file is reported when a backup exists. A folder with neither file is simply
    // new and gives no problems.
    ASSERT_FALSE(store.problems().empty());
    EXPECT_NE(store.problems().front().find("missing"), std::string::npos);
}

TEST_F(PreferencesTest, FailedCommitKeepsTheDataDirtyAndRetries) {
    PreferencesStore store(folder_);
    store.setInt("money", 15);
    // A folder where the file itself must go makes the write fail, even for root.
    const fs::path obstacle = file();
    // The inner folder keeps the obstacle from being empty, so it cannot be removed or replaced as
    // an empty folder could.
    fs::create_directories(obstacle / "inside");

    EXPECT_FALSE(store.commit());
    EXPECT_TRUE(store.dirty());
    EXPECT_NE(store.lastError().find(obstacle.string()), std::string::npos) << store.lastError();
    EXPECT_FALSE(fs::is_regular_file(file()));

    fs::remove_all(obstacle);
    // No value is set again before this retry. It works because the failed commit left the store
    // dirty, and its success must also clear the last error.
    EXPECT_TRUE(store.commit());
    EXPECT_FALSE(store.dirty());
    EXPECT_TRUE(store.lastError().empty());
    EXPECT_EQ(PreferencesStore(folder_).getInt("money"), 15);
}

// Something other than a file at a staging path (a folder left by hand, a link) used to make
// every commit fail. It is moved aside like a corrupt file, never deleted or followed.
TEST_F(PreferencesTest, AnythingButAFileAtAStagingPathIsMovedAsideAndTheCommitGoesThrough) {
    // This file lies inside folder_, so the remove_all in each pass deletes it and it is written
    // anew.
    const fs::path outside = folder_ / "outside.txt";
    // A commit stages both the main file and the backup, and each staging path is blocked in turn.
    for (const char* staging : {"preferences.txt.tmp", "preferences.txt.bak.tmp"}) {
        SCOPED_TRACE(staging);
        fs::remove_all(folder_);
        {
            PreferencesStore first(folder_);
            first.setInt("money", 1);
            // This gives the next commit a main file to back up, so that it uses the backup's
            // staging path as well.
            ASSERT_TRUE(first.commit()) << first.lastError();
        }
        writeFile(outside, "keep me");
        fs::create_directories(folder_ / staging / "inside");
        PreferencesStore store(folder_);
        store.setInt("money", 2);
        // The commit must succeed at the first try, with the obstacle still in place when it
        // begins.
        EXPECT_TRUE(store.commit()) << store.lastError();
        EXPECT_EQ(PreferencesStore(folder_).getInt("money"), 2);

        // The folder was kept under a new name, with what it held.
        bool keptAside = false;
        for (const auto& entry : fs::directory_iterator(folder_))
            if (entry.path().filename().string().starts_with(std::string(staging) + ".corrupt-"))
                keptAside = fs::exists(entry.path() / "inside");
        EXPECT_TRUE(keptAside);

        // A link there is moved, and what it points to is never written.
        fs::create_symlink(outside, folder_ / staging);
        // The same store is used again, so clearing a staging path must also work for one that was
        // already moved aside once.
        store.setInt("money", 3);
        EXPECT_TRUE(store.commit()) << store.lastError();
        EXPECT_EQ(readFile(outside), "keep me");
        EXPECT_EQ(PreferencesStore(folder_).getInt("money"), 3);
    }
}

TEST_F(PreferencesTest, AFailedRenameNamesWhatWasRenamedAndWhereTo) {
    PreferencesStore store(folder_);
    store.setInt("money", 15);
    // The backup is made from an existing main file, so this first commit has to succeed before
    // the second can fail on the backup.
    ASSERT_TRUE(store.commit());
    // A folder where the backup goes: the renaming of the fresh copy onto it fails.
    fs::create_directories(backup() / "inside");
    // Without a changed value the next commit would have nothing to write and would succeed.
    store.setInt("money", 16);
    EXPECT_FALSE(store.commit());
    // The text ends after the colon because the system's own reason follows and may differ between
    // machines.
    const std::string expected = "cannot rename " + (folder_ / "preferences.txt.bak.tmp").string() +
                                 " to " + backup().string() + ": ";
    EXPECT_NE(store.lastError().find(expected), std::string::npos) << store.lastError();
}

TEST_F(PreferencesTest, MissingFolderIsCreatedAndAnImpossibleOneIsReported) {
    // Two levels are missing, so the store has to create parent folders too.
    const fs::path nested = folder_ / "a" / "b";
    {
        PreferencesStore store(nested);
        EXPECT_TRUE(store.problems().empty()) << joined(store.problems());
        EXPECT_TRUE(fs::is_directory(nested));
        EXPECT_EQ(store.filePath(), nested / "preferences.txt");
    }
    const fs::path underAFile = folder_ / "plain" / "prefs";
    // Relies on the store above having created folder_. The plain file then stands where a parent
    // folder would be needed, so the path below it cannot be created.
    writeFile(folder_ / "plain", "not a folder");
    // Construction must not throw; the trouble shows up as one problem naming the folder.
    PreferencesStore store(underAFile);
    ASSERT_EQ(store.problems().size(), 1u);
    EXPECT_NE(store.problems().front().find(underAFile.string()), std::string::npos);
    store.setInt("money", 15);
    // Values can still be set in memory, but a commit has to fail and say why.
    EXPECT_FALSE(store.commit());
    EXPECT_FALSE(store.lastError().empty());
}

// Sets or clears an environment variable for the lifetime of the object.
class ScopedEnv {
public:
    // A null value clears the variable. The old value is copied because the pointer from getenv
    // may stop being valid once the environment changes. The name is kept as a pointer and must
    // outlive the object, as literals do.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // A variable that was not set before is removed again instead of being left with an empty
        // value.
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    // Empty when the variable was not set, which differs from being set to an empty string.
    std::optional<std::string> old_;
};

TEST(PreferencesDefaultFolder, FollowsTheXdgDataFolder) {
    struct Case {
        const char* xdg;
        const char* expected;
    };
    // Only an absolute folder is accepted from XDG_DATA_HOME. The other cases fall back to
    // .local/share under HOME.
    const Case cases[] = {
        {"/data/xdg", "/data/xdg/stavroska"},
        {nullptr, "/home/officer/.local/share/stavroska"},
        {"", "/home/officer/.local/share/stavroska"},
        {"relative/dir", "/home/officer/.local/share/stavroska"},
    };
    // A fixed HOME makes the expected paths the same on every machine.
    ScopedEnv home("HOME", "/home/officer");
    for (const Case& c : cases) {
        // The unset case has a null pointer, which is replaced by a readable label.
        SCOPED_TRACE(c.xdg ? c.xdg : "(unset)");
        // Lives for one pass, so the variable is restored before the next case sets it.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(PreferencesStore::defaultFolder(), fs::path(c.expected));
    }
}

// --- Crash safety ---------------------------------------------------------------------------

constexpr int kCrashKeys = 40;

std::string crashKey(int i) { return "key" + std::to_string(i); }

// The child's loop: every key holds the same counter, raised and committed over and over. After
// each successful commit the counter goes down the pipe so the parent knows it reached the disk.
[[noreturn]] void runCrashWriter(const fs::path& folder, int reportFd) {
    PreferencesStore store(folder);
    // _exit ends the child without running the exit handlers and destructors it inherited from the
    // test process. The codes 2, 3 and 4 tell the parent's status message which step failed.
    if (!store.problems().empty()) _exit(2);
    // Continues from the stored value, so the counter keeps rising over all rounds. In a new
    // folder it reads 0 and the first commit stores 1.
    int32_t counter = store.getInt(crashKey(0));
    while (true) {
        ++counter;
        // All keys get the same number, so a file that mixes two commits would show up as unequal
        // values.
        for (int i = 0; i < kCrashKeys; ++i) store.setInt(crashKey(i), counter);
        if (!store.commit()) _exit(3);
        // Reported only after the commit has succeeded. A kill between the two leaves the file one
        // ahead of the last report.
        if (write(reportFd, &counter, sizeof counter) != sizeof counter) _exit(4);
    }
}

// Reads one counter report; false when the child closed the pipe or nothing came in time.
bool readReport(int fd, int32_t& counter, int timeoutMs) {
    pollfd waitFor{fd, POLLIN, 0};
    // poll gives 0 on a timeout and a negative value on an error; both count as no report.
    if (poll(&waitFor, 1, timeoutMs) <= 0) return false;
    // At the end of a closed pipe read returns 0, which also gives false.
    return read(fd, &counter, sizeof counter) == sizeof counter;
}

TEST_F(PreferencesTest, KillingTheWriterAtAnyMomentLeavesTheOldOrTheNewContent) {
    // The fixed seed repeats the delays, though the exact point of each kill still depends on
    // scheduling.
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMicroseconds(0, 3000);
    int32_t lastCommitted = 0;
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        // The pipe must exist before the fork so that both processes hold its ends.
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            runCrashWriter(folder_, fds[1]);
        }
        // The parent has to close its copy of the write end. Otherwise the pipe would never count
        // as closed after the child's death, and a child that failed early would cost the full
        // timeout.
        close(fds[1]);

        // Kill only once the child is inside its loop, at a random point of some commit.
        int32_t reported = 0;
        // Waits up to ten seconds for the first report, which shows that at least one commit of
        // this round is complete.
        bool started = readReport(fds[0], reported, 10000);
        if (started) {
            lastCommitted = reported;
            std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        }
        kill(child, SIGKILL);
        int status = 0;
        // Once the child has been reaped it can no longer touch the folder or add reports, so the
        // pipe can be drained without waiting and the files checked at rest.
        waitpid(child, &status, 0);
        while (readReport(fds[0], reported, 0)) lastCommitted = reported;
        close(fds[0]);
        // Asserted only after the child is reaped and the pipe closed, so a failure here leaves
        // neither behind.
        ASSERT_TRUE(started) << "the writer stopped before its first commit, status " << status;

        PreferencesStore store(folder_);
        // A kill must not even leave something to recover from: the main file has to load without
        // using the backup.
        ASSERT_TRUE(store.problems().empty()) << joined(store.problems());
        int32_t counter = store.getInt(crashKey(0));
        // If the child commits 7 and dies before reporting it, the last report is 6 and the file
        // holds 7. Anything lower would be a lost commit, and anything higher cannot happen, as
        // each commit is reported before the next begins.
        ASSERT_TRUE(counter == lastCommitted || counter == lastCommitted + 1)
            << "stored " << counter << ", last commit reported " << lastCommitted;
        // Every other key must match the first, or the file holds parts of two commits.
        for (int i = 1; i < kCrashKeys; ++i) ASSERT_EQ(store.getInt(crashKey(i)), counter);
        // The backup, refreshed during every commit, must be whole as well.
        if (fs::exists(backup())) {
            // The backup is parsed directly, which checks it on its own while the main file is
            // sound.
            ParsedPreferences parsedBackup = parsePreferences(readFile(backup()), "backup");
            ASSERT_EQ(parsedBackup.error, "");
            // The backup may hold an earlier commit's content but can never be ahead of the main
            // file.
            EXPECT_LE(std::get<int32_t>(parsedBackup.values.at(crashKey(0))), counter);
        }
        lastCommitted = counter;
    }
    // Over all rounds no file was ever moved aside as corrupt.
    EXPECT_TRUE(corruptFiles(folder_).empty());
}

}  // namespace
}  // namespace engine
