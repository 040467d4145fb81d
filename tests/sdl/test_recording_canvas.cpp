// The recording canvas keeps each command with the transform and colour in
// force when it was made, which is what drawing tests look at.
#include <gtest/gtest.h>

#include "engine/core/recording_canvas.h"

namespace eng {
namespace {

TEST(RecordingCanvas, RemembersStateOrderAndDataAndReusesStorage) {
  RecordingCanvas rc;
  auto tex = Texture::from_image("t", Image{});
  for (int round = 0; round < 2; ++round) {
    rc.clear();
    rc.reset_stats();
    rc.set_transform(Transform2D::translation({5, 6}));
    rc.set_modulate({2, 1, 1, 0.5f});
    rc.draw_texture(tex, {0, 0, 10, 10}, {1, 2, 3, 4}, {1, 0, 0, 1}, true);
    rc.push_clip({0, 0, 50, 50});
    Vec2 pts[] = {{0, 0}, {10, 0}, {10, 10}};
    rc.draw_polyline(pts, {0, 1, 0, 1}, 4, true, false, false);
    TextStyle st;
    st.size = 30;
    rc.draw_text("字", {1, 2}, st, 100, HAlign::right);
    rc.pop_clip();
    ASSERT_EQ(rc.commands().size(), 5u);
    const DrawCommand& t = rc.commands()[0];
    EXPECT_EQ(t.op, DrawOp::texture);
    EXPECT_EQ(t.texture, tex.get());
    EXPECT_EQ(t.transform.tx, 5);
    EXPECT_EQ(t.modulate, Color(2, 1, 1, 0.5f));
    EXPECT_TRUE(t.flip_h);
    EXPECT_EQ(t.src, Rect2(1, 2, 3, 4));
    const DrawCommand& line = rc.commands()[2];
    EXPECT_EQ(std::vector<Vec2>(rc.points(line).begin(), rc.points(line).end()),
              std::vector<Vec2>(std::begin(pts), std::end(pts)));
    EXPECT_TRUE(line.round_joints);
    const DrawCommand& text = rc.commands()[3];
    EXPECT_EQ(rc.text(text), "字");
    EXPECT_EQ(rc.text_style(text).size, 30);
    EXPECT_EQ(text.align, HAlign::right);
    EXPECT_EQ(rc.clip_depth(), 0);
    EXPECT_EQ(rc.count(DrawOp::push_clip), 1u);
    // Texture, then shapes, then text: three batches on a GPU.
    EXPECT_EQ(rc.stats().batches, 3);
  }
}

}  // namespace
}  // namespace eng
