// The save file: one JSON object sealed under the build's passphrase in the
// per-user data directory. Every reader opens it here; only the main screen
// writes it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/node.h"

namespace eng::files {
class FileSystemOps;
}

namespace 存档 {

inline constexpr std::string_view 文件名 = "挖矿存档.json";

// Empty when there is no data directory (persistence is off then).
std::string 存档路径();

// The whole text of the save: sealed, or a plain legacy file (first byte
// '{'). None when the file is missing or cannot be read or opened.
std::optional<std::string> 打开读(std::string_view 路径);

enum class 读到 {
  没有,    // no file: a new player
  读不出,  // a file that is not a save we can open: counts as none
  有,
};
struct 读档结果 {
  读到 状态 = 读到::没有;
  eng::Json 对象 = eng::Json::object();  // always an object
};
读档结果 读(std::string_view 路径);
// The object, or an empty one: for readers that only decorate themselves.
eng::Json 读对象(std::string_view 路径);

// Seals and writes through path + ".new" and an atomic rename over the old
// file; true when the file at path now holds the object. On any failure the
// old file is left as it was.
bool 保存(std::string_view 路径, const eng::Json& 对象);
// The screen saves through here: the write happens on one writer thread, so
// a slow disk never stalls a frame. Only the newest state waits; an older one
// not yet written is superseded. Reading, resetting and quitting wait first.
void 排队保存(std::string 路径, eng::Json 对象);
void 等写完();

// An unreadable save is about to be replaced by a fresh game: keep a copy of
// it beside (path + ".坏", or ".坏.1" … when that name holds something else),
// so a file sealed under another passphrase or damaged is never simply lost.
bool 留底(std::string_view 路径);

// Integer coercion of loaded values: integer as is, real truncated toward
// zero, integer numeral text by value, anything else the fallback.
int64_t _整数(const eng::Json* 值, int64_t 后备 = 0);

// Tests make single steps of the write fail through this; null = real calls.
// Returns the previous one.
eng::files::FileSystemOps* 换文件操作(eng::files::FileSystemOps* 操作);

}  // namespace 存档
