// Layouts are data: a JSON file naming the root's game class, its tunables
// and a tree of typed nodes with properties.
//
//   {
//     "class": "石头",                 optional game class bound to the root
//     "tunables": {"存活时长": 60},     optional, read by the class
//     "root": {
//       "type": "Control", "name": "石头",
//       "props": {"size": [160, 160], "mouse_filter": "pass"},
//       "children": [ {"type": "TextureRect", "name": "图", "props": {...}} ],
//       "layout": "游戏布局/血条"        optional: instance another layout here
//     }
//   }
//
// Any node may name a "class" too. Unknown types become a plain Control,
// unknown or mistyped properties are skipped, a missing nested layout is
// left out, an include of a layout that is already being built (a loop of
// any length) is skipped and the node built from its own fields: each with
// a warning, never a crash.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/texture.h"

namespace eng {

using NodeFactory = std::function<std::unique_ptr<Node>()>;

class LayoutRegistry {
 public:
  static LayoutRegistry& instance();
  // Engine node types ("Control", "Label", ...).
  void register_type(std::string name, NodeFactory factory);
  // Game classes bound to a node by its "class".
  void register_class(std::string name, NodeFactory factory);
  bool has_type(std::string_view name) const;
  bool has_class(std::string_view name) const;
  std::unique_ptr<Node> make_type(std::string_view name) const;
  std::unique_ptr<Node> make_class(std::string_view name) const;
  // Null when not registered; valid until the next registration.
  const NodeFactory* find_type(std::string_view name) const;
  const NodeFactory* find_class(std::string_view name) const;
  // Changes with every registration.
  uint64_t generation() const { return generation_; }

 private:
  std::vector<std::pair<std::string, NodeFactory>> types_, classes_;
  uint64_t generation_ = 0;
};

struct LayoutPlan;

// A parsed layout with the pictures it names already decoded, ready to be
// instanced on the main thread (possibly many times). The document stays as
// loaded: the first instance works out a plan from it that later ones reuse.
struct LayoutPackage {
  std::string path;
  Json doc;
  std::vector<TextureRef> textures;
  mutable std::shared_ptr<const LayoutPlan> plan;
};

// "游戏布局/石头" (".json" optional), relative to the data root. Null with a
// warning when the file is missing or unusable.
std::shared_ptr<LayoutPackage> load_layout_package(std::string_view path,
                                                   const std::function<void(float)>& progress = {});
std::unique_ptr<Node> instance_package(const LayoutPackage& package);
std::unique_ptr<Node> instance_layout(std::string_view path);
// From a document in memory (tests, tools); `source` names it in warnings.
std::unique_ptr<Node> instance_layout_json(const Json& doc, std::string_view source);
// Parses layout text without exceptions; a discarded value on failure.
Json parse_layout_text(std::string_view text);

// Picture paths named anywhere in a layout document (strings ending in
// .png or .jpg).
std::vector<std::string> layout_picture_paths(const Json& doc);

// Instances a layout and binds it as a typed object; null when the layout
// fails or its root is not a T.
template <class T>
std::unique_ptr<T> instance_as(std::string_view path) {
  auto n = instance_layout(path);
  if (!n) return nullptr;
  if (auto* t = dynamic_cast<T*>(n.get())) {
    n.release();
    return std::unique_ptr<T>(t);
  }
  return nullptr;
}

}  // namespace eng
