// The logging test component.
#include "probe.h"

namespace tobira::testing {

// Keeps one log in a function-local static, shared by the Probes of the whole process, and
// registers the component with the handlers and steps found by name.
std::vector<std::string>& Probe::log() {
  static std::vector<std::string> entries;
  return entries;
}

void Probe::bind(Binder<Probe>& b) {
  TOBIRA_HANDLER(b, Probe, First);
  TOBIRA_HANDLER(b, Probe, Second);
  TOBIRA_HANDLER(b, Probe, ScheduleA);
  TOBIRA_STEP(b, Probe, A);
  TOBIRA_STEP(b, Probe, B);
  TOBIRA_STEP(b, Probe, C);
  TOBIRA_STEP(b, Probe, LINK);
  TOBIRA_STEP(b, Probe, NESTED);
}

TOBIRA_REGISTER_COMPONENT(Probe)

}  // namespace tobira::testing
