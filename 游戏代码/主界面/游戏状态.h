// The game state: one plain struct per subsystem of the main screen, so every
// formula is a pure function of plain data. A subsystem owns its struct and
// its save keys; the others only read it.
//
// Each struct is made of the parts a reset treats alike (see 分段):
//   本局 — this life's: a new game and a rebirth both start it anew;
//   长久 — outlasts a rebirth: only a new game starts it anew;
//   派生 — not the player's: tunables, sizes and what is worked out from the
//          rest. No reset touches it; its owner works it out again.
// A field belongs to exactly one part; a struct declares none of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "游戏代码/规则/楼层行.h"

// A part a struct does not have.
template <int>
struct 空段 {
  bool operator==(const 空段&) const = default;
};

template <class 本局T, class 长久T = 空段<1>, class 派生T = 空段<2>>
struct 分段 : 本局T, 长久T, 派生T {
  using 本局 = 本局T;
  using 长久 = 长久T;
  using 派生 = 派生T;
  using 段 = 分段;
  bool operator==(const 分段&) const = default;
};

struct 金币本局 {
  int64_t _金币 = 0;
  double _每秒收入 = 0;           // as saved: the rate of the last session until sampled anew
  std::vector<double> _收入窗口;  // coins gained per half second, newest last
  int64_t _上次金币 = 0;
  bool operator==(const 金币本局&) const = default;
};
struct 金币状态 : 分段<金币本局> {};

struct 矿场本局 {
  int _石头数 = 0;  // rocks standing or on their way in
  bool operator==(const 矿场本局&) const = default;
};
struct 矿场长久 {
  int64_t _累计碎矿 = 0;
  bool _显示血条 = true;  // a setting
  bool operator==(const 矿场长久&) const = default;
};
struct 矿场派生 {
  // The rock field, in pixels.
  double 区域宽 = 640;
  double 区域高 = 815;
  // Tunables of the field.
  int 石头数量 = 3;
  double 补石间隔 = 6;
  bool operator==(const 矿场派生&) const = default;
};
struct 矿场状态 : 分段<矿场本局, 矿场长久, 矿场派生> {};

struct 连击本局 {
  int _连击 = 0;
  std::set<std::string, std::less<>> _矿石庆祝过;  // ore levels celebrated; not saved
  bool operator==(const 连击本局&) const = default;
};
struct 连击长久 {
  bool _闪电闪光 = false;  // the lightning-flash setting, also used by crits
  std::set<std::string, std::less<>> _镐力庆祝过;  // pickaxe powers celebrated; not saved
  bool operator==(const 连击长久&) const = default;
};
struct 连击派生 {
  double 连击窗口 = 1.2;  // tunable, seconds
  bool operator==(const 连击派生&) const = default;
};
struct 连击状态 : 分段<连击本局, 连击长久, 连击派生> {};

struct 矿石本局 {
  int _矿石等级 = 1;
  bool operator==(const 矿石本局&) const = default;
};
struct 矿石状态 : 分段<矿石本局> {};

struct 楼层本局 {
  int _层数 = 1;
  bool operator==(const 楼层本局&) const = default;
};
struct 楼层派生 {
  std::vector<楼层行> 楼层表;  // the table for the veins in force
  // The current floor's bonuses.
  int 敲击加成 = 0;
  int 金币加成 = 0;
  int 石头加成 = 0;
  bool operator==(const 楼层派生&) const = default;
};
struct 楼层状态 : 分段<楼层本局, 空段<1>, 楼层派生> {};

struct 图鉴长久 {
  std::set<std::string, std::less<>> _图鉴已见;
  bool operator==(const 图鉴长久&) const = default;
};
struct 图鉴状态 : 分段<空段<0>, 图鉴长久> {};

struct 科技本局 {
  std::set<std::string, std::less<>> 已有{};       // owned plain techs (never a talent)
  std::map<std::string, int, std::less<>> 天赋{};  // talent id → level
  bool _科技树已解锁 = false;                      // the tech-tree card bought this life
  bool operator==(const 科技本局&) const = default;
};
struct 科技状态 : 分段<科技本局> {};

struct 转生本局 {
  int _苹果买过 = 0;  // star apples bought, 0..2
  bool operator==(const 转生本局&) const = default;
};
struct 转生长久 {
  int _转生次数 = 0;
  bool _异化过 = false;  // mutated at least once; the mutation land and what lives there
  int _核心数 = 0;       // tech cores held, 0..1; a mutation keeps one, a rebirth uses it
  bool operator==(const 转生长久&) const = default;
};
struct 转生状态 : 分段<转生本局, 转生长久> {};

// One treasure held; appraised exactly when its grade is not empty.
struct 宝藏记录 {
  int64_t 序号 = 0;  // unique among the records; the warehouse names a piece by it
  std::string 名字;
  std::string 成色;  // empty while unappraised
  int64_t 价 = 0;    // 0 while unappraised
  int 层 = 1;        // where it was picked up
  bool operator==(const 宝藏记录&) const = default;
};

struct 宝藏本局 {
  std::vector<宝藏记录> _宝藏;  // in pick-up order
  int64_t _宝藏序号 = 0;        // the last serial given out
  bool operator==(const 宝藏本局&) const = default;
};
struct 宝藏长久 {
  std::set<std::string, std::less<>> _解密过;  // interactive treasures won
  bool operator==(const 宝藏长久&) const = default;
};
struct 宝藏派生 {
  std::map<std::string, double, std::less<>> 特殊加成{};  // bonus key → sum
  bool operator==(const 宝藏派生&) const = default;
};
struct 宝藏状态 : 分段<宝藏本局, 宝藏长久, 宝藏派生> {};

struct 助手本局 {
  int _助手数 = 0;                     // hired in this life
  std::vector<std::string> _助手名字;  // by hiring order
  std::vector<bool> _助手红皮;         // ate a star apple; beside the names
  bool operator==(const 助手本局&) const = default;
};
struct 助手长久 {
  bool _自动喂樱桃 = false;  // settings
  bool _显示恐龙名字 = true;
  bool operator==(const 助手长久&) const = default;
};
struct 助手派生 {
  int 助手上限 = 3;  // recomputed, not saved
  bool operator==(const 助手派生&) const = default;
};
struct 助手状态 : 分段<助手本局, 助手长久, 助手派生> {};

struct 外星人本局 {
  bool _外星人已购买 = false;
  bool _首趟里 = false;  // bought, its first run still to come; not saved
  bool operator==(const 外星人本局&) const = default;
};
struct 外星人状态 : 分段<外星人本局> {};

struct 道具本局 {
  std::map<std::string, int64_t, std::less<>> _道具{};  // item name → count held
  bool operator==(const 道具本局&) const = default;
};
struct 道具长久 {
  std::map<std::string, double, std::less<>> _下次可买{};  // item name → Unix seconds
  bool operator==(const 道具长久&) const = default;
};
struct 道具状态 : 分段<道具本局, 道具长久> {};

struct 杂物本局 {
  std::map<std::string, int64_t, std::less<>> _杂物{};  // junk name → count held
  bool operator==(const 杂物本局&) const = default;
};
struct 杂物状态 : 分段<杂物本局> {};

struct 宝箱本局 {
  std::set<std::string, std::less<>> _宝箱开过{};  // chest kinds opened
  std::set<std::string, std::less<>> _钥匙掉过{};  // keys dropped
  std::set<std::string, std::less<>> _宝箱发过{};  // kinds whose pity was decided
  bool operator==(const 宝箱本局&) const = default;
};
struct 宝箱状态 : 分段<宝箱本局> {};

struct 史莱姆本局 {
  bool _巨型出过 = false;  // the giant appeared; not saved
  bool operator==(const 史莱姆本局&) const = default;
};
struct 史莱姆长久 {
  bool _巨史莱姆已杀 = false;  // no rebirth brings it back
  bool operator==(const 史莱姆长久&) const = default;
};
struct 史莱姆状态 : 分段<史莱姆本局, 史莱姆长久> {};

struct 神秘长久 {
  std::vector<std::string> _神秘;  // mystery items held, in pick-up order; a name may repeat
  double _解密冷却到 = 0;          // device Unix seconds; no decryption starts before
  bool _解密冷却关 = false;        // developer switch: a lost game starts no cooldown
  bool operator==(const 神秘长久&) const = default;
};
struct 神秘状态 : 分段<空段<0>, 神秘长久> {};

// The drawer cards' marks, by card name; not saved: a loaded game works them
// out from what is left to sell.
struct 卡片本局 {
  std::set<std::string, std::less<>> _飞走过;  // flew out or hidden as complete
  std::vector<std::string> _在飞;              // flying out now
  std::string _等钱的卡;                       // complete, its spending coins still on the way
  bool operator==(const 卡片本局&) const = default;
};
struct 卡片状态 : 分段<卡片本局> {};

// The codes the store accepted; each is reported once in a save's whole life.
struct 成就长久 {
  std::set<std::string, std::less<>> _成就过;
  bool operator==(const 成就长久&) const = default;
};
struct 成就状态 : 分段<空段<0>, 成就长久> {};

// Whether the player was asked to rate the game: "", "弹过" (asked, or put
// off) or "评过" (went to rate).
struct 手机长久 {
  std::string _评价状态;
  bool operator==(const 手机长久&) const = default;
};
struct 手机状态 : 分段<空段<0>, 手机长久> {};
// The rewarded videos on the main screen: the boost's end and the one video
// that may be pending, by the feature that asked for it. Neither is saved: a
// restart ends the boost, and a video cannot outlive the run.
struct 广告长久 {
  int64_t _翻倍到 = 0;  // monotonic ms; 0: no boost
  bool operator==(const 广告长久&) const = default;
};
struct 广告派生 {
  std::string _广告在等;  // "" none, "金币翻倍", "离线", "临时恐龙", "解密"
  bool operator==(const 广告派生&) const = default;
};
struct 广告状态 : 分段<空段<0>, 广告长久, 广告派生> {};

// The dinosaur lent for a video: not this life's, so a rebirth keeps it.
struct 临时恐龙长久 {
  double _临时恐龙到 = 0;  // device Unix seconds; 0: none
  bool operator==(const 临时恐龙长久&) const = default;
};
struct 临时恐龙状态 : 分段<空段<0>, 临时恐龙长久> {};

// Offline earnings: the last time on the calibrated clock and the offer
// while it waits to be claimed. Facts of the clock, not of a life: no reset
// touches them.
struct 离线派生 {
  int64_t _最后时间 = 0;  // Unix seconds, calibrated; 0: never saved
  int64_t _离线秒数 = 0;
  int64_t _离线待领 = 0;  // above 0 exactly while an offer waits
  bool operator==(const 离线派生&) const = default;
};
struct 离线状态 : 分段<空段<0>, 空段<1>, 离线派生> {};
// The volumes; the other settings live with what they switch.
struct 设置长久 {
  double _音乐音量 = 0.7;
  double _音效音量 = 1.0;
  bool operator==(const 设置长久&) const = default;
};
struct 设置状态 : 分段<空段<0>, 设置长久> {};

struct 游戏状态 {
  金币状态 金币;
  矿场状态 矿场;
  连击状态 连击;
  矿石状态 矿石;
  楼层状态 楼层;
  图鉴状态 图鉴;
  科技状态 科技;
  转生状态 转生;
  宝藏状态 宝藏;
  助手状态 助手;
  外星人状态 外星人;
  道具状态 道具;
  杂物状态 杂物;
  宝箱状态 宝箱;
  史莱姆状态 史莱姆;
  神秘状态 神秘;
  卡片状态 卡片;
  成就状态 成就;
  手机状态 手机;
  广告状态 广告;
  临时恐龙状态 临时恐龙;
  离线状态 离线;
  设置状态 设置;
};

// What a reset keeps: nothing for a new game, the lasting parts for a rebirth.
enum class 保留 { 无, 长久 };

// Starts a section's parts anew as a reset asks; the 派生 part is its owner's.
template <class T>
void 重置段(T& 段, 保留 留) {
  static_cast<typename T::本局&>(段) = {};
  if (留 == 保留::无) static_cast<typename T::长久&>(段) = {};
}
