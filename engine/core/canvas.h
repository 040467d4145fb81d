// What a node draws into. Coordinates are the node's local ones: the canvas
// holds the current transform and the colour inherited down the tree.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/text.h"
#include "engine/core/texture.h"

namespace eng {

// A flat panel look: fill, border, rounded corners, soft shadow.
struct StyleBox {
  Color fill{0, 0, 0, 0};
  Color border_color{0, 0, 0, 0};
  float border_left = 0, border_top = 0, border_right = 0, border_bottom = 0;
  float radius_tl = 0, radius_tr = 0, radius_br = 0, radius_bl = 0;
  Color shadow_color{0, 0, 0, 0};
  float shadow_size = 0;
  Vec2 shadow_offset{0, 0};
  bool anti_aliased = true;
  // Content margins used by containers that hold this style.
  float margin_left = 0, margin_top = 0, margin_right = 0, margin_bottom = 0;
  bool draw_center = true;

  void set_border(float w) { border_left = border_top = border_right = border_bottom = w; }
  void set_radius(float r) { radius_tl = radius_tr = radius_br = radius_bl = r; }
  void set_margin(float m) { margin_left = margin_top = margin_right = margin_bottom = m; }
  bool operator==(const StyleBox&) const = default;
};

struct DrawStats {
  int commands = 0;  // canvas calls made by nodes
  int batches = 0;   // GPU draw calls issued
  int vertices = 0;
  int text_renders = 0;  // strings rasterised this frame (cache misses)
};

class Canvas {
 public:
  virtual ~Canvas() = default;

  // --- state set by the tree's traversal ---
  virtual void set_transform(const Transform2D& t) = 0;
  virtual const Transform2D& transform() const = 0;
  // The colour every following draw is multiplied by (inherited modulate
  // times the node's self-modulate). Components may exceed 1.
  virtual void set_modulate(Color c) = 0;
  virtual Color modulate() const = 0;
  // Clip to a rect given in the current local coordinates; nests by
  // intersection, and works under rotation and zoom.
  virtual void push_clip(Rect2 local_rect) = 0;
  virtual void pop_clip() = 0;

  // --- primitives (local coordinates, colour times modulate) ---
  // src: region of the texture in pixels; an empty size means the whole.
  virtual void draw_texture(const TextureRef& tex, Rect2 dst, Rect2 src = {},
                            Color color = {1, 1, 1, 1}, bool flip_h = false, bool flip_v = false,
                            Filter filter = Filter::linear) = 0;
  // The picture's alpha shape filled with one colour, with an outline.
  virtual void draw_silhouette(const TextureRef& tex, Rect2 dst, Color fill, Color outline,
                               float outline_width) = 0;
  // Nine-part frame: margins in texture pixels, corners kept, edges stretched.
  virtual void draw_nine_patch(const TextureRef& tex, Rect2 dst, float left, float top, float right,
                               float bottom, Color color = {1, 1, 1, 1}) = 0;
  virtual void draw_rect(Rect2 r, Color color) = 0;
  virtual void draw_rect_outline(Rect2 r, Color color, float width) = 0;
  virtual void draw_style_box(Rect2 r, const StyleBox& style) = 0;
  virtual void draw_polygon(std::span<const Vec2> points, Color color) = 0;
  // Triangles given as vertex triples, one colour per vertex (gradients).
  virtual void draw_triangles(std::span<const Vec2> points, std::span<const Color> colors) = 0;
  virtual void draw_polyline(std::span<const Vec2> points, Color color, float width,
                             bool round_joints = false, bool round_caps = false,
                             bool anti_aliased = true) = 0;
  virtual void draw_line(Vec2 a, Vec2 b, Color color, float width = 1,
                         bool anti_aliased = true) = 0;
  virtual void draw_circle(Vec2 center, float radius, Color color) = 0;
  // Angles in radians, clockwise from +x (screen y points down).
  virtual void draw_arc(Vec2 center, float radius, float start_angle, float end_angle, int points,
                        Color color, float width, bool anti_aliased = true) = 0;
  // Text in a box (wrap_width 0: one line per '\n'), top-left at pos.
  virtual void draw_text(std::string_view utf8, Vec2 pos, const TextStyle& style,
                         float wrap_width = 0, HAlign align = HAlign::left) = 0;
  // Makes ready what drawing these glyphs in this style will need (at rest,
  // and with `growing` at the steps of a pop-up growing to it), so
  // their first appearance costs no more than any other frame. Nothing on
  // a canvas that keeps no glyphs.
  virtual void warm_text(std::string_view utf8, const TextStyle& style, bool growing = false) {}

  virtual DrawStats stats() const = 0;
  virtual void reset_stats() = 0;
};

// Radial gradient picture: stops from the centre (offset 0) to the rim (1).
struct GradientStop {
  float offset;
  Color color;
};
TextureRef make_radial_gradient(int size, std::span<const GradientStop> stops);

}  // namespace eng
