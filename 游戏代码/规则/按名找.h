// The one lookup every table of the game uses: rows are found by their exact
// name, in table order, the first match winning.
#pragma once

#include <iterator>
#include <string_view>

template <class 表型>
auto 按名找(const 表型& 表, std::string_view 名字) -> decltype(&*std::begin(表)) {
  for (const auto& 行 : 表)
    if (行.名字 == 名字) return &行;
  return nullptr;
}
