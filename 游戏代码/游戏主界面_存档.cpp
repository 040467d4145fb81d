// The save on the main screen: gathering every key, loading with the
// conversions and the migrations of older files, and the reset.
#include <algorithm>
#include <limits>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/services/files.h"
#include "engine/services/json.h"
#include "游戏代码/存档.h"
#include "游戏代码/游戏主界面.h"
#include "游戏代码/矿石表.h"

using eng::Json;
namespace json = eng::json;
using 存档::_整数;

namespace {

Json 空对象() { return Json::object(); }

// A key whose owner this build does not have yet goes out as it came in.
Json 原样(const Json* 读到, std::string_view 键, Json 默认) {
  if (const Json* v = json::find(读到, 键)) return *v;
  return 默认;
}

int 夹(int64_t v, int64_t 低, int64_t 高) { return static_cast<int>(std::clamp(v, 低, 高)); }

// Older files kept the bombs as a bare count beside the items.
Json 道具原样(const Json& 读到) {
  const Json* 道具 = json::find(读到, "道具");
  if (json::is_object(道具)) return *道具;
  Json 出 = 空对象();
  int64_t 炸弹 = std::max<int64_t>(_整数(json::find(读到, "炸弹"), 0), 0);
  if (炸弹 > 0) 出["普通炸弹"] = 炸弹;
  return 出;
}

// Older files kept only the wooden chest's flags; a chest that had dropped
// and was never opened is still owed to the player.
Json 宝箱原样(const Json& 读到, Json& 道具) {
  const Json* 宝箱 = json::find(读到, "宝箱");
  if (json::is_object(宝箱)) return *宝箱;
  Json 出 = 空对象();
  出["开过"] = 空对象();
  出["钥匙掉过"] = 空对象();
  出["发过"] = 空对象();
  const Json* 木 = json::find(读到, "木头宝箱");
  if (!json::is_object(木)) return 出;
  bool 开过 = json::to_bool(json::find(木, "开过"));
  if (开过) 出["开过"]["木头宝箱"] = true;
  if (json::to_bool(json::find(木, "钥匙掉过"))) 出["钥匙掉过"]["木头钥匙"] = true;
  if (json::to_bool(json::find(木, "发过"))) 出["发过"]["木头宝箱"] = true;
  if (json::to_bool(json::find(木, "刷出过")) && !开过 &&
      json::truncate_number(json::find(道具, "木头宝箱"), 0) <= 0)
    道具["木头宝箱"] = 1;
  return 出;
}

// Top-level copies win over the ones in the settings; a list of no version
// is dropped, the achievements reporting again what the state proves.
Json 成就原样(const Json& 读到) {
  const Json* 设置 = json::find(读到, "设置");
  const Json* 版本 = json::find(读到, "成就版本");
  if (!版本) 版本 = json::find(设置, "成就版本");
  const Json* 列 = json::find(读到, "成就");
  if (!列) 列 = json::find(设置, "成就");
  Json 出 = Json::array();
  if (_整数(版本, 0) < 1 || !json::is_array(列)) return 出;
  for (const Json& e : *列)
    if (e.is_string()) 出.push_back(e);
  return 出;
}

const Json* 两处找(const Json& 读到, std::string_view 键) {
  if (const Json* v = json::find(读到, 键)) return v;
  return json::find(json::find(读到, "设置"), 键);
}

}  // namespace

void 游戏主界面::_保存() { _存档(); }

void 游戏主界面::_存档() {
  if (_存档已停) return;
  std::string 路径 = 存档::存档路径();
  if (路径.empty()) return;  // no data directory: already warned, play goes on
  const Json& 读 = _读到的存档;
  const Json* 读设置 = json::find(读, "设置");
  Json 道具 = 道具原样(读);
  Json 宝箱 = 宝箱原样(读, 道具);

  Json 已发现 = Json::array();
  for (const std::string& 名 : _图鉴已见) 已发现.push_back(名);

  Json 设置 = 空对象();
  设置["音乐"] = 原样(读设置, "音乐", 0.7);
  设置["音效"] = 原样(读设置, "音效", 1.0);
  设置["恐龙名字"] = 原样(读设置, "恐龙名字", true);
  设置["血条"] = _显示血条;
  设置["自动喂樱桃"] = 原样(读设置, "自动喂樱桃", false);
  设置["碎矿"] = _累计碎矿;
  设置["成就"] = 成就原样(读);
  设置["成就版本"] = 1;

  Json o = 空对象();
  o["金币"] = _金币;
  // The calibrated clock, with no calibration yet: the device's.
  o["最后时间"] = eng::clock::unix_whole_seconds();
  o["时钟偏移"] = 0;
  o["评价"] = 原样(&读, "评价", "");
  o["收入"] = _收入窗口.empty() ? _每秒收入 : _每秒收益();
  o["矿石等级"] = _矿石等级;
  o["层数"] = _层数;
  o["科技"] = 原样(&读, "科技", Json::array());
  o["科技树"] = 原样(&读, "科技树", false);
  o["已发现"] = std::move(已发现);
  o["助手"] = 原样(&读, "助手", 0);
  o["助手天赋"] = 原样(&读, "助手天赋", 空对象());
  o["助手名字"] = 原样(&读, "助手名字", Json::array());
  o["外星人"] = 原样(&读, "外星人", false);
  o["道具"] = std::move(道具);
  o["下次可买"] = 原样(&读, "下次可买", 空对象());
  o["杂物"] = 原样(&读, "杂物", 空对象());
  o["宝藏"] = 原样(&读, "宝藏", Json::array());
  o["神秘"] = 原样(&读, "神秘", Json::array());
  o["解密过"] = 原样(&读, "解密过", 空对象());
  o["解密冷却"] = 原样(&读, "解密冷却", 0);
  o["解密冷却关"] = 原样(&读, "解密冷却关", false);
  o["异化过"] = 原样(&读, "异化过", false);
  o["苹果买过"] = 原样(&读, "苹果买过", 0);
  o["巨史莱姆已杀"] = 原样(&读, "巨史莱姆已杀", false);
  o["闪电闪光"] = _闪电闪光;
  o["临时恐龙"] = 原样(&读, "临时恐龙", 0);
  o["设置"] = std::move(设置);
  o["转生"] = _转生次数;
  o["核心"] = 原样(&读, "核心", 0);
  o["宝箱"] = std::move(宝箱);
  存档::排队保存(std::move(路径), std::move(o));
}

void 游戏主界面::_读档() {
  // Without a save the screen keeps its initial state: it is read once, fresh.
  _读到的存档 = 空对象();
  std::string 路径 = 存档::存档路径();
  存档::读档结果 读 = 存档::读(路径);
  // Its first save will replace it: keep the unreadable file beside.
  if (读.状态 == 存档::读到::读不出) 存档::留底(路径);
  const bool 有 = 读.状态 == 存档::读到::有;
  const Json& o = 读.对象;

  if (有) {
    _金币 = std::max<int64_t>(_整数(json::find(o, "金币"), 0), 0);
    _每秒收入 = std::max(json::to_real(json::find(o, "收入"), 0), 0.0);
    int 最高等级 = static_cast<int>(tunable("矿石最高等级", 30));
    _矿石等级 = 夹(_整数(json::find(o, "矿石等级"), 1), 1, std::max(最高等级, 1));
    _层数 = 夹(_整数(json::find(o, "层数"), 1), 1, _最高层数());
    _转生次数 = 夹(_整数(json::find(o, "转生"), 0), 0, std::numeric_limits<int>::max());
  }
  // The floors depend on rebirths; so does the background.
  楼层表 = _生成楼层();
  _换背景();

  if (有) {
    if (const Json* 设置 = json::find(o, "设置"); json::is_object(设置))
      _显示血条 = json::to_bool(json::find(设置, "血条"), _显示血条);
    _累计碎矿 = std::max<int64_t>(_整数(两处找(o, "碎矿"), 0), 0);
    _闪电闪光 = json::to_bool(json::find(o, "闪电闪光"), false);
  }

  // A new game has discovered nothing, so its first rock of each kind is
  // greeted; an older save without the list starts from its floors' kinds.
  if (有) {
    _图鉴已见.clear();
    if (const Json* 见 = json::find(o, "已发现"); json::is_array(见)) {
      for (const Json& e : *见)
        if (e.is_string()) _图鉴已见.insert(e.get<std::string>());
    } else {
      for (std::string& 名 : 矿石表::_浅层矿种(_层数, 楼层表)) _图鉴已见.insert(std::move(名));
    }
  }

  if (有) _读到的存档 = std::move(读.对象);
  // The counter, the floor and the cards are written by the start-up next.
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
  _读到的存档 = 空对象();
  // The start screen arrives later; until then the run goes on unsaved.
  eng::log::info("存档已重置，本局不再存盘");
}
