#include "engine/audio/audio_server.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/log.h"

namespace eng {

VolumeLevel volume_curve(double v) {
  if (!(v > 0.001)) return {true, -80.0f};
  return {false, static_cast<float>(80.0 * std::log10(std::min(v, 1.0)))};
}

float db_to_gain(float db) {
  if (!(db > -144.0f)) return 0.0f;  // also NaN
  return std::pow(10.0f, std::min(db, 24.0f) / 20.0f);
}

void PeakLimiter::set_rate(int sample_rate) {
  rate_ = sample_rate > 0 ? sample_rate : 48000;
  hold_frames_ = static_cast<int>(kHoldSeconds * rate_);
  release_ = static_cast<float>(std::exp(-1.0 / (kReleaseSeconds * rate_)));
}

void PeakLimiter::process(float* s, int frames) {
  // Within this of the ceiling the mix counts as still loud and the hold is
  // renewed: a steady loud chord keeps one gain instead of rippling with
  // every cycle.
  constexpr float kNear = kCeiling * 0.9f;
  // The state is the distance below unity gain: released as a float gain,
  // 1 - (1 - g) * r stalls about 1e-4 short of 1 once the step falls under
  // half an ulp, and audio would never pass untouched again.
  constexpr float kSnap = 1e-5f;
  float cut = cut_;
  int hold = hold_left_;
  for (int i = 0; i < frames; ++i, s += 2) {
    const float peak = std::max(std::abs(s[0]), std::abs(s[1]));
    if (cut == 0.0f && peak <= kCeiling) continue;  // the common case; NaN goes on
    if (!(peak <= std::numeric_limits<float>::max())) {
      s[0] = s[1] = 0.0f;
      continue;
    }
    if (cut > 0.0f) {
      if (hold > 0) {
        --hold;
      } else {
        cut *= release_;
        if (cut < kSnap) cut = 0.0f;
      }
    }
    float g = 1.0f - cut;
    if (peak * g > kCeiling) {
      g = kCeiling / peak;
      cut = 1.0f - g;
    }
    if (peak * g > kNear) hold = hold_frames_;
    s[0] *= g;
    s[1] *= g;
  }
  cut_ = cut;
  hold_left_ = hold;
}

int64_t advance_position(uint64_t& p, uint64_t step, uint64_t lim, int64_t frames) {
  if (frames <= 0 || p >= lim) return 0;
  // The plain loop steps while p < lim: ceil((lim - p) / step) steps at most.
  int64_t n = std::min<int64_t>(frames, static_cast<int64_t>((lim - p + step - 1) / step));
  p += static_cast<uint64_t>(n) * step;
  return n;
}

// One playing sound. Frames come from the decoder into a small sliding
// window, so decoded and streamed sounds share one resampler and a loop is
// just the decoder starting over inside the window: the frame after the last
// one is the first one, with nothing inserted or dropped.
struct AudioServer::Voice {
  static constexpr int kWindow = 1024;
  static constexpr double kOne = 4294967296.0, kInvOne = 1.0 / kOne;
  static constexpr uint64_t kFrac = 0xffffffffu;

  VoiceId id = 0;
  SoundRef sound;
  std::unique_ptr<SoundDecoder> decoder;
  int channels = 1;
  int source_rate = 0;
  bool loop = false;
  int bus = 0;
  float pitch = 1;
  float volume_gain = 1;
  // A later copy of a sound started in the same frame keeps its own offset
  // through volume and pitch changes.
  float copy_gain = 1, copy_pitch = 1;

  // Window of decoded frames: absolute frame index of win[0] and its length.
  // One spare frame holds the silence after a sound's end, so the last frame
  // interpolates towards zero. Written before it is read, so a new voice
  // does not pay for zeroing it.
  std::unique_ptr<float[]> win;
  int64_t win_start = 0;
  int win_len = 0;
  bool end_known = false;
  int64_t end_frame = 0;
  // Absolute source frame, grows across loops; the fraction is fixed point
  // so moving on without rendering is one multiply, exactly where rendering
  // would have left it.
  int64_t pos = 0;
  uint32_t pos_frac = 0;

  float gain = 0;
  float ramp_target = 0;
  float ramp_step = 0;
  int ramp_left = 0;
  bool started = false;
  bool stopping = false;
  bool done = false;

  int64_t win_end() const { return win_start + win_len; }

  // Appends decoded frames; false when nothing more will ever come.
  // Unheard (a headless pump, which never renders that voice later), the
  // frames are only counted.
  bool decode_more(bool heard) {
    int space = kWindow - win_len;
    if (space <= 0 || end_known) return !end_known;
    float* at = win.get() + size_t(win_len) * channels;
    auto take = [&] { return heard ? decoder->read(at, space) : decoder->skip(at, space); };
    int got = take();
    if (got == 0 && loop && decoder->rewind()) got = take();
    if (got > 0) {
      win_len += got;
      return true;
    }
    end_known = true;
    end_frame = win_end();
    std::fill(at, at + channels, 0.0f);
    ++win_len;
    return false;
  }

  // Makes frames i and i+1 available unless the sound ends before them.
  void refill(int64_t i, bool heard) {
    while (i + 1 >= win_end() && !end_known) {
      int64_t from = std::min(i, win_end());
      int keep = static_cast<int>(win_end() - from);
      if (keep > 0 && from > win_start)
        std::memmove(win.get(), win.get() + size_t(from - win_start) * channels,
                     sizeof(float) * size_t(keep) * channels);
      win_start = from;
      win_len = keep;
      decode_more(heard);
    }
  }

  // With `out` null the voice only moves on (a headless pump): position,
  // ramps and the end come out exactly as when rendering.
  void render(float* out, int frames, float target, double rate_ratio) {
    const uint64_t step =
        std::max<uint64_t>(1, static_cast<uint64_t>(std::llround(rate_ratio * kOne)));
    if (out)
      render_to<true>(out, frames, target, step);
    else
      render_to<false>(out, frames, target, step);
  }

  template <bool kOut>
  void render_to(float* out, int frames, float target, uint64_t step) {
    if (!started) {
      gain = ramp_target = target;
      started = true;
    } else if (target != ramp_target) {
      ramp_target = target;
      ramp_left = kRampFrames;
      ramp_step = (target - gain) / kRampFrames;
    }
    int n = 0;
    while (n < frames) {
      int64_t i = pos;
      if (end_known && i >= end_frame) {
        done = true;
        return;
      }
      if (i + 1 >= win_end()) {
        refill(i, kOut);
        if (i + 1 >= win_end()) {  // only the end silence is left
          done = true;
          return;
        }
      }
      const float* w = win.get();
      // Position within the window, 32.32 fixed point.
      uint64_t p = (static_cast<uint64_t>(pos - win_start) << 32) | pos_frac;
      const int lim = win_len - 1;
      const uint64_t lim_p = static_cast<uint64_t>(lim) << 32;
      if constexpr (!kOut) {
        for (; n < frames && ramp_left > 0; ++n) {
          if (p >= lim_p) break;
          gain = --ramp_left ? gain + ramp_step : ramp_target;
          p += step;
        }
        if (ramp_left == 0) n += static_cast<int>(advance_position(p, step, lim_p, frames - n));
      } else if (channels == 1) {
        float* o = out + size_t(n) * 2;
        for (; n < frames; ++n, o += 2) {
          if (p >= lim_p) break;
          const size_t k = static_cast<size_t>(p >> 32);
          const float f = static_cast<float>(static_cast<double>(p & kFrac) * kInvOne);
          float s = w[k] + (w[k + 1] - w[k]) * f;
          if (ramp_left > 0) gain = --ramp_left ? gain + ramp_step : ramp_target;
          o[0] += s * gain;
          o[1] += s * gain;
          p += step;
        }
      } else {
        float* o = out + size_t(n) * 2;
        for (; n < frames; ++n, o += 2) {
          if (p >= lim_p) break;
          const size_t k = static_cast<size_t>(p >> 32);
          const float f = static_cast<float>(static_cast<double>(p & kFrac) * kInvOne);
          const float* a = w + k * 2;
          float l = a[0] + (a[2] - a[0]) * f;
          float r = a[1] + (a[3] - a[1]) * f;
          if (ramp_left > 0) gain = --ramp_left ? gain + ramp_step : ramp_target;
          o[0] += l * gain;
          o[1] += r * gain;
          p += step;
        }
      }
      pos = win_start + static_cast<int64_t>(p >> 32);
      pos_frac = static_cast<uint32_t>(p & kFrac);
      if (stopping && ramp_left == 0 && gain == 0.0f) {
        done = true;
        return;
      }
    }
    // Reports the end in the same block that rendered the last frame.
    if (end_known && pos >= end_frame) done = true;
  }
};

AudioServer& AudioServer::instance() {
  static AudioServer* server = new AudioServer();
  return *server;
}

AudioServer::AudioServer(int sample_rate) : rate_(sample_rate > 0 ? sample_rate : kDefaultRate) {
  buses_.push_back(std::make_unique<Bus>("Master"));
  bus_gain_.resize(1);
  voices_.reserve(kMaxVoices);
}

AudioServer::~AudioServer() { close_device(); }

bool AudioServer::open_device() {
  if (device_) return true;
  log::QuietLibraries quiet;  // ALSA's lines while it looks for a card, unless --verbose
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      log::warn(std::string("audio: no audio driver (") + SDL_GetError() + "); sound is off");
      return false;
    }
    sdl_audio_inited_ = true;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  if (driver && std::strcmp(driver, "dummy") == 0) {
    // The dummy driver pulls on wall-clock time, which would make headless
    // runs depend on machine speed.
    log::info("audio: dummy driver, mixer not pulled");
    close_device();
    return false;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = kDefaultRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &AudioServer::sdl_callback;
  want.userdata = this;
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    log::warn(std::string("audio: cannot open the output device (") + SDL_GetError() +
              "); sound is off");
    close_device();
    return false;
  }
  rate_ = have.freq;
  log::tagged("audio", std::string(driver ? driver : "?") + " " + std::to_string(have.freq) +
                           " Hz, " + std::to_string(have.samples) + " frames per callback");
  SDL_PauseAudioDevice(device_, is_paused() ? 1 : 0);
  return true;
}

void AudioServer::close_device() {
  if (device_) SDL_CloseAudioDevice(device_);
  device_ = 0;
  if (sdl_audio_inited_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  sdl_audio_inited_ = false;
}

void AudioServer::sdl_callback(void* self, uint8_t* stream, int len) {
  static_cast<AudioServer*>(self)->mix(reinterpret_cast<float*>(stream),
                                       len / int(sizeof(float) * 2));
}

void AudioServer::mix(float* out, int frames) {
  if (frames <= 0) return;
  if (out) std::fill(out, out + size_t(frames) * 2, 0.0f);
  if (paused_.load(std::memory_order_relaxed)) return;
  std::lock_guard lock(mutex_);
  const float master = buses_[0]->gain();
  bus_gain_[0] = master;
  for (size_t b = 1; b < buses_.size(); ++b) bus_gain_[b] = buses_[b]->gain() * master;
  const double out_rate = rate_.load(std::memory_order_relaxed);
  for (auto& v : voices_) {
    if (v->done) continue;
    float target = v->stopping ? 0.0f : v->volume_gain * bus_gain_[size_t(v->bus)];
    v->render(out, frames, target, v->pitch * v->source_rate / out_rate);
    if (v->done) stops_.fetch_add(1, std::memory_order_release);
  }
  if (out) {
    if (limiter_.rate() != int(out_rate)) limiter_.set_rate(int(out_rate));
    limiter_.process(out, frames);
  }
  frames_mixed_ += frames;
}

void AudioServer::set_paused(bool paused) {
  paused_.store(paused, std::memory_order_relaxed);
  if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void AudioServer::pump(double seconds) {
  if (device_ || seconds <= 0 || is_paused()) return;
  pump_debt_ += seconds * sample_rate();
  // In the same blocks as before, so every voice ends on the same frame;
  // nothing is rendered, since nobody hears it.
  constexpr int kChunk = 1024;
  while (pump_debt_ >= 1.0) {
    int n = static_cast<int>(std::min<double>(kChunk, pump_debt_));
    mix(nullptr, n);
    pump_debt_ -= n;
  }
}

int AudioServer::bus_index_locked(std::string_view name) const {
  for (size_t i = 0; i < buses_.size(); ++i)
    if (buses_[i]->name() == name) return static_cast<int>(i);
  return -1;
}

Bus* AudioServer::bus(std::string_view name) {
  std::lock_guard lock(mutex_);
  int i = bus_index_locked(name);
  return i < 0 ? nullptr : buses_[size_t(i)].get();
}

Bus* AudioServer::add_bus(std::string_view name) {
  std::lock_guard lock(mutex_);
  int i = bus_index_locked(name);
  if (i >= 0) return buses_[size_t(i)].get();
  buses_.push_back(std::make_unique<Bus>(std::string(name)));
  bus_gain_.resize(buses_.size());
  return buses_.back().get();
}

std::vector<std::string> AudioServer::bus_names() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> names;
  for (auto& b : buses_) names.push_back(b->name());
  return names;
}

void AudioServer::retire_locked(std::unique_ptr<Voice> v,
                                std::vector<std::unique_ptr<Voice>>& graveyard) {
  if (v->win && spare_windows_.size() < size_t(kMaxVoices))
    spare_windows_.push_back(std::move(v->win));
  graveyard.push_back(std::move(v));
}

void AudioServer::reap_locked(std::vector<std::unique_ptr<Voice>>& graveyard) {
  for (auto& v : voices_)
    if (v->done) retire_locked(std::move(v), graveyard);
  std::erase_if(voices_, [](const std::unique_ptr<Voice>& v) { return !v; });
}

AudioServer::Voice* AudioServer::find_locked(VoiceId id) {
  for (auto& v : voices_)
    if (v->id == id) return v.get();
  return nullptr;
}

VoiceId AudioServer::play(const SoundRef& sound, const PlayParams& params) {
  if (!sound || sound->frames() <= 0) return 0;
  // The decoder is made here, outside the lock the callback takes.
  auto v = std::make_unique<Voice>();
  v->decoder = sound->open_decoder();
  if (!v->decoder) return 0;
  v->sound = sound;
  v->channels = sound->channels();
  v->source_rate = sound->sample_rate();
  v->loop = params.loop;
  v->pitch = std::isnan(params.pitch) ? 1.0f : std::clamp(params.pitch, kMinPitch, kMaxPitch);
  v->volume_gain = db_to_gain(params.volume_db);

  std::vector<std::unique_ptr<Voice>> graveyard;
  std::lock_guard lock(mutex_);
  if (params.frame != 0) {
    if (params.frame != copies_frame_) {
      copies_frame_ = params.frame;
      copies_.clear();
    }
    auto it = std::find_if(copies_.begin(), copies_.end(),
                           [&](auto& c) { return c.first == sound.get(); });
    if (it == copies_.end()) it = copies_.insert(copies_.end(), {sound.get(), 0});
    int copy = it->second;
    if (copy >= kCopiesPerFrame) return 0;
    ++it->second;
    v->copy_gain = db_to_gain(kCopyStepDb * float(copy));
    v->copy_pitch = kCopyPitch[copy];
    v->volume_gain *= v->copy_gain;
    v->pitch = std::clamp(v->pitch * v->copy_pitch, kMinPitch, kMaxPitch);
  }
  reap_locked(graveyard);
  // Windows are handed on from voice to voice: a new one, a few kilobytes,
  // would have the allocator tidy all its small free blocks first.
  if (!spare_windows_.empty()) {
    v->win = std::move(spare_windows_.back());
    spare_windows_.pop_back();
  } else {
    // Left unset, as make_unique_for_overwrite would (which the browser's
    // libc++ lacks): every sample is written before it is read.
    v->win = std::unique_ptr<float[]>(new float[size_t(Voice::kWindow + 1) * 2]);
  }
  if (voices_.size() >= size_t(kMaxVoices)) {
    // Steal: a voice already fading out, else the oldest one-shot, else the oldest.
    auto pick = [&](auto pred) {
      return std::find_if(voices_.begin(), voices_.end(), [&](auto& x) { return pred(*x); });
    };
    auto it = pick([](const Voice& x) { return x.stopping; });
    if (it == voices_.end()) it = pick([](const Voice& x) { return !x.loop; });
    if (it == voices_.end()) it = voices_.begin();
    retire_locked(std::move(*it), graveyard);
    voices_.erase(it);
    stops_.fetch_add(1, std::memory_order_release);
  }
  int b = bus_index_locked(params.bus);
  v->bus = b < 0 ? 0 : b;
  v->id = next_id_++;
  voices_.push_back(std::move(v));
  return voices_.back()->id;  // graveyard dies after the lock is released
}

bool AudioServer::is_playing(VoiceId id) {
  std::lock_guard lock(mutex_);
  Voice* v = find_locked(id);
  return v && !v->done && !v->stopping;
}

void AudioServer::stop(VoiceId id) {
  std::lock_guard lock(mutex_);
  if (Voice* v = find_locked(id)) v->stopping = true;
  stops_.fetch_add(1, std::memory_order_release);
}

void AudioServer::stop_all() {
  std::lock_guard lock(mutex_);
  for (auto& v : voices_) v->stopping = true;
  stops_.fetch_add(1, std::memory_order_release);
}

void AudioServer::set_volume_db(VoiceId id, float db) {
  std::lock_guard lock(mutex_);
  if (Voice* v = find_locked(id)) v->volume_gain = db_to_gain(db) * v->copy_gain;
}

void AudioServer::set_pitch(VoiceId id, float pitch) {
  std::lock_guard lock(mutex_);
  if (Voice* v = find_locked(id); v && !std::isnan(pitch))
    v->pitch = std::clamp(pitch * v->copy_pitch, kMinPitch, kMaxPitch);
}

void AudioServer::set_bus(VoiceId id, std::string_view bus) {
  std::lock_guard lock(mutex_);
  if (Voice* v = find_locked(id)) v->bus = std::max(0, bus_index_locked(bus));
}

int AudioServer::active_voices() {
  std::vector<std::unique_ptr<Voice>> graveyard;
  std::lock_guard lock(mutex_);
  reap_locked(graveyard);
  return static_cast<int>(voices_.size());
}

void AudioServer::reset() {
  std::vector<std::unique_ptr<Voice>> graveyard;
  std::lock_guard lock(mutex_);
  graveyard.swap(voices_);
  voices_.reserve(kMaxVoices);
  stops_.fetch_add(1, std::memory_order_release);
  for (auto& b : buses_) b->set_level({});
  paused_ = false;
  limiter_.reset();
  pump_debt_ = 0;
  copies_frame_ = 0;
  copies_.clear();
}

}  // namespace eng
