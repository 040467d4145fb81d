// Tweens on a real tree: the frame runs them, so these also check that
// create_tween registers and that ended tweens are dropped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/control.h"
#include "engine/core/log.h"
#include "engine/core/tree.h"
#include "engine/core/tween.h"

namespace eng {
namespace {

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clock::use_virtual(true);
    log::set_sink([this](log::Level l, std::string_view line) {
      if (l != log::Level::info) warnings.emplace_back(line);
    });
  }
  void TearDown() override { log::set_sink(nullptr); }

  template <class T = Node>
  T* add(Node* parent = nullptr) {
    return (parent ? parent : tree.root())->add(std::make_unique<T>());
  }
  // Frees at once, as a callback or a screen switch might.
  static void destroy(Node* n) { n->parent()->remove_child(n); }

  SceneTree tree;
  std::vector<std::string> warnings;
};

TEST_F(TweenTest, ChainEndsOnTimeAtCoarseFrames) {
  // 0.3 s of 0.1 s steps at 0.25 s frames: the second frame must finish it,
  // which only happens if each step hands its leftover time to the next.
  Node* n = add();
  int finished = 0;
  auto tw = n->create_tween();
  tw->tween_property(n, Prop::position_x, 10.0, 0.1);
  tw->tween_property(n, Prop::scale_x, 2.0, 0.1);
  tw->tween_property(n, Prop::rotation, 1.0, 0.1);
  tw->finished.connect([&] { ++finished; });
  EXPECT_EQ(tree.tween_count(), 1u);

  tree.frame(0.25);
  EXPECT_EQ(n->position().x, 10.f);
  EXPECT_EQ(n->scale().x, 2.f);
  EXPECT_NEAR(n->rotation(), 0.5, 1e-6);  // 0.05 s into the last step
  EXPECT_EQ(finished, 0);
  EXPECT_TRUE(tw->is_running());

  tree.frame(0.25);
  EXPECT_EQ(n->rotation(), 1.f);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(tw->is_valid());
  EXPECT_EQ(tree.tween_count(), 0u);

  tree.frame(0.25);
  EXPECT_EQ(finished, 1) << "finished fires once";
}

TEST_F(TweenTest, LoopsEndOnTheFrameTheyAreDue) {
  // Three loops of 0.1 s at 60 fps: exactly 18 frames, not 19, however the
  // frame times round.
  Node* n = add();
  int finished = 0, callbacks = 0;
  std::vector<int> loop_marks;
  auto tw = n->create_tween();
  tw->set_loops(3);
  tw->tween_property(n, Prop::position_x, 10.0, 0.1).as_relative();
  tw->parallel().tween_property(n, Prop::scale_x, 1.0, 0.1).from(0.0);
  tw->tween_callback([&] { ++callbacks; });
  tw->finished.connect([&] { ++finished; });
  tw->loop_finished.connect([&](int k) { loop_marks.push_back(k); });

  for (int f = 1; f <= 17; ++f) tree.frame(SceneTree::kFrameSeconds);
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(callbacks, 2);
  // A loop starts again from its from() value; relative moves go on from
  // where the last loop left the node.
  EXPECT_NEAR(n->scale().x, 5.0 / 6.0, 1e-5);
  EXPECT_NEAR(n->position().x, 20 + 10 * 5.0 / 6.0, 1e-4);

  tree.frame(SceneTree::kFrameSeconds);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(callbacks, 3);
  EXPECT_EQ(n->position().x, 30.f);
  EXPECT_EQ(n->scale().x, 1.f);
  EXPECT_EQ(loop_marks, (std::vector<int>{1, 2}));
  EXPECT_EQ(tree.tween_count(), 0u);
}

TEST_F(TweenTest, LeftoverCarriesAcrossLoopsAndCallbacksRunInOrder) {
  Node* n = add();
  std::vector<std::string> log;
  auto tw = n->create_tween();
  tw->set_loops(3);
  tw->tween_interval(0.1);
  tw->tween_callback([&] { log.push_back("a"); });
  tw->tween_callback([&] { log.push_back("b"); });
  tw->finished.connect([&] { log.push_back("end"); });

  tree.frame(0.25);  // two whole loops and half of the third
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a", "b"}));
  tree.frame(0.05);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "a", "b", "a", "b", "end"}));
}

TEST_F(TweenTest, ParallelStepsWithDelaysCaptureStartAfterTheDelay) {
  Node* n = add();
  auto tw = n->create_tween();
  tw->set_parallel();
  tw->tween_property(n, Prop::position_x, 100.0, 0.2);
  tw->tween_property(n, Prop::position_y, 100.0, 0.1).set_delay(0.2);
  tw->chain().tween_property(n, Prop::position_x, 0.0, 0.1);

  tree.frame(0.1);
  EXPECT_NEAR(n->position().x, 50, 1e-4);
  EXPECT_EQ(n->position().y, 0.f) << "still in its delay";
  n->set_position({n->position().x, 40});  // moved by someone else meanwhile

  tree.frame(0.15);
  EXPECT_EQ(n->position().x, 100.f);
  EXPECT_NEAR(n->position().y, 70, 1e-4) << "started from 40, not 0";

  // The step ends at 0.3 s with the y tweener; 0.05 s go to the next step.
  tree.frame(0.1);
  EXPECT_EQ(n->position().y, 100.f);
  EXPECT_NEAR(n->position().x, 50, 1e-4);
  tree.frame(0.05);
  EXPECT_EQ(n->position().x, 0.f);
  EXPECT_EQ(tree.tween_count(), 0u);
}

TEST_F(TweenTest, ParallelJoinsOnlyTheNextTweener) {
  // A 0.1 | B 0.2 together, then C 0.1 on its own: C runs from 0.2 to 0.3.
  Node* n = add();
  auto tw = n->create_tween();
  tw->tween_property(n, Prop::position_x, 1.0, 0.1);
  tw->parallel().tween_property(n, Prop::position_y, 1.0, 0.2);
  tw->tween_property(n, Prop::rotation, 1.0, 0.1);
  tree.frame(0.15);
  EXPECT_EQ(n->position().x, 1.f);
  EXPECT_NEAR(n->position().y, 0.75, 1e-5);
  EXPECT_EQ(n->rotation(), 0.f);
  tree.frame(0.1);
  EXPECT_NEAR(n->rotation(), 0.5, 1e-5);
}

TEST_F(TweenTest, RelativeMovesAndExplicitStarts) {
  Node* n = add();
  n->set_position({5, 7});
  n->set_modulate({0.5f, 0.5f, 0.5f, 1});
  auto tw = n->create_tween();
  tw->tween_property(n, Prop::position, Vec2{10, -2}, 0.2).as_relative();
  tw->parallel().tween_property(n, Prop::modulate, Color{2, 0, 0, 0}, 0.2).from(Color{1, 1, 1, 1});
  tw->tween_property(n, Prop::position, Vec2{10, -2}, 0.2).as_relative();
  // from_current takes the value when the tweener is made, not when it starts.
  tw->tween_property(n, Prop::scale_y, 3.0, 0.2).from_current();
  n->set_scale({1, 2});

  tree.frame(0.1);
  EXPECT_NEAR(n->position().x, 10, 1e-5);
  EXPECT_NEAR(n->position().y, 6, 1e-5);
  EXPECT_NEAR(n->modulate().r, 1.5, 1e-5);  // over-bright is fine
  EXPECT_NEAR(n->modulate().a, 0.5, 1e-5);
  tree.frame(0.3);
  EXPECT_EQ(n->position(), (Vec2{25, 3}));
  EXPECT_EQ(n->modulate(), (Color{2, 0, 0, 0}));
  tree.frame(0.1);
  EXPECT_NEAR(n->scale().y, 2, 1e-5) << "from 1 (creation), halfway to 3";
}

TEST_F(TweenTest, TransitionAndEaseDefaults) {
  // An unnamed curve is linear; naming only the transition keeps in-out.
  Node* n = add();
  auto tw = n->create_tween();
  tw->tween_property(n, Prop::position_x, 100.0, 1.0);
  tw->set_trans(Trans::quad);
  tw->parallel().tween_property(n, Prop::position_y, 100.0, 1.0);
  tw->parallel().tween_property(n, Prop::rotation, 100.0, 1.0).set_ease(Ease::out);
  tw->parallel()
      .tween_property(n, Prop::scale_x, 100.0, 1.0)
      .set_trans(Trans::back)
      .set_ease(Ease::in);
  tree.frame(0.25);
  EXPECT_NEAR(n->position().x, 25, 1e-4);
  EXPECT_NEAR(n->position().y, 12.5, 1e-4);
  EXPECT_NEAR(n->rotation(), 43.75, 1e-4);
  EXPECT_NEAR(n->scale().x, 1 + 99 * -0.0641365625, 1e-3);
}

// Every property reaches its target and leaves everything else alone: a
// table of (property, target, which fields change).
TEST_F(TweenTest, EveryPropertyWritesOnlyItsOwnFields) {
  // Fields: pos x y, scale x y, rotation, modulate rgba, self rgba, min x y, size x y.
  using Snap = std::vector<float>;
  auto snap = [](Control* c) {
    Color m = c->modulate(), s = c->self_modulate();
    return Snap{c->position().x,
                c->position().y,
                c->scale().x,
                c->scale().y,
                c->rotation(),
                m.r,
                m.g,
                m.b,
                m.a,
                s.r,
                s.g,
                s.b,
                s.a,
                c->custom_minimum_size().x,
                c->custom_minimum_size().y,
                c->size().x,
                c->size().y};
  };
  struct Case {
    Prop prop;
    Value to;
    std::vector<std::pair<int, float>> changed;
  };
  const Case cases[] = {
      {Prop::position, Vec2{50, 60}, {{0, 50}, {1, 60}}},
      {Prop::position_x, 50.0, {{0, 50}}},
      {Prop::position_y, 60.0, {{1, 60}}},
      {Prop::scale, Vec2{-1, 0.5f}, {{2, -1}, {3, 0.5f}}},
      {Prop::scale_x, -1.0, {{2, -1}}},
      {Prop::scale_y, 0.5, {{3, 0.5f}}},
      {Prop::rotation, -2.0, {{4, -2}}},
      {Prop::modulate, Color{2, 1, 0, 0.25f}, {{5, 2}, {6, 1}, {7, 0}, {8, 0.25f}}},
      {Prop::modulate_a, 0.0, {{8, 0}}},
      {Prop::self_modulate, Color{2, 1, 0, 0.25f}, {{9, 2}, {10, 1}, {11, 0}, {12, 0.25f}}},
      {Prop::self_modulate_a, 0.0, {{12, 0}}},
      {Prop::min_size, Vec2{30, 0}, {{13, 30}, {14, 0}}},
      {Prop::min_size_x, 30.0, {{13, 30}}},
      {Prop::min_size_y, 0.0, {{14, 0}}},
      {Prop::size_x, 3.0, {{15, 3}}},
      {Prop::size, Vec2{3, 4}, {{15, 3}, {16, 4}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(prop_name(k.prop));
    auto* c = add<Control>();
    c->set_position({1, 2});
    c->set_scale({3, 4});
    c->set_rotation(5);
    c->set_modulate({0.1f, 0.2f, 0.3f, 0.4f});
    c->set_self_modulate({0.5f, 0.6f, 0.7f, 0.8f});
    c->set_custom_minimum_size({9, 10});
    c->set_size({11, 12});
    Snap want = snap(c);
    for (auto [i, v] : k.changed) want[i] = v;
    c->create_tween()->tween_property(c, k.prop, k.to, 0.1);
    tree.frame(0.05);
    EXPECT_NE(snap(c), want) << "halfway is not the end yet";
    tree.frame(0.05);
    EXPECT_EQ(snap(c), want);
    destroy(c);
  }
  EXPECT_TRUE(warnings.empty());
}

TEST_F(TweenTest, MethodTweenerDrivesEasedValuesAndEndsExactly) {
  Node* n = add();
  std::vector<double> got;
  Vec2 last_point;
  auto tw = n->create_tween();
  tw->tween_method([&](double v) { got.push_back(v); }, 10, 20, 0.4)
      .set_trans(Trans::sine)
      .set_delay(0.1);
  tw->parallel().tween_method([&](Vec2 p) { last_point = p; }, Vec2{0, 0}, Vec2{4, 8}, 0.2);
  tree.frame(0.05);  // still in the delay
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(last_point, (Vec2{1, 2}));
  tree.frame(0.25);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_NEAR(got[0], 10 + 10 * ease(Trans::sine, Ease::in_out, 0.5), 1e-9);
  EXPECT_EQ(last_point, (Vec2{4, 8}));
  tree.frame(1.0);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1], 20.0);
}

TEST_F(TweenTest, CurveWritesWhatAPropertyTweenerWrites) {
  // Code driving many animations from one loop relies on this to look the
  // same as a tween each: same wait, same eased values, same exact end, on
  // the same frames (1/60 s steps end a 0.85 s curve on the 51st frame).
  struct Case {
    Trans trans;
    Ease ease;
    double from, to, delay, duration;
  };
  for (Case c : {Case{Trans::back, Ease::out, 0.3, 1, 0, 0.3},
                 Case{Trans::sine, Ease::out, 600, 548, 0, 0.85},
                 Case{Trans::linear, Ease::in_out, 1, 0, 0.5, 0.35},
                 Case{Trans::elastic, Ease::in_out, -2, 5, 0.1, 0.4}}) {
    SCOPED_TRACE(trans_name(c.trans));
    Node* n = add<Control>();
    auto* ctl = static_cast<Control*>(n);
    ctl->set_position({0, static_cast<float>(c.from)});
    auto tw = n->create_tween();
    tw->tween_property(n, Prop::position_y, c.to, c.duration)
        .set_delay(c.delay)
        .set_trans(c.trans)
        .set_ease(c.ease);
    // From what the property holds, as the tweener reads it.
    Curve curve{ctl->position().y, c.to, c.delay, c.duration, c.trans, c.ease};
    double elapsed = 0;
    for (int f = 0; f < 60; ++f) {
      tree.frame(1.0 / 60);
      elapsed += 1.0 / 60;
      ASSERT_EQ(ctl->position().y, static_cast<float>(curve.at(elapsed))) << "frame " << f;
      ASSERT_EQ(tw->is_valid(), !curve.ended(elapsed)) << "frame " << f;
    }
    destroy(n);
  }
}

TEST_F(TweenTest, KillStopsEverythingIncludingTheRestOfTheFrame) {
  Node* n = add();
  int calls = 0, finished = 0;
  auto tw = n->create_tween();
  tw->tween_interval(0.1);
  tw->tween_callback([&] { ++calls; });
  tw->tween_interval(0.1);
  tw->tween_callback([&] { ++calls; });
  tw->finished.connect([&] { ++finished; });
  tree.frame(0.15);
  EXPECT_EQ(calls, 1);
  tw->kill();
  EXPECT_FALSE(tw->is_valid());
  tree.frame(1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(tree.tween_count(), 0u);

  // Killed from its own callback: nothing after it runs, in any step.
  auto tw2 = n->create_tween();
  tw2->tween_callback([&] { tw2->kill(); });
  tw2->parallel().tween_callback([&] { ++calls; });
  tw2->tween_callback([&] { ++calls; });
  tw2->finished.connect([&] { ++finished; });
  tree.frame(0.1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(finished, 0);
}

TEST_F(TweenTest, OwnerDeathKillsSilently) {
  Node* owner = add();
  Node* target = add();
  int calls = 0, finished = 0;
  auto tw = owner->create_tween();
  tw->tween_property(target, Prop::position_x, 100.0, 0.2);
  tw->tween_callback([&] { ++calls; });
  tw->finished.connect([&] { ++finished; });
  tree.frame(0.1);
  destroy(owner);
  EXPECT_FALSE(tw->is_valid());
  tree.frame(0.2);
  EXPECT_NEAR(target->position().x, 50, 1e-4);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(tree.tween_count(), 0u);

  // Freed from inside its own callback: the callback after it must not run.
  Node* owner2 = add();
  auto tw2 = owner2->create_tween();
  tw2->tween_callback([&] { destroy(owner2); });
  tw2->tween_callback([&] { ++calls; });
  tw2->finished.connect([&] { ++finished; });
  tw2.reset();  // only the tree holds it now
  tree.frame(0.1);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(tree.tween_count(), 0u);

  // queue_free: the node lives to the end of the frame, then the tween goes.
  Node* owner3 = add();
  auto tw3 = owner3->create_tween();
  tw3->tween_interval(0.1);
  tw3->tween_callback([&] { ++calls; });
  owner3->queue_free();
  tree.frame(0.05);
  tree.frame(0.1);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(tw3->is_valid());
}

TEST_F(TweenTest, TargetDeathEndsOnlyItsTweener) {
  Node* owner = add();
  Node* a = add();
  Node* b = add();
  int calls = 0, finished = 0;
  auto tw = owner->create_tween();
  tw->tween_property(a, Prop::position_x, 100.0, 1.0);
  tw->parallel().tween_property(b, Prop::position_x, 100.0, 0.2);
  tw->tween_callback([&] { ++calls; });
  tw->finished.connect([&] { ++finished; });
  tree.frame(0.1);
  destroy(a);
  tree.frame(0.05);
  EXPECT_EQ(calls, 0) << "b is still running";
  tree.frame(0.05);
  EXPECT_EQ(b->position().x, 100.f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(finished, 1);

  // A target freed by a callback in the middle of a chain.
  Node* c = add();
  auto tw2 = owner->create_tween();
  tw2->tween_callback([&] { destroy(c); });
  tw2->tween_property(c, Prop::scale, Vec2{2, 2}, 0.5);
  tw2->tween_callback([&] { ++calls; });
  tree.frame(0.01);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(tree.tween_count(), 0u);
}

TEST_F(TweenTest, EndlessZeroLengthLoopRunsOncePerFrameAndStopsFromOutside) {
  Node* n = add();
  int calls = 0;
  auto tw = n->create_tween();
  tw->set_loops();
  tw->tween_callback([&] { ++calls; });
  for (int i = 0; i < 3; ++i) tree.frame(SceneTree::kFrameSeconds);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(warnings.size(), 1u);
  tw->kill();
  tree.frame(SceneTree::kFrameSeconds);
  EXPECT_EQ(calls, 3);

  // Finite zero-length loops are simply all done in one go.
  auto tw2 = n->create_tween();
  tw2->set_loops(5);
  tw2->tween_callback([&] { ++calls; });
  tree.frame(SceneTree::kFrameSeconds);
  EXPECT_EQ(calls, 8);
  EXPECT_EQ(tree.tween_count(), 0u);
}

TEST_F(TweenTest, EndlessLoopKeepsTime) {
  // A bob that runs forever stays in phase with the clock.
  Node* n = add();
  auto tw = n->create_tween();
  tw->set_loops();
  tw->tween_property(n, Prop::position_y, 10.0, 0.5).from(0.0);
  tw->tween_property(n, Prop::position_y, 0.0, 0.5);
  tree.advance(60.25);  // 3615 frames of 1/60 s
  EXPECT_NEAR(n->position().y, 5, 1e-3);
  EXPECT_EQ(tw->loops_done(), 60);
  EXPECT_TRUE(tw->is_running());
}

TEST_F(TweenTest, PauseAndSpeedScale) {
  Node* n = add();
  auto tw = n->create_tween();
  tw->tween_property(n, Prop::position_x, 100.0, 1.0);
  tw->set_speed_scale(2);
  tw->pause();
  EXPECT_FALSE(tw->is_running());
  EXPECT_TRUE(tw->is_valid());
  tree.frame(0.25);
  EXPECT_EQ(n->position().x, 0.f);
  tw->play();
  tree.frame(0.25);
  EXPECT_NEAR(n->position().x, 50, 1e-4);
}

TEST_F(TweenTest, MisuseDegradesWithAWarning) {
  Node* plain = add();
  int calls = 0, finished = 0;
  auto tw = plain->create_tween();
  tw->tween_property(plain, Prop::min_size_y, 0.0, 0.3);              // not a Control
  tw->tween_property(plain, Prop::position, 5.0, 0.3);                // wrong kind
  tw->tween_property(nullptr, Prop::position_x, 5.0, 0.3);            // no target
  tw->tween_property(plain, Prop::scale, Vec2{2, 2}, 0.1).from(1.0);  // from ignored
  tw->tween_callback([&] { ++calls; });
  tree.frame(0.1);
  EXPECT_EQ(calls, 1) << "the broken tweeners end at once";
  EXPECT_EQ(plain->scale(), (Vec2{2, 2}));
  EXPECT_EQ(plain->position(), (Vec2{0, 0}));
  EXPECT_EQ(warnings.size(), 4u);

  // A tween given nothing to do ends, so whoever waits for it goes on.
  auto empty = plain->create_tween();
  empty->finished.connect([&] { ++finished; });
  tree.frame(0.1);
  EXPECT_EQ(finished, 1);

  // No tree at all (a tween made by hand) steps by hand.
  auto loose = Tween::create(nullptr);
  loose->tween_method([&](double v) { calls += v == 1.0; }, 0, 1, 0.1);
  EXPECT_TRUE(loose->step(0.05));
  EXPECT_FALSE(loose->step(0.05));
  EXPECT_EQ(calls, 2);
}

}  // namespace
}  // namespace eng
