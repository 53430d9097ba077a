// Pending named steps: due time, then scheduling order. Allocates nothing once warmed up.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "host/component.h"
#include "host/time.h"

namespace tobira {

class Scheduler {
 public:
  struct Entry {
    Micros due;
    std::uint64_t seq;
    ComponentRef target;
    int step;  // index in the target type's step table
  };

  Scheduler() {
    heap_.reserve(256);
    held_.reserve(64);
  }
  void add(ComponentRef target, int step, Micros due);
  // While holding, new entries wait beside the heap until release(): the steps a tap's handlers
  // schedule in a frame's input phase run no earlier than the next frame, whatever their delay.
  void hold(bool on) { holding_ = on; }
  void release();
  // Runs every entry due at `now` that was scheduled before this call began. Steps of components
  // that no longer exist are dropped.
  void runDue(Micros now);
  // Drops the entries whose component no longer exists.
  void dropDead();
  void clear() {
    heap_.clear();
    held_.clear();
  }
  std::size_t size() const { return heap_.size() + held_.size(); }
  // When the earliest pending step is due (held ones included), or nothing when none is: how long
  // a front end may sleep.
  std::optional<Micros> nextDue() const;
  const std::vector<Entry>& entries() const { return heap_; }

 private:
  std::vector<Entry> heap_;
  std::vector<Entry> held_;
  bool holding_ = false;
  std::uint64_t nextSeq_ = 0;
};

}  // namespace tobira
