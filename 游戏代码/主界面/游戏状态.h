// The game state: one plain struct per subsystem of the main screen, so every
// formula is a pure function of plain data. A subsystem owns its struct and
// its save keys; the others only read it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "游戏代码/规则/楼层行.h"

struct 金币状态 {
  int64_t _金币 = 0;
  double _每秒收入 = 0;           // as saved: the rate of the last session until sampled anew
  std::vector<double> _收入窗口;  // coins gained per half second, newest last
  int64_t _上次金币 = 0;
};

struct 矿场状态 {
  int _石头数 = 0;  // rocks standing or on their way in
  // The rock field, in pixels.
  double 区域宽 = 640;
  double 区域高 = 815;
  // Tunables of the field.
  int 石头数量 = 3;
  double 补石间隔 = 6;
  int64_t _累计碎矿 = 0;
  bool _显示血条 = true;
};

struct 连击状态 {
  int _连击 = 0;
  double 连击窗口 = 1.2;                       // tunable, seconds
  bool _闪电闪光 = false;                      // the lightning-flash setting, also used by crits
  std::set<std::string, std::less<>> _庆祝过;  // milestones celebrated; not saved
};

struct 矿石状态 {
  int _矿石等级 = 1;
};

struct 楼层状态 {
  int _层数 = 1;
  std::vector<楼层行> 楼层表;  // the table for the veins in force
  // The current floor's bonuses.
  int 敲击加成 = 0;
  int 金币加成 = 0;
  int 石头加成 = 0;
};

struct 图鉴状态 {
  std::set<std::string, std::less<>> _图鉴已见;
  bool operator==(const 图鉴状态&) const = default;
};

struct 科技状态 {
  std::set<std::string, std::less<>> 已有{};       // owned plain techs (never a talent)
  std::map<std::string, int, std::less<>> 天赋{};  // talent id → level
  bool _科技树已解锁 = false;                      // the tech-tree card bought this life
  bool operator==(const 科技状态&) const = default;
};

struct 转生状态 {
  int _转生次数 = 0;
  bool _异化过 = false;  // mutated at least once; the mutation land and what lives there
};

// One treasure held; appraised exactly when its grade is not empty.
struct 宝藏记录 {
  int64_t 序号 = 0;  // unique among the records; the warehouse names a piece by it
  std::string 名字;
  std::string 成色;  // empty while unappraised
  int64_t 价 = 0;    // 0 while unappraised
  int 层 = 1;        // where it was picked up
  bool operator==(const 宝藏记录&) const = default;
};

struct 宝藏状态 {
  std::map<std::string, double, std::less<>> 特殊加成{};  // bonus key → sum
  std::vector<宝藏记录> _宝藏;                            // in pick-up order
  int64_t _宝藏序号 = 0;                                  // the last serial given out
  std::set<std::string, std::less<>> _解密过;             // interactive treasures won
  bool operator==(const 宝藏状态&) const = default;
};

struct 助手状态 {
  int _助手数 = 0;                     // hired in this life
  int 助手上限 = 3;                    // recomputed, not saved
  std::vector<std::string> _助手名字;  // by hiring order
  std::vector<bool> _助手红皮;         // ate a star apple; beside the names
  bool _自动喂樱桃 = false;            // settings
  bool _显示恐龙名字 = true;
};

struct 外星人状态 {
  bool _外星人已购买 = false;  // this life
};

struct 道具状态 {
  std::map<std::string, int64_t, std::less<>> _道具{};     // item name → count held
  std::map<std::string, double, std::less<>> _下次可买{};  // item name → Unix seconds
  bool operator==(const 道具状态&) const = default;
};

struct 杂物状态 {
  std::map<std::string, int64_t, std::less<>> _杂物{};  // junk name → count held
  bool operator==(const 杂物状态&) const = default;
};

struct 宝箱状态 {
  std::set<std::string, std::less<>> _宝箱开过{};  // chest kinds opened in this life
  std::set<std::string, std::less<>> _钥匙掉过{};  // keys dropped in this life
  std::set<std::string, std::less<>> _宝箱发过{};  // kinds whose pity was decided in this life
  bool operator==(const 宝箱状态&) const = default;
};

struct 史莱姆状态 {
  bool _巨型出过 = false;      // the giant appeared in this life; not saved
  bool _巨史莱姆已杀 = false;  // for good: no rebirth brings it back
};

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
};
