// Writing a session as a scene script.
#include "shell/session_record.h"

#include <algorithm>
#include <iomanip>

#include "game/player_state.h"

namespace tobira {
namespace {

constexpr Micros kDefaultFrame = 16'667;  // `fps 60`, a script's default
constexpr Micros kFlushEvery = 1'000'000;

// A field named "Component.field" of the kind asked, when the scene has the component and it has
// the field.
const void* field(Host& host, std::string_view ref, FieldKind kind) {
  const std::size_t dot = ref.find('.');
  if (dot == std::string_view::npos) return nullptr;
  std::string error;
  Component* c = host.findComponent(ref.substr(0, dot), &error);
  if (!c) return nullptr;
  const FieldInfo* f = c->descriptor().findField(ref.substr(dot + 1));
  if (!f || f->kind != kind) return nullptr;
  return f->address(*c);
}

// A script word: quoted when it holds anything but plain characters.
std::string word(const std::string& s) {
  bool plain = !s.empty();
  for (char c : s)
    if (c == ' ' || c == '"' || c == '\\' || c == '#' || static_cast<unsigned char>(c) < 0x21) plain = false;
  if (plain) return s;
  std::string q = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') q += '\\';
    q += c;
  }
  return q + "\"";
}

}  // namespace

SessionRecord::SessionRecord(std::ostream& out) : out_(out) {
  taps_.reserve(16);
}

void SessionRecord::launch(Host& host, const std::string& scene) {
  out_ << "# A play session, recorded by `tobira play --record`: the save it started from, every tap\n"
          "# at its canvas point and the frames between them at the lengths they ran.\n"
          "store clear\n";
  std::vector<std::pair<std::string, int>> rows;
  host.store().forEach([&](std::string_view k, int v) { rows.emplace_back(std::string(k), v); });
  std::sort(rows.begin(), rows.end());
  for (const auto& [k, v] : rows) out_ << "store set " << word(k) << " " << v << "\n";
  out_ << "launch " << word(scene) << "\n";
  dt_ = kDefaultFrame;
  flush();
}

void SessionRecord::endRun() {
  if (run_ > 0) out_ << "frames " << run_ << "\n";
  run_ = 0;
}

void SessionRecord::flush() {
  endRun();
  out_.flush();
  unflushed_ = 0;
}

void SessionRecord::deliverTaps(Host& host) {
  taps_.clear();
  host.takeQueuedTaps(&taps_);
  if (taps_.empty()) return;
  endRun();
  // The back key's taps are the last queued: it queues its own after whatever the pointer did.
  const std::size_t firstBack =
      taps_.size() - std::min<std::size_t>(static_cast<std::size_t>(backs_), taps_.size());
  for (std::size_t i = 0; i < taps_.size(); ++i) {
    out_ << "tapat " << std::setprecision(9) << taps_[i].x << " " << taps_[i].y
         << (i >= firstBack ? "  # back key" : "") << "\n";
    host.tap(taps_[i]);
  }
  backs_ = 0;
  flush();
}

void SessionRecord::frame(Host& host, Micros dt) {
  // A frame of no time cannot be written as a frame rate: it becomes one of a microsecond.
  dt = std::max<Micros>(dt, 1);
  if (dt != dt_) {
    endRun();
    out_ << "fps " << std::setprecision(17) << 1e6 / static_cast<double>(dt) << "\n";
    dt_ = dt;
  }
  host.frame(dt);
  ++run_;
  unflushed_ += dt;
  if (unflushed_ >= kFlushEvery) flush();
}

void SessionRecord::finish(Host& host) {
  closeInto(host, out_);
  out_.flush();
}

void SessionRecord::closeInto(Host& host, std::ostream& out) {
  flush();
  out << "# The session ended here.\n";
  out << "expect scene " << word(host.currentScene()) << "\n";
  if (const void* view = field(host, game::kViewField, FieldKind::Text))
    out << "expect view " << word(*static_cast<const std::string*>(view)) << "\n";
  if (const void* selected = field(host, game::kSelectedItemField, FieldKind::Int))
    out << "expect " << game::kSelectedItemField << " " << *static_cast<const int*>(selected) << "\n";
  std::vector<std::pair<std::string, int>> rows;
  host.store().forEach([&](std::string_view k, int v) { rows.emplace_back(std::string(k), v); });
  std::sort(rows.begin(), rows.end());
  for (const auto& [k, v] : rows) out << "expect store " << word(k) << " " << v << "\n";
}

}  // namespace tobira
