// Shapes to triangles, in local coordinates. Anti-aliasing is a strip of
// vertices that fades to transparent over `feather` local units (one screen
// pixel), so no multisampling is needed.
#pragma once

#include <span>
#include <vector>

#include "engine/core/canvas.h"

namespace eng::tess {

struct Vtx {
  Vec2 pos;
  Color color;
  Vec2 uv{0.5f, 0.5f};  // untextured shapes sample the middle of a white texture
};

struct Mesh {
  std::vector<Vtx> v;
  std::vector<int> idx;
  void clear() {
    v.clear();
    idx.clear();
  }
  int add(Vec2 p, Color c) {
    v.push_back({p, c});
    return static_cast<int>(v.size()) - 1;
  }
  int add(Vec2 p, Color c, Vec2 uv) {
    v.push_back({p, c, uv});
    return static_cast<int>(v.size()) - 1;
  }
  void tri(int a, int b, int c) {
    idx.push_back(a);
    idx.push_back(b);
    idx.push_back(c);
  }
  void quad(int a, int b, int c, int d) {
    tri(a, b, c);
    tri(a, c, d);
  }
};

// Segments for an arc of `angle` radians at a radius of `radius_px` screen
// pixels, so the chord never strays more than a quarter pixel.
int arc_segments(float radius_px, float angle);

// Simple polygon, convex or concave (ear clipping), either winding.
void polygon(Mesh& m, std::span<const Vec2> pts, Color c);
// Stroke. feather 0 = hard edges.
void polyline(Mesh& m, std::span<const Vec2> pts, Color c, float width, bool round_joints,
              bool round_caps, bool closed, float feather, float px);
void circle(Mesh& m, Vec2 center, float radius, Color c, float feather, float px);
// px: local units per screen pixel (for curve detail and the AA feather).
void style_box(Mesh& m, Rect2 r, const StyleBox& s, float px);

}  // namespace eng::tess
