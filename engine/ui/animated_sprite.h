// Frame animation from sprite sheets: named animations of frames (texture +
// region) with fps and loop flags, shared by every sprite that plays them.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/signal.h"
#include "engine/core/texture.h"

namespace eng {

struct SpriteFrame {
  TextureRef texture;
  Rect2 region;  // pixels in the texture
};

struct SpriteAnimation {
  std::vector<SpriteFrame> frames;
  double fps = 5;
  bool loop = true;
  // Seconds for one pass: frames / fps.
  double length() const { return frames.empty() ? 0 : frames.size() / std::max(fps, 1e-6); }
};

class SpriteFrames {
 public:
  void set_animation(std::string name, SpriteAnimation anim);
  bool has(std::string_view name) const { return find(name) != nullptr; }
  const SpriteAnimation* find(std::string_view name) const;
  std::vector<std::string> names() const;
  size_t size() const { return anims_.size(); }

  // The same animations and regions on another sheet of the same layout
  // (a recoloured twin).
  SpriteFrames with_texture(const TextureRef& sheet) const;

  // From one sheet's entry of an animation data file:
  //   {anim: {"frames": [first, last] | [i, j, k, ...], "fps": n, "loop": b,
  //           "frame_size": [w, h]}}
  // Frame i is cell i of the sheet read in rows of width / frame_w cells.
  // Two numbers mean a range; more mean a list. Bad entries warn and are
  // skipped.
  static SpriteFrames from_sheet(const TextureRef& sheet, const Json& animations,
                                 std::string_view source = "");
  // The sheet's entry of a data file ("游戏布局/动画帧.json"), the sheet
  // loaded through the texture cache. Empty with a warning on failure. The
  // parsed file is cached.
  static std::shared_ptr<SpriteFrames> load(std::string_view data_file, std::string_view sheet);

 private:
  std::vector<std::pair<std::string, SpriteAnimation>> anims_;
};

class AnimatedSprite : public Node {
 public:
  AnimatedSprite();
  const char* type_name() const override { return "AnimatedSprite"; }

  const std::shared_ptr<SpriteFrames>& frames() const { return frames_; }
  void set_frames(std::shared_ptr<SpriteFrames> f);

  // Starts `name`; if it is already playing nothing changes. A finished
  // one-shot played again starts over; a paused one resumes.
  void play(std::string_view name);
  void play() { play(animation_); }
  // From frame 0, playing.
  void restart();
  // Stops and goes back to frame 0.
  void stop();
  // Stops where it is.
  void pause() { playing_ = false; }
  bool is_playing() const { return playing_; }
  const std::string& animation() const { return animation_; }
  // Selects an animation without playing it (frame 0).
  void set_animation(std::string_view name);

  int frame() const { return frame_; }
  void set_frame(int f);
  int frame_count() const;
  double fps() const;
  double animation_length() const;
  double speed_scale = 1;

  bool centered = true;
  Vec2 offset;
  bool flip_h = false, flip_v = false;
  Filter filter = Filter::nearest;

  Signal<> finished;  // a one-shot reached its end
  Signal<> frame_changed;

  // Local rect of the current frame.
  Rect2 drawn_rect() const;
  void process(double dt) override;
  void draw(Canvas& canvas) override;
  bool set_property(std::string_view key, const Json& value) override;
  void describe(Json& out) const override;

 private:
  const SpriteAnimation* current() const;
  void resolve_layout_frames();
  std::shared_ptr<SpriteFrames> frames_;
  std::string animation_;
  int frame_ = 0;
  double progress_ = 0;  // fraction of the current frame shown
  bool playing_ = false;
  bool ended_ = false;
  bool autoplay_ = false;  // a layout asked to play before naming the frames
  std::string frames_file_, sheet_;
};

}  // namespace eng
