// A test component that logs its handlers and steps, for the host's mechanics tests.
#pragma once
#include <string>
#include <vector>

#include "host/host.h"

namespace tobira::testing {

class Probe : public Component {
  TOBIRA_COMPONENT(Probe)

 public:
  static std::vector<std::string>& log();
  double chainDelay = 0.02;
  int chainSteps = 0;

  void First() { log().push_back(object().name() + ".First"); }
  void Second() { log().push_back(object().name() + ".Second"); }
  void A() { log().push_back("A"); }
  void B() { log().push_back("B"); }
  void C() { log().push_back("C"); }
  // Schedules the next link of the chain from inside a step.
  void LINK() {
    ++chainSteps;
    schedule<&Probe::LINK>(chainDelay);
  }
  // Schedules from inside a step with a delay no frame is shorter than.
  double nestedDelay = 0.000001;
  void NESTED() {
    log().push_back("NESTED");
    schedule<&Probe::A>(nestedDelay);
  }
  // A handler that schedules a step due at once.
  void ScheduleA() {
    log().push_back(object().name() + ".ScheduleA");
    schedule<&Probe::A>(0);
  }
  void start() override { log().push_back(object().name() + ".start"); }
  void update() override { log().push_back(object().name() + ".update"); }
};

// A host with one root object per name, each carrying a Probe.
struct ProbeScene {
  Host host{HostOptions{}};
  SceneObject add(const std::string& name, SceneObject parent = {}) {
    SceneObject o = host.createObject(name, parent);
    host.addComponent(o, Probe::staticDescriptor());
    return o;
  }
  Probe* probe(SceneObject o) { return o.component<Probe>(); }
};

}  // namespace tobira::testing
