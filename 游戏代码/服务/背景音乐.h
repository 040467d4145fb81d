// 背景音乐: the one music loop, from the start screen on for the whole run.
// A service under the tree's root, so it outlives every screen switch; it
// plays straight on the mixer (no node that processes each frame) on the
// music bus, and also holds the sound bus's volume until the main screen
// takes over.
#pragma once

#include <string>

#include "engine/audio/audio_server.h"
#include "engine/core/node.h"

namespace eng {
class SceneTree;
}

class 背景音乐 : public eng::Node {
 public:
  static constexpr const char* 曲子 = "游戏音效/bgm_casual_sunny.ogg";
  static constexpr const char* 名 = "背景音乐";
  static constexpr double 默认音乐 = 0.7, 默认音效 = 1.0;

  // The service of this tree, made (and started) the first time it is asked for.
  static 背景音乐* 开(eng::SceneTree& 树);

  背景音乐();
  ~背景音乐() override;
  const char* type_name() const override { return "背景音乐"; }

  void 设音量(double v);
  void 设音效音量(double v);
  double 音量() const { return _音乐; }
  double 音效音量() const { return _音效; }
  bool 在放() const;
  bool 循环着() const { return _循环; }

  // Adds the music and sound buses where they are missing.
  static void 补总线();
  // A bus at volume v: muted at v <= 0.001, else 80·log10(v) dB.
  static void 设总线音量(const char* 总线, double v);

  void describe(eng::Json& out) const override;

 protected:
  void on_enter() override;

 private:
  void _读存档音量();
  void _放();
  double _音乐 = 默认音乐;
  double _音效 = 默认音效;
  eng::VoiceId _声 = 0;
  bool _放过 = false;
  bool _循环 = false;
};
