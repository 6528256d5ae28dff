/*
 * Drives one Engine frame by frame with chosen frame lengths and checks what its objects, scenes,
 * input and timers do. Small scripts and a probe subsystem send strings through trace() into the
 * fixture's events vector, and many tests compare that list, so both the presence and the order of
 * callbacks count. The frame lengths are picked against a physics step of 0.02 s, which makes the
 * number of steps in a frame predictable. Tests often clear events after a setup frame, so that
 * only the frames under test are compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {
namespace {

// Points at the running test's events between SetUp and TearDown. While it is null, trace() drops
// what it is given.
std::vector<std::string>* gTrace = nullptr;
void trace(const std::string& s) {
  if (gTrace) gTrace->push_back(s);
}

// A subsystem that records where its hooks fall in the frame.
class TraceSubsystem : public Subsystem {
 public:
  // The Extra slot is not a fixed place and runs after the numbered slots, so the probe displaces
  // no built-in subsystem.
  SubsystemSlot slot() const override { return SubsystemSlot::Extra; }
  void simulate(float) override { trace("simulate"); }
  void animate(float) override { trace("animate"); }
};

// The tag is read when a callback runs. On an active object addComponent has already run awake and
// onEnable when it returns, so those two are recorded as "t" even if the test renames the tracer
// on the next line.
class Tracer : public Script<Tracer> {
 public:
  // invoke() finds methods by this string. A name that was not added here is logged as an error
  // and never scheduled.
  static void registerMethods(MethodsOf<Tracer>& m) { m.add("Ping", &Tracer::Ping); }
  void awake() override { trace(tag + ".awake"); }
  void onEnable() override { trace(tag + ".enable"); }
  void start() override {
    trace(tag + ".start");
    // A delay of zero is due at once, but the call still waits for the timed-call phase, after
    // update, rather than running inside start.
    if (scheduleOnStart) invoke("Ping", 0.0f);
  }
  void fixedUpdate() override { trace(tag + ".fixed"); }
  void update() override { trace(tag + ".update"); }
  void lateUpdate() override { trace(tag + ".late"); }
  void onDisable() override { trace(tag + ".disable"); }
  void onDestroy() override { trace(tag + ".destroy"); }
  void Ping() { trace(tag + ".ping"); }
  std::string tag = "t";
  bool scheduleOnStart = false;
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    Log::clear();
    gTrace = &events;
  }
  // Must happen before the members go: events is declared after the engine and so is destroyed
  // first, and callbacks run by the dying engine would otherwise write into a dead vector.
  void TearDown() override { gTrace = nullptr; }
  // With the default length each frame holds one physics step, so n frames pass n * 0.02 s of game
  // time.
  void frames(int n, float dt = 0.02f) {
    for (int i = 0; i < n; ++i) e.frame(dt);
  }
  Engine e;
  std::vector<std::string> events;
};

TEST_F(EngineTest, OneFrameRunsItsPhasesInOrder) {
  e.addSubsystem(std::make_unique<TraceSubsystem>());
  auto& t = e.create("a").addComponent<Tracer>();
  t.scheduleOnStart = true;
  // Both callbacks ran inside addComponent; start is held back until the next frame.
  EXPECT_EQ(events, (std::vector<std::string>{"t.awake", "t.enable"}));
  events.clear();
  e.frame(0.02f);  // exactly one physics step
  // The timed call scheduled at start is due in this same frame's timed-call phase.
  EXPECT_EQ(events, (std::vector<std::string>{"t.start", "t.fixed", "simulate", "t.update", "t.ping", "animate", "t.late"}));
  events.clear();
  // Destruction waits for the end of the frame, so the tracer still gets its update and late
  // update before disable and destroy.
  e.destroy(t.gameObject());
  e.frame(0.0f);  // no physics step in a frame of zero length
  EXPECT_EQ(events, (std::vector<std::string>{"t.update", "animate", "t.late", "t.disable", "t.destroy"}));
}

TEST_F(EngineTest, PhysicsStepsFollowAccumulatedGameTime) {
  auto& t = e.create("a").addComponent<Tracer>();
  (void)t;
  auto count = [&] { return std::count(events.begin(), events.end(), std::string("t.fixed")); };
  // Time short of a step is carried over: 0.01 s gives no step, 0.02 s gives the first, and 0.12 s
  // in all gives six.
  e.frame(0.01f);
  EXPECT_EQ(count(), 0);
  e.frame(0.01f);
  EXPECT_EQ(count(), 1);
  e.frame(0.1f);
  EXPECT_EQ(count(), 6);
  // A frame time above 1/3 s is clamped before it reaches the game clock.
  events.clear();
  e.frame(5.0f);
  EXPECT_NEAR(e.clock().deltaTime, 1.0f / 3.0f, 1e-6);
  // 1/3 s holds 16 whole steps of 0.02 s, with about 0.013 s left over. Unclamped, 5 s would have
  // given 250.
  EXPECT_EQ(count(), 16);
}

TEST_F(EngineTest, TimedCallCountsGameTimeUnderTimeScale) {
  auto& t = e.create("a").addComponent<Tracer>();
  e.frame(0.02f);
  Time::setTimeScale(0.01f);
  t.invoke("Ping", 3.0f);
  int framesRun = 0;
  // The frame limit makes a call that never comes fail the test instead of hanging it.
  while (std::find(events.begin(), events.end(), "t.ping") == events.end() && framesRun < 100000) {
    e.frame(0.02f);
    ++framesRun;
  }
  // 3 game seconds at a hundredth of real speed: 300 real seconds of 20 ms frames.
  EXPECT_NEAR(framesRun, 15000, 2);
  EXPECT_FALSE(t.isInvoking("Ping"));
}

TEST_F(EngineTest, CancelInvokeByNameLeavesOthers) {
  // Keeps the default tag "t", so its pings can be told from those of b, which has the same method
  // scheduled for the same moment.
  auto& a = e.create("a").addComponent<Tracer>();
  auto& b = e.create("b").addComponent<Tracer>();
  b.tag = "b";
  a.invoke("Ping", 1.0f);
  b.invoke("Ping", 1.0f);
  EXPECT_TRUE(a.isInvoking("Ping"));
  a.cancelInvoke("Ping");
  EXPECT_FALSE(a.isInvoking("Ping"));
  // 60 frames of 0.02 s are 1.2 s, past the 1 s both calls were set for.
  frames(60);
  EXPECT_EQ(std::count(events.begin(), events.end(), "t.ping"), 0);
  EXPECT_EQ(std::count(events.begin(), events.end(), "b.ping"), 1);
}

TEST_F(EngineTest, TimedCallsRunWhileDisabledAndDieWithTheObject) {
  GameObject& go = e.create("a");
  auto& t = go.addComponent<Tracer>();
  t.setEnabled(false);
  // Disabling the behaviour stops its frame callbacks but not its timed calls: 10 frames pass 0.2
  // s and the ping arrives.
  t.invoke("Ping", 0.1f);
  frames(10);
  EXPECT_EQ(std::count(events.begin(), events.end(), "t.ping"), 1);
  t.invoke("Ping", 0.1f);
  // The object goes at the end of the first of the next frames, 0.02 s in, so the call due at 0.1
  // s has no owner left and the count stays at one.
  e.destroy(go);
  frames(10);
  EXPECT_EQ(std::count(events.begin(), events.end(), "t.ping"), 1);
}

TEST_F(EngineTest, UnknownTimedCallIsLoggedNotRun) {
  auto& t = e.create("a").addComponent<Tracer>();
  t.invoke("Nope", 0.0f);
  // The name is refused when it is scheduled, so no frame is needed to see the error.
  EXPECT_FALSE(t.isInvoking("Nope"));
  EXPECT_TRUE(Log::contains("Nope", LogLevel::Error));
}

// Timed calls due in one frame run earliest first, ties in the order they were
// scheduled, whatever object or method they belong to.
TEST_F(EngineTest, TimedCallsDueTogetherRunEarliestFirstThenInScheduleOrder) {
  auto& a = e.create("a").addComponent<Tracer>();
  auto& b = e.create("b").addComponent<Tracer>();
  auto& c = e.create("c").addComponent<Tracer>();
  a.tag = "a";
  b.tag = "b";
  c.tag = "c";
  // Gets the start callbacks out of the way without moving the game clock.
  e.frame(0.0f);
  events.clear();
  struct Call {
    Tracer* who;
    float after;
  };
  // Scheduled in this order; all due within the next frame of 0.5 s.
  for (const Call& call : {Call{&c, 0.3f}, Call{&a, 0.1f}, Call{&b, 0.1f}, Call{&c, 0.1f}, Call{&b, 0.2f},
                           Call{&a, 0.2f}, Call{&b, 0.0f}})
    call.who->invoke("Ping", call.after);
  e.frame(0.5f);
  std::vector<std::string> pings;
  for (const std::string& ev : events)
    if (ev.ends_with(".ping")) pings.push_back(ev);
  // By due time: b at 0.0; a, b, c at 0.1 in the order they were scheduled; b, a at 0.2, again in
  // that order; c at 0.3. The first call scheduled, c at 0.3, comes last.
  EXPECT_EQ(pings, (std::vector<std::string>{"b.ping", "a.ping", "b.ping", "c.ping", "b.ping", "a.ping", "c.ping"}));
}

// A behaviour whose routine wakes in the same frame as its timed call.
class CallAndRoutine : public Script<CallAndRoutine> {
 public:
  static void registerMethods(MethodsOf<CallAndRoutine>& m) { m.add("Ping", &CallAndRoutine::Ping); }
  void start() override {
    invoke("Ping", 0.1f);
    startRoutine(Run());
  }
  void update() override { trace("update"); }
  void lateUpdate() override { trace("late"); }
  void Ping() { trace("ping"); }
  Routine Run() {
    co_await waitSeconds(0.1f);
    trace("routine");
    co_await nextFrame();
    trace("routine.next");
  }
};

TEST_F(EngineTest, TimedCallsRunBeforeRoutinesAfterFrameCallbacksBeforeAnimation) {
  e.addSubsystem(std::make_unique<TraceSubsystem>());
  e.create("a").addComponent<CallAndRoutine>();
  e.frame(0.0f);  // start: the call and the routine's wait begin together
  events.clear();
  e.frame(0.1f);
  // A frame of 0.1 s holds several physics steps, each recorded. They are dropped here because
  // only the order of the later phases is compared.
  std::erase(events, "simulate");
  EXPECT_EQ(events, (std::vector<std::string>{"update", "ping", "routine", "animate", "late"}));
  events.clear();
  e.frame(0.0f);
  // Waiting for the next frame depends on no game time, so even a frame of zero length resumes the
  // routine.
  EXPECT_EQ(events, (std::vector<std::string>{"update", "routine.next", "animate", "late"}));
}

class Waiter : public Script<Waiter> {
 public:
  void start() override { startRoutine(Run()); }
  Routine Run() {
    trace("step0");
    co_await waitSeconds(0.5f);
    trace("step1");
    co_await nextFrame();
    trace("step2");
    co_await waitSeconds(10.0f);
    trace("step3");
  }
};

TEST_F(EngineTest, RoutineWaitsGameTimeAndStopsWhenItsObjectIsDeactivated) {
  GameObject& go = e.create("a");
  go.addComponent<Waiter>();
  // The routine runs up to its first wait within the frame that starts the behaviour.
  e.frame(0.1f);
  EXPECT_EQ(events, std::vector<std::string>{"step0"});
  // The clock reaches 0.4 s, still short of the 0.5 s wait.
  frames(3, 0.1f);
  EXPECT_EQ(events.size(), 1u);
  frames(2, 0.1f);  // 0.6 s: the wait is over
  EXPECT_EQ(events, (std::vector<std::string>{"step0", "step1"}));
  e.frame(0.1f);
  EXPECT_EQ(events.back(), "step2");
  // Ends the routine for good rather than pausing it. Switching the object on again does not bring
  // it back, since start, which launched it, runs only once.
  go.setActive(false);
  EXPECT_EQ(e.runningRoutines(), 0u);
  go.setActive(true);
  // 20 s of game time, twice the last wait, so a routine that had survived would have reached
  // step3.
  frames(200, 0.1f);
  EXPECT_EQ(std::count(events.begin(), events.end(), "step3"), 0);
}

// A routine that deactivates its own object must end cleanly.
class SelfStopper : public Script<SelfStopper> {
 public:
  void start() override { startRoutine(Run()); }
  Routine Run() {
    co_await waitSeconds(0.1f);
    // The routine is still executing while its object is switched off. It runs on to its next
    // co_await and is not resumed after that, which is why the line below is still traced.
    gameObject().setActive(false);
    trace("after-deactivate");
    co_await waitSeconds(0.1f);
    trace("never");
  }
};

TEST_F(EngineTest, RoutineThatDeactivatesItsObjectStops) {
  e.create("a").addComponent<SelfStopper>();
  // One second in all, enough for both 0.1 s waits if the second were still being served.
  frames(20, 0.05f);
  EXPECT_EQ(events, std::vector<std::string>{"after-deactivate"});
  EXPECT_EQ(e.runningRoutines(), 0u);
}

TEST_F(EngineTest, HandlesReadNullAfterDestructionEvenWhenSlotsAreReused) {
  GameObject& go = e.create("a");
  auto& t = go.addComponent<Tracer>();
  // Covers an object, a component and a transform, since each handle has to go null by itself.
  Ref<GameObject> obj = &go;
  Ref<Tracer> comp = &t;
  Ref<Transform> tr = &go.transform();
  e.destroy(go);
  EXPECT_TRUE(obj);  // still there until the end of the frame
  e.frame(0.02f);
  EXPECT_FALSE(obj);
  EXPECT_FALSE(comp);
  EXPECT_FALSE(tr);
  // New objects and components may take the freed slots. The old handles must still read null and
  // not resolve to the newcomers.
  for (int i = 0; i < 10; ++i) e.create("b").addComponent<Tracer>();
  EXPECT_EQ(obj.get(), nullptr);
  EXPECT_EQ(comp.get(), nullptr);
  EXPECT_EQ(std::count(events.begin(), events.end(), "t.destroy"), 1);
}

TEST_F(EngineTest, DelayedDestructionCountsGameTimeAndTakesChildren) {
  GameObject& root = e.create("root");
  GameObject& child = e.create("child", &root.transform());
  Ref<GameObject> r = &root, c = &child;
  e.destroy(root, 1.0f);
  frames(45, 0.02f);  // 0.9 s
  EXPECT_TRUE(r);
  // Brings the total to 1.1 s, past the delay. The child was never passed to destroy() and goes
  // with its parent.
  frames(10, 0.02f);
  EXPECT_FALSE(r);
  EXPECT_FALSE(c);
}

TEST_F(EngineTest, DestroyedChildLeavesItsParent) {
  GameObject& root = e.create("root");
  GameObject& a = e.create("a", &root.transform());
  e.create("b", &root.transform());
  e.destroy(a);
  // The child still counts until the end of the frame, as destruction is deferred.
  EXPECT_EQ(root.transform().childCount(), 2u);
  e.frame(0.02f);
  // Asserted rather than expected, because the next line dereferences the first child.
  ASSERT_EQ(root.transform().childCount(), 1u);
  EXPECT_EQ(root.transform().child(0)->gameObject().name(), "b");
}

// Has references to be redirected in a copy and a plain value that must not be shared between
// copies.
class Holder : public Script<Holder> {
 public:
  Ref<GameObject> target;
  Ref<Holder> peer;
  int health = 100;
};

TEST_F(EngineTest, InstantiatedCopiesAreIndependentAndPointInsideThemselves) {
  GameObject& tmpl = e.createTemplate("Soldier");
  GameObject& gun = e.create("Gun", &tmpl.transform());
  auto& h = tmpl.addComponent<Holder>();
  // Both references point inside the pattern, one to a child and one to the component itself, so
  // each copy must get its own versions of them.
  h.target = &gun;
  h.peer = &h;
  EXPECT_FALSE(tmpl.activeInHierarchy());

  GameObject& a = e.instantiate(tmpl, {1, 2, 3}, fromEuler(0, 90, 0));
  GameObject& b = e.instantiate(tmpl, {4, 5, 6}, Quat(1, 0, 0, 0));
  auto* ha = a.getComponent<Holder>();
  auto* hb = b.getComponent<Holder>();
  ASSERT_TRUE(ha && hb);
  EXPECT_TRUE(a.activeInHierarchy());
  ha->health = 10;
  EXPECT_EQ(hb->health, 100);
  EXPECT_EQ(h.health, 100);
  // The copy's target is its own gun, neither the template's nor the other copy's.
  EXPECT_EQ(ha->target.get(), &a.transform().child(0)->gameObject());
  EXPECT_EQ(ha->peer.get(), ha);
  EXPECT_NE(ha->target.get(), hb->target.get());
  EXPECT_NEAR(a.transform().position().x, 1.0f, 1e-5);
  EXPECT_NEAR(toEuler(a.transform().rotation()).y, 90.0f, 1e-3);
  // A reference out of the pattern stays as it was.
  GameObject& outside = e.create("Outside");
  h.target = &outside;
  GameObject& c = e.instantiate(tmpl, {}, Quat(1, 0, 0, 0));
  EXPECT_EQ(c.getComponent<Holder>()->target.get(), &outside);
}

TEST_F(EngineTest, TemplatesNeverRunCallbacks) {
  GameObject& tmpl = e.createTemplate("T");
  tmpl.addComponent<Tracer>();
  frames(3);
  // Not even awake has run, although the template has a component and frames have passed.
  EXPECT_TRUE(events.empty());
  e.instantiate(tmpl);
  e.frame(0.02f);
  EXPECT_NE(std::find(events.begin(), events.end(), "t.start"), events.end());
}

TEST_F(EngineTest, DeactivatingAParentDisablesEverythingBelow) {
  GameObject& root = e.create("root");
  GameObject& child = e.create("child", &root.transform());
  auto& t = child.addComponent<Tracer>();
  e.frame(0.02f);
  events.clear();
  root.setActive(false);
  // The child was not switched off itself; the state follows from its parent. Its onDisable ran
  // inside setActive, before any frame.
  EXPECT_FALSE(t.isActiveAndEnabled());
  EXPECT_EQ(events, std::vector<std::string>{"t.disable"});
  // An update or late update in this frame would add to events, so the count shows that callbacks
  // have stopped.
  e.frame(0.02f);
  EXPECT_EQ(events.size(), 1u);
  root.setActive(true);
  EXPECT_EQ(events.back(), "t.enable");
  EXPECT_EQ(e.find("child"), &child);
}

TEST_F(EngineTest, StartRunsOnceWhenFirstEnabled) {
  GameObject& go = e.create("a");
  go.setActive(false);
  auto& t = go.addComponent<Tracer>();
  e.frame(0.02f);
  EXPECT_TRUE(events.empty());  // never active: no awake yet
  go.setActive(true);
  e.frame(0.02f);
  // Off and on again between frames adds one more enable to the one from activation, making two,
  // but neither awake nor start repeats.
  t.setEnabled(false);
  t.setEnabled(true);
  e.frame(0.02f);
  EXPECT_EQ(std::count(events.begin(), events.end(), "t.awake"), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "t.start"), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "t.enable"), 2);
}

// Counts the same press as seen from physics steps and from frames, to show that both read one
// "went down" state.
class JumpReader : public Script<JumpReader> {
 public:
  void fixedUpdate() override { downInSteps += input().getButtonDown("Jump") ? 1 : 0; }
  void update() override { downInFrames += input().getButtonDown("Jump") ? 1 : 0; }
  int downInSteps = 0, downInFrames = 0;
};

TEST_F(EngineTest, WentDownHoldsForOneFrameAndItsPhysicsSteps) {
  auto& r = e.create("a").addComponent<JumpReader>();
  // Uses up exactly one step and leaves no remainder, so the 0.04 s frame below holds exactly two.
  e.frame(0.02f);
  input().setButton("Jump", InputSource::Keyboard, true);
  e.frame(0.04f);  // two physics steps in this frame
  EXPECT_EQ(r.downInFrames, 1);
  EXPECT_EQ(r.downInSteps, 2);
  // The button is still held, but it went down in the frame before, so the count does not rise.
  e.frame(0.04f);
  EXPECT_EQ(r.downInFrames, 1);
  EXPECT_TRUE(input().getButton("Jump"));
  input().setButton("Jump", InputSource::Keyboard, false);
  e.frame(0.02f);
  EXPECT_TRUE(input().getButtonUp("Jump"));
  // A tap that begins and ends between two frames still counts once.
  input().setButton("Jump", InputSource::Touch, true);
  input().setButton("Jump", InputSource::Touch, false);
  e.frame(0.02f);
  EXPECT_EQ(r.downInFrames, 2);
  e.frame(0.02f);
  // The tap lasts for the one frame it was reported in; afterwards the button reads as up.
  EXPECT_FALSE(input().getButton("Jump"));
}

TEST_F(EngineTest, ClosedDeviceGateIgnoresKeysButNotTheScreen) {
  input().setDeviceGate("FireBullets", false);
  // A closed gate hides this press but does not forget it: the button counts as held once the gate
  // opens.
  input().setButton("FireBullets", InputSource::Mouse, true);
  e.frame(0.02f);
  EXPECT_FALSE(input().getButton("FireBullets"));
  input().setButton("FireBullets", InputSource::Touch, true);
  e.frame(0.02f);
  EXPECT_TRUE(input().getButtonDown("FireBullets"));
  input().setButton("FireBullets", InputSource::Touch, false);
  e.frame(0.02f);
  EXPECT_FALSE(input().getButton("FireBullets"));
  input().setDeviceGate("FireBullets", true);  // the mouse button still held
  e.frame(0.02f);
  // Opening the gate over a held button reads as a fresh press, not merely as held.
  EXPECT_TRUE(input().getButtonDown("FireBullets"));
}

TEST_F(EngineTest, AxesCombineSourcesAndStayInRange) {
  input().setAxis("Horizontal", InputSource::Keyboard, -1.0f);
  input().setAxis("Horizontal", InputSource::Touch, 0.4f);
  input().setAxis("Vertical", InputSource::Gamepad, 7.0f);
  input().addAxisDelta("Mouse X", 3.0f);
  input().addAxisDelta("Mouse X", 2.0f);
  e.frame(0.02f);
  // Not the sum, which would be -0.6: the keyboard's full -1 prevails over the weaker touch value.
  EXPECT_FLOAT_EQ(input().getAxis("Horizontal"), -1.0f);
  EXPECT_FLOAT_EQ(input().getAxis("Vertical"), 1.0f);
  // Movements within a frame add up, 3 + 2, and are not limited to 1 as the stick's 7 is. The next
  // frame starts again from zero.
  EXPECT_FLOAT_EQ(input().getAxis("Mouse X"), 5.0f);
  e.frame(0.02f);
  EXPECT_FLOAT_EQ(input().getAxis("Mouse X"), 0.0f);
}

// A stick held on a look axis turns the view at one speed whatever the frame
// rate: its value is a rate, tuned per 60th of a second, while the mouse's
// movement stays the movement of the frame.
TEST_F(EngineTest, AStickOnALookAxisIsARateAndTheMouseStaysAMove) {
  input().addAxisDelta("Mouse X", 0.0f);  // a relative axis, as the mouse makes it
  input().setAxis("Mouse X", InputSource::Gamepad, 1.0f);
  // The expected value is stick * frame * 60: a full stick gives 1 at 1/60 s, 2 at 1/30 s and 0.5
  // at 1/120 s, the same turn per second.
  const struct {
    float frame;
    float perFrame;
  } cases[] = {{1.0f / 60.0f, 1.0f}, {1.0f / 30.0f, 2.0f}, {1.0f / 120.0f, 0.5f}};
  for (const auto& c : cases) {
    e.frame(c.frame);
    EXPECT_NEAR(input().getAxis("Mouse X"), c.perFrame, 1e-4f) << c.frame;
  }
  input().setAxis("Mouse X", InputSource::Gamepad, 0.0f);
  input().addAxisDelta("Mouse X", 3.0f);
  e.frame(1.0f / 30.0f);
  // Scaled like the stick, the mouse's 3 would have read 6 in this 1/30 s frame.
  EXPECT_FLOAT_EQ(input().getAxis("Mouse X"), 3.0f);
}

class Receiver : public Script<Receiver> {
 public:
  static void registerMethods(MethodsOf<Receiver>& m) { m.add("Reward", &Receiver::Reward); }
  // Copies the text into an owned string, so the record does not depend on the sender's storage.
  void Reward(std::string_view arg) { got.emplace_back(arg); }
  std::vector<std::string> got;
};

TEST_F(EngineTest, MessagesByNameArriveBetweenFrames) {
  auto& r = e.create("Inbox").addComponent<Receiver>();
  e.sendMessage("Inbox", "Reward", "m25");
  e.sendMessage("Nobody", "Reward", "x");
  // Sending only queues the message; the next frame delivers it.
  EXPECT_TRUE(r.got.empty());
  e.frame(0.02f);
  EXPECT_EQ(r.got, std::vector<std::string>{"m25"});
  EXPECT_TRUE(Log::contains("Nobody", LogLevel::Error));
}

TEST_F(EngineTest, FindObjectOfTypeSkipsInactiveUnlessAsked) {
  GameObject& go = e.create("a");
  go.addComponent<Receiver>();
  go.setActive(false);
  EXPECT_EQ(e.findObjectOfType<Receiver>(), nullptr);
  EXPECT_NE(e.findObjectOfType<Receiver>(true), nullptr);
  EXPECT_EQ(e.find("a"), nullptr);
  EXPECT_EQ(e.findAny("a"), &go);
}

BuildSteps buildStaged(Scene&) {
  // The tag is set in time for awake, because objects built in the background wake only when the
  // scene is activated.
  engine().create("first").addComponent<Tracer>().tag = "first";
  // Hands control back to the loader with half the work reported, so the rest is built in a later
  // frame.
  co_yield 0.5f;
  engine().create("second");
}

BuildSteps buildOther(Scene&) {
  engine().create("other");
  // Makes the body a coroutine; without it the function would end without returning a BuildSteps.
  co_return;
}

TEST_F(EngineTest, BackgroundLoadReportsProgressAndWaitsForPermission) {
  e.registerScene("Other", buildOther);
  // Registered second, which gives it the build index 1 checked below.
  e.registerScene("Staged", buildStaged);
  e.loadScene("Other");
  e.flushSceneLoad();
  ASSERT_EQ(e.activeScene()->name(), "Other");

  auto op = e.loadSceneAsync("Staged");
  ASSERT_TRUE(op);
  op->allowSceneActivation = false;
  EXPECT_FLOAT_EQ(op->progress(), 0.0f);
  e.frame(0.02f);
  // Building fills only the first 0.9 of the progress: 0.5 * 0.9 = 0.45. The rest comes with
  // activation.
  EXPECT_NEAR(op->progress(), 0.45f, 1e-6);
  EXPECT_EQ(e.find("first"), nullptr);  // built but not yet part of the world
  EXPECT_TRUE(events.empty());
  // More than enough to finish building; the load then stands at 0.9 until activation is allowed.
  frames(5);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(e.activeScene()->name(), "Other");
  op->allowSceneActivation = true;
  // One frame does the whole switch: the old scene's objects go, and the new ones get awake and
  // start.
  e.frame(0.02f);
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(e.activeScene()->name(), "Staged");
  EXPECT_EQ(e.activeScene()->buildIndex(), 1);
  EXPECT_NE(e.find("first"), nullptr);
  EXPECT_EQ(e.find("other"), nullptr);
  EXPECT_NE(std::find(events.begin(), events.end(), "first.awake"), events.end());
  EXPECT_NE(std::find(events.begin(), events.end(), "first.start"), events.end());
}

TEST_F(EngineTest, KeptObjectsSurviveSceneLoads) {
  e.registerScene("A", buildOther);
  e.registerScene("B", buildOther);
  e.loadScene(0);
  e.flushSceneLoad();
  GameObject& kept = e.create("Kept");
  GameObject& child = e.create("KeptChild", &kept.transform());
  e.dontDestroyOnLoad(kept);
  Ref<GameObject> k = &kept, c = &child;
  // Held as a reference because both scenes use the same builder: after the load a search by name
  // would find the second scene's "other".
  Ref<GameObject> other = e.find("other");
  EXPECT_TRUE(other);
  EXPECT_TRUE(e.loadScene("B"));
  e.frame(0.02f);  // the load happens at the end of the frame
  EXPECT_EQ(e.activeScene()->name(), "B");
  EXPECT_TRUE(k);
  EXPECT_TRUE(c);
  EXPECT_FALSE(other);
  // An unknown name or index is refused at the call by returning false.
  EXPECT_FALSE(e.loadScene("Missing"));
  EXPECT_FALSE(e.loadScene(7));
}

TEST_F(EngineTest, TransformHierarchyKeepsWorldPoseOnReparent) {
  GameObject& p = e.create("p");
  p.transform().setPosition({10, 0, 0});
  p.transform().setEulerAngles({0, 90, 0});
  GameObject& c = e.create("c");
  c.transform().setPosition({10, 0, 5});
  c.transform().setParent(&p.transform(), true);
  EXPECT_NEAR(c.transform().position().z, 5.0f, 1e-4);
  EXPECT_NEAR(c.transform().localPosition().x, -5.0f, 1e-4);  // parent faces +X, so world +Z is its left
  // Keeps the local position this time, so (-5, 0, 0) under the parent becomes the world position
  // and the object moves.
  c.transform().setParent(nullptr, false);
  EXPECT_NEAR(c.transform().position().x, -5.0f, 1e-4);
  EXPECT_EQ(p.transform().childCount(), 0u);
  // An index out of range gives null.
  EXPECT_EQ(p.transform().child(3), nullptr);
}

}  // namespace
}  // namespace eng
