// The mixer: one-shots overlap and the oldest gives way; music follows its object; no device; a
// device opened in the background starts what was played before it was there.
// Built only with the front end, the one part that has SDL.
#ifdef TOBIRA_HAVE_SDL
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "sdl/mixer_audio.h"
#include "sdl_fixture.h"

namespace tobira::sdl::testing {
namespace {

// SDL's dummy driver: a real mixer with nothing to hear, on any machine.
class AudioTest : public ::testing::Test {
 protected:
  // The driver is chosen before each test body builds its MixerAudio, since SDL reads this
  // variable when audio is opened. The final 1 overwrites a value already in the environment.
  void SetUp() override { SDL_setenv("SDL_AUDIODRIVER", "dummy", 1); }
  // Runs after the test body's mixer is gone, so the dummy choice does not carry over to later
  // tests in the same process.
  void TearDown() override { SDL_setenv("SDL_AUDIODRIVER", "", 1); }
  FixtureHost fx;
  // Bound to fx, so it must stay declared after it: members are initialised in declaration order.
  Host& host = *fx.host;
};

TEST_F(AudioTest, OneShotsOverlapAndTheOldestGivesWayWhenAllAreBusy) {
  MixerAudio audio(host.assets(), fx.warnings);
  ASSERT_TRUE(audio.hasDevice()) << fx.warnings.str();
  Sound long_ = host.assets().sound("sounds/long.wav");
  Sound click = host.assets().sound("sounds/click.wav");
  // Takes every effect channel with a clip meant to outlast the test, so the next one-shot finds
  // none free.
  for (int i = 0; i < MixerAudio::kEffectChannels; ++i) audio.playOneShot(long_);
  EXPECT_EQ(Mix_Playing(-1), MixerAudio::kEffectChannels);
  // Music channels come first and effect channels follow, so this index is the first effect
  // channel, the one holding the oldest play. Its chunk serves as the mark of the long clip below.
  Mix_Chunk* longChunk = Mix_GetChunk(MixerAudio::kMusicChannels);
  audio.playOneShot(click);
  EXPECT_EQ(Mix_Playing(-1), MixerAudio::kEffectChannels);
  int clicks = 0;
  // Counts the effect channels that no longer hold the long clip. Exactly one may differ: zero
  // would mean the click was dropped, more that it pushed out several plays.
  for (int ch = MixerAudio::kMusicChannels; ch < MixerAudio::kMusicChannels + MixerAudio::kEffectChannels;
       ++ch)
    clicks += Mix_GetChunk(ch) != longChunk;
  EXPECT_EQ(clicks, 1);
  EXPECT_NE(Mix_GetChunk(MixerAudio::kMusicChannels), longChunk) << "the oldest play gave way";
  for (int ch = 0; ch < MixerAudio::kMusicChannels; ++ch)
    EXPECT_FALSE(Mix_Playing(ch)) << "music channel used";
}

TEST_F(AudioTest, MusicLoopsWhileItsObjectIsShownAndStopsWhenHidden) {
  MixerAudio audio(host.assets(), fx.warnings);
  ASSERT_TRUE(audio.hasDevice());
  SceneObject parent = host.createObject("holder");
  SceneObject bgm = host.createObject("BGM", parent);
  host.data(bgm)->music = host.assets().sound("sounds/long.wav");
  SceneObject quiet = host.createObject("BGM2", parent);  // no clip: silence
  (void)quiet;
  audio.updateMusic(host);
  EXPECT_EQ(Mix_Playing(-1), 1);
  audio.updateMusic(host);
  EXPECT_EQ(Mix_Playing(-1), 1) << "a playing loop is left alone, not started twice";
  // Hides the parent rather than the music object itself, so visibility has to be taken from the
  // whole chain of parents.
  parent.hide();
  audio.updateMusic(host);
  EXPECT_EQ(Mix_Playing(-1), 0);
  parent.show();
  audio.updateMusic(host);
  EXPECT_EQ(Mix_Playing(-1), 1);
  // The object no longer exists at the next update, so its channel must be stopped without finding
  // it in the scene.
  bgm.destroy();
  audio.updateMusic(host);
  EXPECT_EQ(Mix_Playing(-1), 0);
}

// Waits (boundedly) for the background opening to finish, as the window's loop does between frames.
bool finishOpening(MixerAudio& audio, std::atomic<bool>& done) {
  // At most 1000 waits of 10 ms, about 10 s. After a timeout finishOpening() still gives the
  // answer, so a stuck opening fails the caller's check instead of hanging the run.
  for (int i = 0; i < 1000 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return audio.finishOpening();
}

TEST_F(AudioTest, WhatPlaysBeforeTheDeviceOpensInTheBackgroundStartsWithIt) {
  // The Later tag builds the mixer without opening a device; openInBackground() does that further
  // down.
  MixerAudio audio(host.assets(), fx.warnings, MixerAudio::Later{});
  Sound long_ = host.assets().sound("sounds/long.wav");
  audio.pause(true);  // the window went to the background before the device was there
  audio.playOneShot(long_);
  SceneObject bgm = host.createObject("BGM");
  host.data(bgm)->music = long_;
  audio.updateMusic(host);
  EXPECT_FALSE(audio.hasDevice());
  EXPECT_FALSE(audio.finishOpening()) << "not opening yet";

  // Atomic because the callback may set it from another thread while finishOpening polls it.
  std::atomic<bool> done{false};
  audio.openInBackground([&] { done = true; });
  ASSERT_TRUE(finishOpening(audio, done));
  ASSERT_TRUE(audio.hasDevice()) << fx.warnings.str();
  // Mix_Playing counts paused channels as well, so the earlier pause does not lower this number.
  EXPECT_EQ(Mix_Playing(-1), 1) << "the one-shot that waited";
  audio.updateMusic(host);
  EXPECT_EQ(Mix_Playing(-1), 2) << "and the music";
  EXPECT_TRUE(Mix_Playing(0));
  EXPECT_EQ(Mix_Paused(-1), 1) << "paused as asked before the device came: the music starts paused";
  audio.pause(false);
  EXPECT_EQ(Mix_Paused(-1), 0);
  EXPECT_FALSE(audio.finishOpening()) << "once only";
  EXPECT_EQ(fx.warnings.str(), "");
}

TEST(AudioWithoutDeviceTest, PlaysSilentlyAfterOneWarning) {
  SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  FixtureHost fx;
  {
    // The inner block destroys the mixer before the warnings are read, so anything it writes while
    // closing is counted too.
    MixerAudio audio(fx.host->assets(), fx.warnings);
    EXPECT_FALSE(audio.hasDevice());
    audio.playOneShot(fx.host->assets().sound("sounds/click.wav"));
    SceneObject bgm = fx.host->createObject("BGM");
    fx.host->data(bgm)->music = fx.host->assets().sound("sounds/long.wav");
    audio.updateMusic(*fx.host);
  }
  SDL_setenv("SDL_AUDIODRIVER", "", 1);
  std::string w = fx.warnings.str();
  EXPECT_EQ(std::count(w.begin(), w.end(), '\n'), 1) << w;
  EXPECT_NE(w.find("silently"), std::string::npos) << w;
}

TEST(AudioWithoutDeviceTest, OpenedInTheBackgroundPlaysSilentlyAfterOneWarning) {
  SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  FixtureHost fx;
  {
    MixerAudio audio(fx.host->assets(), fx.warnings, MixerAudio::Later{});
    audio.playOneShot(fx.host->assets().sound("sounds/click.wav"));
    std::atomic<bool> done{false};
    audio.openInBackground([&] { done = true; });
    // True reports that the opening has ended, not that it succeeded: hasDevice() is still false
    // on the next line.
    EXPECT_TRUE(finishOpening(audio, done));
    EXPECT_FALSE(audio.hasDevice());
    // One play came before the failed opening and this one comes after it; neither may add a
    // second warning line.
    audio.playOneShot(fx.host->assets().sound("sounds/click.wav"));
  }
  SDL_setenv("SDL_AUDIODRIVER", "", 1);
  std::string w = fx.warnings.str();
  EXPECT_EQ(std::count(w.begin(), w.end(), '\n'), 1) << w;
  EXPECT_NE(w.find("silently"), std::string::npos) << w;
}

}  // namespace
}  // namespace tobira::sdl::testing

#endif  // TOBIRA_HAVE_SDL
