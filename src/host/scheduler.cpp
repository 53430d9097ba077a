// The pending-step heap: earliest due first, ties in scheduling order.
#include "host/scheduler.h"

#include <algorithm>

namespace tobira {

namespace {
// std heap functions keep the greatest on top; "greater" puts the earliest there.
bool later(const Scheduler::Entry& a, const Scheduler::Entry& b) {
  return a.due != b.due ? a.due > b.due : a.seq > b.seq;
}
}  // namespace

void Scheduler::add(ComponentRef target, int step, Micros due) {
  if (holding_) {
    held_.push_back(Entry{due, nextSeq_++, target, step});
    return;
  }
  heap_.push_back(Entry{due, nextSeq_++, target, step});
  std::push_heap(heap_.begin(), heap_.end(), later);
}

void Scheduler::release() {
  for (const Entry& e : held_) {
    heap_.push_back(e);
    std::push_heap(heap_.begin(), heap_.end(), later);
  }
  held_.clear();
}

void Scheduler::runDue(Micros now) {
  // Entries added from here on wait for a later frame. They can never sort before an eligible
  // entry: their due time is at least `now`, and ties go by sequence.
  const std::uint64_t phaseStart = nextSeq_;
  while (!heap_.empty()) {
    const Entry& top = heap_.front();
    if (top.due > now || top.seq >= phaseStart) break;
    Entry e = top;
    std::pop_heap(heap_.begin(), heap_.end(), later);
    heap_.pop_back();
    Component* c = e.target.get();
    if (!c) continue;
    const auto& steps = c->descriptor().steps();
    if (e.step < 0 || static_cast<std::size_t>(e.step) >= steps.size()) continue;
    steps[static_cast<std::size_t>(e.step)].invoke(*c);
  }
}

std::optional<Micros> Scheduler::nextDue() const {
  std::optional<Micros> due;
  if (!heap_.empty()) due = heap_.front().due;
  for (const Entry& e : held_) due = due ? std::min(*due, e.due) : e.due;
  return due;
}

void Scheduler::dropDead() {
  auto dead = [](const Entry& e) { return !e.target; };
  auto it = std::remove_if(heap_.begin(), heap_.end(), dead);
  if (it == heap_.end()) return;
  heap_.erase(it, heap_.end());
  std::make_heap(heap_.begin(), heap_.end(), later);
}

}  // namespace tobira
