// The save on the main screen: assembled from the subsystems' sections on
// top of the object that was loaded, the migrations of older files, and the
// reset.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/services/files.h"
#include "engine/services/json.h"
#include "游戏代码/主界面/子系统.h"
#include "游戏代码/服务/存档.h"
#include "游戏代码/主界面/游戏主界面.h"

using eng::Json;
namespace json = eng::json;
using 存档::_整数;

namespace {

Json 空对象() { return Json::object(); }

// Older files kept the bombs as a bare count beside the items.
void 迁移道具(Json& o) {
  if (!json::is_object(json::find(o, "道具"))) {
    Json 出 = 空对象();
    int64_t 炸弹 = std::max<int64_t>(_整数(json::find(o, "炸弹"), 0), 0);
    if (炸弹 > 0) 出["普通炸弹"] = 炸弹;
    o["道具"] = std::move(出);
  }
  o.erase("炸弹");
}

// Older files kept only the wooden chest's flags; a chest that had dropped
// and was never opened is still owed to the player.
void 迁移宝箱(Json& o) {
  if (!json::is_object(json::find(o, "宝箱"))) {
    Json 出 = 空对象();
    出["开过"] = 空对象();
    出["钥匙掉过"] = 空对象();
    出["发过"] = 空对象();
    const Json* 木 = json::find(o, "木头宝箱");
    if (json::is_object(木)) {
      bool 开过 = json::to_bool(json::find(木, "开过"));
      if (开过) 出["开过"]["木头宝箱"] = true;
      if (json::to_bool(json::find(木, "钥匙掉过"))) 出["钥匙掉过"]["木头钥匙"] = true;
      if (json::to_bool(json::find(木, "发过"))) 出["发过"]["木头宝箱"] = true;
      Json& 道具 = o["道具"];
      if (json::to_bool(json::find(木, "刷出过")) && !开过 &&
          json::truncate_number(json::find(道具, "木头宝箱"), 0) <= 0)
        道具["木头宝箱"] = 1;
    }
    o["宝箱"] = std::move(出);
  }
  o.erase("木头宝箱");
}

// The achievements live in the settings. Top-level copies (older files) win
// over the ones there; a list of no version is dropped, the achievements
// reporting again what the state proves.
void 迁移成就(Json& o) {
  Json& 设置 = o["设置"];
  const Json* 版本 = json::find(o, "成就版本");
  if (!版本) 版本 = json::find(设置, "成就版本");
  const Json* 列 = json::find(o, "成就");
  if (!列) 列 = json::find(设置, "成就");
  Json 出 = Json::array();
  if (_整数(版本, 0) >= 1 && json::is_array(列))
    for (const Json& e : *列)
      if (e.is_string()) 出.push_back(e);
  设置["成就"] = std::move(出);
  设置["成就版本"] = 1;
  o.erase("成就");
  o.erase("成就版本");
}

// The keys in the order every save writes them; keys this build does not know
// follow in the order they were read.
constexpr const char* 键序[] = {
    "金币",     "最后时间",   "时钟偏移", "评价",     "收入",         "矿石等级", "层数",
    "科技",     "科技树",     "已发现",   "助手",     "助手天赋",     "助手名字", "助手红皮",
    "外星人",   "道具",       "下次可买", "杂物",     "宝藏",         "神秘",     "解密过",
    "解密冷却", "解密冷却关", "异化过",   "苹果买过", "巨史莱姆已杀", "闪电闪光", "临时恐龙",
    "设置",     "转生",       "核心",     "宝箱"};
constexpr const char* 设置键序[] = {"音乐",       "音效", "恐龙名字", "血条",
                                    "自动喂樱桃", "碎矿", "成就",     "成就版本"};

// Idempotent: run on the object as loaded, and again on a new game's.
void 迁移旧键(Json& o) {
  if (!json::is_object(json::find(o, "设置"))) o["设置"] = 空对象();
  迁移道具(o);
  迁移宝箱(o);
  迁移成就(o);
}

// A key's place in one of the orders above, looked up by hash: the save is
// assembled on every change, and finding each key by a walk over the keys
// was most of its cost.
class 键位表 {
 public:
  template <size_t N>
  explicit 键位表(const char* const (&序)[N]) {
    for (size_t i = 0; i < N; ++i) 位_.emplace(序[i], i);
  }
  size_t 个数() const { return 位_.size(); }
  size_t 位(const std::string& 键) const {
    auto it = 位_.find(键);
    return it == 位_.end() ? 位_.size() : it->second;
  }

 private:
  // The keys are a few bytes each: FNV-1a over them costs less than the
  // standard hash.
  struct 散列 {
    size_t operator()(std::string_view k) const {
      uint64_t h = 1469598103934665603ull;
      for (unsigned char c : k) h = (h ^ c) * 1099511628211ull;
      return static_cast<size_t>(h);
    }
  };
  std::unordered_map<std::string_view, size_t, 散列> 位_;
};

const 键位表 顶层键位{键序};
const 键位表 设置键位{设置键序};

Json 按序(Json 原, const 键位表& 表) {
  if (!原.is_object()) return 原;
  using 项 = Json::object_t::value_type;
  auto& 原项 = 原.get_ref<Json::object_t&>();
  std::vector<项*> 有序(表.个数(), nullptr), 其余;
  for (项& kv : 原项) {
    size_t i = 表.位(kv.first);
    if (i < 有序.size())
      有序[i] = &kv;
    else
      其余.push_back(&kv);
  }
  Json 出 = 空对象();
  auto& 出项 = 出.get_ref<Json::object_t&>();
  出项.reserve(原项.size());
  // The keys are unique already: appended without a search.
  for (项* kv : 有序)
    if (kv) 出项.Json::object_t::Container::emplace_back(kv->first, std::move(kv->second));
  for (项* kv : 其余)
    出项.Json::object_t::Container::emplace_back(kv->first, std::move(kv->second));
  return 出;
}

// Where each top-level value keeps its contents: a write that replaces a
// list, an object or a text puts new contents in place while the old still
// live, so what changed address is what it wrote. Other values are not told
// apart (they are small and written out with every save).
std::vector<const void*> 所在(const Json& o) {
  std::vector<const void*> 出;
  出.reserve(o.size());
  for (const auto& [键, 值] : o.get_ref<const Json::object_t&>()) {
    const void* p = nullptr;
    if (值.is_object())
      p = 值.get_ptr<const Json::object_t*>();
    else if (值.is_array())
      p = 值.get_ptr<const Json::array_t*>();
    else if (值.is_string())
      p = 值.get_ptr<const Json::string_t*>();
    出.push_back(p);
  }
  return 出;
}

// The section's 写档, noting the keys it put in place.
void 写段(const 子系统& s, Json& o, std::vector<std::string>* 键) {
  if (!键) return s.写档(o);
  const std::vector<const void*> 前 = 所在(o);
  s.写档(o);
  const std::vector<const void*> 后 = 所在(o);
  键->clear();
  size_t i = 0;
  for (const auto& [k, 值] : o.get_ref<const Json::object_t&>()) {
    if (i >= 前.size() || (后[i] && 后[i] != 前[i])) 键->push_back(k);
    ++i;
  }
}

}  // namespace

void 游戏主界面::_存档() {
  _存档脏 = false;
  if (_存档已停) return;
  // Without a data folder the path is empty: the writer fails that save like
  // any other, so the player is told, and the next one tries the folder again.
  std::string 路径 = 存档::存档路径();
  存档::存档文 文 = _存档文(_存档对象续写());
  if (_核对存档) {
    const std::string 续 = 存档::合起来(文), 整 = eng::json::dump(_存档对象());
    if (续 != 整) {
      std::fprintf(stderr, "存档核对不一致：\n%s\n%s\n", 续.c_str(), 整.c_str());
      std::abort();
    }
  }
  存档::排队保存(std::move(路径), std::move(文));
}

const Json& 游戏主界面::_存档对象续写() {
  _分段键.clear();
  _干净键.clear();
  if (_上次存的.is_object()) {
    Json& o = _上次存的;
    auto 设置键数 = [&o] {
      const Json* 设置 = json::find(o, "设置");
      return json::is_object(设置) ? 设置->size() : SIZE_MAX;
    };
    const size_t 键数 = o.size(), 设置数 = 设置键数();
    o["最后时间"] = _现在时间();
    o["时钟偏移"] = _时间偏移();
    for (子系统* s : _子系统们) {
      std::optional<bool> 同 = s->存档同上次();
      if (!同) {
        s->写档(o);
        continue;
      }
      std::vector<std::string>& 键 = _段键[s];
      bool 干净 = *同;
      if (!干净 && !键.empty()) {
        子系统::段文 文;
        auto 是它的 = [&] {
          if (文.size() != 键.size()) return false;
          for (size_t i = 0; i < 键.size(); ++i)
            if (文[i].first != 键[i]) return false;
          return true;
        };
        if (s->写档文(文) && 是它的()) {
          for (auto& [k, t] : 文) _段文[k] = std::make_shared<const std::string>(std::move(t));
          干净 = true;
        }
      }
      if (!干净) 写段(*s, o, &键);
      for (const std::string& k : 键) {
        _分段键.insert(k);
        if (干净) _干净键.insert(k);
      }
    }
    // Values replaced in place keep their order; a key that came or went
    // needs the whole assembly.
    if (o.size() == 键数 && 设置数 != SIZE_MAX && 设置键数() == 设置数) return o;
    _分段键.clear();
    _干净键.clear();
  }
  // Every kept state starts from this save.
  std::vector<const 子系统*> 分段;
  for (子系统* s : _子系统们)
    if (s->存档同上次()) 分段.push_back(s);
  _段文.clear();
  _上次存的 = _存档对象(&_段键);
  for (const 子系统* s : 分段)
    for (const std::string& k : _段键[s]) _分段键.insert(k);
  return _上次存的;
}

存档::存档文 游戏主界面::_存档文(const Json& o) {
  存档::存档文 文;
  文.金币 = 存档::读金币(o);
  const auto& 项 = o.get_ref<const Json::object_t&>();
  文.段.reserve(项.size());
  for (const auto& [键, 值] : 项) {
    if (_干净键.count(键))
      if (auto it = _段文.find(键); it != _段文.end()) {
        文.段.push_back(it->second);
        continue;
      }
    auto 段 = std::make_shared<const std::string>(json::dump(Json(键)) + ':' + json::dump(值));
    if (_分段键.count(键)) _段文[键] = 段;
    文.段.push_back(std::move(段));
  }
  return 文;
}

Json 游戏主界面::_存档对象(段键表* 记) const {
  Json o = _读到的存档.is_object() ? _读到的存档 : 空对象();
  // Room for every key up front: an object that grows moves its entries,
  // and moving an entry copies its whole value.
  auto& 项 = o.get_ref<Json::object_t&>();
  项.reserve(项.size() + std::size(键序) + 8);
  if (!_读到的已迁移) 迁移旧键(o);
  auto& 设置项 = o["设置"].get_ref<Json::object_t&>();
  设置项.reserve(设置项.size() + std::size(设置键序) + 4);
  // An offer still waiting keeps its own last time (离线系统).
  o["最后时间"] = _现在时间();
  o["时钟偏移"] = _时间偏移();
  for (子系统* s : _子系统们) 写段(*s, o, 记 ? &(*记)[s] : nullptr);
  o["设置"] = 按序(std::move(o["设置"]), 设置键位);
  return 按序(std::move(o), 顶层键位);
}

void 游戏主界面::_读档() {
  // Without a save the screen keeps its initial state: it is read once, fresh.
  _读到的存档 = 空对象();
  std::string 路径 = 存档::存档路径();
  存档::读档结果 读 = 存档::读(路径);
  // Its first save will replace it: keep the unreadable file beside.
  if (读.状态 == 存档::读到::读不出) 存档::留底(路径);
  _载入(std::move(读));
}

void 游戏主界面::_载入(存档::读档结果 读) {
  _上次存的 = nullptr;
  _读到的存档 = 空对象();
  _读到的已迁移 = false;
  const bool 有 = 读.状态 == 存档::读到::有;
  // Older files' keys move to where this build keeps them, once.
  if (有) 迁移旧键(读.对象);
  // Nothing of a game held before stays: every section starts as a new
  // game's, then reads what the file has. The first load finds the state
  // as built (a test may have set some of it).
  if (_载入过)
    for (子系统* s : _子系统们) s->开新局(保留::无);
  _载入过 = true;
  for (子系统* s : _子系统们) s->先读档(有 ? &读.对象 : nullptr);
  for (子系统* s : _子系统们) s->读档(有 ? &读.对象 : nullptr);
  if (有) _读到的存档 = std::move(读.对象);
  // A new game's saves start from the migrated empty object.
  else
    迁移旧键(_读到的存档);
  _读到的已迁移 = true;
  // At start-up the subsystems' own start draws the state.
  if (!_刚读档) 事件.开局了.emit();
}

void 游戏主界面::_停止存档() {
  _存档已停 = true;
  _存档脏 = false;
}

void 游戏主界面::_恢复存档() {
  _存档已停 = false;
  _保存();
}

void 游戏主界面::_重置存档() {
  存档::等写完();  // a write still queued must not bring the file back
  std::string 路径 = 存档::存档路径();
  if (!路径.empty() && eng::files::exists(路径)) {
    std::string 错;
    if (!eng::files::remove_file(路径, &错)) {
      eng::log::warn("存档删不掉（" + 路径 + "）：" + 错);
      return;
    }
  }
  if (!路径.empty()) eng::files::remove_file(路径 + ".new");
  _存档已停 = true;
  _存档脏 = false;
  _读到的存档 = 空对象();
  _读到的已迁移 = false;
  _上次存的 = nullptr;
  // The start screen arrives later; until then the run goes on unsaved.
  eng::log::info("存档已重置，本局不再存盘");
}
