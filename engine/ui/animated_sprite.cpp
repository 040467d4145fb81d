/*
 * Builds named frame animations from JSON and a sprite sheet, and plays them on a node.
 * SpriteFrames turns cell numbers into texture regions; AnimatedSprite shares such a set and looks
 * its animation up by name each time, so with a missing set or name nothing plays or draws.
 * process() turns elapsed time into frame steps and emits the signals, and draw() shows the frame
 * reached. Layout keys may come in either order: frames load once both file and sheet are known,
 * and a request to play is remembered until then.
 */
#include "engine/ui/animated_sprite.h"

#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include "engine/core/canvas.h"
#include "engine/core/log.h"
#include "engine/ui/basic.h"
#include "engine/ui/style.h"

namespace eng {

// -------------------------------------------------------------- SpriteFrames

void SpriteFrames::set_animation(std::string name, SpriteAnimation anim) {
  for (auto& [n, a] : anims_)
    if (n == name) {
      a = std::move(anim);
      return;
    }
  anims_.emplace_back(std::move(name), std::move(anim));
}

// The pointer is good only until the set changes: adding an animation may move the entries.
const SpriteAnimation* SpriteFrames::find(std::string_view name) const {
  for (auto& [n, a] : anims_)
    if (n == name) return &a;
  return nullptr;
}

std::vector<std::string> SpriteFrames::names() const {
  std::vector<std::string> out;
  for (auto& [n, a] : anims_) out.push_back(n);
  return out;
}

SpriteFrames SpriteFrames::with_texture(const TextureRef& sheet) const {
  SpriteFrames copy = *this;
  for (auto& [n, a] : copy.anims_)
    for (auto& f : a.frames) f.texture = sheet;
  return copy;
}

SpriteFrames SpriteFrames::from_sheet(const TextureRef& sheet, const Json& animations,
                                      std::string_view source) {
  SpriteFrames out;
  std::string where = source.empty() ? std::string("sprite frames") : std::string(source);
  if (!animations.is_object()) {
    log::warn(where + ": animations must be an object");
    return out;
  }
  for (auto& item : animations.items()) {
    // Named copies: lambdas may not capture structured bindings on every compiler.
    const std::string& name = item.key();
    const Json& desc = item.value();
    auto bad = [&](const char* why) {
      log::warn(where + ": animation \"" + name + "\": " + why + "; skipped");
    };
    if (!desc.is_object()) {
      bad("not an object");
      continue;
    }
    Vec2 cell;
    auto fs = desc.find("frame_size");
    if (fs == desc.end() || !json_vec2(*fs, cell) || cell.x <= 0 || cell.y <= 0) {
      bad("needs frame_size [w, h]");
      continue;
    }
    auto fr = desc.find("frames");
    if (fr == desc.end() || !fr->is_array() || fr->empty()) {
      bad("needs frames");
      continue;
    }
    std::vector<int> idx;
    bool ok = true;
    for (auto& x : *fr) {
      if (!x.is_number_integer() || x.get<int>() < 0)
        ok = false;
      else
        idx.push_back(x.get<int>());
    }
    if (!ok) {
      bad("frames must be cell numbers");
      continue;
    }
    // The range includes both ends and may run backwards: [3, 6] gives 3, 4, 5, 6 and [6, 3] gives
    // 6, 5, 4, 3. Two separate cells therefore cannot be written as a list: [2, 7] is six frames.
    if (idx.size() == 2) {
      int a = idx[0], b = idx[1];
      idx.clear();
      for (int i = a; a <= b ? i <= b : i >= b; i += a <= b ? 1 : -1) idx.push_back(i);
    }
    // A missing or mistyped fps or loop keeps the default. A negative fps becomes 0, which
    // process() treats as standing still.
    SpriteAnimation anim;
    if (auto it = desc.find("fps"); it != desc.end() && it->is_number())
      anim.fps = std::max(0.0, it->get<double>());
    if (auto it = desc.find("loop"); it != desc.end() && it->is_boolean())
      anim.loop = it->get<bool>();
    // Part cells at the right edge are not counted. A sheet 256 wide with 64 by 64 cells has 4
    // columns, so cell 6 is column 2, row 1, at (128, 64). At least one column is assumed, so the
    // division below cannot be by zero.
    int cols =
        sheet && sheet->width() > 0 ? std::max(1, static_cast<int>(sheet->width() / cell.x)) : 1;
    int rows =
        sheet && sheet->height() > 0 ? std::max(1, static_cast<int>(sheet->height() / cell.y)) : 1;
    for (int i : idx) {
      // Only a warning: the frame is still added, so frame numbers and length stay as the data
      // says.
      if (sheet && !sheet->is_placeholder() && i >= cols * rows) {
        log::warn(where + ": animation \"" + name + "\": cell " + std::to_string(i) +
                  " is outside the sheet");
      }
      anim.frames.push_back({sheet,
                             {cell.x * static_cast<float>(i % cols),
                              cell.y * static_cast<float>(i / cols), cell.x, cell.y}});
    }
    out.set_animation(name, std::move(anim));
  }
  return out;
}

// Never returns null; failures give an empty set. Each call builds a new set, as only the parsed
// JSON is cached.
std::shared_ptr<SpriteFrames> SpriteFrames::load(std::string_view data_file,
                                                 std::string_view sheet) {
  static std::mutex mutex;
  static std::map<std::string, Json, std::less<>> docs;
  std::string file(data_file);
  Json doc;
  {
    std::lock_guard lock(mutex);
    auto it = docs.find(file);
    if (it == docs.end()) {
      std::ifstream in(data_path(file), std::ios::binary);
      Json parsed;
      if (!in) {
        log::warn("sprite frames: cannot read " + file);
      } else {
        std::ostringstream ss;
        ss << in.rdbuf();
        std::string text = ss.str();
        parsed = Json::parse(text.begin(), text.end(), nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object()) {
          log::warn("sprite frames: " + file + " is not a JSON object");
          parsed = Json();
        }
      }
      // Failures are stored too, as a null document, so a bad file is read and warned about once
      // per run.
      it = docs.emplace(file, std::move(parsed)).first;
    }
    // Copied so that the frames can be built, and the picture loaded, outside the lock.
    doc = it->second;
  }
  auto out = std::make_shared<SpriteFrames>();
  if (!doc.is_object()) return out;
  auto entry = doc.find(std::string(sheet));
  if (entry == doc.end()) {
    log::warn("sprite frames: " + file + " has no sheet " + std::string(sheet));
    return out;
  }
  *out = from_sheet(load_picture(sheet), *entry, file + " " + std::string(sheet));
  return out;
}

// ------------------------------------------------------------ AnimatedSprite

// Most frames of an animation show the same picture: only a new frame redraws.
AnimatedSprite::AnimatedSprite() {
  set_process(true);
  set_process_quiet(true);
}

void AnimatedSprite::set_frames(std::shared_ptr<SpriteFrames> f) {
  queue_redraw();
  frames_ = std::move(f);
  // If the new set has the current animation, the frame number is kept, clamped to the new length,
  // so swapping in a recoloured twin does not jump back to the start.
  if (!current()) {
    frame_ = 0;
    progress_ = 0;
  } else {
    set_frame(frame_);
  }
  // Covers a layout that asked to play before the frames were there, when play() had nothing to
  // start.
  if (autoplay_ && !playing_) play();
}

const SpriteAnimation* AnimatedSprite::current() const {
  return frames_ ? frames_->find(animation_) : nullptr;
}

void AnimatedSprite::set_animation(std::string_view name) {
  queue_redraw();
  // Selecting the same name again keeps the frame and its progress. Otherwise playing_ is left
  // alone, so a running sprite carries on with the new animation.
  if (name == animation_) return;
  animation_ = std::string(name);
  frame_ = 0;
  progress_ = 0;
  ended_ = false;
  if (frames_ && !frames_->has(name))
    log::warn("animated sprite: no animation \"" + animation_ + "\"");
}

void AnimatedSprite::play(std::string_view name) {
  if (name == animation_ && playing_) return;
  if (name != animation_) set_animation(name);
  // ended_ is what tells a finished one-shot, which starts over, from a paused animation, which
  // goes on from its frame.
  if (ended_) {
    frame_ = 0;
    progress_ = 0;
    ended_ = false;
  }
  playing_ = current() != nullptr;
  queue_redraw();
}

void AnimatedSprite::restart() {
  frame_ = 0;
  progress_ = 0;
  ended_ = false;
  playing_ = current() != nullptr;
  queue_redraw();
  // Emitted even if the frame was already 0, unlike in set_frame().
  frame_changed.emit();
}

void AnimatedSprite::stop() {
  playing_ = false;
  ended_ = false;
  frame_ = 0;
  progress_ = 0;
  queue_redraw();
}

void AnimatedSprite::set_frame(int f) {
  queue_redraw();
  int n = frame_count();
  // With 8 frames, 12 becomes 7 and -1 becomes 0; with no frames the result is 0.
  int nf = n > 0 ? std::clamp(f, 0, n - 1) : 0;
  progress_ = 0;
  ended_ = false;
  if (nf != frame_) {
    frame_ = nf;
    frame_changed.emit();
  }
}

int AnimatedSprite::frame_count() const {
  const SpriteAnimation* a = current();
  return a ? static_cast<int>(a->frames.size()) : 0;
}

double AnimatedSprite::fps() const {
  const SpriteAnimation* a = current();
  return a ? a->fps : 0;
}

double AnimatedSprite::animation_length() const {
  const SpriteAnimation* a = current();
  return a ? a->length() : 0;
}

void AnimatedSprite::process(double dt) {
  const SpriteAnimation* a = current();
  if (!playing_ || !a || a->frames.empty() || a->fps <= 0 || speed_scale <= 0) return;
  // Counted in frames, not seconds: 0.5 s at 5 fps and normal speed adds 2.5, which makes two
  // steps and leaves half a frame for the next call.
  progress_ += dt * a->fps * speed_scale;
  int n = static_cast<int>(a->frames.size());
  // A frame shows for its full 1/fps; small float drift must not skip one.
  while (progress_ >= 1 - 1e-9) {
    progress_ = std::max(0.0, progress_ - 1);
    // A hidden sprite moves on unseen; showing it again redraws.
    if (is_visible_in_tree()) queue_redraw();
    if (frame_ + 1 < n) {
      ++frame_;
      frame_changed.emit();
    } else if (a->loop) {
      // A looping animation with a single frame also comes through here, so it emits frame_changed
      // on each pass though the number stays 0.
      frame_ = 0;
      frame_changed.emit();
    } else {
      // The last frame stays on show and leftover time is dropped. The state is settled before the
      // signal, so a handler can call play() to start over, and the return leaves whatever it set
      // untouched.
      progress_ = 0;
      playing_ = false;
      ended_ = true;
      finished.emit();
      return;
    }
    a = current();  // a handler may have switched animations
    if (!a || !playing_) return;
    // Counted again, since the handler may have chosen an animation of another length or replaced
    // the set.
    n = static_cast<int>(a->frames.size());
  }
}

Rect2 AnimatedSprite::drawn_rect() const {
  const SpriteAnimation* a = current();
  if (!a || a->frames.empty()) return {};
  // Clamped because the set is shared and can be changed to hold fewer frames than frame_ expects.
  const SpriteFrame& f = a->frames[static_cast<size_t>(std::clamp(frame_, 0, frame_count() - 1))];
  // A region without width stands for the whole texture. A centered 64 by 64 frame with no offset
  // starts at (-32, -32).
  Vec2 s = f.region.size.x > 0 ? f.region.size : (f.texture ? f.texture->size() : Vec2{});
  Vec2 at = offset;
  if (centered) at -= s * 0.5f;
  return {at, s};
}

void AnimatedSprite::draw(Canvas& canvas) {
  const SpriteAnimation* a = current();
  if (!a || a->frames.empty()) return;
  const SpriteFrame& f = a->frames[static_cast<size_t>(std::clamp(frame_, 0, frame_count() - 1))];
  if (f.texture)
    canvas.draw_texture(f.texture, drawn_rect(), f.region, {1, 1, 1, 1}, flip_h, flip_v, filter);
}

void AnimatedSprite::resolve_layout_frames() {
  // Runs after either key is set: the first one returns here, the second loads, and a later change
  // to either loads again.
  if (frames_file_.empty() || sheet_.empty()) return;
  set_frames(SpriteFrames::load(frames_file_, sheet_));
}

bool AnimatedSprite::set_property(std::string_view key, const Json& v) {
  std::string s;
  if (key == "frames_file") {
    if (!json_string(v, frames_file_)) return false;
    resolve_layout_frames();
  } else if (key == "sheet") {
    if (!json_string(v, sheet_)) return false;
    resolve_layout_frames();
  } else if (key == "animation") {
    if (!json_string(v, s)) return false;
    set_animation(s);
  } else if (key == "playing" || key == "autoplay") {
    bool b;
    if (!json_bool(v, b)) return false;
    // Remembered even when play() cannot start yet; set_frames() looks at it later.
    autoplay_ = b;
    if (b)
      play();
    else
      pause();
  } else if (key == "frame") {
    int f;
    if (!json_int(v, f)) return false;
    set_frame(f);
  } else if (key == "speed_scale") {
    if (!v.is_number()) return false;
    speed_scale = v.get<double>();
  } else if (key == "centered") {
    return json_bool(v, centered);
  } else if (key == "offset") {
    return json_vec2(v, offset);
  } else if (key == "flip_h") {
    return json_bool(v, flip_h);
  } else if (key == "flip_v") {
    return json_bool(v, flip_v);
  } else if (key == "filter") {
    return json_filter(v, filter);
  } else {
    return Node::set_property(key, v);
  }
  return true;
}

void AnimatedSprite::describe(Json& out) const {
  out["animation"] = animation_;
  out["frame"] = frame_;
  out["playing"] = playing_;
}

}  // namespace eng
