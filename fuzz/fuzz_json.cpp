// Arbitrary bytes into the no-throw JSON parser and readers. Whatever
// parses must dump and parse again; no input may throw, crash or recurse
// the stack away.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/services/json.h"

namespace {

void walk(const eng::Json& v, int depth) {
  namespace json = eng::json;
  (void)json::to_integer(&v, 1);
  (void)json::truncate_number(&v, 1);
  (void)json::to_real(&v, 1.0);
  (void)json::to_bool(&v, true);
  (void)json::to_text(&v, "x");
  (void)json::find(&v, "金币");
  if (v.is_number()) (void)json::saturating_int64(v.get<double>());
  if (depth > json::kMaxDepth + 1) std::abort();
  if (v.is_object() || v.is_array())
    for (const auto& child : v) walk(child, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)eng::json::parse_integer(text);
  auto doc = eng::json::parse(text);
  if (!doc) return 0;
  walk(*doc, 0);
  std::string out = eng::json::dump(*doc);
  if (!eng::json::parse(out)) std::abort();
  return 0;
}
