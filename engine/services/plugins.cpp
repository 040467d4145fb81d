/*
 * Holds the process-wide set of optional platform plugins: an empty slot means absent, and an
 * unknown name is reported as absent too.
 */
#include "engine/services/plugins.h"

namespace eng::plugins {

Registry& Registry::instance() {
  static Registry r;
  return r;
}

bool Registry::has(std::string_view name) const {
  if (name == kStoreLogin) return login_ != nullptr;
  if (name == kStoreFeatures) return features_ != nullptr;
  if (name == kAds) return ads_ != nullptr;
  return false;
}

void Registry::clear() {
  login_.reset();
  features_.reset();
  ads_.reset();
}

}  // namespace eng::plugins
