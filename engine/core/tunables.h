// Reads a layout's tunables into typed fields once. Every key asked for is
// known; when the reader is done it warns about keys nobody asked for (a typo
// in a layout would otherwise be silently ignored) and about values of the
// wrong type (the default stays).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.h"

namespace eng {

class TunableReader {
 public:
  TunableReader(const Json& tunables, std::string owner);
  ~TunableReader();
  TunableReader(const TunableReader&) = delete;
  TunableReader& operator=(const TunableReader&) = delete;

  void read(std::string_view key, double& value);
  void read(std::string_view key, int& value);
  void read(std::string_view key, bool& value);
  void read(std::string_view key, std::string& value);
  void read(std::string_view key, Vec2& value);  // [x, y]
  // Marks a key as known when its value is read some other way.
  const Json* raw(std::string_view key);

 private:
  const Json* find(std::string_view key);
  void wrong_type(std::string_view key);

  const Json& tunables_;
  std::string owner_;
  // A class reads a handful of keys: a list beats a tree here.
  std::vector<std::string> known_;
};

}  // namespace eng
