// Our software mixer: float stereo voices resampled to the output rate,
// summed through named buses (each sending to "Master") with dB volume and
// mute. The SDL audio callback pulls it on the audio thread; with no device
// nothing pulls it and tests call mix() themselves.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/sound.h"

namespace eng {

// The settings curve: a slider value 0..1 to a bus level.
struct VolumeLevel {
  bool muted = false;
  float db = 0;
};
// Muted at or below 0.001, else 80·log10(v) dB (0.7 -> -12.4, 0.5 -> -24.1).
VolumeLevel volume_curve(double v);
float db_to_gain(float db);

// A bus lives as long as its server; pointers to it stay valid. Setters are
// lock-free and safe from any thread.
class Bus {
 public:
  explicit Bus(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  float volume_db() const { return db_.load(std::memory_order_relaxed); }
  void set_volume_db(float db) { db_.store(db, std::memory_order_relaxed); }
  bool is_muted() const { return muted_.load(std::memory_order_relaxed); }
  void set_mute(bool m) { muted_.store(m, std::memory_order_relaxed); }
  void set_level(VolumeLevel l) {
    set_volume_db(l.db);
    set_mute(l.muted);
  }
  // Its own gain, without Master's.
  float gain() const { return is_muted() ? 0.0f : db_to_gain(volume_db()); }

 private:
  std::string name_;
  std::atomic<float> db_{0};
  std::atomic<bool> muted_{false};
};

// The master bus's peak limiter. Sounds that start together (a strike and
// the break it causes) can sum past full scale; instead of clamping each
// sample, the whole mix is turned down from the first sample over the
// ceiling, held while the mix stays near it, then eased back up. There is no
// look-ahead, so audio under the ceiling comes out bit for bit and without
// delay; the price is that the first loud sample is turned down at once
// rather than faded into, which the onset of a loud hit masks.
class PeakLimiter {
 public:
  static constexpr float kCeiling = 0.89125094f;  // -1 dBFS
  static constexpr double kHoldSeconds = 0.012, kReleaseSeconds = 0.08;

  explicit PeakLimiter(int sample_rate = 48000) { set_rate(sample_rate); }
  void set_rate(int sample_rate);
  int rate() const { return rate_; }
  // In place, interleaved stereo. Non-finite frames come out silent.
  void process(float* stereo, int frames);
  float gain() const { return 1.0f - cut_; }
  void reset() {
    cut_ = 0;
    hold_left_ = 0;
  }

 private:
  int rate_ = 0;
  int hold_frames_ = 0;
  float release_ = 0;  // per frame, on cut_
  float cut_ = 0;      // how far the gain is below unity
  int hold_left_ = 0;
};

using VoiceId = uint64_t;  // 0 = none

struct PlayParams {
  std::string_view bus = "Master";  // missing bus -> Master
  float volume_db = 0;
  float pitch = 1;  // speed and pitch together, clamped to kMinPitch..kMaxPitch
  bool loop = false;
  // The game frame the play belongs to (non-zero): copies of one sound started
  // in one frame are limited (AudioServer::kCopiesPerFrame). 0: no limit.
  uint64_t frame = 0;
};

// Repeats `if (p >= lim) stop; p += step;` up to `frames` times and returns
// how many steps it took, with p where that loop leaves it, in one step (how a
// voice moves on when nothing is heard). Positions are 32.32 fixed point.
int64_t advance_position(uint64_t& p, uint64_t step, uint64_t lim, int64_t frames);

class AudioServer {
 public:
  static constexpr int kDefaultRate = 48000;
  static constexpr int kMaxVoices = 32;
  static constexpr float kMinPitch = 0.4f, kMaxPitch = 2.0f;
  // Gain changes and stops ramp over this many frames so they do not click.
  static constexpr int kRampFrames = 256;
  // Copies of one sound started in one frame (eight rocks a bomb breaks) all
  // begin on the same output sample and add up in phase: eight are 18 dB
  // louder than one, and the limiter then turns the whole mix down. Past the
  // first, each copy is kCopyStepDb quieter than the one before and detuned
  // (kCopyPitch), so they sound like several things; past kCopiesPerFrame
  // they add nothing a player would hear and are not started (play() gives 0).
  static constexpr int kCopiesPerFrame = 3;
  static constexpr float kCopyStepDb = -4.0f;
  static constexpr float kCopyPitch[kCopiesPerFrame] = {1.0f, 1.03f, 0.97f};

  // The process-wide mixer; never destroyed, so nodes freed during exit may
  // still talk to it.
  static AudioServer& instance();

  explicit AudioServer(int sample_rate = kDefaultRate);
  ~AudioServer();
  AudioServer(const AudioServer&) = delete;
  AudioServer& operator=(const AudioServer&) = delete;

  // --- device ---
  // Opens SDL's default output with our callback. False (with a warning, or a
  // note for the dummy driver, which would pull the mixer on wall-clock time)
  // leaves the mixer silent and unpulled.
  bool open_device();
  void close_device();
  bool has_device() const { return device_ != 0; }
  int sample_rate() const { return rate_.load(); }

  // Renders `frames` interleaved stereo frames (overwrites `out`), never
  // beyond PeakLimiter::kCeiling. The device callback calls this; tests call
  // it directly. A null `out` moves the voices on without rendering.
  void mix(float* out, int frames);
  // Headless runs: moves voices on by `seconds` of audio (nothing rendered)
  // so they reach their ends in step with the virtual clock. Does nothing
  // with a device.
  void pump(double seconds);
  int64_t frames_mixed() const { return frames_mixed_.load(); }
  // While the app is in the background or its window minimised nothing is
  // heard and no voice moves on (mix() renders silence, pump() waits), so
  // the music resumes where it stopped. The device is paused too.
  void set_paused(bool paused);
  bool is_paused() const { return paused_.load(std::memory_order_relaxed); }

  // --- buses ---
  Bus* master() { return buses_.front().get(); }
  // Null when missing.
  Bus* bus(std::string_view name);
  // Appends a bus sending to Master, or returns the existing one.
  Bus* add_bus(std::string_view name);
  std::vector<std::string> bus_names() const;

  // --- voices ---
  // Starts a voice; 0 when the sound is null or cannot be decoded, or when
  // kCopiesPerFrame copies of it were started in `params.frame` already. At
  // the voice cap the oldest voice is stolen (one-shots before loops).
  VoiceId play(const SoundRef& sound, const PlayParams& params = {});
  // True until stop() or until the mixer has rendered its last frame.
  bool is_playing(VoiceId id);
  // Counts the moments a voice stopped playing (ended, stopped, stolen,
  // dropped): while it stays the same, no is_playing answer has changed.
  uint64_t stops() const { return stops_.load(std::memory_order_acquire); }
  // Fades out over kRampFrames and frees the slot.
  void stop(VoiceId id);
  void stop_all();
  void set_volume_db(VoiceId id, float db);
  void set_pitch(VoiceId id, float pitch);
  void set_bus(VoiceId id, std::string_view bus);
  int active_voices();

  // Tests: drops every voice at once, sets every bus back to 0 dB, unmuted
  // (buses stay, so pointers to them stay valid), and releases the limiter.
  void reset();

 private:
  struct Voice;
  static void sdl_callback(void* self, uint8_t* stream, int len);
  int bus_index_locked(std::string_view name) const;
  // Moves finished voices out so they are freed outside the lock.
  void reap_locked(std::vector<std::unique_ptr<Voice>>& graveyard);
  void retire_locked(std::unique_ptr<Voice> v, std::vector<std::unique_ptr<Voice>>& graveyard);
  Voice* find_locked(VoiceId id);

  mutable std::mutex mutex_;
  std::vector<std::unique_ptr<Bus>> buses_;
  std::vector<float> bus_gain_;  // scratch for mix(), sized with buses_
  std::vector<std::unique_ptr<Voice>> voices_;
  std::vector<std::unique_ptr<float[]>> spare_windows_;  // from finished voices
  PeakLimiter limiter_;
  VoiceId next_id_ = 1;
  std::atomic<int> rate_;
  std::atomic<int64_t> frames_mixed_{0};
  std::atomic<uint64_t> stops_{0};
  std::atomic<bool> paused_{false};
  double pump_debt_ = 0;
  // Copies started per sound in the latest frame seen.
  uint64_t copies_frame_ = 0;
  std::vector<std::pair<const Sound*, int>> copies_;
  uint32_t device_ = 0;
  bool sdl_audio_inited_ = false;
};

}  // namespace eng
