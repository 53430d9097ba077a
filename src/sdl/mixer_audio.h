// Sound through SDL_mixer: overlapping one-shot plays and the music of shown music objects.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "host/host.h"

struct Mix_Chunk;
struct SDL_Thread;

namespace tobira::sdl {

class MixerAudio : public AudioOut {
 public:
  // Opens the audio device; without one, everything plays silently after one warning.
  MixerAudio(AssetLibrary& assets, std::ostream& warnings);
  // Opens nothing until openInBackground: what is played meanwhile waits for the device.
  struct Later {};
  MixerAudio(AssetLibrary& assets, std::ostream& warnings, Later);
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  // Overlaps what already plays; when every channel is busy the oldest play gives way.
  void playOneShot(Sound clip) override;
  // Every frame: each music object active in the hierarchy loops its clip, the others stop.
  void updateMusic(const Host& host);
  void pause(bool paused);
  bool hasDevice() const { return open_; }

  // Opening a device can take longer than drawing the first frame: a thread opens it and calls
  // `done` there when it is over. Call it once SDL's video is up (SDL sets up its subsystems one
  // at a time).
  void openInBackground(std::function<void()> done);
  // Between frames: true once, when the worker has just finished. The one-shots that waited are
  // playing then, and music is to be matched again (updateMusic).
  bool finishOpening();

  static constexpr int kMusicChannels = 4;
  static constexpr int kEffectChannels = 24;

 private:
  struct Track {
    std::uint32_t object = kNoObject, generation = 0;
    int clip = 0;
  };
  Mix_Chunk* chunk(Sound clip);
  void collect(const Host& host, std::uint32_t index);
  // Opens the device: true, or false with the warning to give.
  bool open(std::string* warning);

  AssetLibrary& assets_;
  std::ostream& warnings_;
  bool open_ = false;
  bool paused_ = false;
  bool awaiting_ = false;       // made Later and not opened yet: plays wait
  std::vector<Sound> waiting_;  // one-shots played meanwhile, oldest first
  SDL_Thread* opener_ = nullptr;
  std::function<void()> done_;
  std::atomic<bool> opened_{false};  // the opener is done: what it set below may be read
  bool initedSdlAudio_ = false;
  bool deviceOk_ = false;
  std::string openWarning_;
  bool warnedMusicChannels_ = false;
  std::unordered_map<int, Mix_Chunk*> chunks_;
  std::unordered_set<int> failed_;
  std::array<std::uint64_t, kEffectChannels> started_{};  // play serial, by effect channel
  std::uint64_t plays_ = 0;
  std::array<Track, kMusicChannels> playing_{};  // by music channel
  std::array<Track, kMusicChannels> wanted_{};
  std::array<Sound, kMusicChannels> wantedClips_{};
  int wantedCount_ = 0;
};

}  // namespace tobira::sdl
