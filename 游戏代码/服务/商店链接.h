// 商店链接: the store's pages as the phone opens them. The store client's
// own link comes first, its web page second; both are only handed to the
// system's opener, never fetched. An id counts only when it is all digits
// and a web page only when it is https, so a build setting gone wrong opens
// nothing rather than something else.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace 商店链接 {

struct 设置 {
  std::string 论坛ID, 游戏ID, 论坛网页, 游戏网页;
  static 设置 构建的();  // from the build settings
};

// Without surrounding white space.
std::string 修剪(std::string_view 文);
// The id, trimmed, when it is all digits; else "".
std::string 数字ID(std::string_view 文);
// The address, trimmed, when it is an https page with a host; else "".
std::string 网页(std::string_view 文);
// The client's links; "" without a usable id.
std::string 论坛链接(std::string_view 论坛ID);
std::string 游戏页链接(std::string_view 游戏ID);

// Hands a link to the system and answers, on the main loop and perhaps
// seconds later, whether something took it. The system's asks off the frame
// loop; tests answer when they choose.
using 答复 = std::function<void(bool 开了)>;
using 打开器 = std::function<void(const std::string& 链接, 答复 答)>;
打开器 系统打开器();

}  // namespace 商店链接
