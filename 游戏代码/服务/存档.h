// The save file: one JSON object sealed under the build's passphrase in the
// per-user data directory. Every reader opens it here; only the main screen
// writes it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
// The same from bytes already read (a plain legacy save or a sealed one);
// the path only names the file in warnings.
读档结果 解开(std::string_view 字节, std::string_view 路径);
// The object, or an empty one: for readers that only decorate themselves.
eng::Json 读对象(std::string_view 路径);

// Seals and writes through path + ".new" and an atomic rename over the old
// file; true when the file at path now holds the object. On any failure the
// old file is left as it was, and 原因 (when given) says why in plain words.
// An empty path (no data folder could be made) is such a failure.
bool 保存(std::string_view 路径, const eng::Json& 对象, std::string* 原因 = nullptr);
// A save as the screen hands it over: the text of each top-level entry
// ("key":value, in the object's order), so that a section that did not
// change is shared with the saves before instead of copied or written again.
struct 存档文 {
  std::vector<std::shared_ptr<const std::string>> 段;
  int64_t 金币 = 0;  // for the harness's journal
};
// The object's text, as eng::json::dump writes it.
std::string 合起来(const 存档文& 文);
// The screen saves through here: the write happens on one writer thread, so
// a slow disk never stalls a frame. Only the newest state waits; an older one
// not yet written is superseded. Reading, resetting and quitting wait first.
void 排队保存(std::string 路径, 存档文 文);
void 等写完();

// The player must hear when saving stops working and when it works again:
// the writer hands each change of its outcome to the main thread (through
// eng::MainQueue), where 听 is called with the reason in plain words. Setting
// a listener starts from "saving works", so a new screen tells afresh; a
// change meant for an earlier listener is dropped.
using 写入变化 = std::function<void(bool 能存, const std::string& 原因)>;
void 听写入变化(写入变化 听);

// For the kill harness (tools/kill): every write the writer begins and ends
// is appended to this file as "begin HASH COINS" / "end HASH COINS ok|fail",
// HASH being 写入指纹 of the plain text sealed. Empty turns it off (the
// default).
void 记下写入到(const std::string& 文件);
uint64_t 写入指纹(std::string_view 明文);

// An unreadable save is about to be replaced by a fresh game: keep a copy of
// it beside (path + ".坏", or ".坏.1" … when that name holds something else),
// so a file sealed under another passphrase or damaged is never simply lost.
// The copy is written durably, private like the save. 新留 (when given) says
// whether a copy was made now rather than found from before.
bool 留底(std::string_view 路径, bool* 新留 = nullptr);

// Integer coercion of loaded values: integer as is, real truncated toward
// zero, integer numeral text by value, anything else the fallback.
int64_t _整数(const eng::Json* 值, int64_t 后备 = 0);

// The coercions and clamps of loading, shared by every reader of the save
// (the main screen's subsystems, the start and loading screens), so what a
// screen shows is what the game will load.
int 读层数(const eng::Json& 存档);      // 1..楼层表::总层数, else 1
int64_t 读金币(const eng::Json& 存档);  // 0..2^53 − 1
int 读转生(const eng::Json& 存档);      // ≥ 0
bool 读开关(const eng::Json* 值);       // booleans only, else false
// Assistants hired, 0..最多助手: older files kept a yes/no (1 or 0).
inline constexpr int 最多助手 = 99;
int 读助手数(const eng::Json& 存档);
// A boolean as it is, a number by being other than 0, anything else false.
bool 读真假(const eng::Json* 值);

// A volume setting: a number clamped to 0..1; anything else the fallback.
double 读音量(const eng::Json* 值, double 后备);

// --- moving a save to another device ---
// One line of text: this prefix (the game and the code's format), then the
// sealed save in base64. It holds nothing but what the save file holds.
inline constexpr std::string_view 导出前缀 = "kuangdong1:";
// None only when sealing fails.
std::optional<std::string> 导出码(const eng::Json& 对象);
// Opens a code as loading opens the file; 有 only for a sealed save object.
// Spaces and line breaks around it are ignored.
读档结果 读导出码(std::string_view 码);
// Puts an imported save in place: the current file is kept beside (path +
// ".导入前", durably), then the new one is written durably. False, with the
// old file untouched, when either fails.
bool 换入(std::string_view 路径, const eng::Json& 对象, std::string* 原因 = nullptr);
inline constexpr std::string_view 导入前后缀 = ".导入前";

// Tests make single steps of the write fail through this; null = real calls.
// Returns the previous one.
eng::files::FileSystemOps* 换文件操作(eng::files::FileSystemOps* 操作);

}  // namespace 存档
