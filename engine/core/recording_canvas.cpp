/*
 * Appends one command per draw or clip call to a flat list, stamped with the transform and
 * modulate colour current at that moment. Data of varying size goes into side arrays for points,
 * colours, styles and texts, and the command keeps only an index into them. Those indices hold
 * until clear() empties the list and the side arrays together. Each call goes through add(), which
 * also counts commands and estimates batches.
 */
#include "engine/core/recording_canvas.h"

#include <algorithm>

namespace eng {

// The command and batch counts in stats_ survive this; only reset_stats() zeroes them. Dropping
// the batch key makes the first draw afterwards open a new batch.
void RecordingCanvas::clear() {
  commands_.clear();
  points_.clear();
  colors_.clear();
  styles_.clear();
  texts_.clear();
  transform_ = {};
  modulate_ = {};
  clip_depth_ = 0;
  last_key_ = nullptr;
  any_batch_ = false;
}

size_t RecordingCanvas::count(DrawOp op) const {
  return static_cast<size_t>(std::count_if(commands_.begin(), commands_.end(),
                                           [op](const DrawCommand& c) { return c.op == op; }));
}

// The returned reference points into commands_, so it is good only until the next add(). Callers
// may still grow the side arrays while filling it in, since those are separate vectors.
DrawCommand& RecordingCanvas::add(DrawOp op, const Texture* tex, const void* key) {
  // Draws without a texture or key of their own all share the null key, so a rect followed by a
  // circle stays in one batch.
  if (!key) key = tex;
  DrawCommand& c = commands_.emplace_back();
  c.op = op;
  c.transform = transform_;
  c.modulate = modulate_;
  c.texture = tex;
  ++stats_.commands;
  bool clip = op == DrawOp::push_clip || op == DrawOp::pop_clip;
  // A clip command is not a batch itself but ends the current one: rect, rect counts 1 batch,
  // while rect, push_clip, rect counts 2. any_batch_ is needed because a null key alone cannot
  // tell "no batch open" from "untextured batch open".
  if (clip || !any_batch_ || key != last_key_) {
    if (!clip) ++stats_.batches;
    any_batch_ = !clip;
    last_key_ = key;
  }
  return c;
}

uint32_t RecordingCanvas::add_points(std::span<const Vec2> pts) {
  // Taken before the insert, so it is the index of the first new point.
  auto first = static_cast<uint32_t>(points_.size());
  points_.insert(points_.end(), pts.begin(), pts.end());
  return first;
}

void RecordingCanvas::push_clip(Rect2 r) {
  add(DrawOp::push_clip).rect = r;
  ++clip_depth_;
}

void RecordingCanvas::pop_clip() {
  add(DrawOp::pop_clip);
  // An unmatched pop is still recorded as a command, but the depth stops at 0.
  clip_depth_ = std::max(0, clip_depth_ - 1);
}

void RecordingCanvas::draw_texture(const TextureRef& tex, Rect2 dst, Rect2 src, Color color,
                                   bool flip_h, bool flip_v, Filter filter) {
  DrawCommand& c = add(DrawOp::texture, tex.get());
  c.rect = dst;
  c.src = src;
  c.color = color;
  c.flip_h = flip_h;
  c.flip_v = flip_v;
  c.filter = filter;
}

void RecordingCanvas::draw_silhouette(const TextureRef& tex, Rect2 dst, Color fill, Color outline,
                                      float outline_width) {
  DrawCommand& c = add(DrawOp::silhouette, tex.get());
  c.rect = dst;
  c.color = fill;
  c.color2 = outline;
  c.width = outline_width;
}

void RecordingCanvas::draw_nine_patch(const TextureRef& tex, Rect2 dst, float left, float top,
                                      float right, float bottom, Color color) {
  DrawCommand& c = add(DrawOp::nine_patch, tex.get());
  c.rect = dst;
  c.src = {left, top, right, bottom};
  c.color = color;
}

void RecordingCanvas::draw_rect(Rect2 r, Color color) {
  DrawCommand& c = add(DrawOp::rect);
  c.rect = r;
  c.color = color;
}

void RecordingCanvas::draw_rect_outline(Rect2 r, Color color, float width) {
  DrawCommand& c = add(DrawOp::rect_outline);
  c.rect = r;
  c.color = color;
  c.width = width;
}

void RecordingCanvas::draw_style_box(Rect2 r, const StyleBox& style) {
  DrawCommand& c = add(DrawOp::style_box);
  c.rect = r;
  c.color = style.fill;
  // The index is read before the push, so it names the style about to be stored.
  c.first = static_cast<uint32_t>(styles_.size());
  styles_.push_back(style);
}

void RecordingCanvas::draw_polygon(std::span<const Vec2> pts, Color color) {
  DrawCommand& c = add(DrawOp::polygon);
  c.color = color;
  c.first = add_points(pts);
  c.count = static_cast<uint32_t>(pts.size());
}

void RecordingCanvas::draw_triangles(std::span<const Vec2> pts, std::span<const Color> cols) {
  DrawCommand& c = add(DrawOp::triangles);
  c.first = add_points(pts);
  c.count = static_cast<uint32_t>(pts.size());
  // Colours share the points' indices; missing ones are white.
  colors_.resize(points_.size() - pts.size(), Color{});
  // The resize above pads colors_ to where these points begin. After a 4-point polygon, 3 triangle
  // points start at 4, so colors_ is padded to 4 entries and the new colours land at 4 to 6,
  // letting one index serve both arrays.
  for (size_t i = 0; i < pts.size(); ++i) colors_.push_back(i < cols.size() ? cols[i] : Color{});
}

void RecordingCanvas::draw_polyline(std::span<const Vec2> pts, Color color, float width,
                                    bool round_joints, bool round_caps, bool anti_aliased) {
  DrawCommand& c = add(DrawOp::polyline);
  c.color = color;
  c.width = width;
  c.round_joints = round_joints;
  c.round_caps = round_caps;
  c.anti_aliased = anti_aliased;
  c.first = add_points(pts);
  c.count = static_cast<uint32_t>(pts.size());
}

void RecordingCanvas::draw_line(Vec2 a, Vec2 b, Color color, float width, bool anti_aliased) {
  DrawCommand& c = add(DrawOp::line);
  c.rect = {a, b};
  c.color = color;
  c.width = width;
  c.anti_aliased = anti_aliased;
}

void RecordingCanvas::draw_circle(Vec2 center, float radius, Color color) {
  DrawCommand& c = add(DrawOp::circle);
  c.rect = {center, {radius, radius}};
  c.color = color;
}

void RecordingCanvas::draw_arc(Vec2 center, float radius, float start_angle, float end_angle,
                               int points, Color color, float width, bool anti_aliased) {
  DrawCommand& c = add(DrawOp::arc);
  c.rect = {center, {radius, radius}};
  c.src = {start_angle, end_angle, static_cast<float>(points), 0};
  c.color = color;
  c.width = width;
  c.anti_aliased = anti_aliased;
}

void RecordingCanvas::draw_text(std::string_view utf8, Vec2 pos, const TextStyle& style,
                                float wrap_width, HAlign align) {
  // The address of texts_ serves purely as a key that differs from null, so consecutive texts
  // batch together whatever their style.
  DrawCommand& c = add(DrawOp::text, nullptr, &texts_);
  c.rect = {pos, {wrap_width, 0}};
  c.color = style.color;
  c.align = align;
  c.first = static_cast<uint32_t>(texts_.size());
  // The string is copied because the view may not outlive the call.
  texts_.emplace_back(std::string(utf8), style);
}

}  // namespace eng
