// Each working day of the Main scene played through by a careful officer: everyone of the
// day's crowd is called, walks from the crowd to the window, lays the papers out, is judged by
// the rules of entry from what the papers and the wanted board show, and walks off through
// the matching exit, and the day ends without a single penalty. This catches a crowd spot or
// an exit nobody can walk to, a person who never hands over papers, and a verdict the papers
// do not support.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "cast_check.h"
#include "engine/preferences.h"
#include "game/immigrants/immigrant.h"
#include "game/immigrants/immigrant_manager.h"
#include "game/immigrants/papers.h"
#include "rules/border_rules.h"
#include "test_support.h"

namespace {

constexpr float kFrame = 1.0f / 30;

class CastDay : public ::testing::TestWithParam<int> {
protected:
    bool runUntil(const std::function<bool()>& done, float maxSeconds) {
        for (float t = 0; t < maxSeconds; t += kFrame) {
            if (done()) return true;
            engine.step(kFrame);
        }
        return done();
    }

    test::TempEngine env;
    engine::Engine& engine = env.engine();
};

TEST_P(CastDay, ACarefulOfficerServesTheWholeCrowdWithoutAMistake) {
    const int day = GetParam();
    std::string error;
    ASSERT_TRUE(engine.loadScene("Main", &error)) << error;
    engine.store().setInt("english", 50);
    std::vector<std::string> readErrors;
    const castcheck::Cast cast = castcheck::readCast(engine, readErrors);
    ASSERT_TRUE(readErrors.empty()) << readErrors.front();
    std::map<std::string, const castcheck::Person*> byPath;
    for (const castcheck::Person& p : cast.people) byPath[p.path] = &p;

    auto* manager = engine.findPath("/ImmigrantManager")->getComponent<game::ImmigrantManager>();
    manager->section = day;
    engine.step(kFrame);
    const rules::Day today{day, castcheck::wantedNames(cast, day)};

    int served = 0;
    while (!manager->dayEnd) {
        ASSERT_TRUE(manager->_next);
        manager->Next();
        engine::Ref<game::Immigrant> p = manager->activeImmigrant;
        ASSERT_TRUE(p);
        const std::string path = p->gameObject().path();
        ASSERT_TRUE(runUntil([&] { return p->dropedDocuments; }, 40))
            << path << " never reached the window and laid out his papers";
        const castcheck::Person& person = *byPath.at(path);
        const bool admit = rules::judge(person.papers, today).admit;
        if (admit)
            p->SetEnumAccess();
        else
            p->SetEnumReject();
        p->papers->papersCount = 0;  // every document handed back
        ASSERT_TRUE(runUntil([&] { return !p || p->end; }, 10)) << path << " never walked off";
        EXPECT_EQ(manager->penalty, 0) << path << " was judged wrongly";
        ASSERT_TRUE(runUntil([&] { return !p; }, 40)) << path << " never reached his exit";
        ++served;
    }
    EXPECT_EQ(static_cast<size_t>(served), cast.listSizes[day - 1]);
    EXPECT_TRUE(runUntil([&] { return manager->youCanExit; }, 2));
    EXPECT_FALSE(engine.findPath("/DeskCanvas/PenaltyPanel")->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Main, CastDay, ::testing::Range(1, 7),
                         [](const auto& info) { return "day" + std::to_string(info.param); });

}  // namespace
