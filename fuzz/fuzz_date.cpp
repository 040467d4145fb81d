// The clock's reading of a server's answer: arbitrary bytes as a Date value
// and as header lines. Nothing may crash or read past its input; a date is
// never negative, and wherever the engine's strict reader accepts a value
// the game's reads the same moment.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/http.h"
#include "游戏代码/服务/时间服务.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of exactly the input, so the sanitizer sees any read past it.
  std::string 值(reinterpret_cast<const char*>(data), size);
  const int64_t 得 = 时间服务::_解析rfc1123(值);
  if (得 < 0) std::abort();
  if (值.find('\t') == std::string::npos) {
    auto 严 = eng::http::parse_http_date(值);
    if (严 && *严 > 0 && *严 != 得) std::abort();
  }
  std::vector<std::string> 头;
  size_t i = 0;
  while (i <= 值.size()) {
    size_t j = 值.find('\n', i);
    if (j == std::string::npos) j = 值.size();
    头.push_back(值.substr(i, j - i));
    i = j + 1;
  }
  if (时间服务::_从响应头取时间(头) < 0) std::abort();
  return 0;
}
