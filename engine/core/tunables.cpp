/*
 * Fills the caller's variables from a JSON object, leaving a variable as it was when its key is
 * absent or its value does not fit, so the value held before the call is the default. Each lookup
 * goes through find(), which also notes the key, and the destructor checks the object's keys
 * against those notes. All reads must therefore come before the reader is destroyed.
 */
#include "engine/core/tunables.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/log.h"

namespace eng {

// The JSON is held by reference and read again in the destructor, so it must outlive the reader.
TunableReader::TunableReader(const Json& tunables, std::string owner)
    : tunables_(tunables), owner_(std::move(owner)) {}

TunableReader::~TunableReader() {
  if (!tunables_.is_object()) return;
  for (auto it = tunables_.begin(); it != tunables_.end(); ++it)
    if (std::find(known_.begin(), known_.end(), it.key()) == known_.end())
      log::warn(owner_ + ": unknown tunable \"" + it.key() + "\" (ignored)");
}

const Json* TunableReader::find(std::string_view key) {
  // Noted before the lookup, so an absent or badly typed key still counts as known.
  if (std::find(known_.begin(), known_.end(), key) == known_.end()) known_.emplace_back(key);
  if (!tunables_.is_object()) return nullptr;
  auto it = tunables_.find(key);
  return it == tunables_.end() ? nullptr : &*it;
}

const Json* TunableReader::raw(std::string_view key) { return find(key); }

void TunableReader::wrong_type(std::string_view key) {
  log::warn(owner_ + ": tunable \"" + std::string(key) + "\" has the wrong type (default kept)");
}

void TunableReader::read(std::string_view key, double& value) {
  const Json* v = find(key);
  if (!v) return;
  if (v->is_number() && std::isfinite(v->get<double>()))
    value = v->get<double>();
  else
    wrong_type(key);
}

void TunableReader::read(std::string_view key, int& value) {
  const Json* v = find(key);
  if (!v) return;
  // NaN stands in for a non-number, so one test rejects both. The range is checked before the
  // cast, which is undefined outside int; fractions are cut toward zero, 2.9 to 2 and -2.9 to -2.
  double d = v->is_number() ? v->get<double>() : std::nan("");
  if (std::isfinite(d) && d >= std::numeric_limits<int>::min() &&
      d <= std::numeric_limits<int>::max())
    value = static_cast<int>(d);
  else
    wrong_type(key);
}

void TunableReader::read(std::string_view key, bool& value) {
  const Json* v = find(key);
  if (!v) return;
  if (v->is_boolean())
    value = v->get<bool>();
  else
    wrong_type(key);
}

void TunableReader::read(std::string_view key, std::string& value) {
  const Json* v = find(key);
  if (!v) return;
  if (v->is_string())
    value = v->get<std::string>();
  else
    wrong_type(key);
}

void TunableReader::read(std::string_view key, Vec2& value) {
  const Json* v = find(key);
  if (!v) return;
  if (v->is_array() && v->size() == 2 && (*v)[0].is_number() && (*v)[1].is_number())
    value = {(*v)[0].get<float>(), (*v)[1].get<float>()};
  else
    wrong_type(key);
}

}  // namespace eng
