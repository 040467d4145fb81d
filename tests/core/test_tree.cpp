// Scene tree semantics that the game leans on: lifetime, order, signals,
// timers and continuations.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/timer.h"
#include "engine/core/tree.h"

using namespace eng;

namespace {

// Builds small node trees under a SceneTree that runs on virtual time, acts on them, and compares
// the outcome with exact lists of names, counts or times. Probe nodes append to a vector owned by
// the test body when they enter, become ready and exit. Adding, removing and emitting take effect
// inside the call, while queued frees, waits and timers need tree.frame or tree.advance to run.
// The fixture owns the tree, which therefore outlives the body's locals, so a Probe has to leave
// the tree before its log goes.
struct Probe : Node {
  std::vector<std::string>* log;
  explicit Probe(std::string n, std::vector<std::string>* l) : log(l) { set_name(std::move(n)); }
  void on_enter() override { log->push_back("enter " + name()); }
  void on_ready() override { log->push_back("ready " + name()); }
  void on_exit() override { log->push_back("exit " + name()); }
};

std::unique_ptr<Node> named(const std::string& n) {
  auto node = std::make_unique<Node>();
  node->set_name(n);
  return node;
}

class TreeTest : public ::testing::Test {
 protected:
  // Under virtual time a test can cover many seconds at once, and the times it reads do not depend
  // on the machine.
  void SetUp() override { clock::use_virtual(true); }
  SceneTree tree;
};

}  // namespace

// Enter goes from parent to child and ready from child to parent, so a node's ready hook can count
// on its children being ready.
TEST_F(TreeTest, ReadyRunsInsideAddChildrenFirst) {
  std::vector<std::string> log;
  auto a = std::make_unique<Probe>("a", &log);
  // Joining nodes to a detached parent runs no hooks; if it did, b would enter before a.
  a->add_child(std::make_unique<Probe>("b", &log));
  a->child(0)->add_child(std::make_unique<Probe>("c", &log));
  tree.root()->add_child(std::move(a));
  EXPECT_EQ(log, (std::vector<std::string>{"enter a", "enter b", "enter c", "ready c", "ready b",
                                           "ready a"}));
  log.clear();
  // The returned owner is dropped at once, so the family is destroyed in this statement, while log
  // still exists.
  tree.root()->remove_child(tree.root()->get_node("a"));
  EXPECT_EQ(log, (std::vector<std::string>{"exit c", "exit b", "exit a"}));
}

TEST_F(TreeTest, QueueFreeWaitsForEndOfFrameAndWeakHandlesClear) {
  Node* n = tree.root()->add_child(named("rock"));
  n->add_to_group("石头");
  Weak<Node> w = n->weak();
  // The child is never queued itself; its handle clears because it goes with its parent.
  Weak<Node> child = n->add_child(named("shadow"))->weak();
  n->queue_free();
  EXPECT_TRUE(n->is_queued_for_deletion());
  EXPECT_TRUE(w);
  EXPECT_EQ(tree.group_size("石头"), 1u) << "stays in its groups until the end of the frame";
  // The end of this frame frees n, so from here on only the weak handles may be asked, not the raw
  // pointer.
  tree.frame(1.0 / 60);
  EXPECT_FALSE(w);
  EXPECT_FALSE(child);
  EXPECT_EQ(tree.group_size("石头"), 0u);
}

TEST_F(TreeTest, PathsFindAndChildOrder) {
  Node* a = tree.root()->add_child(named("a"));
  Node* b = a->add_child(named("b"));
  Node* c = b->add_child(named("c"));
  Node* d = a->add_child(named("d"));
  EXPECT_EQ(tree.root()->get_node("a/b/c"), c);
  // From c, the first step up is b and the second is a, whose child d is the answer.
  EXPECT_EQ(c->get_node("../../d"), d);
  // A path that leads nowhere gives null rather than an error.
  EXPECT_EQ(tree.root()->get_node("a/x"), nullptr);
  EXPECT_EQ(tree.root()->find_child("c"), c);
  EXPECT_LT(a->id(), c->id());
  // The children of a go from b, d to d, b.
  a->move_child(d, 0);
  EXPECT_EQ(a->child(0), d);
  // The front is the end of the child list, so b stays at index 1, behind d in the list.
  b->move_to_front();
  EXPECT_EQ(a->child(1), b);
  EXPECT_EQ(b->index_in_parent(), 1);
}

// Reparenting has to work out a new local transform. Here the parents' scales of 2 and 0.5 mean
// the item must grow by 4, and their rotations of 0.5 and -0.3 leave it turned by 0.8.
TEST_F(TreeTest, ReparentKeepsTheOnScreenTransform) {
  Node* from = tree.root()->add_child(named("from"));
  from->set_position({100, 50});
  from->set_scale({2, 2});
  from->set_rotation(0.5f);
  Node* to = tree.root()->add_child(named("to"));
  to->set_position({-30, 20});
  to->set_scale({0.5f, 0.5f});  // uniform: a skew has no position/rotation/scale form
  to->set_rotation(-0.3f);
  Node* item = from->add_child(named("item"));
  item->set_position({10, 5});
  // The mirrored x axis checks that the sign of the scale survives being taken apart and put
  // together again.
  item->set_scale({-1, 1});
  // A point away from the item's origin shows an error in rotation or scale, which the origin
  // alone would hide.
  Vec2 probe{3, 4};
  Vec2 before = item->to_global(probe);
  item->reparent(to);
  EXPECT_EQ(item->parent(), to);
  Vec2 after = item->to_global(probe);
  EXPECT_NEAR(after.x, before.x, 1e-3);
  EXPECT_NEAR(after.y, before.y, 1e-3);
}

TEST_F(TreeTest, TransformComposesWithPivotAndConvertsBack) {
  Node* p = tree.root()->add_child(named("p"));
  p->set_position({100, 100});
  p->set_rotation(static_cast<float>(kPi / 2));
  Node* c = p->add_child(named("c"));
  c->set_position({10, 0});
  c->set_pivot({5, 5});
  c->set_scale({2, 2});
  // The pivot stays put under scale.
  Vec2 g = c->to_global({5, 5});
  // The point is c's pivot, so scale leaves it at 10 + 5, 0 + 5 = (15, 5) in p. A quarter turn
  // makes that (-5, 15), and p's position brings it to (95, 115).
  EXPECT_NEAR(g.x, 100 - 5, 1e-4);
  EXPECT_NEAR(g.y, 100 + 15, 1e-4);
  Vec2 back = c->to_local(g);
  EXPECT_NEAR(back.x, 5, 1e-4);
  EXPECT_NEAR(back.y, 5, 1e-4);
}

TEST_F(TreeTest, SignalsAreReentrantAndDropDeadReceivers) {
  Signal<int> hit;
  std::vector<int> seen;
  hit.connect([&](int depth) {
    seen.push_back(depth);
    // The nested emission runs to its end before the outer one returns, and the depth limit ends
    // the recursion after 3.
    if (depth < 3) hit.emit(depth + 1);  // a strike that sets off another strike
  });
  hit.emit(1);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));

  Node* receiver = tree.root()->add_child(named("r"));
  int calls = 0;
  hit.connect(receiver, [&](int) { ++calls; });
  // The second argument makes the slot run once and then disconnect.
  auto once = hit.connect([&](int) { calls += 100; }, true);
  receiver->queue_free();
  // A frame of zero length still frees queued nodes, without moving time on.
  tree.frame(0);
  seen.clear();
  // A depth of 5 keeps the first slot from emitting again. Had the receiver's slot survived, calls
  // would be 101.
  hit.emit(5);
  EXPECT_EQ(calls, 100) << "dead receiver's slot dropped; the once-slot ran once";
  hit.emit(5);
  EXPECT_EQ(calls, 100);
  EXPECT_FALSE(hit.is_connected(once));
}

// A slot capturing a scope's locals goes with the scope, even when the node
// owning the signal lives on and fires it later (as a tree torn down after
// the test body fires tree_exiting).
TEST_F(TreeTest, AScopedSlotGoesWithItsScope) {
  Node* n = tree.root()->add_child(named("n"));
  int outside = 0;
  {
    int inside = 0;
    ScopedConnection c = n->tree_exiting.connect_scoped([&] { ++inside, ++outside; });
    EXPECT_TRUE(c.connected());
    // This emission raises both counters to 1, which proves that the slot was live before its
    // scope ended.
    n->tree_exiting.emit();
    EXPECT_EQ(inside, 1);
  }
  // Leaving the tree fires tree_exiting again. A slot still connected would write to inside, which
  // no longer exists, and bring outside to 2.
  tree.root()->remove_child(n).reset();
  EXPECT_EQ(outside, 1) << "the slot ran no more once its scope ended";

  // Moved, disconnected by hand, outliving its signal, or released to it.
  Signal<int> s;
  ScopedConnection a = s.connect_scoped([&](int v) { outside += v; });
  // The move hands the connection to b and leaves a empty, so a's end cannot cut the slot.
  ScopedConnection b = std::move(a);
  EXPECT_FALSE(a.connected());
  s.emit(10);
  EXPECT_EQ(outside, 11);
  b.disconnect();
  s.emit(10);
  EXPECT_EQ(outside, 11);
  // Disconnecting removes the slot itself and does not merely silence it.
  EXPECT_EQ(s.slot_count(), 0u);
  auto late = std::make_unique<Signal<int>>();
  ScopedConnection c = late->connect_scoped([&](int) {});
  late.reset();
  EXPECT_FALSE(c.connected());
  c.disconnect();  // after its signal is gone: nothing to do
  {
    ScopedConnection kept = s.connect_scoped([&](int v) { outside += v; });
    // Without the release, the closing brace would disconnect the slot and the emission below
    // would leave outside at 11.
    kept.release();
  }
  s.emit(1);
  EXPECT_EQ(outside, 12) << "a released slot stays with the signal";
}

// A slot made from a receiver and a member function can be found again by that pair, so no
// connection handle has to be kept.
TEST_F(TreeTest, MemberSlotsCanBeAskedAboutAndConnectedUniquely) {
  struct R : Node {
    int n = 0;
    void on(int) { ++n; }
  };
  auto* r = static_cast<R*>(tree.root()->add_child(std::make_unique<R>()));
  Signal<int> s;
  EXPECT_FALSE(s.is_connected(r, &R::on));
  s.connect_unique(r, &R::on);
  // The second call finds the pair already connected and adds nothing, so one emission counts 1
  // and not 2.
  s.connect_unique(r, &R::on);
  EXPECT_TRUE(s.is_connected(r, &R::on));
  s.emit(0);
  EXPECT_EQ(r->n, 1);
  s.disconnect(r, &R::on);
  s.emit(0);
  EXPECT_EQ(r->n, 1);
}

// The first argument ties a continuation to a node's life; null ties it to no node. The null one
// adds 10, so a continuation of the dead node that ran would show up in the units.
TEST_F(TreeTest, ContinuationsOfDeadNodesNeverRun) {
  Node* n = tree.root()->add_child(named("n"));
  int ran = 0;
  tree.after(n, 0.5, [&] { ++ran; });
  tree.next_frame(n, [&] { ++ran; });
  tree.defer(n, [&] { ++ran; });
  tree.after(nullptr, 0.5, [&] { ran += 10; });
  // The node goes before any frame has run, so its three continuations are still waiting at that
  // point.
  tree.root()->remove_child(n).reset();
  tree.advance(1.0);
  EXPECT_EQ(ran, 10);
}

TEST_F(TreeTest, WaitsAndNextFrameFireOnTime) {
  std::vector<std::pair<std::string, uint64_t>> fired;
  // Each note carries the frame number, so the test checks the frame as well as the order.
  auto note = [&](const char* what) { fired.push_back({what, tree.frame_count()}); };
  tree.after(nullptr, 0.1, [&] { note("wait"); });
  // Asked for before the first frame: "next frame" is the first one.
  tree.next_frame(nullptr, [&] { note("next"); });
  tree.defer(nullptr, [&] {
    note("defer");
    // Asked for while frame 1 is running, this one belongs to frame 2.
    tree.next_frame(nullptr, [&] { note("next from frame 1"); });
  });
  tree.frame(1.0 / 60);
  tree.advance(0.2);
  ASSERT_EQ(fired.size(), 4u);
  using P = std::pair<std::string, uint64_t>;
  // Within one frame, next-frame callbacks come before deferred ones, although here both were
  // asked for before the frame began.
  EXPECT_EQ(fired[0], (P{"next", 1}));
  EXPECT_EQ(fired[1], (P{"defer", 1}));
  EXPECT_EQ(fired[2], (P{"next from frame 1", 2}));
  EXPECT_EQ(fired[3], (P{"wait", 6}));  // 0.1 s = the 6th frame of 1/60 s
}

TEST_F(TreeTest, TimerPeriodChangeAppliesFromTheNextRound) {
  auto t = std::make_unique<Timer>();
  t->set_wait_time(1.0);
  Timer* timer = static_cast<Timer*>(tree.root()->add_child(std::move(t)));
  std::vector<double> at;
  timer->timeout.connect([&] { at.push_back(tree.time()); });
  timer->start();
  tree.advance(0.5);
  timer->set_wait_time(0.25);  // the running round keeps its 1 s
  tree.advance(1.0);
  ASSERT_GE(at.size(), 3u);
  // A timeout can only fall on a frame, so it may come up to one frame of 1/60 s late.
  EXPECT_NEAR(at[0], 1.0, 1.0 / 60 + 1e-9);
  EXPECT_NEAR(at[1], 1.25, 1.0 / 60 + 1e-9);
  EXPECT_NEAR(at[2], 1.5, 1.0 / 60 + 1e-9);

  timer->set_one_shot(true);
  // Starting with a value sets the wait to 0.1 s. A repeating timer would fire about ten times in
  // the second that follows, a one-shot only once.
  timer->start(0.1);
  at.clear();
  tree.advance(1.0);
  EXPECT_EQ(at.size(), 1u);
  EXPECT_TRUE(timer->is_stopped());
}

// What a handler does to its own timer during the timeout decides the round
// that timeout began: a new period is waited in full from that very round, a
// restart or a stop wins over it, and a timer freed there is not touched.
TEST_F(TreeTest, APeriodSetInsideTheTimeoutCountsForTheVeryNextRound) {
  enum Act { set_period, restart, stop_it, free_it };
  struct Case {
    const char* name;
    Act act;
    double value;
    // The first round is 3 s long. A period of 32 set at that timeout gives 3, 35 and 67, and the
    // next, 99, lies past the run.
    std::vector<double> fires;  // within the first 80 s
  } cases[] = {
      {"a longer period", set_period, 32, {3, 35, 67}},
      {"a shorter period", set_period, 10, {3, 13, 23, 33, 43, 53, 63, 73}},
      {"a restart", restart, 20, {3, 23, 43, 63}},
      {"a stop", stop_it, 0, {3}},
      {"freed", free_it, 0, {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto t = std::make_unique<Timer>();
    Timer* timer = static_cast<Timer*>(tree.root()->add_child(std::move(t)));
    std::vector<double> at;
    // The cases share one tree whose time keeps growing, so times are taken relative to the start
    // of the case.
    const double t0 = tree.time();
    timer->timeout.connect([&, timer] {
      at.push_back(tree.time() - t0);
      // Only the first timeout acts on the timer; later ones just record when they came.
      if (at.size() != 1) return;
      switch (c.act) {
        case set_period:
          timer->set_wait_time(c.value);
          break;
        case restart:
          timer->start(c.value);
          break;
        case stop_it:
          timer->stop();
          break;
        case free_it: {
          std::unique_ptr<Node> gone = tree.root()->remove_child(timer);
          break;  // destroyed here, inside its own timeout
        }
      }
    });
    timer->start(3);
    tree.advance(80);
    // Sizes must match before the loop below indexes both lists.
    ASSERT_EQ(at.size(), c.fires.size());
    for (size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(at[i], c.fires[i], 1.0 / 60 + 1e-9) << i;
    // The slot refers to this turn's locals, so the timer must go before the next case advances
    // time. In the freed case the pointer is already dead and must not be used.
    if (c.act != free_it) std::unique_ptr<Node> done = tree.root()->remove_child(timer);
  }
}

TEST_F(TreeTest, VirtualClockMovesOnlyWithFrames) {
  int64_t ms = clock::monotonic_ms();
  double unix_now = clock::unix_seconds();
  tree.advance(6.0);
  // Six seconds are 360 frames. Adding 16 whole milliseconds per frame would reach only 5760, so
  // fractions have to be carried.
  EXPECT_EQ(clock::monotonic_ms() - ms, 6000);
  EXPECT_NEAR(clock::unix_seconds() - unix_now, 6.0, 1e-6);
}

TEST_F(TreeTest, GroupsListMembersInJoiningOrder) {
  Node* a = tree.root()->add_child(named("a"));
  Node* b = tree.root()->add_child(named("b"));
  b->add_to_group("g");
  a->add_to_group("g");
  // b comes first because it joined first, although a stands before it in the tree.
  EXPECT_EQ(tree.group("g"), (std::vector<Node*>{b, a}));
  EXPECT_TRUE(a->is_in_group("g"));
  a->remove_from_group("g");
  EXPECT_EQ(tree.group("g"), (std::vector<Node*>{b}));
  // Outside the tree a node keeps its groups and rejoins on entering.
  auto detached = tree.root()->remove_child(b);
  // The tree counts only members inside it, while the node itself remembers the membership.
  EXPECT_EQ(tree.group_size("g"), 0u);
  EXPECT_TRUE(detached->is_in_group("g"));
  tree.root()->add_child(std::move(detached));
  EXPECT_EQ(tree.group_size("g"), 1u);
}

TEST_F(TreeTest, ZOrderAccumulatesAndClamps) {
  Node* bg = tree.root()->add_child(named("bg"));
  bg->set_z_index(-3000);
  Node* child = bg->add_child(named("c"));
  child->set_z_index(10);
  // The child's index is added to its parent's: -3000 + 10 = -2990.
  EXPECT_EQ(child->global_z(), -2990);
  // Once not relative, the child's own index stands alone.
  child->set_z_relative(false);
  EXPECT_EQ(child->global_z(), 10);
  child->set_z_index(100000);
  EXPECT_EQ(child->z_index(), kZMax);
}

namespace {

// A node whose hooks may run one piece of code; each runs once, off the node,
// so the code may free the node itself.
struct Hooked : Probe {
  std::function<void()> at_enter, at_ready, at_exit;
  using Probe::Probe;
  void on_enter() override {
    // The entry is logged before the code runs, because name() and log belong to a node that the
    // code may destroy.
    Probe::on_enter();
    if (auto f = std::exchange(at_enter, nullptr)) f();
  }
  void on_ready() override {
    Probe::on_ready();
    if (auto f = std::exchange(at_ready, nullptr)) f();
  }
  void on_exit() override {
    Probe::on_exit();
    if (auto f = std::exchange(at_exit, nullptr)) f();
  }
};

}  // namespace

// The walks over children must not hold a pointer a hook has freed.
TEST_F(TreeTest, HooksMayFreeSiblingsAndTheSubtreeBeingWalked) {
  using Log = std::vector<std::string>;
  struct Case {
    const char* what;
    // Arms one hook of the family p/[a, b, c]; p goes in, then out again.
    std::function<void(Node* root, Hooked* p, Hooked* a, Hooked* b, Hooked* c)> arm;
    Log log;
  };
  // Removing gives back ownership and the reset destroys the node on the spot, while the tree's
  // walk is still on the stack.
  auto drop = [](Node* parent, Node* n) { parent->remove_child(n).reset(); };
  // A node freed before it entered, such as b in the first case, logs neither enter nor exit; one
  // that had entered logs its exit at once. Exits run from the last child to the first, so in the
  // third case c's hook brings a's exit ahead of b's.
  const Case cases[] = {
      {"enter frees a later sibling",
       [&](Node*, Hooked* p, Hooked* a, Hooked* b, Hooked*) { a->at_enter = [=] { drop(p, b); }; },
       {"enter p", "enter a", "enter c", "ready a", "ready c", "ready p", "exit c", "exit a",
        "exit p"}},
      {"ready frees a later sibling",
       [&](Node*, Hooked* p, Hooked* a, Hooked*, Hooked* c) { a->at_ready = [=] { drop(p, c); }; },
       {"enter p", "enter a", "enter b", "enter c", "ready a", "exit c", "ready b", "ready p",
        "exit b", "exit a", "exit p"}},
      {"exit frees an earlier sibling",
       [&](Node*, Hooked* p, Hooked* a, Hooked*, Hooked* c) { c->at_exit = [=] { drop(p, a); }; },
       {"enter p", "enter a", "enter b", "enter c", "ready a", "ready b", "ready c", "ready p",
        "exit c", "exit a", "exit b", "exit p"}},
      {"enter frees the parent being added",
       [&](Node* root, Hooked* p, Hooked* a, Hooked*, Hooked*) {
         // Only p and a have entered when p is freed, so only they exit; b and c never enter, and
         // no ready hook runs.
         a->at_enter = [=] { drop(root, p); };
       },
       {"enter p", "enter a", "exit a", "exit p"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Log log;
    auto p = std::make_unique<Hooked>("p", &log);
    Hooked* kids[3];
    for (int i = 0; i < 3; ++i)
      kids[i] = p->add(std::make_unique<Hooked>(std::string(1, static_cast<char>('a' + i)), &log));
    // Hooks are armed before the family joins the tree, since enter and ready run inside
    // add_child.
    c.arm(tree.root(), p.get(), kids[0], kids[1], kids[2]);
    // The handle is taken before p is moved away, as the add itself may free the family.
    Weak<Node> alive = p->weak();
    tree.root()->add_child(std::move(p));
    if (alive) tree.root()->remove_child(alive.get()).reset();
    EXPECT_EQ(log, c.log);
  }
}

// The second slot destroys the signal in the middle of its own emission. The emission must notice
// this and stop, so seen holds 7 but not -7.
TEST_F(TreeTest, ASlotMayFreeTheNodeOwningTheSignal) {
  struct Owner : Node {
    Signal<int> hit;
  };
  auto* o = tree.root()->add(std::make_unique<Owner>());
  Weak<Node> w = o->weak();
  std::vector<int> seen;
  o->hit.connect([&](int v) { seen.push_back(v); });
  o->hit.connect([&](int) { tree.root()->remove_child(o).reset(); }, true);
  o->hit.connect([&](int v) { seen.push_back(-v); });
  o->hit.emit(7);
  EXPECT_FALSE(w);
  EXPECT_EQ(seen, (std::vector<int>{7})) << "a dead signal's remaining slots do not run";
}

TEST_F(TreeTest, ANodeAlreadyAtRootBecomesTheCurrentSceneWithoutLeaving) {
  std::vector<std::string> log;
  Node* old = tree.change_scene(std::make_unique<Probe>("old", &log));
  Node* next = tree.root()->add_child(std::make_unique<Probe>("next", &log));
  Node* deep = next->add_child(named("deep"));
  Node* service = tree.add_service(named("svc"));
  // Drops the enter and ready entries, so only what the switch causes is compared.
  log.clear();

  // A refused node leaves the current scene as it was. The cases are a detached node, the root, a
  // grandchild of the root, a service and null.
  auto loose = named("loose");
  EXPECT_FALSE(tree.set_current_scene(loose.get())) << "not in the tree";
  EXPECT_FALSE(tree.set_current_scene(tree.root()));
  EXPECT_FALSE(tree.set_current_scene(deep)) << "screens hang at the root";
  EXPECT_FALSE(tree.set_current_scene(service));
  EXPECT_FALSE(tree.set_current_scene(nullptr));
  EXPECT_EQ(tree.current_scene(), old);

  Weak<Node> old_w = old->weak();
  // The current scene changes at once, but the old one is only queued to be freed.
  EXPECT_TRUE(tree.set_current_scene(next));
  EXPECT_EQ(tree.current_scene(), next);
  EXPECT_TRUE(old_w) << "the old screen goes at the end of the frame";
  tree.frame(0);
  EXPECT_FALSE(old_w);
  EXPECT_EQ(log, (std::vector<std::string>{"exit old"})) << "the new screen neither left nor came";
  // Repeating the call succeeds and must not queue next as the outgoing scene; the frame after it
  // would free it.
  EXPECT_TRUE(tree.set_current_scene(next)) << "already current: nothing changes";
  tree.frame(0);
  EXPECT_EQ(tree.current_scene(), next);
  tree.root()->remove_child(next).reset();  // before `log` goes
}

TEST_F(TreeTest, WaitsCanBeCancelledThroughTheirHandles) {
  std::string ran;
  WaitHandle wait = tree.after(nullptr, 0.5, [&] { ran += "w"; });
  WaitHandle next = tree.next_frame(nullptr, [&] { ran += "n"; });
  WaitHandle deferred = tree.defer(nullptr, [&] { ran += "d"; });
  tree.after(nullptr, 0.5, [&] { ran += "kept"; });  // ignored handle: still runs
  {
    // Unlike a ScopedConnection, a WaitHandle that goes out of scope does not cancel what it
    // stands for.
    WaitHandle dropped = tree.after(nullptr, 0.5, [&] { ran += "+dropped"; });
  }
  EXPECT_TRUE(wait.pending());
  WaitHandle moved = std::move(wait);
  EXPECT_TRUE(moved.pending());
  moved.cancel();
  // A second cancel has no effect.
  moved.cancel();
  wait.cancel();  // moved from: nothing to cancel
  next.cancel();
  deferred.cancel();
  EXPECT_FALSE(moved.pending());
  // Cancelled waits leave the count at once, before any frame; the two that remain are the ones
  // with no live handle.
  EXPECT_EQ(tree.pending_waits(), 2u);
  tree.advance(1.0);
  // Waits due at the same time run in the order they were asked for.
  EXPECT_EQ(ran, "kept+dropped");

  // Two waits due in one frame: the first may cancel the second.
  ran.clear();
  // Declared ahead of the callback that captures it, and filled in before the frame that runs that
  // callback.
  WaitHandle second;
  tree.after(nullptr, 0.1, [&] {
    ran += "first";
    second.cancel();
  });
  second = tree.after(nullptr, 0.1, [&] { ran += "second"; });
  WaitHandle self;
  self = tree.after(nullptr, 0.1, [&] {
    ran += "+self";
    self.cancel();  // cancelling a wait while it runs is harmless
  });
  tree.advance(0.2);
  EXPECT_EQ(ran, "first+self");
  EXPECT_FALSE(self.pending());
  self.cancel();  // after it ran

  // A handle may outlive its tree.
  WaitHandle orphan;
  {
    SceneTree other;
    // The tree dies before the second is up, which ends the wait without running it.
    orphan = other.after(nullptr, 1, [&] { ran += "orphan"; });
    EXPECT_TRUE(orphan.pending());
  }
  EXPECT_FALSE(orphan.pending());
  orphan.cancel();
}

// Walks skip subtrees by counts kept as nodes change: after any mix of adds,
// removals, moves, frees and flag changes every count must equal a recount.
TEST_F(TreeTest, QueuedSiblingsLeaveTogetherAndTheirHooksStillMayFreeOrMoveOthers) {
  using Log = std::vector<std::string>;
  struct Case {
    const char* what;
    // p/[a, b, c, d, e]; b, c and d are queued in that order.
    std::function<void(Node* root, Hooked* p, Hooked** k)> arm;
    Log exits;
    std::string left;  // p's children after the frame, or "gone"
  };
  // A queued node freed early by a hook is skipped later, so d exits once in the second case.
  // Moved to the root instead, d exits, enters again without a second ready, and exits once more
  // when its queued free is carried out.
  const Case cases[] = {
      {"plain", [](Node*, Hooked*, Hooked**) {}, {"exit b", "exit c", "exit d"}, "ae"},
      {"b's exit frees d, queued too",
       [](Node*, Hooked* p, Hooked** k) { k[1]->at_exit = [=] { p->remove_child(k[3]).reset(); }; },
       {"exit b", "exit d", "exit c"},
       "ae"},
      {"b's exit frees e, not queued",
       [](Node*, Hooked* p, Hooked** k) { k[1]->at_exit = [=] { p->remove_child(k[4]).reset(); }; },
       {"exit b", "exit e", "exit c", "exit d"},
       "a"},
      {"b's exit moves d to the root",
       [](Node* root, Hooked*, Hooked** k) { k[1]->at_exit = [=] { k[3]->reparent(root); }; },
       {"exit b", "exit d", "enter d", "exit c", "exit d"},
       "ae"},
      {"c's exit frees the parent",
       [](Node* root, Hooked* p, Hooked** k) {
         // Removing p exits its children from last to first. b has already left and is not listed
         // again.
         k[2]->at_exit = [=] { root->remove_child(p).reset(); };
       },
       // c is still leaving when its parent goes, so it exits twice, as
       // with one removal.
       {"exit b", "exit c", "exit e", "exit d", "exit c", "exit a", "exit p"},
       "gone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Log log;
    auto owned = std::make_unique<Hooked>("p", &log);
    Hooked* k[5];
    for (int i = 0; i < 5; ++i)
      k[i] = owned->add(std::make_unique<Hooked>(std::string(1, static_cast<char>('a' + i)), &log));
    // Held weakly, because the last case frees p during the frame.
    Weak<Node> p = tree.root()->add_child(std::move(owned))->weak();
    Weak<Node> d = k[3]->weak();
    c.arm(tree.root(), static_cast<Hooked*>(p.get()), k);
    log.clear();
    for (int i : {1, 2, 3}) k[i]->queue_free();
    tree.frame(SceneTree::kFrameSeconds);
    EXPECT_EQ(log, c.exits);
    std::string left = "gone";
    if (p) {
      left.clear();
      for (Node* n : p->children()) left += n->name();
      // These nodes are not Controls, so the count must be zero however the batch was taken out.
      EXPECT_EQ(p->count_below(Node::Below::pick), 0u);
    }
    EXPECT_EQ(left, c.left);
    EXPECT_FALSE(d) << "a queued node is freed wherever it was moved";
    // What is left still logs into this turn's vector, so it has to go before the turn ends.
    if (p) tree.root()->remove_child(p.get()).reset();
  }
}

// Makes random changes to attached and detached subtrees and, after each step, compares the stored
// counts with a full recount.
TEST_F(TreeTest, SubtreeCountsFollowEveryChange) {
  using B = Node::Below;
  const B kinds[] = {B::pick, B::process, B::input, B::unhandled};
  // Tells whether a node counts for a kind by itself, leaving its children aside.
  auto own = [](Node* n, B k) {
    switch (k) {
      case B::pick: {
        auto* c = dynamic_cast<Control*>(n);
        return c && c->mouse_filter() != MouseFilter::ignore;
      }
      case B::process:
        return n->is_processing();
      case B::input:
        return n->is_processing_input();
      case B::unhandled:
        return n->is_processing_unhandled_input();
    }
    return false;
  };
  // The sum starts with the node itself, so count_below is expected to include its own share, not
  // just its descendants'.
  std::function<uint32_t(Node*, B)> recount = [&](Node* n, B k) {
    uint32_t sum = own(n, k) ? 1 : 0;
    for (Node* c : n->children()) sum += recount(c, k);
    return sum;
  };
  std::function<void(Node*, std::vector<Node*>&)> all = [&](Node* n, std::vector<Node*>& out) {
    out.push_back(n);
    for (Node* c : n->children()) all(c, out);
  };
  // The fixed seed replays the same steps on every run, so a failing step number can be reached
  // again.
  std::mt19937 rng(7);
  auto pick = [&](const std::vector<Node*>& v) { return v[rng() % v.size()]; };
  std::vector<std::unique_ptr<Node>> loose;  // detached subtrees, added back later
  for (int step = 0; step < 1500; ++step) {
    std::vector<Node*> nodes;
    all(tree.root(), nodes);
    // Detached subtrees take part too, since their counts must hold outside the tree as well.
    for (auto& l : loose) all(l.get(), nodes);
    Node* n = pick(nodes);
    // Adding has two of the nine numbers and removing one, so the tree tends to grow.
    switch (rng() % 9) {
      case 0:
      case 1: {
        std::unique_ptr<Node> made;
        if (rng() % 2) {
          made = std::make_unique<Control>();
        } else {
          made = std::make_unique<Node>();
        }
        // The index is -1, 0 or 1. The cast comes before the subtraction because unsigned 0 - 1
        // would wrap.
        n->add_child(std::move(made), static_cast<int>(rng() % 3) - 1);
        break;
      }
      case 2:
        if (n->parent() && n != tree.root()) {
          Node* p = n->parent();
          if (auto owned = p->remove_child(n)) loose.push_back(std::move(owned));
        }
        break;
      case 3:
        if (!loose.empty()) {
          size_t i = rng() % loose.size();
          Node* to = pick(nodes);
          // A subtree must not be hung under itself or one of its own nodes, which would make a
          // cycle.
          if (to != loose[i].get() && !loose[i]->is_ancestor_of(to)) {
            to->add_child(std::move(loose[i]));
            // The moved-from entry is erased, or the walk over loose would start from null.
            loose.erase(loose.begin() + static_cast<std::ptrdiff_t>(i));
          }
        }
        break;
      case 4:
        // The trees also compare equal when both nodes are detached, so moves inside loose
        // subtrees are tried as well.
        if (Node* to = pick(nodes); n->parent() && n != tree.root() && to != n &&
                                    !n->is_ancestor_of(to) && n->tree() == to->tree())
          n->reparent(to);
        break;
      case 5:
        if (n != tree.root() && n->tree()) n->queue_free();
        break;
      case 6:
        if (auto* c = dynamic_cast<Control*>(n); c && c != tree.root())
          c->set_mouse_filter(static_cast<MouseFilter>(rng() % 3));
        break;
      case 7:
        n->set_process(rng() % 2);
        break;
      case 8:
        if (rng() % 2)
          n->set_process_input(rng() % 2);
        else
          n->set_process_unhandled_input(rng() % 2);
        break;
    }
    // Queued nodes pile up for as many as 50 steps and are then freed together; until then they
    // still count.
    if (step % 50 == 0) tree.frame(SceneTree::kFrameSeconds);
    // The step and the frame may have added or freed nodes, so the old pointers cannot be used for
    // the check.
    nodes.clear();
    all(tree.root(), nodes);
    for (auto& l : loose) all(l.get(), nodes);
    for (Node* m : nodes)
      for (B k : kinds)
        ASSERT_EQ(m->count_below(k), recount(m, k))
            << "step " << step << " kind " << static_cast<int>(k) << " at " << m->path();
  }
}

// Where the order of handlers matters, it can be stated instead of following
// the order things were connected or added in.
TEST_F(TreeTest, SlotsAtAnOrderAndHooksOfAPriorityRunInThatOrder) {
  Signal<> broke;
  std::vector<std::string> ran;
  Node* r = tree.root()->add_child(named("r"));
  broke.connect_at(30, r, [&] { ran.push_back("30"); });
  broke.connect_at(10, r, [&] { ran.push_back("10a"); });
  // A slot connected without an order runs ahead of those at 10 and above.
  broke.connect([&] { ran.push_back("plain"); });
  broke.connect_at(20, nullptr, [&] { ran.push_back("20"); });
  // Equal orders keep the order of connecting, so 10b follows 10a. Each emission connects another
  // 15, and the one added in the second emission does not run there, which is why 15 appears only
  // once.
  broke.connect_at(10, r, [&] {
    ran.push_back("10b");
    broke.connect_at(15, r, [&] { ran.push_back("15"); });  // joins the next emission
  });
  broke.emit();
  EXPECT_EQ(ran, (std::vector<std::string>{"plain", "10a", "10b", "20", "30"}));
  ran.clear();
  broke.emit();
  EXPECT_EQ(ran, (std::vector<std::string>{"plain", "10a", "10b", "15", "20", "30"}));

  struct Hook : Node {
    std::vector<std::string>* log;
    bool take = false;
    Hook(std::string n, std::vector<std::string>* l) : log(l) {
      set_name(std::move(n));
      set_process_input(true);
    }
    bool input(const InputEvent& e) override {
      if (e.emulated) return false;  // the platform's mouse copy of the touch
      log->push_back(name());
      // Returning true takes the event, and no later node sees it.
      return take;
    }
  };
  std::vector<std::string> saw;
  auto* a = tree.root()->add(std::make_unique<Hook>("a", &saw));
  auto* b = a->add_child(std::make_unique<Hook>("b", &saw));
  auto* c = tree.root()->add_child(std::make_unique<Hook>("c", &saw));
  // Each press starts from an empty list, and the pushed touch is delivered by the frame, not by
  // the push.
  auto press = [&] {
    saw.clear();
    tree.push_touch(InputType::touch_press, {1, 1});
    tree.frame(0);
    return saw;
  };
  // Front-most means the later sibling before the earlier and the child before its parent.
  EXPECT_EQ(press(), (std::vector<std::string>{"c", "b", "a"})) << "front-most first";
  a->set_input_priority(2);
  b->set_input_priority(1);
  // Higher priorities go first: a has 2, b has 1 and c still has the default, which sorts below
  // them.
  EXPECT_EQ(press(), (std::vector<std::string>{"a", "b", "c"}));
  c->set_input_priority(1);
  EXPECT_EQ(press(), (std::vector<std::string>{"a", "c", "b"})) << "equal ones: front-most first";
  a->take = true;
  EXPECT_EQ(press(), (std::vector<std::string>{"a"}));
}
