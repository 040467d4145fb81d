// Idle frames: the tree says a frame may be skipped only when the picture
// could not have changed. Each change below must ask for a frame and really
// change the picture; with none, frames ask for nothing and the picture
// stays the same.
#include <functional>
#include <sstream>

#include "engine/core/timer.h"
#include "engine/core/tween.h"
#include "engine/ui/animated_sprite.h"
#include "tests/ui/ui_fixture.h"

namespace eng::test {
namespace {

// Everything a draw command says, as text, so two pictures compare whole.
std::string picture(SceneTree& tree) {
  RecordingCanvas c;
  tree.render(c);
  std::ostringstream o;
  for (const DrawCommand& d : c.commands()) {
    const Transform2D& t = d.transform;
    o << static_cast<int>(d.op) << ' ' << t.a << ',' << t.b << ',' << t.c << ',' << t.d << ','
      << t.tx << ',' << t.ty << ' ' << d.modulate.r << ',' << d.modulate.g << ',' << d.modulate.b
      << ',' << d.modulate.a << ' ' << d.color.r << ',' << d.color.g << ',' << d.color.b << ','
      << d.color.a << ' ' << d.rect.pos.x << ',' << d.rect.pos.y << ',' << d.rect.size.x << ','
      << d.rect.size.y;
    if (d.op == DrawOp::text) o << ' ' << c.text(d);
    if (d.op == DrawOp::style_box) o << ' ' << c.style(d).fill.r << ',' << c.style(d).fill.g;
    o << '\n';
  }
  return o.str();
}

// A small screen: a label, a box over it, a button, and a spare timer.
struct Screen {
  Label* label;
  ColorRect* box;
  Button* button;
  Timer* timer;
};

struct Mover : Node {
  Node* target = nullptr;
  void process(double) override { target->set_position(target->position() + Vec2{1, 0}); }
};

Screen build(SceneTree& tree) {
  Screen s;
  s.label = tree.root()->add(std::make_unique<Label>("甲"));
  s.label->set_rect({10, 10, 200, 40});
  s.box = tree.root()->add(std::make_unique<ColorRect>(Color{0, 0, 1, 1}));
  s.box->set_rect({20, 20, 50, 50});
  s.button = tree.root()->add(std::make_unique<Button>("按"));
  s.button->set_rect({100, 300, 200, 80});
  s.timer = tree.root()->add(std::make_unique<Timer>());
  s.timer->set_one_shot(true);
  s.timer->timeout.connect(s.box, [b = s.box] { b->set_color({1, 0, 0, 1}); });
  return s;
}

// Frames until one asks for nothing; answers the picture then.
std::string settle(SceneTree& tree) {
  for (int i = 0; i < 20 && tree.needs_redraw(); ++i) {
    tree.render(*std::make_unique<RecordingCanvas>());
    tree.frame(SceneTree::kFrameSeconds);
  }
  EXPECT_FALSE(tree.needs_redraw());
  return picture(tree);
}

}  // namespace

TEST_F(UiTest, EveryVisibleChangeAsksForAFrame) {
  struct Case {
    const char* what;
    std::function<void(SceneTree&, Screen&)> change;
  };
  const Case cases[] = {
      {"label text", [](SceneTree&, Screen& s) { s.label->set_text("乙"); }},
      {"label colour",
       [](SceneTree&, Screen& s) {
         s.label->set_font_color({1, 0, 0, 1});
       }},
      {"position",
       [](SceneTree&, Screen& s) {
         s.box->set_position({30, 40});
       }},
      {"size",
       [](SceneTree&, Screen& s) {
         s.box->set_size({80, 20});
       }},
      {"rotation", [](SceneTree&, Screen& s) { s.box->set_rotation(0.5f); }},
      {"scale",
       [](SceneTree&, Screen& s) {
         s.box->set_scale({2, 2});
       }},
      {"modulate",
       [](SceneTree&, Screen& s) {
         s.box->set_modulate({1, 1, 1, 0.5f});
       }},
      {"self modulate",
       [](SceneTree&, Screen& s) {
         s.box->set_self_modulate({0.5f, 1, 1, 1});
       }},
      {"visibility", [](SceneTree&, Screen& s) { s.box->hide(); }},
      {"z order", [](SceneTree&, Screen& s) { s.label->set_z_index(3); }},
      {"colour",
       [](SceneTree&, Screen& s) {
         s.box->set_color({0, 1, 0, 1});
       }},
      {"moved in its parent", [](SceneTree&, Screen& s) { s.box->move_to_front(); }},
      {"added node",
       [](SceneTree& t, Screen&) {
         t.root()->add(std::make_unique<ColorRect>())->set_rect({0, 500, 10, 10});
       }},
      {"removed node", [](SceneTree&, Screen& s) { s.box->queue_free(); }},
      {"tween step",
       [](SceneTree&, Screen& s) {
         s.box->create_tween()->tween_property(s.box, Prop::position, Vec2{200, 200}, 1.0);
       }},
      {"timer that fires", [](SceneTree&, Screen& s) { s.timer->start(SceneTree::kFrameSeconds); }},
      {"wait that comes due",
       [](SceneTree& t, Screen& s) {
         t.after(s.box, SceneTree::kFrameSeconds, [b = s.box] { b->set_size({5, 5}); });
       }},
      {"next-frame call",
       [](SceneTree& t, Screen& s) {
         t.next_frame(s.label, [l = s.label] { l->set_text("丙"); });
       }},
      {"processing node",
       [](SceneTree& t, Screen& s) {
         auto m = std::make_unique<Mover>();
         m->target = s.box;
         // Added outside the frame, and its own add asks for one: it has to
         // keep asking while it processes, so the add is drawn first.
         Mover* mover = t.root()->add(std::move(m));
         t.render(*std::make_unique<RecordingCanvas>());
         mover->set_process(true);
       }},
      {"press on a button",
       [](SceneTree& t, Screen&) {
         t.push_touch(InputType::touch_press, {200, 340});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SceneTree tree;
    set_font_metrics(nullptr);
    Screen s = build(tree);
    std::string before = settle(tree);
    c.change(tree, s);
    tree.frame(SceneTree::kFrameSeconds);
    EXPECT_TRUE(tree.needs_redraw());
    EXPECT_NE(picture(tree), before);  // the case really changes the picture
  }
}

TEST_F(UiTest, FramesWhereNothingRanAskForNothing) {
  Screen s = build(tree);
  std::string before = settle(tree);
  // Counting down is not a change: a timer and a wait far from due.
  s.timer->start(5);
  tree.after(s.box, 5, [] {});
  // Setting what is already there changes nothing either.
  s.label->set_text("甲");
  s.box->set_position(s.box->position());
  for (int i = 0; i < 30; ++i) {
    tree.frame(SceneTree::kFrameSeconds);
    EXPECT_FALSE(tree.needs_redraw()) << "frame " << i;
  }
  EXPECT_EQ(picture(tree), before);
  tree.advance(5);
  EXPECT_TRUE(tree.needs_redraw());  // the timer fired and recoloured the box
  EXPECT_NE(picture(tree), before);
}

// An animation asks for a frame when it shows a new picture, not on every
// frame it runs; a hidden one asks for none while it moves on unseen.
TEST_F(UiTest, AnAnimationAsksForFramesOnlyWhenItsPictureChanges) {
  Screen s = build(tree);
  Image img;
  img.width = 64;
  img.height = 16;
  img.pixels.assign(static_cast<size_t>(img.width * img.height * 4), 255);
  auto* sprite = tree.root()->add(std::make_unique<AnimatedSprite>());
  sprite->set_frames(std::make_shared<SpriteFrames>(SpriteFrames::from_sheet(
      Texture::from_image("redraw-sheet", std::move(img)),
      Json::parse(
          R"({"idle": {"frames": [0, 3], "fps": 5, "loop": true, "frame_size": [16, 16]}})"))));
  sprite->play("idle");
  settle(tree);
  ASSERT_TRUE(sprite->is_playing());
  int asked = 0;
  for (int i = 0; i < 60; ++i) {
    int shown = sprite->frame();
    tree.frame(SceneTree::kFrameSeconds);
    bool asks = tree.needs_redraw();
    if (asks) ++asked;
    EXPECT_TRUE(sprite->frame() == shown || asks) << "a new frame went unasked at frame " << i;
    tree.render(*std::make_unique<RecordingCanvas>());
  }
  EXPECT_EQ(asked, 5);  // one second at 5 fps
  sprite->hide();
  settle(tree);
  for (int i = 0; i < 60; ++i) {
    tree.frame(SceneTree::kFrameSeconds);
    EXPECT_FALSE(tree.needs_redraw()) << "frame " << i;
  }
  EXPECT_EQ(sprite->frame(), 2) << "it kept moving on unseen";
  (void)s;
}

}  // namespace eng::test
