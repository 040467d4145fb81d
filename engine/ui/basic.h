// Simple visual nodes: colour rect, picture, nine-part frame, flat panel,
// clipping frame, custom drawing, polyline and sprite sheet.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/canvas.h"
#include "engine/core/control.h"

namespace eng {

class ColorRect : public Control {
 public:
  ColorRect() = default;
  explicit ColorRect(Color c) : color_(c) {}
  const char* type_name() const override { return "ColorRect"; }
  Color color() const { return color_; }
  void set_color(Color c) {
    color_ = c;
    queue_redraw();
  }
  void draw(Canvas& canvas) override;
  bool set_property(std::string_view key, const Json& value) override;

 private:
  Color color_{1, 1, 1, 1};
};

enum class StretchMode : uint8_t {
  scale,                 // fill the rect, aspect ignored
  keep,                  // texture size at the top-left
  keep_centered,         // texture size, centred
  keep_aspect,           // fitted inside, at the top-left
  keep_aspect_centered,  // fitted inside, centred
  keep_aspect_covered,   // covers the rect, cropped, centred
};
bool json_stretch_mode(const Json& v, StretchMode& out);

// Loads a picture by data-root path; empty path clears. Missing files warn
// once (TextureCache) and draw as a placeholder.
TextureRef load_picture(std::string_view path);

class TextureRect : public Control {
 public:
  TextureRect();
  const char* type_name() const override { return "TextureRect"; }

  const TextureRef& texture() const { return texture_; }
  void set_texture(TextureRef t);
  void set_texture_path(std::string_view path) { set_texture(load_picture(path)); }

  StretchMode stretch_mode() const { return stretch_; }
  void set_stretch_mode(StretchMode m) {
    stretch_ = m;
    queue_redraw();
  }
  // Off by default: a layout gives pictures their size, and a picture's own
  // pixel size must not push an anchored inset or a cell wider.
  bool uses_texture_size() const { return use_texture_size_; }
  void set_uses_texture_size(bool on);

  bool flip_h = false, flip_v = false;
  Filter filter = Filter::linear;
  // Part of the texture to show (an atlas cell); empty size = whole.
  Rect2 region;

  // Where the picture lands in local coordinates with the current mode.
  Rect2 drawn_rect() const;
  // Same, in screen coordinates (axis-aligned bounds).
  Rect2 drawn_global_rect() const;

  Vec2 content_minimum_size() const override;
  void draw(Canvas& canvas) override;
  bool set_property(std::string_view key, const Json& value) override;
  void describe(Json& out) const override;

 private:
  Vec2 source_size() const;
  TextureRef texture_;
  StretchMode stretch_ = StretchMode::scale;
  bool use_texture_size_ = false;
};

class NinePatchRect : public Control {
 public:
  NinePatchRect();
  const char* type_name() const override { return "NinePatchRect"; }
  const TextureRef& texture() const { return texture_; }
  void set_texture(TextureRef t) {
    texture_ = std::move(t);
    queue_redraw();
  }
  void set_texture_path(std::string_view path) {
    texture_ = load_picture(path);
    queue_redraw();
  }
  // Texture pixels kept unscaled at each side.
  float margin_left = 0, margin_top = 0, margin_right = 0, margin_bottom = 0;
  void set_margins(float m) {
    margin_left = margin_top = margin_right = margin_bottom = m;
    queue_redraw();
  }
  Vec2 content_minimum_size() const override;
  void draw(Canvas& canvas) override;
  bool set_property(std::string_view key, const Json& value) override;

 private:
  TextureRef texture_;
};

// A flat box. Each panel owns its style: editing one never changes another.
class Panel : public Control {
 public:
  Panel();
  explicit Panel(const StyleBox& s);
  const char* type_name() const override { return "Panel"; }
  StyleBox& style() { return style_; }
  const StyleBox& style() const { return style_; }
  void set_style(const StyleBox& s) {
    style_ = s;
    queue_redraw();
  }
  void draw(Canvas& canvas) override;
  bool set_property(std::string_view key, const Json& value) override;

 private:
  StyleBox style_;
};

// Clips its children to its rect; under rotation and zoom the canvas does
// the clipping through a render target.
class ClipFrame : public Control {
 public:
  ClipFrame();
  const char* type_name() const override { return "ClipFrame"; }
};

class CustomDraw : public Control {
 public:
  using DrawFn = std::function<void(Canvas&)>;
  CustomDraw();
  explicit CustomDraw(DrawFn fn) : CustomDraw() { fn_ = std::move(fn); }
  const char* type_name() const override { return "CustomDraw"; }
  // Called every frame the node is drawn (drawing is immediate-mode, so a
  // redraw request is implied; queue_redraw() stays for readability).
  void set_draw(DrawFn fn) {
    fn_ = std::move(fn);
    queue_redraw();
  }
  bool has_draw() const { return static_cast<bool>(fn_); }
  void draw(Canvas& canvas) override;

  // Shapes from layout data, drawn before the callback (for galleries and
  // debug outlines). Each is an object naming one shape:
  //   {"rect": [x, y, w, h]}, {"circle": [cx, cy, r]},
  //   {"arc": [cx, cy, r, start_deg, end_deg]}, {"line": [x0, y0, x1, y1]},
  //   {"polyline": [[x, y], ...]}, {"polygon": [[x, y], ...]}
  // with "color", "width", "round" (joints and caps), "antialiased".
  bool set_shapes(const Json& shapes);
  bool set_property(std::string_view key, const Json& value) override;

 private:
  struct Shape {
    enum Kind : uint8_t { rect, circle, arc, line, polyline, polygon } kind;
    std::vector<Vec2> pts;
    float a = 0, b = 0, c = 0;
    Color color{1, 1, 1, 1};
    float width = 2;
    bool round = false, antialiased = true;
  };
  DrawFn fn_;
  std::vector<Shape> shapes_;
};

class Line2D : public Node {
 public:
  const char* type_name() const override { return "Line2D"; }
  std::vector<Vec2> points;
  float width = 10;
  Color color{1, 1, 1, 1};
  bool round_joints = false, round_caps = false, antialiased = false;
  void add_point(Vec2 p) { points.push_back(p); }
  void clear_points() { points.clear(); }
  void draw(Canvas& canvas) override;
  bool set_property(std::string_view key, const Json& value) override;
};

// A picture node without a rect, optionally one cell of a sheet of
// hframes x vframes cells.
class Sprite : public Node {
 public:
  const char* type_name() const override { return "Sprite"; }
  const TextureRef& texture() const { return texture_; }
  void set_texture(TextureRef t) {
    texture_ = std::move(t);
    queue_redraw();
  }
  void set_texture_path(std::string_view path) {
    texture_ = load_picture(path);
    queue_redraw();
  }
  bool centered = true;
  Vec2 offset;
  bool flip_h = false, flip_v = false;
  Filter filter = Filter::linear;
  // Used when its size is not empty (before the frame grid applies).
  Rect2 region;
  int hframes = 1, vframes = 1;
  int frame() const { return frame_; }
  void set_frame(int f);
  int frame_count() const { return std::max(1, hframes) * std::max(1, vframes); }
  // Source rect of the current frame in texture pixels.
  Rect2 frame_region() const;
  // Local rect the frame is drawn into.
  Rect2 drawn_rect() const;
  void draw(Canvas& canvas) override;
  bool set_property(std::string_view key, const Json& value) override;

 private:
  TextureRef texture_;
  int frame_ = 0;
};

bool json_filter(const Json& v, Filter& out);  // "linear" | "nearest"
bool json_rect(const Json& v, Rect2& out);     // [x, y, w, h]

}  // namespace eng
