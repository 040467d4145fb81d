// Arbitrary bytes as a layout document: parse, instance, add to a tree, run
// a frame and tear down. Warnings are expected; crashes and leaks are not.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/layout.h"
#include "engine/core/log.h"
#include "engine/core/tree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    eng::log::set_sink([](eng::log::Level, std::string_view) {});
    return true;
  }();
  (void)quiet;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  eng::Json doc = eng::parse_layout_text(text);
  if (doc.is_discarded()) return 0;
  eng::SceneTree tree;
  if (auto n = eng::instance_layout_json(doc, "fuzz")) {
    tree.root()->add_child(std::move(n));
    tree.frame(1.0 / 60);
  }
  return 0;
}
