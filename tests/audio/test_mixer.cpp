// The mixer rendered into buffers with no device: bus gain and mute, pitch
// by resampling, summing, stealing, stopping and sample-exact loops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>

#include "audio_test_util.h"
#include "engine/audio/audio_server.h"

using namespace audio_test;
using eng::AudioServer;
using eng::PlayParams;
using eng::Sound;

TEST(VolumeCurve, MapsSliderToLevel) {
  struct Case {
    double v;
    bool muted;
    float db;
  } cases[] = {
      {0.0, true, 0},        {0.001, true, 0},      {-1, true, 0},  {0.0011, false, -236.69f},
      {0.5, false, -24.08f}, {0.7, false, -12.39f}, {1.0, false, 0}};
  for (auto c : cases) {
    auto l = eng::volume_curve(c.v);
    EXPECT_EQ(l.muted, c.muted) << c.v;
    if (!c.muted) {
      EXPECT_NEAR(l.db, c.db, 0.01) << c.v;
    }
  }
}

TEST_F(Mixer, BusAndVoiceGainsMultiplyInDecibels) {
  struct Case {
    const char* what;
    float bus_db, master_db, voice_db;
    bool bus_mute, master_mute;
    float expected;
  } cases[] = {
      {"unity", 0, 0, 0, false, false, 0.5f},
      {"bus -6.02 dB halves", -6.0206f, 0, 0, false, false, 0.25f},
      {"master -20 dB", 0, -20, 0, false, false, 0.05f},
      {"all three add up", -6, -6, -6, false, false, 0.5f * std::pow(10.0f, -18 / 20.0f)},
      // stays under the master limiter's ceiling
      {"+3 dB boosts", 3, 0, 0, false, false, 0.5f * std::pow(10.0f, 3 / 20.0f)},
      {"bus muted", 0, 0, 0, true, false, 0},
      {"master muted", 0, 0, 0, false, true, 0},
  };
  auto dc = Sound::from_pcm(constant(0.5f, 4000), 1, kRate);
  for (auto& c : cases) {
    server.reset();
    auto* fx = server.add_bus("音效");
    fx->set_volume_db(c.bus_db);
    fx->set_mute(c.bus_mute);
    server.master()->set_volume_db(c.master_db);
    server.master()->set_mute(c.master_mute);
    ASSERT_NE(server.play(dc, {.bus = "音效", .volume_db = c.voice_db}), 0u);
    auto out = render(2000);
    for (int i = 0; i < 2000; i += 97) {
      ASSERT_NEAR(out[i * 2], c.expected, 1e-5) << c.what << " frame " << i;
      ASSERT_NEAR(out[i * 2 + 1], c.expected, 1e-5) << c.what << " frame " << i;
    }
  }
}

TEST_F(Mixer, MutingOneBusLeavesTheOthersAndMissingBusesPlayOnMaster) {
  auto dc = Sound::from_pcm(constant(0.25f, 4000), 1, kRate);
  server.add_bus("音乐")->set_mute(true);
  server.add_bus("音效");
  EXPECT_EQ(server.bus("音乐"), server.add_bus("音乐"));  // add returns the existing bus
  EXPECT_EQ(server.bus("nope"), nullptr);
  server.play(dc, {.bus = "音乐"});
  server.play(dc, {.bus = "音效"});
  server.play(dc, {.bus = "nope"});
  auto out = render(100);
  EXPECT_NEAR(out[50 * 2], 0.5f, 1e-6);
  EXPECT_EQ(server.bus_names(), (std::vector<std::string>{"Master", "音乐", "音效"}));
}

TEST_F(Mixer, GainChangesRampInsteadOfClicking) {
  auto dc = Sound::from_pcm(constant(0.5f, 20000), 1, kRate);
  server.play(dc);
  render_blocks(1000);
  server.master()->set_volume_db(-20);
  auto out = render_blocks(2000, 100);
  float max_step = 0;
  for (int i = 1; i < 2000; ++i)
    max_step = std::max(max_step, std::abs(out[i * 2] - out[i * 2 - 2]));
  EXPECT_LE(max_step, 0.45f / AudioServer::kRampFrames * 1.01f);
  EXPECT_NEAR(out[(AudioServer::kRampFrames + 10) * 2], 0.05f, 1e-5);
}

TEST_F(Mixer, PitchScalesLengthAndFrequencyTogether) {
  // A 1 kHz tone of 0.25 s at the sound's own rate; output always at 48 kHz.
  struct Case {
    float pitch;
    int source_rate;
    float effective;  // after clamping
  } cases[] = {{1.0f, 48000, 1.0f},   {2.0f, 48000, 2.0f}, {0.5f, 48000, 0.5f},
               {1.5f, 48000, 1.5f},   {1.0f, 44100, 1.0f}, {2.0f, 44100, 2.0f},
               {0.45f, 22050, 0.45f}, {3.0f, 48000, 2.0f}, {0.1f, 48000, 0.4f}};
  for (auto c : cases) {
    server.reset();
    int n = c.source_rate / 4;
    auto tone = Sound::from_pcm(sine(1000, n, c.source_rate), 1, c.source_rate);
    auto id = server.play(tone, {.pitch = c.pitch});
    double step = c.effective * c.source_rate / double(kRate);
    int expected = int(std::ceil(n / step));
    auto out = render_blocks(expected + 3000);
    size_t len = audible_frames(out);
    EXPECT_NEAR(double(len), expected, 1.0) << "pitch " << c.pitch << " @" << c.source_rate;
    double hz = rising_crossings(out, 0, len) / (len / double(kRate));
    EXPECT_NEAR(hz, 1000 * c.effective, 10 * c.effective) << "pitch " << c.pitch;
    EXPECT_FALSE(server.is_playing(id));
  }
}

TEST(MixerSum, TwoVoicesAddUp) {
  auto a = Sound::from_pcm(sine(440, 6000, 48000, 0.3f), 1, 48000);
  auto b = Sound::from_pcm(sine(1000, 5000, 44100, 0.25f, 2), 2, 44100);
  PlayParams pb{.bus = "音效", .volume_db = -3, .pitch = 1.3f};
  auto render_with = [&](bool with_a, bool with_b) {
    AudioServer s(48000);
    s.add_bus("音效");
    if (with_a) s.play(a);
    if (with_b) s.play(b, pb);
    std::vector<float> out(8000 * 2);
    for (int at = 0; at < 8000; at += 333) s.mix(out.data() + at * 2, std::min(333, 8000 - at));
    return out;
  };
  auto only_a = render_with(true, false), only_b = render_with(false, true);
  auto both = render_with(true, true);
  float worst = 0, loudest = 0;
  for (size_t i = 0; i < both.size(); ++i) {
    worst = std::max(worst, std::abs(both[i] - (only_a[i] + only_b[i])));
    loudest = std::max(loudest, std::abs(both[i]));
  }
  EXPECT_LT(worst, 1e-6f);
  EXPECT_GT(loudest, 0.4f);  // both really sounded
}

TEST_F(Mixer, AtTheCapTheOldestOneShotIsStolenNotTheMusic) {
  auto music = Sound::from_pcm(sine(200, 48000, kRate), 1, kRate);
  auto shot = Sound::from_pcm(sine(900, 48000, kRate), 1, kRate);
  auto loop_id = server.play(music, {.loop = true});
  std::vector<eng::VoiceId> shots;
  for (int i = 0; i < 40; ++i) shots.push_back(server.play(shot));
  EXPECT_EQ(server.active_voices(), AudioServer::kMaxVoices);
  EXPECT_TRUE(server.is_playing(loop_id));
  int stolen = 40 - (AudioServer::kMaxVoices - 1);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(server.is_playing(shots[i]), i >= stolen) << i;
}

TEST_F(Mixer, CopiesOfOneSoundInOneFrameAreFewQuieterAndDetuned) {
  // A constant level shows each voice's gain, and where the level steps down
  // shows how long each copy lasted, so its pitch.
  auto dc = Sound::from_pcm(constant(0.1f, 4800), 1, kRate);
  auto other = Sound::from_pcm(constant(0.05f, 9600), 1, kRate);
  std::vector<eng::VoiceId> ids;
  for (int i = 0; i < 5; ++i) ids.push_back(server.play(dc, {.frame = 7}));
  EXPECT_NE(ids[2], 0u);
  EXPECT_EQ(ids[3], 0u);
  EXPECT_EQ(ids[4], 0u);
  // Another sound in the same frame counts on its own.
  EXPECT_NE(server.play(other, {.frame = 7}), 0u);
  // Changing a copy's volume and pitch keeps its offset from the first.
  server.set_volume_db(ids[1], 0);
  server.set_pitch(ids[2], 1);
  const float g1 = eng::db_to_gain(AudioServer::kCopyStepDb);
  const float g2 = eng::db_to_gain(2 * AudioServer::kCopyStepDb);
  auto out = render(5200);
  const int end1 = int(4800 / AudioServer::kCopyPitch[1]),
            end2 = int(4800 / AudioServer::kCopyPitch[2]);
  struct {
    int frame;
    float level;
  } expect[] = {{100, 0.1f * (1 + g1 + g2) + 0.05f},
                {end1 + 20, 0.1f * (1 + g2) + 0.05f},
                {(4800 + end2) / 2, 0.1f * g2 + 0.05f},
                {end2 + 20, 0.05f}};
  ASSERT_LT(end1 + 20, 4790);
  for (auto e : expect) EXPECT_NEAR(out[size_t(e.frame) * 2], e.level, 1e-5) << e.frame;

  // The next frame starts counting afresh; plays with no frame are not counted.
  for (int i = 0; i < 3; ++i) EXPECT_NE(server.play(dc, {.frame = 8}), 0u);
  EXPECT_EQ(server.play(dc, {.frame = 8}), 0u);
  for (int i = 0; i < 5; ++i) EXPECT_NE(server.play(dc), 0u);
}

TEST_F(Mixer, StopFadesOutQuicklyAndFreesTheVoice) {
  auto dc = Sound::from_pcm(constant(0.5f, 48000), 1, kRate);
  auto id = server.play(dc);
  render(100);
  server.stop(id);
  EXPECT_FALSE(server.is_playing(id));
  auto out = render_blocks(2000, 128);
  for (int i = 1; i < AudioServer::kRampFrames; ++i) ASSERT_LE(out[i * 2], out[i * 2 - 2]);
  for (int i = AudioServer::kRampFrames; i < 2000; ++i) ASSERT_EQ(out[i * 2], 0.0f) << i;
  EXPECT_EQ(server.active_voices(), 0);
}

// The one-step advance must leave p and the count where the plain loop
// does: limits on and off a step's multiple, starts at and past the limit.
TEST(AdvancePosition, LeavesExactlyWhatThePlainLoopLeaves) {
  const double steps[] = {1.0, 0.5, 0.91875, 44100.0 / 48000 * 1.37, 1.0 / 3, 2.0, 1.9999999, 7.25};
  std::mt19937_64 r(7);
  std::uniform_int_distribution<uint64_t> start(0, uint64_t(40) << 32), frac(0, 0xffffffffu);
  for (double s : steps) {
    const uint64_t step = static_cast<uint64_t>(std::llround(s * 4294967296.0));
    for (int i = 0; i < 200; ++i) {
      uint64_t p0 = start(r);
      uint64_t lim = i % 4 == 0   ? p0 + step * (1 + frac(r) % 500)  // on a multiple
                     : i % 4 == 1 ? p0 - std::min(p0, frac(r))       // already reached
                                  : (uint64_t(1024) << 32);
      int frames = 1 + static_cast<int>(frac(r) % 1024);
      uint64_t a = p0, b = p0;
      int n = 0;
      for (; n < frames; ++n) {
        if (a >= lim) break;
        a += step;
      }
      ASSERT_EQ(eng::advance_position(b, step, lim, frames), n) << s << " " << p0 << " " << lim;
      ASSERT_EQ(a, b) << s << " " << p0 << " " << lim;
    }
  }
}

// Voices moved on with nothing rendered end in the same block as rendered
// ones: odd pitches, a stop midway (its fade), a loop stopped later.
TEST(SilentMix, VoicesEndInTheSameBlockAsWhenRendered) {
  constexpr int kRate = 48000;
  AudioServer heard(kRate), silent(kRate);
  auto tone = Sound::from_pcm(sine(300, 30011, 44100), 1, 44100);
  auto stereo = Sound::from_pcm(sine(200, 2 * 17777, kRate), 2, kRate);
  std::vector<eng::VoiceId> a, b;
  const float pitches[] = {1.0f, 0.73f, 1.31f, 0.4f, 2.0f, 1.0001f};
  for (float pitch : pitches)
    for (auto* snd : {&tone, &stereo}) {
      PlayParams p;
      p.pitch = pitch;
      a.push_back(heard.play(*snd, p));
      b.push_back(silent.play(*snd, p));
    }
  PlayParams looped;
  looped.loop = true;
  a.push_back(heard.play(tone, looped));
  b.push_back(silent.play(tone, looped));
  std::vector<float> out(800 * 2);
  for (int block = 0; block < 120; ++block) {
    if (block == 9) heard.stop(a[3]), silent.stop(b[3]);
    if (block == 80) heard.stop(a.back()), silent.stop(b.back());
    int frames = block % 7 == 3 ? 517 : 800;
    heard.mix(out.data(), frames);
    silent.mix(nullptr, frames);
    for (size_t v = 0; v < a.size(); ++v)
      ASSERT_EQ(heard.is_playing(a[v]), silent.is_playing(b[v]))
          << "voice " << v << " block " << block;
    ASSERT_EQ(heard.active_voices(), silent.active_voices()) << "block " << block;
  }
  EXPECT_EQ(silent.active_voices(), 0);
}

TEST_F(Mixer, PumpAdvancesVoicesWithoutADevice) {
  auto tone = Sound::from_pcm(sine(500, kRate / 2, kRate), 1, kRate);  // 0.5 s
  auto id = server.play(tone);
  for (int f = 0; f < 29; ++f) server.pump(1.0 / 60);
  EXPECT_TRUE(server.is_playing(id));
  for (int f = 0; f < 2; ++f) server.pump(1.0 / 60);
  EXPECT_FALSE(server.is_playing(id));
  EXPECT_NEAR(double(server.frames_mixed()), 31 * kRate / 60.0, 1.0);
}

// Minimised or in the background: silence, and the music holds its place, so
// after the pause it goes on with the very sample it would have played next.
TEST_F(Mixer, APausedMixIsSilentAndResumesWhereItStopped) {
  auto tone = Sound::from_pcm(sine(500, kRate / 2, kRate), 1, kRate);
  auto straight_id = server.play(tone, {.loop = true});
  const auto straight = render(2048);
  server.stop(straight_id);
  server.reset();

  server.play(tone, {.loop = true});
  const auto before = render(1024);
  server.set_paused(true);
  const auto paused = render(4096);
  for (int f = 0; f < 120; ++f) server.pump(1.0 / 60);
  EXPECT_TRUE(std::all_of(paused.begin(), paused.end(), [](float x) { return x == 0; }));
  server.set_paused(false);
  const auto after = render(1024);
  for (size_t i = 0; i < before.size(); ++i) {
    ASSERT_EQ(before[i], straight[i]) << i;
    ASSERT_EQ(after[i], straight[before.size() + i]) << i;
  }
}

// Looping must be invisible: with pitch 1 at the sound's own rate the output
// is the source repeated, bit for bit, across every loop point, including
// when the loop is shorter than the decode window or wraps mid-block.
class LoopTest : public ::testing::TestWithParam<const char*> {};

TEST_P(LoopTest, RepeatsTheSourceExactly) {
  std::string kind = GetParam();
  eng::SoundRef sound, reference;
  if (kind.starts_with("pcm")) {
    int n = kind == "pcm-short" ? 300 : 5000;
    sound = reference = Sound::from_pcm(sine(733, n, 48000, 0.6f, 2), 2, 48000);
  } else {
    std::string path = std::string(KD_SOURCE_DIR) + "/tests/audio/data/tone_440_660_stereo_44k.ogg";
    reference = Sound::load(path, eng::Storage::decoded);
    sound =
        Sound::load(path, kind == "ogg-streamed" ? eng::Storage::streamed : eng::Storage::decoded);
    ASSERT_TRUE(sound && reference);
    ASSERT_EQ(sound->is_streamed(), kind == "ogg-streamed");
  }
  AudioServer server(sound->sample_rate());
  auto id = server.play(sound, {.loop = true});
  const size_t n = size_t(sound->frames());
  const size_t total = n * 7 / 2;
  std::vector<float> out(total * 2);
  for (size_t at = 0; at < total; at += 500)
    server.mix(out.data() + at * 2, int(std::min<size_t>(500, total - at)));
  const auto& ref = reference->samples();
  for (size_t k = 0; k < total; ++k)
    for (int c = 0; c < 2; ++c)
      ASSERT_EQ(out[k * 2 + c], ref[(k % n) * 2 + c]) << kind << " frame " << k << " ch " << c;
  EXPECT_TRUE(server.is_playing(id));
}

// An Ogg moved on unheard (a headless run, no device) is counted, not
// decoded, and still ends in the block it would have ended heard; looped,
// it plays on.
TEST_P(LoopTest, MovedOnUnheardItEndsWhereItWouldHeard) {
  std::string kind = GetParam();
  if (!kind.starts_with("ogg")) GTEST_SKIP() << "the Ogg decoders' own skipping";
  std::string path = std::string(KD_SOURCE_DIR) + "/tests/audio/data/tone_440_660_stereo_44k.ogg";
  auto sound =
      Sound::load(path, kind == "ogg-streamed" ? eng::Storage::streamed : eng::Storage::decoded);
  ASSERT_TRUE(sound);
  const size_t n = size_t(sound->frames());
  AudioServer heard(sound->sample_rate()), silent(sound->sample_rate());
  auto a = heard.play(sound), b = silent.play(sound);
  auto la = heard.play(sound, {.loop = true}), lb = silent.play(sound, {.loop = true});
  std::vector<float> out(777 * 2);
  for (size_t block = 0; block * 777 < n * 3; ++block) {
    heard.mix(out.data(), 777);
    silent.mix(nullptr, 777);
    ASSERT_EQ(heard.is_playing(a), silent.is_playing(b)) << "block " << block;
  }
  EXPECT_FALSE(silent.is_playing(b));
  EXPECT_TRUE(heard.is_playing(la));
  EXPECT_TRUE(silent.is_playing(lb));
}

INSTANTIATE_TEST_SUITE_P(Sources, LoopTest,
                         ::testing::Values("pcm-short", "pcm-long", "ogg-decoded", "ogg-streamed"));

TEST_F(Mixer, PitchedLoopHasNoDiscontinuity) {
  // 48 whole cycles of a cosine: the loop point sits at a peak, so a dropped
  // or inserted frame there would jump by up to the full amplitude.
  const int n = 4800;
  std::vector<float> s(n);
  for (int i = 0; i < n; ++i) s[i] = 0.5f * float(std::cos(2 * M_PI * 480 * i / 48000.0));
  auto sound = Sound::from_pcm(s, 1, kRate);
  const float pitch = 1.37f;
  auto id = server.play(sound, {.pitch = pitch, .loop = true});
  auto out = render_blocks(30000, 441);
  float max_step = 0;
  for (int i = 1; i < 30000; ++i)
    max_step = std::max(max_step, std::abs(out[i * 2] - out[i * 2 - 2]));
  EXPECT_LE(max_step, float(0.5 * 2 * M_PI * 480 * pitch / 48000) * 1.01f);
  EXPECT_TRUE(server.is_playing(id));
}

TEST_F(Mixer, DummyDriverOpensNoDeviceAndMixingStillWorks) {
  // Headless runs: the dummy driver would pull on wall-clock time.
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_FALSE(server.open_device());
  EXPECT_FALSE(server.has_device());
  auto id = server.play(Sound::from_pcm(constant(0.5f, 100), 1, kRate));
  EXPECT_TRUE(server.is_playing(id));
  EXPECT_NEAR(render(10)[0], 0.5f, 1e-6);
  server.close_device();
}

// --- the master limiter ---

namespace {

struct ToneVoice {
  double hz;
  float amp;
  float db;
  int channels;
};

// Mixes the voices (48 kHz sources at pitch 1, so each output frame is a
// source frame) and also sums them by hand the way the mixer does, frame for
// frame, without the limiter.
struct LimiterRun {
  std::vector<float> out, plain;
};

LimiterRun run_voices(const std::vector<ToneVoice>& voices, int frames) {
  AudioServer server(48000);
  LimiterRun r{std::vector<float>(size_t(frames) * 2), std::vector<float>(size_t(frames) * 2)};
  for (auto& v : voices) {
    auto s = sine(v.hz, frames, 48000, v.amp, v.channels);
    server.play(Sound::from_pcm(s, v.channels, 48000), {.volume_db = v.db});
    const float g = eng::db_to_gain(v.db);
    for (int i = 0; i < frames; ++i)
      for (int c = 0; c < 2; ++c)
        r.plain[size_t(i) * 2 + c] += s[size_t(i) * v.channels + (v.channels == 2 ? c : 0)] * g;
  }
  for (int at = 0; at < frames; at += 512)
    server.mix(r.out.data() + size_t(at) * 2, std::min(512, frames - at));
  return r;
}

}  // namespace

TEST(MasterLimiter, NoSumOfVoicesPassesTheCeilingAndQuietOnesPassUntouched) {
  constexpr float kCeiling = eng::PeakLimiter::kCeiling;
  std::vector<ToneVoice> loud32;
  for (int i = 0; i < AudioServer::kMaxVoices; ++i)
    loud32.push_back({110.0 * (1 + i % 7) + 3 * i, 1.0f, 24, 1 + i % 2});
  struct Case {
    const char* what;
    std::vector<ToneVoice> voices;
    bool untouched;  // bit for bit the plain sum
    bool steady;     // a sustained loud sum: turned down by one gain, shape kept
  } cases[] = {
      {"one effect at -6 dBFS", {{440, 0.5f, 0, 1}}, true, false},
      {"one voice just under the ceiling", {{440, 0.89f, 0, 2}}, true, false},
      {"two quiet voices", {{440, 0.3f, 0, 1}, {660, 0.3f, 0, 2}}, true, false},
      {"two -6 dBFS effects in phase sum to 0 dBFS",
       {{440, 0.5f, 0, 1}, {440, 0.5f, 0, 1}},
       false,
       true},
      {"one voice boosted +12 dB", {{300, 0.5f, 12, 2}}, false, true},
      {"32 full-scale voices at +24 dB", loud32, false, false},
  };
  const int frames = 24000;
  for (auto& c : cases) {
    auto r = run_voices(c.voices, frames);
    float loudest = 0;
    for (float s : r.out) {
      ASSERT_TRUE(std::isfinite(s)) << c.what;
      loudest = std::max(loudest, std::abs(s));
    }
    EXPECT_LE(loudest, kCeiling * (1 + 1e-6f)) << c.what;
    if (c.untouched) {
      EXPECT_TRUE(r.out == r.plain) << c.what;
      continue;
    }
    EXPECT_GT(loudest, kCeiling * 0.98f) << c.what << ": turned down too far";
    // A limiter turns the mix down, a clipper flattens its tops: the output
    // is the plain sum times one gain for both channels, never above 1.
    for (int i = 0; i < frames; ++i) {
      const float l = r.plain[size_t(i) * 2], rr = r.plain[size_t(i) * 2 + 1];
      const float p = std::abs(l) > std::abs(rr) ? l : rr;
      if (std::abs(p) < 0.05f) continue;
      const float g = r.out[size_t(i) * 2 + (p == l ? 0 : 1)] / p;
      ASSERT_TRUE(g > 0 && g <= 1.0f) << c.what << " frame " << i;
      ASSERT_NEAR(r.out[size_t(i) * 2], l * g, 1e-5f) << c.what << " frame " << i;
      ASSERT_NEAR(r.out[size_t(i) * 2 + 1], rr * g, 1e-5f) << c.what << " frame " << i;
    }
    if (c.steady) {
      // After the first cycle the gain holds still (no ripple at the tone's
      // frequency) and sits where the sum's peak meets the ceiling.
      float plain_peak = 0;
      for (float s : r.plain) plain_peak = std::max(plain_peak, std::abs(s));
      for (int i = 2000; i < frames; ++i) {
        const float p = r.plain[size_t(i) * 2];
        if (std::abs(p) < 0.05f) continue;
        ASSERT_NEAR(r.out[size_t(i) * 2] / p, kCeiling / plain_peak, 2e-4f) << c.what << " " << i;
      }
    }
  }
}

TEST_F(Mixer, LimiterHoldsThenEasesBackToUnity) {
  // A quiet tone throughout; a loud one on top for the first 0.1 s.
  const int n = kRate * 2, loud_n = kRate / 10;
  auto quiet = sine(500, n, kRate, 0.2f), loud = sine(500, loud_n, kRate, 1.0f);
  server.play(Sound::from_pcm(quiet, 1, kRate));
  server.play(Sound::from_pcm(loud, 1, kRate));
  auto out = render_blocks(n, 480);
  auto plain = quiet;
  for (int i = 0; i < loud_n; ++i) plain[i] += loud[i];
  auto gain_at = [&](int from) {  // over one cycle's largest sample
    int best = from;
    for (int i = from; i < from + 96; ++i)
      if (std::abs(plain[i]) > std::abs(plain[best])) best = i;
    return out[size_t(best) * 2] / plain[best];
  };
  const float limited = gain_at(loud_n / 2);
  EXPECT_NEAR(limited, eng::PeakLimiter::kCeiling / 1.2f, 1e-3f);
  // held for a moment after the loud tone ends, not let go at once
  EXPECT_NEAR(gain_at(loud_n + 48), limited, 1e-4f);
  // then released smoothly: rising, no step larger than a little
  float last = limited;
  for (int at = loud_n + kRate / 50; at < kRate; at += 96) {
    const float g = gain_at(at);
    EXPECT_GE(g, last - 1e-5f) << at;
    EXPECT_LT(g - last, 0.05f) << at;
    last = g;
  }
  // and within a second back to passing audio through bit for bit
  for (int i = loud_n + kRate; i < n; ++i) ASSERT_EQ(out[size_t(i) * 2], quiet[i]) << i;
}

TEST(MasterLimiter, NonFiniteFramesComeOutSilentAndLeaveTheGainAlone) {
  eng::PeakLimiter lim(48000);
  const float inf = std::numeric_limits<float>::infinity();
  float s[] = {0.25f, -0.25f, std::nanf(""), 0.1f, inf, -0.5f, 0.3f, 0.3f};
  lim.process(s, 4);
  EXPECT_EQ(std::vector<float>(s, s + 8),
            (std::vector<float>{0.25f, -0.25f, 0, 0, 0, 0, 0.3f, 0.3f}));
  EXPECT_EQ(lim.gain(), 1.0f);
}

// --- the game's own sounds through the mixer ---

namespace {

eng::SoundRef game_sound(const char* name) {
  return Sound::load(std::string(KD_SOURCE_DIR) + "/游戏音效/" + name, eng::Storage::decoded);
}

float peak_of(const eng::SoundRef& s) {
  float p = 0;
  for (float x : s->samples()) p = std::max(p, std::abs(x));
  return p;
}

}  // namespace

TEST(GameSounds, EffectsLeaveHeadroomAndABreakNeverReachesFullScale) {
  // Effects start together (a strike and the break it causes), so each one
  // peaks well under full scale.
  for (const char* name : {"击中.ogg", "碎裂.ogg", "升级.ogg", "卖出.ogg", "奖励.ogg", "挨打.ogg",
                           "点击.ogg", "爆炸.ogg", "开箱.ogg", "进账.ogg"}) {
    auto s = game_sound(name);
    ASSERT_TRUE(s) << name;
    EXPECT_LT(peak_of(s), eng::db_to_gain(-5)) << name;
  }
  // The breaking tap: the strike at the ore's pitch and the break in the
  // same frame, over the music at full volume.
  auto hit = game_sound("击中.ogg"), brk = game_sound("碎裂.ogg");
  auto music = Sound::load(std::string(KD_SOURCE_DIR) + "/游戏音效/bgm_casual_sunny.ogg");
  ASSERT_TRUE(hit && brk && music);
  for (float pitch : {0.45f, 1.0f, 1.7f}) {
    AudioServer server(48000);
    server.play(music, {.loop = true});
    server.play(hit, {.pitch = pitch});
    server.play(brk);
    std::vector<float> out(48000 * 2);
    for (int at = 0; at < 48000; at += 1024)
      server.mix(out.data() + size_t(at) * 2, std::min(1024, 48000 - at));
    float loudest = 0;
    for (float x : out) loudest = std::max(loudest, std::abs(x));
    EXPECT_LE(loudest, eng::PeakLimiter::kCeiling * (1 + 1e-6f)) << "pitch " << pitch;
    EXPECT_GT(loudest, 0.3f) << "pitch " << pitch;
  }
}

TEST(GameSounds, MusicEndJoinsItsStartWithoutAJump) {
  auto music = game_sound("bgm_casual_sunny.ogg");
  ASSERT_TRUE(music);
  EXPECT_LT(peak_of(music), eng::PeakLimiter::kCeiling);  // alone at full volume: untouched
  const auto& s = music->samples();
  const size_t n = size_t(music->frames());
  ASSERT_EQ(music->channels(), 2);
  // The step across the seam is no larger than the steps the music itself
  // takes just before and after it.
  float near = 0;
  for (size_t i = 1; i < 256; ++i)
    for (int c = 0; c < 2; ++c) {
      near = std::max(near, std::abs(s[i * 2 + c] - s[(i - 1) * 2 + c]));
      near = std::max(near, std::abs(s[(n - i) * 2 + c] - s[(n - i - 1) * 2 + c]));
    }
  for (int c = 0; c < 2; ++c) EXPECT_LE(std::abs(s[c] - s[(n - 1) * 2 + c]), near) << "ch " << c;
}
