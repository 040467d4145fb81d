#include "游戏代码/服务/存档.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/main_queue.h"
#include "engine/core/threads.h"
#include "engine/services/base64.h"
#include "engine/services/durable.h"
#include "engine/services/files.h"
#include "engine/services/json.h"
#include "engine/services/sealed.h"
#include "engine/services/settings.h"
#include "游戏代码/规则/楼层表.h"
#include "游戏代码/规则/金币算术.h"

namespace 存档 {
namespace {

eng::files::FileSystemOps* g_操作 = nullptr;

// Passes every call on and remembers which step failed first, so a failed
// rename (the new content was complete) is told apart from a failed write.
class 记步骤 : public eng::files::FileSystemOps {
 public:
  enum class 步 { 无, 写, 换名 };
  explicit 记步骤(eng::files::FileSystemOps& 里) : 里_(里) {}
  步 失败在 = 步::无;
  int 错码 = 0;  // errno of that first failure

  FILE* open_for_write(const char* p) override {
    FILE* f = 里_.open_for_write(p);
    记(f != nullptr, 步::写);
    return f;
  }
  size_t write(FILE* f, const void* d, size_t n) override {
    size_t r = 里_.write(f, d, n);
    记(r == n, 步::写);
    return r;
  }
  int flush(FILE* f) override { return 码(里_.flush(f), 步::写); }
  int sync(FILE* f) override { return 码(里_.sync(f), 步::写); }
  int close(FILE* f) override { return 码(里_.close(f), 步::写); }
  int rename(const char* a, const char* b) override { return 码(里_.rename(a, b), 步::换名); }
  int remove(const char* p) override { return 里_.remove(p); }
  int sync_dir(const char* d) override { return 里_.sync_dir(d); }

 private:
  bool 记(bool 成, 步 s) {
    if (!成 && 失败在 == 步::无) {
      失败在 = s;
      错码 = errno;
    }
    return 成;
  }
  int 码(int rc, 步 s) {
    记(rc == 0, s);
    return rc;
  }
  eng::files::FileSystemOps& 里_;
};

// Last resort when the rename cannot replace the file: write the new bytes in
// place, but only keep them if they read back whole; otherwise put the old
// bytes back, so a half-done copy never leaves the player without a save.
bool 直接拷贝(const std::string& 路径, const std::string& 字节) {
  std::string 旧;
  bool 有旧 = eng::files::exists(路径) && eng::files::read_all(路径, 旧);
  std::string 错, 回读;
  if (eng::files::write_all(路径, 字节, &错) && eng::files::read_all(路径, 回读) && 回读 == 字节)
    return true;
  if (错.empty()) 错 = "回读不一致";
  eng::log::warn("存档写入失败：" + 路径 + "（" + 错 + "）");
  if (有旧) eng::files::write_all(路径, 旧);
  return false;
}

// What the player reads when a save did not reach the disk.
std::string 白话(int 错码) {
  switch (错码) {
    case ENOSPC:
    case EDQUOT:
      return "磁盘满了";
    case EROFS:
      return "存档所在的盘只能读不能写";
    case EACCES:
    case EPERM:
      return "没有权限写存档文件夹";
    case ENOENT:
    case ENOTDIR:
      return "存档文件夹不见了";
    case ENODATA:  // the browser's stored saves were not read: not copied over
      return "旧存档读不出来，没有动它";
    case EIO:
      return "磁盘读写出错";
    default:
      return "文件写不进去";
  }
}

}  // namespace

std::string 存档路径() { return eng::files::user_path(文件名); }

std::optional<std::string> 打开读(std::string_view 路径) {
  等写完();
  if (路径.empty() || !eng::files::exists(路径)) return std::nullopt;
  std::string 字节, 错;
  if (!eng::files::read_all(路径, 字节, &错)) {
    eng::log::warn("存档读不出来（" + 错 + "）：" + std::string(路径));
    return std::nullopt;
  }
  if (!字节.empty() && 字节[0] == '{') {
    eng::log::warn("读到的是明文老存档，下次存盘就会加密：" + std::string(路径));
    return 字节;
  }
  std::string 明文;
  if (!eng::sealed::open(eng::settings::save_passphrase(), 字节, 明文)) {
    eng::log::warn("存档解不开（文件坏了，或者密码换过）：" + std::string(路径));
    return std::nullopt;
  }
  return 明文;
}

读档结果 读(std::string_view 路径) {
  等写完();
  读档结果 r;
  if (路径.empty() || !eng::files::exists(路径)) return r;
  std::string 字节, 错;
  if (!eng::files::read_all(路径, 字节, &错)) {
    eng::log::warn("存档读不出来（" + 错 + "）：" + std::string(路径));
    r.状态 = 读到::读不出;
    return r;
  }
  return 解开(字节, 路径);
}

读档结果 解开(std::string_view 字节, std::string_view 路径) {
  读档结果 r;
  r.状态 = 读到::读不出;
  std::string 明文;
  if (!字节.empty() && 字节[0] == '{') {
    eng::log::warn("读到的是明文老存档，下次存盘就会加密：" + std::string(路径));
    明文 = 字节;
  } else if (!eng::sealed::open(eng::settings::save_passphrase(), 字节, 明文)) {
    eng::log::warn("存档解不开（文件坏了，或者密码换过）：" + std::string(路径));
    return r;
  }
  auto v = eng::json::parse(明文);
  if (!v || !v->is_object()) {
    eng::log::warn("存档里不是 JSON 对象：" + std::string(路径));
    return r;
  }
  r.状态 = 读到::有;
  r.对象 = std::move(*v);
  return r;
}

eng::Json 读对象(std::string_view 路径) { return 读(路径).对象; }

namespace {
bool 保存明文(const std::string& 路径, const std::string& 明文, std::string* 原因);
}

bool 保存(std::string_view 路径, const eng::Json& 对象, std::string* 原因) {
  return 保存明文(std::string(路径), eng::json::dump(对象), 原因);
}

namespace {
bool 保存明文(const std::string& 路径, const std::string& 明文, std::string* 原因) {
  if (路径.empty()) {
    // No data folder could be had (already warned where it was looked for).
    if (原因) *原因 = "存档文件夹建不起来";
    return false;
  }
  const std::string 临时 = 路径 + ".new";
  std::string 字节;
  if (!eng::sealed::seal(eng::settings::save_passphrase(), 明文, 字节)) {
    eng::log::warn("存档写入失败：" + 临时 + "（encryption unavailable）");
    if (原因) *原因 = "加密用不了";
    return false;
  }
  记步骤 步骤(g_操作 ? *g_操作 : eng::files::FileSystemOps::real());
  std::string 错;
  // Written, synced, then renamed over the old file in one step: the old
  // save stays whole until the new one is complete.
  if (eng::files::durable_write(路径, 字节, &错, &步骤)) return true;
  if (步骤.失败在 != 记步骤::步::换名) {
    eng::log::warn("存档写入失败：" + 临时 + "（" + 错 + "）");
    if (原因) *原因 = 白话(步骤.错码);
    return false;
  }
  eng::log::warn("存档换名失败（" + 错 + "），退回直接拷贝");
  if (直接拷贝(路径, 字节)) return true;
  if (原因) *原因 = 白话(步骤.错码);
  return false;
}
}  // namespace

bool 留底(std::string_view 路径v, bool* 新留) {
  if (新留) *新留 = false;
  const std::string 路径(路径v);
  std::string 原;
  if (!eng::files::exists(路径) || !eng::files::read_all(路径, 原)) return false;
  for (int i = 0; i < 100; ++i) {
    std::string 底 = 路径 + ".坏" + (i ? "." + std::to_string(i) : std::string());
    std::string 已有;
    if (eng::files::exists(底)) {
      if (eng::files::read_all(底, 已有) && 已有 == 原) return true;
      continue;
    }
    std::string 错;
    // The player's only copy of what they had: private like the save, and
    // on the disk before the first save replaces the original.
    if (!eng::files::durable_write(底, 原, &错, g_操作)) {
      eng::log::warn("存档留底失败（" + 错 + "）：" + 底);
      return false;
    }
    eng::log::warn("读不出的存档已留底：" + 底);
    if (新留) *新留 = true;
    return true;
  }
  return false;
}

int64_t _整数(const eng::Json* 值, int64_t 后备) { return eng::json::to_integer(值, 后备); }

int 读层数(const eng::Json& 存档) {
  return static_cast<int>(
      std::clamp<int64_t>(_整数(eng::json::find(存档, "层数"), 1), 1, 楼层表::总层数));
}
int64_t 读金币(const eng::Json& 存档) {
  return std::clamp<int64_t>(_整数(eng::json::find(存档, "金币"), 0), 0, 金币算术::金币上限);
}
int 读转生(const eng::Json& 存档) {
  return static_cast<int>(std::clamp<int64_t>(_整数(eng::json::find(存档, "转生"), 0), 0,
                                              std::numeric_limits<int>::max()));
}
bool 读开关(const eng::Json* 值) { return eng::json::to_bool(值, false); }
int 读助手数(const eng::Json& 存档) {
  const eng::Json* 数 = eng::json::find(存档, "助手");
  if (数 && 数->is_boolean()) return 数->get<bool>() ? 1 : 0;
  return static_cast<int>(std::clamp<int64_t>(_整数(数, 0), 0, 最多助手));
}
bool 读真假(const eng::Json* 值) {
  if (值 && 值->is_number()) return 值->get<double>() != 0;
  return eng::json::to_bool(值, false);
}

double 读音量(const eng::Json* 值, double 后备) {
  if (!值 || !值->is_number()) return 后备;
  const double v = 值->get<double>();
  return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 后备;
}

std::optional<std::string> 导出码(const eng::Json& 对象) {
  std::string 字节;
  if (!eng::sealed::seal(eng::settings::save_passphrase(), eng::json::dump(对象), 字节))
    return std::nullopt;
  return std::string(导出前缀) + eng::base64::encode(字节);
}

读档结果 读导出码(std::string_view 码) {
  读档结果 r;
  r.状态 = 读到::读不出;
  auto 空白 = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!码.empty() && 空白(码.front())) 码.remove_prefix(1);
  while (!码.empty() && 空白(码.back())) 码.remove_suffix(1);
  if (码.empty()) {
    r.状态 = 读到::没有;
    return r;
  }
  if (!码.starts_with(导出前缀)) return r;
  码.remove_prefix(导出前缀.size());
  std::optional<std::string> 字节 = eng::base64::decode(码);
  // Only what an export makes: a plain-text save is no code.
  if (!字节 || !eng::sealed::has_magic(*字节)) return r;
  return 解开(*字节, "剪贴板里的存档码");
}

bool 换入(std::string_view 路径v, const eng::Json& 对象, std::string* 原因) {
  等写完();
  const std::string 路径(路径v);
  if (路径.empty()) {
    if (原因) *原因 = "存档文件夹建不起来";
    return false;
  }
  std::string 旧, 错;
  if (eng::files::exists(路径)) {
    if (!eng::files::read_all(路径, 旧, &错) ||
        !eng::files::durable_write(路径 + std::string(导入前后缀), 旧, &错, g_操作)) {
      eng::log::warn("导入前的存档留不下来（" + 错 + "）：" + 路径);
      if (原因) *原因 = "原来的存档留不下备份";
      return false;
    }
  }
  return 保存(路径, 对象, 原因);
}

uint64_t 写入指纹(std::string_view 明文) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : 明文) h = (h ^ c) * 1099511628211ull;
  return h;
}

eng::files::FileSystemOps* 换文件操作(eng::files::FileSystemOps* 操作) {
  // A write in flight finishes with the operations it began with: the writer
  // thread reads them while it works.
  等写完();
  auto* 旧 = g_操作;
  g_操作 = 操作;
  return 旧;
}

namespace {
class 写手 {
 public:
  // The real file operations must outlive this writer, which may still be
  // finishing a save while statics are destroyed at exit: made first, they
  // are destroyed last.
  写手() {
    (void)eng::files::FileSystemOps::real();
    eng::files::on_storage_copy([this](int 错码) { 拷贝了(错码); });
  }
  ~写手() {
    eng::files::on_storage_copy(nullptr);
    {
      std::unique_lock lock(锁_);
      停_ = true;
    }
    有活_.notify_all();
    if (线程_.joinable()) 线程_.join();
  }

  void 排队(std::string 路径, 存档文 对象) {
    {
      std::unique_lock lock(锁_);
      // A save not yet taken is superseded; the writer frees it, off the
      // frame that made the new one.
      if (待写_) 弃_.push_back(std::move(待写_->second));
      待写_.emplace(std::move(路径), std::move(对象));
      if constexpr (!eng::kHasThreads) {
        // No writer thread here: the last save a frame asked for is written
        // at the start of the next one, on the main loop.
        if (!已约_) {
          已约_ = true;
          eng::MainQueue::instance().post([this] { 写掉待写(); });
        }
        return;
      }
      if (!线程_.joinable()) 线程_ = std::thread([this] { 跑(); });
    }
    有活_.notify_one();
  }

  void 等写完() {
    if constexpr (!eng::kHasThreads) return 写掉待写();
    std::unique_lock lock(锁_);
    写完_.wait(lock, [this] { return !待写_ && !忙_; });
  }

  // Main thread.
  void 听(写入变化 f) {
    听者_ = std::move(f);
    std::unique_lock lock(锁_);
    ++届_;
    能存_ = 写成_ = 拷贝成_ = true;
  }

  // The platform's copy of a written save to its own storage (the
  // browser's): a failure there loses the save as surely as a failed write,
  // and the player hears it the same way. Main thread.
  void 拷贝了(int 错码) {
    std::unique_lock lock(锁_);
    拷贝成_ = 错码 == 0;
    if (!拷贝成_) 拷贝原因_ = 白话(错码);
    告诉();
  }

  void 记到(const std::string& 文件) {
    std::unique_lock lock(锁_);
    if (记录_ >= 0) ::close(记录_);
    记录_ =
        文件.empty() ? -1 : ::open(文件.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  }

 private:
  void 跑() {
    std::unique_lock lock(锁_);
    for (;;) {
      有活_.wait(lock, [this] { return 停_ || 待写_; });
      if (!待写_) return;  // stopping with nothing left
      写一份(lock);
    }
  }

  void 写掉待写() {
    std::unique_lock lock(锁_);
    已约_ = false;
    if (待写_) 写一份(lock);
  }

  // Takes the waiting save and writes it, with the lock held on entry and
  // exit but not while writing.
  void 写一份(std::unique_lock<std::mutex>& lock) {
    auto 活 = std::move(*待写_);
    待写_.reset();
    忙_ = true;
    const int 记录 = 记录_;
    std::vector<存档文> 弃;
    弃.swap(弃_);
    lock.unlock();
    弃.clear();
    std::string 明文 = 合起来(活.second), 原因;
    const uint64_t 指纹 = 记录 >= 0 ? 写入指纹(明文) : 0;
    const int64_t 金币 = 活.second.金币;
    if (记录 >= 0) 记一行(记录, "begin", 指纹, 金币, "");
    const bool 成 = 保存明文(活.first, 明文, &原因);
    if (记录 >= 0) 记一行(记录, "end", 指纹, 金币, 成 ? " ok" : " fail");
    lock.lock();
    忙_ = false;
    写成_ = 成;
    if (!成) 写原因_ = 原因;
    告诉();
    if (!待写_) 写完_.notify_all();
  }

  // With the lock held: each change of whether saves are kept goes to the
  // main thread. A save is kept when it was written and, where the platform
  // copies it on, copied: a write that works does not hide a copy that fails.
  void 告诉() {
    const bool 成 = 写成_ && 拷贝成_;
    if (成 == 能存_) return;
    能存_ = 成;
    std::string 原因 = !写成_ ? 写原因_ : 拷贝原因_;
    eng::MainQueue::instance().post([this, 成, 原因 = std::move(原因), 届 = 届_] {
      if (届 == 届_ && 听者_) 听者_(成, 原因);
    });
  }

  // One write(2) per line: a kill leaves whole lines behind.
  static void 记一行(int fd, const char* 事, uint64_t 指纹, int64_t 金币, const char* 尾) {
    char 行[96];
    int n = std::snprintf(行, sizeof 行, "%s %016llx %lld%s\n", 事,
                          static_cast<unsigned long long>(指纹), static_cast<long long>(金币), 尾);
    if (n > 0 && ::write(fd, 行, static_cast<size_t>(n)) < 0) {
      // Nothing to do: the journal is for the harness only.
    }
  }

  std::mutex 锁_;
  std::condition_variable 有活_, 写完_;
  std::optional<std::pair<std::string, 存档文>> 待写_;
  std::vector<存档文> 弃_;
  bool 忙_ = false, 停_ = false;
  bool 已约_ = false;                 // without threads: a write is waiting for the next frame
  bool 能存_ = true;                  // whether saves are kept, as told
  bool 写成_ = true, 拷贝成_ = true;  // the last write's and the last copy's outcome
  std::string 写原因_, 拷贝原因_;
  uint64_t 届_ = 0;  // which listener a told change is meant for
  写入变化 听者_;    // main thread only
  int 记录_ = -1;
  std::thread 线程_;
};

写手& 写手们() {
  static 写手 w;
  return w;
}
}  // namespace

std::string 合起来(const 存档文& 文) {
  size_t 长 = 2 + 文.段.size();
  for (const auto& 段 : 文.段) 长 += 段->size();
  std::string 出;
  出.reserve(长);
  出 += '{';
  for (size_t i = 0; i < 文.段.size(); ++i) {
    if (i) 出 += ',';
    出 += *文.段[i];
  }
  出 += '}';
  return 出;
}

void 排队保存(std::string 路径, 存档文 文) { 写手们().排队(std::move(路径), std::move(文)); }
void 等写完() { 写手们().等写完(); }
void 听写入变化(写入变化 听) { 写手们().听(std::move(听)); }
void 记下写入到(const std::string& 文件) { 写手们().记到(文件); }

}  // namespace 存档
