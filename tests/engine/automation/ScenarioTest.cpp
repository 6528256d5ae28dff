/*
 * Tests the text scripts that drive a run: parsing them, stepping them against an engine,
 * recording a run as such a script, and dumping the outcome. A Scenario is parsed or loaded first,
 * runBeforeLoad applies the preferences that must exist early, and then step is called before
 * every frame until the script asks to quit. Steps that can fail add an entry to checks and probe
 * lines add one to probes, both in the order they run, so the tests compare whole lists. Log and
 * preferences are global, so tests that depend on them reset them first.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/automation/CommandLine.h"
#include "engine/automation/RunDump.h"
#include "engine/automation/RunRecorder.h"
#include "engine/automation/Scenario.h"
#include "engine/core/Engine.h"
#include "engine/core/HealthHolder.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Text.h"

namespace eng {
namespace {

TEST(ScenarioParse, MalformedLinesNameTheirLineNumber) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Blank lines and comments count towards the line number, as the third line of the second text
  // shows. A preference must be a whole number that fits 32 bits, so both 2.5 and 3000000000,
  // which is above 2147483647, are refused.
  const Case cases[] = {
      {"at 1 click A\nclick B\n", "line 2: expected 'at"},
      {"# comment\n\nat x click A\n", "line 3: 'x' is not a time"},
      {"at -1 quit\n", "line 1: '-1' is not a time"},
      {"at 1 jump A\n", "line 1: unknown action 'jump'"},
      {"at 1 click\n", "line 1: 'click' takes 1 argument(s), not 0"},
      {"at 1 hold Fire\n", "line 1: 'hold' takes 2 argument(s), not 1"},
      {"at 1 hold Fire soon\n", "line 1: 'soon' is not a number"},
      {"at 1 pref coins 2.5\n", "line 1: '2.5' is not a 32-bit integer"},
      {"at 1 pref coins 3000000000\n", "line 1: '3000000000' is not a 32-bit integer"},
      {"at 1 quit now\n", "line 1: 'quit' takes 0 argument(s), not 1"},
      {"at 1 expect-log\n", "line 1: 'expect-log' takes 1 argument(s), not 0"},
      {"at 1\n", "line 1: expected an action"},
      {"at 1 probe\n", "line 1: 'probe' takes 1 argument(s), not 0"},
      {"at 1 expect-probe A health <= x\n", "line 1: 'x' is not a number"},
      {"at 1 expect-probe A mood == 1\n", "line 1: 'mood' is not a probed value"},
      {"at 1 expect-probe A health => 1\n", "line 1: '=>' is not a comparison"},
  };
  for (const Case& c : cases) {
    Scenario s;
    std::string error;
    EXPECT_FALSE(Scenario::parse(c.text, s, error)) << c.text;
    // rfind with position 0 can only match at the start, so this compares the beginning of the
    // message and leaves its tail free.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got: " << error;
    // A refused text must leave no actions behind, even when earlier lines were good, as in the
    // first case.
    EXPECT_TRUE(s.actions().empty());
  }
}

// Lines whose numbers a float cannot hold, or whose words hide a NUL byte,
// are refused by line; a number that only underflows reads as 0 and runs.
TEST(ScenarioParse, NumbersOutOfRangeAndNulBytesAreRefusedNotThrown) {
  using namespace std::string_literals;
  // The s suffix keeps the whole literal with its NUL bytes; a plain C string would end at the
  // first one. In the expect-pref text the literal is split so that \0 and 5 are not read together
  // as one octal escape.
  const std::string refused[] = {
      "at 0.1 axis Horizontal 1e39 1\n",
      "at 0.1 drag X 1e39 0\n",
      "at 0.1 hold Fire 1e400\n",
      "at 0.1 pref coins \0\n"s,
      "at 0.1 expect-pref coins \0" "5\n"s,
      "at 0.1 axis Horizontal \0 1\n"s,
      "at 0.1 drag X \0 0\n"s,
      "at 0.1 hold \0Fire 1\n"s,
      "at 0.1 pref \0coins 1\n"s,
  };
  for (const std::string& text : refused) {
    Scenario s;
    std::string error;
    EXPECT_FALSE(Scenario::parse(text, s, error)) << text;
    // Only the line prefix is compared, since the reasons differ from text to text.
    EXPECT_EQ(error.rfind("line 1: ", 0), 0u) << "got: " << error;
  }
  Log::setEcho(false);
  Log::clear();
  Prefs::store() = ProgressStore();
  Engine e;
  e.create("X");
  Scenario s;
  std::string error;
  // 1e-50 is too small for a float and becomes 0 for the axis and the drag. The last line passes
  // only if its bound is held more finely than a float, because 0 < 0 would be false.
  ASSERT_TRUE(Scenario::parse("at 0 axis Horizontal 1e-50 1e-50\nat 0 drag X 1e-50 -1e-50\nat 0 expect-probe X x < 1e-50\n",
                              s, error))
      << error;
  s.step(e);
  EXPECT_EQ(e.input().getAxis("Horizontal"), 0.0f);
  // The axis line leaves no check, so the drag is entry 0 and the probe is entry 1.
  ASSERT_EQ(s.checks().size(), 2u);  // the drag (X takes none) and the probe
  EXPECT_TRUE(s.checks()[1].ok);
}

TEST(ScenarioParse, SortsByTimeAndKeepsFileOrderOnTies) {
  Scenario s;
  std::string error;
  // The last argument of message takes the rest of the line, spaces included, while the text after
  // # is dropped. The two actions at time 1 must keep B before A, so the sort has to be stable.
  ASSERT_TRUE(Scenario::parse("at 2 quit\nat 1 press B   # first\nat 1 press A\nat 0.5 message Obj Method some text\n", s, error))
      << error;
  ASSERT_EQ(s.actions().size(), 4u);
  EXPECT_EQ(s.actions()[0].verb, "message");
  EXPECT_EQ(s.actions()[0].args, (std::vector<std::string>{"Obj", "Method", "some text"}));
  EXPECT_EQ(s.actions()[1].args[0], "B");
  EXPECT_EQ(s.actions()[2].args[0], "A");
  EXPECT_EQ(s.actions()[3].line, 1);
}

TEST(ScenarioParse, AcceptsAByteOrderMarkAndRefusesAFolder) {
  Scenario s;
  std::string error;
  // The literal is split after the mark because a hex escape would otherwise swallow the a of at,
  // which is a hex digit too.
  ASSERT_TRUE(Scenario::parse("\xEF\xBB\xBF" "at 1 press A\n", s, error)) << error;
  ASSERT_EQ(s.actions().size(), 1u);
  EXPECT_EQ(s.actions()[0].verb, "press");
  // Only at the very start: a mark inside a line is no action.
  EXPECT_FALSE(Scenario::parse("at 1 press A\n\xEF\xBB\xBF" "at 2 quit\n", s, error));

  const auto folder = std::filesystem::temp_directory_path() / "trimorph-scenario-folder";
  std::filesystem::create_directories(folder);
  // Opening a folder as a file can succeed on some platforms, so load must report it with a
  // message of its own.
  EXPECT_FALSE(Scenario::load(folder.string(), s, error));
  EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
  std::filesystem::remove_all(folder);
}

// Stands in for a button: press only counts, and open lets a test make it refuse clicks.
class Clickable : public Script<Clickable>, public Pressable {
 public:
  bool interactable() const override { return open; }
  void press() override { ++presses; }
  bool open = true;
  int presses = 0;
};

class Fire : public Script<Fire> {
 public:
  // Counts the frames in which the button is down, which turns a hold in seconds into something a
  // test can compare.
  void update() override { held += input().getButton("FireBullets") ? 1 : 0; }
  int held = 0;
};

TEST(ScenarioRun, ChecksAreRecordedAndMissingObjectsFailWithoutCrashing) {
  Log::setEcho(false);
  Log::clear();
  Prefs::store() = ProgressStore();
  Engine e;
  auto& ok = e.create("Ok").addComponent<Clickable>();
  e.create("Shut").addComponent<Clickable>().open = false;
  GameObject& hidden = e.create("Hidden");
  hidden.addComponent<Clickable>();
  hidden.setActive(false);
  auto& fire = e.create("Shooter").addComponent<Fire>();

  Scenario s;
  std::string error;
  // Two clicks are bound to fail because of the object's state, one being closed and the other
  // inactive, and one because the object does not exist. The run must carry on after each of them
  // up to quit.
  ASSERT_TRUE(Scenario::parse("at 0 pref coins 30\n"
                              "at 0.1 click Ok\n"
                              "at 0.1 click Shut\n"
                              "at 0.1 click Hidden\n"
                              "at 0.1 click Ghost\n"
                              "at 0.2 hold FireBullets 0.5\n"
                              "at 1 expect-pref coins 30\n"
                              "at 1 expect-inactive Hidden\n"
                              "at 1 expect-active Ghost\n"
                              "at 1 screenshot x.png\n"
                              "at 1 expect-log Ghost\n"
                              "at 1.5 quit\n",
                              s, error))
      << error;
  // The preference is in the store before any step or frame, so code that reads it while a scene
  // loads would find it.
  s.runBeforeLoad(e);
  EXPECT_EQ(Prefs::getInt("coins"), 30);
  while (!e.quitRequested) {
    // Stepping first means that input set by an action is seen by the updates of the same frame.
    s.step(e);
    e.frame(1.0f / 60.0f);
  }
  EXPECT_EQ(ok.presses, 1);
  // Half a second at 60 frames a second is 30 frames; the margin of 2 allows for where the start
  // and the end fall between frames.
  EXPECT_NEAR(fire.held, 30, 2);
  std::vector<bool> results;
  for (const auto& c : s.checks()) results.push_back(c.ok);
  // One entry for each click, expectation and screenshot; pref, hold and quit leave none. The
  // false ones are the three bad clicks, the absent Ghost expected active, and the screenshot. The
  // log check passes because Ghost is in the log by then.
  EXPECT_EQ(results, (std::vector<bool>{true, false, false, false, true, true, false, false, true}));
  EXPECT_TRUE(s.failed());
  EXPECT_EQ(s.checks()[3].detail, "no object named Ghost");

  const auto dump = makeRunDump(e, &s);
  EXPECT_EQ(dump["prefs"]["coins"], 30);
  EXPECT_EQ(dump["checks"].size(), 9u);
  // Entry 1 is the click on Shut, which stands on the third line of the script.
  EXPECT_EQ(dump["checks"][1]["line"], 3);
  EXPECT_FALSE(dump["log"].empty());
}

// What each frame's update saw of the inputs a recording carries.
class Feeler : public Script<Feeler> {
 public:
  void update() override {
    // Five values per frame, in this order: button held, button newly pressed, mouse movement,
    // steering, key. Recording and playback are compared row by row.
    seen.push_back({input().getButton("Fire") ? 1.0f : 0.0f, input().getButtonDown("Fire") ? 1.0f : 0.0f,
                    input().getAxis("Mouse X"), input().getAxis("Car Steer"), input().getKey("c") ? 1.0f : 0.0f});
  }
  std::vector<std::vector<float>> seen;
};

// Plays as a bot does: inputs changed mid-frame, a one-frame press, mouse movement.
class Player : public Script<Player> {
 public:
  // The periods 7, 11, 5, 3 and 13 share no factor, so the inputs keep meeting in new
  // combinations. In frame 1 the steering is 0.1 * 1 - 0.37 = -0.27, the value looked for in the
  // recorded text.
  void update() override {
    const int f = ++frame;
    input().setButton("Fire", InputSource::Bot, f % 7 < 3);
    if (f % 11 == 0) input().pressButton("Fire");
    input().setAxis("Car Steer", InputSource::Bot, f % 5 == 0 ? 0.0f : 0.1f * static_cast<float>(f % 9) - 0.37f);
    if (f % 3 == 0) input().addAxisDelta("Mouse X", 0.1f * static_cast<float>(f) + 1e-4f);
    if (f % 13 == 0) input().pressKey("c");
  }
  int frame = 0;
};

// Records 120 frames of a scripted player, then plays the file into a new engine without that
// player and expects the same inputs in the same frames.
TEST(RunRecorder, ARecordingFeedsTheSameInputsToTheSameFrames) {
  Log::setEcho(false);
  Prefs::store() = ProgressStore();
  Prefs::setInt("coins", 12);
  std::vector<std::vector<float>> played;
  RunRecorder rec;
  {
    Engine e;
    e.create("Player").addComponent<Player>();
    auto& feel = e.create("Feeler").addComponent<Feeler>();
    // Scene, seed and step go into the header line of the recording, and the preferences passed
    // here become its pref lines.
    rec.begin(e, "Yard", 3, 0.02f, Prefs::store().values());
    for (int i = 0; i < 120; ++i) {
      // The two recorder calls must enclose the frame, since the player changes inputs in the
      // middle of it.
      rec.beforeFrame(e);
      // From frame 60 on, a frame is worth only 0.0002 s of scaled time, so recorded times need
      // enough digits to keep neighbouring frames apart.
      e.clock().timeScale = i < 60 ? 1.0f : 0.01f;  // a slowed game keeps its frames apart too
      e.frame(0.02f);
      rec.afterFrame(e);
    }
    ASSERT_TRUE(rec.finish(e, ::testing::TempDir() + "recorded.scn"));
    // Copied out because the script and its list go away with the engine at the end of this block.
    played = feel.seen;
  }
  // 0.02 has no exact float; nine significant digits are enough to read back the very same value,
  // so a replay uses an identical step.
  EXPECT_EQ(rec.lines()[0], "# run: --scene Yard --seed 3 --dt 0.0199999996");
  std::string text;
  for (const auto& l : rec.lines()) text += l + "\n";
  for (const char* want : {"pref coins 12", "set-button 1 Fire", "set-key 1 c", "set-axis -0.27", " add-delta ", " Mouse X\n"})
    EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;

  // Emptied so that the 12 coins checked below can only have come from the file.
  Prefs::store() = ProgressStore();
  Scenario s;
  std::string error;
  ASSERT_TRUE(Scenario::load(::testing::TempDir() + "recorded.scn", s, error)) << error;
  Engine e;
  auto& feel = e.create("Feeler").addComponent<Feeler>();
  s.runBeforeLoad(e);
  EXPECT_EQ(Prefs::getInt("coins"), 12);
  int frames = 0;
  // The recording ends with its own quit, which breaks the loop after 120 frames. The limit of 200
  // only keeps a recording without one from running on.
  for (int i = 0; i < 200; ++i) {
    s.step(e);
    if (e.quitRequested) break;
    // The time scale is set here as it was while recording, so that the actions fall due in the
    // same frames.
    e.clock().timeScale = i < 60 ? 1.0f : 0.01f;
    e.frame(0.02f);
    ++frames;
  }
  EXPECT_EQ(frames, 120);
  // An exact comparison of floats: a value rounded in the file, or an input one frame late, fails
  // it.
  EXPECT_EQ(feel.seen, played);
  EXPECT_FALSE(s.failed());
}

TEST(RunRecorder, TakesItsFileFromTheCommandLine) {
  EXPECT_EQ(parseCommandLine({"--autoplay", "--record", "run.scn"}).options.record, "run.scn");
  EXPECT_FALSE(parseCommandLine({"--record"}).error.empty());
  EXPECT_NE(std::string(usageText()).find("--record FILE"), std::string::npos);
}

// Health kept on its own object, and a keeper that answers for another
// object too (as a manager keeps the health of the player's body).
class Keeper : public Script<Keeper>, public HealthHolder {
 public:
  // An empty result means that this keeper does not answer for the object, which differs from a
  // health of 0. The ward is tested first, so an unset reference is never compared.
  std::optional<float> probeHealth(const GameObject& object) const override {
    if (&object == &gameObject() || (ward && ward.get() == &object)) return health;
    return std::nullopt;
  }
  float health = 0.0f;
  Ref<GameObject> ward;
};

TEST(ScenarioProbe, RecordsPoseVelocityAndHealthAndChecksThem) {
  Log::setEcho(false);
  Log::clear();
  Prefs::store() = ProgressStore();
  Engine e;
  // With no gravity the ball keeps its 4 m/s along x, so its position can be worked out from the
  // time alone.
  installPhysics(e).setGravity({0, 0, 0});
  GameObject& ball = e.create("Ball");
  ball.transform().setPositionAndRotation({1, 2, 3}, fromEuler(0, 90, 0));
  ball.addComponent<SphereCollider>();
  ball.addComponent<Rigidbody>().setVelocity({4, 0, 0});
  GameObject& manager = e.create("Manager");
  auto& keeper = manager.addComponent<Keeper>();
  keeper.health = 75;
  keeper.ward = &ball;
  GameObject& guard = e.create("Guard");
  guard.addComponent<Keeper>().health = 30;
  guard.setActive(false);  // an inactive keeper still answers, for its own object
  e.create("Post");
  // A copy of a template is found by the copy's name, never the template.
  GameObject& pattern = e.createTemplate("Crate");
  e.create("Lid", &pattern.transform());
  // The copy is named Crate(Clone), while its child keeps the plain name Lid. Finding Lid at x = 5
  // proves that the copy's child was found, not the template's.
  e.instantiate(pattern, {5, 0, 0}, Quat{1, 0, 0, 0});

  Scenario s;
  std::string error;
  // The four probe lines only record. The expectations after them run at the same time in file
  // order, which fixes their places in the list of checks.
  ASSERT_TRUE(Scenario::parse("at 0.5 probe Ball\n"
                              "at 0.5 probe Guard\n"
                              "at 0.5 probe Post\n"
                              "at 0.5 probe Ghost\n"
                              "at 0.5 expect-probe Ball speed > 3.9\n"
                              "at 0.5 expect-probe Ball x >= 2.5\n"
                              "at 0.5 expect-probe Guard health == 30\n"
                              "at 0.5 expect-probe Guard active == 1\n"
                              "at 0.5 expect-probe Post health > 0\n"
                              "at 0.5 expect-probe Ghost exists == 0\n"
                              "at 0.5 expect-probe Ghost x == 0\n"
                              "at 0.5 expect-probe Crate exists == 0\n"
                              "at 0.5 expect-probe Crate(Clone) x == 5\n"
                              "at 0.5 expect-probe Lid x == 5\n"
                              "at 0.6 quit\n",
                              s, error))
      << error;
  while (!e.quitRequested) {
    s.step(e);
    e.frame(1.0f / 60.0f);
  }
  ASSERT_EQ(s.probes().size(), 4u);
  const ProbeSample& b = s.probes()[0];
  EXPECT_TRUE(b.exists && b.active);
  EXPECT_NEAR(b.t, 0.5, 1.0 / 60.0);
  // At 0.5 s the ball should be near 1 + 4 * 0.5 = 3. One frame moves it 0.067 m, so the margin of
  // 0.15 covers about two frames of difference.
  EXPECT_NEAR(b.position.x, 1 + 4 * b.t, 0.15);  // it moved at its velocity
  EXPECT_NEAR(b.euler.y, 90, 1e-3);
  ASSERT_TRUE(b.velocity && b.health);
  EXPECT_NEAR(b.velocity->x, 4, 1e-3);
  EXPECT_EQ(*b.health, 75);  // kept by the manager on another object
  const ProbeSample& g = s.probes()[1];
  EXPECT_TRUE(g.exists);
  EXPECT_FALSE(g.active);
  // Guard has no Rigidbody, so its velocity is absent rather than zero.
  EXPECT_FALSE(g.velocity);
  EXPECT_EQ(g.health, std::optional<float>(30));
  EXPECT_TRUE(s.probes()[2].exists);
  EXPECT_FALSE(s.probes()[2].health);  // nobody keeps health for it
  EXPECT_FALSE(s.probes()[3].exists);

  std::vector<bool> results;
  for (const auto& c : s.checks()) results.push_back(c.ok);
  // The false entries are Guard expected active, the health of Post, and x of Ghost. The last
  // shows that a missing object does not count as standing at 0; only exists can be asked of it.
  EXPECT_EQ(results, (std::vector<bool>{true, true, true, false, false, true, false, true, true, true}));
  EXPECT_EQ(s.checks()[3].detail, "Guard active = 0");
  EXPECT_EQ(s.checks()[4].detail, "Post has no health");
  EXPECT_EQ(s.checks()[6].detail, "Ghost does not exist");

  // In the dump a missing object's fields, and values an object has not, are null.
  const auto dump = makeRunDump(e, &s);
  ASSERT_EQ(dump["probes"].size(), 4u);
  EXPECT_EQ(dump["probes"][0]["name"], "Ball");
  EXPECT_EQ(dump["probes"][0]["health"], 75.0);
  EXPECT_EQ(dump["probes"][0]["position"].size(), 3u);
  EXPECT_EQ(dump["probes"][1]["active"], false);
  EXPECT_TRUE(dump["probes"][1]["velocity"].is_null());
  EXPECT_TRUE(dump["probes"][2]["health"].is_null());
  const auto& ghost = dump["probes"][3];
  EXPECT_EQ(ghost["exists"], false);
  for (const char* field : {"active", "position", "euler", "velocity", "health"}) EXPECT_TRUE(ghost[field].is_null()) << field;
  // Without a scenario the dump still has a probes list, just an empty one.
  EXPECT_TRUE(makeRunDump(e, nullptr)["probes"].empty());
}

// A label's words: recorded by the probe, checked by `expect-text` (the rest
// of the line, spaces and all).
TEST(ScenarioProbe, RecordsAndChecksALabelsWords) {
  Log::setEcho(false);
  Log::clear();
  Engine e;
  e.create("Clock").addComponent<Text>().text = "02:00";
  e.create("Title").addComponent<Text>().text = "Mission 1: Fuel Depot";
  e.create("Post");
  Scenario s;
  std::string error;
  // The text to expect is the rest of the line, so the title's spaces and colon need no quoting.
  ASSERT_TRUE(Scenario::parse("at 0 probe Clock\n"
                              "at 0 probe Post\n"
                              "at 0 expect-text Clock 02:00\n"
                              "at 0 expect-text Title Mission 1: Fuel Depot\n"
                              "at 0 expect-text Clock 01:59\n"
                              "at 0 expect-text Post 02:00\n"
                              "at 0 expect-text Ghost 02:00\n"
                              "at 0.1 quit\n",
                              s, error))
      << error;
  while (!e.quitRequested) {
    s.step(e);
    e.frame(1.0f / 60.0f);
  }
  std::vector<bool> results;
  for (const auto& c : s.checks()) results.push_back(c.ok);
  // Five entries for five expect-text lines, the probes adding none. The failures have three
  // different causes, a wrong text, an object without a label and no object, and the details below
  // tell them apart.
  EXPECT_EQ(results, (std::vector<bool>{true, true, false, false, false}));
  EXPECT_EQ(s.checks()[2].detail, "Clock reads \"02:00\"");
  EXPECT_EQ(s.checks()[3].detail, "Post has no label");
  EXPECT_EQ(s.checks()[4].detail, "Ghost does not exist");
  const auto dump = makeRunDump(e, &s);
  EXPECT_EQ(dump["probes"][0]["text"], "02:00");
  // An object without a label gives null, which a reader can tell from a label with empty text.
  EXPECT_TRUE(dump["probes"][1]["text"].is_null());
  EXPECT_FALSE(Scenario::parse("at 0 expect-text Clock\n", s, error));  // the words are wanted
}

TEST(CommandLine, GoodAndBadArguments) {
  // One call mixes flags that stand alone with flags that take a value, so a flag that wrongly
  // took its neighbour as a value would show up here.
  auto ok = parseCommandLine(
      {"--headless", "--scene", "GamePlay", "--dt", "0.02", "--seed", "7", "--frames", "10", "--render", "--stats", "s.json"});
  EXPECT_TRUE(ok.error.empty());
  EXPECT_TRUE(ok.options.headless);
  EXPECT_EQ(ok.options.scene, "GamePlay");
  EXPECT_FLOAT_EQ(*ok.options.dt, 0.02f);
  EXPECT_EQ(ok.options.seed, 7u);
  EXPECT_EQ(*ok.options.frames, 10);
  EXPECT_TRUE(ok.options.render);
  EXPECT_EQ(ok.options.stats, "s.json");
  // Covers an unknown flag, values left out, words where numbers belong, and numbers out of range.
  // A step of nan needs a test of its own in the parser, since it reads as a number yet compares
  // false with everything, so a plain check for <= 0 lets it through.
  const std::vector<std::vector<std::string>> bad = {
      {"--fast"}, {"--dt"}, {"--dt", "0"}, {"--dt", "abc"}, {"--seconds", "-1"}, {"--frames", "1.5"},
      {"--seed", "x"}, {"--scene"}, {"--dt", "nan"}, {"--stats"}};
  for (const auto& args : bad) EXPECT_FALSE(parseCommandLine(args).error.empty()) << args[0];
}

}  // namespace
}  // namespace eng
