// SDL_mixer channels: the first few loop music, the rest play one-shots.
#include "sdl/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#endif

namespace tobira::sdl {
namespace {
constexpr int kEffectsGroup = 1;

// ALSA prints its own lines for every device it probes and does not find; the game's one warning
// says all a player needs. SDL loads ALSA at run time, so its error handler is reached the same way:
// the library stays loaded, so the handler holds when SDL opens it in turn.
#if defined(__linux__) && !defined(__ANDROID__)
void silent(const char*, int, const char*, int, const char*, ...) {}
#endif

void quietAlsa() {
#if defined(__linux__) && !defined(__ANDROID__)
  static const bool done = [] {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return true;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set) set(silent);
    return true;
  }();
  (void)done;
#endif
}
}  // namespace

MixerAudio::MixerAudio(AssetLibrary& assets, std::ostream& warnings) : assets_(assets), warnings_(warnings) {
  chunks_.reserve(128);
  std::string warning;
  open_ = open(&warning);
  if (!open_) warnings_ << warning;
}

MixerAudio::MixerAudio(AssetLibrary& assets, std::ostream& warnings, Later)
    : assets_(assets), warnings_(warnings) {
  chunks_.reserve(128);
  waiting_.reserve(kEffectChannels);
  awaiting_ = true;
}

bool MixerAudio::open(std::string* warning) {
  quietAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    *warning = std::string("warning: no audio (") + SDL_GetError() + "); the game plays silently\n";
    return false;
  }
  initedSdlAudio_ = true;
  if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    *warning = std::string("warning: no audio device (") + Mix_GetError() + "); the game plays silently\n";
    return false;
  }
  Mix_AllocateChannels(kMusicChannels + kEffectChannels);
  // Reserved channels are never picked for one-shots, so a burst of plays cannot cut the music.
  Mix_ReserveChannels(kMusicChannels);
  Mix_GroupChannels(kMusicChannels, kMusicChannels + kEffectChannels - 1, kEffectsGroup);
  return true;
}

void MixerAudio::openInBackground(std::function<void()> done) {
  if (!awaiting_ || opener_) return;
  done_ = std::move(done);
  // An SDL thread, so that SDL frees what it keeps for the thread (its error text) when it ends.
  opener_ = SDL_CreateThread(
      [](void* self) {
        auto* a = static_cast<MixerAudio*>(self);
        a->deviceOk_ = a->open(&a->openWarning_);
        a->opened_ = true;
        if (a->done_) a->done_();
        return 0;
      },
      "audio open", this);
  if (!opener_) {
    openWarning_ = std::string("warning: no audio (") + SDL_GetError() + "); the game plays silently\n";
    opened_ = true;
  }
}

bool MixerAudio::finishOpening() {
  if (!awaiting_ || !opened_) return false;
  if (opener_) SDL_WaitThread(opener_, nullptr);
  opener_ = nullptr;
  open_ = deviceOk_;
  awaiting_ = false;
  if (!open_) {
    warnings_ << openWarning_;
    waiting_.clear();
    return true;
  }
  for (Sound clip : waiting_) playOneShot(clip);
  waiting_.clear();
  if (paused_) Mix_Pause(-1);
  return true;
}

MixerAudio::~MixerAudio() {
  if (opener_) {
    SDL_WaitThread(opener_, nullptr);
    open_ = deviceOk_;
  }
  if (awaiting_ && opened_ && !open_) warnings_ << openWarning_;
  if (open_) {
    Mix_HaltChannel(-1);
    for (auto& [id, c] : chunks_) Mix_FreeChunk(c);
    Mix_CloseAudio();
  }
  if (initedSdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudio::chunk(Sound clip) {
  auto it = chunks_.find(clip.id());
  if (it != chunks_.end()) return it->second;
  if (failed_.count(clip.id())) return nullptr;
  Mix_Chunk* c = Mix_LoadWAV(assets_.fullPath(clip.path()).c_str());
  if (!c) {
    warnings_ << "warning: sound " << clip.path() << " cannot be loaded: " << Mix_GetError() << "\n";
    failed_.insert(clip.id());
    return nullptr;
  }
  chunks_.emplace(clip.id(), c);
  return c;
}

void MixerAudio::playOneShot(Sound clip) {
  if (clip.none()) return;
  if (!open_) {
    if (!awaiting_) return;
    // The sound starts with the device; when too many wait, the oldest gives way as on channels.
    if (waiting_.size() == static_cast<std::size_t>(kEffectChannels)) waiting_.erase(waiting_.begin());
    waiting_.push_back(clip);
    return;
  }
  Mix_Chunk* c = chunk(clip);
  if (!c) return;
  int ch = Mix_GroupAvailable(kEffectsGroup);
  if (ch < 0) {
    // SDL_mixer's own oldest is by millisecond and ties within a burst; keep our own order.
    std::uint64_t oldest = UINT64_MAX;
    for (int i = 0; i < kEffectChannels; ++i) {
      std::uint64_t started = started_[static_cast<std::size_t>(i)];
      if (started < oldest) oldest = started, ch = kMusicChannels + i;
    }
    Mix_HaltChannel(ch);
  }
  if (Mix_PlayChannel(ch, c, 0) >= 0) started_[static_cast<std::size_t>(ch - kMusicChannels)] = ++plays_;
}

void MixerAudio::collect(const Host& host, std::uint32_t index) {
  const ObjectData* d = host.data(host.handle(index));
  if (!d || !d->active) return;
  if (d->music) {
    if (wantedCount_ < kMusicChannels) {
      wanted_[static_cast<std::size_t>(wantedCount_)] = Track{index, d->generation, d->music.id()};
      wantedClips_[static_cast<std::size_t>(wantedCount_)] = d->music;
      ++wantedCount_;
    } else if (!warnedMusicChannels_) {
      warnedMusicChannels_ = true;
      warnings_ << "warning: more than " << kMusicChannels << " music objects shown at once; " << d->name
                << " stays silent\n";
    }
  }
  for (std::uint32_t child : d->children) collect(host, child);
}

void MixerAudio::updateMusic(const Host& host) {
  if (!open_) return;
  wantedCount_ = 0;
  for (std::uint32_t root : host.roots()) collect(host, root);
  auto same = [](const Track& a, const Track& b) {
    return a.object == b.object && a.generation == b.generation && a.clip == b.clip;
  };
  // Stop what is no longer wanted (hidden, destroyed, or its clip changed).
  for (std::size_t ch = 0; ch < playing_.size(); ++ch) {
    if (playing_[ch].object == kNoObject) continue;
    bool keep = false;
    for (int w = 0; w < wantedCount_; ++w)
      keep = keep || same(playing_[ch], wanted_[static_cast<std::size_t>(w)]);
    if (!keep) {
      Mix_HaltChannel(static_cast<int>(ch));
      playing_[ch] = Track{};
    }
  }
  // Start what is newly wanted on a free music channel.
  for (int w = 0; w < wantedCount_; ++w) {
    const Track& t = wanted_[static_cast<std::size_t>(w)];
    bool already = false;
    for (const Track& p : playing_) already = already || same(p, t);
    if (already) continue;
    for (std::size_t ch = 0; ch < playing_.size(); ++ch) {
      if (playing_[ch].object != kNoObject) continue;
      Mix_Chunk* c = chunk(wantedClips_[static_cast<std::size_t>(w)]);
      if (c && Mix_PlayChannel(static_cast<int>(ch), c, -1) >= 0) playing_[ch] = t;
      break;
    }
  }
}

void MixerAudio::pause(bool paused) {
  paused_ = paused;
  if (!open_) return;
  if (paused)
    Mix_Pause(-1);
  else
    Mix_Resume(-1);
}

}  // namespace tobira::sdl
