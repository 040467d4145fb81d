// Core cost per frame: a tree of 5,000 nodes with 500 running tweens and 200
// repeating timers — update (input-free frame) and draw traversal; and the
// cost of one GUI pick in a tree of 5,000 controls with mixed z; and freeing
// a list of N sibling controls queued in one frame, as a list rebuilt from
// scratch does.
#include <benchmark/benchmark.h>

#include "engine/core/canvas.h"
#include "engine/core/clock.h"
#include "engine/core/recording_canvas.h"
#include "engine/core/timer.h"
#include "engine/core/tree.h"
#include "engine/core/tween.h"

using namespace eng;

namespace {

struct Dot : Node {
  void draw(Canvas& c) override { c.draw_rect({0, 0, 4, 4}, {1, 1, 1, 1}); }
};

struct Scene {
  SceneTree tree;
  int fired = 0;
  Scene() {
    clock::use_virtual(true);
    // 50 groups of 99 children: a realistic, not a degenerate, shape.
    for (int g = 0; g < 50; ++g) {
      Node* group = tree.root()->add_child(std::make_unique<Node>());
      group->set_position({static_cast<float>(g * 14), 0});
      for (int i = 0; i < 99; ++i) {
        auto d = std::make_unique<Dot>();
        d->set_position({static_cast<float>(i % 10) * 7, static_cast<float>(i) * 12});
        d->set_z_index(i % 3);
        group->add_child(std::move(d));
      }
    }
    int n = 0;
    for (Node* group : tree.root()->children())
      for (Node* d : group->children()) {
        if (n < 500) {
          auto t = d->create_tween();
          t->set_loops(0);
          t->tween_property(d, Prop::position_y, 40.0, 0.7).as_relative().set_trans(Trans::sine);
          t->tween_property(d, Prop::position_y, -40.0, 0.7).as_relative().set_trans(Trans::sine);
        }
        if (n < 200) {
          auto timer = std::make_unique<Timer>();
          timer->set_wait_time(0.25 + 0.01 * n);
          Timer* tm = static_cast<Timer*>(d->add_child(std::move(timer)));
          tm->timeout.connect([this] { ++fired; });
          tm->start();
        }
        ++n;
      }
  }
};

void BM_FrameUpdate(benchmark::State& state) {
  Scene s;
  for (auto _ : state) s.tree.frame(1.0 / 60);
  state.counters["nodes"] = 5000 + 200;
  state.counters["tweens"] = static_cast<double>(s.tree.tween_count());
}
BENCHMARK(BM_FrameUpdate)->Unit(benchmark::kMicrosecond);

void BM_DrawTraversal(benchmark::State& state) {
  Scene s;
  RecordingCanvas canvas;
  for (auto _ : state) {
    canvas.clear();
    s.tree.render(canvas);
    benchmark::DoNotOptimize(canvas.commands().data());
  }
  state.counters["commands"] = static_cast<double>(canvas.commands().size());
}
BENCHMARK(BM_DrawTraversal)->Unit(benchmark::kMicrosecond);

// 50 overlapping panels of 99 cards each, z mixed, every tenth panel
// clipping: a pick walks every visible control once.
void BM_GuiPick(benchmark::State& state) {
  clock::use_virtual(true);
  SceneTree tree;
  for (int g = 0; g < 50; ++g) {
    auto panel = std::make_unique<Control>();
    panel->set_rect({static_cast<float>(g * 12), 0, 300, 1200});
    panel->set_mouse_filter(MouseFilter::pass);
    panel->set_clip_contents(g % 10 == 0);
    Control* p = tree.root()->add(std::move(panel));
    for (int i = 0; i < 99; ++i) {
      auto c = std::make_unique<Control>();
      c->set_rect({static_cast<float>(i % 10) * 20, static_cast<float>(i) * 12, 60, 40});
      c->set_z_index(i % 3 - 1);
      p->add(std::move(c));
    }
  }
  const Vec2 points[] = {{100, 300}, {400, 700}, {650, 1100}, {10, 10}, {700, 1270}};
  size_t k = 0, hits = 0;
  for (auto _ : state) {
    hits += tree.gui_pick(points[k++ % 5]) != nullptr;
    benchmark::DoNotOptimize(hits);
  }
  state.counters["controls"] = 50 * 100;
}
BENCHMARK(BM_GuiPick)->Unit(benchmark::kMicrosecond);

// A screen as games build them: most subtrees are decoration that takes no
// input (pictures, labels, particles), a few hold the buttons.
void BM_GuiPickMostlyDecor(benchmark::State& state) {
  clock::use_virtual(true);
  SceneTree tree;
  for (int g = 0; g < 50; ++g) {
    auto panel = std::make_unique<Control>();
    panel->set_rect({static_cast<float>(g * 12), 0, 300, 1200});
    panel->set_mouse_filter(g % 10 == 0 ? MouseFilter::pass : MouseFilter::ignore);
    Control* p = tree.root()->add(std::move(panel));
    for (int i = 0; i < 99; ++i) {
      auto c = std::make_unique<Control>();
      c->set_rect({static_cast<float>(i % 10) * 20, static_cast<float>(i) * 12, 60, 40});
      if (g % 10 != 0) c->set_mouse_filter(MouseFilter::ignore);
      p->add(std::move(c));
    }
  }
  const Vec2 points[] = {{100, 300}, {400, 700}, {650, 1100}, {10, 10}, {700, 1270}};
  size_t k = 0, hits = 0;
  for (auto _ : state) {
    hits += tree.gui_pick(points[k++ % 5]) != nullptr;
    benchmark::DoNotOptimize(hits);
  }
  state.counters["controls"] = 50 * 100;
  state.counters["pickable"] = 5 * 100;
}
BENCHMARK(BM_GuiPickMostlyDecor)->Unit(benchmark::kMicrosecond);

}  // namespace

void BM_FreeManySiblings(benchmark::State& state) {
  clock::use_virtual(true);
  SceneTree tree;
  const auto n = static_cast<int>(state.range(0));
  Node* list = tree.root()->add_child(std::make_unique<Control>());
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < n; ++i) {
      Node* cell = list->add_child(std::make_unique<Control>());
      for (int k = 0; k < 5; ++k) cell->add_child(std::make_unique<Control>());
    }
    for (Node* c : list->children()) c->queue_free();
    state.ResumeTiming();
    tree.frame(SceneTree::kFrameSeconds);
  }
  state.SetComplexityN(n);
}
BENCHMARK(BM_FreeManySiblings)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
