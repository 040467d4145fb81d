/*
 * Plays one sound through an AudioServer and keeps the ids of the voices it started, oldest first.
 * Bus, volume and pitch are stored for the next play() and also pushed to the voices still held. A
 * play() that gets a voice switches processing on; process() then watches the server until the
 * last voice has ended, emits `finished` and switches itself off.
 */
#include "engine/audio/audio_player.h"

#include "engine/core/layout.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/texture.h"
#include "engine/core/tree.h"

namespace eng {

AudioPlayer::AudioPlayer(AudioServer* server)
    : server_(server ? server : &AudioServer::instance()) {}

AudioPlayer::~AudioPlayer() {
  // The voices live in the server, so they would play on after the node is gone.
  for (VoiceId id : voices_) server_->stop(id);
}

void AudioPlayer::set_stream(std::string_view path) {
  stream_ = std::string(path);
  // Voices already sounding are left alone; the new sound is heard from the next play(). An empty
  // path leaves no sound, and play() then does nothing.
  sound_ = path.empty() ? nullptr : SoundCache::instance().get(data_path(path));
}

void AudioPlayer::set_sound(SoundRef sound) {
  stream_.clear();
  sound_ = std::move(sound);
}

void AudioPlayer::set_bus(std::string_view name) {
  bus_ = std::string(name);
  for (VoiceId id : voices_) server_->set_bus(id, bus_);
}

void AudioPlayer::set_volume_db(float db) {
  volume_db_ = db;
  for (VoiceId id : voices_) server_->set_volume_db(id, db);
}

void AudioPlayer::set_pitch_scale(float pitch) {
  pitch_ = std::clamp(pitch, AudioServer::kMinPitch, AudioServer::kMaxPitch);
  for (VoiceId id : voices_) server_->set_pitch(id, pitch_);
}

// Const because is_playing() and describe() need it too; `voices_` is mutable for this.
void AudioPlayer::prune_voices() const {
  std::erase_if(voices_, [this](VoiceId id) { return !server_->is_playing(id); });
}

void AudioPlayer::play() {
  if (!sound_) return;
  prune_voices();
  // Makes room for one more: at polyphony 4 with 4 voices, one is cut. It loops because the limit
  // may have been lowered meanwhile: 4 voices under a limit of 2 lose three.
  while (!voices_.empty() && int(voices_.size()) >= polyphony_) {
    server_->stop(voices_.front());
    voices_.erase(voices_.begin());
  }
  // Warns once for a missing bus, not on every strike; another missing name warns again.
  if (!server_->bus(bus_) && warned_bus_ != bus_) {
    warned_bus_ = bus_;
    log::warn("audio: bus '" + bus_ + "' does not exist; '" + name() + "' plays on Master");
  }
  PlayParams p;
  p.bus = bus_;
  p.volume_db = volume_db_;
  p.pitch = pitch_;
  p.loop = loop_ && sound_->can_loop();
  if (const SceneTree* t = tree()) p.frame = t->frame_count() + 1;
  if (VoiceId id = server_->play(sound_, p)) {
    voices_.push_back(id);
    ++plays_;
    awaiting_finish_ = true;
    // Forces the next process() to check the voices, even if the server's stop count has not
    // moved.
    stops_seen_ = kUnseen;
    set_process(true);
  }
}

void AudioPlayer::stop() {
  for (VoiceId id : voices_) server_->stop(id);
  voices_.clear();
  // A sound cut by stop() does not emit `finished`.
  awaiting_finish_ = false;
  set_process(false);
}

bool AudioPlayer::is_playing() const {
  prune_voices();
  return !voices_.empty();
}

double AudioPlayer::length() const { return sound_ ? sound_->length_seconds() : 0.0; }

// Processes only while it waits to tell that a sound finished.
void AudioPlayer::on_enter() {
  set_process(awaiting_finish_);
  if (autoplay_ && !is_playing()) play();
}

void AudioPlayer::process(double) {
  if (!awaiting_finish_) return;
  // Nothing stopped anywhere since the last look: still playing.
  uint64_t stops = server_->stops();
  if (stops == stops_seen_) return;
  stops_seen_ = stops;
  // The count covers the whole server, so the stop may belong to another player.
  if (is_playing()) return;
  // Cleared before the signal, so a handler may call play() and its new wait is kept.
  awaiting_finish_ = false;
  set_process(false);
  finished.emit();
}

bool AudioPlayer::set_property(std::string_view key, const Json& value) {
  if (key == "stream") {
    if (!value.is_string()) return false;
    set_stream(value.get_ref<const std::string&>());
  } else if (key == "bus") {
    if (!value.is_string()) return false;
    set_bus(value.get_ref<const std::string&>());
  } else if (key == "volume_db") {
    if (!value.is_number()) return false;
    set_volume_db(value.get<float>());
  } else if (key == "pitch_scale") {
    if (!value.is_number()) return false;
    set_pitch_scale(value.get<float>());
  } else if (key == "autoplay") {
    if (!value.is_boolean()) return false;
    set_autoplay(value.get<bool>());
  } else if (key == "loop") {
    if (!value.is_boolean()) return false;
    set_loop(value.get<bool>());
  } else if (key == "polyphony") {
    if (!value.is_number_integer()) return false;
    set_polyphony(value.get<int>());
  } else {
    return Node::set_property(key, value);
  }
  return true;
}

void AudioPlayer::describe(Json& out) const {
  out["stream"] = stream_;
  out["bus"] = bus_;
  out["playing"] = is_playing();
  out["plays"] = plays_;
}

}  // namespace eng

namespace eng {
void register_audio_types() {
  LayoutRegistry::instance().register_type("AudioPlayer",
                                           [] { return std::make_unique<AudioPlayer>(); });
}
}  // namespace eng
