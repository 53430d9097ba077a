// Frame phases and the scheduler: order, delays, nested scheduling, frame rates, dead targets.
#include <gtest/gtest.h>

#include "probe.h"

namespace tobira::testing {
namespace {

// Drives Probe components frame by frame and compares the order of entries in their shared log.
// Steps log a bare name such as "A", while handlers, start and update log the object's name and a
// dot, so steps() picks out the steps by the missing dot. The log outlives each host, so it is
// cleared before each test and again wherever only the later entries matter. The chain tests count
// links in chainSteps instead.
std::vector<std::string> steps(const std::vector<std::string>& log) {
  std::vector<std::string> out;
  for (const auto& e : log)
    if (e.find('.') == std::string::npos) out.push_back(e);
  return out;
}

class SchedulerTest : public ::testing::Test {
 protected:
  void SetUp() override { Probe::log().clear(); }
  ProbeScene scene;
};

TEST_F(SchedulerTest, EqualDueTimesRunInSchedulingOrderAndDueOrderComesFirst) {
  Probe* p = scene.probe(scene.add("p"));
  p->schedule<&Probe::C>(0.05);
  p->schedule<&Probe::B>(0.01);
  p->schedule<&Probe::A>(0.01);
  // One frame of 0.1 s covers the three due times. C was scheduled first but is due last, and B
  // goes before A because both are due at 0.01 and B was scheduled first.
  scene.host.frame(secondsToMicros(0.1));
  EXPECT_EQ(steps(Probe::log()), (std::vector<std::string>{"B", "A", "C"}));
}

TEST_F(SchedulerTest, DelayZeroRunsInTheNextFrameNotAtOnce) {
  Probe* p = scene.probe(scene.add("p"));
  p->schedule<&Probe::A>(0);
  EXPECT_TRUE(steps(Probe::log()).empty());
  scene.host.frame();
  EXPECT_EQ(steps(Probe::log()), (std::vector<std::string>{"A"}));
}

TEST_F(SchedulerTest, AStepScheduledInsideAStepWaitsForALaterFrame) {
  // Delay 0 is due at once: only the phase rule keeps it out of the running step phase.
  for (double delay : {0.0, 0.000001}) {
    SCOPED_TRACE(delay);
    Probe::log().clear();
    Probe* p = scene.probe(scene.add("p"));
    p->nestedDelay = delay;
    p->schedule<&Probe::NESTED>(0);
    scene.host.frame(secondsToMicros(1));  // the nested delay is far shorter than this frame
    EXPECT_EQ(steps(Probe::log()), (std::vector<std::string>{"NESTED"}));
    scene.host.frame(secondsToMicros(1));
    EXPECT_EQ(steps(Probe::log()), (std::vector<std::string>{"NESTED", "A"}));
    // Removes this round's Probe so that the second delay starts with a single object again.
    p->object().destroy();
  }
}

TEST_F(SchedulerTest, AStepScheduledByAQueuedTapWaitsForTheNextFrame) {
  SceneObject a = scene.add("a");
  ObjectData* d = scene.host.data(a);
  // The size and the button make the object a target for the tap at {0, 0}.
  d->size = {100, 100};
  d->hasButton = true;
  d->button.bindings.push_back(
      {scene.probe(a)->ref(), Probe::staticDescriptor().findHandler("ScheduleA"), "Probe.ScheduleA"});
  // Uses up the start call, so the frames below log only handlers, updates and steps.
  scene.host.frame();
  Probe::log().clear();
  scene.host.queueTap({0, 0});
  scene.host.frame();
  // The handler ran in this frame's input phase and its step was due at once, yet A is not logged:
  // it is still the one entry in the scheduler.
  EXPECT_EQ(Probe::log(), (std::vector<std::string>{"a.ScheduleA", "a.update"}));
  EXPECT_EQ(scene.host.scheduler().size(), 1u);
  scene.host.frame();
  EXPECT_EQ(Probe::log(), (std::vector<std::string>{"a.ScheduleA", "a.update", "a.update", "A"}));
  // A tap between frames (a script's) is not in any frame: its step runs in the next one.
  Probe::log().clear();
  scene.host.tap({0, 0});
  scene.host.frame();
  EXPECT_EQ(Probe::log(), (std::vector<std::string>{"a.ScheduleA", "a.update", "A"}));
}

// Five seconds would hold 250 delays of 0.02, but LINK schedules its successor from inside a step,
// and that one has to wait for a later frame.
TEST_F(SchedulerTest, ALongFrameAdvancesAChainByOneStep) {
  Probe* p = scene.probe(scene.add("p"));
  p->schedule<&Probe::LINK>(0.02);
  scene.host.frame(secondsToMicros(5));
  EXPECT_EQ(p->chainSteps, 1);
}

struct RateCase {
  int fps;
  double delay;
  int frames;
  int expectedSteps;
};

class ChainRate : public ::testing::TestWithParam<RateCase> {};

// The next delay counts from the frame that ran the step, not from when the step was due. At 60
// fps a step due at 20 ms runs in the frame at 33.3 ms, the next is due at 53.3 ms and runs at
// 66.7 ms, which gives 5 steps in 10 frames.
TEST_P(ChainRate, ChainAdvancesAtTheRateTheDelaysAllow) {
  // This suite does not use the SchedulerTest fixture, so it clears the log and builds its scene
  // itself.
  Probe::log().clear();
  ProbeScene scene;
  const RateCase& c = GetParam();
  scene.host.setFrameDuration(secondsToMicros(1.0 / c.fps));
  Probe* p = scene.probe(scene.add("p"));
  p->chainDelay = c.delay;
  p->schedule<&Probe::LINK>(c.delay);
  for (int i = 0; i < c.frames; ++i) scene.host.frame();
  EXPECT_EQ(p->chainSteps, c.expectedSteps);
}

INSTANTIATE_TEST_SUITE_P(Rates, ChainRate,
                         ::testing::Values(RateCase{50, 0.02, 10, 10},   // every frame
                                           RateCase{60, 0.02, 10, 5},    // every second frame
                                           RateCase{100, 0.07, 70, 10},  // every seventh frame
                                           RateCase{30, 0.02, 10, 10}),  // never more than one a frame
                         [](const ::testing::TestParamInfo<RateCase>& i) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so the delay is written in whole milliseconds, as in
                           // fps60_every20ms.
                           return "fps" + std::to_string(i.param.fps) + "_every" +
                                  std::to_string(static_cast<int>(i.param.delay * 1000)) + "ms";
                         });

TEST_F(SchedulerTest, AStepOfADestroyedComponentNeverRuns) {
  SceneObject o = scene.add("p");
  scene.probe(o)->schedule<&Probe::A>(0.01);
  EXPECT_EQ(scene.host.scheduler().size(), 1u);
  o.destroy();
  scene.host.frame(secondsToMicros(0.1));
  EXPECT_TRUE(steps(Probe::log()).empty());
  EXPECT_FALSE(o.exists());
}

// The step is scheduled before the tap is queued, yet the tap's handler is logged first: the order
// comes from the phases, not from the calls. The hidden object logs nothing until it is shown.
TEST_F(SchedulerTest, PhasesRunInputStartPerFrameThenSteps) {
  SceneObject a = scene.add("a");
  SceneObject hidden = scene.add("h");
  hidden.hide();
  ObjectData* d = scene.host.data(a);
  d->size = {100, 100};
  d->hasButton = true;
  d->button.bindings.push_back(
      {scene.probe(a)->ref(), Probe::staticDescriptor().findHandler("First"), "Probe.First"});
  scene.probe(a)->schedule<&Probe::A>(0);
  scene.host.queueTap({0, 0});
  scene.host.frame();
  EXPECT_EQ(Probe::log(), (std::vector<std::string>{"a.First", "a.start", "a.update", "A"}));
  Probe::log().clear();
  hidden.show();  // starts in the first frame it is shown, then runs every frame
  scene.host.frame();
  // h.start comes before a.update although a was added first, because the start calls of a frame
  // are finished before its updates begin.
  EXPECT_EQ(Probe::log(), (std::vector<std::string>{"h.start", "a.update", "h.update"}));
  Probe::log().clear();
  a.hide();
  scene.host.frame();
  EXPECT_EQ(Probe::log(), (std::vector<std::string>{"h.update"}));
}

}  // namespace
}  // namespace tobira::testing
