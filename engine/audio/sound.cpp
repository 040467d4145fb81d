/*
 * Turns WAV or Ogg Vorbis bytes, or ready float samples, into Sound objects and hands out decoders
 * that play them. The format is told by the leading bytes, not the file name. WAV is expanded to
 * floats at once; Ogg is either decoded whole or kept compressed and decoded while it plays.
 * open_decoder picks the decoder by which buffer is filled, pcm_ before ogg_, and the decoder
 * points into that buffer, so the Sound must outlive it. The cache shares one Sound per path and
 * does not remember failures.
 */
#include "engine/audio/sound.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "engine/core/log.h"

// Debian's libstb already carries the compiled decoder; we only need the
// declarations.
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace eng {
namespace {

// One limit for raw samples, WAV and Ogg, so a rate that passes the WAV checks also passes
// from_pcm.
constexpr int kMaxRate = 384000;

void warn_unreadable(std::string_view name, std::string_view why) {
  std::string line = "audio: cannot read sound file '";
  line += name;
  line += "': ";
  line += why;
  line += "; it stays silent";
  log::warn(line);
}

// `out` is replaced only once the file opens; after a read error it holds the part read so far, so
// callers must check the result.
bool read_file(const std::string& path, std::vector<uint8_t>& out, std::string& why) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    why = "cannot open it";
    return false;
  }
  out.clear();
  uint8_t buf[1 << 14];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
  // Asked before fclose, which ends the stream; fread gives 0 both at the end and on an error.
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) why = "read error";
  return !failed;
}

uint32_t le32(const uint8_t* p) {
  // The top byte is widened first: 0x80 << 24 is 2^31, which does not fit a signed int.
  return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24);
}
uint16_t le16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }

bool is_ogg(const std::vector<uint8_t>& b) {
  return b.size() >= 4 && std::memcmp(b.data(), "OggS", 4) == 0;
}
bool is_wav(const std::vector<uint8_t>& b) {
  // Bytes 4 to 7 hold the RIFF size, which is not compared with the real length.
  return b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 &&
         std::memcmp(b.data() + 8, "WAVE", 4) == 0;
}

class PcmDecoder final : public SoundDecoder {
 public:
  PcmDecoder(const float* data, int64_t frames, int channels)
      : data_(data), frames_(frames), channels_(channels) {}
  int read(float* out, int frames) override {
    // The minimum is taken in 64 bits, so a long remainder is not cut before it is compared. At
    // the end this gives 0, on which a looping voice calls rewind and reads again.
    int n = static_cast<int>(std::min<int64_t>(frames, frames_ - pos_));
    if (n <= 0) return 0;
    std::memcpy(out, data_ + pos_ * channels_, sizeof(float) * n * channels_);
    pos_ += n;
    return n;
  }
  int skip(float*, int frames) override {
    int n = static_cast<int>(std::clamp<int64_t>(frames_ - pos_, 0, frames));
    pos_ += n;
    return n;
  }
  bool rewind() override {
    pos_ = 0;
    return true;
  }

 private:
  const float* data_;
  int64_t frames_;
  int channels_;
  int64_t pos_ = 0;
};

// Owns the stb_vorbis handle but not the compressed bytes it reads. Skipping moves only at_, so
// the handle's own position may lag until the next read.
class VorbisDecoder final : public SoundDecoder {
 public:
  VorbisDecoder(stb_vorbis* v, int channels)
      : v_(v), channels_(channels), length_(stb_vorbis_stream_length_in_samples(v)) {}
  ~VorbisDecoder() override { stb_vorbis_close(v_); }
  int read(float* out, int frames) override {
    // Frames skipped unheard are sought past once something is heard again.
    if (behind_ && stb_vorbis_seek(v_, static_cast<unsigned>(at_)) == 0) return 0;
    behind_ = false;
    int n = stb_vorbis_get_samples_float_interleaved(v_, channels_, out, frames * channels_);
    at_ += n;
    return n;
  }
  // Unheard (headless, or no sound device): counted, not decoded — decoding
  // the music nobody hears cost more than the rest of a headless frame.
  int skip(float* out, int frames) override {
    if (length_ == 0) return read(out, frames);  // a length it cannot tell
    // With length 1000 and at_ 900, a request for 1024 frames gives 100, and the next one gives 0
    // as a read at the end would.
    int n = static_cast<int>(std::clamp<int64_t>(int64_t(length_) - at_, 0, frames));
    at_ += n;
    behind_ = behind_ || n > 0;
    return n;
  }
  bool rewind() override {
    at_ = 0;
    // The handle itself goes back to the start, so no seek is owed any more.
    behind_ = false;
    return stb_vorbis_seek_start(v_) != 0;
  }

 private:
  stb_vorbis* v_;
  int channels_;
  unsigned length_;  // frames; 0 when unknown
  int64_t at_ = 0;   // the next frame to hear
  bool behind_ = false;
};

// stb_vorbis reads straight from `bytes` without copying them, so they must stay alive until the
// handle is closed.
stb_vorbis* open_vorbis(const std::vector<uint8_t>& bytes, std::string& why) {
  if (bytes.size() > size_t(INT_MAX)) {
    why = "file too large";
    return nullptr;
  }
  int err = 0;
  stb_vorbis* v =
      stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &err, nullptr);
  if (!v) why = "not a readable Ogg Vorbis stream (stb_vorbis error " + std::to_string(err) + ")";
  return v;
}

}  // namespace

SoundRef Sound::load(const std::string& path, Storage storage) {
  std::vector<uint8_t> bytes;
  std::string why;
  if (!read_file(path, bytes, why)) {
    warn_unreadable(path, why);
    return nullptr;
  }
  return from_bytes(std::move(bytes), path, storage);
}

SoundRef Sound::from_pcm(std::vector<float> samples, int channels, int sample_rate, bool loopable) {
  if (channels < 1 || channels > 2 || sample_rate <= 0 || sample_rate > kMaxRate) return nullptr;
  std::shared_ptr<Sound> s(new Sound());
  s->format_ = SoundFormat::pcm;
  s->channels_ = channels;
  s->rate_ = sample_rate;
  // Drops a trailing partial frame: 5 stereo samples become 4, which is 2 frames.
  samples.resize(samples.size() - samples.size() % channels);
  s->frames_ = static_cast<int64_t>(samples.size()) / channels;
  s->pcm_ = std::move(samples);
  s->loopable_ = loopable;
  return s;
}

SoundRef Sound::from_bytes(std::vector<uint8_t> bytes, std::string_view name, Storage storage) {
  if (is_wav(bytes)) {
    int channels = 0, rate = 0, bits = 0, tag = 0;
    const uint8_t* data = nullptr;
    size_t data_size = 0;
    size_t at = 12;
    // Walks the chunks after the 12-byte header. A 16-byte format chunk at 12 has its body at 20
    // and the next chunk at 36. If a kind of chunk repeats, the last one counts.
    while (at + 8 <= bytes.size()) {
      const uint8_t* chunk = bytes.data() + at;
      size_t size = le32(chunk + 4);
      size_t body = at + 8;
      // `size` comes from the file, `avail` is what is really there; reads below rely on `avail`.
      size_t avail = std::min(size, bytes.size() - body);
      if (std::memcmp(chunk, "fmt ", 4) == 0 && avail >= 16) {
        tag = le16(chunk + 8);
        channels = le16(chunk + 10);
        // Capped before the cast so a huge rate cannot turn negative; the kMaxRate check then
        // rejects it.
        rate = static_cast<int>(std::min<uint32_t>(le32(chunk + 12), INT_MAX));
        bits = le16(chunk + 22);
        if (tag == 0xFFFE && avail >= 26) tag = le16(chunk + 8 + 24);  // extensible: sub-format
      } else if (std::memcmp(chunk, "data", 4) == 0) {
        // A truncated data chunk still plays what is there.
        data = bytes.data() + body;
        data_size = avail;
      }
      if (size > bytes.size() - body) break;
      // Chunks are padded to an even length: a body of 5 bytes takes up 6.
      at = body + size + (size & 1);
    }
    const char* problem = nullptr;
    // These checks also guard the arithmetic below: channels is a divisor there, and bits / 8 can
    // only be 2 or 4.
    if (channels == 0)
      problem = "WAV without a format chunk";
    else if (!data)
      problem = "WAV without a data chunk";
    else if (!((tag == 1 && bits == 16) || (tag == 3 && bits == 32)))
      problem = "unsupported WAV encoding (need 16-bit PCM or 32-bit float)";
    else if (channels > 2)
      problem = "unsupported channel count (mono or stereo only)";
    else if (rate <= 0 || rate > kMaxRate)
      problem = "bad sample rate";
    if (problem) {
      warn_unreadable(name, problem);
      return nullptr;
    }
    size_t count = data_size / (bits / 8);
    std::vector<float> pcm(count - count % channels);
    for (size_t i = 0; i < pcm.size(); ++i) {
      if (tag == 1) {
        // The cast to int16_t restores the sign: 0x8000 becomes -32768 and so -1.0, while 32767
        // stays just under 1.0.
        pcm[i] = static_cast<int16_t>(le16(data + i * 2)) * (1.0f / 32768.0f);
      } else {
        uint32_t u = le32(data + i * 4);
        float f;
        // Copies the bit pattern, not the number. NaN and infinity pass through here; PeakLimiter
        // silences such frames in the mix.
        std::memcpy(&f, &u, 4);
        pcm[i] = f;
      }
    }
    auto s = from_pcm(std::move(pcm), channels, rate, false);
    // from_pcm marks its result as pcm. It cannot be null here, since channels and rate have
    // passed the same limits.
    std::const_pointer_cast<Sound>(s)->format_ = SoundFormat::wav;
    return s;
  }

  if (!is_ogg(bytes)) {
    warn_unreadable(name, "neither WAV nor Ogg Vorbis");
    return nullptr;
  }
  std::string why;
  stb_vorbis* v = open_vorbis(bytes, why);
  if (!v) {
    warn_unreadable(name, why);
    return nullptr;
  }
  stb_vorbis_info info = stb_vorbis_get_info(v);
  if (info.channels < 1 || info.channels > 2 || info.sample_rate == 0 ||
      info.sample_rate > unsigned(kMaxRate)) {
    stb_vorbis_close(v);
    warn_unreadable(name, "unsupported channel count or sample rate");
    return nullptr;
  }
  std::shared_ptr<Sound> s(new Sound());
  s->format_ = SoundFormat::ogg;
  s->channels_ = info.channels;
  s->rate_ = static_cast<int>(info.sample_rate);
  s->loopable_ = true;
  unsigned length = stb_vorbis_stream_length_in_samples(v);
  bool known = length != 0 && length != 0xffffffffu;
  // Automatic storage streams only when the length is known and exceeds kStreamAboveSeconds.
  bool stream = storage == Storage::streamed || (storage == Storage::automatic && known &&
                                                 double(length) / s->rate_ > kStreamAboveSeconds);
  if (stream && known) {
    stb_vorbis_close(v);
    s->frames_ = length;
    s->ogg_ = std::move(bytes);
    return s;
  }
  // Decoding everything also gives the exact length when the last page
  // carries none.
  std::vector<float>& pcm = s->pcm_;
  if (known) pcm.reserve(size_t(length) * s->channels_);
  constexpr int kChunk = 4096;
  for (;;) {
    size_t at = pcm.size();
    pcm.resize(at + size_t(kChunk) * s->channels_);
    // The last argument counts floats, the result counts frames: a stereo chunk asks for 8192
    // floats, and 1000 frames back keep 2000 of them.
    int got = stb_vorbis_get_samples_float_interleaved(v, s->channels_, pcm.data() + at,
                                                       kChunk * s->channels_);
    pcm.resize(at + size_t(got) * s->channels_);
    if (got == 0) break;
  }
  stb_vorbis_close(v);
  s->frames_ = static_cast<int64_t>(pcm.size()) / s->channels_;
  if (s->frames_ == 0) {
    warn_unreadable(name, "Ogg Vorbis stream holds no audio");
    return nullptr;
  }
  if (stream) {  // asked to stream but the length is unknown: keep both, play compressed
    // pcm_ must be empty for open_decoder to choose the compressed data; frames_ keeps the length
    // just counted.
    s->pcm_.clear();
    s->pcm_.shrink_to_fit();
    s->ogg_ = std::move(bytes);
  }
  return s;
}

std::unique_ptr<SoundDecoder> Sound::open_decoder() const {
  // Every call makes a separate decoder with its own position, so voices can share one Sound.
  if (!pcm_.empty()) return std::make_unique<PcmDecoder>(pcm_.data(), frames_, channels_);
  if (ogg_.empty()) return nullptr;
  std::string why;
  stb_vorbis* v = open_vorbis(ogg_, why);
  if (!v) {
    log::warn("audio: cannot reopen Ogg stream: " + why);
    return nullptr;
  }
  return std::make_unique<VorbisDecoder>(v, channels_);
}

SoundCache& SoundCache::instance() {
  static SoundCache cache;
  return cache;
}

// A failed load is not stored, so asking again reads the file and warns again.
SoundRef SoundCache::get(const std::string& path) {
  {
    std::lock_guard lock(mutex_);
    auto it = cache_.find(path);
    if (it != cache_.end()) return it->second;
  }
  // Decode outside the lock: two threads may both decode, the first one wins.
  SoundRef s = Sound::load(path);
  if (!s) return nullptr;
  std::lock_guard lock(mutex_);
  // emplace leaves an existing entry alone and returns it, so both threads get the same Sound.
  // AudioServer::play counts copies by that pointer.
  return cache_.emplace(path, std::move(s)).first->second;
}

bool SoundCache::contains(const std::string& path) const {
  std::lock_guard lock(mutex_);
  return cache_.count(path) != 0;
}

// Sounds still referenced elsewhere live on, but the next get() of their path loads a separate
// object.
void SoundCache::clear() {
  std::lock_guard lock(mutex_);
  cache_.clear();
}

}  // namespace eng
