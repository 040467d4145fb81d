// kd_soak: a deterministic random player on the real main screen, headless on
// the virtual clock, for hours of game time.
//
//   kd_soak [--hours 2] [--seed 1] [-v]
//
// It picks actions from the table below by weight (taps on rocks and empty
// ground, drags, the drawer, every card and button on screen, the
// encyclopedia, trips through the start and loading screens, restarts from
// the save) and checks after every second of game time:
//   - coins within [0, 2^53 − 1];
//   - the rock count (_状态.矿场._石头数) equals the rocks standing;
//   - the node count and the memory stay bounded;
//   - no error was logged;
//   - the save, as written now, reloads to the same state (on a second main
//     screen that only loads), and a restart from the file keeps it.
//   - an offline offer is paid once, as offered (twice with a watched video),
//     and a restart or a time away keeps a lent dinosaur to its end;
//   - a decryption finished by video closes its window and counts exactly
//     when the video was watched.
// The ad plugin is the double, each video ending by chance; offline earnings
// are on, and the clock service asks no server.
// Prints one line: virtual hours, actions, invariant breaks.
//
// A new feature joins the bot with a line in 动作表: a name, a weight and
// what the player does.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/audio_player.h"
#include "engine/core/clock.h"
#include "engine/core/layout.h"
#include "engine/core/loader.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/texture.h"
#include "engine/core/tree.h"
#include "engine/services/files.h"
#include "engine/services/json.h"
#include "engine/services/plugin_doubles.h"
#include "engine/ui/button.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/ui.h"
#include "游戏代码/场上/助手.h"
#include "游戏代码/服务/广告.h"
#include "游戏代码/服务/时间服务.h"
#include "游戏代码/子系统/广告系统.h"
#include "游戏代码/子系统/离线系统.h"
#include "游戏代码/界面/离线结算.h"
#include "游戏代码/子系统/神秘系统.h"
#include "游戏代码/解密/解密窗.h"
#include "游戏代码/界面/取名框.h"
#include "游戏代码/子系统/助手系统.h"
#include "游戏代码/场上/史莱姆.h"
#include "游戏代码/子系统/史莱姆系统.h"
#include "游戏代码/子系统/楼层系统.h"
#include "游戏代码/子系统/彩蛋系统.h"
#include "游戏代码/场上/彩蛋恐龙.h"
#include "engine/ui/animated_sprite.h"
#include "游戏代码/界面/仓库界面.h"
#include "游戏代码/子系统/仓库系统.h"
#include "游戏代码/子系统/宝箱系统.h"
#include "游戏代码/子系统/宝藏系统.h"
#include "游戏代码/子系统/道具系统.h"
#include "游戏代码/规则/宝箱种类表.h"
#include "游戏代码/界面/开箱展示.h"
#include "游戏代码/场上/木头宝箱.h"
#include "游戏代码/子系统/杂物系统.h"
#include "游戏代码/子系统/神秘系统.h"
#include "游戏代码/子系统/开箱锁系统.h"
#include "游戏代码/规则/特殊宝藏表.h"
#include "游戏代码/解密/切蛋挞.h"
#include "游戏代码/解密/校准.h"
#include "游戏代码/解密/梯子.h"
#include "游戏代码/解密/解密窗.h"
#include "游戏代码/子系统/卡片系统.h"
#include "游戏代码/子系统/设置系统.h"
#include "游戏代码/界面/设置界面.h"
#include "游戏代码/子系统/转生系统.h"
#include "游戏代码/子系统/手机系统.h"
#include "游戏代码/子系统/金币系统.h"
#include "游戏代码/子系统/图鉴系统.h"
#include "游戏代码/子系统/矿场系统.h"
#include "游戏代码/子系统/金币系统.h"
#include "游戏代码/服务/存档.h"
#include "游戏代码/界面/开始界面.h"
#include "游戏代码/界面/开箱展示.h"
#include "游戏代码/游戏.h"
#include "游戏代码/主界面/游戏主界面.h"
#include "游戏代码/规则/物品表.h"
#include "游戏代码/场上/石头.h"
#include "游戏代码/规则/金币算术.h"

#ifndef KD_SOURCE_DIR
#define KD_SOURCE_DIR "."
#endif

namespace fs = std::filesystem;
using eng::Vec2;

namespace {

constexpr size_t 节点上限 = 6000;
constexpr double 内存上限MB = 3072;  // resident, sanitizer overhead included

class 机器人;
struct 动作 {
  const char* 名;
  int 权重;
  std::function<void(机器人&)> 做;
};

class 机器人 {
 public:
  explicit 机器人(uint64_t 种子) : r(种子) {}

  std::mt19937_64 r;
  std::unique_ptr<eng::SceneTree> 验树, 树;
  游戏主界面* 验屏 = nullptr;  // only loads: the reload check
  double 秒数 = 0, 下次检查 = 1;
  long 破坏 = 0, 动作数 = 0, 重开数 = 0;
  size_t 最多节点 = 0;
  double 最多内存 = 0;
  std::vector<std::string> 错误;
  bool 细说 = false;

  double 实数(double a, double b) { return std::uniform_real_distribution<double>(a, b)(r); }
  size_t 下标(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(r); }

  游戏主界面* 屏() const { return 树 ? dynamic_cast<游戏主界面*>(树->current_scene()) : nullptr; }

  void 开主界面() {
    存档::等写完();
    auto n = eng::instance_layout("游戏布局/游戏主界面");
    树->change_scene(std::move(n));
    帧(3);
  }

  void 帧(int n = 1) {
    for (int i = 0; i < n; ++i) {
      树->frame(eng::SceneTree::kFrameSeconds);
      秒数 += eng::SceneTree::kFrameSeconds;
      if (秒数 >= 下次检查) {
        下次检查 += 1;
        检查();
      }
    }
  }
  void 跑(double 秒) { 帧(std::max(1, static_cast<int>(秒 / eng::SceneTree::kFrameSeconds))); }

  void 点(Vec2 p) {
    树->push_touch(eng::InputType::touch_press, p);
    帧();
    树->push_touch(eng::InputType::touch_release, p);
    帧();
  }
  void 拖(Vec2 a, Vec2 b, double 秒) {
    树->push_touch(eng::InputType::touch_press, a);
    帧();
    int 步 = std::max(2, static_cast<int>(秒 * 60));
    for (int i = 1; i <= 步; ++i) {
      树->push_touch(eng::InputType::touch_drag, a + (b - a) * (static_cast<float>(i) / 步));
      帧();
    }
    树->push_touch(eng::InputType::touch_release, b);
    帧();
  }

  // Everything on screen a finger can press.
  std::vector<eng::Control*> 能按的() const {
    std::vector<eng::Control*> 出;
    std::function<void(eng::Node*)> 走 = [&](eng::Node* n) {
      auto* c = dynamic_cast<eng::Control*>(n);
      if (c && !c->is_visible_in_tree()) return;
      if (c && c->mouse_filter() == eng::MouseFilter::stop && n != 树->current_scene()) {
        eng::Rect2 g = c->global_rect();
        if (g.size.x > 4 && g.size.y > 4) 出.push_back(c);
      }
      for (eng::Node* k : n->children()) 走(k);
    };
    if (树->current_scene()) 走(树->current_scene());
    return 出;
  }

  void 破(const std::string& 话) {
    ++破坏;
    if (破坏 <= 20) std::fprintf(stderr, "kd_soak: %.0f s: %s\n", 秒数, 话.c_str());
  }

  static size_t 数节点(eng::Node* n) {
    size_t k = 1;
    for (eng::Node* c : n->children()) k += 数节点(c);
    return k;
  }
  static double 常驻MB() {
    std::ifstream f("/proc/self/statm");
    long 总 = 0, 驻 = 0;
    f >> 总 >> 驻;
    return 驻 * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1 << 20);
  }

  // A load numbers the treasure records 1..N again, as the game always did:
  // a throw never picked up, or a sale, leaves a gap in a session's numbers
  // that only a reload closes. Compared as a load would number them.
  static eng::Json 序号重排(eng::Json o) {
    if (eng::Json* 列 = o.contains("宝藏") ? &o["宝藏"] : nullptr; 列 && 列->is_array()) {
      int64_t i = 0;
      for (eng::Json& 记 : *列)
        if (记.is_object()) 记["序号"] = ++i;
    }
    return o;
  }

  void 检查() {
    for (auto& e : 错误) 破("error logged: " + e);
    错误.clear();
    size_t 节点 = 数节点(树->root()) + 树->tween_count() + 树->pending_waits();
    最多节点 = std::max(最多节点, 节点);
    if (节点 > 节点上限)
      破("the tree grew to " + std::to_string(节点) + " nodes, tweens and waits");
    double 内存 = 常驻MB();
    最多内存 = std::max(最多内存, 内存);
    if (内存 > 内存上限MB) 破("resident memory " + std::to_string(内存) + " MB");
    游戏主界面* s = 屏();
    if (!s) return;  // on the start or loading screen
    int64_t 金币 = s->_状态.金币._金币;
    if (金币 < 0 || 金币 > 金币算术::金币上限) 破("coins out of range: " + std::to_string(金币));
    if (s->矿场 && s->_状态.矿场._石头数 != static_cast<int>(s->矿场->_活石头().size()))
      破("rock count " + std::to_string(s->_状态.矿场._石头数) + " but " +
         std::to_string(s->矿场->_活石头().size()) + " standing");
    // The save as it would be written now reloads to the same state.
    eng::Json 存 = 序号重排(s->_存档对象());
    auto 读 = 存档::解开(eng::json::dump(存), "soak");
    if (读.状态 != 存档::读到::有) {
      破("the save does not read back");
      return;
    }
    验屏->_载入(std::move(读));
    eng::Json 再 = 序号重排(验屏->_存档对象());
    // What a load settles by itself: a loan already over, and the last time
    // an offer still waiting holds (the checking screen works out none).
    if (存.value("临时恐龙", 0.0) <= eng::clock::unix_seconds()) 存["临时恐龙"] = 0;
    if (s->_状态.离线._离线待领 > 0) {
      存.erase("最后时间");
      再.erase("最后时间");
    }
    if (再 != 存) {
      // Name the keys that moved: the whole save is too long to read.
      std::string 哪些;
      for (const auto& [键, 值] : 存.items())
        if (!再.contains(键) || 再[键] != 值)
          哪些 += " " + 键 + ": " + eng::json::dump(值).substr(0, 160) + " -> " +
                  (再.contains(键) ? eng::json::dump(再[键]).substr(0, 160) : "missing");
      for (const auto& [键, 值] : 再.items())
        if (!存.contains(键))
          哪些 += " " + 键 + ": missing -> " + eng::json::dump(值).substr(0, 160);
      破("reloading changes the save:" + 哪些);
    }
    // This screen runs no frames, so the rocks each load clears would fade on
    // its field for ever and every new rock would sort past all of them.
    if (eng::Control* 场 = 验屏->矿场 ? 验屏->矿场->场地() : nullptr) {
      for (eng::Node* c : 场->children())
        if (dynamic_cast<石头*>(c) && !c->is_in_group("石头")) c->queue_free();
      验树->frame(0);
    }
  }

  void 重开() {
    游戏主界面* s = 屏();
    if (!s) return;
    s->_存档();
    存档::等写完();
    eng::Json 前 = s->_存档对象();
    开主界面();
    ++重开数;
    if (游戏主界面* n = 屏()) {
      eng::Json 后 = n->_存档对象();
      前.erase("最后时间");
      后.erase("最后时间");
      前.erase("收入");  // a rate: measured again after the restart
      后.erase("收入");
      // A loan that ran out in the last second ends on loading, unnoticed before.
      if (前.value("临时恐龙", 0.0) <= eng::clock::unix_seconds()) 前["临时恐龙"] = 0;
      if (序号重排(前) != 序号重排(后)) 破("a restart from the save changed the state");
    }
  }

  // Away for a while: the game closes with its save and opens later.
  void 离开再来() {
    游戏主界面* s = 屏();
    if (!s) return;
    s->_存档();
    存档::等写完();
    const double 到 = s->_状态.临时恐龙._临时恐龙到;
    const int64_t 金币 = s->_状态.金币._金币;
    eng::clock::set_virtual_unix(eng::clock::unix_seconds() + 实数(30, 40000));
    开主界面();
    ++重开数;
    游戏主界面* n = 屏();
    if (!n) return;
    const double 应 = 到 > eng::clock::unix_seconds() ? 到 : 0;
    if (n->_状态.临时恐龙._临时恐龙到 != 应) 破("a lent dinosaur did not keep its end time");
    if (n->_状态.金币._金币 != 金币) 破("coins changed on coming back, before any offer was taken");
  }

  // Takes an offer on screen, plainly or by a video, and checks what it paid.
  void 答离线() {
    游戏主界面* s = 屏();
    auto* 窗 = s && s->离线 ? s->离线->窗() : nullptr;
    if (!窗 || !窗->收下钮() || 窗->收下钮()->disabled()) return;
    const int64_t 前 = s->_状态.金币._金币, 价 = s->_状态.离线._离线待领;
    const bool 看 = 窗->广告钮() && 窗->广告钮()->is_visible_in_tree() && 下标(2) == 0;
    if (插件) 插件->video = static_cast<eng::plugins::FakeAds::Video>(下标(4));
    const int64_t 顶 = 金币算术::金币上限 - 前;
    if (!看) {
      // Paid on the press itself, before anything else can land.
      窗->收下钮()->pressed.emit();
      if (const int64_t 得 = s->_状态.金币._金币 - 前; 得 != std::min(价, 顶))
        破("an offer of " + std::to_string(价) + " paid " + std::to_string(得));
    } else {
      窗->广告钮()->pressed.emit();
      跑(0.3);
      if (s != 屏() || s->_状态.离线._离线待领 > 0) return;
      // Paid in a frame where coins of play may land too: once or twice,
      // never more.
      const double 得 = static_cast<double>(s->_状态.金币._金币 - 前),
                   价d = static_cast<double>(价);
      const bool 一倍 = 得 >= 价d && 得 < 价d * 1.5, 两倍 = 得 >= 价d * 2 && 得 < 价d * 2.5;
      if (价 * 3 < 顶 && !一倍 && !两倍)
        破("an offer of " + std::to_string(价) + " paid " + std::to_string(得) + " after a video");
    }
    if (s->离线->窗()) 破("the offline dialog stayed after its offer was paid");
  }

  // A video asked for by a card, ending by chance.
  void 看广告(const char* 卡) {
    游戏主界面* s = 屏();
    if (!s || !s->卡片) return;
    if (插件) 插件->video = static_cast<eng::plugins::FakeAds::Video>(下标(5));
    s->卡片->点卡(卡);
  }
  // An interactive treasure held, its window opened and finished by video.
  void 解密看广告() {
    游戏主界面* s = 屏();
    if (!s || !s->神秘 || !插件) return;
    static const char* const 名们[] = {"远古巨肉", "奇妙水晶", "坠落星星"};
    const std::string 名 = 名们[下标(3)];
    if (s->_状态.宝藏._解密过.contains(名)) return;
    if (s->神秘->_数神秘(名) == 0) s->神秘->_加进神秘物品(名);
    s->神秘->_打开解密(名);
    解密窗* 窗 = s->神秘->开着的窗();
    if (!窗) return;  // the cooldown
    跑(0.3);
    插件->video = static_cast<eng::plugins::FakeAds::Video>(下标(5));
    const size_t 前 = 插件->shows.size();
    const bool 有奖 = 插件->video == eng::plugins::FakeAds::Video::reward_then_close;
    const bool 会答 = 插件->video != eng::plugins::FakeAds::Video::never;
    if (auto* 钮 = 窗->钮(1)) 钮->pressed.emit();
    跑(0.3);
    if (s != 屏() || 插件->shows.size() == 前) {
      if (解密窗* w = s == 屏() ? s->神秘->开着的窗() : nullptr) w->关闭();
      return;  // refused: the window stayed on its intro page
    }
    if (!会答) return;  // pending for the rest of the run, as on a phone
    if (s->神秘->开着的窗()) 破("the decryption window stayed after its video ended");
    if (s->_状态.宝藏._解密过.contains(名) != 有奖)
      破(std::string("a decryption by video ") + (有奖 ? "was not counted" : "counted unwatched"));
  }
  std::shared_ptr<eng::plugins::FakeAds> 插件;

  void 走开始界面() {
    存档::等写完();
    树->change_scene(eng::instance_layout("游戏布局/开始界面"));
    跑(实数(1.0, 3.0));
    auto* 开始 = dynamic_cast<开始界面*>(树->current_scene());
    if (!开始 || !开始->_主按钮 || !开始->_主按钮->is_visible_in_tree()) {
      破("the start screen has no way into the game");
      开主界面();
      return;
    }
    点(开始->_主按钮->global_rect().center());
    for (int i = 0; i < 60 * 10 && !屏(); ++i) 帧();
    if (!屏()) {
      破("the loading screen did not hand over within 10 s");
      开主界面();
      return;
    }
    跑(0.5);
  }
};

Vec2 矿区点(机器人& b) {
  游戏主界面* s = b.屏();
  auto* 区 = s ? s->get<eng::Control>("石头刷新区域") : nullptr;
  if (!区) return {360, 640};
  eng::Rect2 g = 区->global_rect();
  return {g.pos.x + static_cast<float>(b.实数(0, g.size.x)),
          g.pos.y + static_cast<float>(b.实数(0, g.size.y))};
}

// ------------------------------------------------------------------ actions
// What the player does. A new feature adds its own lines here.
const std::vector<动作> 动作表 = {
    {"tap a rock", 40,
     [](机器人& b) {
       游戏主界面* s = b.屏();
       if (!s || !s->矿场) return;
       auto 石们 = s->矿场->_活石头();
       if (石们.empty()) return;
       石头* 石 = 石们[b.下标(石们.size())];
       int 次 = 1 + static_cast<int>(b.下标(6));
       for (int i = 0; i < 次 && s->矿场->_活石头().size() == 石们.size(); ++i)
         b.点(石->global_rect().center());
     }},
    {"tap empty ground", 8, [](机器人& b) { b.点(矿区点(b)); }},
    {"drag on the field", 5, [](机器人& b) { b.拖(矿区点(b), 矿区点(b), b.实数(0.05, 0.6)); }},
    {"open or close the drawer", 6,
     [](机器人& b) {
       if (auto* s = b.屏())
         if (auto* 钮 = s->get<eng::Control>("游戏菜单/菜单按钮")) b.点(钮->global_rect().center());
     }},
    {"drag the drawer", 3,
     [](机器人& b) {
       if (auto* s = b.屏())
         if (auto* 钮 = s->get<eng::Control>("游戏菜单/菜单按钮")) {
           Vec2 a = 钮->global_rect().center();
           b.拖(a, a + Vec2{0, static_cast<float>(b.实数(-500, 500))}, b.实数(0.1, 0.5));
         }
     }},
    {"press any card or button", 15,
     [](机器人& b) {
       auto 钮们 = b.能按的();
       if (!钮们.empty()) b.点(钮们[b.下标(钮们.size())]->global_rect().center());
     }},
    {"buy the alien ship", 2,
     [](机器人& b) {
       // Its tech sits in a branch a treasure uncovers: owned here outright.
       游戏主界面* s = b.屏();
       if (!s || !s->卡片) return;
       if (s->_状态.科技.已有.insert("alien").second) s->事件.科技变了.emit();
       s->卡片->点卡("外星人");
     }},
    {"hire an assistant", 2,
     [](机器人& b) {
       游戏主界面* s = b.屏();
       if (!s || !s->卡片) return;
       if (s->_状态.科技.已有.insert("hire").second) s->事件.科技变了.emit();
       s->卡片->点卡("助手");
       b.跑(0.3);
       取名框* 框 = nullptr;
       if (s->_特效层)
         for (eng::Node* c : s->_特效层->children())
           if (auto* k = dynamic_cast<取名框*>(c); k && !k->在关()) 框 = k;
       if (!框) return;
       // Type a name (or not), then answer the way a player might.
       if (b.下标(2)) 框->输入框()->set_text("小" + std::to_string(b.下标(100)));
       switch (b.下标(3)) {
         case 0:
           框->确定钮()->pressed.emit();
           break;
         case 1:
           框->取消钮()->pressed.emit();
           break;
         default:
           b.点(框->确定钮()->global_rect().center());
       }
     }},
    {"poke an assistant", 3,
     [](机器人& b) {
       游戏主界面* s = b.屏();
       if (!s || !s->助手) return;
       auto 们 = s->助手->_助手们();
       if (!们.empty()) b.点(们[b.下标(们.size())]->global_rect().center());
     }},
    {"tap what lies on the field", 6,
     [](机器人& b) {
       游戏主界面* s = b.屏();
       if (!s || !s->杂物) return;
       if (s->_状态.科技.已有.insert("scrap").second) s->事件.科技变了.emit();
       std::vector<杂物*> 地;
       for (const auto* 列 : {&s->杂物->地上(), s->宝藏 ? &s->宝藏->地上() : nullptr})
         if (列)
           for (const auto& w : *列)
             if (杂物* 物 = w.get(); 物 && !物->没了()) 地.push_back(物);
       if (!地.empty()) b.点(地[b.下标(地.size())]->global_rect().center());
     }},
    {"pick up a chest or open one from the warehouse", 2,
     [](机器人& b) {
       游戏主界面* s = b.屏();
       if (!s || !s->宝箱 || !s->道具 || !s->仓库 || !s->仓库->部件.界面) return;
       for (const auto& w : s->宝箱->地上())
         if (木头宝箱* 箱 = w.get(); 箱 && !箱->没了()) {
           b.点(箱->global_rect().center());
           return;
         }
       // As if found: a chest, and its key most of the time.
       const auto& 种 = 宝箱种类表::表[b.下标(宝箱种类表::表.size())];
       if (s->道具->数(种.名字) <= 0) s->道具->_加道具(种.名字);
       if (b.下标(4) && s->道具->数(种.钥匙) <= 0) s->道具->_加道具(种.钥匙);
       s->仓库->_打开仓库();
       b.跑(0.4);
       s->仓库->部件.界面->请求使用.emit(std::string(种.名字));
       // Tap away early, late, or not at all (the fallback unlocks).
       b.跑(b.实数(0.2, 5));
       if (b.下标(3)) b.点({360, 640});
       // A show that draws nothing yet has no tap of its own.
       if (s->_特效层)
         if (auto* 展 = dynamic_cast<开箱展示*>(s->_特效层->get_node("开箱展示")); 展 && 展->可点())
           展->关闭();
     }},
    {"open the warehouse and sell what it asks", 2,
     [](机器人& b) {
       游戏主界面* s = b.屏();
       if (!s || !s->仓库 || !s->仓库->部件.界面) return;
       s->仓库->_打开仓库();
       b.跑(0.5);
       auto 格 = s->仓库->部件.界面->格子();
       if (!格.empty()) b.点(格[b.下标(格.size())]->global_rect().center());
       b.跑(0.3);
       if (b.下标(2)) s->仓库->部件.界面->请求一键卖出.emit();
       s->仓库->部件.界面->关闭();
     }},
    {"find a mystery item, reveal it, and play, give up or close its decryption", 2,
     [](机器人& b) {
       游戏主界面* s = b.屏();
       if (!s || !s->神秘 || !s->仓库 || !s->仓库->部件.界面) return;
       // As if found: thrown on the field and tapped up, or handed over.
       if (std::string 名 = s->神秘->_抽一件没发现的神秘(); !名.empty() && b.下标(2)) {
         if (b.下标(2) == 0) {
           s->神秘->_加进神秘物品(名);
         } else if (杂物* 物 = s->神秘->_抛出神秘(名, 矿区点(b))) {
           eng::Weak<杂物> w = 物->weak<杂物>();
           b.跑(1.0);
           if (w && !w->没了()) b.点(w->global_rect().center());
           b.跑(1.0);
         }
       }
       auto 表 = s->神秘->_仓库神秘();
       if (表.empty()) return;
       const 仓库神秘物品 m = 表[b.下标(表.size())];
       s->仓库->_打开仓库();
       b.跑(0.4);
       仓库界面* 界 = s->仓库->部件.界面;
       if (!m.已揭晓) {
         界->请求揭晓.emit(m.名字);
         // Tap away early, late, or not at all.
         b.跑(b.实数(0.2, 5));
         if (b.下标(3)) b.点({360, 640});
         if (开箱展示* 展 = s->神秘->揭晓中(); 展 && 展->可点()) 展->关闭();
         b.跑(0.5);
         界->关闭();
         return;
       }
       界->请求解密.emit(m.名字);
       b.跑(0.4);
       eng::Weak<解密窗> w =
           s->神秘->开着的窗() ? s->神秘->开着的窗()->weak<解密窗>() : eng::Weak<解密窗>();
       auto 按 = [&](int i) {
         if (w && w->钮(i)->is_visible_in_tree()) b.点(w->钮(i)->global_rect().center());
       };
       if (w) switch (b.下标(6)) {
           case 0:  // the video, then away
             按(1);
             b.跑(0.5);
             按(2);
             break;
           case 1:  // not now
             按(2);
             break;
           default: {
             按(0);
             // Taps all over the play area for a while: a tap race is won
             // by fifty in ten seconds, the other games take what they get.
             const int 下数 = static_cast<int>(b.下标(90));
             for (int i = 0; i < 下数 && w && w->进行中(); ++i) {
               eng::Rect2 区 = w->区().global_rect();
               b.点({区.pos.x + static_cast<float>(b.实数(0, 区.size.x)),
                     区.pos.y + static_cast<float>(b.实数(0, 区.size.y))});
               if (b.下标(8) == 0) b.跑(b.实数(0.1, 1.5));
             }
             switch (b.下标(4)) {
               case 0:  // give up mid-game, or take the result
                 按(2);
                 break;
               case 1:  // the back key
                 if (w) w->关闭();
                 break;
               case 2:  // leave the screen mid-game: the window goes with it
                 b.开主界面();
                 return;
               default:  // play on until the end
                 b.跑(b.实数(1, 25));
                 b.跑(0.4);
                 按(2);
             }
           }
         }
       b.跑(0.3);
       // A window left up would take every later tap.
       if (w) w->关闭();
       if (s->仓库 && s->仓库->部件.界面) s->仓库->部件.界面->关闭();
     }},
    {"play an untimed decryption game to its end", 2,
     [](机器人& b) {
       // One of the six untimed treasures, as if found, played by a player
       // who mostly aims: a stop or a cut when the line is where it should
       // be, the pouring by its solution half of the time.
       游戏主界面* s = b.屏();
       if (!s || !s->神秘 || !s->_特效层) return;
       // A chest being opened puts its show up over everything in a moment.
       if (s->开箱锁 && s->开箱锁->_开箱锁着()) return;
       static constexpr const char* 宝们[] = {"筛子",   "谜之蘑菇",   "庄园密码机",
                                              "燃油桶", "长长长蛋挞", "梯子"};
       const std::string 宝 = 宝们[b.下标(std::size(宝们))];
       // A loss here starts no cooldown, so the next try is not refused;
       // the player's own switch is put back afterwards.
       const bool 冷却关 = s->_状态.神秘._解密冷却关;
       s->_状态.神秘._解密冷却关 = true;
       eng::Weak<解密窗> w;
       const bool 记 = !s->_状态.宝藏._解密过.contains(宝);
       if (记) {
         // Held and revealed through its show, as the warehouse does it.
         if (s->神秘->_数神秘(宝) == 0) s->神秘->_加进神秘物品(宝);
         if (!s->_状态.图鉴._图鉴已见.contains(宝)) {
           s->神秘->_揭晓神秘(宝);
           b.跑(b.实数(0.5, 3));
           if (开箱展示* 展 = s->神秘->揭晓中()) 展->关闭();
           b.跑(0.2);
         }
         s->神秘->_打开解密(宝);
         if (解密窗* 窗 = s->神秘->开着的窗()) w = 窗->weak<解密窗>();
       } else {
         // Won before, so the main screen opens it no more: a replay in a
         // window of its own whose outcome nobody records.
         if (auto* 窗 = s->_特效层->add(std::make_unique<解密窗>())) {
           窗->打开(宝, *特殊宝藏表::_找特殊宝藏(宝));
           w = 窗->weak<解密窗>();
         }
       }
       b.跑(0.4);
       auto 点 = [&](eng::Control* c) {
         if (c && c->is_visible_in_tree()) b.点(c->global_rect().center());
       };
       auto 件 = [&](const std::string& 名) {
         return w ? eng::as_control(w->区().find_child(名)) : nullptr;
       };
       // Waits until the game's own clock says so, at most a few seconds.
       auto 等到 = [&](const std::function<bool()>& 好了) {
         for (int i = 0; i < 60 * 4 && w && w->进行中() && !好了(); ++i) b.帧();
       };
       const bool 瞄 = b.下标(3) != 0;
       const bool 按解 = 宝 == "燃油桶" && b.下标(2);
       if (w) 点(w->钮(0));
       const bool 开局 = w && w->进行中();  // not during a cooldown another try left
       if (开局) {
         if (宝 == "筛子") {
           for (int i = 0; i < 3 + static_cast<int>(b.下标(2)); ++i) 点(件("骰子"));
         } else if (宝 == "谜之蘑菇") {
           点(件("蘑菇" + std::to_string(b.下标(3))));
         } else if (宝 == "燃油桶") {
           static constexpr const char* 解[] = {"杯8", "杯5", "杯5", "杯3", "杯3", "杯8",
                                                "杯5", "杯3", "杯8", "杯5", "杯5", "杯3"};
           static constexpr const char* 杯[] = {"杯8", "杯5", "杯3"};
           for (int i = 0; i < 12 && w && w->进行中(); ++i) 点(件(按解 ? 解[i] : 杯[b.下标(3)]));
         } else if (auto* g = dynamic_cast<校准*>(w->游戏())) {
           for (int i = 0; i < 3 && w && w->进行中(); ++i) {
             if (瞄)
               等到([&] { return std::abs(g->规则().中心(496) - 0.5) < g->规则().半宽 * 0.5; });
             else
               b.跑(b.实数(0.1, 1.5));
             if (w && w->进行中()) 点(件("钮"));
           }
         } else if (auto* t = dynamic_cast<切蛋挞*>(w->游戏())) {
           for (int i = 0; i < 5 && w && w->进行中(); ++i) {
             等到([&] { return !t->规则().动画中; });
             if (瞄)
               等到([&] {
                 const auto& r = t->规则();
                 return r.位 > r.起 + r.剩 * 0.2 && r.位 < r.起 + r.剩 * 0.8;
               });
             else
               b.跑(b.实数(0.1, 1.5));
             if (w && w->进行中()) 点(件("钮"));
           }
         } else if (auto* p = dynamic_cast<梯子*>(w->游戏())) {
           if (瞄)
             等到([&] { return p->规则().杆头() >= p->规则().远x + 20; });
           else
             b.跑(b.实数(0.2, 3.2));
           if (w && w->进行中()) 点(件("钮"));
         }
       }
       b.跑(2.5);  // a die's wobble, the tart's last wait, the pole's walk
       if (开局 && 按解 &&
           !(w && w->当前页() == 解密窗::页::成功 && s->_状态.宝藏._解密过.contains(宝)))
         b.破("the pouring solution did not decrypt " + 宝);
       if (w) 点(w->钮(2));  // 收下, 知道了, or 放弃 for a game still going
       if (w) w->关闭();
       s->_状态.神秘._解密冷却关 = 冷却关;
     }},
    {"watch a prize show and tap it away", 1,
     [](机器人& b) {
       // As its owners do: put up, played, removed once it reports the end.
       游戏主界面* s = b.屏();
       if (!s || !s->_特效层) return;
       auto* 展 = s->_特效层->add(std::make_unique<开箱展示>());
       if (!展) return;
       eng::Weak<开箱展示> w = 展->weak<开箱展示>();
       展->播完了.connect(展, [w] {
         if (w) w->queue_free();
       });
       展->播({"恐龙蛋", "一颗壳还带着温度的蛋", "恐龙能多雇一只",
               b.下标(4) ? "游戏图片/特殊宝藏/恐龙蛋.png" : ""});
       b.跑(b.实数(0.1, 1.7));
       b.点(矿区点(b));
       b.跑(2.0);
       b.点(矿区点(b));
       b.跑(0.3);
       // A show left up would block every later tap.
       if (w) w->queue_free();
     }},
    {"tap the dinosaur peeking from the cave", 2,
     [](机器人& b) {
       游戏主界面* s = b.屏();
       if (!s || !s->彩蛋 || !s->彩蛋->部件.恐龙) return;
       彩蛋恐龙* 龙 = s->彩蛋->部件.恐龙;
       // Waits for a peek now and then, and sometimes taps too early.
       for (int i = 0; i < 60 * 10 && !龙->可点() && b.下标(3); ++i) b.帧();
       b.点(龙->精灵()->global_position() + Vec2{0, -9});
     }},
    {"rebirth through the core card and its window", 1,
     [](机器人& b) {
       游戏主界面* s = b.屏();
       if (!s || !s->转生 || !s->金币 || !s->卡片) return;
       // A life's worth of coins now and then; taps on the card buy a core
       // and open the window, whose buttons are tapped where they are drawn.
       if (b.下标(2) == 0) s->金币->_加金币(400000);
       s->卡片->点卡("科技核心");
       b.跑(0.3);
       s->卡片->点卡("科技核心");
       b.跑(0.3);
       if (转生确认窗* 窗 = s->转生->窗()) {
         eng::Button* 钮 = b.下标(4) ? 窗->转生钮() : 窗->再想想钮();
         if (钮) b.点(钮->global_rect().center());
       }
       b.跑(b.实数(0.2, 2));
     }},
    {"mutate through the mutation card", 1,
     [](机器人& b) {
       游戏主界面* s = b.屏();
       if (!s || !s->转生 || !s->金币 || !s->卡片 || !s->转生->异化卡可见()) return;
       if (b.下标(3)) s->金币->_加金币(500000);
       s->卡片->点卡("异化");
       b.跑(0.4);
       if (异化确认窗* 窗 = s->转生->异化窗()) {
         eng::Button* 钮 = b.下标(4) ? 窗->异化钮() : 窗->再想想钮();
         if (钮) b.点(钮->global_rect().center());
       }
       b.跑(0.5);
       if (异化说明窗* 说 = s->转生->说明窗(); 说 && 说->知道了钮())
         b.点(说->知道了钮()->global_rect().center());
       b.跑(b.实数(0.2, 2));
     }},
    {"pop slimes in the mutation land", 2,
     [](机器人& b) {
       游戏主界面* s = b.屏();
       if (!s || !s->史莱姆 || !s->楼层) return;
       if (!s->_已异化()) return;  // the land comes by mutating
       s->史莱姆->_刷史莱姆();
       b.跑(b.实数(0.2, 2));
       auto 们 = s->史莱姆->_史莱姆们();
       if (们.empty()) return;
       eng::Weak<史莱姆> w = 们[b.下标(们.size())]->weak<史莱姆>();
       for (int i = 1 + static_cast<int>(b.下标(8)); i > 0 && w && !w->死了; --i) {
         b.点(w->global_rect().center());
         b.跑(0.3);
       }
     }},
    {"carry a bomb or fruit out of the warehouse", 3,
     [](机器人& b) {
       游戏主界面* s = b.屏();
       if (!s || !s->仓库 || !s->仓库->部件.界面 || !s->道具) return;
       // Bombs and cherries come by buying and breaking; a few are handed over
       // here, with the tech a held bomb implies.
       if (b.下标(3) == 0) {
         const char* 名 = b.下标(4) ? "普通炸弹" : (b.下标(2) ? "高能炸弹" : "樱桃");
         if (const 物品表::物品* 行 = 物品表::找(名); 行 && !行->科技.empty())
           if (s->_状态.科技.已有.emplace(行->科技).second) s->事件.科技变了.emit();
         s->道具->_加道具(名);
       }
       s->仓库->_打开仓库();
       b.跑(0.5);
       std::vector<仓库格子*> 能拖;
       for (仓库格子* g : s->仓库->部件.界面->格子())
         if (const 物品表::物品* 行 = 物品表::找(g->名字);
             g->kind() == 仓库格子::种类::道具 && 行 && 行->能拖出)
           能拖.push_back(g);
       if (能拖.empty()) return s->仓库->部件.界面->关闭();
       Vec2 起 = 能拖[b.下标(能拖.size())]->global_rect().center();
       // Where it is let go: a spot on the field, an assistant, or the sky above.
       Vec2 到 = 矿区点(b);
       if (auto 们 = s->助手 ? s->助手->_助手们() : std::vector<助手*>{};
           !们.empty() && b.下标(3) == 0)
         到 = 们[b.下标(们.size())]->global_rect().center();
       if (b.下标(5) == 0) 到 = {static_cast<float>(b.实数(40, 680)), 120};
       switch (b.下标(3)) {
         case 0:
           b.拖(起, 到, b.实数(0.1, 0.6));
           break;
         case 1:  // a quick tap, then the next press decides
           b.点(起);
           b.跑(0.2);
           b.点(到);
           break;
         default:  // a second finger comes and goes meanwhile
           b.树->push_touch(eng::InputType::touch_press, 起);
           b.帧();
           b.树->push_touch(eng::InputType::touch_drag, (起 + 到) * 0.5f);
           b.树->push_touch(eng::InputType::touch_press, 到, 1);
           b.树->push_touch(eng::InputType::touch_release, 到, 1);
           b.帧();
           b.树->push_touch(eng::InputType::touch_drag, 到);
           b.树->push_touch(eng::InputType::touch_release, 到);
           b.帧();
       }
       b.跑(1.6);  // the bomb goes off
     }},
    {"use the phone, and answer a rating prompt", 2,
     [](机器人& b) {
       游戏主界面* s = b.屏();
       if (!s || !s->手机) return;
       // The store's pages go to an opener that takes some and refuses
       // others, never to the system's; the prompt is asked for by hand.
       s->手机->设商店({"77", b.下标(2) ? "88" : "", "https://f.example/", ""},
                       [&b](const std::string&, 商店链接::答复 答) { 答(b.下标(2) == 0); });
       if (b.下标(3) == 0) {
         s->手机->_弹评价();
         b.跑(0.3);
         if (评价界面* 窗 = s->手机->评价窗()) {
           eng::Control* 答 = b.下标(2) ? static_cast<eng::Control*>(窗->前往钮()) : 窗->取消字();
           if (答) b.点(答->global_rect().center());
         }
         return;
       }
       s->手机->_打开手机();
       b.跑(0.5);
       if (手机界面* 机 = s->手机->部件.界面; 机 && 机->开着()) {
         auto 格 = 机->格子();
         // The settings app (the first) has its own screen and closes the phone.
         if (格.size() > 1) b.点(格[1 + b.下标(格.size() - 1)]->global_rect().center());
         b.跑(0.2);
         if (b.下标(2) && 机->关闭钮()) b.点(机->关闭钮()->global_rect().center());
       }
       b.跑(0.3);
     }},
    {"change the settings", 2,
     [](机器人& b) {
       auto* s = b.屏();
       if (!s || !s->设置 || !s->设置->界面()) return;
       设置界面* 界 = s->设置->界面();
       s->_打开设置();
       b.跑(0.5);
       // Sliders, toggles, the save-code buttons (there is no clipboard here)
       // or the backdrop, then done.
       for (size_t i = b.下标(4) + 1; i > 0; --i)
         b.点({static_cast<float>(b.实数(20, 700)), static_cast<float>(b.实数(150, 1000))});
       if (auto* 完 = 界->get<eng::Button>("面板/完成钮"); 完 && 界->开着())
         b.点(完->global_rect().center());
       b.跑(0.4);
     }},
    {"open the encyclopedia", 2,
     [](机器人& b) {
       if (auto* s = b.屏(); s && s->图鉴) s->图鉴->_打开图鉴();
     }},
    {"earn coins", 4,
     [](机器人& b) {
       if (auto* s = b.屏(); s && s->金币) {
         int64_t n = 1;
         for (size_t e = b.下标(12); e > 0; --e) n *= 10;
         s->金币->_金币到账(n);
       }
     }},
    {"watch a video for double coins", 2, [](机器人& b) { b.看广告("金币翻倍"); }},
    {"borrow the dinosaur for a video", 2, [](机器人& b) { b.看广告("临时恐龙"); }},
    {"come back after time away", 1, [](机器人& b) { b.离开再来(); }},
    {"finish a decryption by video", 1, [](机器人& b) { b.解密看广告(); }},
    {"answer the offline dialog", 3, [](机器人& b) { b.答离线(); }},
    {"wait", 10, [](机器人& b) { b.跑(b.实数(0.5, 6)); }},
    {"restart from the save", 1, [](机器人& b) { b.重开(); }},
    {"through the start and loading screens", 1, [](机器人& b) { b.走开始界面(); }},
};

}  // namespace

int main(int argc, char** argv) {
  double 小时 = 2;
  uint64_t 种子 = 1;
  bool 细说 = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--hours" && i + 1 < argc)
      小时 = std::atof(argv[++i]);
    else if (a == "--seed" && i + 1 < argc)
      种子 = std::strtoull(argv[++i], nullptr, 10);
    else if (a == "-v")
      细说 = true;
    else {
      std::fprintf(stderr, "usage: kd_soak [--hours H] [--seed S] [-v]\n");
      return 2;
    }
  }
  eng::clock::use_virtual(true);
  eng::rng().seed_with(种子);
  eng::set_data_root(KD_SOURCE_DIR);
  fs::path 数据 = fs::temp_directory_path() / ("kd_soak_" + std::to_string(::getpid()));
  fs::remove_all(数据);
  eng::files::set_user_dir_override(数据.string());
  eng::register_ui_types();
  eng::register_audio_types();
  游戏::注册();

  // A store that takes every achievement: what is recorded must survive the
  // reload like the rest of the save.
  eng::plugins::Registry::instance().set_store_features(
      std::make_shared<eng::plugins::FakeStoreFeatures>());
  机器人 b(种子);
  b.细说 = 细说;
  eng::log::set_sink([&](eng::log::Level l, std::string_view t) {
    if (l == eng::log::Level::error) b.错误.emplace_back(t);
    if (细说) std::fprintf(stderr, "%s\n", std::string(t).c_str());
  });
  // The checking screen first: the play screen, made after, is the tree the
  // engine calls current and the one that hears the writer.
  b.验树 = std::make_unique<eng::SceneTree>();
  {
    auto n = eng::instance_layout("游戏布局/游戏主界面");
    b.验屏 = dynamic_cast<游戏主界面*>(n.get());
    if (!b.验屏) {
      std::fprintf(stderr, "kd_soak: no main screen layout under %s\n", KD_SOURCE_DIR);
      return 1;
    }
    b.验屏->_存档已停 = true;  // it never writes
    b.验树->change_scene(std::move(n));
    for (int i = 0; i < 3; ++i) b.验树->frame(eng::SceneTree::kFrameSeconds);
  }
  b.树 = std::make_unique<eng::SceneTree>();
  b.树->set_screen_size({720, 1280});
  b.树->set_has_touchscreen(true);
  b.插件 = std::make_shared<eng::plugins::FakeAds>();
  eng::plugins::Registry::instance().set_ads(b.插件);
  游戏::开服务(*b.树, false);
  if (auto* 服 = 广告::找(b.树->root())) {
    服->媒体ID = 1234567;
    服->激励视频位 = 7654321;
    服->取密钥 = [] { return std::string("soakkey"); };
  }
  游戏::开离线收益();
  b.开主界面();

  int 总权 = 0;
  for (auto& a : 动作表) 总权 += a.权重;
  std::vector<long> 次数(动作表.size());
  const double 到 = 小时 * 3600;
  double 下次报 = 3600;
  while (b.秒数 < 到) {
    int k = static_cast<int>(b.下标(static_cast<size_t>(总权)));
    size_t i = 0;
    while (k >= 动作表[i].权重) k -= 动作表[i++].权重;
    if (!b.屏() && 动作表[i].做 != nullptr) b.开主界面();
    动作表[i].做(b);
    ++次数[i];
    ++b.动作数;
    b.跑(b.实数(0.05, 0.4));
    if (b.秒数 >= 下次报) {
      下次报 += 3600;
      std::fprintf(stderr, "kd_soak: %.1f h, %ld actions, %ld breaks, peak %zu nodes, %.0f MB\n",
                   b.秒数 / 3600, b.动作数, b.破坏, b.最多节点, b.最多内存);
    }
  }
  if (细说)
    for (size_t i = 0; i < 动作表.size(); ++i)
      std::fprintf(stderr, "  %-40s %ld\n", 动作表[i].名, 次数[i]);
  游戏主界面* s = b.屏();
  std::printf(
      "soak: %.2f virtual hours, %ld actions, %ld restarts, %ld invariant breaks, peak %zu nodes, "
      "peak %.0f MB resident, %lld coins at the end\n",
      b.秒数 / 3600, b.动作数, b.重开数, b.破坏, b.最多节点, b.最多内存,
      static_cast<long long>(s ? s->_状态.金币._金币 : -1));
  b.树.reset();
  b.验树.reset();
  eng::plugins::Registry::instance().clear();
  存档::等写完();
  eng::BackgroundLoader::instance().join_all();
  fs::remove_all(数据);
  return b.破坏 ? 1 : 0;
}
