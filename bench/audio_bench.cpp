// Mixer cost per device callback (1024 frames at 48 kHz = 21.3 ms of sound).
// Reports how many times faster than real time each load mixes, and the
// share of one core it takes while playing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_server.h"

namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 1024;

eng::SoundRef tone(double hz, double seconds, int rate, int channels) {
  int n = int(seconds * rate);
  std::vector<float> s(size_t(n) * channels);
  for (int i = 0; i < n; ++i)
    for (int c = 0; c < channels; ++c)
      s[size_t(i) * channels + c] = 0.1f * float(std::sin(2 * M_PI * hz * (c + 1) * i / rate));
  return eng::Sound::from_pcm(std::move(s), channels, rate);
}

void report(benchmark::State& state) {
  double audio_seconds = double(state.iterations()) * kBlock / kRate;
  state.counters["x_realtime"] = benchmark::Counter(audio_seconds, benchmark::Counter::kIsRate);
  state.counters["core_share_%"] = benchmark::Counter(
      audio_seconds / 100, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// `voices` looping one-shots at pitches spread over 0.45..1.75, half mono,
// half stereo, at 44.1 kHz so every voice resamples.
void BM_MixVoices(benchmark::State& state) {
  eng::AudioServer server(kRate);
  server.add_bus("音效")->set_volume_db(-6);
  int voices = int(state.range(0));
  std::vector<eng::SoundRef> sounds = {tone(440, 1.5, 44100, 1), tone(330, 1.5, 44100, 2)};
  for (int i = 0; i < voices; ++i) {
    float pitch = 0.45f + 1.3f * float(i) / float(std::max(1, voices - 1));
    server.play(sounds[i % 2], {.bus = "音效", .pitch = pitch, .loop = true});
  }
  std::vector<float> out(kBlock * 2);
  for (auto _ : state) {
    server.mix(out.data(), kBlock);
    benchmark::DoNotOptimize(out.data());
  }
  report(state);
}
BENCHMARK(BM_MixVoices)->Arg(1)->Arg(8)->Arg(32);

// The same 32 voices on a bus at +12 dB, so the master limiter turns the mix down
// on every frame (its slow path); against BM_MixVoices/32 it shows what the
// limiter costs when it works.
void BM_MixVoicesLimited(benchmark::State& state) {
  eng::AudioServer server(kRate);
  server.add_bus("音效")->set_volume_db(12);
  std::vector<eng::SoundRef> sounds = {tone(440, 1.5, 44100, 1), tone(330, 1.5, 44100, 2)};
  for (int i = 0; i < 32; ++i) {
    float pitch = 0.45f + 1.3f * float(i) / 31.0f;
    server.play(sounds[i % 2], {.bus = "音效", .pitch = pitch, .loop = true});
  }
  std::vector<float> out(kBlock * 2);
  for (auto _ : state) {
    server.mix(out.data(), kBlock);
    benchmark::DoNotOptimize(out.data());
  }
  report(state);
}
BENCHMARK(BM_MixVoicesLimited);

// The limiter alone on one callback's block, idle (under the ceiling) and
// working (every frame over it).
void BM_Limiter(benchmark::State& state) {
  eng::PeakLimiter limiter(kRate);
  const float level = state.range(0) ? 1.5f : 0.5f;
  std::vector<float> block(kBlock * 2), out(kBlock * 2);
  for (int i = 0; i < kBlock; ++i)
    block[size_t(i) * 2] = block[size_t(i) * 2 + 1] =
        level * float(std::sin(2 * M_PI * 440 * i / kRate));
  for (auto _ : state) {
    out = block;
    limiter.process(out.data(), kBlock);
    benchmark::DoNotOptimize(out.data());
  }
  report(state);
}
BENCHMARK(BM_Limiter)->Arg(0)->Arg(1);

// Music decoded from Ogg while it plays, on top of 8 effects.
void BM_MixStreamedOgg(benchmark::State& state) {
  auto music =
      eng::Sound::load(std::string(KD_SOURCE_DIR) + "/tests/audio/data/tone_440_660_stereo_44k.ogg",
                       eng::Storage::streamed);
  if (!music) {
    state.SkipWithError("Ogg fixture missing");
    return;
  }
  eng::AudioServer server(kRate);
  server.play(music, {.loop = true});
  auto fx = tone(880, 1.0, 44100, 1);
  for (int i = 0; i < int(state.range(0)); ++i)
    server.play(fx, {.pitch = 0.9f + 0.03f * i, .loop = true});
  std::vector<float> out(kBlock * 2);
  for (auto _ : state) {
    server.mix(out.data(), kBlock);
    benchmark::DoNotOptimize(out.data());
  }
  report(state);
}
BENCHMARK(BM_MixStreamedOgg)->Arg(0)->Arg(8);

// What a strike costs on the main thread: starting a voice (and stealing
// one at the cap).
void BM_PlayAtCap(benchmark::State& state) {
  eng::AudioServer server(kRate);
  auto fx = tone(880, 0.3, 44100, 1);
  for (auto _ : state) benchmark::DoNotOptimize(server.play(fx, {.pitch = 1.1f}));
}
BENCHMARK(BM_PlayAtCap);

}  // namespace

BENCHMARK_MAIN();
