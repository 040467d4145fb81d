/*
 * Keeps a clock corrected by a server: the Date header of an https response, minus the local time,
 * becomes an offset that 现在是 adds to the local clock. 校准 sends the request, _收到 checks the answer
 * and has the header parsed, and each outcome ends in _收尾, which announces it. A failure leaves
 * the offset as it was, so a loaded one stays in use.
 */
#include "游戏代码/服务/时间服务.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/tree.h"
#include "engine/services/http.h"
#include "engine/services/settings.h"

namespace {

std::string_view 去空白(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::string 小写(std::string_view s) {
  std::string 出(s);
  for (char& c : 出)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return 出;
}

// The leading whole number of a piece, 0 when it starts with none. At most
// nine digits count, so nothing overflows whatever the server sends.
int64_t 整数值(std::string_view s) {
  size_t i = 0;
  bool 负 = false;
  // The index moves past a sign only when one is present: "-5" gives -5, "08" gives 8 and "12abc"
  // gives 12.
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) 负 = s[i++] == '-';
  int64_t v = 0;
  for (int n = 0; i < s.size() && n < 9 && s[i] >= '0' && s[i] <= '9'; ++i, ++n)
    v = v * 10 + (s[i] - '0');
  return 负 ? -v : v;
}

std::vector<std::string_view> 切开(std::string_view s, char 分) {
  std::vector<std::string_view> 出;
  size_t i = 0;
  // The <= keeps the last piece even when it is empty: "a," gives "a" and "", and an empty text
  // gives one empty piece.
  while (i <= s.size()) {
    size_t j = s.find(分, i);
    if (j == std::string_view::npos) j = s.size();
    出.push_back(s.substr(i, j - i));
    i = j + 1;
  }
  return 出;
}

}  // namespace

时间服务::时间服务() : 校准地址(eng::settings::calibration_url()) { set_name(服务名); }

时间服务* 时间服务::找(const eng::Node* 谁) {
  const eng::SceneTree* t = 谁 ? 谁->tree() : nullptr;
  return t ? dynamic_cast<时间服务*>(t->service(服务名)) : nullptr;
}

int64_t 时间服务::现在是() const { return eng::clock::unix_whole_seconds() + _偏移; }

void 时间服务::载入偏移(int64_t 偏移) {
  // A loaded offset never replaces a measured one, even if loading happens after calibration.
  if (!_已校准) _偏移 = 偏移;
}

void 时间服务::校准() {
  // Only a server whose certificate is checked may set the clock.
  int 码 = eng::http::kUnsupportedProtocol;
  if (校准地址.rfind("https://", 0) == 0)
    码 = eng::http::get(this, 校准地址, 超时秒,
                        [this](const eng::http::Response& 答) { _收到(答); });
  if (码 != eng::http::kOk) {
    eng::log::warn("时间校准：请求发不出去（错误码 " + std::to_string(码) + "），这次用本地时间");
    _收尾(false);
  }
}

void 时间服务::_收到(const eng::http::Response& 答) {
  // A 304 is as good as a 200 because only the headers are used, not the body.
  if (答.result != eng::http::kOk || (答.status != 200 && 答.status != 304)) {
    eng::log::warn("时间校准失败：结果=" + std::to_string(答.result) +
                   " 状态=" + std::to_string(答.status) + "，这次用本地时间");
    return _收尾(false);
  }
  int64_t 服务器 = _从响应头取时间(答.headers);
  if (服务器 <= 0) {
    eng::log::warn("时间校准：响应头里没有可用 Date，这次用本地时间");
    return _收尾(false);
  }
  // Positive when the server is ahead: server 1000 and local 990 give 10, which 现在是 then adds.
  _偏移 = 服务器 - eng::clock::unix_whole_seconds();
  _已校准 = true;
  eng::log::info("[时间] 校准成功，服务器比本地快 " + std::to_string(_偏移) + " 秒");
  _收尾(true);
}

void 时间服务::_收尾(bool 成功) {
  // Only the first outcome is announced; later ones stop here while the flag is set.
  if (_校准已结束) return;
  _校准已结束 = true;
  校准完了.emit(成功);
}

int64_t 时间服务::_从响应头取时间(const std::vector<std::string>& 头) {
  for (const std::string& 行 : 头) {
    // Splits at the first colon only, since the time in the value has colons too.
    size_t 冒号 = 行.find(':');
    if (冒号 == std::string::npos) continue;
    std::string_view v(行);
    if (小写(去空白(v.substr(0, 冒号))) != "date") continue;
    return _解析rfc1123(去空白(v.substr(冒号 + 1)));
  }
  return 0;
}

int64_t 时间服务::_解析rfc1123(std::string_view 值) {
  std::vector<std::string_view> 块;
  // "Sun, 06 Nov 1994 08:49:37 GMT" becomes Sun, 06, Nov, 1994, 08:49:37, GMT; dropping empty
  // pieces keeps the day at index 1 and the time at index 4.
  for (std::string_view 段 : 切开(值, ' '))
    for (std::string_view 小段 : 切开(段, ','))
      if (!小段.empty()) 块.push_back(小段);
  if (块.size() < 5) return 0;
  static constexpr std::array<std::string_view, 12> 月名{"jan", "feb", "mar", "apr", "may", "jun",
                                                         "jul", "aug", "sep", "oct", "nov", "dec"};
  const int64_t 日 = 整数值(块[1]);
  const std::string 月字 = 小写(块[2]);
  int 月 = 0;
  for (size_t i = 0; i < 月名.size(); ++i)
    if (月字 == 月名[i]) 月 = static_cast<int>(i) + 1;
  const int64_t 年 = 整数值(块[3]);
  std::vector<std::string_view> 时分秒 = 切开(块[4], ':');
  if (时分秒.size() < 3) return 0;
  if (日 <= 0 || 月 == 0 || 年 < 1970) return 0;
  const int64_t 时 = 整数值(时分秒[0]), 分 = 整数值(时分秒[1]), 秒 = 整数值(时分秒[2]);
  // Second 60 is let through because a leap second is written that way.
  if (时 < 0 || 时 > 23 || 分 < 0 || 分 > 59 || 秒 < 0 || 秒 > 60) return 0;
  // A day past its month's end (a malformed header) runs on into the next.
  auto t = eng::http::utc_to_unix(static_cast<int>(年), 月, static_cast<int>(日),
                                  static_cast<int>(时), static_cast<int>(分), static_cast<int>(秒));
  // Zero stands for no usable time, which _收到 treats as a failure.
  return t && *t > 0 ? *t : 0;
}
