/*
 * Turns the build's store IDs and page addresses into links and hands links to the system's
 * opener. Each text is trimmed and checked first, and whatever fails the check comes back as an
 * empty string, which means there is no link. The opener's answer arrives through a callback.
 */
#include "游戏代码/服务/商店链接.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/services/os.h"
#include "游戏代码/服务/构建设置.h"

namespace 商店链接 {

设置 设置::构建的() {
  return {构建设置::Ozvik论坛ID(), 构建设置::商店游戏ID(), 构建设置::论坛网页(),
          构建设置::游戏网页()};
}

std::string 修剪(std::string_view 文) {
  auto 空白 = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!文.empty() && 空白(文.front())) 文.remove_prefix(1);
  while (!文.empty() && 空白(文.back())) 文.remove_suffix(1);
  return std::string(文);
}

std::string 数字ID(std::string_view 文) {
  std::string id = 修剪(文);
  if (id.empty() || !std::all_of(id.begin(), id.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return {};
  return id;
}

std::string 网页(std::string_view 文) {
  std::string 址 = 修剪(文);
  constexpr std::string_view 头 = "https://";
  if (址.size() <= 头.size() || 址.compare(0, 头.size(), 头) != 0) return {};
  // Nothing an opener could read as a second argument or a control.
  for (unsigned char c : 址)
    if (c <= ' ' || c == 0x7f) return {};
  if (址[头.size()] == '/') return {};
  return 址;
}

std::string 论坛链接(std::string_view 论坛ID) {
  std::string id = 数字ID(论坛ID);
  return id.empty() ? std::string() : "ozvik://openforumdetail?forumId=" + id;
}

std::string 游戏页链接(std::string_view 游戏ID) {
  std::string id = 数字ID(游戏ID);
  return id.empty() ? std::string() : "ozvik://openTopic?type=gamedetail&gameId=" + id;
}

打开器 系统打开器() {
  return [](const std::string& 链接, 答复 答) {
    // The link is captured by value because the answer can come after this call has returned.
    eng::os::open_url_async(链接, [链接, 答 = std::move(答)](bool 开了, std::string 错) {
      if (!开了) eng::log::info("[手机] 没打开 " + 链接 + "：" + 错);
      if (答) 答(开了);
    });
  };
}

}  // namespace 商店链接
