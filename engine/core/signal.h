// Typed, synchronous, re-entrant signals. A slot bound to a receiver node is
// dropped when the receiver dies; emission walks a snapshot of the slots, so a
// slot may connect, disconnect or emit again while it runs. A slot may even
// destroy the signal (free the node that owns it): the emission holds the
// slot list alive and runs no further slots. A slot that captures what is
// not a node (a test's locals, a plain object) is held by a ScopedConnection,
// so it cannot run once that owner's scope has ended. Slots run in the order
// they were connected, unless connected at an order (lower first; plain slots
// are 0).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/weak.h"

namespace eng {

using Connection = uint64_t;

namespace detail {
AnchorRef anchor_of(const Node* node);
Connection next_connection_id();
// What a ScopedConnection needs of a slot of any signal: a way to kill it.
struct SlotBase {
  bool dead = false;
};
}  // namespace detail

// Owns one slot: it is dropped when this goes, whether the signal still
// exists or not. Move-only; release() leaves the slot to the signal.
class ScopedConnection {
 public:
  ScopedConnection() = default;
  explicit ScopedConnection(std::weak_ptr<detail::SlotBase> slot) : slot_(std::move(slot)) {}
  ScopedConnection(ScopedConnection&&) = default;
  ScopedConnection& operator=(ScopedConnection&& o) noexcept {
    if (this != &o) {
      disconnect();
      slot_ = std::move(o.slot_);
    }
    return *this;
  }
  ScopedConnection(const ScopedConnection&) = delete;
  ScopedConnection& operator=(const ScopedConnection&) = delete;
  ~ScopedConnection() { disconnect(); }

  void disconnect() {
    if (auto s = slot_.lock()) s->dead = true;
    slot_.reset();
  }
  void release() { slot_.reset(); }
  bool connected() const {
    auto s = slot_.lock();
    return s && !s->dead;
  }

 private:
  std::weak_ptr<detail::SlotBase> slot_;
};

template <class... Args>
class Signal {
 public:
  using Fn = std::function<void(Args...)>;

  Signal() = default;
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;
  ~Signal() {
    if (state_) disconnect_all();
  }

  // A slot with no receiver lives as long as the signal.
  Connection connect(Fn fn, bool once = false) { return add(std::move(fn), nullptr, {}, once); }
  // A slot that runs after every slot of a lower order and before every one
  // of a higher order, whenever either was connected; equal orders keep
  // their connection order.
  Connection connect_at(int order, const Node* receiver, Fn fn) {
    return add(std::move(fn), receiver, {}, false, order);
  }
  // A slot bound to a receiver is dropped when the receiver dies.
  Connection connect(const Node* receiver, Fn fn, bool once = false) {
    return add(std::move(fn), receiver, {}, once);
  }
  // A slot that lives until the returned handle goes (or the signal does).
  [[nodiscard]] ScopedConnection connect_scoped(Fn fn) {
    Connection id = add(std::move(fn), nullptr, {}, false);
    for (auto& s : state_->slots)
      if (s->id == id) return ScopedConnection(s);
    return {};
  }
  // Member slots can be asked about later with is_connected(receiver, method).
  template <class R>
  Connection connect(R* receiver, void (R::*method)(Args...), bool once = false) {
    return add([receiver, method](Args... a) { (receiver->*method)(a...); }, receiver,
               key_of(method), once);
  }
  // Connects unless this very member slot is connected already.
  template <class R>
  Connection connect_unique(R* receiver, void (R::*method)(Args...)) {
    for (auto& s : slots())
      if (s->live() && s->receiver_ptr == static_cast<const Node*>(receiver) &&
          s->key == key_of(method))
        return s->id;
    return connect(receiver, method);
  }

  void disconnect(Connection id) {
    for (auto& s : slots())
      if (s->id == id) s->dead = true;
    prune();
  }
  template <class R>
  void disconnect(R* receiver, void (R::*method)(Args...)) {
    for (auto& s : slots())
      if (s->receiver_ptr == static_cast<const Node*>(receiver) && s->key == key_of(method))
        s->dead = true;
    prune();
  }
  void disconnect_receiver(const Node* receiver) {
    for (auto& s : slots())
      if (s->receiver_ptr == receiver) s->dead = true;
    prune();
  }
  void disconnect_all() {
    if (!state_) return;
    for (auto& s : state_->slots) s->dead = true;
    state_->slots.clear();
  }
  bool is_connected(Connection id) const {
    for (auto& s : slots())
      if (s->id == id && s->live()) return true;
    return false;
  }
  template <class R>
  bool is_connected(R* receiver, void (R::*method)(Args...)) const {
    for (auto& s : slots())
      if (s->live() && s->receiver_ptr == static_cast<const Node*>(receiver) &&
          s->key == key_of(method))
        return true;
    return false;
  }
  size_t slot_count() const {
    size_t n = 0;
    for (auto& s : slots()) n += s->live();
    return n;
  }

  void emit(Args... args) {
    if (!state_ || state_->slots.empty()) return;
    // Held here, so the list outlives a slot that destroys this signal;
    // `this` is not touched again once that may have happened.
    std::shared_ptr<State> state = state_;
    auto snapshot = state->slots;
    for (auto& s : snapshot) {
      if (!s->live()) continue;
      if (s->once) s->dead = true;
      s->fn(args...);
    }
    prune(*state);
  }
  void operator()(Args... args) { emit(args...); }

 private:
  using Key = std::vector<unsigned char>;
  struct Slot : detail::SlotBase {
    Connection id = 0;
    Fn fn;
    const Node* receiver_ptr = nullptr;
    AnchorRef receiver;  // null for free slots
    Key key;
    int order = 0;
    bool once = false;
    bool live() const { return !dead && (!receiver_ptr || (receiver && receiver->node)); }
  };

  template <class M>
  static Key key_of(M method) {
    Key k(sizeof(M));
    std::memcpy(k.data(), &method, sizeof(M));
    return k;
  }

  Connection add(Fn fn, const Node* receiver, Key key, bool once, int order = 0) {
    auto s = std::make_shared<Slot>();
    s->id = detail::next_connection_id();
    s->fn = std::move(fn);
    s->receiver_ptr = receiver;
    if (receiver) s->receiver = detail::anchor_of(receiver);
    s->key = std::move(key);
    s->once = once;
    s->order = order;
    if (!state_) state_ = std::make_shared<State>();
    prune();
    auto& v = state_->slots;
    Connection id = s->id;
    if (v.empty() || v.back()->order <= order) {
      v.push_back(std::move(s));
    } else {
      auto at =
          std::upper_bound(v.begin(), v.end(), order,
                           [](int o, const std::shared_ptr<Slot>& x) { return o < x->order; });
      v.insert(at, std::move(s));
    }
    return id;
  }

  struct State {
    std::vector<std::shared_ptr<Slot>> slots;
  };
  const std::vector<std::shared_ptr<Slot>>& slots() const {
    static const std::vector<std::shared_ptr<Slot>> none;
    return state_ ? state_->slots : none;
  }
  static void prune(State& state) {
    std::erase_if(state.slots, [](const std::shared_ptr<Slot>& s) { return !s->live(); });
  }
  void prune() {
    if (state_) prune(*state_);
  }

  // Made on the first connect: most signals of most nodes never get a slot.
  std::shared_ptr<State> state_;
};

}  // namespace eng
