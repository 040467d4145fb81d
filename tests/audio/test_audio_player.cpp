// The player node over a private mixer: overlapping plays, restart, bus
// changes at run time, finished on the main thread, layout properties and a
// missing file that stays silent.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "audio_test_util.h"
#include "engine/audio/audio_player.h"
#include "engine/core/texture.h"
#include "engine/core/tree.h"

using namespace audio_test;
using eng::AudioPlayer;
using eng::AudioServer;
using eng::Sound;
namespace fs = std::filesystem;

namespace {

// Drives one AudioPlayer against the fixture's server and judges it by the samples that come out.
// Rendering moves the voices on, while the finished signal waits for process or a tree frame, so
// tests render first and process afterwards. Constant sounds make the output level show how many
// voices are playing and at what gain. The server lives in the base class, so it is built before
// the player and destroyed after it.
class Player : public Mixer {
 protected:
  AudioPlayer player{&server};
  float level_at(const std::vector<float>& out, int frame) { return out[size_t(frame) * 2]; }
};

}  // namespace

TEST_F(Player, RapidPlaysOverlapUpToPolyphony) {
  auto dc = Sound::from_pcm(constant(0.1f, 4800), 1, kRate);
  player.set_sound(dc);
  struct Case {
    int polyphony, plays;
    float level;
  } cases[] = {{1, 3, 0.1f}, {4, 2, 0.2f}, {4, 6, 0.4f}, {2, 5, 0.2f}};
  for (auto c : cases) {
    // Clears the previous case's voices, which would otherwise add to this case's level.
    player.stop();
    server.reset();
    player.set_polyphony(c.polyphony);
    for (int i = 0; i < c.plays; ++i) player.play();
    auto out = render(1000);  // cut voices have faded by now
    // Each voice adds 0.1, so the level counts them: six plays at polyphony 4 give 0.4, and two
    // plays give 0.2. Frame 600 is still well inside the 4800-frame sound.
    EXPECT_NEAR(level_at(out, 600), c.level, 1e-5) << c.polyphony << "/" << c.plays;
    EXPECT_TRUE(player.is_playing());
  }
}

TEST_F(Player, PlayRestartsFromTheBeginning) {
  // Each frame's value tells where in the sound the voice is.
  std::vector<float> ramp(4800);
  for (int i = 0; i < 4800; ++i) ramp[i] = i / 4800.0f;
  player.set_sound(Sound::from_pcm(ramp, 1, kRate));
  player.set_polyphony(1);
  player.play();
  auto first = render(2400);
  EXPECT_NEAR(level_at(first, 2399), 2399 / 4800.0f, 1e-6);
  player.play();
  auto again = render(1000);
  // Had the old voice gone on, this frame would read 2900 / 4800, about 0.604, instead of about
  // 0.104.
  EXPECT_NEAR(level_at(again, 500), 500 / 4800.0f, 1e-6);
}

TEST_F(Player, FinishedFiresOnceAfterTheEndAndNeverAfterStopOrWhileLooping) {
  auto shortdc = Sound::from_pcm(constant(0.2f, 1000), 1, kRate);
  player.set_sound(shortdc);
  int finished = 0;
  player.finished.connect([&] { ++finished; });

  player.play();
  player.process(0);
  // 900 of the sound's 1000 frames, so it is still playing; the 200 rendered later take it past
  // the end.
  render(900);
  player.process(0);
  EXPECT_EQ(finished, 0);
  EXPECT_TRUE(player.is_playing());
  render(200);
  // The voice has ended already, but the signal has not fired: that waits for process on the
  // caller's thread.
  EXPECT_FALSE(player.is_playing());
  player.process(0);
  // A second call with nothing new playing must not fire the signal again.
  player.process(0);
  EXPECT_EQ(finished, 1);

  player.play();
  render(100);
  player.stop();
  // Runs well past the natural end, so a stop mistaken for an ending would show up in the count.
  render(2000);
  player.process(0);
  EXPECT_EQ(finished, 1);

  player.set_loop(true);  // PCM made in code may loop
  player.play();
  // Ten passes over a 1000-frame sound, each reaching a loop point that must not count as an end.
  for (int i = 0; i < 10; ++i) {
    render(1000);
    player.process(0);
  }
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(player.is_playing());
}

TEST_F(Player, WavDoesNotLoopEvenWhenAsked) {
  auto wav = Sound::from_bytes(wav_bytes(constant(0.2f, 1000), 1, kRate), "x.wav");
  player.set_sound(wav);
  player.set_loop(true);
  // The loop flag is only a request; the sound decides whether it can be met. 3000 frames are
  // three times its length, enough to show that it ended.
  EXPECT_FALSE(player.can_loop());
  player.play();
  render(3000);
  EXPECT_FALSE(player.is_playing());
}

TEST_F(Player, BusPitchAndVolumeApplyWhilePlaying) {
  server.add_bus("音效")->set_mute(true);
  auto dc = Sound::from_pcm(constant(0.5f, 48000), 1, kRate);
  player.set_sound(dc);
  player.set_bus("音效");
  player.play();
  // Exact zero proves the voice goes through the muted bus. The same voice is then moved to Master
  // without a new play.
  EXPECT_EQ(level_at(render(100), 50), 0.0f);
  player.set_bus("Master");
  EXPECT_NEAR(level_at(render(1000), 500), 0.5f, 1e-6);
  // -6.0206 dB is a factor of 0.5, so 0.5 falls to 0.25. Reading at frame 500 leaves room for the
  // gain change to settle.
  player.set_volume_db(-6.0206f);
  EXPECT_NEAR(level_at(render(1000), 500), 0.25f, 1e-5);

  // Pitch is clamped to the mixer's range and reaches the playing voice: at
  // 2x a one-second sound ends after half a second.
  player.set_pitch_scale(9);
  EXPECT_FLOAT_EQ(player.pitch_scale(), eng::AudioServer::kMaxPitch);
  player.stop();
  player.play();
  // 24010 output frames at double speed use up 48020 source frames, just over the 48000 there are.
  render(kRate / 2 + 10);
  EXPECT_FALSE(player.is_playing());
}

TEST_F(Player, MissingBusWarnsOnceAndPlaysOnMaster) {
  WarningTrap trap;
  player.set_sound(Sound::from_pcm(constant(0.25f, 4800), 1, kRate));
  player.set_bus("不存在");
  player.play();
  player.play();
  // Two plays on the missing bus, yet one warning in total. Both voices still sound, so the level
  // below is 2 * 0.25.
  EXPECT_EQ(trap.lines.size(), 1u);
  EXPECT_TRUE(trap.any_contains("不存在"));
  EXPECT_NEAR(level_at(render(100), 50), 0.5f, 1e-6);
}

TEST_F(Player, StreamResolvesUnderTheDataRootAndAMissingFileStaysSilent) {
  // The process id keeps test processes running at the same time out of each other's folder.
  fs::path root = fs::temp_directory_path() / ("kd_player_" + std::to_string(::getpid()));
  fs::create_directories(root / "游戏音效");
  auto bytes = wav_bytes(constant(0.3f, 2400, 2), 2, 24000);
  // The temporary stream is closed at the end of this statement, so the file is complete before
  // set_stream reads it.
  std::ofstream(root / "游戏音效" / "击中.wav", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  std::string old_root = eng::data_root();
  eng::set_data_root(root.string());

  player.set_stream("游戏音效/击中.wav");
  ASSERT_TRUE(player.sound());
  EXPECT_EQ(player.stream(), "游戏音效/击中.wav");
  // 2400 frames at the file's own 24000 Hz, not the mixer's rate.
  EXPECT_DOUBLE_EQ(player.length(), 0.1);
  player.play();
  EXPECT_NEAR(level_at(render(100), 50), 0.3f, 1e-4);

  {
    WarningTrap trap;
    AudioPlayer silent(&server);
    silent.set_stream("游戏音效/没有这个.ogg");
    EXPECT_TRUE(trap.any_contains("游戏音效/没有这个.ogg"));
    EXPECT_EQ(silent.length(), 0.0);
    silent.play();
    EXPECT_FALSE(silent.is_playing());
    silent.process(0);
  }
  // The data root and the sound cache are shared by the whole process. Both are put back so that
  // later tests see neither this folder nor sounds loaded from it.
  eng::set_data_root(old_root);
  eng::SoundCache::instance().clear();
  fs::remove_all(root);
}

TEST_F(Player, LayoutPropertiesAreTypedAndFallBackToNode) {
  using eng::Json;
  // ok is whether set_property takes the value. Types are strict: true is not a number, 1 is not a
  // bool, and polyphony must be whole. position is passed on to the base node.
  struct Case {
    const char* key;
    Json value;
    bool ok;
  } cases[] = {
      {"bus", "音乐", true},
      {"bus", 3, false},
      {"volume_db", -12.5, true},
      {"volume_db", "loud", false},
      {"pitch_scale", 1.25, true},
      {"pitch_scale", true, false},
      {"autoplay", true, true},
      {"autoplay", 1, false},
      {"loop", true, true},
      {"polyphony", 2, true},
      {"polyphony", 2.5, false},
      {"stream", 7, false},
      {"position", Json::array({3, 4}), true},
      {"no_such_key", 1, false},
  };
  for (auto& c : cases) EXPECT_EQ(player.set_property(c.key, c.value), c.ok) << c.key << c.value;
  // The refused rows come after accepted ones for the same key, so these reads also show that a
  // refusal leaves the earlier value alone.
  EXPECT_EQ(player.bus(), "音乐");
  EXPECT_FLOAT_EQ(player.volume_db(), -12.5f);
  EXPECT_FLOAT_EQ(player.pitch_scale(), 1.25f);
  EXPECT_TRUE(player.autoplay());
  EXPECT_TRUE(player.loop());
  EXPECT_EQ(player.polyphony(), 2);
  EXPECT_EQ(player.position(), (eng::Vec2{3, 4}));
}

TEST_F(Player, AutoplayInTheTreeAndFinishedOnAFrame) {
  eng::SceneTree tree;
  auto p = std::make_unique<AudioPlayer>(&server);
  p->set_sound(Sound::from_pcm(constant(0.2f, 800), 1, kRate));
  p->set_autoplay(true);
  int finished = 0;
  p->finished.connect([&] { ++finished; });
  // The tree takes ownership and add returns a plain pointer. Autoplay has started the voice by
  // the time it returns.
  auto* node = tree.root()->add(std::move(p));
  EXPECT_TRUE(node->is_playing());
  // 1/60 s at 48000 Hz is 800 frames, exactly the sound's length, so the voice is over before the
  // tree frame that reports it.
  server.pump(1.0 / 60);  // what a headless frame renders
  tree.frame(1.0 / 60);
  EXPECT_EQ(finished, 1);
}

TEST_F(Player, PlayersOfOneSoundShareTheCopiesOfAFrame) {
  // Eight rocks broken by one bomb: each has its own player of one sound.
  eng::SceneTree tree;
  auto dc = Sound::from_pcm(constant(0.1f, 48000), 1, kRate);
  std::vector<AudioPlayer*> rocks;
  for (int i = 0; i < 8; ++i) {
    auto p = std::make_unique<AudioPlayer>(&server);
    p->set_sound(dc);
    rocks.push_back(tree.root()->add(std::move(p)));
  }
  for (auto* r : rocks) r->play();
  // The limit on copies applies to the sound across all players in a frame, not to each player.
  EXPECT_EQ(server.active_voices(), AudioServer::kCopiesPerFrame);
  EXPECT_FALSE(rocks.back()->is_playing());
  // plays counts only the calls that got a voice, so a refused player stays at 0.
  EXPECT_EQ(rocks.front()->plays(), 1u);
  EXPECT_EQ(rocks.back()->plays(), 0u);
  // A new frame brings a new allowance. Nothing has been rendered, so the first voices are still
  // active and the total doubles.
  tree.frame(1.0 / 60);
  for (auto* r : rocks) r->play();
  EXPECT_EQ(server.active_voices(), 2 * AudioServer::kCopiesPerFrame);
}
