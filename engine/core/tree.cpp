#include "engine/core/tree.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/canvas.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/main_queue.h"
#include "engine/core/timer.h"
#include "engine/core/tween.h"

namespace eng {

namespace {
SceneTree* g_current = nullptr;

// Tree order, over the subtrees that hold a node with the flag only.
void collect_flagged(Node* n, Node::Below what, std::vector<AnchorRef>& out) {
  bool on = what == Node::Below::process ? n->is_processing()
            : what == Node::Below::input ? n->is_processing_input()
                                         : n->is_processing_unhandled_input();
  if (on) out.push_back(n->anchor());
  for (Node* c : n->children())
    if (c->count_below(what) > 0) collect_flagged(c, what, out);
}
}  // namespace

SceneTree::SceneTree() {
  g_current = this;
  auto root = std::make_unique<Control>();
  root->set_name("root");
  root->set_size(screen_size_);
  root->set_mouse_filter(MouseFilter::ignore);
  root_ = root.get();
  root_owner_ = std::move(root);
  root_->propagate_enter(this);
  root_->propagate_ready();
}

SceneTree::~SceneTree() {
  // Hooks that run while the tree comes down must not schedule anything.
  root_owner_->propagate_exit();
  root_owner_.reset();
  tweens_.clear();
  waits_.clear();
  if (g_current == this) g_current = nullptr;
}

SceneTree* SceneTree::current() { return g_current; }

void SceneTree::set_screen_size(Vec2 s) {
  screen_size_ = s;
  root_->set_size(s);
  for (Node* c : root_->children())
    if (auto* ctl = as_control(c); ctl && ctl->uses_anchors()) ctl->apply_anchors(s);
}

// ---------------------------------------------------------------- frames

void SceneTree::frame(double dt) {
  if (dt < 0) dt = 0;
  if (clock::is_virtual()) clock::advance_virtual(dt);
  last_dt_ = dt;
  time_ += dt;
  ++frames_;

  // Anything that runs game code may change what is drawn; a frame where
  // nothing ran (timers and waits only counting down) leaves the picture.
  bool ran = MainQueue::instance().drain() > 0;

  if (!input_queue_.empty()) {
    ran = true;
    std::vector<InputEvent> events;
    events.swap(input_queue_);
    for (auto& e : events) dispatch_input(e);
  }

  if (root_->count_below(Node::Below::process) > 0) {
    // Processing may switch flags: the list stays as it was until the next
    // frame asks for it, and each node is checked again before it runs.
    const std::vector<AnchorRef>& list = flagged(Node::Below::process);
    for (const AnchorRef& a : list)
      if (a->node && a->node->is_processing() && a->node->is_inside_tree()) {
        if (!a->node->is_process_quiet()) ran = true;
        a->node->process(dt);
      }
  }

  if (!timers_.empty()) {
    timer_scratch_.clear();
    for (Timer* t : timers_) timer_scratch_.push_back(t->anchor());
    for (auto& a : timer_scratch_)
      if (a->node && static_cast<Timer*>(a->node)->tick(dt)) ran = true;
    timer_scratch_.clear();
  }
  ran = run_waits(dt) || ran;

  if (!tweens_.empty()) {
    ran = true;
    // The tweens registered before this frame step; ones made while they
    // step (appended) wait for the next frame. Nothing is removed meanwhile,
    // so each stays alive through its step without holding it again.
    const size_t n = tweens_.size();
    tween_done_.assign(n, 0);
    bool any_done = false;
    for (size_t i = 0; i < n; ++i) {
      Tween* t = tweens_[i].get();
      if (!t->advance(dt)) tween_done_[i] = 1, any_done = true;
    }
    if (any_done) {
      size_t kept = 0;
      for (size_t i = 0; i < tweens_.size(); ++i)
        if (i >= n || !tween_done_[i]) tweens_[kept++] = std::move(tweens_[i]);
      tweens_.resize(kept);
    }
  }

  ran = run_deferred() || ran;
  ran = flush_deletions() || ran;
  ran = run_layout() || ran;
  if (ran) redraw_ = true;
}

void SceneTree::advance(double seconds) {
  auto n = static_cast<int64_t>(std::ceil(seconds / kFrameSeconds - 1e-6));
  for (int64_t i = 0; i < n && !quit_requested_; ++i) frame(kFrameSeconds);
}

void SceneTree::run_continuation(const AnchorRef& owner, bool has_owner, detail::WaitToken& t) {
  if (t.cancelled || !t.fn) return;
  // Out of the token first: the call may cancel its own handle.
  auto fn = std::move(t.fn);
  t.fn = nullptr;
  if (!has_owner || (owner && owner->node)) fn();
}

bool SceneTree::run_waits(double dt) {
  if (waits_.empty()) return false;
  // Waits added by a continuation start counting from the next frame: none
  // runs before this one pass is over.
  const size_t n = waits_.size();
  std::vector<Wait> due;
  size_t w = 0;
  for (size_t i = 0; i < n; ++i) {
    Wait& it = waits_[i];
    it.left -= dt;
    const bool cancelled = it.token->cancelled;
    if (it.left <= 1e-9 || cancelled) {
      if (!cancelled) due.push_back(std::move(it));
      continue;
    }
    if (w != i) waits_[w] = std::move(it);
    ++w;
  }
  waits_.resize(w);
  // One continuation may cancel another due in the same frame.
  for (auto& d : due) run_continuation(d.owner, d.has_owner, *d.token);
  return !due.empty();
}

bool SceneTree::run_deferred() {
  bool ran = false;
  // Calls asked for "next frame" in an earlier frame (or before the first)
  // run now; those asked for during this frame wait for the next.
  if (!next_frame_.empty()) {
    std::vector<Deferred> batch, later;
    for (auto& d : next_frame_) (d.frame < frames_ ? batch : later).push_back(std::move(d));
    next_frame_.swap(later);
    ran = !batch.empty();
    for (auto& d : batch) run_continuation(d.owner, d.has_owner, *d.token);
  }
  // Deferred calls may defer again; bounded so a loop cannot hang the frame.
  for (int round = 0; round < 16 && !deferred_.empty(); ++round) {
    std::vector<Deferred> now;
    now.swap(deferred_);
    ran = true;
    for (auto& d : now) run_continuation(d.owner, d.has_owner, *d.token);
  }
  return ran;
}

bool SceneTree::flush_deletions() {
  bool ran = !delete_queue_.empty();
  for (int round = 0; round < 8 && !delete_queue_.empty(); ++round) {
    std::vector<Weak<Node>> batch;
    batch.swap(delete_queue_);
    // Siblings leave their parent together: a list rebuilt from scratch
    // frees thousands of cells, and one at a time each would search and
    // shift all the others.
    std::vector<std::pair<Weak<Node>, std::vector<Weak<Node>>>> by_parent;
    std::unordered_map<Node*, size_t> slot;
    for (auto& w : batch) {
      Node* n = w.get();
      if (!n) continue;  // went down with a parent
      Node* p = n->parent();
      // A queued node that was never added: nobody owns it in a tree, and
      // its owner decides. Nothing to do.
      if (!p) continue;
      auto [at, fresh] = slot.try_emplace(p, by_parent.size());
      if (fresh) by_parent.push_back({p->weak(), {}});
      by_parent[at->second].second.push_back(w);
    }
    std::vector<Node*> kids;
    for (auto& [parent, queued] : by_parent) {
      // An earlier parent's exit hooks may have freed this one or its children.
      Node* p = parent.get();
      if (!p) continue;
      kids.clear();
      for (auto& w : queued)
        if (Node* n = w.get()) kids.push_back(n);
      if (kids.size() == 1) {
        p->remove_child(kids[0]).reset();
      } else if (!kids.empty()) {
        auto gone = p->remove_children(kids);
        for (auto& g : gone) g.reset();
        // One that a sibling's exit hook moved elsewhere is freed there.
        for (auto& w : queued)
          if (Node* n = w.get(); n && n->parent()) n->parent()->remove_child(n).reset();
      }
    }
  }
  return ran;
}

bool SceneTree::run_layout() {
  bool ran = !sort_queue_.empty();
  for (int round = 0; round < 8 && !sort_queue_.empty(); ++round) {
    std::vector<Weak<Control>> batch;
    batch.swap(sort_queue_);
    std::vector<std::pair<int, Control*>> order;
    for (auto& w : batch) {
      Control* c = w.get();
      if (!c) continue;
      int depth = 0;
      for (Node* p = c->parent(); p; p = p->parent()) ++depth;
      order.push_back({depth, c});
    }
    // Parents first, so children are placed inside their final rects.
    std::stable_sort(order.begin(), order.end(),
                     [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<AnchorRef> keep;
    for (auto& [d, c] : order) keep.push_back(c->anchor());
    for (size_t i = 0; i < order.size(); ++i) {
      if (!keep[i]->node) continue;
      Control* c = order[i].second;
      c->sort_queued_ = false;
      if (c->is_inside_tree()) c->sort_children();
    }
  }
  return ran;
}

// ---------------------------------------------------------------- render

namespace {
struct DrawItem {
  Node* node;
  Transform2D xf;
  Color mod;  // inherited modulate for children
  int z;
  int sublayer;  // >= 0: the clipped children of `node`
};

// Reused from frame to frame so drawing allocates nothing once warm.
struct Collector {
  std::vector<std::vector<DrawItem>> layers;
  std::vector<std::vector<std::pair<int, uint32_t>>> orders;
  size_t used = 0;

  int new_layer() {
    if (used == layers.size()) {
      layers.emplace_back();
      orders.emplace_back();
    }
    layers[used].clear();
    return static_cast<int>(used++);
  }

  void collect(Node* n, const Transform2D& parent_xf, Color parent_mod, int parent_z, int layer) {
    if (!n->visible()) return;
    Transform2D xf = parent_xf * n->local_transform();
    Color mod = parent_mod * n->modulate();
    int z = n->z_relative() ? std::clamp(parent_z + n->z_index(), kZMin, kZMax) : n->z_index();
    layers[static_cast<size_t>(layer)].push_back({n, xf, mod, z, -1});
    int child_layer = layer;
    if (n->clips_children() && n->child_count() > 0) {
      child_layer = new_layer();
      layers[static_cast<size_t>(layer)].push_back({n, xf, mod, z, child_layer});
    }
    for (Node* c : n->children()) collect(c, xf, mod, z, child_layer);
  }

  void draw(Canvas& canvas, int layer) {
    auto& items = layers[static_cast<size_t>(layer)];
    auto& order = orders[static_cast<size_t>(layer)];
    order.clear();
    bool mixed = false;
    for (auto& it : items)
      if (it.z != items.front().z) {
        mixed = true;
        break;
      }
    if (mixed) {
      // Sort small keys, not whole items; the index keeps tree order within a z.
      for (uint32_t i = 0; i < items.size(); ++i) order.push_back({items[i].z, i});
      std::sort(order.begin(), order.end());
    }
    for (size_t k = 0; k < items.size(); ++k) {
      const DrawItem& it = items[mixed ? order[k].second : k];
      canvas.set_transform(it.xf);
      if (it.sublayer >= 0) {
        canvas.set_modulate(it.mod);
        canvas.push_clip(it.node->clip_rect());
        draw(canvas, it.sublayer);
        canvas.set_transform(it.xf);
        canvas.pop_clip();
        continue;
      }
      canvas.set_modulate(it.mod * it.node->self_modulate());
      it.node->draw(canvas);
    }
  }
};
}  // namespace

void SceneTree::before_render(Node* owner, std::function<void()> fn) {
  if (owner && fn) before_render_.emplace_back(owner->weak(), std::move(fn));
}

void SceneTree::prepare_render() {
  std::erase_if(before_render_, [](const auto& h) { return !h.first; });
  // By index, on a copy of the call: a hook may add hooks.
  for (size_t i = 0; i < before_render_.size(); ++i)
    if (before_render_[i].first) {
      auto fn = before_render_[i].second;
      fn();
    }
}

void SceneTree::render(Canvas& canvas) {
  prepare_render();
  static thread_local Collector c;
  c.used = 0;
  int top = c.new_layer();
  c.collect(root_, Transform2D{}, Color{}, 0, top);
  c.draw(canvas, top);
  canvas.set_transform(Transform2D{});
  canvas.set_modulate(Color{});
  redraw_ = false;
}

// ---------------------------------------------------------- continuations

namespace {
std::shared_ptr<detail::WaitToken> make_token(std::function<void()> fn) {
  auto t = std::make_shared<detail::WaitToken>();
  t->fn = std::move(fn);
  return t;
}
}  // namespace

WaitHandle SceneTree::after(Node* owner, double seconds, std::function<void()> fn) {
  auto t = make_token(std::move(fn));
  waits_.push_back({owner ? owner->anchor() : nullptr, owner != nullptr, seconds, t});
  return WaitHandle(t);
}

WaitHandle SceneTree::defer(Node* owner, std::function<void()> fn) {
  auto t = make_token(std::move(fn));
  deferred_.push_back({owner ? owner->anchor() : nullptr, owner != nullptr, t, frames_});
  return WaitHandle(t);
}

WaitHandle SceneTree::next_frame(Node* owner, std::function<void()> fn) {
  auto t = make_token(std::move(fn));
  next_frame_.push_back({owner ? owner->anchor() : nullptr, owner != nullptr, t, frames_});
  return WaitHandle(t);
}

size_t SceneTree::pending_waits() const {
  return static_cast<size_t>(std::count_if(waits_.begin(), waits_.end(),
                                           [](const Wait& w) { return !w.token->cancelled; }));
}

void SceneTree::register_tween(std::shared_ptr<Tween> tween) {
  if (tween) tweens_.push_back(std::move(tween));
}

void SceneTree::register_timer(Timer* t) {
  if (std::find(timers_.begin(), timers_.end(), t) == timers_.end()) timers_.push_back(t);
}

void SceneTree::unregister_timer(Timer* t) { std::erase(timers_, t); }

// ---------------------------------------------------------------- groups

std::vector<Node*> SceneTree::group(std::string_view name) const {
  auto it = groups_.find(name);
  if (it == groups_.end()) return {};
  return it->second;
}

size_t SceneTree::group_size(std::string_view name) const {
  auto it = groups_.find(name);
  return it == groups_.end() ? 0 : it->second.size();
}

void SceneTree::call_group(std::string_view name, const std::function<void(Node*)>& fn) {
  std::vector<AnchorRef> members;
  for (Node* n : group(name)) members.push_back(n->anchor());
  for (auto& a : members)
    if (a->node) fn(a->node);
}

void SceneTree::node_entered(Node* n) {
  for (auto& g : n->groups()) groups_[g].push_back(n);
}

void SceneTree::node_exiting(Node* n) {
  for (auto& g : n->groups()) node_left_group(n, g);
}

void SceneTree::node_entered_group(Node* n, const std::string& group) {
  groups_[group].push_back(n);
}

void SceneTree::node_left_group(Node* n, const std::string& group) {
  auto it = groups_.find(group);
  if (it == groups_.end()) return;
  std::erase(it->second, n);
  if (it->second.empty()) groups_.erase(it);
}

void SceneTree::queue_delete(Node* n) { delete_queue_.push_back(n->weak()); }

void SceneTree::queue_sort(Control* c) { sort_queue_.push_back(c->weak<Control>()); }

// ---------------------------------------------------------------- input

void SceneTree::push_input(const InputEvent& e) { input_queue_.push_back(e); }

void SceneTree::push_touch(InputType type, Vec2 pos, int index) {
  InputEvent t = InputEvent::touch(type, pos, index);
  if (type == InputType::touch_drag) t.relative = pos - pointer_pos_;
  push_input(t);
  if (index != 0) return;  // the platform only emulates the mouse from the first finger
  if (type == InputType::touch_drag) {
    push_input(InputEvent::motion(pos, pos - pointer_pos_, 1, true));
  } else {
    push_input(InputEvent::mouse(type == InputType::touch_press, pos, MouseButton::left, true));
  }
}

void SceneTree::set_focus(Control* c) {
  Control* old = focus_.get();
  if (old == c) return;
  focus_ = c ? c->weak<Control>() : Weak<Control>();
  if (old) old->focus_changed(false);
  if (c) c->focus_changed(true);
}

void SceneTree::dispatch_input(const InputEvent& e) {
  event_accepted_ = false;
  if (e.is_pointer()) pointer_pos_ = e.global_position;

  // 1. Global hooks, front-most first.
  if (root_->count_below(Node::Below::input) > 0) {
    const std::vector<AnchorRef>& hooks = flagged(Node::Below::input);
    for (auto it = hooks.rbegin(); it != hooks.rend(); ++it)
      if (Node* n = (*it)->node; n && n->is_processing_input() && n->input(e)) return;
  }

  // 2. GUI.
  if (e.is_pointer()) {
    gui_dispatch(e);
  } else if (Control* f = focus_.get(); f && f->is_visible_in_tree()) {
    f->gui_input(e);
    f->gui_input_signal.emit(e);
  }
  if (event_accepted_) return;

  // 3. Unhandled.
  if (root_->count_below(Node::Below::unhandled) > 0) {
    const std::vector<AnchorRef>& rest = flagged(Node::Below::unhandled);
    for (auto it = rest.rbegin(); it != rest.rend(); ++it)
      if (Node* n = (*it)->node; n && n->is_processing_unhandled_input() && n->unhandled_input(e))
        return;
  }

  // 4. The back key. A held key's repeats close nothing more.
  if (e.type == InputType::key && e.key == Key::escape && e.pressed && !e.repeat) close_top_layer();
}

void SceneTree::add_back_layer(Node* owner, int rank, std::function<bool()> is_open,
                               std::function<void()> close) {
  if (!owner || !is_open || !close) return;
  back_layers_.push_back({owner->weak<Node>(), rank, std::move(is_open), std::move(close)});
}

bool SceneTree::back_layer_open() const {
  for (const BackLayer& l : back_layers_)
    if (l.owner && l.owner->is_inside_tree() && l.is_open()) return true;
  return false;
}

bool SceneTree::close_top_layer() {
  std::erase_if(back_layers_, [](const BackLayer& l) { return !l.owner; });
  const BackLayer* top = nullptr;
  for (const BackLayer& l : back_layers_)
    if (l.owner->is_inside_tree() && (!top || l.rank >= top->rank) && l.is_open()) top = &l;
  if (!top) return false;
  // The close may register or drop layers: it runs from a copy.
  auto close = top->close;
  close();
  redraw_ = true;
  return true;
}

const std::vector<AnchorRef>& SceneTree::flagged(Node::Below what) {
  Flagged& f = flagged_[static_cast<size_t>(what)];
  uint64_t g = Node::walk_generation(what);
  if (!f.valid || f.generation != g) {
    f.nodes.clear();
    if (root_->count_below(what) > 0) collect_flagged(root_, what, f.nodes);
    // Hooks are walked from the back: the highest priority goes last here,
    // and equal ones keep their tree order.
    if (what == Node::Below::input)
      std::stable_sort(f.nodes.begin(), f.nodes.end(), [](const AnchorRef& a, const AnchorRef& b) {
        return a->node->input_priority() < b->node->input_priority();
      });
    f.generation = g;
    f.valid = true;
  }
  return f.nodes;
}

namespace {
// A node's place in drawing order within its layer: accumulated z, then tree
// order. A clip's children form a layer of their own drawn right above the
// clip itself (sub = 1), wherever their own z would put them.
struct Place {
  int z;
  uint32_t order;
  uint8_t sub;
  auto operator<=>(const Place&) const = default;
};

// Finds the front-most control under a point in one walk, without sorting:
// the order `render` draws in is the list of places from the outermost layer
// in, compared as a sequence. A control yields to its own descendants hit at
// the point, even ones sorted below it: a container never hides its children
// (the field's rocks sort by their feet far below the field's z).
struct Picker {
  Picker(Vec2 p, const Node* r) : point(p), root(r) {}
  Vec2 point;
  const Node* root;
  uint32_t next = 0;
  std::vector<Place> clips;  // places of the clips around the current node
  std::vector<Place> best_place;
  Control* best = nullptr;

  // True when a control in n's subtree (n included) is under the point,
  // given in n's parent's coordinates. The caller has seen n visible and
  // holding something to pick.
  bool walk(Node* n, Vec2 outer, int parent_z) {
    // Most controls only move: skip the matrix inverse for them.
    Vec2 local = n->rotation() == 0 && n->scale() == Vec2{1, 1} ? outer - n->position()
                                                                : n->local_inverse().apply(outer);
    const uint32_t order = next++;
    const bool clips_kids = n->clips_children();
    // Outside its clip neither the node nor anything below it is hit.
    if (clips_kids && !n->clip_rect().contains(local)) return false;
    int z = n->z_relative() ? std::clamp(parent_z + n->z_index(), kZMin, kZMax) : n->z_index();
    auto* ctl = as_control(n);
    const bool takes = ctl && ctl->mouse_filter() != MouseFilter::ignore;
    const bool hittable = takes && ctl != root;
    // What is left to pick below: once every such child was seen, the rest
    // of the children (decorations, mostly) need no look.
    uint32_t below = n->count_below(Node::Below::pick) - (takes ? 1 : 0);
    bool kid_hit = false;
    if (below > 0) {
      if (clips_kids) clips.push_back({z, order, 1});
      for (Node* c : n->children()) {
        const uint32_t k = c->count_below(Node::Below::pick);
        if (k == 0) continue;
        if (c->visible()) kid_hit = walk(c, local, z) || kid_hit;
        if ((below -= k) == 0) break;
      }
      if (clips_kids) clips.pop_back();
    }
    if (kid_hit) return true;
    if (!hittable || !ctl->has_point(local)) return false;
    Place here{z, order, 0};
    if (in_front(here)) take(ctl, here);
    return true;
  }

  bool in_front(const Place& here) const {
    if (!best) return true;
    size_t n = clips.size() + 1;
    for (size_t i = 0; i < n && i < best_place.size(); ++i) {
      const Place& mine = i < clips.size() ? clips[i] : here;
      if (mine != best_place[i]) return best_place[i] < mine;
    }
    return n > best_place.size();
  }
  void take(Control* c, const Place& here) {
    best = c;
    best_place = clips;
    best_place.push_back(here);
  }
};
}  // namespace

Control* SceneTree::gui_pick(Vec2 p) const {
  Picker picker(p, root_);
  if (root_->visible() && root_->count_below(Node::Below::pick) > 0) picker.walk(root_, p, 0);
  return picker.best;
}

bool SceneTree::deliver_gui(Control* target, const InputEvent& e) {
  // Bubble from the target up through pass-through ancestors.
  std::vector<Weak<Control>> chain;
  for (Node* n = target; n && n != root_; n = n->parent())
    if (auto* c = as_control(n)) chain.push_back(c->weak<Control>());
  for (auto& w : chain) {
    Control* c = w.get();
    if (!c) break;
    if (c->mouse_filter() == MouseFilter::ignore && c != target) continue;
    InputEvent local = e;
    local.position = c->to_local(e.global_position);
    c->gui_input(local);
    if (Control* still = w.get()) still->gui_input_signal.emit(local);
    if (event_accepted_) return true;
    if (Control* still = w.get(); still && still->mouse_filter() == MouseFilter::stop) {
      event_accepted_ = true;
      return true;
    }
  }
  return false;
}

void SceneTree::update_hover(Vec2 p) {
  Control* now = gui_pick(p);
  Control* old = hovered_.get();
  if (now == old) return;
  if (old) {
    old->hovered_ = false;
    old->mouse_exited();
  }
  hovered_ = now ? now->weak<Control>() : Weak<Control>();
  if (now) {
    now->hovered_ = true;
    now->mouse_entered();
  }
}

void SceneTree::gui_dispatch(const InputEvent& e) {
  std::pair<bool, int> key{e.is_touch(), e.is_touch() ? e.index : 0};
  if (e.type == InputType::mouse_motion && !e.emulated) update_hover(e.global_position);

  if (e.is_press()) {
    Control* target = gui_pick(e.global_position);
    if (!target) return;
    capture_[key] = target->weak<Control>();
    if (target->focus_mode() != FocusMode::none) set_focus(target);
    deliver_gui(target, e);
    return;
  }
  if (e.type == InputType::mouse_wheel || e.type == InputType::pinch) {
    if (Control* target = gui_pick(e.global_position)) deliver_gui(target, e);
    return;
  }
  auto it = capture_.find(key);
  if (it != capture_.end()) {
    // The pressed control keeps its pointer until release, even if it was
    // hidden or the pointer left its rect meanwhile.
    Control* captured = it->second.get();
    if (e.is_release()) capture_.erase(it);
    if (captured) deliver_gui(captured, e);
    return;
  }
  if (e.is_drag())
    if (Control* target = gui_pick(e.global_position)) deliver_gui(target, e);
}

// ---------------------------------------------------------------- screens

Node* SceneTree::change_scene(std::unique_ptr<Node> scene) {
  Node* old = scene_.get();
  Node* added = root_->add_child(std::move(scene));
  scene_ = added ? added->weak() : Weak<Node>();
  if (auto* ctl = as_control(added); ctl && ctl->uses_anchors()) ctl->apply_anchors(screen_size_);
  if (old && old != added) old->queue_free();
  return added;
}

bool SceneTree::set_current_scene(Node* scene) {
  bool service = false;
  for (auto& w : services_) service = service || (scene && w.get() == scene);
  if (!scene || scene->tree() != this || scene->parent() != root_ || service) {
    log::warn("set_current_scene: " + (scene ? scene->path() : std::string("null")) +
              " is not a screen at the root");
    return false;
  }
  Node* old = scene_.get();
  scene_ = scene->weak();
  if (old && old != scene) old->queue_free();
  return true;
}

Node* SceneTree::add_service(std::unique_ptr<Node> service) {
  Node* s = root_->add_child(std::move(service), 0);
  if (s) services_.push_back(s->weak());
  return s;
}

Node* SceneTree::service(std::string_view name) const {
  for (auto& w : services_)
    if (Node* n = w.get(); n && n->name() == name) return n;
  return nullptr;
}

WaitHandle after(Node* owner, double seconds, std::function<void()> fn) {
  SceneTree* t = SceneTree::current();
  return t ? t->after(owner, seconds, std::move(fn)) : WaitHandle();
}
WaitHandle next_frame(Node* owner, std::function<void()> fn) {
  SceneTree* t = SceneTree::current();
  return t ? t->next_frame(owner, std::move(fn)) : WaitHandle();
}
WaitHandle defer(Node* owner, std::function<void()> fn) {
  SceneTree* t = SceneTree::current();
  return t ? t->defer(owner, std::move(fn)) : WaitHandle();
}

}  // namespace eng
