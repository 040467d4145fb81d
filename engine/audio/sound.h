// Sound resources: decoded PCM or compressed Ogg Vorbis kept in memory and
// decoded while it plays. Immutable once made, so voices on the audio thread
// share them without locks.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

// Produces interleaved float frames at the sound's rate and channel count.
// Owned by one voice; never allocates after construction.
class SoundDecoder {
 public:
  virtual ~SoundDecoder() = default;
  // Up to `frames` frames into `out`; 0 only at the end of the data.
  virtual int read(float* out, int frames) = 0;
  // Back to the first frame; false when the data cannot be read again.
  virtual bool rewind() = 0;
  // Moves on like read() when the frames will not be heard; `out` may be
  // left as it was (the default decodes into it).
  virtual int skip(float* out, int frames) { return read(out, frames); }
};

enum class SoundFormat : uint8_t { pcm, wav, ogg };

// How an Ogg file is held. Short effects are decoded at load so many voices
// cost nothing but mixing; long music stays compressed (a two-minute track is
// ~2 MB as Ogg, ~46 MB as float PCM) and is decoded as it plays.
enum class Storage : uint8_t { automatic, decoded, streamed };

class Sound {
 public:
  // Ogg files longer than this are streamed under Storage::automatic.
  static constexpr double kStreamAboveSeconds = 8.0;

  // Reads a WAV (16-bit PCM or 32-bit float) or Ogg Vorbis file. On failure
  // warns with the path and the reason and returns null.
  static std::shared_ptr<const Sound> load(const std::string& path,
                                           Storage storage = Storage::automatic);
  // Same from bytes in memory; `name` is only used in warnings.
  static std::shared_ptr<const Sound> from_bytes(std::vector<uint8_t> bytes, std::string_view name,
                                                 Storage storage = Storage::automatic);
  // Interleaved float frames made in code (tests, generated tones).
  static std::shared_ptr<const Sound> from_pcm(std::vector<float> samples, int channels,
                                               int sample_rate, bool loopable = true);

  SoundFormat format() const { return format_; }
  int channels() const { return channels_; }
  int sample_rate() const { return rate_; }
  int64_t frames() const { return frames_; }
  // Exact: frames / rate.
  double length_seconds() const { return rate_ > 0 ? double(frames_) / rate_ : 0.0; }
  // Music loops seamlessly only from Ogg (and from PCM made to loop); a WAV
  // effect has no loop intent.
  bool can_loop() const { return loopable_; }
  bool is_streamed() const { return pcm_.empty() && !ogg_.empty(); }
  // Decoded samples (empty when streamed).
  const std::vector<float>& samples() const { return pcm_; }

  // Null only when the stream cannot be opened (warned).
  std::unique_ptr<SoundDecoder> open_decoder() const;

 private:
  Sound() = default;
  SoundFormat format_ = SoundFormat::pcm;
  int channels_ = 0;
  int rate_ = 0;
  int64_t frames_ = 0;
  bool loopable_ = false;
  std::vector<float> pcm_;
  std::vector<uint8_t> ogg_;
};
using SoundRef = std::shared_ptr<const Sound>;

// Loaded sounds by resolved path, so a hundred rocks share one strike sound.
// Thread-safe; failures are not remembered, so a later call retries and warns.
class SoundCache {
 public:
  static SoundCache& instance();
  SoundRef get(const std::string& path);
  bool contains(const std::string& path) const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::unordered_map<std::string, SoundRef> cache_;
};

}  // namespace eng
