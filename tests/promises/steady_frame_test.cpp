// The idle frame's promises, as counts rather than times so that a busy machine cannot blur
// them: a steady frame of a shipped scene makes no heap allocation and writes nothing to the
// store. This binary replaces the allocator to count; keep other tests out of it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../../bench/alloc_counter.h"
#include "host/host.h"
#include "native/platform.h"
#include "shell/session_record.h"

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
  options.platform = native::platform();
  Host host{std::move(options)};
  host.loadSceneNow(GetParam());
  for (int i = 0; i < kWarmUpFrames; ++i) host.frame();

  const std::uint64_t commits = host.store().commitsWritten();
  const long long before = bench::allocations.load();
  for (int i = 0; i < kMeasuredFrames; ++i) host.frame();
  const long long made = bench::allocations.load() - before;

  EXPECT_EQ(made, 0) << "heap allocations over " << kMeasuredFrames << " idle frames";
  EXPECT_EQ(host.store().commitsWritten() - commits, 0u)
      << "store commits over " << kMeasuredFrames << " idle frames";
}

INSTANTIATE_TEST_SUITE_P(ShippedScenes, SteadyFrame, ::testing::Values("TitleScene", "GameScene"));

// A recorded session's idle frames keep the promise: counting them, writing a frame rate that
// changed and flushing the record each second make no heap allocation.
TEST(RecordedFrame, AllocatesNothing) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("tobira_recorded_frame_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    HostOptions options;
    options.contentDir = std::string(TOBIRA_SOURCE_DIR) + "/content";
    options.savePath = (dir / "save.db").string();
    options.platform = native::platform();
    Host host{std::move(options)};
    std::ofstream file(dir / "session.tscript");
    SessionRecord record(file);
    record.launch(host, "GameScene");
    host.loadSceneNow("GameScene");
    for (int i = 0; i < 600; ++i) record.frame(host, 16'667);

    const long long before = bench::allocations.load();
    // Frames of a window's real lengths: every other one a little shorter, so a rate is written
    // at each, and three seconds of them, so the record is flushed too.
    for (int i = 0; i < 180; ++i) {
      record.deliverTaps(host);
      record.frame(host, i % 2 ? 16'667 : 16'512);
    }
    const long long made = bench::allocations.load() - before;
    EXPECT_EQ(made, 0) << "heap allocations over 180 recorded idle frames";
    record.finish(host);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tobira
