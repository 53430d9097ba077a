// The idle frame's promises, as counts rather than times so that a busy machine cannot blur
// them: a steady frame of a shipped scene makes no heap allocation and writes nothing to the
// store. This binary replaces the global operator new to count; keep other tests out of it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

#include "host/host.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long long> allocations{0};
}  // namespace

void* operator new(std::size_t n) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  return operator new(n);
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace tobira {
namespace {

// Long enough for the scene's start, its first saves and its opening fades to be over.
constexpr int kWarmUpFrames = 600;
constexpr int kMeasuredFrames = 600;

class SteadyFrame : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("tobira_steady_frame_" + std::to_string(::getpid()) + "_" + GetParam());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};

TEST_P(SteadyFrame, AllocatesNothingAndWritesNothing) {
  HostOptions options;
  options.contentDir = std::string(TOBIRA_SOURCE_DIR) + "/content";
  options.savePath = (dir_ / "save.db").string();
  Host host{std::move(options)};
  host.loadSceneNow(GetParam());
  for (int i = 0; i < kWarmUpFrames; ++i) host.frame();

  const std::uint64_t commits = host.store().commitsWritten();
  allocations = 0;
  counting = true;
  for (int i = 0; i < kMeasuredFrames; ++i) host.frame();
  counting = false;

  EXPECT_EQ(allocations.load(), 0) << "heap allocations over " << kMeasuredFrames << " idle frames";
  EXPECT_EQ(host.store().commitsWritten() - commits, 0u)
      << "store commits over " << kMeasuredFrames << " idle frames";
}

INSTANTIATE_TEST_SUITE_P(ShippedScenes, SteadyFrame, ::testing::Values("TitleScene", "GameScene"));

}  // namespace
}  // namespace tobira
