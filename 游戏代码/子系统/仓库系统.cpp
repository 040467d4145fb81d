/*
 * Supplies the warehouse screen with lists and forwards what it asks for. Change events push fresh
 * lists to the screen, while sell and appraise requests go the other way, to the junk and treasure
 * subsystems. Those may be absent, so each is checked at the moment of use. Without the screen the
 * constructor connects nothing and the refreshes return early.
 */
#include "游戏代码/子系统/仓库系统.h"

#include "engine/ui/button.h"
#include "游戏代码/界面/仓库界面.h"
#include "游戏代码/子系统/宝藏系统.h"
#include "游戏代码/子系统/抽屉系统.h"
#include "游戏代码/子系统/杂物系统.h"
#include "游戏代码/子系统/道具系统.h"
#include "游戏代码/主界面/游戏主界面.h"

仓库系统::仓库系统(游戏主界面& 主屏) : 子系统(主屏) {
  set_name("仓库系统");
  部件.界面 =
      找<仓库界面>("仓库界面", "没找到「仓库界面」，仓库打不开（检查场景里节点的名字和层级）");
  if (!部件.界面) return;
  屏.事件.道具变了.connect(this, [this] { _刷新仓库(false); });
  屏.事件.杂物变了.connect(this, [this] { _刷新仓库(false); });
  // Junk prices follow the talents, the techs and the special treasures.
  屏.事件.科技变了.connect(this, [this] { _刷新仓库(false); });
  仓库界面& 界 = *部件.界面;
  屏.事件.宝藏变了.connect(this, [this] { _刷新仓库(); });
  屏.事件.亮出宝藏.connect(this, [this](int64_t 序号) {
    if (部件.界面) 部件.界面->亮出宝藏(static_cast<int>(序号));
  });
  界.请求卖出多件.connect(this, [this](std::vector<std::string> 名字们) {
    if (屏.杂物) 屏.杂物->_on_仓库卖出多件(名字们);
  });
  界.请求检查宝藏.connect(this, [this](int 序号) {
    if (屏.宝藏) 屏.宝藏->_on_仓库检查宝藏(序号);
  });
  界.请求卖出宝藏.connect(this, [this](int 序号) {
    if (屏.宝藏) 屏.宝藏->_on_仓库卖出宝藏(序号);
  });
  界.请求一键鉴定.connect(this, [this] {
    if (屏.宝藏) 屏.宝藏->_on_仓库一键鉴定();
  });
  // Sell-all takes the junk and the appraised treasures.
  界.请求一键卖出.connect(this, [this] {
    if (屏.宝藏) 屏.宝藏->_on_仓库一键卖出();
  });
  屏.事件.神秘变了.connect(this, [this] { _刷新神秘(); });
}

void 仓库系统::也列神秘(eng::Node* 主人, 神秘来源 来源) {
  // Both refreshes call the source only while this weak handle is alive, so a callback that uses
  // its owner is not run after the owner has gone.
  _神秘主人 = 主人 ? 主人->weak() : eng::Weak<eng::Node>();
  _神秘来源 = std::move(来源);
  _刷新仓库();
}

void 仓库系统::_刷新仓库(bool 宝藏也) {
  if (!部件.界面) return;
  std::vector<仓库宝藏> 宝藏;
  if (屏.宝藏) {
    // Taken even when 宝藏也 is false: the list goes back through the move below, and 刷新 would
    // otherwise receive an empty one.
    宝藏 = 部件.界面->让出宝藏单();
    if (宝藏也) 屏.宝藏->_更新仓库宝藏(宝藏);
  }
  部件.界面->刷新(屏.道具 ? 屏.道具->_仓库道具() : std::vector<仓库道具>{},
                  屏.杂物 ? 屏.杂物->_仓库杂物() : std::vector<仓库杂物>{}, std::move(宝藏),
                  _神秘主人 && _神秘来源 ? _神秘来源() : std::vector<仓库神秘物品>{},
                  宝藏系统::_宝藏贴图表());
}

void 仓库系统::_刷新神秘() {
  if (部件.界面)
    部件.界面->刷新神秘(_神秘主人 && _神秘来源 ? _神秘来源() : std::vector<仓库神秘物品>{});
}

void 仓库系统::_打开仓库() {
  if (!部件.界面) return;
  if (屏.抽屉) 屏.抽屉->收起();
  _刷新仓库();
  部件.界面->打开();
}

void 仓库系统::启动() {
  if (auto* 按钮 = 找<eng::Button>("游戏菜单/菜单背景/仓库按钮"); 按钮 && 部件.界面)
    按钮->pressed.connect(this, [this] { _打开仓库(); });
  _刷新仓库();
}
