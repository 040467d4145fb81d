/*
 * Holds the tech tree as one constant table and works out from a player's state what is shown, can
 * be bought or trained, what it costs and where it is drawn. Plain techs are owned by id in 已有,
 * talents by a level in 天赋; 算拥有 joins the two, and visibility, buying and training build on it.
 * 读科技 and 读天赋 make those two collections from a save, dropping what the table does not know. Links
 * between nodes are ids resolved through _找, so a renamed id must change in each from and 互斥 that
 * names it, and in the id comparisons further down.
 */
#include "游戏代码/规则/科技表.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "游戏代码/规则/玩家天赋.h"

namespace 科技表 {

// Two rows share the name "拾荒" (scrap and dino_loot); the ids keep them
// apart. A few descriptions promise other numbers than the effects give
// (scrap's 8% for 5%, cherry's 0.5% for 0.35%): the effects hold, and the
// texts stay as players know them.
const std::array<节点, 节点数> 表{{
    {.id = "core",
     .name = "采矿核心",
     .desc = "科技树的根，一开始就送给你",
     .cost = 0,
     .pos = {0, 0},
     .icon = "图标核心"},
    {.id = "pick",
     .name = "镐头强化",
     .desc = "镐力 +80%：石头本来三下打碎，现在两下",
     .cost = 150,
     .from = "core",
     .pos = {0, -210},
     .icon = "图标锤子"},
    {.id = "scan",
     .name = "矿石探测",
     .desc = "矿场里同时多刷 2 颗石头",
     .cost = 260,
     .from = "core",
     .pos = {-210, 0},
     .icon = "图标放大镜"},
    {.id = "coin",
     .name = "金币加成",
     .desc = "每敲碎一颗石头多掉 1 枚金币",
     .cost = 260,
     .from = "core",
     .pos = {210, 0},
     .icon = "图标金币"},
    {.id = "cart",
     .name = "矿车扩容",
     .desc = "矿车跑得更勤：敲碎一颗，3 秒就补上新的（本来要等 6 秒）",
     .cost = 680,
     .from = "scan",
     .pos = {-420, 210},
     .icon = "图标矿车"},
    {.id = "auto",
     .name = "自动挖矿",
     .desc = "雇个矿工替你敲：每隔 4 秒自己敲一颗矿一下（不算你的连击）",
     .cost = 1900,
     .from = "coin",
     .pos = {420, 0},
     .icon = "图标杂物"},
    {.id = "double",
     .name = "双手镐",
     .desc = "镐力翻倍：一次点击打双倍伤害 —— 恐龙啄的、炸弹炸的还是各算各的",
     .cost = 2200,
     .from = "pick",
     .pos = {0, -420},
     .icon = "图标锤子"},
    {.id = "tempo",
     .name = "节奏",
     .desc = "手顺了就多送一下：每级 4% 的几率让这一下再白算一下，练满常常一下顶三下",
     .from = "double",
     .pos = {-210, -630},
     .icon = "图标沙漏",
     .talent = true},
    {.id = "greed",
     .name = "拾金",
     .desc = "练一级，每敲碎一颗矿的金币就多 8%（乘算，哪一层都划算）",
     .from = "double",
     .pos = {210, -630},
     .icon = "图标金币",
     .talent = true},
    {.id = "gem",
     .name = "坚石专精",
     .desc = "镐力再 +70%：硬矿软矿一视同仁，越硬的矿越看得出差别",
     .cost = 3000,
     .from = "pick",
     .pos = {-210, -420},
     .icon = "图标石头"},
    {.id = "fortune",
     .name = "探宝",
     .desc = "稀罕玩意更容易冒头：每级让这一层的稀有矿几率 +1.5‰、碎石里崩出宝藏的几率 +0.5‰",
     .from = "scrap",
     .pos = {-840, 420},
     .icon = "图标放大镜",
     .talent = true},
    {.id = "scrap",
     .name = "拾荒",
     .desc = "敲碎矿石时有 8% 的几率崩出一件杂物（烂木板、破布、齿轮……），捡进仓库能卖钱",
     .cost = 700,
     .from = "scan",
     .pos = {-630, 0},
     .icon = "图标杂物"},
    {.id = "junkprice",
     .name = "废品回收",
     .desc = "识货：每级让仓库里的杂物多卖 6%，练满能卖 2.2 倍",
     .from = "scrap",
     .pos = {-420, 420},
     .icon = "图标杂物",
     .talent = true},
    {.id = "bomb",
     .name = "普通炸弹",
     .desc = "解锁在菜单里买炸弹：一枚 20 金币，丢进矿场炸开半径 200 的一圈，圈里的矿各挨 3 下",
     .cost = 420,
     .from = "scan",
     .pos = {-420, -210},
     .icon = "图标炸弹"},
    {.id = "bomb_heavy",
     .name = "高能炸弹",
     .desc = "解锁高能炸弹：一枚 120 金币，圈更大（半径 340）、更狠（圈里各挨 6 "
             "下），深处的硬矿也一扫而空",
     .cost = 2600,
     .from = "bomb",
     .pos = {-630, -210},
     .icon = "图标高能炸弹"},
    {.id = "hire",
     .name = "恐龙",
     .desc = "解锁雇佣权限：菜单里冒出恐龙的卡片，一只只雇，最多 3 只一起挖",
     .cost = 320,
     .from = "core",
     .pos = {0, 210},
     .icon = "图标助手"},
    {.id = "leg",
     .name = "腿脚",
     .desc = "恐龙跑得更快，早一步赶到下一颗矿",
     .from = "hire",
     .pos = {-210, 420},
     .icon = "图标助手",
     .talent = true},
    {.id = "hand",
     .name = "手速",
     .desc = "恐龙啄完一口歇得更短，敲得更勤",
     .from = "hire",
     .pos = {0, 420},
     .icon = "图标助手",
     .talent = true},
    {.id = "power",
     .name = "蛮力",
     .desc = "恐龙自己啄碎的矿多掉金币，块头越大越值钱",
     .from = "hire",
     .pos = {210, 420},
     .icon = "图标助手",
     .talent = true},
    {.id = "cherry",
     .name = "樱园",
     .desc = "敲碎矿石时每级 +0.5% 的几率摘到一颗樱桃，喂给恐龙能让它短时间挖得更猛",
     .from = "hire",
     .pos = {420, 420},
     .icon = "图标樱桃",
     .talent = true},
    {.id = "alien",
     .name = "外星人",
     .desc = "解锁雇佣权限：菜单里冒出外星人的卡片，买下一艘空袭支援 —— "
             "它会自己飞进来，朝地面逐道打激光，打完就走",
     .cost = 8000,
     .from = "coin",
     .pos = {420, -210},
     .icon = "图标外星人",
     .分支 = "外星人"},
    {.id = "alien_power",
     .name = "星核",
     .desc = "激光更狠：每级让每一道激光多挨一下，练满连最硬的矿也敲掉好几下",
     .from = "alien",
     .pos = {630, -210},
     .icon = "图标外星人",
     .talent = true,
     .分支 = "外星人"},
    {.id = "alien_freq",
     .name = "航电",
     .desc = "来得更勤：每级让它来得更勤一点，练满一趟接着一趟",
     .from = "alien",
     .pos = {630, 0},
     .icon = "图标外星人",
     .talent = true,
     .分支 = "外星人"},
    {.id = "alien_sweep",
     .name = "扫射",
     .desc = "覆盖更广：每级让一道激光罩住更大一圈，练满一圈能罩住小半个矿场",
     .from = "alien_power",
     .pos = {630, -420},
     .icon = "图标外星人",
     .talent = true,
     .分支 = "外星人"},
    {.id = "crit",
     .name = "暴击强化",
     .desc = "暴击那一下打三倍（原本两倍）—— 得先靠「节奏」把暴击率练起来才看得出威力",
     .cost = 5500,
     .from = "double",
     .pos = {0, -630},
     .icon = "图标锤子"},
    {.id = "heavy",
     .name = "重镐",
     .desc =
         "镐力 ×1.5，但每颗矿少掉 25% 金币 —— 走「打得快、赚得少」的路子（和「精筛」只能选一条）",
     .cost = 1800,
     .from = "pick",
     .pos = {-420, -420},
     .icon = "图标锤子",
     .互斥 = "fine"},
    {.id = "fine",
     .name = "精筛",
     .desc =
         "每颗矿多掉 45% 金币，但镐力 −20% —— 走「赚得多、打得慢」的路子（和「重镐」只能选一条）",
     .cost = 1800,
     .from = "pick",
     .pos = {210, -210},
     .icon = "图标石头",
     .互斥 = "heavy"},
    {.id = "deep",
     .name = "深井",
     .desc = "往下一层便宜 25%：潜得越深越划算",
     .cost = 900,
     .from = "coin",
     .pos = {420, 210},
     .icon = "图标楼梯"},
    {.id = "gas",
     .name = "气体提纯",
     .desc = "紫水晶那股迷幻气更浓：亢奋从 1 秒拖到 3 秒，罩住的圈也大一圈",
     .cost = 800,
     .from = "bomb",
     .pos = {-630, -420},
     .icon = "图标药剂"},
    {.id = "dino_dmg",
     .name = "恐龙强化",
     .desc = "恐龙一口多咬 5 点 —— 深处的硬矿它们也能啃得动了",
     .cost = 1200,
     .from = "hire",
     .pos = {210, 630},
     .icon = "图标助手"},
    {.id = "treasure",
     .name = "藏宝图",
     .desc = "碎石里翻出宝藏的几率 +3‰（底子 2‰ 的 1.5 倍）",
     .cost = 1100,
     .from = "scrap",
     .pos = {-840, 0},
     .icon = "图标图纸"},
    {.id = "appraise",
     .name = "议价",
     .desc = "仓库里卖东西统统多卖 25% —— 杂物、宝藏都算",
     .cost = 1500,
     .from = "coin",
     .pos = {210, 210},
     .icon = "图标矿车"},
    {.id = "sharp",
     .name = "锐锋",
     .desc = "暴击率再 +10%（绝对加项）：原本 5% 的底子直接翻三倍",
     .cost = 1500,
     .from = "crit",
     .pos = {-210, -840},
     .icon = "图标锤子"},
    {.id = "deadly",
     .name = "致命",
     .desc = "暴击打四倍（原本三倍）—— 和「锐锋」一起买，暴击才成型",
     .cost = 6500,
     .from = "crit",
     .pos = {0, -840},
     .icon = "图标锤子"},
    {.id = "boom_coin",
     .name = "连爆",
     .desc = "暴击那一下额外掉 1 枚金币 —— 暴击多起来之后，这笔钱不小",
     .cost = 1200,
     .from = "deadly",
     .pos = {0, -1050},
     .icon = "图标金币"},
    {.id = "crit_splash",
     .name = "震击",
     .desc = "暴击时把周围一圈矿也震一下（各挨 5 点）",
     .cost = 2800,
     .from = "crit",
     .pos = {210, -840},
     .icon = "图标锤子"},
    {.id = "combo_power",
     .name = "连击强化",
     .desc = "每 10 连击镐力 +5%，最高 +50% —— 连点终于有实际收益了",
     .cost = 2500,
     .from = "double",
     .pos = {420, -630},
     .icon = "图标拳头"},
    {.id = "combo_coin",
     .name = "连击献金",
     .desc = "每 10 连击金币产出 +3%，最高 +30%",
     .cost = 2000,
     .from = "double",
     .pos = {630, -630},
     .icon = "图标拳头"},
    {.id = "wide_window",
     .name = "宽窗",
     .desc = "连击窗口 1.2 秒 → 2.0 秒：手指打个滑也不容易断连",
     .cost = 600,
     .from = "combo_power",
     .pos = {420, -840},
     .icon = "图标沙漏"},
    {.id = "no_break",
     .name = "不断手",
     .desc = "换层不清连击 —— 一路往下钻，连击照样接着攒",
     .cost = 900,
     .from = "double",
     .pos = {630, -840},
     .icon = "图标沙漏"},
    {.id = "armor_pierce",
     .name = "破甲",
     .desc = "所有矿的硬度 −20%：深处那些硬石头一下子好啃多了",
     .cost = 5000,
     .from = "gem",
     .pos = {-420, -630},
     .icon = "图标锤子"},
    {.id = "rock_break",
     .name = "碎岩",
     .desc = "暴击时额外打掉目标 30% 的当前硬度 —— 硬矿最怕这一下",
     .cost = 4500,
     .from = "gem",
     .pos = {-420, -840},
     .icon = "图标锤子"},
    {.id = "weak_point",
     .name = "弱点",
     .desc = "同一颗矿每敲第 4 下，这一下伤害翻倍",
     .cost = 2600,
     .from = "armor_pierce",
     .pos = {-630, -840},
     .icon = "图标石头"},
    {.id = "blast_up",
     .name = "炸药改良",
     .desc = "爆裂矿的爆炸范围 +50%（150 → 225）",
     .cost = 900,
     .from = "bomb",
     .pos = {-210, -210},
     .icon = "图标高能炸弹"},
    {.id = "gas_up",
     .name = "气体浓缩",
     .desc = "迷幻矿的亢奋从 3 秒拖到 5 秒",
     .cost = 900,
     .from = "gas",
     .pos = {-840, -420},
     .icon = "图标药剂"},
    {.id = "spring_up",
     .name = "弹簧镀层",
     .desc = "弹簧矿的弹开范围 +50%（230 → 345）",
     .cost = 900,
     .from = "gas",
     .pos = {-840, -630},
     .icon = "图标弹簧"},
    {.id = "dino_lead",
     .name = "恐龙头领",
     .desc = "恐龙一口的伤害 +50%（5 → 8，「恐龙强化」之后 10 → 15）",
     .cost = 1600,
     .from = "dino_dmg",
     .pos = {0, 630},
     .icon = "图标助手"},
    {.id = "dino_food",
     .name = "集体食堂",
     .desc = "樱桃的效果 +50%：亢奋时跑得更快、啄得更勤、掉得更多",
     .cost = 1400,
     .from = "dino_dmg",
     .pos = {420, 630},
     .icon = "图标樱桃"},
    {.id = "dino_more",
     .name = "扩编",
     .desc = "恐龙上限 3 只 → 4 只",
     .cost = 9000,
     .from = "hire",
     .pos = {420, 840},
     .icon = "图标助手"},
    {.id = "dino_loot",
     .name = "拾荒",
     .desc = "小恐龙路过地上的宝箱、宝藏、杂物时顺手捡起来（金币还得你自己点）",
     .cost = 2600,
     .from = "hire",
     .pos = {-420, 630},
     .icon = "图标助手"},
    {.id = "slime_ward",
     .name = "黏液护腕",
     .desc = "矿上的粘液护盾上限 12 → 6：史莱姆糊两层就满，你两下就能剥开",
     .cost = 1200,
     .from = "abyss",
     .pos = {-1260, -210},
     .icon = "图标石头",
     .异化 = true},
    {.id = "slime_bane",
     .name = "破黏",
     .desc = "打**带护盾的矿**时伤害翻倍 —— 剥盾从三下变两下，后面每一刀都省",
     .cost = 2000,
     .from = "slime_ward",
     .pos = {-1470, -210},
     .icon = "图标锤子",
     .异化 = true},
    {.id = "slime_hunt",
     .name = "猎黏",
     .desc = "史莱姆血量 5 → 3 下，掉落 7 → 12 枚：清理更快、更划算",
     .cost = 1800,
     .from = "abyss",
     .pos = {-1260, 0},
     .icon = "图标助手",
     .异化 = true},
    {.id = "abyss_pick",
     .name = "深渊镐",
     .desc = "镐力 ×1.5：青苔石、虫石这些硬矿，磨起来快一大截",
     .cost = 3500,
     .from = "abyss",
     .pos = {-1260, 210},
     .icon = "图标锤子",
     .异化 = true},
    {.id = "abyss_luck",
     .name = "深渊感召",
     .desc = "异化之地里最值钱的四种矿（虫石 / 血矿石 / 金矿 / 黑金石）出现率 ×1.4",
     .cost = 4200,
     .from = "abyss_pick",
     .pos = {-1470, 210},
     .icon = "图标放大镜",
     .异化 = true},
    {.id = "miasma",
     .name = "瘴气",
     .desc = "每级全场金币 +1.2%（练满 20 级 +24%），异化之地的空气都在帮你数钱",
     .from = "abyss_pick",
     .pos = {-1260, 420},
     .icon = "图标金币",
     .talent = true,
     .异化 = true},
    {.id = "abyss",
     .name = "异化之地",
     .desc = "异化的根源：这里的科技只在异化之地生效，对付史莱姆和硬矿",
     .cost = 0,
     .from = "core",
     .pos = {-1260, -420},
     .icon = "图标异化水晶",
     .异化 = true,
     .不连线 = true},
    {.id = "thunder",
     .name = "闪电",
     .desc = "异化之地的雷云：每隔 10 秒朝矿场劈一道雷（伤害 25），自动把矿敲裂",
     .cost = 3000,
     .from = "abyss",
     .pos = {-1050, -420},
     .icon = "图标异化水晶",
     .异化 = true},
    {.id = "thunder_fast",
     .name = "雷速",
     .desc = "每级少 0.5 秒：满级 6 秒一道雷",
     .from = "thunder",
     .pos = {-1050, -210},
     .icon = "图标异化水晶",
     .talent = true,
     .异化 = true},
    {.id = "thunder_wide",
     .name = "雷域",
     .desc = "每 5 级多波及 1 颗：满级一道雷同时劈 5 颗",
     .from = "thunder",
     .pos = {-840, -210},
     .icon = "图标异化水晶",
     .talent = true,
     .异化 = true},
    {.id = "thunder_power",
     .name = "雷威",
     .desc = "每级闪电伤害 +5：满级一道雷 125 点",
     .from = "thunder",
     .pos = {-1050, 0},
     .icon = "图标异化水晶",
     .talent = true,
     .异化 = true},
    {.id = "apple_bite",
     .name = "尖牙",
     .desc = "红恐龙每级多咬 1 点：练满一口 21，史莱姆两口就烂",
     .from = "abyss",
     .pos = {-1260, 630},
     .icon = "图标助手",
     .talent = true,
     .分支 = "星能苹果"},
}};

namespace {

struct 图标项 {
  std::string_view 键, 图;
};

// Nodes hold a key, not a path, so many can share a picture and a new one is swapped in a single
// row. A key that a node uses needs a row here, or 图标路径 gives an empty path.
constexpr 图标项 图标表[] = {
    {"图标核心", "游戏图片/UI图片/科技核心.png"},
    {"图标锤子", "游戏图片/UI图片/敲击石头的锤子.png"},
    {"图标放大镜", "游戏图片/UI图片/放大镜.png"},
    {"图标金币", "游戏图片/资源图片/金币.png"},
    {"图标矿车", "游戏图片/UI图片/购物车.png"},
    {"图标杂物", "游戏图片/杂物图片/生锈齿轮.png"},
    {"图标沙漏", "游戏图片/UI图片/沙漏.png"},
    {"图标石头", "游戏图片/矿石图片/石头.png"},
    {"图标炸弹", "游戏图片/道具图片/普通炸弹.png"},
    {"图标高能炸弹", "游戏图片/道具图片/高能炸弹.png"},
    // An animation sheet: only its top-left 24 × 24 cell is the icon.
    {"图标助手", "游戏图片/UI图片/绿恐龙.png"},
    {"图标樱桃", "游戏图片/道具图片/樱桃.png"},
    {"图标外星人", "游戏图片/UI图片/小外星人.png"},
    {"图标拳头", "游戏图片/UI图片/拳头.png"},
    {"图标楼梯", "游戏图片/UI图片/下层楼梯.png"},
    {"图标药剂", "游戏图片/UI图片/药剂.png"},
    {"图标弹簧", "游戏图片/杂物图片/断裂弹簧.png"},
    {"图标图纸", "游戏图片/UI图片/蓝图.png"},
    {"图标异化水晶", "游戏图片/UI图片/异化水晶.png"},
    {"图标锁", 锁图},
};

// Prices, stored levels and effect texts all pass through here, so a level outside the range
// behaves like the nearest valid one instead of feeding the power formula or a text.
int 夹级(int 级) { return std::clamp(级, 0, 天赋上限); }

// The plain techs on the way up from some talent: shown before they can be
// bought, so the talents below them never float unconnected.
const std::set<std::string_view>& 天赋之上() {
  // Built on the first call and kept, which is sound because the table is constant. The views
  // point at the table's own ids and stay valid with it.
  static const std::set<std::string_view> 集 = [] {
    std::set<std::string_view> 上;
    for (const 节点& n : 表) {
      if (!n.talent) continue;
      // Starts at the prerequisite, so a talent enters the set only when another talent hangs
      // below it. From alien_sweep the walk adds alien_power, alien, coin and core.
      const 节点* p = _找(n.from);
      // The walk normally ends at the root, whose empty from makes _找 return null. The step limit
      // ends it too if an edit of the table ever makes the prerequisites circle.
      for (int 步 = 0; p && 步 < 节点数; ++步, p = _找(p->from)) 上.insert(p->id);
    }
    return 上;
  }();
  return 集;
}

[[gnu::format(printf, 1, 2)]] std::string 格式(const char* 式, ...) {
  char 字[256];
  va_list 参;
  va_start(参, 式);
  const int 长 = std::vsnprintf(字, sizeof 字, 式, 参);
  va_end(参);
  // vsnprintf returns the length the full text would have had, not what fitted, so a longer text
  // must be cut to the 255 bytes before the terminator or the string would read past the buffer. A
  // negative result is a formatting error and gives an empty text.
  return 长 < 0 ? std::string() : std::string(字, std::min<size_t>(长, sizeof 字 - 1));
}

// Free when no occupied point lies within one step less a unit on both axes.
bool 空着(const std::vector<eng::Vec2>& 占, eng::Vec2 点) {
  return std::none_of(占.begin(), 占.end(), [&](eng::Vec2 q) {
    // A point is blocked only when it is close on both axes. The limits lie one below the 210 by
    // 200 grid step, so a neighbour exactly one column or one row away does not block.
    return std::abs(q.x - 点.x) < 209 && std::abs(q.y - 点.y) < 199;
  });
}

// Rows below the base, nearest column first, alternating right and left.
eng::Vec2 找空位(const std::vector<eng::Vec2>& 占, eng::Vec2 基) {
  constexpr int 布局探行 = 6, 布局探列 = 12;
  constexpr float 列距 = 210, 行距 = 200;
  for (int r = 0; r < 布局探行; ++r)
    for (int i = 0; i < 布局探列; ++i) {
      // For i = 0, 1, 2, 3, 4 the column s comes out as 0, 1, -1, 2, -2, which is x offsets of 0,
      // 210, -210, 420 and -420. With 12 tries the search reaches six columns to the right and
      // five to the left.
      const int k = (i + 1) / 2;
      const int s = i == 0 ? 0 : (i % 2 == 1 ? k : -k);
      const eng::Vec2 点 = 基 + eng::Vec2(s * 列距, 行距 * (r + 1));
      if (空着(占, 点)) return 点;
    }
  // With all 72 points taken, the node goes directly below the base and overlaps what is there, so
  // the caller gets a position in every case.
  return 基 + eng::Vec2(0, 行距);
}

}  // namespace

// An empty id means "no prerequisite" and gives null at once, which is what stops a walk up the
// tree at the root. The pointer refers to the constant table, so callers may keep it and must not
// free it.
const 节点* _找(std::string_view id) {
  if (id.empty()) return nullptr;
  for (const 节点& n : 表)
    if (n.id == id) return &n;
  return nullptr;
}

std::string_view 图标路径(std::string_view 图标) {
  for (const 图标项& 项 : 图标表)
    if (项.键 == 图标) return 项.图;
  return {};
}

// The factor is applied after the base price has been rounded, so an alien talent costs five times
// what another talent does at the same level.
double 天赋加价(std::string_view id) {
  return id == "alien_power" || id == "alien_freq" || id == "alien_sweep" ? 5.0 : 1.0;
}

// The price of the step from level L to L + 1, each step 1.38 times the one before, apart from
// rounding. At the cap it still returns a number although there is no further step, so a caller
// has to check the cap first, as 可练 does. The lower bound of 1 keeps a step from being free.
int64_t 天赋价格(std::string_view id, int L) {
  const double 基 = std::round(天赋基础花费 * std::pow(1.38, 夹级(L)));
  return std::max<int64_t>(static_cast<int64_t>(std::round(基 * 天赋加价(id))), 1);
}

// Adds the rounded price of each step already taken, so the sum matches what 天赋价格 asked one by
// one: level 3 sums the prices at levels 0, 1 and 2. Level 0 or below gives 0.
int64_t 天赋已花(std::string_view id, int L) {
  int64_t 和 = 0;
  for (int 级 = 0; 级 < 夹级(L); ++级) 和 += 天赋价格(id, 级);
  return 和;
}

int64_t 天赋全价(std::string_view id) { return 天赋已花(id, 天赋上限); }

// A talent without an entry is at level 0. Clamping here again means the callers can rely on the
// range however the state was filled.
int 等级(const 树况& 况, std::string_view id) {
  auto 项 = 况.天赋.find(id);
  return 项 == 况.天赋.end() ? 0 : 夹级(项->second);
}

// A talent counts as owned from level 1 on, so a single level is enough to open what hangs below
// it. An unknown or empty id is not owned.
bool 算拥有(const 树况& 况, std::string_view id) {
  const 节点* n = _找(id);
  if (!n) return false;
  return n->talent ? 等级(况, id) >= 1 : 况.已有.contains(id);
}

// The two hiding rules come first and win over everything after them: alien lies above talents and
// would otherwise show from the start, but stays hidden while its branch is folded. After that,
// talents, roots, nodes with an owned prerequisite and techs on the way to a talent show. So
// double shows before pick is bought, because tempo hangs below it, while gem, with no talent
// below, waits for pick.
bool 可见(const 树况& 况, const 节点& n) {
  if (n.异化 && !况.异化开) return false;
  if (!n.分支.empty() && 况.收起分支.contains(n.分支)) return false;
  return n.talent || n.from.empty() || 算拥有(况, n.from) || 天赋之上().contains(n.id);
}

bool 前置满足(const 树况& 况, const 节点& n) { return n.from.empty() || 算拥有(况, n.from); }

// Covers plain techs only; talents go through 可练. A rival that is already owned blocks the
// purchase, and since heavy and fine name each other, this works in both directions; a new pair
// must do the same. A cost of 0 does not grant a tech: abyss still has to be bought once core is
// owned. Whether the node is shown is left to 可见.
bool 可买(const 树况& 况, const 节点& n, int64_t 金币) {
  return !n.talent && !况.已有.contains(n.id) && n.done &&
         (n.互斥.empty() || !算拥有(况, n.互斥)) && 前置满足(况, n) && 金币 >= n.cost;
}

bool 可练(const 树况& 况, const 节点& n, int64_t 金币) {
  if (!n.talent || !前置满足(况, n)) return false;
  const int 级 = 等级(况, n.id);
  // The cap is tested before the price, because 天赋价格 clamps its level and would quote a price at
  // the top as well.
  return 级 < 天赋上限 && 金币 >= 天赋价格(n.id, 级);
}

// Exclusivity and the mutation branch are left out on purpose: the pick only
// has to point somewhere useful, the detail window explains the rest.
// Owned here means bought: a talent never is, so a trained one keeps its
// ring and one below its top is still worth pointing at.
std::string 自动选中(const 树况& 况, std::string_view 当前) {
  // The current pick stays until it is bought, even if it cannot be bought yet, so the selection
  // does not jump about on a refresh.
  if (!当前.empty() && !况.已有.contains(当前)) return std::string(当前);
  // The first match in table order wins, not the cheapest, so moving rows changes which node is
  // suggested. Coins play no part.
  for (const 节点& n : 表) {
    if (况.已有.contains(n.id) || !n.done) continue;
    if (!n.分支.empty() && 况.收起分支.contains(n.分支)) continue;
    if (n.talent && 等级(况, n.id) >= 天赋上限) continue;
    if (前置满足(况, n)) return std::string(n.id);
  }
  // Nothing left to suggest: the old pick stays, which may be an owned node or empty.
  return std::string(当前);
}

// The nodes a player owns from the start are those without a prerequisite, at present only core. A
// new row whose from is left out would therefore be given away for free.
名集 默认节点() {
  名集 集;
  for (const 节点& n : 表)
    if (n.from.empty()) 集.emplace(n.id);
  return 集;
}

名集 读科技(const eng::Json* 列表) {
  // Starting from the default nodes means a missing, damaged or empty list still owns the root.
  // Without it 前置满足 would fail for the nodes right below core and the tree could not be opened.
  名集 集 = 默认节点();
  if (!列表 || !列表->is_array()) return 集;
  for (const eng::Json& 项 : *列表) {
    if (!项.is_string()) continue;
    std::string_view id = 项.get_ref<const std::string&>();
    if (id == "dino_pick") id = "dino_loot";  // the old name of the pickup tech
    const 节点* n = _找(id);
    // Unknown ids are dropped, and so are talents, whose progress is a level read by 读天赋. Were a
    // talent stored here, 自动选中 would take it for bought and pass over it.
    if (n && !n->talent) 集.emplace(n->id);
  }
  return 集;
}

// Levels from a save are untrusted: a text or a huge number must never reach
// a price or a formula.
等级表 读天赋(const eng::Json* 字典) {
  等级表 表_;
  if (!字典 || !字典->is_object()) return 表_;
  for (const auto& [键, 值] : 字典->items()) {
    const 节点* n = _找(键);
    if (!n || !n->talent || !值.is_number()) continue;
    // Fractions are cut off, not rounded, so 3.9 is read as level 3.
    const double 级 = std::trunc(值.get<double>());
    // NaN has to go before the clamp, which would let it through to the cast, and converting it to
    // int is undefined.
    if (std::isnan(级)) continue;
    // Clamped while still a double, so a value such as 1e300 becomes the cap instead of
    // overflowing the int; -2 becomes 0.
    表_[std::string(n->id)] = static_cast<int>(std::clamp(级, 0.0, double{天赋上限}));
  }
  return 表_;
}

std::map<std::string, eng::Vec2, std::less<>> 布局() { return 布局(表); }

// Places nodes in two stages: the fixed positions of all rows first, so that the search cannot
// settle on a spot a later row claims, then the others near their prerequisites. The outcome
// depends on row order, as each placed node blocks its spot for the next.
std::map<std::string, eng::Vec2, std::less<>> 布局(std::span<const 节点> 行) {
  std::map<std::string, eng::Vec2, std::less<>> 位;
  std::vector<eng::Vec2> 占;
  std::vector<const 节点*> 待;
  auto 放 = [&](const 节点& n, eng::Vec2 点) {
    // Both records must change together: 位 lets children find their parent, 占 keeps the search
    // away from the spot.
    位.insert_or_assign(std::string(n.id), 点);
    占.push_back(点);
  };
  for (const 节点& n : 行) {
    if (n.有位置)
      放(n, n.pos);
    else
      待.push_back(&n);
  }
  // Each round places the nodes whose prerequisite has a position by then, including one gained
  // earlier in the same round. A chain listed parent first is done in one round; listed in
  // reverse, it takes a round per link.
  while (!待.empty()) {
    std::vector<const 节点*> 缓;
    for (const 节点* n : 待) {
      if (n->from.empty()) {
        放(*n, 找空位(占, {}));
        continue;
      }
      auto 前 = 位.find(n->from);
      if (前 == 位.end())
        缓.push_back(n);
      else
        放(*n, 找空位(占, 前->second));
    }
    // A round that placed nothing means the rest wait on an id that is absent from the rows or on
    // each other. Further rounds would change nothing, so the loop has to end here.
    if (缓.size() == 待.size()) {
      // Prerequisites that never get a place: around the root.
      for (const 节点* n : 缓) 放(*n, 找空位(占, {}));
      break;
    }
    待 = std::move(缓);
  }
  return 位;
}

// Describes a talent at its level as "now → next", or as the present value alone at the cap. The
// numbers come from the formulas in 玩家天赋.h, so a changed formula shows up here by itself, but a
// new talent needs its own branch. The formats must match the argument types, %d for the int
// results and %.Nf for the doubles.
std::string 效果文字(std::string_view id, int 级) {
  const int L = 夹级(级);
  const bool 满 = L >= 天赋上限;
  // Held at the cap, so the next value is not worked out for a level that cannot be reached.
  const int 下 = std::min(L + 1, 天赋上限);
  if (id == "leg") {
    if (满) return 格式("跑腿速度 %.0f 像素/秒（练到头了）", 助手天赋::算速度(L));
    return 格式("跑腿速度 %.0f → %.0f 像素/秒", 助手天赋::算速度(L), 助手天赋::算速度(下));
  }
  if (id == "hand") {
    if (满) return 格式("啄一口歇 %.2f 秒（练到头了）", 助手天赋::算间隔(L));
    // Two decimals are needed because a level takes off only 0.06 s: level 4 reads 0.76 → 0.70.
    return 格式("啄一口歇 %.2f → %.2f 秒", 助手天赋::算间隔(L), 助手天赋::算间隔(下));
  }
  if (id == "power") {
    const int 多 = 助手天赋::算多掉(L);
    if (满) return 格式("啄碎的矿多掉 %d 枚金币（练到头了）", 多);
    // A coin is gained at each third level, so level 2 shows 0 → 1, while at levels 3 and 4 the
    // next level adds nothing and the text below counts down instead: 3 more levels from level 3,
    // 2 more from level 4.
    if (助手天赋::算多掉(下) > 多)
      return 格式("啄碎的矿多掉 %d → %d 枚金币", 多, 助手天赋::算多掉(下));
    // The next level adds nothing: say how far the next coin is, if it comes.
    const int 差 = 3 - L % 3;
    // The next multiple of three may lie above the cap; promising a coin there would be wrong, so
    // the text says this is the end.
    if (L + 差 > 天赋上限) return 格式("啄碎的矿多掉 %d 枚金币（到头了，练满也就这样）", 多);
    return 格式("啄碎的矿多掉 %d 枚（再练 %d 级多掉 1 枚）", 多, 差);
  }
  if (id == "tempo") {
    // The formula gives a fraction and the text wants percent: level 3 shows 12% → 16%.
    const double 今 = 玩家天赋::算双响(L) * 100, 后 = 玩家天赋::算双响(下) * 100;
    if (满) return 格式("点一下有 %.0f%% 的几率再白算一下（练到头了）", 今);
    return 格式("点一下有 %.0f%% → %.0f%% 的几率再白算一下", 今, 后);
  }
  if (id == "greed") {
    const double 今 = 玩家天赋::算拾金(L) * 100, 后 = 玩家天赋::算拾金(下) * 100;
    if (满) return 格式("每敲碎一颗矿的金币 +%.0f%%（练到头了）", 今);
    return 格式("每敲碎一颗矿的金币 +%.0f%% → +%.0f%%", 今, 后);
  }
  if (id == "fortune") {
    const double 稀今 = 玩家天赋::算探宝千分(L), 稀后 = 玩家天赋::算探宝千分(下);
    // The rare-ore value is in per mille already, but the treasure value is a plain chance and
    // needs the factor 1000 to share the unit. Level 2 shows +3.0 → +4.5 for ore and +1.0 → +1.5
    // for treasure.
    const double 宝今 = 玩家天赋::算探宝宝藏(L) * 1000, 宝后 = 玩家天赋::算探宝宝藏(下) * 1000;
    if (满) return 格式("这一层的稀有矿几率 +%.1f‰、崩出宝藏 +%.1f‰（练到头了）", 稀今, 宝今);
    return 格式("这一层的稀有矿几率 +%.1f → +%.1f‰，崩出宝藏 +%.1f → +%.1f‰", 稀今, 稀后, 宝今,
                宝后);
  }
  if (id == "junkprice") {
    const double 今 = 玩家天赋::算回收(L) * 100, 后 = 玩家天赋::算回收(下) * 100;
    if (满) return 格式("仓库里的杂物多卖 %.0f%%（练到头了）", 今);
    return 格式("仓库里的杂物多卖 %.0f%% → %.0f%%", 今, 后);
  }
  if (id == "cherry") {
    // One level is worth 0.35%, so the text keeps one decimal and odd levels appear rounded; level
    // 2 shows 0.7% and level 4 shows 1.4%.
    const double 今 = 玩家天赋::算樱桃掉率(L) * 100, 后 = 玩家天赋::算樱桃掉率(下) * 100;
    if (满) return 格式("敲碎矿石摘到樱桃的几率 %.1f%%（练到头了）", 今);
    return 格式("敲碎矿石摘到樱桃的几率 %.1f%% → %.1f%%", 今, 后);
  }
  if (id == "alien_power") {
    if (满) return 格式("一道激光让范围内的矿各挨 %d 下（练到头了）", 外星人天赋::算力度(L));
    // The figure is the whole strike value of the laser, 20 → 25 at level 1, not a count of
    // levels.
    return 格式("一道激光让范围内的矿各挨 %d → %d 下", 外星人天赋::算力度(L),
                外星人天赋::算力度(下));
  }
  if (id == "alien_freq") {
    if (满) return 格式("每隔 %.1f 秒来一趟（练到头了）", 外星人天赋::算间隔(L));
    // Smaller is better here: level 1 shows 30.4 → 28.8. Once the formula reaches its floor of 10
    // s at level 14, both sides read the same.
    return 格式("每隔 %.1f → %.1f 秒来一趟", 外星人天赋::算间隔(L), 外星人天赋::算间隔(下));
  }
  if (id == "alien_sweep") {
    if (满) return 格式("一道激光罩住半径 %.0f 的范围（练到头了）", 外星人天赋::算半径(L));
    return 格式("一道激光罩住半径 %.0f → %.0f", 外星人天赋::算半径(L), 外星人天赋::算半径(下));
  }
  // Plain techs and unknown ids end up here too, so a caller has to cope with an empty text.
  return {};  // the mutation and star-apple talents show none
}

}  // namespace 科技表
