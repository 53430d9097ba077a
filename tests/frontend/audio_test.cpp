// The mixer: one-shots overlap and the oldest gives way; music follows its object; no device.
// Built only with the front end, the one part that has SDL.
#ifdef TOBIRA_HAVE_FRONTEND
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include "frontend/mixer_audio.h"
#include "frontend_fixture.h"

namespace tobira::frontend::testing {
namespace {

// SDL's dummy driver: a real mixer with nothing to hear, on any machine.
class AudioTest : public ::testing::Test {
 protected:
  // Runs before the test body, where MixerAudio is built, so the driver is chosen by the time the
  // device is opened. The 1 replaces a value already in the environment.
  void SetUp() override { SDL_setenv("SDL_AUDIODRIVER", "dummy", 1); }
  void TearDown() override { SDL_setenv("SDL_AUDIODRIVER", "", 1); }
  FixtureHost fx;
  // Refers into fx, so it must be declared after it: members are initialised in declaration order.
  Host& host = *fx.host;
};

TEST_F(AudioTest, OneShotsOverlapAndTheOldestGivesWayWhenAllAreBusy) {
  MixerAudio audio(host.assets(), fx.warnings);
  ASSERT_TRUE(audio.hasDevice()) << fx.warnings.str();
  Sound long_ = host.assets().sound("sounds/long.wav");
  Sound click = host.assets().sound("sounds/click.wav");
  // Fills every effect channel. The clip has to be long enough that all of them are still busy
  // when the click comes.
  for (int i = 0; i < MixerAudio::kEffectChannels; ++i) audio.playOneShot(long_);
  EXPECT_EQ(Mix_Playing(-1), MixerAudio::kEffectChannels);
  // Effect channels start right after the music channels, so this is the first of them and holds
  // the oldest play. Its chunk is the mark the later checks compare with.
  Mix_Chunk* longChunk = Mix_GetChunk(MixerAudio::kMusicChannels);
  audio.playOneShot(click);
  EXPECT_EQ(Mix_Playing(-1), MixerAudio::kEffectChannels);
  int clicks = 0;
  // Counts the effect channels that no longer hold the long clip. Exactly one may differ, or the
  // click took more than one place.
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
  // Hides the parent and not the BGM object itself, so the music has to follow visibility
  // inherited from above.
  parent.hide();
  audio.updateMusic(host);
  EXPECT_EQ(Mix_Playing(-1), 0);
  parent.show();
  audio.updateMusic(host);
  EXPECT_EQ(Mix_Playing(-1), 1);
  // Destroyed while its loop plays, so the mixer has to stop a channel whose object no longer
  // exists.
  bgm.destroy();
  audio.updateMusic(host);
  EXPECT_EQ(Mix_Playing(-1), 0);
}

// Uses plain TEST because the AudioTest fixture would select the dummy driver, which does open.
TEST(AudioWithoutDeviceTest, PlaysSilentlyAfterOneWarning) {
  SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  FixtureHost fx;
  {
    // The inner scope ends the mixer before the warnings are read, so anything its destructor
    // wrote would be counted too.
    MixerAudio audio(fx.host->assets(), fx.warnings);
    EXPECT_FALSE(audio.hasDevice());
    // Tries both an effect and music without a device; neither may add a second warning.
    audio.playOneShot(fx.host->assets().sound("sounds/click.wav"));
    SceneObject bgm = fx.host->createObject("BGM");
    fx.host->data(bgm)->music = fx.host->assets().sound("sounds/long.wav");
    audio.updateMusic(*fx.host);
  }
  SDL_setenv("SDL_AUDIODRIVER", "", 1);
  std::string w = fx.warnings.str();
  // Counts line ends, so one warning has to be exactly one line.
  EXPECT_EQ(std::count(w.begin(), w.end(), '\n'), 1) << w;
  EXPECT_NE(w.find("silently"), std::string::npos) << w;
}

}  // namespace
}  // namespace tobira::frontend::testing

#endif  // TOBIRA_HAVE_FRONTEND
