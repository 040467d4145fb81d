// The GPU canvas keeps tessellated shapes: a mesh is rebuilt when a
// parameter that shapes it changes, never for a move, turn or fade, draws
// the same pixels as a fresh one, and the cache stays bounded.
#include <functional>
#include <string>
#include <vector>

#include "tests/sdl/gl_fixture.h"

namespace eng {
namespace {

using testing::GlCanvasTest;

// The cache may already hold shapes from earlier drawing, so these tests never look at the
// absolute build count, only at how it changes across a draw, and they use odd sizes to be sure of
// a first miss.
class MeshCache : public GlCanvasTest {
 protected:
  // Draws in a frame of its own; true if that tessellated anything.
  bool built(const std::function<void(Canvas&)>& draw) {
    uint64_t before = canvas_->mesh_builds();
    canvas_->begin_frame({}, {0, 0, 64, 64});
    draw(*canvas_);
    canvas_->end_frame();
    return canvas_->mesh_builds() != before;
  }
};

TEST_F(MeshCache, RebuildsWhenAShapeParameterChangesAndNotOtherwise) {
  // Fill, border, radius and shadow are all set, so each later step has a visible part to change.
  StyleBox box;
  box.fill = {0.98f, 0.93f, 0.8f, 1};
  box.set_border(4);
  box.border_color = {0.85f, 0.62f, 0.18f, 1};
  box.set_radius(21);
  box.shadow_color = {0, 0, 0, 0.45f};
  box.shadow_size = 11;
  // Sizes no other test draws, so the first draw is a miss.
  const Rect2 r{10, 10, 201.25f, 83.5f};
  std::vector<Vec2> line = {{0, 0}, {40.5f, 30}, {80, 5}, {120, 33}};
  // Takes the points by value, so line itself stays as it was for the steps that follow.
  auto moved = [](std::vector<Vec2> pts, Vec2 d) {
    for (Vec2& p : pts) p = p + d;
    return pts;
  };
  // The steps share one cache and run in order, so each expectation depends on the rows before it:
  // moving or removing a row can turn a hit into a miss. rebuilds only says whether anything was
  // tessellated, not how many meshes.
  struct Step {
    const char* what;
    std::function<void(Canvas&)> draw;
    bool rebuilds;
  };
  // Turns about the origin first, then moves. The scale stays 1, so curves need no finer mesh and
  // the cached one fits.
  const Transform2D turned = Transform2D::translation({300, 200}) * Transform2D::rotation(0.7f);
  // b is a copy, so a changed box lasts for one step and the next starts from the original again.
  auto with = [&](StyleBox b, auto change) {
    change(b);
    return b;
  };
  const Step steps[] = {
      {"first box", [&](Canvas& c) { c.draw_style_box(r, box); }, true},
      {"same box", [&](Canvas& c) { c.draw_style_box(r, box); }, false},
      {"box moved",
       [&](Canvas& c) {
         c.draw_style_box({{300, 40}, r.size}, box);
       },
       false},
      {"box turned",
       [&](Canvas& c) {
         c.set_transform(turned);
         c.draw_style_box(r, box);
       },
       false},
      {"box faded",
       [&](Canvas& c) {
         // The fade is applied to the finished mesh, unlike a new fill colour further down, which
         // is part of the mesh and does rebuild it.
         c.set_modulate({1, 1, 1, 0.4f});
         c.draw_style_box(r, box);
       },
       false},
      {"margins",
       [&](Canvas& c) { c.draw_style_box(r, with(box, [](StyleBox& b) { b.set_margin(9); })); },
       false},
      {"radius",
       [&](Canvas& c) { c.draw_style_box(r, with(box, [](StyleBox& b) { b.set_radius(9); })); },
       true},
      {"fill",
       [&](Canvas& c) {
         c.draw_style_box(r, with(box, [](StyleBox& b) { b.fill = {0.2f, 0.3f, 0.4f, 1}; }));
       },
       true},
      {"shadow",
       [&](Canvas& c) { c.draw_style_box(r, with(box, [](StyleBox& b) { b.shadow_size = 3; })); },
       true},
      {"size",
       [&](Canvas& c) {
         c.draw_style_box({r.pos, {r.size.x + 1, r.size.y}}, box);
       },
       true},
      {"zoomed (finer curves)",
       [&](Canvas& c) {
         // At twice the scale the same box needs more points to keep its corners smooth, so the
         // scale counts as a shape parameter. The mesh for scale 1 is kept beside it, which is why
         // going back to scale 1 is a hit.
         c.set_transform(Transform2D::scaling({2, 2}));
         c.draw_style_box(r, box);
       },
       true},
      {"zoomed again",
       [&](Canvas& c) {
         // The scale is still 2 and only the offset differs, so the mesh from the step before is
         // used.
         c.set_transform(Transform2D::translation({5, 5}) * Transform2D::scaling({2, 2}));
         c.draw_style_box(r, box);
       },
       false},
      {"back to scale 1", [&](Canvas& c) { c.draw_style_box(r, box); }, false},
      {"circle",
       [&](Canvas& c) {
         c.draw_circle({50, 50}, 17.25f, {1, 0, 0, 1});
       },
       true},
      {"circle moved",
       [&](Canvas& c) {
         c.draw_circle({90, 10}, 17.25f, {1, 0, 0, 1});
       },
       false},
      {"circle radius",
       [&](Canvas& c) {
         c.draw_circle({90, 10}, 18.25f, {1, 0, 0, 1});
       },
       true},
      {"circle colour",
       [&](Canvas& c) {
         c.draw_circle({90, 10}, 18.25f, {0, 1, 0, 1});
       },
       true},
      {"polyline",
       [&](Canvas& c) {
         c.draw_polyline(line, {1, 1, 0, 1}, 6.5f, true);
       },
       true},
      {"polyline moved",
       [&](Canvas& c) {
         // Every point shifts by the same amount and these values are exact in float, so the
         // distances between points do not change by even a rounding error: 40.5 + 33 = 73.5, and
         // 73.5 - 33 is 40.5 again.
         c.draw_polyline(moved(line, {33, 7}), {1, 1, 0, 1}, 6.5f, true);
       },
       false},
      {"polyline point",
       [&](Canvas& c) {
         auto p = line;
         // p is a copy; moving one point from y = 5 to 6 changes the outline, not just its place.
         p[2].y += 1;
         c.draw_polyline(p, {1, 1, 0, 1}, 6.5f, true);
       },
       true},
      {"polyline width",
       [&](Canvas& c) {
         c.draw_polyline(line, {1, 1, 0, 1}, 7.5f, true);
       },
       true},
      {"polyline joints",
       [&](Canvas& c) {
         // Back to width 6.5, so the flag is the only difference from the first polyline; at 7.5
         // the step would miss for the width alone.
         c.draw_polyline(line, {1, 1, 0, 1}, 6.5f, false);
       },
       true},
      {"arc",
       [&](Canvas& c) {
         c.draw_arc({40, 40}, 30.5f, 0, 2.5f, 40, {1, 1, 1, 1}, 5);
       },
       true},
      {"arc moved",
       [&](Canvas& c) {
         c.draw_arc({90, 40}, 30.5f, 0, 2.5f, 40, {1, 1, 1, 1}, 5);
       },
       false},
      {"arc sweep",
       [&](Canvas& c) {
         // Same centre as the step before, so the miss can only come from the end angle, 2.5 to
         // 2.6.
         c.draw_arc({90, 40}, 30.5f, 0, 2.6f, 40, {1, 1, 1, 1}, 5);
       },
       true},
  };
  for (const Step& s : steps) EXPECT_EQ(built(s.draw), s.rebuilds) << s.what;
}

TEST_F(MeshCache, CachedAndMovedShapesDrawTheSamePixels) {
  StyleBox box;
  box.fill = {0.3f, 0.6f, 0.9f, 1};
  box.set_border(3);
  box.border_color = {1, 1, 1, 1};
  box.set_radius(13.5f);
  box.shadow_color = {0, 0, 0, 0.6f};
  box.shadow_size = 7;
  std::vector<Vec2> zig = {{12, 90}, {40, 70}, {64, 96}, {90, 72}};
  auto scene = [&](Vec2 d) {
    // The inner lambda must copy what it uses: d is a parameter of the outer one and is gone by
    // the time render calls the scene.
    return [=](Canvas& c) {
      c.draw_style_box({Vec2{20.5f, 14} + d, {77.25f, 41}}, box);
      c.draw_circle(Vec2{110, 40} + d, 15.75f, {1, 0.8f, 0.2f, 1});
      std::vector<Vec2> p = zig;
      for (Vec2& q : p) q = q + d;
      c.draw_polyline(p, {0.9f, 0.3f, 0.3f, 1}, 5.25f, true, true);
      c.draw_arc(Vec2{120, 90} + d, 14, 0.3f, 4, 32, {0.4f, 1, 0.5f, 1}, 4);
    };
  };
  uint64_t before = canvas_->mesh_builds();
  Image fresh = render(160, 130, scene({0, 0}));
  ASSERT_GT(canvas_->mesh_builds(), before) << "shapes no other test draws";
  // Counted again from here, so the check after both renders proves that neither of them
  // tessellated and that the pixels compared really come from cached meshes.
  before = canvas_->mesh_builds();
  Image cached = render(160, 130, scene({0, 0}));
  Image moved = render(160, 130, scene({7, 9}));
  EXPECT_EQ(canvas_->mesh_builds(), before);
  EXPECT_EQ(cached.pixels, fresh.pixels);
  // A whole-pixel move shifts the same pixels.
  int off = 0;
  // Pixel (x, y) is compared with (x + 7, y + 9), so the loops stop where the shifted one would
  // leave the 160 by 130 image.
  for (int y = 0; y + 9 < 130; ++y)
    for (int x = 0; x + 7 < 160; ++x)
      for (int k = 0; k < 4; ++k)
        off += std::abs(px(moved, x + 7, y + 9)[k] - px(fresh, x, y)[k]) > 2;
  // A channel counts as off only when it differs by more than 2, which leaves room for rounding at
  // the new position; the unmoved redraw above has to match exactly.
  EXPECT_EQ(off, 0);
}

TEST_F(MeshCache, StaysBoundedUnderOneOffShapes) {
  StyleBox panel;
  panel.fill = {1, 1, 1, 1};
  panel.set_radius(12.125f);
  uint64_t builds = 0;
  // 300 frames of 20 circles make 6000 radii, from 1.00 to 60.99 in steps of 0.01, and no two are
  // alike.
  for (int f = 0; f < 300; ++f) {
    canvas_->begin_frame({}, {0, 0, 64, 64});
    canvas_->draw_style_box({0, 0, 99.5f, 40}, panel);  // every frame
    // Read after the panel is drawn, so builds counts the circles only.
    uint64_t before = canvas_->mesh_builds();
    for (int i = 0; i < 20; ++i)
      canvas_->draw_circle({0, 0}, 1.0f + static_cast<float>(f * 20 + i) * 0.01f, {1, 1, 1, 1});
    builds += canvas_->mesh_builds() - before;
    canvas_->end_frame();
  }
  EXPECT_GT(builds, 5900u) << "one-off shapes, each a miss";
  // Far fewer than the 6000 circles drawn, so old entries must have been dropped along the way.
  EXPECT_LE(canvas_->mesh_cache_entries(), 2000u);
  // The panel was last used one frame ago while thousands of circles came and went; a rebuild here
  // would mean entries are dropped without regard to recent use.
  EXPECT_FALSE(built([&](Canvas& c) {
    c.draw_style_box({0, 0, 99.5f, 40}, panel);
  })) << "a shape drawn every frame survives the sweeps";
}

}  // namespace
}  // namespace eng
