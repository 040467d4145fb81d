/*
 * Keeps the scene tree's ownership, enter, ready and exit walks, flag counts, transforms and
 * layout properties in step. Each child sits in both children_, which owns it, and child_ptrs_,
 * and the two lists must change together at the same index. Adding or removing a child also
 * adjusts below_ up the ancestors. Inside a tree it runs hooks that may free nodes, so callers
 * hold an anchor across those calls and check its node pointer before touching members again.
 * Enter runs parent first; ready and exit run children first.
 */
#include "engine/core/node.h"

#include <array>
#include <atomic>

#include "engine/core/log.h"
#include "engine/core/tree.h"

namespace eng {

namespace detail {
AnchorRef anchor_of(const Node* node) { return node->anchor(); }
Connection next_connection_id() {
  static std::atomic<Connection> next{1};
  return next++;
}
}  // namespace detail

namespace {
std::atomic<uint64_t> g_next_id{1};
std::atomic<uint64_t> g_walk_generation[4];
void bump_walk_generation(size_t what) {
  // Relaxed order is enough for a counter that is only compared for change; it doesn't publish
  // other data between threads.
  g_walk_generation[what].fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

uint64_t Node::walk_generation(Below what) {
  return g_walk_generation[static_cast<size_t>(what)].load(std::memory_order_relaxed);
}

// The anchor is a separate shared object, so whoever holds one can still read its node pointer
// after this node is gone.
Node::Node() : id_(g_next_id++), anchor_(std::make_shared<Anchor>()) { anchor_->node = this; }

Node::~Node() {
  // Handles die first, so nothing reached through them sees a half-destroyed node.
  anchor_->node = nullptr;
  // Must come before the clears, since the exit walk visits the children. From a destructor the
  // virtual on_exit() resolves to Node's own empty one, because the derived part has already been
  // destroyed.
  if (tree_) propagate_exit();
  children_.clear();
  child_ptrs_.clear();
}

int Node::index_in_parent() const {
  if (!parent_) return -1;
  const auto& v = parent_->child_ptrs_;
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i] == this) return static_cast<int>(i);
  return -1;
}

Node* Node::add_child(std::unique_ptr<Node> child, int index) {
  if (!child) return nullptr;
  if (child->parent_) {
    log::warn("add_child: node already has a parent: " + child->name());
    return nullptr;
  }
  Node* c = child.get();
  c->parent_ = this;
  // A negative index or one past the end appends.
  size_t at = index < 0 || static_cast<size_t>(index) > children_.size()
                  ? children_.size()
                  : static_cast<size_t>(index);
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(at), std::move(child));
  child_ptrs_.insert(child_ptrs_.begin() + static_cast<std::ptrdiff_t>(at), c);
  // The child's counts cover its whole subtree, so adding them once here and up the ancestors is
  // enough. This precedes the hooks, which may change flags and expect the counts to include the
  // child.
  add_below_all(c->below_, 1);
  queue_redraw();
  if (tree_) {
    // Anchors are taken before the first hook runs, as afterwards neither this nor c may be read
    // without asking them.
    AnchorRef self = anchor_, added = c->anchor();
    c->propagate_enter(tree_);
    if (added->node) c->propagate_ready();
    // A hook may have freed the child or this node.
    if (!self->node) return nullptr;
    if (!added->node) c = nullptr;
  }
  if (auto* ctl = as_control(this)) ctl->queue_sort();
  return c;
}

std::unique_ptr<Node> Node::remove_child(Node* child) {
  auto at = std::find(child_ptrs_.begin(), child_ptrs_.end(), child);
  if (at == child_ptrs_.end()) return nullptr;
  if (child->tree_) {
    // Exit hooks may free or move the child, or free this node.
    AnchorRef self = anchor_, leaving = child->anchor();
    child->propagate_exit();
    // Ownership can only be handed over if both nodes survived the hooks and the child is still
    // here; otherwise someone else has already dealt with it.
    if (!self->node || !leaving->node || child->parent_ != this) return nullptr;
    // Hooks may have added or removed siblings, which makes the earlier iterator invalid.
    at = std::find(child_ptrs_.begin(), child_ptrs_.end(), child);
  }
  auto i = at - child_ptrs_.begin();
  std::unique_ptr<Node> owned = std::move(children_[static_cast<size_t>(i)]);
  children_.erase(children_.begin() + i);
  child_ptrs_.erase(at);
  add_below_all(owned->below_, -1);
  queue_redraw();
  owned->parent_ = nullptr;
  // An exit hook can take out a child that remove_children has already picked; clearing the mark
  // keeps it from being swept up by a later pass under another parent.
  owned->leaving_ = false;
  if (auto* ctl = as_control(this)) ctl->queue_sort();
  return owned;
}

std::vector<std::unique_ptr<Node>> Node::remove_children(const std::vector<Node*>& kids) {
  std::vector<std::unique_ptr<Node>> out;
  AnchorRef self = anchor_;
  std::vector<AnchorRef> leaving;
  leaving.reserve(kids.size());
  for (Node* c : kids)
    if (c && c->parent_ == this) leaving.push_back(c->anchor());
  // First pass: run the exit hooks and only mark the children. The lists keep their shape for the
  // second pass, which runs no exit hooks and can move entries freely.
  size_t picked = 0;
  for (const AnchorRef& a : leaving) {
    Node* c = a->node;
    // The leaving_ test also skips a child listed twice in kids.
    if (!c || c->parent_ != this || c->leaving_) continue;
    // Exit hooks may free or move the child, or free this node.
    if (c->tree_) c->propagate_exit();
    if (!self->node) return out;
    if (!a->node || c->parent_ != this) continue;
    c->leaving_ = true;
    ++picked;
  }
  if (picked == 0) return out;
  out.reserve(picked);
  size_t keep = 0;
  // Compacts both lists in place. With children A, B, C, D and B, D marked, A stays, C moves to
  // slot 1 and the lists shrink to 2. The result holds B, D in child order, whatever the order of
  // kids.
  for (size_t i = 0; i < children_.size(); ++i) {
    if (child_ptrs_[i]->leaving_) {
      Node* c = child_ptrs_[i];
      c->leaving_ = false;
      add_below_all(c->below_, -1);
      c->parent_ = nullptr;
      out.push_back(std::move(children_[i]));
      continue;
    }
    if (keep != i) {
      children_[keep] = std::move(children_[i]);
      child_ptrs_[keep] = child_ptrs_[i];
    }
    ++keep;
  }
  children_.resize(keep);
  child_ptrs_.resize(keep);
  queue_redraw();
  if (auto* ctl = as_control(this)) ctl->queue_sort();
  return out;
}

void Node::reparent(Node* new_parent, int index, bool keep_global_transform) {
  // Moving a node below itself would make a cycle of owners, so that request is ignored, as is one
  // for a node without a parent.
  if (!parent_ || !new_parent || new_parent == this || is_ancestor_of(new_parent)) return;
  // Taken before the removal, while the old ancestors still count towards it.
  Transform2D g = global_transform();
  auto self = parent_->remove_child(this);
  if (keep_global_transform) {
    // Solve local = parent⁻¹ · global for position, rotation and scale.
    Transform2D local = new_parent->global_transform().inverse() * g;
    Vec2 s = local.scale();
    float rot = local.rotation_angle();
    // Keep the sign of a mirrored x scale where the old one was negative.
    if (scale_.x < 0 && s.x > 0 && s.y < 0) {
      // Negating both scales and adding half a turn gives the same matrix. A node scaled (-1, 1)
      // reads back as (1, -1) at half a turn, and this restores (-1, 1) at a full turn.
      s = {-s.x, -s.y};
      rot += static_cast<float>(kPi);
    }
    scale_ = s;
    rotation_ = rot;
    // The pivot stays in local units: position = origin - (R·S·(-pivot) + pivot).
    Transform2D rs = Transform2D::rotation(rotation_) * Transform2D::scaling(scale_);
    Vec2 around = pivot_ - rs.apply(pivot_);
    position_ = local.origin() - around;
    // The fields were written directly, not through their setters, so the cached inverse has to be
    // dropped by hand.
    inverse_ok_ = false;
  }
  new_parent->add_child(std::move(self), index);
}

void Node::move_child(Node* child, int to_index) {
  int from = child ? child->index_in_parent() : -1;
  if (from < 0 || child->parent_ != this) return;
  int n = static_cast<int>(children_.size());
  // to_index is the final position, counted after the child is taken out: moving A to 2 in A, B,
  // C, D gives B, C, A, D. Negative or too large values mean last.
  int to = to_index < 0 ? n - 1 : std::min(to_index, n - 1);
  if (to == from) return;
  // Walks over flagged nodes see them in a new order.
  for (size_t k = 0; k < 4; ++k)
    if (child->below_[k]) bump_walk_generation(k);
  auto owned = std::move(children_[static_cast<size_t>(from)]);
  children_.erase(children_.begin() + from);
  child_ptrs_.erase(child_ptrs_.begin() + from);
  children_.insert(children_.begin() + to, std::move(owned));
  child_ptrs_.insert(child_ptrs_.begin() + to, child);
  queue_redraw();
  if (auto* ctl = as_control(this)) ctl->queue_sort();
}

void Node::set_visible(bool v) {
  if (v == visible_) return;
  visible_ = v;
  queue_redraw();
  if (parent_) parent_->child_visibility_changed();
}

void Node::queue_redraw() {
  if (tree_) tree_->queue_redraw();
}

void Node::set_input_priority(int p) {
  if (input_priority_ == p) return;
  input_priority_ = p;
  // Priority affects only the order of input hooks, so a node without one leaves kept walks valid.
  if (wants_input_) bump_walk_generation(static_cast<size_t>(Below::input));
}

void Node::set_flag(bool& flag, bool on, Below what) {
  // Returning when nothing changes is what keeps the counts right: setting a flag twice must not
  // count the node twice.
  if (flag == on) return;
  flag = on;
  add_below(static_cast<size_t>(what), on ? 1 : -1);
}

// Bumps the generation once, then applies delta to this node and each ancestor. Any change to a
// flag or to the hierarchy has to pass through here, or walks would skip subtrees that do have
// work.
void Node::add_below(size_t what, int64_t delta) {
  bump_walk_generation(what);
  for (Node* n = this; n; n = n->parent_)
    n->below_[what] = static_cast<uint32_t>(static_cast<int64_t>(n->below_[what]) + delta);
}

void Node::add_below_all(const uint32_t (&counts)[4], int sign) {
  for (size_t k = 0; k < 4; ++k)
    if (counts[k]) add_below(k, sign * static_cast<int64_t>(counts[k]));
}

void Node::move_to_front() {
  if (parent_) parent_->move_child(this, -1);
}

// Empty steps and "." stay where they are, so "" gives this node, and "/a" and "a/" both mean "a".
// Among children of the same name the first wins, and ".." above the topmost node gives null.
Node* Node::get_node(std::string_view path) const {
  const Node* cur = this;
  size_t start = 0;
  while (cur && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string_view part = path.substr(
        start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part == "..") {
      cur = cur->parent_;
    } else if (!part.empty() && part != ".") {
      const Node* next = nullptr;
      for (Node* c : cur->child_ptrs_)
        if (c->name_ == part) {
          next = c;
          break;
        }
      cur = next;
    }
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return const_cast<Node*>(cur);
}

Node* Node::find_child(std::string_view name, bool recursive) const {
  for (Node* c : child_ptrs_) {
    if (c->name_ == name) return c;
    // A child's subtree is searched before its next sibling, so a match deep under the first child
    // beats a direct second child of that name.
    if (recursive)
      if (Node* f = c->find_child(name, true)) return f;
  }
  return nullptr;
}

std::string Node::path() const {
  if (!parent_) return "/" + name_;
  return parent_->path() + "/" + name_;
}

// A node doesn't count as its own ancestor, and null gives false.
bool Node::is_ancestor_of(const Node* other) const {
  for (const Node* p = other ? other->parent_ : nullptr; p; p = p->parent_)
    if (p == this) return true;
  return false;
}

void Node::add_to_group(const std::string& group) {
  // Joining twice is a no-op, so groups_ has no duplicates and the tree hears of each membership
  // once.
  if (is_in_group(group)) return;
  groups_.push_back(group);
  if (tree_) tree_->node_entered_group(this, group);
}

void Node::remove_from_group(const std::string& group) {
  auto it = std::find(groups_.begin(), groups_.end(), group);
  if (it == groups_.end()) return;
  groups_.erase(it);
  if (tree_) tree_->node_left_group(this, group);
}

bool Node::is_in_group(std::string_view group) const {
  for (auto& g : groups_)
    if (g == group) return true;
  return false;
}

void Node::queue_free() {
  if (queued_free_) return;
  queued_free_ = true;
  // A node outside any tree is handed to the current one, if there is one. Only the first call
  // queues the node.
  if (SceneTree* t = tree_ ? tree_ : SceneTree::current()) t->queue_delete(this);
}

int Node::global_z() const {
  int z = z_index_;
  if (z_relative_ && parent_) z += parent_->global_z();
  // The clamp applies at each level, not just to the sum: a parent at 4000 with a child at 200
  // gives 4096, and a grandchild at -100 then gets 3996, not 4000.
  return std::clamp(z, kZMin, kZMax);
}

bool Node::is_visible_in_tree() const {
  for (const Node* n = this; n; n = n->parent_)
    if (!n->visible_) return false;
  return true;
}

Color Node::global_modulate() const {
  Color c = modulate_;
  for (const Node* p = parent_; p; p = p->parent_) c = p->modulate_ * c;
  return c;
}

Transform2D Node::local_transform() const {
  // T(position) · T(pivot) · R · S · T(-pivot)
  Transform2D rs = rotation_ == 0 ? Transform2D::scaling(scale_)
                                  : Transform2D::rotation(rotation_) * Transform2D::scaling(scale_);
  // The shift that keeps the pivot in place: with pivot (10, 10) and scale 2, rs takes it to (20,
  // 20), so around is (-10, -10) and the pivot lands on position + (10, 10).
  Vec2 around = pivot_ - rs.apply(pivot_);
  rs.tx = position_.x + around.x;
  rs.ty = position_.y + around.y;
  return rs;
}

const Transform2D& Node::local_inverse() const {
  // Depends on position, rotation, scale and pivot only; whatever writes those must clear
  // inverse_ok_. Ancestors aren't part of it, so moving a parent leaves it valid.
  if (!inverse_ok_) {
    inverse_ = local_transform().inverse();
    inverse_ok_ = true;
  }
  return inverse_;
}

Transform2D Node::global_transform() const {
  Transform2D t = local_transform();
  // Each ancestor goes on the left, so the node's own transform is applied first and the topmost
  // one last.
  for (const Node* p = parent_; p; p = p->parent_) t = p->local_transform() * t;
  return t;
}

void Node::set_global_position(Vec2 p) {
  if (!parent_) {
    set_position(p);
    return;
  }
  Vec2 local_origin = parent_->global_transform().inverse().apply(p);
  Transform2D rs = Transform2D::rotation(rotation_) * Transform2D::scaling(scale_);
  // p is where the local origin should land, which differs from position_ once the node is turned
  // or scaled around a pivot, so the pivot's shift is taken off again.
  set_position(local_origin - (pivot_ - rs.apply(pivot_)));
}

const Json& Node::tunables() const {
  // Returned by reference, so the null value has to outlive the call.
  static const Json none;
  return tunables_ ? *tunables_ : none;
}

// A missing key and a value of the wrong type both give the fallback, without a warning; integers
// are accepted and converted.
double Node::tunable(std::string_view key, double fallback) const {
  const Json& t = tunables();
  if (!t.is_object()) return fallback;
  auto it = t.find(key);
  if (it == t.end() || !it->is_number()) return fallback;
  return it->get<double>();
}

std::string Node::tunable_text(std::string_view key, std::string fallback) const {
  const Json& t = tunables();
  if (!t.is_object()) return fallback;
  auto it = t.find(key);
  if (it == t.end() || !it->is_string()) return fallback;
  return it->get<std::string>();
}

bool Node::tunable_flag(std::string_view key, bool fallback) const {
  const Json& t = tunables();
  if (!t.is_object()) return fallback;
  auto it = t.find(key);
  if (it == t.end() || !it->is_boolean()) return fallback;
  return it->get<bool>();
}

namespace {
// out is written only after every check has passed, so a failed read leaves the caller's value as
// it was.
bool read_vec2(const Json& v, Vec2& out) {
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
  out = {v[0].get<float>(), v[1].get<float>()};
  return true;
}
// Three channels mean an alpha of 1. Channels aren't limited to 0..1, as colours may be
// over-bright.
bool read_color(const Json& v, Color& out) {
  if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return false;
  for (auto& c : v)
    if (!c.is_number()) return false;
  out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
         v.size() == 4 ? v[3].get<float>() : 1.f};
  return true;
}
}  // namespace

bool json_vec2(const Json& v, Vec2& out) { return read_vec2(v, out); }
bool json_color(const Json& v, Color& out) { return read_color(v, out); }

// Values go through the setters, so clamping, redraws and a subclass's own set_position apply to
// layouts too. A failed check returns before anything is set.
bool Node::set_property(std::string_view key, const Json& v) {
  Vec2 p;
  Color c;
  if (key == "position") {
    if (!read_vec2(v, p)) return false;
    set_position(p);
  } else if (key == "scale") {
    if (!read_vec2(v, p)) return false;
    set_scale(p);
  } else if (key == "pivot" || key == "pivot_offset") {
    if (!read_vec2(v, p)) return false;
    set_pivot(p);
  } else if (key == "rotation") {
    if (!v.is_number()) return false;
    set_rotation(v.get<float>());
  } else if (key == "rotation_degrees") {
    if (!v.is_number()) return false;
    set_rotation(static_cast<float>(deg_to_rad(v.get<double>())));
  } else if (key == "z_index") {
    // Only whole numbers pass: 2 is accepted, 2.0 is not.
    if (!v.is_number_integer()) return false;
    set_z_index(v.get<int>());
  } else if (key == "z_as_relative") {
    if (!v.is_boolean()) return false;
    set_z_relative(v.get<bool>());
  } else if (key == "visible") {
    if (!v.is_boolean()) return false;
    set_visible(v.get<bool>());
  } else if (key == "modulate") {
    if (!read_color(v, c)) return false;
    set_modulate(c);
  } else if (key == "self_modulate") {
    if (!read_color(v, c)) return false;
    set_self_modulate(c);
  } else if (key == "groups") {
    if (!v.is_array()) return false;
    // Adds to the groups the node already has; entries that aren't strings are skipped without
    // failing the property.
    for (auto& g : v)
      if (g.is_string()) add_to_group(g.get<std::string>());
  } else {
    return false;
  }
  return true;
}

// Hooks may add, remove or free any node, this one included, so the walks
// go over anchors and stop when this node is gone. Most nodes have a few
// children: their anchors stay on the stack.
namespace {
// A snapshot of the children as they were when the walk began. Each walk still has to check every
// anchor, since a child may have been freed or moved since.
class ChildAnchors {
 public:
  explicit ChildAnchors(const std::vector<Node*>& nodes) : n_(nodes.size()) {
    if (n_ > kInline) {
      heap_.reserve(n_);
      for (Node* n : nodes) heap_.push_back(n->anchor());
    } else {
      for (size_t i = 0; i < n_; ++i) inline_[i] = nodes[i]->anchor();
    }
  }
  const AnchorRef* begin() const { return n_ > kInline ? heap_.data() : inline_.data(); }
  const AnchorRef* end() const { return begin() + n_; }

 private:
  static constexpr size_t kInline = 8;
  size_t n_;
  std::array<AnchorRef, kInline> inline_;
  std::vector<AnchorRef> heap_;
};
}  // namespace

void Node::propagate_enter(SceneTree* tree) {
  AnchorRef self = anchor_;
  tree_ = tree;
  // The tree knows the node before its hooks run, so they can already use tree() and whatever
  // node_entered sets up.
  tree->node_entered(this);
  on_enter();
  if (!self->node) return;
  tree_entered.emit();
  if (!self->node || child_ptrs_.empty()) return;
  // The snapshot is taken after this node's own hooks, so children they added are in it; those
  // have tree_ set by add_child already, and the check below keeps them from entering twice.
  for (auto& a : ChildAnchors(child_ptrs_)) {
    if (Node* c = a->node; c && c->parent_ == this && !c->tree_) c->propagate_enter(tree);
    if (!self->node) return;
  }
}

void Node::propagate_ready() {
  AnchorRef self = anchor_;
  if (!child_ptrs_.empty())
    for (auto& a : ChildAnchors(child_ptrs_)) {
      if (Node* c = a->node; c && c->parent_ == this && c->tree_) c->propagate_ready();
      if (!self->node) return;
    }
  // on_ready() runs once in a node's life, not again when it leaves and re-enters. tree_ is tested
  // because a child's hook may have taken this node out meanwhile.
  if (!ready_once_ && tree_) {
    ready_once_ = true;
    on_ready();
  }
}

void Node::propagate_exit() {
  // Also runs from the destructor, where the anchor is already cleared.
  AnchorRef self = anchor_;
  // In the destructor the anchor is empty from the start, which must not read as "freed by a
  // hook"; the checks below only apply if the node was alive on entry.
  bool alive = self->node != nullptr;
  if (!child_ptrs_.empty()) {
    ChildAnchors kids(child_ptrs_);
    // Children exit last to first, the reverse of how they entered, and each one's subtree goes
    // before it.
    for (const AnchorRef* it = kids.end(); it != kids.begin();) {
      if (Node* c = (*--it)->node; c && c->parent_ == this && c->tree_) c->propagate_exit();
      if (alive && !self->node) return;
    }
  }
  if (!tree_) return;
  tree_exiting.emit();
  if (alive && !self->node) return;
  on_exit();
  if (alive && !self->node) return;
  // Left until after the signal and the hook, so both still see the node inside its tree.
  tree_->node_exiting(this);
  tree_ = nullptr;
}

}  // namespace eng
