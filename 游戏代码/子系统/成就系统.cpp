#include "游戏代码/子系统/成就系统.h"

#include <string>

#include "engine/services/json.h"
#include "engine/services/plugins.h"
#include "游戏代码/主界面/游戏主界面.h"
#include "游戏代码/服务/构建设置.h"
#include "游戏代码/子系统/图鉴系统.h"
#include "游戏代码/子系统/宝藏系统.h"
#include "游戏代码/规则/成就表.h"
#include "游戏代码/规则/数值.h"
#include "游戏代码/规则/矿石表.h"

namespace {
constexpr int 成就楼层[] = {25, 50, 75, 100};
}  // namespace

成就系统::成就系统(游戏主界面& 主屏) : 子系统(主屏) {
  set_name("成就系统");
  屏.事件.达成成就.connect(this, [this](const std::string& 代号) {
    // What the others raise while a load settles waits for the backfill, so
    // the store hears the lasting codes in their order first.
    if (_待补查)
      _攒着.push_back(代号);
    else
      _报成就(代号);
  });
  屏.事件.转生了.connect(this, [this](bool 异化) {
    _报成就("破而后立");
    if (异化) _报成就("异化");
  });
  屏.事件.图鉴记下了.connect(this, [this](const std::string& 名字) {
    if (矿石表::_找矿种(名字)) _查矿石();
  });
  // A load on a screen that already started ends with 开局了.
  屏.事件.开局了.connect(this, [this] {
    if (_待补查) _补查成就();
  });
}

void 成就系统::_报成就(std::string_view 代号) {
  auto& 过 = 状态().成就._成就过;
  if (过.contains(代号)) return;
  const std::string_view id = 成就表::id(代号);
  if (id.empty()) return;
  eng::plugins::StoreFeatures* 功能 = eng::plugins::Registry::instance().store_features();
  if (!功能) return;
  // A refusal leaves it unrecorded: the next trigger or load tries again.
  if (!功能->report_achievement(id, 1)) return;
  过.emplace(代号);
  屏.事件.成就变了.emit();
}

void 成就系统::_查矿石() {
  const auto& 见 = 状态().图鉴._图鉴已见;
  int 表里 = 0, 算数的 = 0;
  for (const 矿石表::矿种& 种 : 矿石表::表) {
    if (!见.contains(种.名字)) continue;
    ++表里;
    算数的 += 异化开放 || !是异化图鉴项(种.名字);
  }
  if (表里 >= 10) _报成就("矿石10");
  if (屏.图鉴 && 算数的 >= 屏.图鉴->_图鉴应有数(矿石表::表)) _报成就("矿石全");
}

void 成就系统::_补查成就() {
  _待补查 = false;
  const 游戏状态& s = 状态();
  for (int 层 : 成就楼层)
    if (s.楼层._层数 >= 层) _报成就("第" + std::to_string(层) + "层");
  if (s.矿场._累计碎矿 >= 1000) _报成就("碎矿1000");
  if (s.矿场._累计碎矿 >= 10000) _报成就("碎矿10000");
  _查矿石();
  if (s.图鉴._图鉴已见.contains("黑金石")) _报成就("黑金石");
  if (屏.宝藏 && 屏.宝藏->_已发现特殊宝藏数() >= 屏.宝藏->_应有特殊宝藏数()) _报成就("宝藏全");
  if (s.转生._转生次数 >= 1) _报成就("破而后立");
  if (s.助手._助手数 >= s.助手.助手上限) _报成就("三只恐龙");
  if (数值::_当前镐力(s) >= 100) _报成就("铁臂");
  if (成就表::天赋满(s)) _报成就("天赋满");
  if (成就表::科技全(s)) _报成就("科技全");
  std::vector<std::string> 攒着 = std::move(_攒着);
  _攒着.clear();
  for (const std::string& 代号 : 攒着) _报成就(代号);
}

void 成就系统::_看成就() {
  const eng::Vec2 大小 = 屏._屏幕大小();
  const eng::Vec2 处{大小.x * 0.5f, 大小.y * 0.4f};
  eng::plugins::StoreFeatures* 功能 = eng::plugins::Registry::instance().store_features();
  if (!功能 || !功能->feature_available("achievement")) {
    屏._飘字("成就功能暂时用不了（安卓版才有）", 处);
    return;
  }
  if (!功能->open_achievement_panel()) 屏._飘字("成就面板没打开 · 装Ozvik客户端后再试", 处);
}

void 成就系统::重置(保留 留) { 重置段(状态().成就, 留); }

void 成就系统::读档(const eng::Json* o) {
  _待补查 = true;
  if (!o) return;
  // The loading moved older files' lists here, and emptied one of no
  // version: the backfill reports again what the state proves.
  auto& 过 = 状态().成就._成就过;
  过.clear();
  const eng::Json* 列 = eng::json::find(eng::json::find(*o, "设置"), "成就");
  if (!eng::json::is_array(列)) return;
  for (const eng::Json& e : *列)
    if (e.is_string()) 过.insert(e.get<std::string>());
}

void 成就系统::写档(eng::Json& o) const {
  eng::Json 列 = eng::Json::array();
  for (const std::string& 代号 : 状态().成就._成就过) 列.push_back(代号);
  eng::Json& 设置 = o["设置"];
  设置["成就"] = std::move(列);
  设置["成就版本"] = 1;
}

void 成就系统::启动() {
  if (_待补查) _补查成就();
}
