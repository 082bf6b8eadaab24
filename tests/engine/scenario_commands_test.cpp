// The scenario commands that reach further: bound methods of several arguments, showing and
// hiding, switching components, animator checks, captured values, tables, counts over a set of
// clips, the data folder and restarting the engine within one run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/preferences.h"
#include "engine/recording_audio.h"
#include "engine/scenario.h"
#include "test_support.h"

using namespace engine;

namespace {

// Offers methods of several arguments and drives an animator the scenario then reads.
class CommandSubject : public Behaviour {
public:
    std::string label;
    float delay = 0;
    int enables = 0;  // OnEnable calls
    int updates = 0;

    // The names given here are what scenario text can address: `CommandSubject.delay` resolves
    // through this table, and the parser refuses a misspelling such as `dely`. A new field or
    // method has to be listed here before a scenario line can use it.
    static void describe(TypeBuilder<CommandSubject>& t) {
        t.field("label", &CommandSubject::label);
        t.field("delay", &CommandSubject::delay);
        t.field("enables", &CommandSubject::enables);
        t.field("updates", &CommandSubject::updates);
        t.method("Greet", &CommandSubject::Greet);
        t.method("Run", &CommandSubject::Run);
        t.method("Play", &CommandSubject::Play);
    }

    // The two parameters are what the argument tests rest on: a call has to supply a string and a
    // number, in this order. Both land in fields, so a scenario can read back exactly what was
    // delivered.
    void Greet(std::string text, float seconds) {
        label = std::move(text);
        delay = seconds;
    }
    // Sets the sibling animator's parameters, as a walker does.
    void Run(float speed) {
        // The result is used without a null check, so the component has to sit on the same object
        // as an Animator, as it does in kScene.
        Animator* animator = getComponent<Animator>();
        animator->setFloat("speed", speed);
        // A speed of 1 leaves `tired` false, so the animator can stay in Run. A speed of 3 would
        // set it and meet the Run to Idle transition that waits for `tired`.
        animator->setBool("tired", speed > 2);
    }
    // Builds a silent clip in memory, so no sound file is needed. Each call makes new clip data,
    // so two plays of "a/one" share nothing but the name, and the sound checks have to match by
    // that name.
    void Play(std::string clip) {
        auto data = std::make_shared<AudioClipData>();
        data->name = clip;
        data->samples.assign(441, 0.0f);
        // The second argument is the volume, fixed at 1; the passing scenario relies on it with
        // `expect-sound {clip} volume {volume}` and `volume 1`.
        engine().audio().play(data, 1, 1, false);
    }

protected:
    // Counts the load of the scene, an `enable` after a `disable`, and a `show` after a `hide`,
    // which is how the passing scenario arrives at 3.
    void OnEnable() override { ++enables; }
    void Update() override { ++updates; }
};
// Registers the type by name, which lets kScene create it from `"type": "CommandSubject"` and lets
// the parser look up its fields and methods.
ENGINE_COMPONENT(CommandSubject);

// One object carries both the subject and the animator. The transitions also fix which parameters
// a check may name: `speed` as the one float, `tired` as the one bool and `wave` as the trigger.
// Error texts below list these names and the three states, so a change here has to be followed
// there.
constexpr const char* kScene = R"({"objects": [
    {"name": "Runner", "components": [
        {"type": "CommandSubject"},
        {"type": "Animator", "machine": {
            "default": "Idle",
            "states": [{"name": "Idle", "length": 1, "loop": true},
                       {"name": "Run", "length": 1, "loop": true},
                       {"name": "Wave", "length": 0.5}],
            "transitions": [{"from": "Idle", "to": "Run", "float": "speed", "greater": 0.5},
                            {"from": "Run", "to": "Idle", "float": "speed", "less": 0.5},
                            {"from": "any", "to": "Wave", "trigger": "wave"},
                            {"from": "Wave", "to": "Idle", "exitTime": 1},
                            {"from": "Run", "to": "Idle", "bool": "tired", "equals": true}]}}]}
]})";

// Uses EXPECT rather than ASSERT because a fatal GoogleTest assertion cannot be used in a function
// that returns a value. A text that does not parse therefore yields an empty optional, which
// callers have to test before use.
std::optional<Scenario> parsed(const std::string& text, const std::string& name = "cmd.scenario") {
    std::string error;
    std::optional<Scenario> scenario = Scenario::parse(text, name, error);
    EXPECT_TRUE(scenario) << error;
    return scenario;
}

// GoogleTest builds a new fixture for each test, so every test starts with its own engine and a
// freshly loaded scene. Within one test the engine is shared by all runs, and what one run changes
// the next one sees.
class ScenarioCommandsTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the bodies can take /Runner
    // for granted.
    void SetUp() override { ASSERT_TRUE(test::loadScene(engine, kScene)); }

    CommandSubject& subject() {
        return *engine.findPath("/Runner")->getComponent<CommandSubject>();
    }

    ScenarioOutcome run(const std::string& text) {
        std::optional<Scenario> scenario = parsed(text);
        // The parse failure has already been recorded by parsed(); this outcome only lets the
        // caller go on, with line -1 standing for no line at all.
        if (!scenario) return {false, "", -1, 0};
        ScenarioRunner runner(engine);
        return runner.run(*scenario);
    }

    test::TempEngine env;
    // Bound from `env`, so it has to stay declared after it: members are initialised in the order
    // of their declaration.
    Engine& engine = env.engine();
};

TEST_F(ScenarioCommandsTest, APassingScenarioUsesEveryNewCommand) {
    // The update counts work out as follows: the frame of `disable` adds 1, the three frames while
    // switched off add 0, the frame of `enable` adds 0 because updates come before delivery, and
    // the last two add 2, giving $updates + 3. With 40 captured, 35 equals $money - 5 and the
    // delay becomes 40.5. The table plays a/one, a/two, a/one: three plays with no neighbours
    // alike.
    ScenarioOutcome outcome = run(R"(
call /Runner CommandSubject.Greet "Good morning, officer.", 2.5
expect /Runner CommandSubject.label == "Good morning, officer."
expect /Runner CommandSubject.delay == 2.5

expect-animator /Runner state == "Idle"
call /Runner CommandSubject.Run 1
frames 1
expect-animator /Runner state == "Run"
expect-animator /Runner float speed == 1
expect-animator /Runner float speed > 0.5
expect-animator /Runner bool tired == false
call /Runner Animator.SetTrigger "wave"
expect-animator /Runner state == "Wave"
expect-animator /Runner trigger wave == false

# The frame that delivers `disable` updates the subject before switching it off.
capture updates /Runner CommandSubject.updates
disable /Runner CommandSubject
expect-enabled /Runner CommandSubject false
frames 3
expect /Runner CommandSubject.updates == $updates + 1
enable /Runner CommandSubject
expect-enabled /Runner CommandSubject true
frames 2
expect /Runner CommandSubject.updates == $updates + 3
expect /Runner CommandSubject.updates > $updates - 1
hide /Runner
expect-active /Runner false
show /Runner
expect-active /Runner true
expect /Runner CommandSubject.enables == 3

store set money int 40
capture money store money int
store set money int 35
expect-store money int == $money - 5
set /Runner CommandSubject.delay $money + 0.5
expect /Runner CommandSubject.delay == 40.5

mark
table clip volume
row "a/one" 1
row "a/two" 1
row "a/one" 1
call /Runner CommandSubject.Play {clip}
expect-sound {clip} volume {volume}
end
expect-sound-count a/one a/two == 3 no-repeats since-last-mark
expect-sound-count a/one == 2 volume 1
expect-sound-count a/three a/four == 0
)");
    EXPECT_TRUE(outcome.passed) << outcome.failure;
}

TEST_F(ScenarioCommandsTest, FailedChecksReportWhatWasFound) {
    struct Case {
        // The failing check has to be the last line, because the test takes that line as the one
        // the report quotes.
        const char* scenario;
        const char* actual;
    };
    // Where a captured value takes part, the report adds it: with a delay of 0 captured as n, `==
    // $n + 1` asks for 1 and the report reads `0 ($n is 0)`. The rows change nothing but sounds
    // and the store, so the delay stays 0 and the animator stays in Idle for the rows that depend
    // on it.
    const Case cases[] = {
        {"expect-animator /Runner state == \"Run\"", "actual: \"Idle\""},
        {"expect-animator /Runner float speed > 0.5", "actual: 0"},
        {"expect-animator /Runner bool tired == true", "actual: false"},
        {"expect-animator /Runner trigger wave != false", "actual: false"},
        {"expect-enabled /Runner CommandSubject false", "actual: true"},
        {"expect-active /Runner false", "actual: true"},
        {"capture n /Runner CommandSubject.delay\nexpect /Runner CommandSubject.delay == $n + 1",
         "actual: 0 ($n is 0)"},
        {"store set money int 7\ncapture m store money\nexpect-store money < $m",
         "actual: 7 (the key holds int 7) ($m is 7)"},
        {"expect-sound-count a/one a/two >= 1", "actual: 0 plays"},
        {"call /Runner CommandSubject.Play \"a/one\"\nframes 1\n"
         "expect-sound-count a/one a/two == 2",
         "actual: 1 plays: a/one"},
        {"call /Runner CommandSubject.Play \"a/one\"\ncall /Runner CommandSubject.Play \"a/one\"\n"
         "expect-sound-count a/one a/two == 2 no-repeats",
         "actual: a/one played twice in a row: a/one, a/one"},
        {"expect-data-file notes.txt present", "actual: no file notes.txt in"},
        {"store set money int 1\nframes 1\nexpect-data-file preferences.txt absent",
         "actual: preferences.txt is in"},
        {"expect-data-file preferences.txt corrupt",
         "actual: no copy of preferences.txt was set aside as corrupt in this run"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenario);
        // Two rows in succession play a/one. Without this the second would start with one play
        // already recorded and count 3 where it means to have exactly 2, so the repeat would not
        // be the only thing wrong.
        engine.recordedAudio().clear();
        engine.store().deleteAll();
        ScenarioOutcome outcome = run(c.scenario);
        EXPECT_FALSE(outcome.passed);
        std::string lastLine = c.scenario;
        // For a scenario of one line rfind gives npos, and npos + 1 wraps round to 0, so substr
        // returns the whole text.
        lastLine = lastLine.substr(lastLine.rfind('\n') + 1);
        // Searching backwards from position 0 can match only at the very start, so this is a
        // "starts with" test. The line number is taken from the outcome, which ties the text of
        // the report to the `line` field.
        EXPECT_EQ(outcome.failure.rfind("cmd.scenario:" + std::to_string(outcome.line) + ": " +
                                            lastLine + "\n  actual: ",
                                        0),
                  0u)
            << outcome.failure;
        EXPECT_NE(outcome.failure.find(c.actual), std::string::npos) << outcome.failure;
    }
}

TEST_F(ScenarioCommandsTest, CommandsThatCannotBeCarriedOutSayWhy) {
    struct Case {
        const char* scenario;
        // Holds one of three things: a text the failure has to contain, "parse" for a scenario
        // that must already be refused by the parser, or an empty string for a scenario that must
        // pass.
        const char* error;
    };
    // Most rows parse and fail only when carried out: the parser counts the arguments of Greet,
    // but that "soon" is no number shows on delivery. A parameter is looked up by kind as well as
    // name, so `float tired` is refused although a bool of that name exists. In the passing row m
    // is 2.5, and 2.5 > 1.5 holds.
    const Case cases[] = {
        {"call /Runner CommandSubject.Greet \"hi\", \"soon\"",
         "error: CommandSubject.Greet: argument 2: expected a number, got \"soon\""},
        {"hide /Nowhere", "error: no object at /Nowhere"},
        {"enable /Runner Camera", "error: /Runner has no Camera"},
        {"expect-animator /Runner state == \"Flying\"",
         "error: the animator has no state \"Flying\" (states: Idle, Run, Wave)"},
        {"expect-animator /Runner bool sped == true",
         "error: no transition of the animator uses the bool \"sped\" (bools: tired)"},
        {"expect-animator /Runner float tired == 0",
         "error: no transition of the animator uses the float \"tired\" (floats: speed)"},
        {"store set money float 2.5\ncapture m store money\nexpect-store money > $m - 1",
         ""},  // passes: a float capture takes arithmetic
        {"call /Runner CommandSubject.Greet \"hi\", 1\ncapture t /Runner CommandSubject.label\n"
         "expect /Runner CommandSubject.label == $t + 1",
         "error: $t is \"hi\", not a number to add to"},
        {"restart", "error: restart needs a runner that builds its own engine"},
        {"data-file write ../escape.txt \"x\"", "parse"},  // refused before the run
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenario);
        std::string parseError;
        std::optional<Scenario> scenario = Scenario::parse(c.scenario, "cmd.scenario", parseError);
        // Converted to std::string so that the characters are compared; == on two `const char*`
        // would compare addresses.
        if (std::string(c.error) == "parse") {
            EXPECT_FALSE(scenario);
            continue;
        }
        ASSERT_TRUE(scenario) << parseError;
        ScenarioRunner runner(engine);
        ScenarioOutcome outcome = runner.run(*scenario);
        // The empty text needs a branch of its own, since find("") succeeds on any string and
        // would hide the difference between passing and failing.
        if (*c.error == '\0') {
            EXPECT_TRUE(outcome.passed) << outcome.failure;
            continue;
        }
        EXPECT_FALSE(outcome.passed);
        EXPECT_NE(outcome.failure.find(c.error), std::string::npos) << outcome.failure;
    }
}

TEST_F(ScenarioCommandsTest, AFailureInATableNamesTheLineAndTheRow) {
    ScenarioOutcome outcome =
        run("table text seconds\n"
            "row \"hi\" 1\n"
            "row \"ho\" 2\n"
            "call /Runner CommandSubject.Greet {text}, {seconds}\n"
            "expect /Runner CommandSubject.delay < 1.5\n"
            "end\n");
    EXPECT_FALSE(outcome.passed);
    EXPECT_EQ(outcome.line, 5);
    EXPECT_EQ(outcome.failure,
              "cmd.scenario:5: expect /Runner CommandSubject.delay < 1.5\n"
              "  in the row at line 3: row \"ho\" 2\n"
              "  actual: 2");
    // The call of the second row ran before the check failed, and the quotes in the row's value
    // were carried into the command as part of a JSON string.
    EXPECT_EQ(subject().label, "ho");
}

TEST_F(ScenarioCommandsTest, ShowingAndSwitchingHappenInsideAFrame) {
    ScenarioOutcome outcome = run("hide /Runner\nshow /Runner\ndisable /Runner Animator\n");
    EXPECT_TRUE(outcome.passed) << outcome.failure;
    EXPECT_EQ(outcome.framesRun, 3u);  // one frame each, as `call`
    // Read from the component itself, so the result does not lean on `expect-enabled`, another of
    // the commands under test.
    EXPECT_FALSE(engine.findPath("/Runner")->getComponent<Animator>()->enabled());
}

TEST(ScenarioDataFiles, ChangingTheDataFolderNeedsAFolderGivenToTheRun) {
    // Without a data folder of its own the engine uses the player's; point that at a
    // throw-away folder for the test.
    test::TempDir home;
    const char* saved = std::getenv("XDG_DATA_HOME");
    // Copied before setenv below, because changing the variable may invalidate the text that
    // getenv returned. Afterwards `saved` serves only to tell whether the variable was set.
    std::string previous = saved ? saved : "";
    setenv("XDG_DATA_HOME", home.path().c_str(), 1);
    {
        // The enclosing block destroys the engine while the variable still points at the
        // throw-away folder; the old value comes back only after that.
        Engine engine;
        // The line is well formed, so parsing has to succeed; the refusal depends on the engine's
        // configuration and can come only from the run.
        std::optional<Scenario> scenario = parsed("data-file delete preferences.txt\n");
        ASSERT_TRUE(scenario);
        ScenarioRunner runner(engine);
        ScenarioOutcome outcome = runner.run(*scenario);
        EXPECT_FALSE(outcome.passed);
        EXPECT_NE(outcome.failure.find("error: data-file needs a data folder given to the run "
                                       "(--data-dir); it never changes the player's own files"),
                  std::string::npos)
            << outcome.failure;
    }
    // A variable that was set but empty is put back as empty, and one that was not set is removed,
    // so later tests in this process see the environment as it was.
    if (saved)
        setenv("XDG_DATA_HOME", previous.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

// A runner that builds its own engine, as the headless binary's does.
class ScenarioRestartTest : public ::testing::Test {
protected:
    // Declared before `runner`, whose factory reads it. Members are destroyed in reverse order, so
    // the runner and its engine are gone before the folder is.
    test::TempDir data;
    int built = 0;
    // The runner calls this for its first engine and again for each `restart`. All the engines get
    // the same data folder, which is how the store passes from one to the next, and the returned
    // unique_ptr hands each engine over to the runner.
    ScenarioRunner runner{[this] {
        EngineConfig config;
        config.dataDir = data.path();
        ++built;
        return std::make_unique<Engine>(config);
    }};

    ScenarioOutcome run(const std::string& text) {
        std::optional<Scenario> scenario = parsed(text);
        if (!scenario) return {false, "", -1, 0};
        // Uses the fixture's runner instead of a local one, so the last engine is still there for
        // a test to inspect after the run.
        return runner.run(*scenario);
    }
};

TEST_F(ScenarioRestartTest, RestartSavesBuildsANewEngineAndKeepsCapturedValues) {
    // Kept for its address alone: the engine behind it is replaced during the run, so it must not
    // be dereferenced afterwards.
    Engine* first = &runner.engine();
    // No `frames` line stands between a `store set` and the following `restart`, so the restart
    // itself has to bring the value to disk. The captured 40 outlives both engines: the last check
    // compares 33 with 40 - 7.
    ScenarioOutcome outcome = run(R"(
store set money int 40
capture money store money
restart
expect-store money int == $money
store set money int 33
restart
expect-store money int == $money - 7
)");
    EXPECT_TRUE(outcome.passed) << outcome.failure;
    // One engine to begin with and one for each of the two restarts.
    EXPECT_EQ(built, 3);
    EXPECT_NE(&runner.engine(), first);
    EXPECT_EQ(Engine::current(), &runner.engine());
    // Opens a second store on the same folder, which shows that 33 is in the file and not just in
    // the memory of the running engine.
    EXPECT_EQ(PreferencesStore(data.path()).getInt("money"), 33);
}

TEST_F(ScenarioRestartTest, ADamagedStoreIsSetAsideAndTheBackupRead) {
    // The frame after each `store set` lets the store save, so the second save leaves 40 in the
    // backup. The file is then overwritten with text the store does not accept, and nothing is set
    // between that and the restart. The new engine moves the bad file away, which is why it counts
    // as both corrupt and absent, and reads 40 rather than 41.
    ScenarioOutcome outcome = run(R"(
store set money int 40
frames 1
store set money int 41
frames 1
data-file write preferences.txt "int money 9999"
expect-data-file preferences.txt present
restart
expect-data-file preferences.txt corrupt
expect-data-file preferences.txt absent
expect-store money int == 40
data-file delete preferences.txt.bak
expect-data-file preferences.txt.bak absent
)");
    EXPECT_TRUE(outcome.passed) << outcome.failure;
}

TEST_F(ScenarioRestartTest, InputAndMarksDoNotLeakIntoTheNewEngine) {
    ScenarioOutcome outcome = run(R"(
hold hand
key Tab down
mark
restart
frames 1
expect-no-log "anything" since-last-mark
)");
    EXPECT_TRUE(outcome.passed) << outcome.failure;
    // The held button and key were given to the first engine and not released. Had the runner
    // carried them over, the frame after the restart would show them as down.
    EXPECT_FALSE(runner.engine().input().button("hand"));
    EXPECT_FALSE(runner.engine().input().key(Key::Tab));
}

TEST(ScenarioMethods, AMethodOfSeveralArgumentsIsBoundAsEventsBindIt) {
    test::TempEngine env;
    ASSERT_TRUE(test::loadScene(env.engine(), kScene));
    auto* subject = env.engine().findPath("/Runner")->getComponent<CommandSubject>();
    const MethodInfo* greet = TypeRegistry::instance().of<CommandSubject>().method("Greet");
    ASSERT_NE(greet, nullptr);
    EXPECT_EQ(greet->argumentKind, "string, float");
    EXPECT_EQ(greet->argumentKinds, (std::vector<std::string>{"string", "float"}));

    Event event;
    // A binding names the target, the method and the arguments; a method of several arguments
    // takes them as one JSON array in the order of its parameters.
    event.bindings.push_back({Ref<Behaviour>(subject), greet, Json::array({"Halt!", 0.5})});
    event.invoke();
    EXPECT_EQ(subject->label, "Halt!");
    EXPECT_FLOAT_EQ(subject->delay, 0.5f);

    struct Case {
        Json argument;
        const char* error;
    };
    // The last row has a good first argument and a bad second one. The label still has to read
    // "Halt!" afterwards, so the whole list is checked before the method is entered.
    const Case cases[] = {
        {Json::array({"a"}), "expected a list of 2 arguments, got [\"a\"]"},
        {Json("a"), "expected a list of 2 arguments"},
        {Json::array({1, 2}), "argument 1: expected a string"},
        {Json::array({"a", "b"}), "argument 2: expected a number"},
    };
    env.engine().log().setEnabled(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument.dump());
        // Leaves the refusal as the only line in the log, so the size check below counts this row
        // alone.
        env.engine().log().clear();
        Event refused;
        refused.bindings.push_back({Ref<Behaviour>(subject), greet, c.argument});
        refused.invoke();
        // Fatal because front() on an empty list is undefined, so the test must not go on without
        // a line.
        ASSERT_EQ(env.engine().log().lines().size(), 1u);
        const std::string& line = env.engine().log().lines().front();
        EXPECT_NE(line.find("event CommandSubject.Greet: "), std::string::npos) << line;
        EXPECT_NE(line.find(c.error), std::string::npos) << line;
        EXPECT_EQ(subject->label, "Halt!");  // a refused call changes nothing
    }
}

TEST(ScenarioCommandsParse, MalformedLinesAreRefusedWithFileAndLine) {
    struct Case {
        const char* line;
        const char* message;
    };
    // The parser works from the type registry alone, with no scene loaded. It can therefore refuse
    // unknown components, fields and methods, as well as wrong argument counts, but not a path
    // without an object.
    const Case cases[] = {
        {"call /Runner CommandSubject.Greet \"hi\"",
         "Greet takes 2 arguments separated by commas (string, float), got 1"},
        {"call /Runner CommandSubject.Greet", "Greet takes 2 arguments separated by commas"},
        {"call /Runner CommandSubject.Greet \"hi\", 2, 3", "got 3"},
        {"call /Runner CommandSubject.Greet \"hi\" 2",
         "the arguments are not JSON values separated by commas"},
        {"show Runner", "expected an object path"},
        {"hide /Runner now", "unexpected \"now\""},
        {"enable /Runner", "missing component type"},
        {"disable /Runner Nonesuch", "unknown component type \"Nonesuch\""},
        {"expect-enabled /Runner CommandSubject maybe", "expected true or false"},
        {"expect-animator /Runner mood == 1", "expected state, bool, float or trigger"},
        {"expect-animator /Runner state < \"Idle\"", "compared with == or != only"},
        {"expect-animator /Runner state == Idle", "not valid JSON"},
        {"expect-animator /Runner state == 3", "a state is a name in double quotes"},
        {"expect-animator /Runner bool tired == 1", "a bool is true or false"},
        {"expect-animator /Runner trigger wave == \"yes\"", "a trigger is true or false"},
        {"expect-animator /Runner float speed == \"fast\"", "a float parameter is a number"},
        {"expect-animator /Runner trigger", "missing trigger parameter name"},
        {"restart now", "unexpected \"now\""},
        {"data-file write sub/notes.txt \"x\"", "is not a file name in the data folder"},
        {"data-file delete ..", "is not a file name in the data folder"},
        {"data-file write notes.txt", "missing the file's text"},
        {"data-file erase notes.txt", "expected data-file write or data-file delete"},
        {"expect-data-file preferences.txt broken", "expected present, absent or corrupt"},
        {"expect-data-file /etc/passwd present", "is not a file name in the data folder"},
        {"capture 9lives /Runner CommandSubject.delay", "cannot name a captured value"},
        {"capture m Runner", "expected an object path such as /Desk/Lamp, or store KEY"},
        {"capture m /Runner CommandSubject.dely", "CommandSubject has no field \"dely\""},
        {"capture m store bad\x01key", "is not a valid store key"},
        {"capture m store money double", "expected int or float"},
        {"expect /Runner CommandSubject.delay == $missing",
         "$missing is not captured by an earlier line"},
        {"expect /Runner CommandSubject.delay == $n * 2", "expected + or - after $n"},
        {"expect /Runner CommandSubject.delay == $n -", "missing a number after -"},
        {"expect /Runner CommandSubject.delay == $n - lots",
         "expected a number for the difference"},
        {"expect /Runner CommandSubject.delay == $n + 1 2", "unexpected \"2\""},
        {"expect /Runner CommandSubject.label < $n", "ordering comparisons need a number field"},
        {"expect-store money == $nope", "$nope is not captured by an earlier line"},
        {"set /Runner CommandSubject.delay $", "is not a captured name"},
        {"expect-sound-count == 2", "missing clip name"},
        {"expect-sound-count a/one", "missing comparison"},
        {"expect-sound-count a/one == many", "expected a whole number"},
        {"expect-sound-count a/one == 2 loudly", "unexpected \"loudly\""},
        {"expect-sound-count a/one == 2 no-repeats no-repeats", "unexpected \"no-repeats\""},
        {"row 1 2", "`row` outside a table"},
        {"end", "`end` outside a table"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string error;
        std::string text =
            std::string("# probe\ncapture n /Runner CommandSubject.delay\n") + c.line + "\n";
        EXPECT_FALSE(Scenario::parse(text, "bad.scenario", error));
        EXPECT_EQ(error.rfind("bad.scenario:3: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(ScenarioCommandsParse, MalformedTablesAreRefusedAtTheLineThatIsWrong) {
    struct Case {
        const char* text;
        // Faults of the table as a whole are reported at the `table` line, a wrong number of
        // values at its `row`, and a bad command at its own line in the block.
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"table\nrow 1\nframes 1\nend", 1, "a table names its columns"},
        {"table a a\nrow 1 2\nframes 1\nend", 1, "the column a is named twice"},
        {"table 1a\nrow 1\nframes 1\nend", 1, "\"1a\" cannot name a column"},
        {"table a b\nrow 1\nframes {a}\nend", 2, "the row has 1 values for the table's 2 columns"},
        {"table a\nrow 1\nframes {a}", 1, "the table is not closed with `end`"},
        {"table a\nframes 1\nend", 1, "the table has no `row` lines"},
        {"table a\nrow 1\nend", 1, "the table has no lines to run"},
        {"table a\nrow 1\ntable b\nend", 3, "tables do not nest"},
        {"table a\nrow 1\nframes 1\nrow 2\nend", 4, "`row` lines come before the table's block"},
        {"table a\nrow 1\nframes {b}\nend", 3, "{b} names no column of the table (columns: a)"},
        {"table a\nrow 1\nrow x\nframes {a}\nend", 4,
         "expected a whole number from 0 to 10000000 for frames, got \"x\" (in the row at line "
         "3)\n  frames x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(Scenario::parse(c.text, "bad.scenario", error));
        EXPECT_EQ(error.rfind("bad.scenario:" + std::to_string(c.line) + ": ", 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(ScenarioCommandsParse, ATableRunsItsBlockOncePerRowAndReportsABadLineOnce) {
    std::string error;
    std::optional<Scenario> scenario = Scenario::parse(
        "table n\nrow 1\nrow 2\nrow 3\nframes {n}\necho {n}{n}\nend\nmark\n", "t.scenario", error);
    ASSERT_TRUE(scenario) << error;
    // Three rows times the two lines of the block make 6, and `mark` makes 7; the `table`, `row`
    // and `end` lines are not counted.
    EXPECT_EQ(scenario->size(), 7u);

    EXPECT_FALSE(Scenario::parse("table n\nrow 1\nrow 2\nprss {n}\nend\n", "t.scenario", error));
    // The bad command fails for both rows, yet the exact comparison leaves room for one report
    // only, that of the first row.
    EXPECT_EQ(error,
              "t.scenario:4: unknown command \"prss\" (in the row at line 2)\n"
              "  prss 1");
}

}  // namespace
