// Signals made in code and a mixer fixture that renders with no device.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_server.h"
#include "engine/core/log.h"

namespace audio_test {

// Makes interleaved float signals, packs them as WAV bytes, and renders an AudioServer into plain
// buffers that tests can compare sample by sample. A test plays a signal on the Mixer fixture's
// server, renders a number of frames, and measures the stereo result, where frame f sits at 2f and
// 2f + 1. gtest builds a new fixture, and so a new server, for each test.
inline std::vector<float> sine(double freq, int frames, int rate, float amp = 0.5f,
                               int channels = 1) {
  std::vector<float> s(size_t(frames) * channels);
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      s[size_t(i) * channels + c] = amp * float(std::sin(2 * M_PI * freq * i / rate));
  return s;
}

inline std::vector<float> constant(float value, int frames, int channels = 1) {
  return std::vector<float>(size_t(frames) * channels, value);
}

// 16-bit PCM (or 32-bit float) WAV bytes.
inline std::vector<uint8_t> wav_bytes(const std::vector<float>& s, int channels, int rate,
                                      bool as_float = false) {
  std::vector<uint8_t> b;
  // WAV numbers are little-endian, so the lowest byte goes first.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
  };
  auto u16 = [&](uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
  };
  int bytes_per = as_float ? 4 : 2;
  uint32_t data = uint32_t(s.size() * bytes_per);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  // The RIFF size leaves out its own first 8 bytes: a 44-byte header less 8 is 36. 1000 mono
  // 16-bit samples give 2036.
  u32(36 + data);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  u32(16);
  u16(as_float ? 3 : 1);
  u16(uint16_t(channels));
  u32(uint32_t(rate));
  u32(uint32_t(rate * channels * bytes_per));
  u16(uint16_t(channels * bytes_per));
  u16(uint16_t(bytes_per * 8));
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  u32(data);
  for (float f : s) {
    if (as_float) {
      // Copies the float's bits; a cast would convert its value.
      uint32_t u;
      std::memcpy(&u, &f, 4);
      u32(u);
    } else {
      // Clamping first keeps the result within int16. 0.2 becomes 6553, so values read back are
      // slightly off.
      u16(uint16_t(int16_t(std::lround(std::clamp(f, -1.0f, 1.0f) * 32767))));
    }
  }
  return b;
}

// Upward zero crossings of one channel of interleaved stereo output.
inline int rising_crossings(const std::vector<float>& out, size_t from, size_t to, int ch = 0) {
  int n = 0;
  // Needs the sample before, hence from + 1. Landing exactly on zero counts as the crossing, and
  // leaving zero does not, so none counts twice.
  for (size_t i = from + 1; i < to; ++i)
    if (out[(i - 1) * 2 + ch] < 0 && out[i * 2 + ch] >= 0) ++n;
  return n;
}

// Collects warnings while alive.
struct WarningTrap {
  std::vector<std::string> lines;
  WarningTrap() {
    // The sink captures this, so the trap must stay where it was built, and the destructor clears
    // the sink before lines goes away.
    eng::log::set_sink([this](eng::log::Level l, std::string_view s) {
      if (l != eng::log::Level::info) lines.emplace_back(s);
    });
  }
  ~WarningTrap() { eng::log::set_sink(nullptr); }
  bool any_contains(std::string_view what) const {
    for (auto& l : lines)
      if (l.find(what) != std::string::npos) return true;
    return false;
  }
};

class Mixer : public ::testing::Test {
 protected:
  static constexpr int kRate = 48000;
  eng::AudioServer server{kRate};

  std::vector<float> render(int frames) {
    std::vector<float> out(size_t(frames) * 2);
    server.mix(out.data(), frames);
    return out;
  }
  // Like the device: many small blocks.
  std::vector<float> render_blocks(int frames, int block = 512) {
    std::vector<float> out(size_t(frames) * 2);
    for (int at = 0; at < frames; at += block)
      server.mix(out.data() + size_t(at) * 2, std::min(block, frames - at));
    return out;
  }
  // Frames up to the last non-silent one.
  static size_t audible_frames(const std::vector<float>& out) {
    // Counts down from one past the frame it reads, so the unsigned index never wraps. Silent gaps
    // before the last sound are included.
    for (size_t i = out.size() / 2; i > 0; --i)
      if (out[(i - 1) * 2] != 0.0f || out[(i - 1) * 2 + 1] != 0.0f) return i;
    return 0;
  }
};

}  // namespace audio_test
