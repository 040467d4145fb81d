// Decoding sound files: WAV variants, broken files, Ogg Vorbis held decoded
// or streamed, exact lengths, and the game's own Ogg files when present.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "audio_test_util.h"
#include "engine/audio/sound.h"

using namespace audio_test;
using eng::Sound;
using eng::Storage;
namespace fs = std::filesystem;

namespace {

// Checks sound decoding from memory, from disk and through the cache, by comparing the result with
// a signal built in the test or with a second decode of the same file. WAV input is synthesised,
// then cut or patched at fixed byte offsets; Ogg input is one tone file plus whatever the game
// folder holds. A failed load must give null and a warning, which a WarningTrap collects while in
// scope. The cache is one shared instance, so the test that fills it also clears it.
const std::string kOgg =
    std::string(KD_SOURCE_DIR) + "/tests/audio/data/tone_440_660_stereo_44k.ogg";

// A file that can't be opened gives an empty vector, because the iterator of a failed stream
// already equals the end.
std::vector<uint8_t> read_all(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// Drains a decoder, which is how a streamed voice sees its sound.
std::vector<float> drain(const eng::SoundRef& s) {
  auto d = s->open_decoder();
  std::vector<float> out;
  // read counts in frames but the buffer holds interleaved samples, hence the channel factor. 777
  // doesn't divide the test tone (33075 = 42 * 777 + 441), so some read must come back short.
  std::vector<float> buf(777 * s->channels());
  while (int n = d->read(buf.data(), 777))
    out.insert(out.end(), buf.begin(), buf.begin() + n * s->channels());
  return out;
}

}  // namespace

TEST(SoundWav, DecodesPcmAndFloatWithExactLength) {
  struct Case {
    int channels, rate, frames;
    bool as_float;
  } cases[] = {{1, 22050, 12345, false}, {2, 44100, 4410, false}, {2, 48000, 1001, true}};
  for (auto c : cases) {
    auto src = sine(300, c.frames, c.rate, 0.7f, c.channels);
    auto s = Sound::from_bytes(wav_bytes(src, c.channels, c.rate, c.as_float), "t.wav");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->format(), eng::SoundFormat::wav);
    EXPECT_EQ(s->channels(), c.channels);
    EXPECT_EQ(s->sample_rate(), c.rate);
    EXPECT_EQ(s->frames(), c.frames);
    EXPECT_DOUBLE_EQ(s->length_seconds(), double(c.frames) / c.rate);
    EXPECT_FALSE(s->can_loop());
    ASSERT_EQ(s->samples().size(), src.size());
    // Float samples must survive unchanged; 16-bit PCM moves in steps of 1/32768, about 0.00003,
    // so it gets a tolerance.
    for (size_t i = 0; i < src.size(); ++i)
      ASSERT_NEAR(s->samples()[i], src[i], c.as_float ? 0 : 1e-4);
  }
}

TEST(SoundWav, SkipsUnknownChunksAndPlaysATruncatedDataChunk) {
  auto bytes = wav_bytes(constant(0.5f, 100), 1, 8000);
  // A LIST chunk (odd size, padded) before fmt.
  std::vector<uint8_t> list = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0};
  bytes.insert(bytes.begin() + 12, list.begin(), list.end());
  // At two bytes a frame, 160 of the 200 data bytes remain, so the length must follow the bytes
  // present and not the declared size.
  bytes.resize(bytes.size() - 40);  // cut 20 frames off the end
  auto s = Sound::from_bytes(bytes, "t.wav");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->frames(), 80);
}

TEST(SoundWav, BrokenFilesWarnWithTheNameAndGiveNothing) {
  auto good = wav_bytes(constant(0.5f, 100), 1, 8000);
  // Overwrites bytes in a copy, so a patch must fit inside the file. The offsets are those of the
  // standard header: format tag at 20, channels at 22, rate at 24, bits per sample at 34.
  auto with = [&](size_t at, std::vector<uint8_t> patch) {
    auto b = good;
    std::copy(patch.begin(), patch.end(), b.begin() + at);
    return b;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {"empty", {}, "neither WAV nor Ogg"},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "neither WAV nor Ogg"},
      {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 12), "format chunk"},
      {"no data", std::vector<uint8_t>(good.begin(), good.begin() + 36), "data chunk"},
      {"8-bit", with(34, {8, 0}), "unsupported WAV encoding"},
      {"adpcm", with(20, {2, 0}), "unsupported WAV encoding"},
      {"3 channels", with(22, {3, 0}), "channel count"},
      {"zero rate", with(24, {0, 0, 0, 0}), "sample rate"},
      {"Ogg magic, garbage", {'O', 'g', 'g', 'S', 1, 2, 3, 4, 5, 6, 7, 8}, "Ogg Vorbis"},
  };
  for (auto& c : cases) {
    WarningTrap trap;
    EXPECT_EQ(Sound::from_bytes(c.bytes, "游戏音效/坏的.wav"), nullptr) << c.what;
    // Stops the test on a wrong count, since the messages below read lines[0].
    ASSERT_EQ(trap.lines.size(), 1u) << c.what;
    EXPECT_TRUE(trap.any_contains("游戏音效/坏的.wav")) << trap.lines[0];
    EXPECT_TRUE(trap.any_contains(c.reason)) << c.what << ": " << trap.lines[0];
  }
}

TEST(SoundFile, LoadsByChineseNameCachesAndWarnsOnMissingFile) {
  // The process id keeps test processes running at the same time out of each other's files.
  fs::path dir = fs::temp_directory_path() / ("kd_audio_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::string path = (dir / "击中.wav").string();
  auto bytes = wav_bytes(constant(0.1f, 4800), 1, 48000);
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // cache reads it.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());

  auto a = eng::SoundCache::instance().get(path);
  ASSERT_TRUE(a);
  EXPECT_DOUBLE_EQ(a->length_seconds(), 0.1);
  EXPECT_EQ(eng::SoundCache::instance().get(path), a);

  WarningTrap trap;
  std::string missing = (dir / "没有.ogg").string();
  EXPECT_EQ(Sound::load(missing), nullptr);
  EXPECT_EQ(eng::SoundCache::instance().get(missing), nullptr);
  // One warning from the direct load and one from the cache.
  EXPECT_EQ(trap.lines.size(), 2u);
  EXPECT_TRUE(trap.any_contains(missing));
  eng::SoundCache::instance().clear();
  fs::remove_all(dir);
}

TEST(SoundOgg, DecodedAndStreamedAgreeToTheSample) {
  auto decoded = Sound::load(kOgg, Storage::decoded);
  auto streamed = Sound::load(kOgg, Storage::streamed);
  auto automatic = Sound::load(kOgg);
  ASSERT_TRUE(decoded && streamed && automatic);
  EXPECT_FALSE(automatic->is_streamed());  // 0.75 s is an effect, decoded at load
  EXPECT_TRUE(streamed->is_streamed());
  for (auto& s : {decoded, streamed}) {
    EXPECT_EQ(s->format(), eng::SoundFormat::ogg);
    EXPECT_TRUE(s->can_loop());
    EXPECT_EQ(s->channels(), 2);
    EXPECT_EQ(s->sample_rate(), 44100);
    EXPECT_EQ(s->frames(), 33075);  // the encoder's input length, exactly
    EXPECT_DOUBLE_EQ(s->length_seconds(), 0.75);
  }
  auto a = drain(decoded), b = drain(streamed);
  ASSERT_EQ(a.size(), b.size());
  EXPECT_TRUE(a == b);
  // Really the tone: left 440 Hz.
  std::vector<float> st(a.begin(), a.end());
  // 440 Hz over 0.75 s makes 330 rising crossings.
  EXPECT_NEAR(rising_crossings(st, 0, 33075), 330, 2);
}

TEST(SoundOgg, TruncatedFileWarns) {
  auto bytes = read_all(kOgg);
  // Guards the cut below: had the file not been read, resize(200) would pad an empty vector with
  // zeros and the test would pass for the wrong reason.
  ASSERT_GT(bytes.size(), 300u);
  bytes.resize(200);
  WarningTrap trap;
  EXPECT_EQ(Sound::from_bytes(bytes, "cut.ogg"), nullptr);
  EXPECT_TRUE(trap.any_contains("cut.ogg"));
}

TEST(SoundOgg, GameSoundsDecodeWithSensibleLengths) {
  fs::path dir = fs::path(KD_SOURCE_DIR) / "游戏音效";
  std::vector<fs::path> files;
  std::error_code ec;
  // With an error code, a missing folder yields an empty range instead of throwing, so the test is
  // skipped.
  for (auto& e : fs::directory_iterator(dir, ec))
    if (e.path().extension() == ".ogg") files.push_back(e.path());
  if (files.empty()) GTEST_SKIP() << "no Ogg files in " << dir;
  for (auto& f : files) {
    WarningTrap trap;
    auto s = Sound::load(f.string());
    ASSERT_TRUE(s) << f;
    EXPECT_TRUE(trap.lines.empty()) << f;
    EXPECT_GT(s->length_seconds(), 0.05) << f;
    EXPECT_LT(s->length_seconds(), 600) << f;
    EXPECT_TRUE(s->can_loop());
    if (s->is_streamed()) {
      // The length read from the last page equals what decoding yields.
      auto full = Sound::load(f.string(), Storage::decoded);
      ASSERT_TRUE(full);
      EXPECT_EQ(full->frames(), s->frames()) << f;
    }
  }
}
