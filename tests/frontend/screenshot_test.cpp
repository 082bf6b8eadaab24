/*
 * Checks how a screenshot gets its name, its folder and its file on disk. The naming test passes
 * fixed times straight in. The folder tests use a throwaway home directory and a map that stands
 * in for the environment, so each case decides which variables exist. The last test writes real
 * PNG files and reads one back.
 */
#if STAVROSKA_HAS_FRONTEND
#include "engine/frontend/screenshot.h"

#include <gtest/gtest.h>

#include "test_support.h"

#include <fstream>
#include <map>

namespace engine {
namespace {

// Takes the calendar year and a month from 1 to 12, while std::tm counts years from 1900 and
// months from 0: December 2026 is stored as 126 and 11.
std::tm at(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

// Month, day and hour carry no leading zero, but minutes and seconds keep two digits.
TEST(ScreenshotFileName, FollowsTheShortDateAndLongTimeForm) {
    struct Case {
        std::tm time;
        const char* expected;
    } cases[] = {
        {at(2026, 12, 23, 17, 53, 40), "Screenshot12_23_2026_5_53_40_PM.png"},
        {at(2026, 1, 2, 0, 5, 9), "Screenshot1_2_2026_12_05_09_AM.png"},   // midnight is 12 AM
        {at(2026, 7, 4, 12, 0, 0), "Screenshot7_4_2026_12_00_00_PM.png"},  // noon is 12 PM
        {at(2027, 3, 31, 11, 59, 59), "Screenshot3_31_2027_11_59_59_AM.png"},
    };
    for (const Case& c : cases) EXPECT_EQ(screenshotFileName(c.time), c.expected);
}

class ScreenshotFolder : public testing::Test {
protected:
    void SetUp() override {
        home_ = test::uniqueTempPath("screenshot_home");
        // Clears what an earlier run may have left behind if it ended before TearDown.
        std::filesystem::remove_all(home_);
        std::filesystem::create_directories(home_ / ".config");
        env_["HOME"] = home_.string();
    }
    void TearDown() override { std::filesystem::remove_all(home_); }
    void writeUserDirs(const std::string& content) {
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // folder() runs. Opening it truncates, so a second call replaces the first content.
        std::ofstream(home_ / ".config" / "user-dirs.dirs") << content;
    }
    std::optional<std::filesystem::path> folder() {
        // A missing name gives nullptr, as getenv does. The pointer refers to the map's own string
        // and lasts only until that entry changes.
        return screenshotFolder([this](const char* name) -> const char* {
            auto it = env_.find(name);
            return it == env_.end() ? nullptr : it->second.c_str();
        });
    }

    std::filesystem::path home_;
    std::map<std::string, std::string> env_;
};

TEST_F(ScreenshotFolder, UsesThePicturesFolderFromUserDirs) {
    writeUserDirs(
        "# written by a "
        "desktop\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    EXPECT_EQ(folder(), home_ / "Bilder" / "Stavroska");
    writeUserDirs("XDG_PICTURES_DIR=\"/srv/shots\"\n");
    EXPECT_EQ(folder(), std::filesystem::path("/srv/shots/Stavroska"));
}

TEST_F(ScreenshotFolder, FallsBackToTheDataFolder) {
    const std::string unusable[] = {
        "",                                 // no entry
        "XDG_PICTURES_DIR=\"$HOME/\"\n",    // the folder is switched off
        "XDG_PICTURES_DIR=\"relative\"\n",  // not a path the file may hold
        "XDG_PICTURES_DIR=\"$HOME/broken\n",
    };
    for (const std::string& content : unusable) {
        writeUserDirs(content);
        EXPECT_EQ(folder(), home_ / ".local/share/stavroska/screenshots") << content;
    }
    // The file still holds the broken entry from the last pass of the loop, so the fallback is
    // taken again, now below XDG_DATA_HOME.
    env_["XDG_DATA_HOME"] = "/data";
    EXPECT_EQ(folder(), std::filesystem::path("/data/stavroska/screenshots"));
    env_.clear();
    EXPECT_FALSE(folder().has_value());
}

TEST_F(ScreenshotFolder, ConfigHomeIsHonoured) {
    std::filesystem::create_directories(home_ / "cfg");
    std::ofstream(home_ / "cfg" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Pics\"\n";
    // $HOME inside the file must still expand to home_, not to this folder.
    env_["XDG_CONFIG_HOME"] = (home_ / "cfg").string();
    EXPECT_EQ(folder(), home_ / "Pics" / "Stavroska");
}

TEST_F(ScreenshotFolder, SavingTwiceInOneSecondKeepsBothFiles) {
    RgbaImage image{2, 1, {255, 0, 0, 255, 0, 255, 0, 255}};
    std::string error;
    std::tm time = at(2026, 12, 23, 17, 53, 40);
    // Neither folder exists yet, so saving has to create both.
    std::filesystem::path dir = home_ / "shots" / "deep";
    auto first = saveScreenshot(image, dir, time, error);
    auto second = saveScreenshot(image, dir, time, error);
    ASSERT_TRUE(first && second) << error;
    EXPECT_EQ(first->filename(), "Screenshot12_23_2026_5_53_40_PM.png");
    EXPECT_EQ(second->filename(), "Screenshot12_23_2026_5_53_40_PM_2.png");
    RgbaImage read;
    ASSERT_TRUE(readPng(*second, read, error)) << error;
    EXPECT_EQ(read.rgba, image.rgba);

    std::ofstream(home_ / "file") << "x";  // a file where the folder should be
    EXPECT_FALSE(saveScreenshot(image, home_ / "file" / "sub", time, error));
    EXPECT_NE(error.find("file/sub"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
#endif
