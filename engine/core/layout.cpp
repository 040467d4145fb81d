#include "engine/core/layout.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/control.h"
#include "engine/core/log.h"
#include "engine/core/timer.h"

namespace eng {

LayoutRegistry& LayoutRegistry::instance() {
  static LayoutRegistry r = [] {
    LayoutRegistry reg;
    reg.register_type("Node2D", [] { return std::make_unique<Node>(); });
    reg.register_type("Control", [] { return std::make_unique<Control>(); });
    reg.register_type("Timer", [] { return std::make_unique<Timer>(); });
    return reg;
  }();
  return r;
}

void LayoutRegistry::register_type(std::string name, NodeFactory factory) {
  ++generation_;
  for (auto& [n, f] : types_)
    if (n == name) {
      f = std::move(factory);
      return;
    }
  types_.emplace_back(std::move(name), std::move(factory));
}

void LayoutRegistry::register_class(std::string name, NodeFactory factory) {
  ++generation_;
  for (auto& [n, f] : classes_)
    if (n == name) {
      f = std::move(factory);
      return;
    }
  classes_.emplace_back(std::move(name), std::move(factory));
}

const NodeFactory* LayoutRegistry::find_type(std::string_view name) const {
  for (auto& [n, f] : types_)
    if (n == name) return &f;
  return nullptr;
}

const NodeFactory* LayoutRegistry::find_class(std::string_view name) const {
  for (auto& [n, f] : classes_)
    if (n == name) return &f;
  return nullptr;
}

bool LayoutRegistry::has_type(std::string_view name) const { return find_type(name); }

bool LayoutRegistry::has_class(std::string_view name) const { return find_class(name); }

std::unique_ptr<Node> LayoutRegistry::make_type(std::string_view name) const {
  const NodeFactory* f = find_type(name);
  return f ? (*f)() : nullptr;
}

std::unique_ptr<Node> LayoutRegistry::make_class(std::string_view name) const {
  const NodeFactory* f = find_class(name);
  return f ? (*f)() : nullptr;
}

Json parse_layout_text(std::string_view text) {
  return Json::parse(text.begin(), text.end(), nullptr, false);
}

namespace {

std::string layout_file(std::string_view path) {
  std::string p(path);
  if (p.size() < 5 || p.compare(p.size() - 5, 5, ".json") != 0) p += ".json";
  return data_path(p);
}

bool read_file(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

void collect_pictures(const Json& j, std::vector<std::string>& out) {
  if (j.is_string()) {
    const auto& s = j.get_ref<const std::string&>();
    auto ends = [&](const char* ext) {
      size_t n = std::char_traits<char>::length(ext);
      return s.size() > n && s.compare(s.size() - n, n, ext) == 0;
    };
    if (ends(".png") || ends(".jpg") || ends(".jpeg"))
      if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
  } else if (j.is_array() || j.is_object()) {
    for (auto& v : j) collect_pictures(v, out);
  }
}

// Shared by a build and every layout it includes: the files being built,
// outermost first, so an include loop of any length is seen, and one depth
// bound for the whole tree.
struct BuildStack {
  std::vector<std::string> files;
  int depth = 0;
};

constexpr int kMaxDepth = 64;

// Where a description sits in its layout, for warnings ("/石头[1]/图"): the
// text is built only when a warning is printed, not for every node.
struct Place {
  const Place* parent = nullptr;  // the parent node's place; null at the root
  int index = 0;                  // among the parent's children
  const Node* node = nullptr;     // once made, its name ends the path

  // The description's place: "" at the root, "<parent>[i]" below.
  std::string where() const {
    return parent ? parent->here() + "[" + std::to_string(index) + "]" : std::string();
  }
  // The node's own path, once it has one.
  std::string here() const { return where() + "/" + (node ? node->name() : std::string()); }
};

void warn_at(const std::string& source, const std::string& at, const std::string& what) {
  log::warn("layout " + source + ": " + at + what);
}

void warn_unknown_class(const std::string& source, const Place& at, const std::string& cls) {
  warn_at(source, at.where(), ": unknown class \"" + cls + "\"; using its type");
}

void warn_unknown_type(const std::string& source, const Place& at, const std::string& type) {
  warn_at(source, at.where(), ": unknown type \"" + type + "\"; using Control");
}

void warn_bad_property(const std::string& source, const Place& at, const std::string& key) {
  warn_at(source, at.here(), ": property \"" + key + "\" unknown or of the wrong type; skipped");
}

void set_layout_tunables(Node& node, const Json& tun) {
  Json merged = node.tunables().is_object() ? node.tunables() : Json::object();
  for (auto& [k, v] : tun.items()) merged[k] = v;
  node.set_tunables(std::move(merged));
}

std::unique_ptr<Node> instance_json(const Json& doc, std::string_view source, BuildStack& stack);
std::unique_ptr<Node> instance_file(std::string_view path, BuildStack& stack);

struct Builder {
  std::string source;
  BuildStack& stack;

  // The file's own "class" and "tunables", which its root takes as if written
  // on it (a class written on the root wins; tunables merge, the root's
  // winning): read in place, so a layout instanced often is never copied.
  const Json* root_class = nullptr;
  const Json* root_tunables = nullptr;

  std::unique_ptr<Node> build(const Json& desc, const Place& at) {
    const Json* own_class = root_class;
    const Json* own_tunables = root_tunables;
    root_class = root_tunables = nullptr;
    if (!desc.is_object()) {
      warn_at(source, at.where(), " is not an object; skipped");
      return nullptr;
    }
    if (++stack.depth > kMaxDepth) {
      --stack.depth;
      log::warn("layout " + source + ": nesting too deep at " + at.where());
      return nullptr;
    }
    std::unique_ptr<Node> node;
    if (auto it = desc.find("layout"); it != desc.end()) {
      if (!it->is_string()) {
        warn_at(source, at.where(), ": \"layout\" must be a path");
      } else if (std::string loop = loop_through(it->get<std::string>()); !loop.empty()) {
        warn_at(source, at.where(), ": include loop " + loop + "; include skipped");
      } else {
        node = instance_file(it->get<std::string>(), stack);
        if (!node) {
          --stack.depth;
          return nullptr;
        }
      }
    }
    std::string type = "Control";
    if (auto it = desc.find("type"); it != desc.end() && it->is_string())
      type = it->get<std::string>();
    if (!node) {
      const Json* cls = own_class;
      if (auto it = desc.find("class"); it != desc.end()) cls = &*it;
      if (cls && cls->is_string()) {
        node = LayoutRegistry::instance().make_class(cls->get<std::string>());
        if (!node) warn_unknown_class(source, at, cls->get<std::string>());
      }
    }
    if (!node) {
      node = LayoutRegistry::instance().make_type(type);
      if (!node) {
        warn_unknown_type(source, at, type);
        node = std::make_unique<Control>();
      }
    }
    if (auto it = desc.find("name"); it != desc.end() && it->is_string())
      node->set_name(it->get<std::string>());
    const Place here{at.parent, at.index, node.get()};
    const Json* tun = own_tunables;
    if (!tun)
      if (auto it = desc.find("tunables"); it != desc.end()) tun = &*it;
    if (tun && tun->is_object()) set_layout_tunables(*node, *tun);
    if (auto it = desc.find("props"); it != desc.end()) {
      if (!it->is_object()) {
        warn_at(source, here.here(), ": \"props\" must be an object");
      } else {
        for (auto& [k, v] : it->items())
          if (!node->set_property(k, v)) warn_bad_property(source, here, k);
      }
    }
    if (auto it = desc.find("children"); it != desc.end()) {
      if (!it->is_array()) {
        warn_at(source, here.here(), ": \"children\" must be a list");
      } else {
        int i = 0;
        for (auto& c : *it) {
          auto child = build(c, Place{&here, i++});
          if (child) node->add_child(std::move(child));
        }
      }
    }
    --stack.depth;
    return node;
  }

  // "a → b → a" when including `path` here would build a file that is
  // already being built; empty otherwise.
  std::string loop_through(const std::string& path) const {
    std::string file = layout_file(path);
    auto it = std::find(stack.files.begin(), stack.files.end(), file);
    if (it == stack.files.end()) return {};
    std::string chain;
    for (; it != stack.files.end(); ++it) chain += *it + " → ";
    return chain + file;
  }
};

// The root's description and what the file says for it, or null with a
// warning when the document is no layout.
const Json* layout_root(const Json& doc, std::string_view source) {
  if (!doc.is_object()) {
    log::warn("layout " + std::string(source) + ": not a layout object");
    return nullptr;
  }
  auto root_it = doc.find("root");
  if (root_it == doc.end() || !root_it->is_object()) {
    log::warn("layout " + std::string(source) + ": no \"root\" node");
    return nullptr;
  }
  return &*root_it;
}

// The file's tunables merged under the root's own; `merged` holds them when
// both have some.
const Json* root_tunables(const Json& doc, const Json& root_desc, Json& merged) {
  auto it = doc.find("tunables");
  if (it == doc.end() || !it->is_object()) return nullptr;
  auto r = root_desc.find("tunables");
  if (r == root_desc.end() || !r->is_object()) return &*it;
  merged = *it;
  for (auto& [k, v] : r->items()) merged[k] = v;
  return &merged;
}

std::unique_ptr<Node> instance_json(const Json& doc, std::string_view source, BuildStack& stack) {
  const Json* root_desc = layout_root(doc, source);
  if (!root_desc) return nullptr;
  Builder b{std::string(source), stack};
  if (auto it = doc.find("class"); it != doc.end()) b.root_class = &*it;
  Json merged;
  b.root_tunables = root_tunables(doc, *root_desc, merged);
  stack.files.push_back(layout_file(source));
  auto node = b.build(*root_desc, Place{});
  stack.files.pop_back();
  return node;
}

std::unique_ptr<Node> instance_file(std::string_view path, BuildStack& stack) {
  auto pkg = load_layout_package(path);
  if (!pkg) return nullptr;
  return instance_json(pkg->doc, pkg->path, stack);
}

}  // namespace

// A package's layout worked out once for instancing it again and again: each
// node's factories looked up, its tunables merged and its properties copied
// out of the document. Only layouts that build without a warning of their
// own and include nothing get one (the walk above handles every other case
// and stays the reference); what can still go wrong per instance — a
// factory that makes nothing, a property its node refuses — warns as the
// walk does.
struct LayoutPlan {
  struct Step {
    const NodeFactory* cls = nullptr;  // the game class, when one is named
    std::string cls_name;
    const NodeFactory* type = nullptr;
    std::string type_name;
    bool named = false;
    std::string name;
    std::shared_ptr<const Json> tunables;  // shared by every instance
    std::vector<std::pair<std::string, Json>> props;
    std::vector<Step> children;
  };
  uint64_t registry_generation = 0;
  bool usable = false;  // false: the layout is instanced by the walk
  Step root;
};

namespace {

// Mirrors Builder::build for a layout with nothing to warn about; false at
// the first thing the walk would warn about or include.
bool plan_step(const Json& desc, const Json* own_class, const Json* own_tunables, int depth,
               LayoutPlan::Step& step) {
  if (!desc.is_object() || depth > kMaxDepth || desc.contains("layout")) return false;
  const LayoutRegistry& reg = LayoutRegistry::instance();
  step.type_name = "Control";
  if (auto it = desc.find("type"); it != desc.end() && it->is_string())
    step.type_name = it->get<std::string>();
  const Json* cls = own_class;
  if (auto it = desc.find("class"); it != desc.end()) cls = &*it;
  if (cls && cls->is_string()) {
    step.cls_name = cls->get<std::string>();
    step.cls = reg.find_class(step.cls_name);
    if (!step.cls) return false;
  }
  step.type = reg.find_type(step.type_name);
  if (!step.type) return false;
  if (auto it = desc.find("name"); it != desc.end() && it->is_string()) {
    step.named = true;
    step.name = it->get<std::string>();
  }
  const Json* tun = own_tunables;
  if (!tun)
    if (auto it = desc.find("tunables"); it != desc.end()) tun = &*it;
  if (tun && tun->is_object()) step.tunables = std::make_shared<const Json>(*tun);
  if (auto it = desc.find("props"); it != desc.end()) {
    if (!it->is_object()) return false;
    for (auto& [k, v] : it->items()) step.props.emplace_back(k, v);
  }
  if (auto it = desc.find("children"); it != desc.end()) {
    if (!it->is_array()) return false;
    step.children.resize(it->size());
    for (size_t i = 0; i < it->size(); ++i)
      if (!plan_step((*it)[i], nullptr, nullptr, depth + 1, step.children[i])) return false;
  }
  return true;
}

std::shared_ptr<const LayoutPlan> make_plan(const Json& doc) {
  auto plan = std::make_shared<LayoutPlan>();
  plan->registry_generation = LayoutRegistry::instance().generation();
  if (!doc.is_object()) return plan;
  auto root_it = doc.find("root");
  if (root_it == doc.end() || !root_it->is_object()) return plan;
  const Json* cls = nullptr;
  if (auto it = doc.find("class"); it != doc.end()) cls = &*it;
  Json merged;
  const Json* tun = root_tunables(doc, *root_it, merged);
  plan->usable = plan_step(*root_it, cls, tun, 1, plan->root);
  if (!plan->usable) plan->root = {};
  return plan;
}

std::unique_ptr<Node> instance_step(const LayoutPlan::Step& step, const Place& at,
                                    const std::string& source) {
  std::unique_ptr<Node> node;
  if (step.cls) {
    node = (*step.cls)();
    if (!node) warn_unknown_class(source, at, step.cls_name);
  }
  if (!node) {
    node = (*step.type)();
    if (!node) {
      warn_unknown_type(source, at, step.type_name);
      node = std::make_unique<Control>();
    }
  }
  if (step.named) node->set_name(step.name);
  const Place here{at.parent, at.index, node.get()};
  if (step.tunables) {
    if (node->tunables().is_object())
      set_layout_tunables(*node, *step.tunables);
    else
      node->set_tunables(step.tunables);
  }
  for (auto& [k, v] : step.props)
    if (!node->set_property(k, v)) warn_bad_property(source, here, k);
  int i = 0;
  for (auto& c : step.children)
    if (auto child = instance_step(c, Place{&here, i++}, source)) node->add_child(std::move(child));
  return node;
}

}  // namespace

std::vector<std::string> layout_picture_paths(const Json& doc) {
  std::vector<std::string> out;
  collect_pictures(doc, out);
  return out;
}

std::shared_ptr<LayoutPackage> load_layout_package(std::string_view path,
                                                   const std::function<void(float)>& progress) {
  std::string file = layout_file(path);
  std::string text;
  if (!read_file(file, text)) {
    log::warn("layout " + std::string(path) + ": cannot read " + file);
    return nullptr;
  }
  Json doc = parse_layout_text(text);
  if (doc.is_discarded() || !doc.is_object()) {
    log::warn("layout " + std::string(path) + ": not valid layout JSON");
    return nullptr;
  }
  auto pkg = std::make_shared<LayoutPackage>();
  pkg->path = std::string(path);
  auto pictures = layout_picture_paths(doc);
  if (progress) progress(0.05f);
  for (size_t i = 0; i < pictures.size(); ++i) {
    pkg->textures.push_back(TextureCache::instance().get(pictures[i]));
    if (progress) progress(0.05f + 0.95f * static_cast<float>(i + 1) / pictures.size());
  }
  pkg->doc = std::move(doc);
  if (progress) progress(1.0f);
  return pkg;
}

std::unique_ptr<Node> instance_layout_json(const Json& doc, std::string_view source) {
  BuildStack stack;
  return instance_json(doc, source, stack);
}

std::unique_ptr<Node> instance_package(const LayoutPackage& package) {
  // Worked out at the first instance and again after a factory is registered.
  if (!package.plan || package.plan->registry_generation != LayoutRegistry::instance().generation())
    package.plan = make_plan(package.doc);
  if (!package.plan->usable) return instance_layout_json(package.doc, package.path);
  return instance_step(package.plan->root, Place{}, package.path);
}

std::unique_ptr<Node> instance_layout(std::string_view path) {
  BuildStack stack;
  return instance_file(path, stack);
}

}  // namespace eng
