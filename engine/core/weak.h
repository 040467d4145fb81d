// Weak handles: the only way to keep a node across time. A handle answers
// null once its node is gone, so a late continuation cannot touch freed memory.
#pragma once

#include <memory>

namespace eng {

class Node;

// One per node; the node clears it as it is destroyed.
struct Anchor {
  Node* node = nullptr;
};
using AnchorRef = std::shared_ptr<Anchor>;

template <class T>
class Weak {
 public:
  Weak() = default;
  Weak(std::nullptr_t) {}
  Weak(T* node);  // defined in node.h
  T* get() const { return anchor_ && anchor_->node ? static_cast<T*>(anchor_->node) : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Weak& o) const { return get() == o.get(); }
  void reset() { anchor_.reset(); }

 private:
  AnchorRef anchor_;
};

}  // namespace eng
