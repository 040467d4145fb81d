/*
 * Applies the audio volumes, fills and opens the settings screen, and carries out the developer
 * commands and save transfers that the screen asks for. The constructor builds the screen and
 * connects its signals; 启动 later places it and sends the volumes to the audio. Only the two
 * volumes are written to the save here, while the other switches go to the subsystems that own
 * them. Export and import share one waiting flag, and a successful import or reset ends in the
 * switch to the start screen.
 */
#include "游戏代码/子系统/设置系统.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/layout.h"
#include "engine/core/log.h"
#include "engine/core/tree.h"
#include "engine/services/clipboard.h"
#include "engine/services/json.h"
#include "engine/services/plugins.h"
#include "engine/ui/button.h"
#include "游戏代码/主界面/游戏主界面.h"
#include "游戏代码/服务/存档.h"
#include "游戏代码/服务/背景音乐.h"
#include "游戏代码/子系统/助手系统.h"
#include "游戏代码/子系统/图鉴系统.h"
#include "游戏代码/子系统/宝藏系统.h"
#include "游戏代码/子系统/楼层系统.h"
#include "游戏代码/子系统/矿场系统.h"
#include "游戏代码/子系统/矿石系统.h"
#include "游戏代码/子系统/科技系统.h"
#include "游戏代码/子系统/连击系统.h"
#include "游戏代码/子系统/道具系统.h"
#include "游戏代码/子系统/金币系统.h"
#include "游戏代码/规则/数字格式.h"
#include "游戏代码/规则/成就表.h"
#include "游戏代码/子系统/手机系统.h"
#include "游戏代码/子系统/神秘系统.h"
#include "游戏代码/规则/物品表.h"
#include "游戏代码/规则/特殊宝藏表.h"
#include "游戏代码/界面/设置界面.h"

using eng::Color;
using eng::Vec2;

namespace {
constexpr Color k金色{1.0f, 0.85f, 0.38f, 1};
constexpr Color k提示色{1.0f, 0.9f, 0.7f, 1};
constexpr Color k坏色{1.0f, 0.55f, 0.45f, 1};
constexpr const char* 开始布局 = "游戏布局/开始界面";

// Only the first %s of the template is replaced, and inserted text is not searched again, so a %s
// inside it stays as it is. A template without %s comes back unchanged.
std::string 格式(const char* 式, const std::string& a) {
  std::string 出(式);
  if (auto i = 出.find("%s"); i != std::string::npos) 出.replace(i, 2, a);
  return 出;
}
}  // namespace

设置系统::设置系统(游戏主界面& 主屏) : 子系统(主屏) {
  set_name("设置系统");
  auto n = eng::instance_layout(设置界面::布局);
  auto* 界 = dynamic_cast<设置界面*>(n.get());
  // On this path 部件.界面 stays null, and the code that places, opens or asks through the screen
  // tests for that.
  if (!界 || !屏._特效层) {
    eng::log::warn("设置界面场景没加载上，手机里那个「设置」点不动了");
  } else {
    // Ownership passes from the generic pointer to a typed one. Without the release, both would
    // delete the same node.
    n.release();
    部件.界面 = 屏._特效层->add(std::unique_ptr<设置界面>(界));
    界->改动好了.connect(this, [this](double 音乐, double 音效, bool 名字, bool 血条, bool 喂) {
      _应用设置(音乐, 音效, 名字, 血条, 喂);
    });
    界->开发者指令.connect(this, [this](const std::string& 代号, int64_t 值,
                                        const std::string& 文) { _跑开发者指令(代号, 值, 文); });
    界->要导出.connect(this, [this] { _导出存档(); });
    界->要导入.connect(this, [this] { _导入存档(); });
  }
}

void 设置系统::重置(保留 留) { 重置段(状态().设置, 留); }

// With no save, or no 设置 object in it, the volumes keep their present values.
void 设置系统::读档(const eng::Json* o) {
  if (!o) return;
  const eng::Json* 设 = eng::json::find(*o, "设置");
  if (!eng::json::is_object(设)) return;
  auto& s = 状态().设置;
  s._音乐音量 = 存档::读音量(eng::json::find(设, "音乐"), s._音乐音量);
  s._音效音量 = 存档::读音量(eng::json::find(设, "音效"), s._音效音量);
}

void 设置系统::写档(eng::Json& o) const {
  o["设置"]["音乐"] = 状态().设置._音乐音量;
  o["设置"]["音效"] = 状态().设置._音效音量;
}

void 设置系统::启动() {
  _应用音量();
  if (设置界面* 界 = 部件.界面) {
    // The screen covers the whole logical screen, whatever its height.
    const Vec2 屏大小 = 屏._屏幕大小();
    // A child's position counts from its layer, so the layer's own offset is taken back: a layer
    // at (0, 40) puts the screen at (0, -40), the corner of the display.
    界->set_position(Vec2{} - 屏._特效层->global_position());
    界->set_size(屏大小);
    if (auto* 暗 = 界->get<eng::Control>("压暗")) 暗->set_size(屏大小);
    if (eng::Control* 板 = 界->面板()) {
      // Half of the spare room goes on each side: a panel 600 wide on a screen of 720 starts at x
      // = 60.
      板->set_position({(屏大小.x - 板->size().x) * 0.5f, (屏大小.y - 板->size().y) * 0.5f});
      板->set_pivot(板->size() * 0.5f);
    }
  }
}

// ---------------------------------------------------------------- audio

void 设置系统::_应用音量() {
  背景音乐::补总线();
  const auto& s = 状态().设置;
  背景音乐::设总线音量("音效", s._音效音量);
  // The music starts with the start screen; a main screen opened on its
  // own (--screen) plays none.
  if (eng::SceneTree* t = tree())
    if (auto* 乐 = dynamic_cast<背景音乐*>(t->service(背景音乐::名))) {
      // The effects bus was already set above, so its volume does not depend on this service being
      // there.
      乐->设音量(s._音乐音量);
      乐->设音效音量(s._音效音量);
    }
}

void 设置系统::_应用设置(double 音乐, double 音效, bool 显示名字, bool 显示血条, bool 自动喂樱桃) {
  auto& s = 状态().设置;
  s._音乐音量 = std::clamp(音乐, 0.0, 1.0);
  s._音效音量 = std::clamp(音效, 0.0, 1.0);
  _应用音量();
  if (屏.助手) {
    屏.助手->设名字可见(显示名字);
    屏.助手->设自动喂樱桃(自动喂樱桃);
  }
  if (屏.矿场) 屏.矿场->设血条可见(显示血条);
  // Emitted last, once the volumes are stored and the owners have been told, so that listeners do
  // not react to a half-applied change.
  屏.事件.设置变了.emit();
}

// ---------------------------------------------------------------- the screen

void 设置系统::_打开设置() {
  设置界面* 界 = 部件.界面;
  if (!界) return;
  const 游戏状态& s = 状态();
  // The screen gets a snapshot of the game, taken afresh on each opening and filled in before it
  // is shown.
  设置界面::当前值 当前;
  当前.金币 = s.金币._金币;
  当前.层数 = s.楼层._层数;
  当前.矿石等级 = s.矿石._矿石等级;
  当前.助手数 = s.助手._助手数;
  当前.可给物品 = _可给物品列表();
  for (const auto& 行 : 成就表::表) 当前.成就清单.emplace_back(行.id);
  界->刷新(s.设置._音乐音量, s.设置._音效音量, s.助手._显示恐龙名字, s.矿场._显示血条,
           s.助手._自动喂樱桃, s.神秘._解密冷却关, s.连击._闪电闪光, 当前);
  界->打开();
}

std::vector<std::string> 设置系统::_可给物品列表() {
  std::vector<std::string> 出;
  for (const auto& 行 : 物品表::表) 出.emplace_back(行.名字);
  for (const auto& 行 : 特殊宝藏表::表) 出.emplace_back(行.名字);
  for (const auto& 行 : 交互宝藏表::表) 出.emplace_back(行.名字);
  return 出;
}

void 设置系统::_飘字(const std::string& 文字, Color 颜色) {
  const Vec2 大 = 屏._屏幕大小();
  屏._飘字(文字, {大.x * 0.5f, 大.y * 0.4f}, 颜色);
}

// ---------------------------------------------------------------- developer commands

void 设置系统::_跑开发者指令(const std::string& 代号, int64_t 值, const std::string& 文本) {
  // Branches that run to the end of the chain share the refresh in _收尾. Those that only flip a
  // switch, open a page, leave the scene or fail return before it.
  if (代号 == "金币") {
    if (屏.金币) 屏.金币->_设金币(std::max<int64_t>(值, 0));
  } else if (代号 == "层数") {
    // The clamp comes before the narrowing to int: 5000000000 becomes 100000 instead of
    // overflowing, and 0 becomes floor 1.
    if (屏.楼层) 屏.楼层->_去第几层(static_cast<int>(std::clamp<int64_t>(值, 1, 100000)));
  } else if (代号 == "矿石等级") {
    if (屏.矿石) 屏.矿石->_设等级(static_cast<int>(std::clamp<int64_t>(值, 1, 100000)));
  } else if (代号 == "助手数") {
    if (屏.助手) 屏.助手->_设助手数(static_cast<int>(std::clamp<int64_t>(值, 0, 100000)));
  } else if (代号 == "解锁科技") {
    if (屏.科技) 屏.科技->_全解锁();
  } else if (代号 == "练满天赋") {
    if (屏.科技) 屏.科技->_天赋练满();
  } else if (代号 == "拿齐宝藏") {
    if (屏.图鉴)
      for (const auto& 行 : 特殊宝藏表::表) {
        const std::string 名(行.名字);
        // Names already in the catalogue are skipped, so a second run of the command records
        // nothing new.
        if (状态().图鉴._图鉴已见.contains(名)) continue;
        // One toast for the lot, not fifteen.
        if (屏.宝藏) 屏.宝藏->_压下提示(名);
        屏.图鉴->_记入图鉴(名);
      }
  } else if (代号 == "成就") {
    eng::plugins::StoreFeatures* 商店 = eng::plugins::Registry::instance().store_features();
    if (!商店) {
      _飘字("Ozvik模块没起来（安卓版才有）");
      return;
    }
    商店->report_achievement(文本, 1);
    _飘字(格式("已报成就：%s", 文本));
  } else if (代号 == "加道具") {
    _发指定物品(值, 文本);
  } else if (代号 == "评价跳转") {
    if (屏.手机) 屏.手机->_打开Ozvik游戏页();
    return;
  } else if (代号 == "闪电闪光") {
    if (!屏.连击) return;
    const bool 开 = 屏.连击->切闪电闪光();
    _飘字(格式("闪电闪光已%s", 开 ? "开启" : "关闭"), k提示色);
    return;
  } else if (代号 == "解密冷却") {
    if (!屏.神秘) return;
    // The flag says that the cooldown is off, so true prints 关闭, the reverse of the flash above.
    const bool 关 = 屏.神秘->_切解密冷却关();
    _飘字(格式("解密冷却已%s", 关 ? "关闭" : "开启"), k提示色);
    return;
  } else if (代号 == "重置存档") {
    屏._重置存档();
    // A file that could not be deleted is still the game: stay in it.
    if (!屏._存档已停) {
      _飘字("存档删不掉，没有重置", k坏色);
      return;
    }
    // No _收尾 here: the scene is about to be replaced, so there is nothing left to redraw.
    _回开始界面();
    return;
  } else {
    eng::log::warn("没听过的开发者指令：" + 代号);
    return;
  }
  _收尾();
}

// The event is sent even when the balance has not moved, because it serves as the general refresh
// after commands such as 层数.
void 设置系统::_收尾() {
  // The counter, the cards (the ore card among them) and the save follow
  // the balance; the tech screen is drawn again.
  屏.事件.金币变了.emit(状态().金币._金币);
  if (屏.科技) 屏.科技->_刷新科技界面();
}

void 设置系统::_发指定物品(int64_t 件数, const std::string& 名字) {
  if (名字.empty()) return;
  // A count of 0 becomes 1 and 5000 becomes 999, which also keeps the later cast to int in range.
  件数 = std::clamp<int64_t>(件数, 1, 999);
  const Vec2 处{屏._屏幕大小().x * 0.5f, 300};
  if (特殊宝藏表::_找特殊宝藏(名字)) {
    const bool 交互 = 特殊宝藏表::_是交互宝藏(名字);
    // A plain treasure counts once, so an owned one is refused. An interactive one may be given
    // again and again.
    if (!交互 && 状态().图鉴._图鉴已见.contains(名字)) {
      屏._飘字(格式("已经有「%s」了 · 加成早就生效着", 名字), 处, k金色);
      return;
    }
    if (!屏.神秘) return;
    屏.神秘->_加进神秘物品(名字, static_cast<int>(件数));
    屏._飘字("「" + 名字 + "」×" + std::to_string(件数) + " 已放进仓库 · 点它一下揭晓", 处,
             神秘系统::神秘色);
    return;
  }
  if (!物品表::找(名字)) {
    eng::log::warn("开发者指令要的东西不认识：" + 名字);
    return;
  }
  if (屏.道具) 屏.道具->_加道具(名字, 件数);
  屏._飘字(名字 + " ×" + std::to_string(件数), 处, k金色);
}

// ---------------------------------------------------------------- moving the save

// The clipboard answers later (the browser's asks for a permission first);
// a second press meanwhile waits for the first one's answer.
void 设置系统::_导出存档() {
  if (等剪贴板_) return;
  std::optional<std::string> 码 = 存档::导出码(屏._存档对象());
  if (!码) {
    _飘字("存档码没做出来（加密用不了）", k坏色);
    return;
  }
  // Raised only after the code exists, so a failed encoding does not block the next press, and
  // before the write, so that the answer is what clears it.
  等剪贴板_ = true;
  eng::clipboard::write(this, std::move(*码), [this](const eng::clipboard::Outcome& 果) {
    等剪贴板_ = false;
    if (!果.ok) {
      eng::log::warn("[设置] 存档码放不进剪贴板：" + 果.error);
      _飘字("剪贴板用不了，存档码没复制上", k坏色);
      return;
    }
    _飘字("存档码已复制到剪贴板", {0.7f, 1.0f, 0.7f, 1});
  });
}

void 设置系统::_导入存档() {
  if (等剪贴板_) return;
  等剪贴板_ = true;
  eng::clipboard::read(this, [this](const eng::clipboard::Outcome& 果) {
    // Cleared before the result is looked at, so every early return in _导入 leaves the next press
    // free to work.
    等剪贴板_ = false;
    _导入(果);
  });
}

void 设置系统::_导入(const eng::clipboard::Outcome& 果) {
  if (!果.ok) {
    eng::log::warn("[设置] 剪贴板读不出来：" + 果.error);
    _飘字(果.refused ? "没有读剪贴板的权限，允许后再点导入" : "剪贴板读不出来", k坏色);
    return;
  }
  存档::读档结果 读 = 存档::读导出码(果.text);
  // An empty clipboard gets its own hint. Any other result but 有 counts as an unusable code.
  if (读.状态 != 存档::读到::有) {
    _飘字(读.状态 == 存档::读到::没有 ? "剪贴板是空的，先在另一台设备上导出"
                                      : "剪贴板里不是能用的存档码",
          k坏色);
    return;
  }
  // A player who closed the screen meanwhile has gone elsewhere.
  if (!部件.界面 || !部件.界面->开着()) return;
  char 行[160];
  std::snprintf(行, sizeof 行, "存档码里是 第 %d 层 · %s 金币\n现在的存档会被替换（留一份备份）",
                存档::读层数(读.对象), 数字格式::短(存档::读金币(读.对象)).c_str());
  // The decoded save moves into the callback because 读 is gone by the time the player answers.
  // Until the answer is yes, nothing on disk or in the game has changed.
  部件.界面->问("导入存档", 行, [this, 对象 = std::move(读.对象)] {
    std::string 因;
    // Nothing of this run may be written over what comes in.
    屏._停止存档();
    if (!存档::换入(存档::存档路径(), 对象, &因)) {
      // The old run goes on after a failure, so its saving must too. After a success it stays
      // stopped, since this scene lives on until the switch.
      屏._恢复存档();
      _飘字("导入失败：" + 因, k坏色);
      return;
    }
    eng::log::info("[设置] 存档已导入，从开始界面重来");
    _回开始界面();
  });
}

void 设置系统::_回开始界面() {
  eng::SceneTree* t = tree();
  if (!t) return;
  // Not from inside the screen's own handlers: it is freed by the switch.
  t->next_frame(t->root(), [t] {
    // Only the tree is captured, so the callback does not rely on this subsystem. The layout is
    // loaded before the switch, and a failure keeps the current scene.
    auto n = eng::instance_layout(开始布局);
    if (!n) {
      eng::log::warn("开始界面打不开，留在这里");
      return;
    }
    t->change_scene(std::move(n));
  });
}
