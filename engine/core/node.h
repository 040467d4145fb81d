// The scene tree's node: a named, ordered, owned hierarchy with a 2D
// transform, groups, lifecycle hooks, per-frame processing and drawing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/core/signal.h"
#include "engine/core/weak.h"

namespace eng {

class Canvas;
class SceneTree;
class Tween;
struct InputEvent;
using Json = nlohmann::ordered_json;

// Z values are relative to the parent unless said otherwise and clamp to
// this range, wide enough for the background (-3000) and foot-sorted objects.
constexpr int kZMin = -4096;
constexpr int kZMax = 4096;

class Node {
 public:
  Node();
  virtual ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // The type name layouts use and tree dumps show.
  virtual const char* type_name() const { return "Node2D"; }
  // A Control (see as_control in control.h): hot walks ask this instead of
  // paying for a dynamic_cast at every node.
  bool is_control() const { return is_control_; }

  // --- identity ---
  const std::string& name() const { return name_; }
  void set_name(std::string name) { name_ = std::move(name); }
  // Monotonic in creation order: older nodes have smaller ids.
  uint64_t id() const { return id_; }

  // --- hierarchy ---
  Node* parent() const { return parent_; }
  SceneTree* tree() const { return tree_; }
  bool is_inside_tree() const { return tree_ != nullptr; }
  const std::vector<Node*>& children() const { return child_ptrs_; }
  size_t child_count() const { return children_.size(); }
  Node* child(size_t i) const { return i < child_ptrs_.size() ? child_ptrs_[i] : nullptr; }
  int index_in_parent() const;

  // Takes ownership; index -1 appends (drawn last within its z). If the
  // parent is inside the tree, the child's enter and ready hooks run before
  // this returns, children before parents. Hooks may add, remove or free
  // nodes, siblings included; null when they freed the child.
  Node* add_child(std::unique_ptr<Node> child, int index = -1);
  template <class T>
  T* add(std::unique_ptr<T> child, int index = -1) {
    return static_cast<T*>(add_child(std::unique_ptr<Node>(std::move(child)), index));
  }
  // Detaches and hands ownership back (exit hooks run if it was in the tree);
  // null when an exit hook freed or moved the child meanwhile.
  std::unique_ptr<Node> remove_child(Node* child);
  // The same for many children at once, in one pass over the children (a
  // list of thousands frees in linear time): exit hooks run in the given
  // order, then all leave together. Children an exit hook freed or moved
  // meanwhile, or that are not this node's, are not in the result.
  std::vector<std::unique_ptr<Node>> remove_children(const std::vector<Node*>& kids);
  // Moves this node under another parent, keeping its on-screen transform.
  void reparent(Node* new_parent, int index = -1, bool keep_global_transform = true);
  void move_child(Node* child, int to_index);
  void move_to_front();

  // Relative path "a/b/c"; ".." steps up. Null when any step is missing.
  Node* get_node(std::string_view path) const;
  template <class T>
  T* get(std::string_view path) const {
    return dynamic_cast<T*>(get_node(path));
  }
  // First node of that name below this one, depth first in child order.
  Node* find_child(std::string_view name, bool recursive = true) const;
  // Path from the tree's root ("/root/a/b"), for logs and dumps.
  std::string path() const;
  bool is_ancestor_of(const Node* other) const;

  // --- groups ---
  void add_to_group(const std::string& group);
  void remove_from_group(const std::string& group);
  bool is_in_group(std::string_view group) const;
  const std::vector<std::string>& groups() const { return groups_; }

  // --- lifetime ---
  // Removed at the end of the frame; until then it stays in the tree and its
  // groups, flagged as about to be removed.
  void queue_free();
  bool is_queued_for_deletion() const { return queued_free_; }
  AnchorRef anchor() const { return anchor_; }
  template <class T = Node>
  Weak<T> weak() {
    return Weak<T>(static_cast<T*>(this));
  }

  // --- processing ---
  void set_process(bool on) { set_flag(processing_, on, Below::process); }
  bool is_processing() const { return processing_; }
  // A quiet process asks for a redraw itself (queue_redraw) when it changes
  // what is drawn, so merely running it leaves an idle picture as it was.
  void set_process_quiet(bool on) { process_quiet_ = on; }
  bool is_process_quiet() const { return process_quiet_; }
  // Global input hook: sees every event before the GUI; return true to consume.
  void set_process_input(bool on) { set_flag(wants_input_, on, Below::input); }
  bool is_processing_input() const { return wants_input_; }
  // Hooks of a higher priority see an event first (default 0); among equal
  // priorities the front-most hook, the later in tree order, goes first.
  void set_input_priority(int p);
  int input_priority() const { return input_priority_; }
  void set_process_unhandled_input(bool on) { set_flag(wants_unhandled_, on, Below::unhandled); }
  bool is_processing_unhandled_input() const { return wants_unhandled_; }

  // How many nodes of this subtree (this one included) take part in a walk,
  // kept as flags and children change, so walks skip subtrees with none.
  enum class Below : uint8_t { pick, process, input, unhandled };
  uint32_t count_below(Below what) const { return below_[static_cast<size_t>(what)]; }
  // Changes whenever a flag changes or nodes with flags are added, removed
  // or reordered anywhere: a walk's answer may be kept while it stays.
  static uint64_t walk_generation(Below what);

  // --- transform ---
  Vec2 position() const { return position_; }
  virtual void set_position(Vec2 p) { moved(changed(position_, p)); }
  float rotation() const { return rotation_; }
  void set_rotation(float radians) { moved(changed(rotation_, radians)); }
  Vec2 scale() const { return scale_; }
  void set_scale(Vec2 s) { moved(changed(scale_, s)); }
  // Rotation and scale happen around the pivot (in local coordinates).
  Vec2 pivot() const { return pivot_; }
  void set_pivot(Vec2 p) { moved(changed(pivot_, p)); }
  int z_index() const { return z_index_; }
  void set_z_index(int z) { changed(z_index_, std::clamp(z, kZMin, kZMax)); }
  bool z_relative() const { return z_relative_; }
  void set_z_relative(bool r) { changed(z_relative_, r); }
  int global_z() const;

  bool visible() const { return visible_; }
  void set_visible(bool v);
  void show() { set_visible(true); }
  void hide() { set_visible(false); }
  bool is_visible_in_tree() const;

  // Inherited by children; may exceed 1 to over-brighten.
  Color modulate() const { return modulate_; }
  void set_modulate(Color c) { changed(modulate_, c); }
  // Applies to this node's own drawing only.
  Color self_modulate() const { return self_modulate_; }
  void set_self_modulate(Color c) { changed(self_modulate_, c); }
  Color global_modulate() const;

  Transform2D local_transform() const;
  // Its inverse, kept until the transform changes (picking asks for it on
  // every press, over nodes that mostly stay put).
  const Transform2D& local_inverse() const;
  Transform2D global_transform() const;
  void set_global_position(Vec2 p);
  Vec2 global_position() const { return global_transform().origin(); }
  Vec2 to_local(Vec2 screen_point) const {
    return global_transform().inverse().apply(screen_point);
  }
  Vec2 to_global(Vec2 local_point) const { return global_transform().apply(local_point); }

  // Clip children to this node's rect (meaningful for rect nodes).
  virtual bool clips_children() const { return false; }
  virtual Rect2 clip_rect() const { return {}; }

  // --- drawing ---
  // Draws in local coordinates; the canvas already holds the transform and
  // the inherited colour.
  virtual void draw(Canvas&) {}
  // Says that what this node draws changed: the next frame is drawn even if
  // nothing else happened (see SceneTree::needs_redraw). Setters of drawn
  // state call it; so must a draw() that reads state of its own.
  void queue_redraw();

  // --- animation ---
  // A tween bound to this node; it dies with the node.
  std::shared_ptr<Tween> create_tween();

  // --- layouts ---
  // Sets a property from layout data; false when the name is unknown or the
  // value has the wrong type (the caller warns).
  virtual bool set_property(std::string_view key, const Json& value);
  // Per-class values with defaults that a layout may override; a null Json
  // when none were given.
  const Json& tunables() const;
  void set_tunables(Json t) { tunables_ = std::make_shared<const Json>(std::move(t)); }
  // Shared: every instance of a layout reads the same values.
  void set_tunables(std::shared_ptr<const Json> t) { tunables_ = std::move(t); }
  double tunable(std::string_view key, double fallback) const;
  std::string tunable_text(std::string_view key, std::string fallback) const;
  bool tunable_flag(std::string_view key, bool fallback) const;

  // Extra fields for tree dumps (label text, button text...).
  virtual void describe(Json& out) const {}

  Signal<> tree_entered;
  Signal<> tree_exiting;

 protected:
  virtual void on_enter() {}
  virtual void on_ready() {}
  virtual void on_exit() {}

 public:
  virtual void process(double dt) {}
  // A child was shown or hidden.
  virtual void child_visibility_changed() {}
  virtual bool input(const InputEvent&) { return false; }
  virtual bool unhandled_input(const InputEvent&) { return false; }

 private:
  friend class SceneTree;
  void propagate_enter(SceneTree* tree);
  void propagate_ready();
  void propagate_exit();
  void set_flag(bool& flag, bool on, Below what);
  // Adds to this node's count and its ancestors'.
  void add_below(size_t what, int64_t delta);
  void add_below_all(const uint32_t (&counts)[4], int sign);
  template <class T>
  bool changed(T& field, const T& value) {
    if (field == value) return false;
    field = value;
    queue_redraw();
    return true;
  }
  void moved(bool yes) {
    if (yes) inverse_ok_ = false;
  }

 protected:
  void add_own_below(Below what, bool on) { add_below(static_cast<size_t>(what), on ? 1 : -1); }
  void mark_control() { is_control_ = true; }

 private:
  std::string name_;
  uint64_t id_;
  Node* parent_ = nullptr;
  SceneTree* tree_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<Node*> child_ptrs_;
  std::vector<std::string> groups_;
  AnchorRef anchor_;
  std::shared_ptr<const Json> tunables_;

  Vec2 position_{}, scale_{1, 1}, pivot_{};
  float rotation_ = 0;
  int z_index_ = 0;
  int input_priority_ = 0;
  bool z_relative_ = true;
  bool visible_ = true;
  Color modulate_{}, self_modulate_{};

  bool queued_free_ = false;
  bool leaving_ = false;  // picked for remove_children's one pass
  bool processing_ = false;
  bool process_quiet_ = false;
  bool wants_input_ = false;
  bool wants_unhandled_ = false;
  bool ready_once_ = false;
  bool is_control_ = false;
  mutable bool inverse_ok_ = false;
  uint32_t below_[4] = {0, 0, 0, 0};
  mutable Transform2D inverse_;
};

// Layout value readers: [x, y] and [r, g, b(, a)].
bool json_vec2(const Json& v, Vec2& out);
bool json_color(const Json& v, Color& out);

template <class T>
Weak<T>::Weak(T* node) {
  if (node) anchor_ = static_cast<Node*>(node)->anchor();
}

}  // namespace eng
