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
  for (auto& [n, f] : types_)
    if (n == name) {
      f = std::move(factory);
      return;
    }
  types_.emplace_back(std::move(name), std::move(factory));
}

void LayoutRegistry::register_class(std::string name, NodeFactory factory) {
  for (auto& [n, f] : classes_)
    if (n == name) {
      f = std::move(factory);
      return;
    }
  classes_.emplace_back(std::move(name), std::move(factory));
}

bool LayoutRegistry::has_type(std::string_view name) const {
  for (auto& [n, f] : types_)
    if (n == name) return true;
  return false;
}

bool LayoutRegistry::has_class(std::string_view name) const {
  for (auto& [n, f] : classes_)
    if (n == name) return true;
  return false;
}

std::unique_ptr<Node> LayoutRegistry::make_type(std::string_view name) const {
  for (auto& [n, f] : types_)
    if (n == name) return f();
  return nullptr;
}

std::unique_ptr<Node> LayoutRegistry::make_class(std::string_view name) const {
  for (auto& [n, f] : classes_)
    if (n == name) return f();
  return nullptr;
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

  std::unique_ptr<Node> build(const Json& desc, const std::string& where) {
    const Json* own_class = root_class;
    const Json* own_tunables = root_tunables;
    root_class = root_tunables = nullptr;
    if (!desc.is_object()) {
      log::warn("layout " + source + ": " + where + " is not an object; skipped");
      return nullptr;
    }
    if (++stack.depth > 64) {
      --stack.depth;
      log::warn("layout " + source + ": nesting too deep at " + where);
      return nullptr;
    }
    std::unique_ptr<Node> node;
    if (auto it = desc.find("layout"); it != desc.end()) {
      if (!it->is_string()) {
        log::warn("layout " + source + ": " + where + ": \"layout\" must be a path");
      } else if (std::string loop = loop_through(it->get<std::string>()); !loop.empty()) {
        log::warn("layout " + source + ": " + where + ": include loop " + loop +
                  "; include skipped");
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
        if (!node)
          log::warn("layout " + source + ": " + where + ": unknown class \"" +
                    cls->get<std::string>() + "\"; using its type");
      }
    }
    if (!node) {
      node = LayoutRegistry::instance().make_type(type);
      if (!node) {
        log::warn("layout " + source + ": " + where + ": unknown type \"" + type +
                  "\"; using Control");
        node = std::make_unique<Control>();
      }
    }
    if (auto it = desc.find("name"); it != desc.end() && it->is_string())
      node->set_name(it->get<std::string>());
    std::string here = where + "/" + node->name();
    const Json* tun = own_tunables;
    if (!tun)
      if (auto it = desc.find("tunables"); it != desc.end()) tun = &*it;
    if (tun && tun->is_object()) {
      Json merged = node->tunables().is_object() ? node->tunables() : Json::object();
      for (auto& [k, v] : tun->items()) merged[k] = v;
      node->set_tunables(std::move(merged));
    }
    if (auto it = desc.find("props"); it != desc.end()) {
      if (!it->is_object()) {
        log::warn("layout " + source + ": " + here + ": \"props\" must be an object");
      } else {
        for (auto& [k, v] : it->items())
          if (!node->set_property(k, v))
            log::warn("layout " + source + ": " + here + ": property \"" + k +
                      "\" unknown or of the wrong type; skipped");
      }
    }
    if (auto it = desc.find("children"); it != desc.end()) {
      if (!it->is_array()) {
        log::warn("layout " + source + ": " + here + ": \"children\" must be a list");
      } else {
        int i = 0;
        for (auto& c : *it) {
          auto child = build(c, here + "[" + std::to_string(i++) + "]");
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

std::unique_ptr<Node> instance_json(const Json& doc, std::string_view source, BuildStack& stack) {
  if (!doc.is_object()) {
    log::warn("layout " + std::string(source) + ": not a layout object");
    return nullptr;
  }
  auto root_it = doc.find("root");
  if (root_it == doc.end() || !root_it->is_object()) {
    log::warn("layout " + std::string(source) + ": no \"root\" node");
    return nullptr;
  }
  const Json& root_desc = *root_it;
  Builder b{std::string(source), stack};
  if (auto it = doc.find("class"); it != doc.end()) b.root_class = &*it;
  Json merged;
  if (auto it = doc.find("tunables"); it != doc.end() && it->is_object()) {
    if (auto r = root_desc.find("tunables"); r != root_desc.end() && r->is_object()) {
      merged = *it;
      for (auto& [k, v] : r->items()) merged[k] = v;
      b.root_tunables = &merged;
    } else {
      b.root_tunables = &*it;
    }
  }
  stack.files.push_back(layout_file(source));
  auto node = b.build(root_desc, "");
  stack.files.pop_back();
  return node;
}

std::unique_ptr<Node> instance_file(std::string_view path, BuildStack& stack) {
  auto pkg = load_layout_package(path);
  if (!pkg) return nullptr;
  return instance_json(pkg->doc, pkg->path, stack);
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
  return instance_layout_json(package.doc, package.path);
}

std::unique_ptr<Node> instance_layout(std::string_view path) {
  BuildStack stack;
  return instance_file(path, stack);
}

}  // namespace eng
