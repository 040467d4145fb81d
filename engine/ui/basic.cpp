/*
 * Draws the plain visual nodes and parses the JSON values that configure them. Data arrives
 * through set_property(), which handles the keys a node knows and hands the rest to its base
 * class; draw() later turns the stored fields into canvas calls. The parsers defined here report
 * bad input by returning false and write their output only on success. Picture nodes get their
 * textures from load_picture(). For those nodes drawn_rect() decides where the picture lands,
 * while a separate source rect decides which part of it shows.
 */
#include "engine/ui/basic.h"

#include "engine/core/log.h"
#include "engine/ui/style.h"

namespace eng {

// Matching is exact and case-sensitive; an unknown name returns false and leaves out as it was.
bool json_filter(const Json& v, Filter& out) {
  if (!v.is_string()) return false;
  auto s = v.get<std::string>();
  if (s == "linear")
    out = Filter::linear;
  else if (s == "nearest")
    out = Filter::nearest;
  else
    return false;
  return true;
}

bool json_rect(const Json& v, Rect2& out) {
  if (!v.is_array() || v.size() != 4) return false;
  // All four elements are checked before the first conversion, so a bad one leaves out untouched
  // instead of half written.
  for (auto& x : v)
    if (!x.is_number()) return false;
  out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
  return true;
}

bool json_stretch_mode(const Json& v, StretchMode& out) {
  if (!v.is_string()) return false;
  const auto& s = v.get_ref<const std::string&>();
  if (s == "scale")
    out = StretchMode::scale;
  else if (s == "keep")
    out = StretchMode::keep;
  else if (s == "keep_centered")
    out = StretchMode::keep_centered;
  else if (s == "keep_aspect")
    out = StretchMode::keep_aspect;
  else if (s == "keep_aspect_centered")
    out = StretchMode::keep_aspect_centered;
  else if (s == "keep_aspect_covered")
    out = StretchMode::keep_aspect_covered;
  else
    return false;
  return true;
}

TextureRef load_picture(std::string_view path) {
  if (path.empty()) return nullptr;
  return TextureCache::instance().get(path);
}

// ---------------------------------------------------------------- ColorRect

void ColorRect::draw(Canvas& canvas) { canvas.draw_rect(local_rect(), color_); }

// A known key returns the parser's verdict, so false means a bad value here; other keys fall
// through to Control.
bool ColorRect::set_property(std::string_view key, const Json& v) {
  if (key == "color") return json_color(v, color_);
  return Control::set_property(key, v);
}

// -------------------------------------------------------------- TextureRect

TextureRect::TextureRect() { set_mouse_filter(MouseFilter::ignore); }

void TextureRect::set_texture(TextureRef t) {
  if (t == texture_) return;
  queue_redraw();
  // Only a picture that drives the minimum size needs a new layout pass; otherwise swapping
  // textures is just a redraw.
  texture_ = std::move(t);
  if (use_texture_size_) minimum_size_changed();
}

void TextureRect::set_uses_texture_size(bool on) {
  if (on == use_texture_size_) return;
  queue_redraw();
  use_texture_size_ = on;
  // Either direction of the switch changes content_minimum_size(), between the picture's size and
  // zero.
  minimum_size_changed();
}

// Size in texture pixels of the part being shown. A region counts only when both its sides are
// positive; without one the whole texture is used, and without a texture the result is zero, which
// callers must handle before dividing.
Vec2 TextureRect::source_size() const {
  if (region.size.x > 0 && region.size.y > 0) return region.size;
  return texture_ ? texture_->size() : Vec2{};
}

Vec2 TextureRect::content_minimum_size() const {
  return use_texture_size_ ? source_size() : Vec2{};
}

Rect2 TextureRect::drawn_rect() const {
  Vec2 src = source_size();
  Vec2 box = size();
  // Guards the divisions below: with no texture and no region the source is empty, and the node's
  // own rect stands in.
  if (src.x <= 0 || src.y <= 0) return local_rect();
  switch (stretch_) {
    case StretchMode::scale:
    case StretchMode::keep_aspect_covered:
      // The covered mode fills the whole box too; its cropping happens on the source side, in
      // draw().
      return local_rect();
    case StretchMode::keep:
      return {{0, 0}, src};
    case StretchMode::keep_centered:
      // A source larger than the box gets a negative offset and sticks out evenly: 200 wide in a
      // box of 100 starts at -50.
      return {(box - src) * 0.5f, src};
    case StretchMode::keep_aspect:
    case StretchMode::keep_aspect_centered: {
      // The smaller ratio makes both sides fit. A 200x100 source in a 100x100 box gives min(0.5,
      // 1) = 0.5, so it is drawn 100x50, at y 0 for keep_aspect or y 25 when centred.
      float s = std::min(box.x / src.x, box.y / src.y);
      Vec2 d = src * s;
      Vec2 at = stretch_ == StretchMode::keep_aspect ? Vec2{} : (box - d) * 0.5f;
      return {at, d};
    }
  }
  return local_rect();
}

// Transforms all four corners and takes their bounds, because under rotation two opposite corners
// are not enough: a 100x100 rect turned by 45 degrees spans about 141 each way.
Rect2 TextureRect::drawn_global_rect() const {
  Rect2 r = drawn_rect();
  Transform2D g = global_transform();
  Vec2 pts[4] = {g.apply(r.pos), g.apply({r.end().x, r.pos.y}), g.apply(r.end()),
                 g.apply({r.pos.x, r.end().y})};
  // Starting from a real corner, not from zero, keeps the origin out of the bounds when the node
  // lies away from it.
  Vec2 lo = pts[0], hi = pts[0];
  for (auto& p : pts) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return {lo, hi - lo};
}

void TextureRect::draw(Canvas& canvas) {
  if (!texture_) return;
  Rect2 src = region;
  if (stretch_ == StretchMode::keep_aspect_covered) {
    // Show the middle of the source that has the box's aspect.
    Vec2 ss = source_size();
    Vec2 box = size();
    // An empty source or box would lead to a division by zero below; in that case the region is
    // passed on unchanged.
    if (ss.x > 0 && ss.y > 0 && box.x > 0 && box.y > 0) {
      // The larger ratio covers the box, and dividing the box by it gives the visible part in
      // source pixels. A 200x100 source in a 100x100 box has s = max(0.5, 1) = 1, so 100x100
      // pixels show, starting 50 from the left.
      float s = std::max(box.x / ss.x, box.y / ss.y);
      Vec2 vis = box / s;
      // With an atlas region the crop must start from the region's corner, or it would show
      // neighbouring cells.
      Vec2 base = src.size.x > 0 ? src.pos : Vec2{};
      src = {base + (ss - vis) * 0.5f, vis};
    }
  }
  canvas.draw_texture(texture_, drawn_rect(), src, {1, 1, 1, 1}, flip_h, flip_v, filter);
}

bool TextureRect::set_property(std::string_view key, const Json& v) {
  if (key == "texture") {
    if (!v.is_string()) return false;
    set_texture_path(v.get_ref<const std::string&>());
  } else if (key == "stretch_mode") {
    return json_stretch_mode(v, stretch_);
  } else if (key == "use_texture_size") {
    bool b;
    if (!json_bool(v, b)) return false;
    // Goes through the setter, since this flag also affects layout, unlike the keys that are
    // parsed straight into their fields.
    set_uses_texture_size(b);
  } else if (key == "flip_h") {
    return json_bool(v, flip_h);
  } else if (key == "flip_v") {
    return json_bool(v, flip_v);
  } else if (key == "filter") {
    return json_filter(v, filter);
  } else if (key == "region") {
    return json_rect(v, region);
  } else {
    return Control::set_property(key, v);
  }
  return true;
}

// Adds the texture's path to what Control reports; the key is left out when no texture is set.
void TextureRect::describe(Json& out) const {
  Control::describe(out);
  if (texture_) out["texture"] = texture_->path();
}

// ------------------------------------------------------------ NinePatchRect

NinePatchRect::NinePatchRect() { set_mouse_filter(MouseFilter::ignore); }

// The fixed borders alone set the minimum: in a smaller rect the opposite margins would overlap.
Vec2 NinePatchRect::content_minimum_size() const {
  return {margin_left + margin_right, margin_top + margin_bottom};
}

void NinePatchRect::draw(Canvas& canvas) {
  if (texture_)
    canvas.draw_nine_patch(texture_, local_rect(), margin_left, margin_top, margin_right,
                           margin_bottom);
}

bool NinePatchRect::set_property(std::string_view key, const Json& v) {
  if (key == "texture") {
    if (!v.is_string()) return false;
    set_texture_path(v.get_ref<const std::string&>());
    return true;
  }
  if (key == "margins" || key == "patch_margin") {
    // A single number applies to all four sides. set_margins() only asks for a redraw, so the
    // layout is told separately.
    if (v.is_number()) {
      set_margins(v.get<float>());
      minimum_size_changed();
      return true;
    }
    // Borrows the rect parser for four numbers, read as left, top, right, bottom. [4, 6, 8, 10]
    // gives left 4, top 6, right 8 and bottom 10, so the minimum size becomes 12x16.
    Rect2 r;
    if (!json_rect(v, r)) return false;
    margin_left = r.pos.x, margin_top = r.pos.y, margin_right = r.size.x, margin_bottom = r.size.y;
    minimum_size_changed();
    return true;
  }
  return Control::set_property(key, v);
}

// ------------------------------------------------------------------- Panel

Panel::Panel() {
  // The look of a panel that is given no style; the other constructor replaces it entirely.
  style_.fill = {0.12f, 0.12f, 0.14f, 0.92f};
  style_.set_radius(8);
}
Panel::Panel(const StyleBox& s) : style_(s) {}

void Panel::draw(Canvas& canvas) { canvas.draw_style_box(local_rect(), style_); }

bool Panel::set_property(std::string_view key, const Json& v) {
  if (key == "style") return json_style_box(v, style_);
  return Control::set_property(key, v);
}

// --------------------------------------------------------------- ClipFrame

ClipFrame::ClipFrame() { set_clip_contents(true); }

// -------------------------------------------------------------- CustomDraw

CustomDraw::CustomDraw() { set_mouse_filter(MouseFilter::ignore); }

// Shapes are drawn in list order, so later ones cover earlier ones, and the callback paints on top
// of them all.
void CustomDraw::draw(Canvas& canvas) {
  for (const Shape& s : shapes_) {
    switch (s.kind) {
      case Shape::rect:
        // For a rect the second point is its size, not the opposite corner, while a line stores
        // two end points.
        canvas.draw_rect({s.pts[0], s.pts[1]}, s.color);
        break;
      case Shape::circle:
        canvas.draw_circle(s.pts[0], s.a, s.color);
        break;
      case Shape::arc:
        canvas.draw_arc(s.pts[0], s.a, s.b, s.c, 64, s.color, s.width, s.antialiased);
        break;
      case Shape::line:
        canvas.draw_line(s.pts[0], s.pts[1], s.color, s.width, s.antialiased);
        break;
      case Shape::polyline:
        // One flag stands for both joints and caps here, where Line2D keeps them apart.
        canvas.draw_polyline(s.pts, s.color, s.width, s.round, s.round, s.antialiased);
        break;
      case Shape::polygon:
        canvas.draw_polygon(s.pts, s.color);
        break;
    }
  }
  if (fn_) fn_(canvas);
}

// Parses the whole list into a local vector and installs it only at the end, so one bad entry
// rejects the list and the old shapes stay. An empty array is valid and clears them.
bool CustomDraw::set_shapes(const Json& v) {
  if (!v.is_array()) return false;
  std::vector<Shape> out;
  // Demands exactly n numbers. A failure may leave dst partly filled, which does no harm because
  // the caller then drops the shape.
  auto numbers = [](const Json& j, size_t n, float* dst) {
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
      if (!j[i].is_number()) return false;
      dst[i] = j[i].get<float>();
    }
    return true;
  };
  auto points = [](const Json& j, std::vector<Vec2>& dst) {
    // Fewer than two points is refused, for polygons as well as polylines.
    if (!j.is_array() || j.size() < 2) return false;
    for (auto& p : j) {
      Vec2 q;
      if (!json_vec2(p, q)) return false;
      dst.push_back(q);
    }
    return true;
  };
  for (auto& desc : v) {
    if (!desc.is_object()) return false;
    Shape s{};
    s.color = {1, 1, 1, 1};
    s.width = 2;
    s.antialiased = true;
    float n[5] = {0, 0, 0, 0, 0};
    bool ok = false;
    // The first name found in this order wins, so an object with both "rect" and "circle" becomes
    // a rect.
    if (auto it = desc.find("rect"); it != desc.end()) {
      s.kind = Shape::rect;
      ok = numbers(*it, 4, n);
      s.pts = {{n[0], n[1]}, {n[2], n[3]}};
    } else if (auto it = desc.find("circle"); it != desc.end()) {
      s.kind = Shape::circle;
      ok = numbers(*it, 3, n);
      s.pts = {{n[0], n[1]}};
      s.a = n[2];
    } else if (auto it = desc.find("arc"); it != desc.end()) {
      s.kind = Shape::arc;
      ok = numbers(*it, 5, n);
      s.pts = {{n[0], n[1]}};
      s.a = n[2];
      // Layout data gives angles in degrees while the shape keeps radians: 180 is stored as about
      // 3.14.
      s.b = static_cast<float>(deg_to_rad(n[3]));
      s.c = static_cast<float>(deg_to_rad(n[4]));
    } else if (auto it = desc.find("line"); it != desc.end()) {
      s.kind = Shape::line;
      ok = numbers(*it, 4, n);
      s.pts = {{n[0], n[1]}, {n[2], n[3]}};
    } else if (auto it = desc.find("polyline"); it != desc.end()) {
      s.kind = Shape::polyline;
      ok = points(*it, s.pts);
    } else if (auto it = desc.find("polygon"); it != desc.end()) {
      s.kind = Shape::polygon;
      ok = points(*it, s.pts);
    }
    // Also rejects an object that names no known shape, because ok then still has its initial
    // false.
    if (!ok) return false;
    // The style keys are optional: a missing one keeps the default set above, but a present one
    // with a bad value fails the whole list.
    if (auto it = desc.find("color"); it != desc.end() && !json_color(*it, s.color)) return false;
    if (auto it = desc.find("width"); it != desc.end() && !json_float(*it, s.width)) return false;
    if (auto it = desc.find("round"); it != desc.end() && !json_bool(*it, s.round)) return false;
    if (auto it = desc.find("antialiased"); it != desc.end() && !json_bool(*it, s.antialiased))
      return false;
    out.push_back(std::move(s));
  }
  shapes_ = std::move(out);
  return true;
}

bool CustomDraw::set_property(std::string_view key, const Json& v) {
  if (key == "shapes") return set_shapes(v);
  return Control::set_property(key, v);
}

// ------------------------------------------------------------------ Line2D

void Line2D::draw(Canvas& canvas) {
  // A stroke needs two points; shorter lists are allowed and draw nothing.
  if (points.size() < 2) return;
  canvas.draw_polyline(points, color, width, round_joints, round_caps, antialiased);
}

bool Line2D::set_property(std::string_view key, const Json& v) {
  if (key == "points") {
    if (!v.is_array()) return false;
    // Collected separately so that a bad point leaves the current line intact.
    std::vector<Vec2> pts;
    for (auto& p : v) {
      Vec2 q;
      if (!json_vec2(p, q)) return false;
      pts.push_back(q);
    }
    points = std::move(pts);
    return true;
  }
  if (key == "width") return json_float(v, width);
  if (key == "color" || key == "default_color") return json_color(v, color);
  if (key == "round_joints") return json_bool(v, round_joints);
  if (key == "round_caps") return json_bool(v, round_caps);
  if (key == "antialiased") return json_bool(v, antialiased);
  return Node::set_property(key, v);
}

// ------------------------------------------------------------------ Sprite

void Sprite::set_frame(int f) {
  queue_redraw();
  // Clamps against the grid as it stands now, so hframes and vframes must be set first: with the
  // default 1x1 grid any frame becomes 0. frame_count() is at least 1, which keeps the upper bound
  // from going below zero.
  frame_ = std::clamp(f, 0, frame_count() - 1);
}

// Numbers the cells row by row from the top left. With 4x2 cells on a 256x128 texture, frame 5 is
// column 1, row 1, so the result is 64x64 at (64, 64).
Rect2 Sprite::frame_region() const {
  Rect2 base = region;
  if (base.size.x <= 0 || base.size.y <= 0) base = {{0, 0}, texture_ ? texture_->size() : Vec2{}};
  // The counts are public fields and may hold zero or less, so they are raised to 1 before
  // dividing.
  int h = std::max(1, hframes), vf = std::max(1, vframes);
  Vec2 cell{base.size.x / static_cast<float>(h), base.size.y / static_cast<float>(vf)};
  // The grid can shrink after the frame was chosen; the column wraps by itself, and the row is
  // capped to stay inside the sheet.
  int col = frame_ % h, row = std::min(frame_ / h, vf - 1);
  return {base.pos + Vec2{cell.x * static_cast<float>(col), cell.y * static_cast<float>(row)},
          cell};
}

// Sized by one cell, not by the sheet. When centred, a 64x64 cell with zero offset spans -32 to 32
// on both axes.
Rect2 Sprite::drawn_rect() const {
  Vec2 s = frame_region().size;
  Vec2 at = offset;
  if (centered) at -= s * 0.5f;
  return {at, s};
}

void Sprite::draw(Canvas& canvas) {
  if (!texture_) return;
  canvas.draw_texture(texture_, drawn_rect(), frame_region(), {1, 1, 1, 1}, flip_h, flip_v, filter);
}

bool Sprite::set_property(std::string_view key, const Json& v) {
  if (key == "texture") {
    if (!v.is_string()) return false;
    set_texture_path(v.get_ref<const std::string&>());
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
  } else if (key == "region") {
    return json_rect(v, region);
  } else if (key == "hframes") {
    if (!json_int(v, hframes)) return false;
    // Stored already raised to at least 1, so readers of the field see the count that is really
    // used.
    hframes = std::max(1, hframes);
  } else if (key == "vframes") {
    if (!json_int(v, vframes)) return false;
    vframes = std::max(1, vframes);
  } else if (key == "frame") {
    int f;
    if (!json_int(v, f)) return false;
    set_frame(f);
  } else {
    // Falls back to Node, not Control, because a sprite has no layout rect.
    return Node::set_property(key, v);
  }
  return true;
}

}  // namespace eng
