// Special and interactive treasures: the game's permanent rewards, each found
// once. A special one works from its discovery on; an interactive one only
// once its mini-game has been won (decrypted). Most add a small bonus under a
// key that the stats concerned read as a sum; a few have a named effect.
#pragma once

#include <array>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "游戏代码/界面/图鉴界面.h"

// The bonus keys and who reads them.
inline constexpr std::string_view 金币加成 = "金币";          // coins per broken rock
inline constexpr std::string_view 敲击加成 = "敲击";          // hardness down and pick power up
inline constexpr std::string_view 助手效率加成 = "助手效率";  // assistants' mining
inline constexpr std::string_view 助手增益加成 = "助手增益";  // a cherry's boost
inline constexpr std::string_view 稀有矿加成 = "稀有矿";      // rare-ore permille
inline constexpr std::string_view 宝箱掉落加成 = "宝箱掉落";  // each chest's drop chance
inline constexpr std::string_view 杂物掉落加成 = "杂物掉落";  // the junk drop chance
inline constexpr std::string_view 宝藏掉落加成 = "宝藏掉落";  // the treasure drop chance
inline constexpr std::string_view 卖价加成 = "卖价";          // the junk price (not treasures)
inline constexpr std::string_view 暴击加成 = "暴击";          // the critical-hit rate
inline constexpr std::string_view 移速加成 = "移速";          // summed; no stat reads it yet
inline constexpr std::string_view 助手上限加成 = "助手上限";  // its whole part: the dinosaur cap
inline constexpr std::array<std::string_view, 12> 加成键们{
    金币加成,     敲击加成,     助手效率加成, 助手增益加成, 稀有矿加成, 宝箱掉落加成,
    杂物掉落加成, 宝藏掉落加成, 卖价加成,     暴击加成,     移速加成,   助手上限加成};

// Named effects.
inline constexpr std::string_view 恐龙蛋效果 = "恐龙上限";
inline constexpr std::string_view 科技分支效果 = "科技分支";
inline constexpr std::string_view 魔能香蕉效果 = "魔能香蕉";
inline constexpr std::string_view 星能苹果效果 = "星能苹果";
inline constexpr std::string_view 友军效果 = "友军";
inline constexpr std::string_view 外星人分支 = "外星人";  // the tech-tree branch 飞船碎片 shows

// One row of either table: a special one has an effect or a bonus; an
// interactive one a bonus and the mini-game that decrypts it.
struct 特殊宝藏 {
  std::string_view 名字;
  std::string_view 贴图;
  std::string_view 效果;  // named effect; empty: a bonus
  std::string_view 加成键;
  double 加成值 = 0;
  std::string_view 效果说明;
  bool 只从宝箱来 = false;
  std::string_view 说明;
  std::string_view 玩法;  // interactive only
};

namespace 特殊宝藏表 {

// clang-format off
inline constexpr std::array<特殊宝藏, 15> 表{{
    {"恐龙蛋", "游戏图片/特殊宝藏/恐龙蛋.png", 恐龙蛋效果, {}, 0, "恐龙能多雇一只", true,
     "一颗壳还带着温度的蛋 —— 不是从哪窝里捡的", {}},
    {"飞船碎片", "游戏图片/特殊宝藏/飞船碎片.png", 科技分支效果, {}, 0, "科技树露出了「外星人」那条支线", true,
     "不属于这片地的残骸，边缘还带着烧灼过的痕迹", {}},
    {"魔能香蕉", "游戏图片/道具图片/魔能香蕉.png", 魔能香蕉效果, {}, 0,
     "科技树露出「魔能香蕉」支线；香蕉喂给恐龙，短时间不怕史莱姆的减速", true,
     "表皮泛着幽绿的光，凑近能听见细小的嗡鸣", {}},
    {"星能苹果", "游戏图片/道具图片/星能苹果.png", 星能苹果效果, {}, 0,
     "科技树露出「星能苹果」支线；解锁星能苹果的购买", true,
     "果皮上散着细碎的星点，摸上去是温的", {}},
    {"史莱姆液", "游戏图片/特殊宝藏/史莱姆液.png", 友军效果, {}, 0, "史莱姆不再是敌人：它们会替你敲矿", false,
     "巨型史莱姆化掉后留下的一滩，还温着", {}},
    {"云朵", "游戏图片/特殊宝藏/云朵.png", {}, 金币加成, 0.05, "每次敲碎矿石多 5% 金币", false,
     "哎，云朵？哒哒哒哒哒，好想玩....", {}},
    {"古代板斧", "游戏图片/特殊宝藏/古代板斧.png", {}, 敲击加成, 0.05, "矿更好挖：每颗少 5% 敲击", false,
     "斧刃缺了三块，木柄还结实得很", {}},
    {"史莱姆", "游戏图片/特殊宝藏/史莱姆.png", {}, 助手效率加成, 0.05, "恐龙挖矿快 5%", false,
     "按下去又弹回来，谁也没能把它按住", {}},
    {"潮汐贝壳", "游戏图片/特殊宝藏/潮汐贝壳.png", {}, 宝藏掉落加成, 0.05, "老物件更容易冒头", false,
     "贴着耳朵听，里头的声音还在，一层一层往外推", {}},
    {"甜甜圈", "游戏图片/特殊宝藏/甜甜圈.png", {}, 助手增益加成, 0.05, "喂下去的樱桃更顶用", false,
     "糖霜早就硬了，可还是有人惦记", {}},
    {"花盆", "游戏图片/特殊宝藏/花盆.png", {}, 稀有矿加成, 0.05, "稀罕矿更容易冒出来", false,
     "里头那株草不知从哪儿来的，绿得没有道理", {}},
    {"蜂蜜", "游戏图片/特殊宝藏/蜂蜜.png", {}, 卖价加成, 0.05, "仓库里的东西多卖 5%", false,
     "罐口的蜡封得整整齐齐，谁也不舍得揭", {}},
    {"远古机械眼", "游戏图片/特殊宝藏/远古机械眼.png", {}, 宝箱掉落加成, 0.05, "箱子更容易碰上", false,
     "虹膜转了一下，像是在往这边看", {}},
    {"鱼", "游戏图片/特殊宝藏/鱼.png", {}, 杂物掉落加成, 0.05, "碎石里更常夹着零碎", false,
     "早就干透了，硬得像块石头 —— 可这儿本来没有海", {}},
    {"鹿角化石", "游戏图片/特殊宝藏/鹿角化石.png", {}, 助手上限加成, 1.0, "恐龙能多雇一只", false,
     "埋进去那么久，角还是硬的", {}},
}};
// clang-format on

// The row of the special table, else of the interactive one; null when neither.
const 特殊宝藏* _找特殊宝藏(std::string_view 名字);
bool _是交互宝藏(std::string_view 名字);

using 名字集 = std::set<std::string, std::less<>>;

// The sum under a key: the discovered special treasures plus the decrypted
// interactive ones. Only interactive rows are looked up in 解密过, so a
// special one found and also marked decrypted counts once.
double _特殊加成(const 名字集& 已发现, const 名字集& 解密过, std::string_view 键);
// Every key with a sum, for the state the stats read.
std::map<std::string, double, std::less<>> _算特殊加成(const 名字集& 已发现, const 名字集& 解密过);
int _数特殊宝藏(const 名字集& 已发现, std::string_view 效果);
inline bool _有特殊宝藏(const 名字集& 已发现, std::string_view 效果) {
  return _数特殊宝藏(已发现, 效果) > 0;
}

// Name → picture, both tables, for the warehouse.
std::map<std::string, std::string, std::less<>> _宝藏贴图表();

// The encyclopedia's treasure page: the special rows then the interactive
// ones, without the mutated land's when it is closed.
std::vector<图鉴宝藏> _图鉴宝藏项(bool 异化);
// Special rows that count and are recorded, against how many count: what
// "宝藏全" waits for (interactive treasures are not part of it).
int _已发现特殊数(const 名字集& 已发现, bool 异化);
int _应有特殊数(bool 异化);

}  // namespace 特殊宝藏表

namespace 交互宝藏表 {

// clang-format off
inline constexpr std::array<特殊宝藏, 12> 表{{
    {"远古巨肉", "游戏图片/交互宝藏/远古巨肉.png", {}, 金币加成, 0.04, "金币 +4%", false,
     "十秒里把它按满五十下", "连点"},
    {"谜之蘑菇", "游戏图片/交互宝藏/谜之蘑菇.png", {}, 助手效率加成, 0.04, "恐龙挖矿快 4%", false,
     "三朵里只有一朵是真的，选错了恐龙要累一分钟", "猜蘑菇"},
    {"奇妙水晶", "游戏图片/交互宝藏/奇妙水晶.png", {}, 稀有矿加成, 0.04, "稀有矿更容易出现", false,
     "二十秒里敲掉五十个真的，敲到假的要扣数", "打地鼠"},
    {"筛子", "游戏图片/交互宝藏/筛子.png", {}, 卖价加成, 0.04, "仓库里的东西多卖 4%", false,
     "三颗掷出十五点，一共三次机会", "掷骰"},
    {"玩具枪", "游戏图片/交互宝藏/玩具枪.png", {}, 暴击加成, 0.02, "暴击率 +2%", false,
     "二十秒里打中三十个泡泡：准星要压住泡泡再松手，点空不算", "玩具枪"},
    {"白色小羊", "游戏图片/交互宝藏/白色小羊.png", {}, 移速加成, 0.04, "恐龙跑快 4%", false,
     "跳过所有障碍跑到终点：撞到就从头再来，越往后跑得越快", "小羊"},
    {"坠落星星", "游戏图片/交互宝藏/坠落星星.png", {}, 敲击加成, 0.04, "镐力 +4%", false,
     "十秒里用铁盆接住二十颗星星，接到炸弹要扣", "接星星"},
    {"庄园密码机", "游戏图片/交互宝藏/庄园密码机.png", {}, 宝藏掉落加成, 0.04, "宝藏更容易出现", false,
     "三次完美校准，判定区一次比一次窄", "校准"},
    // Its picture's file name is spelt differently from the treasure.
    {"燃油桶", "游戏图片/交互宝藏/燃油通.png", {}, 宝箱掉落加成, 0.04, "宝箱更容易碰上", false,
     "三个杯子 8 / 5 / 3 升，倒来倒去，让其中一杯正好剩 4 升", "倒水"},
    {"长长长蛋挞", "游戏图片/交互宝藏/长长长蛋挞.png", {}, 金币加成, 0.04, "金币 +4%", false,
     "切四刀，每刀都只留下比较少的那一边", "切蛋挞"},
    {"梯子", "游戏图片/交互宝藏/梯子.png", {}, 敲击加成, 0.04, "镐力 +4%", false,
     "让升起来的杆子刚好搭到对面平台", "梯子"},
    {"泡泡", "游戏图片/交互宝藏/泡泡.png", {}, 稀有矿加成, 0.04, "稀有矿更容易出现", false,
     "二十秒里点爆三十个泡泡", "泡泡"},
}};
// clang-format on

}  // namespace 交互宝藏表
