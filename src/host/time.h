// The host clock: integer microseconds since the start of the current run.
#pragma once
#include <cmath>
#include <cstdint>

namespace tobira {

using Micros = std::int64_t;

inline Micros secondsToMicros(double seconds) {
  return static_cast<Micros>(std::llround(seconds * 1e6));
}
inline double microsToSeconds(Micros us) {
  return static_cast<double>(us) / 1e6;
}

}  // namespace tobira
