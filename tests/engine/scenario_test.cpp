// Scenarios: parsing with file:line errors, the run against a small scene, failure reports that
// quote the line and the actual value, input timing, calls through the registered methods,
// scaled waits; and the headless binary's options.
#include "engine/scenario.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>

#include "engine/engine.h"
#include "engine/preferences.h"
#include "engine/recording_audio.h"
#include "test_support.h"

using namespace engine;

namespace {

// Records what the scenario feeds it and offers methods to call.
class ScenarioSubject : public Behaviour {
public:
    int count = 0;
    float level = 0;
    float elapsed = 0;  // scaled seconds seen by Update
    std::string label;
    Quat turn;
    // The first counts frames in which the button went down, the second frames in which it was
    // held, so a press held for three frames adds 1 and 3.
    int handDowns = 0, handFrames = 0;
    float horizontal = 0;
    bool tabHeld = false, pointerHeld = false;
    Vec2 pointerAt;
    std::string leaveTo;  // the scene Leave() loads

    // Scenario lines reach the subject through these names alone, and the parser checks them
    // before a run. A field that a check reads has to be listed here, with the type that decides
    // which JSON values and comparisons it accepts.
    static void describe(TypeBuilder<ScenarioSubject>& t) {
        t.field("count", &ScenarioSubject::count);
        t.field("level", &ScenarioSubject::level);
        t.field("elapsed", &ScenarioSubject::elapsed);
        t.field("label", &ScenarioSubject::label);
        t.field("turn", &ScenarioSubject::turn);
        t.field("handDowns", &ScenarioSubject::handDowns);
        t.field("handFrames", &ScenarioSubject::handFrames);
        t.field("horizontal", &ScenarioSubject::horizontal);
        t.field("tabHeld", &ScenarioSubject::tabHeld);
        t.field("pointerHeld", &ScenarioSubject::pointerHeld);
        t.field("pointerAt", &ScenarioSubject::pointerAt);
        t.field("leaveTo", &ScenarioSubject::leaveTo);
        t.method("Bump", &ScenarioSubject::Bump);
        t.method("Add", &ScenarioSubject::Add);
        t.method("Say", &ScenarioSubject::Say);
        t.method("Beep", &ScenarioSubject::Beep);
        t.method("Leave", &ScenarioSubject::Leave);
    }

    // The three methods from here on cover the argument forms of `call`: none, a whole number and
    // a string. The parser refuses an argument for Bump and insists on one for Add.
    void Bump() { ++count; }
    void Add(int amount) { count += amount; }
    void Say(std::string line) { log(line); }
    void Beep(float volume) {
        // Built on the first call and shared by later ones, so plays differ only in their volume.
        // The samples are zero, so no sound file is needed.
        static const AudioClip beep = [] {
            auto data = std::make_shared<AudioClipData>();
            data->name = "test/beep";
            data->samples.assign(2205, 0.0f);
            return data;
        }();
        engine().audio().play(beep, volume, 1, false);
    }
    // Loads another scene and then keeps using its own fields, as a menu button does.
    void Leave() {
        engine().loadScene(leaveTo);
        // Touches the object after the load was asked for. It is valid only as long as the old
        // scene is kept until this method has returned.
        ++count;
    }

protected:
    void Update() override {
        // Scaled time, so at `timescale 0.5` a frame of 1/60 s adds 1/120 s.
        elapsed += time().deltaTime;
        if (input().buttonDown("hand")) ++handDowns;
        if (input().button("hand")) ++handFrames;
        // From here on the fields just keep the latest input, so a check sees the state of the
        // last frame run. A scenario needs a `frames` line between giving input and checking it.
        horizontal = input().axis("Horizontal");
        tabHeld = input().key(Key::Tab);
        pointerHeld = input().pointerHeld();
        pointerAt = input().pointer();
    }
};
ENGINE_COMPONENT(ScenarioSubject);

// Drawer is inactive so that `expect-exists` and `expect-active` give different answers for it.
// Eye has no Camera component, so aiming needs a `camera /Eye` line first. Eye and Target share
// the height 1 and lie 10 apart along z, which makes the direction between them exactly [0, 0, 1].
constexpr const char* kScene = R"({"objects": [
    {"name": "Desk", "components": [{"type": "ScenarioSubject", "label": "desk"}],
     "children": [{"name": "Drawer", "active": false}]},
    {"name": "Eye", "position": [0, 1, 0]},
    {"name": "Target", "position": [0, 1, 10]}
]})";

class ScenarioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Switched on for the tests that read the log, both through `expect-log` and through the
        // last lines quoted in a failure.
        engine.log().setEnabled(true);
        ASSERT_TRUE(test::loadScene(engine, kScene));
    }

    ScenarioSubject& subject() {
        return *engine.findPath("/Desk")->getComponent<ScenarioSubject>();
    }

    // Returns the parser's message as the failure when the text is malformed, with -1 as the line.
    // The runner is new for each call but the engine is the fixture's, so fields, store, sounds
    // and log persist from one run to the next within a test.
    ScenarioOutcome run(const std::string& text) {
        std::string error;
        std::optional<Scenario> scenario = Scenario::parse(text, "probe.scenario", error);
        EXPECT_TRUE(scenario) << error;
        if (!scenario) return {false, error, -1, 0};
        ScenarioRunner runner(engine);
        return runner.run(*scenario);
    }

    test::TempEngine env;
    // Initialised from `env`, which therefore has to be declared first.
    Engine& engine = env.engine();
};

TEST_F(ScenarioTest, APassingScenarioDrivesInputFieldsStoreAudioAndLog) {
    // Some expectations rest on exact rules. A turn of 90 degrees equals one of -270, so rotations
    // are compared as orientations. `pointer 10 20` without `down` or `up` leaves the pointer
    // held. Reading the int 15 as a float gives 0. Moving Target from [0, 1, 10] to [10, 1, 0]
    // turns the camera by 90 degrees about y.
    ScenarioOutcome outcome = run(R"(
# comments and blank lines are skipped

expect /Desk ScenarioSubject.label == "desk"
set /Desk ScenarioSubject.level 0.25
expect /Desk ScenarioSubject.level == 0.25
expect /Desk ScenarioSubject.level < 0.3
set /Desk ScenarioSubject.turn [0, 90, 0]
expect /Desk ScenarioSubject.turn == [0, -270, 0]
axis Horizontal -0.5
key Tab down
pointer 400 250 down
frames 1
expect /Desk ScenarioSubject.horizontal == -0.5
expect /Desk ScenarioSubject.tabHeld == true
expect /Desk ScenarioSubject.pointerHeld == true
expect /Desk ScenarioSubject.pointerAt == [400, 250]
pointer 10 20
frames 1
expect /Desk ScenarioSubject.pointerAt == [10, 20]
expect /Desk ScenarioSubject.pointerHeld == true
store set money int 15
expect-store money == 15
expect-store money float == 0
expect-store missing == absent
call /Desk ScenarioSubject.Beep 0.5
mark
call /Desk ScenarioSubject.Beep 1
expect-sound test/beep count 2
expect-sound test/beep count 1 since-last-mark
expect-sound test/beep volume 0.5
expect-no-sound test/beep volume 0.5 since-last-mark
call /Desk ScenarioSubject.Say "NEXT IMMIGRANT"
expect-log "NEXT IMMIGRANT"
mark
expect-no-log "NEXT" since-last-mark
expect-exists /Desk/Drawer true
expect-active /Desk/Drawer false
expect-exists /Desk/Lid false
camera /Eye
aim /Target
expect /Eye Transform.forward == [0, 0, 1]
set /Target Transform.position [10, 1, 0]
aim /Target
expect /Eye Transform.rotation == [0, 90, 0]
)");
    EXPECT_TRUE(outcome.passed) << outcome.failure;
    // Read from the engine's store directly, so `store set` is confirmed by something other than
    // `expect-store`.
    EXPECT_EQ(engine.store().getInt("money"), 15);
}

TEST_F(ScenarioTest, EachFailedCheckReportsItsLineAndTheActualValue) {
    struct Case {
        const char* scenario;
        // Written out by hand for each row, so the reported position is checked against a known
        // number.
        int line;
        const char* actual;
    };
    // A key read as the wrong type gives 0 and is not converted: with float 2.5 stored, `int == 2`
    // fails with `0 (the key holds float 2.5)`. An absent key also reads as 0, so the report says
    // which of the two it was.
    const Case cases[] = {
        {"set /Desk ScenarioSubject.count 3\nexpect /Desk ScenarioSubject.count == 4", 2,
         "actual: 3"},
        {"expect /Desk ScenarioSubject.level > 0", 1, "actual: 0"},
        {"expect /Desk ScenarioSubject.label != \"desk\"", 1, "actual: \"desk\""},
        {"expect /Nowhere ScenarioSubject.count == 0", 1, "actual: no object at /Nowhere"},
        {"expect /Eye ScenarioSubject.count == 0", 1, "actual: /Eye has no ScenarioSubject"},
        {"expect-active /Desk/Drawer true", 1, "actual: false"},
        {"expect-exists /Desk/Drawer false", 1, "actual: true"},
        {"store set money float 2.5\nexpect-store money int == 2", 2,
         "actual: 0 (the key holds float 2.5)"},
        {"expect-store money == 1", 1, "actual: 0 (the key is absent)"},
        {"store set money int 3\nexpect-store money == absent", 2, "actual: int 3"},
        {"expect-sound test/beep", 1, "actual: no play of test/beep; played: nothing"},
        {"call /Desk ScenarioSubject.Beep 0.5\nexpect-sound test/beep count 2", 2,
         "actual: plays of test/beep at volumes 0.5; 1 of them"},
        {"call /Desk ScenarioSubject.Beep 1\nexpect-no-sound test/beep", 2,
         "actual: plays of test/beep at volumes 1; 1 of them"},
        {"call /Desk ScenarioSubject.Say \"hello\"\nexpect-log \"goodbye\"", 2,
         "actual: no line contains \"goodbye\"; the last lines:\n    hello"},
        {"call /Desk ScenarioSubject.Say \"PENALTY!!!\"\nexpect-no-log \"PENALTY\"", 2,
         "actual: the line \"PENALTY!!!\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenario);
        // One row plays the beep at 0.5 and the next at 1. Without clearing, the second would
        // report two plays where it expects `volumes 1; 1 of them`.
        engine.recordedAudio().clear();
        // The report quotes the last lines of the log, and `hello` is expected directly after the
        // heading, so lines from earlier rows must not stand in front of it.
        engine.log().clear();
        // A row that expects the key to be absent follows one that stores 2.5 under the same name.
        engine.store().deleteAll();
        ScenarioOutcome outcome = run(c.scenario);
        EXPECT_FALSE(outcome.passed);
        EXPECT_EQ(outcome.line, c.line);
        std::string lineText = std::string(c.scenario);
        // A scenario without a newline gives npos, which wraps to 0 when 1 is added, so the whole
        // text is taken as its last line.
        lineText = lineText.substr(lineText.rfind('\n') + 1);
        // rfind from position 0 matches only at the start, so the report has to open with the
        // file, the line and the quoted command, in that order.
        EXPECT_EQ(outcome.failure.rfind(
                      "probe.scenario:" + std::to_string(c.line) + ": " + lineText + "\n", 0),
                  0u)
            << outcome.failure;
        EXPECT_NE(outcome.failure.find(c.actual), std::string::npos) << outcome.failure;
    }
}

TEST_F(ScenarioTest, CommandsThatCannotBeCarriedOutStopTheRunWithTheReason) {
    struct Case {
        const char* scenario;
        const char* error;
    };
    // These lines are well formed, and what is wrong with them shows only against the scene or
    // during the run. `camera /Gone` is accepted as it stands, and the missing object is reported
    // by the `aim` after it. With the scale at 0 a `wait` could not end by itself, so the runner
    // gives up with an error.
    const Case cases[] = {
        {"call /Desk ScenarioSubject.Add \"many\"",
         "error: ScenarioSubject.Add: expected a whole number"},
        {"set /Desk ScenarioSubject.label 7", "error: ScenarioSubject.label: expected a string"},
        {"aim /Target", "error: no enabled Camera component in the scene, and no `camera /Path`"},
        {"camera /Gone\naim /Target",
         "error: no enabled Camera component in the scene, and no object at /Gone"},
        {"camera /Eye\naim /Eye", "error: the camera /Eye stands at /Eye"},
        {"scene Missing", "Missing.json: cannot be opened"},
        {"scene ../scenes/Menu", "invalid scene name \"../scenes/Menu\""},
        {"scene test//Probe", "invalid scene name"},
        {"timescale 0\nwait 1", "error: scaled time stood still"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scenario);
        ScenarioOutcome outcome = run(c.scenario);
        EXPECT_FALSE(outcome.passed);
        EXPECT_NE(outcome.failure.find(c.error), std::string::npos) << outcome.failure;
        // The engine is shared by all rows, and a scale of 0 left behind would freeze scaled time
        // for whatever runs after it.
        engine.setTimeScale(1);
    }
}

TEST_F(ScenarioTest, TheRunStopsAtTheFirstFailure) {
    ScenarioOutcome outcome =
        run("expect /Desk ScenarioSubject.count == 1\n"
            "call /Desk ScenarioSubject.Bump\n");
    EXPECT_FALSE(outcome.passed);
    // Bump would have made this 1, so the zero shows that the second line was not carried out.
    EXPECT_EQ(subject().count, 0);
    // A check costs no frame, and the `call` that would have needed one was not reached.
    EXPECT_EQ(outcome.framesRun, 0u);
}

TEST(ScenarioParse, MalformedLinesAreRefusedWithFileAndLineBeforeAnythingRuns) {
    struct Case {
        const char* line;
        const char* message;
    };
    // Value limits are tested just outside their range: 4294967296 is one more than the largest
    // unsigned 32-bit number. `Transform.forward` is refused only for `set`, while a check may
    // read it. A string value needs its JSON quotes, which is why a bare `desk` is malformed.
    const Case cases[] = {
        {"prss hand", "unknown command \"prss\""},
        {"frames", "missing frame count"},
        {"frames -1", "expected a whole number from 0"},
        {"frames 2 3", "unexpected \"3\""},
        {"wait soon", "expected a number for wait"},
        {"axis Horizontal 2", "axis values run from -1 to 1"},
        {"key Tabulator down", "unknown key \"Tabulator\""},
        {"key Tab sideways", "expected down or up"},
        {"pointer 10", "missing pointer y"},
        {"aim Desk", "expected an object path"},
        {"set /Desk ScenarioSubject.count", "missing the value"},
        {"set /Desk ScenarioSubject.label desk", "not valid JSON"},
        {"set /Desk Nonesuch.count 1", "unknown component type \"Nonesuch\""},
        {"set /Desk ScenarioSubject.cout 1", "ScenarioSubject has no field \"cout\""},
        {"set /Desk Transform.forward [0, 0, 1]", "Transform.forward cannot be set"},
        {"call /Desk ScenarioSubject.Bump 1", "Bump takes no argument"},
        {"call /Desk ScenarioSubject.Add", "Add takes an argument (int)"},
        {"call /Desk ScenarioSubject.Jump", "no bindable method \"Jump\""},
        {"expect /Desk ScenarioSubject.label < 3", "ordering comparisons need a number field"},
        {"expect /Desk ScenarioSubject.count ~ 3", "expected one of =="},
        {"expect-active /Desk yes", "expected true or false"},
        {"store set money int 1.5", "expected a whole number"},
        {"store set bad\x01key int 1", "is not a valid store key"},
        {"store wipe", "expected store set, store delete or store clear"},
        {"expect-store money < absent", "absent can only be compared with == or !="},
        {"expect-sound cues/stamp loudly", "unexpected \"loudly\""},
        {"expect-log \"unclosed", "a quoted text is not closed"},
        {"seed 4294967296", "expected a whole number from 0 to 4294967295"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string error;
        std::string text = std::string("# probe\nframes 1\n") + c.line + "\n";
        EXPECT_FALSE(Scenario::parse(text, "bad.scenario", error));
        EXPECT_EQ(error.rfind("bad.scenario:3: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST(ScenarioParse, EveryMalformedLineIsReported) {
    std::string error;
    EXPECT_FALSE(Scenario::parse("frames x\nmark\nwait\n", "two.scenario", error));
    EXPECT_NE(error.find("two.scenario:1: "), std::string::npos) << error;
    EXPECT_NE(error.find("two.scenario:3: "), std::string::npos) << error;
    EXPECT_EQ(error.find("two.scenario:2: "), std::string::npos) << error;
}

TEST(ScenarioParse, AMissingFileIsNamed) {
    std::string error;
    EXPECT_FALSE(Scenario::load("/nonexistent/dir/x.scenario", error));
    // Compared as a whole: with no content read there is no line number to give, only the path and
    // the reason.
    EXPECT_EQ(error, "/nonexistent/dir/x.scenario: cannot be opened");
}

TEST_F(ScenarioTest, PressIsDownForExactlyOneFrameAndHoldUntilRelease) {
    // The press adds 1 to both counters, and its other two frames add nothing. Holding for three
    // frames adds one more down and three held frames, giving 2 and 4, and the two frames after
    // the release leave both unchanged.
    ScenarioOutcome outcome = run(R"(
press hand
frames 3
expect /Desk ScenarioSubject.handDowns == 1
expect /Desk ScenarioSubject.handFrames == 1
hold hand
frames 3
release hand
frames 2
expect /Desk ScenarioSubject.handDowns == 2
expect /Desk ScenarioSubject.handFrames == 4
)");
    EXPECT_TRUE(outcome.passed) << outcome.failure;
}

TEST_F(ScenarioTest, CallGoesThroughTheRegisteredMethodInsideAFrame) {
    ScenarioOutcome outcome =
        run("call /Desk ScenarioSubject.Bump\n"
            "call /Desk ScenarioSubject.Add 5\n");
    EXPECT_TRUE(outcome.passed) << outcome.failure;
    // 1 from Bump and 5 from Add, so both calls reached the same component and the argument
    // arrived as a number.
    EXPECT_EQ(subject().count, 6);
    EXPECT_EQ(outcome.framesRun, 2u);  // each call is delivered in a frame of its own
}

TEST(ScenarioCall, AMethodThatLoadsASceneKeepsRunningLikeAClickedButton) {
    // Called between frames, the load would free the component while Leave() still runs.
    test::TempDir scenes;
    // The temporary stream is closed at the end of this statement, so the scene file is complete
    // before the engine opens it.
    std::ofstream(scenes.path() / "Next.json") << R"({"objects": [{"name": "Street"}]})";
    engine::EngineConfig config;
    // Declared before the engine, so the folder outlives it; locals are destroyed in reverse
    // order.
    test::TempDir data;
    config.dataDir = data.path();
    config.sceneDir = scenes.path();
    Engine engine(config);
    ASSERT_TRUE(test::loadScene(engine, kScene));
    // Leave() reads the scene's name from this field, so it has to be set before the scenario
    // runs.
    engine.findPath("/Desk")->getComponent<ScenarioSubject>()->leaveTo = "Next";

    std::string error;
    // The two checks directly after the call need no `frames` line: by the end of the frame that
    // delivered it, the new scene has taken the place of the old one.
    auto scenario = Scenario::parse(
        "call /Desk ScenarioSubject.Leave\nexpect-exists /Street true\nexpect-exists /Desk false\n",
        "leave.scenario", error);
    ASSERT_TRUE(scenario) << error;
    ScenarioRunner runner(engine);
    ScenarioOutcome outcome = runner.run(*scenario);
    EXPECT_TRUE(outcome.passed) << outcome.failure;
}

TEST_F(ScenarioTest, WaitAdvancesScaledTime) {
    // The wait counts scaled seconds, and the subject adds up the same time in float steps of
    // 1/120. The bounds leave room for rounding and for about one extra step.
    ScenarioOutcome outcome = run(R"(
timescale 0.5
wait 1
expect /Desk ScenarioSubject.elapsed >= 0.999
expect /Desk ScenarioSubject.elapsed < 1.01
)");
    EXPECT_TRUE(outcome.passed) << outcome.failure;
    EXPECT_EQ(outcome.framesRun, 120u);  // half speed: two real seconds at 60 frames a second
    EXPECT_NEAR(engine.scaledClock(), 1.0, 1e-5);
}

TEST_F(ScenarioTest, EchoWritesTheRestOfTheLine) {
    // Declared before the runner, which is given a pointer to it and writes to it during the run.
    std::ostringstream out;
    std::string error;
    // The text holds a colon and quotes to show that `echo` takes the rest of the line as it is,
    // without splitting it into words or removing quotes.
    auto scenario = Scenario::parse("echo day 1: \"start\"\n", "echo.scenario", error);
    ASSERT_TRUE(scenario) << error;
    // The options are the time per frame in seconds and the stream that receives `echo` output.
    ScenarioRunner runner(engine, {1.0f / 60.0f, &out});
    EXPECT_TRUE(runner.run(*scenario).passed);
    EXPECT_EQ(out.str(), "day 1: \"start\"\n");
}

#ifdef STAVROSKA_BINARY

// The headless binary: its options, exit codes and the --fresh-data promise.
struct Completed {
    // Is -1 when the program could not be started through the pipe or did not end by exiting, for
    // instance when a signal stopped it.
    int exitCode;
    std::string output;  // stdout and stderr together
};

// Runs the program through the shell and waits for it to finish. The arguments are passed on as
// they stand, so the shell splits them at spaces.
Completed runBinary(const std::string& arguments) {
    std::string command = std::string(STAVROSKA_BINARY) + " " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, "popen failed"};
    std::string output;
    // Output is gathered in pieces of up to 512 bytes until fread returns 0. Reading to the end
    // before pclose keeps the program from blocking on a full pipe.
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    // Gives a wait status and not the exit code itself, hence the macros in the next line.
    int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(HeadlessBinary, RefusesWrongOptionsWithTheirNameAndExitCode2) {
    struct Case {
        const char* arguments;
        const char* message;
    };
    // Several rows are complete apart from the option under test, so that the message concerns
    // that option. A scene and `--frames 1` accompany `--fresh-data`, for example, leaving the
    // missing data folder as the complaint.
    const Case cases[] = {
        {"--headless --bogus", "unknown option --bogus"},
        {"--headless --frames", "--frames needs a value"},
        {"--headless --frames ten", "--frames: expected a whole number of frames, got \"ten\""},
        {"--headless --frame-time 0", "--frame-time: expected seconds per frame"},
        {"--headless --frames 1 --seconds 1", "--frames and --seconds cannot be given together"},
        {"--headless --frames 1 --frames 2", "--frames is given twice"},
        {"--headless --scene test/ScenarioProbe --frames 1 --screenshot-at 2",
         "--screenshot-at and --screenshot-path need the window"},
        {"--headless --scene test/ScenarioProbe --frames 1 --fresh-data",
         "--fresh-data needs --data-dir"},
        {"--headless --scene test/ScenarioProbe", "--headless needs --frames N"},
        {"--headless --frames 1 --ad-channel HUAWEI",
         "--ad-channel: expected MI, VIVO or OPPO, got \"HUAWEI\""},
        {"--headless --frames 1 --shadows maybe", "--shadows: expected on or off, got \"maybe\""},
        {"--headless --scene test/ScenarioProbe --frames 1 --shadows on",
         "--shadows needs the window"},
        {"--headless --scene test/ScenarioProbe --frames 1 --first-frame-clock",
         "--first-frame-clock needs the window"},
        {"--headless --scenario x.scenario --frame-stats",
         "--frame-stats times plain runs; it cannot be used with --scenario"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        Completed run = runBinary(c.arguments);
        // Wrong options give 2, which sets them apart from the 1 of a run that started and failed.
        EXPECT_EQ(run.exitCode, 2) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

TEST(HeadlessBinary, AFailedScenarioExitsNonZeroQuotingTheLine) {
    test::TempDir dir;
    std::ofstream(dir.path() / "fails.scenario")
        << "scene test/ScenarioProbe\nexpect /Lamp AudioSource.volume == 0.9\n";
    Completed run = runBinary("--headless --scenario " + (dir.path() / "fails.scenario").string() +
                              " --data-dir " + (dir.path() / "data").string());
    EXPECT_EQ(run.exitCode, 1) << run.output;
    // Starts at the file name because the folder in front of it differs from run to run. The value
    // 0.5 comes from the probe scene's Lamp, so changing its volume there changes this text too.
    EXPECT_NE(
        run.output.find("fails.scenario:2: expect /Lamp AudioSource.volume == 0.9\n  actual: 0.5"),
        std::string::npos)
        << run.output;
}

TEST(HeadlessBinary, FreshDataDeletesOnlyTheStoresFiles) {
    test::TempDir dir;
    {
        // Kept in a block of its own, so this store is gone before the program opens the same
        // folder.
        PreferencesStore store(dir.path());
        store.setInt("money", 40);
        ASSERT_TRUE(store.commit());
        store.setInt("money", 41);
        ASSERT_TRUE(store.commit());  // leaves a backup holding 40
    }
    // A file that does not belong to the store; the deletion has to leave it in place.
    std::ofstream(dir.path() / "notes.txt") << "keep me";
    // A folder left at the staging name, which once made the store unusable, goes too.
    std::filesystem::create_directories(dir.path() / "preferences.txt.tmp" / "inside");
    // Passes only if neither the saved 41 nor the 40 in the backup is read, so both files have to
    // be gone before the store is loaded.
    std::ofstream(dir.path() / "fresh.scenario") << "expect-store money == absent\n";
    Completed run = runBinary("--headless --scenario " + (dir.path() / "fresh.scenario").string() +
                              " --data-dir " + dir.path().string() + " --fresh-data");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "notes.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "preferences.txt.bak"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "preferences.txt.tmp"));
}

TEST(HeadlessBinary, TheStoreSurvivesFromOneRunOfTheProgramToTheNext) {
    test::TempDir dir;
    // Ends with a frame, which gives the store an occasion to save. The value -12.5 has an exact
    // binary form, so writing and reading it back leaves no rounding to allow for.
    std::ofstream(dir.path() / "write.scenario")
        << "store set money int 27\nstore set volume float -12.5\nframes 1\n";
    std::ofstream(dir.path() / "read.scenario")
        << "expect-store money int == 27\nexpect-store volume float == -12.5\n";
    // Shared by both runs, which are separate processes, so the files in this folder are all that
    // links them. The test does not create the folder itself.
    const std::string data = " --data-dir " + (dir.path() / "data").string();
    Completed first =
        runBinary("--headless --scenario " + (dir.path() / "write.scenario").string() + data);
    // Fatal, because the second run has nothing to read if the first one failed.
    ASSERT_EQ(first.exitCode, 0) << first.output;
    Completed second =
        runBinary("--headless --scenario " + (dir.path() / "read.scenario").string() + data);
    EXPECT_EQ(second.exitCode, 0) << second.output;
}

TEST(HeadlessBinary, FrameStatsArePrintedAndWrittenForTheFramesRun) {
    test::TempDir dir;
    const std::string common = "--headless --scene test/ScenarioProbe --frames 30 --data-dir " +
                               (dir.path() / "data").string();
    const std::filesystem::path file = dir.path() / "stats.txt";
    // Asks for both outputs in one run, so that the printed line and the written one describe the
    // same frames and can be compared word for word.
    Completed run = runBinary(common + " --frame-stats --frame-stats-file " + file.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(file);
    std::string written;
    ASSERT_TRUE(std::getline(in, written)) << "nothing written to " << file;
    // The line in the file has to appear in the output too, with the program's name in front and a
    // line break straight after it.
    EXPECT_NE(run.output.find("stavroska: " + written + "\n"), std::string::npos) << run.output;
    EXPECT_NE(written.find("frame stats: 30 frames; median "), std::string::npos) << written;
    EXPECT_NE(written.find(", scene test/ScenarioProbe)"), std::string::npos) << written;

    // A file that cannot be written fails the run and names the file.
    Completed unwritable =
        runBinary(common + " --frame-stats-file " + (dir.path() / "no" / "such.txt").string());
    // The options are well formed and the frames can run; the parent folder `no` was not created,
    // so the failure is one of the run and gives 1 instead of 2.
    EXPECT_EQ(unwritable.exitCode, 1) << unwritable.output;
    EXPECT_NE(unwritable.output.find("cannot write the frame statistics to " +
                                     (dir.path() / "no" / "such.txt").string()),
              std::string::npos)
        << unwritable.output;
}

#endif  // STAVROSKA_BINARY

}  // namespace
