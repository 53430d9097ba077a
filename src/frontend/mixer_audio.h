// Sound through SDL_mixer: overlapping one-shot plays and the music of shown music objects.
#pragma once
#include <array>
#include <cstdint>
#include <ostream>
#include <unordered_map>
#include <unordered_set>

#include "host/host.h"

struct Mix_Chunk;

namespace tobira::frontend {

class MixerAudio : public AudioOut {
 public:
  // Opens the audio device; without one, everything plays silently after one warning.
  MixerAudio(AssetLibrary& assets, std::ostream& warnings);
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  // Overlaps what already plays; when every channel is busy the oldest play gives way.
  void playOneShot(Sound clip) override;
  // Every frame: each music object active in the hierarchy loops its clip, the others stop.
  void updateMusic(const Host& host);
  void pause(bool paused);
  bool hasDevice() const { return open_; }

  static constexpr int kMusicChannels = 4;
  static constexpr int kEffectChannels = 24;

 private:
  struct Track {
    std::uint32_t object = kNoObject, generation = 0;
    int clip = 0;
  };
  Mix_Chunk* chunk(Sound clip);
  void collect(const Host& host, std::uint32_t index);

  AssetLibrary& assets_;
  std::ostream& warnings_;
  bool open_ = false;
  bool initedSdlAudio_ = false;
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

}  // namespace tobira::frontend
