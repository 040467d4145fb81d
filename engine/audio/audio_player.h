// A node that plays one sound on a bus. Rapid play() calls overlap up to
// `polyphony` voices (strikes), the oldest giving way; `finished` fires on
// the main thread once the last voice has played out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_server.h"
#include "engine/core/node.h"

namespace eng {

class AudioPlayer : public Node {
 public:
  // Null plays on AudioServer::instance().
  explicit AudioPlayer(AudioServer* server = nullptr);
  ~AudioPlayer() override;  // stops its voices

  const char* type_name() const override { return "AudioPlayer"; }

  // Data-root relative path ("游戏音效/击中.ogg"), resolved with data_path()
  // and shared through the sound cache. An unreadable file warns once here and
  // the player stays silent.
  void set_stream(std::string_view path);
  const std::string& stream() const { return stream_; }
  // A sound made in code instead of a file.
  void set_sound(SoundRef sound);
  const SoundRef& sound() const { return sound_; }

  // Missing buses play on Master. Changing it moves the voices already playing.
  void set_bus(std::string_view name);
  const std::string& bus() const { return bus_; }
  void set_volume_db(float db);
  float volume_db() const { return volume_db_; }
  // Applies to the next play() and to voices already playing.
  void set_pitch_scale(float pitch);
  float pitch_scale() const { return pitch_; }
  // Honoured only when the sound can loop (see can_loop()).
  void set_loop(bool loop) { loop_ = loop; }
  bool loop() const { return loop_; }
  void set_autoplay(bool on) { autoplay_ = on; }
  bool autoplay() const { return autoplay_; }
  void set_polyphony(int n) { polyphony_ = n < 1 ? 1 : n; }
  int polyphony() const { return polyphony_; }

  // Starts the sound from its beginning; if `polyphony` voices already sound,
  // the oldest one is cut.
  void play();
  void stop();
  bool is_playing() const;
  // Plays that started a voice since the player was made (scripts read it
  // from a dump as "plays").
  uint64_t plays() const { return plays_; }
  // Exact length of the sound in seconds (0 without one).
  double length() const;
  bool can_loop() const { return sound_ && sound_->can_loop(); }

  Signal<> finished;

  bool set_property(std::string_view key, const Json& value) override;
  void describe(Json& out) const override;
  void process(double dt) override;

 protected:
  void on_enter() override;

 private:
  void prune_voices() const;

  AudioServer* server_;
  std::string stream_;
  SoundRef sound_;
  std::string bus_ = "Master";
  float volume_db_ = 0;
  float pitch_ = 1;
  bool loop_ = false;
  bool autoplay_ = false;
  int polyphony_ = 4;
  mutable std::vector<VoiceId> voices_;
  bool awaiting_finish_ = false;
  uint64_t plays_ = 0;
  static constexpr uint64_t kUnseen = ~uint64_t{0};
  uint64_t stops_seen_ = kUnseen;  // the server's stop count at the last look
  std::string warned_bus_;
};

}  // namespace eng

namespace eng {
// Makes "AudioPlayer" available to layouts.
void register_audio_types();
}  // namespace eng
