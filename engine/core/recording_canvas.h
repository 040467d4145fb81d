// A canvas that only remembers what was drawn, with the transform and the
// inherited colour at the time: for tests of drawing code and for measuring
// the traversal without a GPU. Storage is reused between frames (clear()).
#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/core/canvas.h"

namespace eng {

enum class DrawOp : uint8_t {
  texture,
  silhouette,
  nine_patch,
  rect,
  rect_outline,
  style_box,
  polygon,
  triangles,
  polyline,
  line,
  circle,
  arc,
  text,
  push_clip,
  pop_clip,
};

struct DrawCommand {
  DrawOp op;
  Filter filter = Filter::linear;
  HAlign align = HAlign::left;
  bool flip_h = false, flip_v = false;
  bool round_joints = false, round_caps = false, anti_aliased = false;
  Transform2D transform;
  Color modulate;
  Color color;   // tint, fill or line colour
  Color color2;  // silhouette outline
  // texture/rect/clip: the rect; circle and arc: pos = centre, size.x = radius;
  // line: pos = a, size = b; text: pos = top-left, size.x = wrap width.
  Rect2 rect;
  // texture: source region; nine patch: margins (left, top, right, bottom)
  // as pos.x, pos.y, size.x, size.y; arc: start, end angle and point count.
  Rect2 src;
  float width = 0;  // line width, outline width
  const Texture* texture = nullptr;
  // Index of the first point/colour, the style box or the text; count of
  // points for polygons and lines.
  uint32_t first = 0, count = 0;
};

class RecordingCanvas : public Canvas {
 public:
  // Forgets the commands (keeping the memory) and resets the state.
  void clear();

  const std::vector<DrawCommand>& commands() const { return commands_; }
  std::span<const Vec2> points(const DrawCommand& c) const {
    return {points_.data() + c.first, c.count};
  }
  std::span<const Color> colors(const DrawCommand& c) const {
    return {colors_.data() + c.first, c.op == DrawOp::triangles ? c.count : 0};
  }
  const StyleBox& style(const DrawCommand& c) const { return styles_[c.first]; }
  const std::string& text(const DrawCommand& c) const { return texts_[c.first].first; }
  const TextStyle& text_style(const DrawCommand& c) const { return texts_[c.first].second; }
  int clip_depth() const { return clip_depth_; }
  size_t count(DrawOp op) const;

  void set_transform(const Transform2D& t) override { transform_ = t; }
  const Transform2D& transform() const override { return transform_; }
  void set_modulate(Color c) override { modulate_ = c; }
  Color modulate() const override { return modulate_; }
  void push_clip(Rect2 local_rect) override;
  void pop_clip() override;

  void draw_texture(const TextureRef& tex, Rect2 dst, Rect2 src = {}, Color color = {1, 1, 1, 1},
                    bool flip_h = false, bool flip_v = false,
                    Filter filter = Filter::linear) override;
  void draw_silhouette(const TextureRef& tex, Rect2 dst, Color fill, Color outline,
                       float outline_width) override;
  void draw_nine_patch(const TextureRef& tex, Rect2 dst, float left, float top, float right,
                       float bottom, Color color = {1, 1, 1, 1}) override;
  void draw_rect(Rect2 r, Color color) override;
  void draw_rect_outline(Rect2 r, Color color, float width) override;
  void draw_style_box(Rect2 r, const StyleBox& style) override;
  void draw_polygon(std::span<const Vec2> points, Color color) override;
  void draw_triangles(std::span<const Vec2> points, std::span<const Color> colors) override;
  void draw_polyline(std::span<const Vec2> points, Color color, float width,
                     bool round_joints = false, bool round_caps = false,
                     bool anti_aliased = true) override;
  void draw_line(Vec2 a, Vec2 b, Color color, float width = 1, bool anti_aliased = true) override;
  void draw_circle(Vec2 center, float radius, Color color) override;
  void draw_arc(Vec2 center, float radius, float start_angle, float end_angle, int points,
                Color color, float width, bool anti_aliased = true) override;
  void draw_text(std::string_view utf8, Vec2 pos, const TextStyle& style, float wrap_width = 0,
                 HAlign align = HAlign::left) override;

  // batches: how often the texture changes between commands, as a GPU
  // canvas batching by texture would see it.
  DrawStats stats() const override { return stats_; }
  void reset_stats() override { stats_ = {}; }

 private:
  // key: what a GPU batch would be keyed on (the texture; text shares one).
  DrawCommand& add(DrawOp op, const Texture* tex = nullptr, const void* key = nullptr);
  uint32_t add_points(std::span<const Vec2> pts);

  std::vector<DrawCommand> commands_;
  std::vector<Vec2> points_;
  std::vector<Color> colors_;
  std::vector<StyleBox> styles_;
  std::vector<std::pair<std::string, TextStyle>> texts_;
  Transform2D transform_;
  Color modulate_;
  int clip_depth_ = 0;
  const void* last_key_ = nullptr;
  bool any_batch_ = false;
  DrawStats stats_;
};

}  // namespace eng
