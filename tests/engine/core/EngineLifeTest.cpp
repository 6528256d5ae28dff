// The end of a behaviour's life on every path out, the fixed order of the
// subsystems, and a second engine after the first: nothing carried over.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/automation/RunDump.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleStream.h"
#include "engine/render/Lighting.h"

namespace eng {
namespace {

std::vector<std::string>* gTrace = nullptr;
void trace(const std::string& s) {
  if (gTrace) gTrace->push_back(s);
}

// Records its lifecycle, including the detach from the subsystems; runs a
// routine that never ends by itself.
class Mortal : public Script<Mortal> {
 public:
  void start() override { startRoutine(Run()); }
  void onDisable() override { trace(tag + ".disable"); }
  void onDestroy() override { trace(tag + ".destroy"); }
  void onDetach() override { trace(tag + ".detach"); }
  Routine Run() {
    for (;;) co_await nextFrame();
  }
  std::string tag = "m";
};

class LifeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    Log::clear();
    gTrace = &events;
  }
  void TearDown() override { gTrace = nullptr; }
  std::vector<std::string> events;
};

BuildSteps buildPair(Scene&) {
  GameObject& parent = engine().create("parent");
  parent.addComponent<Mortal>().tag = "p";
  engine().create("child", &parent.transform()).addComponent<Mortal>().tag = "c";
  co_return;
}
BuildSteps buildEmpty(Scene&) { co_return; }

// A builder that takes at least 2 ms of wall time in each of its two steps.
void busyFor(double ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(ms);
  while (std::chrono::steady_clock::now() < until) {
  }
}
BuildSteps buildSlow(Scene&) {
  busyFor(2.0);
  co_yield 0.5f;
  engine().create("late").addComponent<Mortal>();
  busyFor(2.0);
}

// The time a scene took to build, whether loaded at once or over frames, is
// the scene's and goes into the run dump.
TEST_F(LifeTest, ASceneKeepsItsBuildTimeForTheDump) {
  Engine e;
  e.registerScene("Slow", buildSlow);
  e.loadScene("Slow");
  e.frame(0.02f);
  ASSERT_NE(e.activeScene(), nullptr);
  EXPECT_GE(e.activeScene()->buildMs(), 4.0);
  EXPECT_DOUBLE_EQ(makeRunDump(e, nullptr)["sceneBuildMs"].get<double>(), e.activeScene()->buildMs());
  auto op = e.loadSceneAsync("Slow");
  for (int i = 0; i < 10 && !op->isDone(); ++i) e.frame(0.02f);
  ASSERT_TRUE(op->isDone());
  EXPECT_GE(e.activeScene()->buildMs(), 4.0);
}

// Every way an object goes runs one sequence: children first; per object its
// routines stop, every behaviour is disabled then destroyed, then every
// component detaches.
TEST_F(LifeTest, EveryWayOutRunsTheSameSequence) {
  const std::vector<std::string> whole = {"c.disable", "c.destroy", "c.detach", "p.disable", "p.destroy", "p.detach"};
  enum class Way { Destroy, DelayedDestroy, SceneChange, EngineEnds };
  for (Way way : {Way::Destroy, Way::DelayedDestroy, Way::SceneChange, Way::EngineEnds}) {
    SCOPED_TRACE(static_cast<int>(way));
    events.clear();
    {
      Engine e;
      e.registerScene("Pair", buildPair);
      e.registerScene("Empty", buildEmpty);
      e.loadScene("Pair");
      e.flushSceneLoad();
      e.frame(0.02f);
      ASSERT_EQ(e.runningRoutines(), 2u);
      GameObject& parent = *e.find("parent");
      switch (way) {
        case Way::Destroy:
          e.destroy(parent);
          e.frame(0.02f);
          break;
        case Way::DelayedDestroy:
          e.destroy(parent, 0.05f);
          for (int i = 0; i < 5; ++i) e.frame(0.02f);
          break;
        case Way::SceneChange:
          e.loadScene("Empty");
          e.frame(0.02f);
          break;
        case Way::EngineEnds:
          break;
      }
      if (way != Way::EngineEnds) {
        EXPECT_EQ(e.find("parent"), nullptr);
        EXPECT_EQ(e.runningRoutines(), 0u);
      }
    }
    EXPECT_EQ(events, whole);
  }
}

// A single component goes the same way, alone; an object switched off only
// loses its routines and gets onDisable.
TEST_F(LifeTest, OneComponentGoesTheSameWayAndDeactivationOnlyDisables) {
  Engine e;
  GameObject& go = e.create("go");
  auto& a = go.addComponent<Mortal>();
  auto& b = go.addComponent<Mortal>();
  a.tag = "a";
  b.tag = "b";
  e.frame(0.02f);
  ASSERT_EQ(e.runningRoutines(), 2u);
  e.destroy(a);
  e.frame(0.02f);
  EXPECT_EQ(events, (std::vector<std::string>{"a.disable", "a.destroy", "a.detach"}));
  EXPECT_EQ(e.runningRoutines(), 1u);  // b's goes on
  EXPECT_EQ(go.components().size(), 1u);
  EXPECT_EQ(go.getComponent<Mortal>(), &b);
  events.clear();
  go.setActive(false);
  EXPECT_EQ(events, std::vector<std::string>{"b.disable"});
  EXPECT_EQ(e.runningRoutines(), 0u);
  events.clear();
  e.destroy(go);
  e.frame(0.02f);
  EXPECT_EQ(events, (std::vector<std::string>{"b.destroy", "b.detach"}));  // no second onDisable
}

// A subsystem that stands in any slot and records its hooks.
class SlotProbe : public Subsystem {
 public:
  SlotProbe(SubsystemSlot slot, std::string name) : slot_(slot), name_(std::move(name)) {}
  SubsystemSlot slot() const override { return slot_; }
  void simulate(float) override { trace(name_ + ".simulate"); }
  void animate(float) override { trace(name_ + ".animate"); }
  void present(float) override { trace(name_ + ".present"); }
  void sceneChanging() override { trace(name_ + ".sceneChanging"); }

 private:
  SubsystemSlot slot_;
  std::string name_;
};

TEST_F(LifeTest, SubsystemsRunByTheirSlotNotTheOrderTheyWereMade) {
  Engine e;
  e.registerScene("Empty", buildEmpty);
  e.presenting = true;
  // Made in the reverse of their slots, with a tool's subsystem first.
  e.addSubsystem(std::make_unique<SlotProbe>(SubsystemSlot::Extra, "tool"));
  for (SubsystemSlot slot : {SubsystemSlot::Present, SubsystemSlot::Audio, SubsystemSlot::Ui, SubsystemSlot::Particles,
                             SubsystemSlot::Animation, SubsystemSlot::Physics})
    e.addSubsystem(std::make_unique<SlotProbe>(slot, std::to_string(static_cast<int>(slot))));
  EXPECT_NE(e.subsystemAt(SubsystemSlot::Physics), nullptr);
  EXPECT_EQ(e.subsystemAt(SubsystemSlot::Extra), nullptr);  // not a fixed place
  e.loadScene("Empty");
  e.frame(0.02f);
  const std::vector<std::string> order = {"0", "1", "2", "3", "4", "5", "tool"};
  for (const char* hook : {"simulate", "animate", "present", "sceneChanging"}) {
    std::vector<std::string> seen, expected;
    for (const std::string& ev : events)
      if (ev.ends_with(std::string(".") + hook)) seen.push_back(ev);
    for (const std::string& name : order) expected.push_back(name + "." + hook);
    EXPECT_EQ(seen, expected) << hook;
  }
}

// What one run leaves behind, read in the engine that runs it.
struct RunTrace {
  std::vector<Vec3> particles;
  Handle firstObject;
};

RunTrace playAFountain() {
  RunTrace out;
  Engine& e = engine();
  GameObject& fountain = e.create("Fountain");
  out.firstObject = fountain.handle();
  auto& s = fountain.addComponent<ParticleStream>();
  s.rateOverTime = 50.0f;
  s.shape = EmitShape::Sphere;
  for (int i = 0; i < 30; ++i) e.frame(0.02f);
  for (const Particle& p : s.particles()) out.particles.push_back(p.position);
  return out;
}

class Manager : public Script<Manager> {
 public:
  static SceneSingleton<Manager> instance;
  void awake() override { instance = this; }
};
SceneSingleton<Manager> Manager::instance;

// A second engine made after the first has gone starts clean: no handle of
// the first resolves (even where the new objects take the same slots), no
// subsystem, scene singleton or lighting is carried over, and the particles'
// random sequence starts again.
TEST_F(LifeTest, ASecondEngineStartsClean) {
  Ref<GameObject> oldObject;
  Ref<Manager> oldManager;
  RunTrace first;
  {
    Engine e;
    first = playAFountain();
    GameObject& boss = e.create("Boss");
    oldManager = &boss.addComponent<Manager>();
    oldObject = &boss;
    ASSERT_EQ(Manager::instance.get(), oldManager.get());
    ASSERT_NE(e.subsystemAt(SubsystemSlot::Particles), nullptr);
    Environment::current().fogStart = 5.0f;
  }
  EXPECT_FALSE(Engine::exists());
  EXPECT_EQ(Manager::instance.get(), nullptr);

  Engine e;
  EXPECT_EQ(e.objectCount(), 0u);
  EXPECT_EQ(e.subsystemAt(SubsystemSlot::Particles), nullptr);
  EXPECT_EQ(e.subsystemAt(SubsystemSlot::Physics), nullptr);
  EXPECT_EQ(Manager::instance.get(), nullptr);
  EXPECT_EQ(Environment::current().fogStart, Environment{}.fogStart);
  const RunTrace second = playAFountain();
  EXPECT_EQ(second.firstObject.index, first.firstObject.index);  // the same slot, taken again
  ASSERT_GT(first.particles.size(), 10u);
  EXPECT_EQ(second.particles, first.particles);
  // The second engine's objects fill the slots the first engine's held.
  for (int i = 0; i < 4; ++i) e.create("filler").addComponent<Manager>();
  EXPECT_FALSE(oldObject);
  EXPECT_FALSE(oldManager);
  EXPECT_NE(Manager::instance.get(), nullptr);  // the newest manager of this engine
}

}  // namespace
}  // namespace eng
