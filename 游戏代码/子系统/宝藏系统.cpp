#include "游戏代码/子系统/宝藏系统.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

#include "engine/core/control.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/services/json.h"
#include "游戏代码/子系统/卡片系统.h"
#include "游戏代码/子系统/科技系统.h"
#include "游戏代码/子系统/金币系统.h"
#include "游戏代码/规则/数值.h"
#include "游戏代码/规则/数字格式.h"
#include "游戏代码/服务/构建设置.h"
#include "游戏代码/主界面/游戏主界面.h"
#include "游戏代码/规则/特殊宝藏表.h"
#include "游戏代码/规则/金币算术.h"
#include "游戏代码/主界面/顺位.h"

using eng::Color;
using eng::Vec2;

namespace {
constexpr Color 金色{1.0f, 0.85f, 0.38f};
constexpr Color 没得鉴定色{1.0f, 0.9f, 0.7f};
constexpr Color 鉴定完色{0.8f, 1.0f, 0.7f};
constexpr float 提示在金币下 = 70;
constexpr float 发现提示高 = 300;
}  // namespace

宝藏系统::宝藏系统(游戏主界面& 主屏) : 子系统(主屏) {
  set_name("宝藏系统");
  // After the junk's roll: both hear the same broken rock, the junk first.
  屏.事件.石头碎了.connect_at(顺位::碎石::宝藏, this,
                              [this](const 碎石& 碎) { _撒落宝藏(碎.中心); });
  屏.事件.图鉴记下了.connect(this, [this](const std::string& 名) { _on_图鉴记下了(名); });
  屏.事件.地上掉落收走.connect(this, [this] { _收走地上宝藏(); });
  屏.事件.宝藏变了.connect(this, [this] { _存档标记.变了(); });
  // Junk, cherries and keys land clear of the treasures lying there.
  if (屏.杂物) 屏.杂物->也避开(this, _宝藏类.列);
}

// ---------------------------------------------------------------- the drop

double 宝藏系统::_宝藏掉率() const {
  const 游戏状态& s = 状态();
  return 宝藏表::_掉率(数值::_天赋等级(s, "fortune"), 数值::_天赋共鸣倍(s), _特殊加成(宝藏掉落加成),
                       数值::_科(s, "treasure"));
}

const 宝藏表::宝藏* 宝藏系统::_抽一件宝藏() const {
  return 宝藏表::_抽一件宝藏(状态().楼层._层数, eng::rng());
}

void 宝藏系统::_撒落宝藏(Vec2 位置) {
  if (eng::rng().unit() >= _宝藏掉率()) return;
  if (const 宝藏表::宝藏* 行 = _抽一件宝藏()) _抛出宝藏(*行, 位置);
}

杂物* 宝藏系统::_抛出宝藏(const 宝藏表::宝藏& 行, Vec2 位置) {
  if (!屏.杂物) return nullptr;
  杂物* 物 =
      屏.杂物->_放到地上(_宝藏类, 屏.调校().宝藏场景, 屏.调校().地上宝藏上限, "宝藏场景", "宝藏");
  if (!物) return nullptr;
  eng::Control* 场 = 屏.杂物->场地();
  // The serial is the throw's, so a piece is named the same on the ground
  // and in the warehouse.
  const int64_t 序号 = ++状态().宝藏._宝藏序号;
  const Vec2 半 = 物->size() * 0.5f;
  const Vec2 起点 = 场->to_local(位置) - 半;
  const Vec2 落点 = 屏.杂物->_地上落点(位置, 物->size()) - 半;
  物->设置({std::string(行.名字), std::string(行.贴图)}, 宝藏表::宝藏光晕色, 起点, 落点);
  物->被捡起.connect(this,
                     [this, 序号](const std::string& 名, Vec2 处) { _拾起宝藏(名, 处, 序号); });
  物->可捡入组(顺位::拾取::宝藏, false);
  _宝藏类.列.push_back(物->weak<杂物>());
  return 物;
}

void 宝藏系统::_收走地上宝藏() {
  杂物系统::地上列 列;
  列.swap(_宝藏类.列);
  for (eng::Weak<杂物>& w : 列)
    if (w) w->收摊();
}

void 宝藏系统::_拾起宝藏(std::string_view 名字, Vec2 位置, int64_t 序号) {
  宝藏记录 记;
  记.序号 = 序号;
  记.名字 = std::string(名字);
  记.层 = 状态().楼层._层数;
  状态().宝藏._宝藏.push_back(std::move(记));
  _宝藏变了();
  屏._飘字(std::string(名字) + " · 回仓库里检查", 位置, 宝藏表::宝藏光晕色);
}

// ---------------------------------------------------------------- appraisal

宝藏记录* 宝藏系统::_找一笔宝藏(int64_t 序号) {
  for (宝藏记录& 记 : 状态().宝藏._宝藏)
    if (记.序号 == 序号) return &记;
  return nullptr;
}

const 宝藏表::成色* 宝藏系统::_掷宝藏成色(宝藏记录& 记录) {
  const 宝藏表::宝藏* 行 = 宝藏表::_找宝藏(记录.名字);
  if (!行) return nullptr;
  宝藏表::鉴定 定 = 宝藏表::_掷成色(*行, eng::rng());
  记录.价 = 定.价;
  记录.成色 = std::string(定.段->名字);
  return 定.段;
}

void 宝藏系统::_on_仓库检查宝藏(int64_t 序号) {
  宝藏记录* 记 = _找一笔宝藏(序号);
  if (!记 || _宝藏开过(*记)) return;
  const 宝藏表::成色* 段 = _掷宝藏成色(*记);
  if (!段) return;
  std::string 提示 = 记->名字 + " · " + 记->成色 + " · " + std::to_string(记->价) + " 金币";
  _宝藏变了();
  屏.事件.亮出宝藏.emit(序号);
  _飘在金币下(提示, 段->色);
}

void 宝藏系统::_on_仓库一键鉴定() {
  int 件 = 0;
  int64_t 共 = 0;
  for (宝藏记录& 记 : 状态().宝藏._宝藏) {
    if (_宝藏开过(记) || !_掷宝藏成色(记)) continue;
    ++件;
    共 = 金币算术::相加(共, 记.价);
  }
  if (件 == 0) {
    _飘在金币下("没有待鉴定的宝藏", 没得鉴定色);
    return;
  }
  _宝藏变了();
  _飘在金币下("鉴定完 " + std::to_string(件) + " 件 · 共 " + 数字格式::短(共) + " 金币", 鉴定完色);
}

// ---------------------------------------------------------------- sale

void 宝藏系统::_on_仓库卖出宝藏(int64_t 序号) {
  auto& 列 = 状态().宝藏._宝藏;
  auto it = std::find_if(列.begin(), 列.end(), [&](const 宝藏记录& 记) { return 记.序号 == 序号; });
  if (it == 列.end() || !_宝藏开过(*it) || it->价 <= 0) return;
  宝藏记录 卖 = std::move(*it);
  列.erase(it);
  // The appraised price as it is: sale income skips every coin multiplier.
  if (屏.金币) 屏.金币->_加金币(卖.价);
  _卖出后("卖出 " + 卖.名字 + " · +" + std::to_string(卖.价) + " 金币", 宝藏表::_成色颜色(卖.成色));
}

void 宝藏系统::_on_仓库一键卖出() {
  // The junk at its unit price of this moment; 杂物系统 empties its store
  // and pays it.
  std::vector<std::string> 杂名;
  int64_t 杂收入 = 0, 杂件 = 0;
  if (屏.杂物)
    for (const 仓库杂物& 项 : 屏.杂物->_仓库杂物()) {
      杂名.push_back(项.名字);
      杂收入 = 金币算术::相加(杂收入, 金币算术::相乘(项.单价, 项.数量));
      杂件 = 金币算术::相加(杂件, 项.数量);
    }
  auto& 列 = 状态().宝藏._宝藏;
  auto 卖得 = [](const 宝藏记录& 记) { return _宝藏开过(记) && 记.价 > 0; };
  int64_t 宝收入 = 0, 宝件 = 0;
  for (const 宝藏记录& 记 : 列)
    if (卖得(记)) {
      宝收入 = 金币算术::相加(宝收入, 记.价);
      ++宝件;
    }
  if (杂件 + 宝件 == 0) return;
  std::erase_if(列, 卖得);
  if (杂件 > 0) 屏.杂物->_on_仓库卖出多件(杂名);
  if (屏.金币 && 宝收入 > 0) 屏.金币->_加金币(宝收入);
  std::string 件 = "杂物 " + std::to_string(杂件) + " 件";
  if (宝件 > 0) 件 += " · 宝藏 " + std::to_string(宝件) + " 件";
  _卖出后("一键卖出 " + 件 + " · +" + 数字格式::短(金币算术::相加(杂收入, 宝收入)) + " 金币", 金色,
          杂件 == 0);
}

void 宝藏系统::_卖出后(const std::string& 提示, Color 颜色, bool 响) {
  // The junk's payment bounces the coin and plays the sound already.
  if (响) {
    if (屏.金币) 屏._弹一下(屏.金币->金币图标());
    屏._播放卖出音效();
  }
  _宝藏变了();
  _飘在金币下(提示, 颜色);
}

void 宝藏系统::_宝藏变了() { 屏.事件.宝藏变了.emit(); }

void 宝藏系统::_飘在金币下(const std::string& 文字, Color 颜色) {
  Vec2 金币处 = 屏.金币 ? 屏.金币->_金币图标中心() : Vec2{屏._屏幕大小().x * 0.5f, 0};
  屏._飘字(文字, 金币处 + Vec2{0, 提示在金币下}, 颜色);
}

namespace {
仓库宝藏 仓库行(const 宝藏记录& 记) {
  const 宝藏表::宝藏* 行 = 宝藏表::_找宝藏(记.名字);
  const bool 开过 = 宝藏系统::_宝藏开过(记);
  return {.序号 = static_cast<int>(记.序号),
          .名字 = 记.名字,
          .贴图 = 行 ? std::string(行->贴图) : std::string(),
          .已检查 = 开过,
          .成色 = 记.成色,
          .价 = std::max<int64_t>(记.价, 0),
          .颜色 = 开过 ? 宝藏表::_成色颜色(记.成色) : 宝藏表::未检查色};
}

// Whether the entry shows the record as it is now.
bool 照旧(const 仓库宝藏& 项, const 宝藏记录& 记) {
  return 项.序号 == 记.序号 && 项.已检查 == 宝藏系统::_宝藏开过(记) && 项.成色 == 记.成色 &&
         项.价 == std::max<int64_t>(记.价, 0) && 项.名字 == 记.名字;
}
}  // namespace

std::vector<仓库宝藏> 宝藏系统::_仓库宝藏() const {
  std::vector<仓库宝藏> 出;
  _更新仓库宝藏(出);
  return 出;
}

void 宝藏系统::_更新仓库宝藏(std::vector<仓库宝藏>& 单) const {
  const auto& 列 = 状态().宝藏._宝藏;
  // A pick-up adds one at the end and an appraisal changes one in place:
  // the rest stay as they are.
  size_t 同 = 0;
  while (同 < 列.size() && 同 < 单.size() && 照旧(单[同], 列[同])) ++同;
  if (同 == 单.size() || 单.size() == 列.size()) {
    单.resize(std::min(单.size(), 列.size()));
    for (size_t i = 同; i < 单.size(); ++i)
      if (!照旧(单[i], 列[i])) 单[i] = 仓库行(列[i]);
    // Grown by push_back: room made to the exact size would move all of
    // them again at the next pick-up.
    for (size_t i = 单.size(); i < 列.size(); ++i) 单.push_back(仓库行(列[i]));
    return;
  }
  // Some gone from the middle: made again from there.
  单.resize(同);
  单.reserve(列.size());
  for (size_t i = 同; i < 列.size(); ++i) 单.push_back(仓库行(列[i]));
}

// ---------------------------------------------------------------- special treasures

double 宝藏系统::_特殊加成(std::string_view 键) const {
  return 特殊宝藏表::_特殊加成(状态().图鉴._图鉴已见, 状态().宝藏._解密过, 键);
}

int 宝藏系统::_数特殊宝藏(std::string_view 效果) const {
  return 特殊宝藏表::_数特殊宝藏(状态().图鉴._图鉴已见, 效果);
}

void 宝藏系统::_重算特殊加成() {
  状态().宝藏.特殊加成 = 特殊宝藏表::_算特殊加成(状态().图鉴._图鉴已见, 状态().宝藏._解密过);
}

void 宝藏系统::_应用特殊宝藏() {
  _重算特殊加成();
  // The tech effects end in 科技变了: the field, the cards and the assistants
  // (their cap, talents and bonuses) take what they derive from here on it.
  // Slimes turn friendly once they are in the game.
  if (屏.科技)
    屏.科技->_应用科技效果();
  else
    屏.事件.科技变了.emit();
}

void 宝藏系统::_on_图鉴记下了(const std::string& 名字) {
  const 特殊宝藏* 行 = 特殊宝藏表::_找特殊宝藏(名字);
  if (!行) return;
  _应用特殊宝藏();
  if (auto it = _不提示.find(名字); it != _不提示.end())
    _不提示.erase(it);
  else
    _提示特殊宝藏(名字);
  if (特殊宝藏表::_是交互宝藏(名字) || (!异化开放 && 是异化图鉴项(名字))) return;
  if (_已发现特殊宝藏数() == _应有特殊宝藏数()) 屏._报成就("宝藏全");
}

void 宝藏系统::_提示特殊宝藏(std::string_view 名字) {
  const 特殊宝藏* 行 = 特殊宝藏表::_找特殊宝藏(名字);
  if (!行) return;
  屏._飘字("找到了 " + std::string(行->名字) + " · " + std::string(行->效果说明),
           {屏._屏幕大小().x * 0.5f, 发现提示高}, 金色);
}

void 宝藏系统::_记下解密(std::string_view 名字) {
  if (!特殊宝藏表::_是交互宝藏(名字)) return;
  if (!状态().宝藏._解密过.insert(std::string(名字)).second) return;
  _应用特殊宝藏();
  _宝藏变了();
}

仓库图表 宝藏系统::_宝藏贴图表() { return 特殊宝藏表::_宝藏贴图表(); }

int 宝藏系统::_已发现特殊宝藏数() const {
  return 特殊宝藏表::_已发现特殊数(状态().图鉴._图鉴已见, 异化开放);
}
int 宝藏系统::_应有特殊宝藏数() const { return 特殊宝藏表::_应有特殊数(异化开放); }

// ---------------------------------------------------------------- rebirth, save

void 宝藏系统::重置(保留 留) {
  _收走地上宝藏();
  // What was found and won outlasts a rebirth, and so do its bonuses.
  重置段(状态().宝藏, 留);
  _存档标记.变了();  // a new game empties the records without an event
  _不提示.clear();
  _重算特殊加成();
}

std::vector<宝藏记录> 宝藏系统::_读宝藏记录(const eng::Json* 值) {
  std::vector<宝藏记录> 出;
  if (!eng::json::is_array(值)) return 出;
  namespace json = eng::json;
  for (const eng::Json& e : *值) {
    if (!e.is_object()) continue;
    std::string 名 = json::to_text(json::find(e, "名字"));
    if (!宝藏表::_找宝藏(名)) continue;
    宝藏记录 记;
    记.名字 = std::move(名);
    记.成色 = json::to_text(json::find(e, "成色"));
    if (!宝藏表::_成色段(记.成色)) 记.成色.clear();
    记.价 = 记.成色.empty() ? 0
                            : std::clamp<int64_t>(json::truncate_number(json::find(e, "价"), 0), 0,
                                                  金币算术::金币上限);
    // Appraised at no price it could be neither sold nor appraised again.
    if (记.价 <= 0) 记.成色.clear();
    记.层 = static_cast<int>(std::clamp<int64_t>(json::truncate_number(json::find(e, "层"), 1), 1,
                                                 std::numeric_limits<int>::max()));
    // Numbered again in saved order: serials only have to be unique.
    记.序号 = static_cast<int64_t>(出.size()) + 1;
    出.push_back(std::move(记));
  }
  return 出;
}

std::set<std::string, std::less<>> 宝藏系统::_读解密过(const eng::Json* 值) {
  std::set<std::string, std::less<>> 出;
  if (!eng::json::is_object(值)) return 出;
  for (const auto& [名, 真] : 值->items())
    if (特殊宝藏表::_找特殊宝藏(名)) 出.insert(名);
  return 出;
}

void 宝藏系统::读档(const eng::Json* o) {
  _存档标记.变了();
  auto& 宝 = 状态().宝藏;
  if (o) {
    宝._宝藏 = _读宝藏记录(eng::json::find(*o, "宝藏"));
    宝._宝藏序号 = static_cast<int64_t>(宝._宝藏.size());
    宝._解密过 = _读解密过(eng::json::find(*o, "解密过"));
  }
  // The discovery record is read before: the sums come from both. Nothing is
  // applied here; what derives from them is computed as the others load.
  _重算特殊加成();
}

namespace {
// One record as the save writes it.
eng::Json 存档行(const 宝藏记录& 记) {
  // Built key by key into room made first: a list of braces, or an object
  // left to grow, is several times slower.
  eng::Json 行 = eng::Json::object();
  行.get_ref<eng::Json::object_t&>().reserve(5);
  行["序号"] = 记.序号;
  行["名字"] = 记.名字;
  行["成色"] = 记.成色;
  行["价"] = 记.价;
  行["层"] = 记.层;
  return 行;
}

eng::Json 解密过档(const std::set<std::string, std::less<>>& 集) {
  eng::Json 解 = eng::Json::object();
  for (const std::string& 名 : 集) 解[名] = true;
  return 解;
}
}  // namespace

void 宝藏系统::写档(eng::Json& o) const {
  const auto& 宝 = 状态().宝藏;
  eng::Json 列 = eng::Json::array();
  列.get_ref<eng::Json::array_t&>().reserve(宝._宝藏.size());
  for (const 宝藏记录& 记 : 宝._宝藏) 列.push_back(存档行(记));
  o["宝藏"] = std::move(列);
  o["解密过"] = 解密过档(宝._解密过);
}

bool 宝藏系统::写档文(段文& 出) {
  const auto& 列 = 状态().宝藏._宝藏;
  size_t 同 = 0;
  while (同 < 列.size() && 同 < _文记.size() && _文记[同] == 列[同]) ++同;
  if (同 == _文记.size()) {
    // Only added at the end: a pick-up.
    for (size_t i = 同; i < 列.size(); ++i) {
      _文记.push_back(列[i]);
      _文行.push_back(eng::json::dump(存档行(列[i])));
    }
  } else {
    // Records keep their place but for the ones sold: a row is looked for
    // at its own place first, by serial once the places no longer match.
    std::vector<std::string> 行们(列.size());
    for (size_t i = 0; i < 同; ++i) 行们[i] = std::move(_文行[i]);
    std::unordered_map<int64_t, size_t> 旧位;
    for (size_t i = 同; i < 列.size(); ++i) {
      size_t j = i;
      if (j >= _文记.size() || _文记[j].序号 != 列[i].序号) {
        if (旧位.empty())
          for (size_t k = 0; k < _文记.size(); ++k) 旧位.emplace(_文记[k].序号, k);
        auto it = 旧位.find(列[i].序号);
        j = it == 旧位.end() ? SIZE_MAX : it->second;
      }
      if (j != SIZE_MAX && _文记[j] == 列[i] && !_文行[j].empty())
        行们[i] = std::move(_文行[j]);
      else
        行们[i] = eng::json::dump(存档行(列[i]));
    }
    _文记.resize(同);
    _文记.insert(_文记.end(), 列.begin() + static_cast<std::ptrdiff_t>(同), 列.end());
    _文行 = std::move(行们);
  }
  size_t 长 = 16;
  for (const std::string& 行 : _文行) 长 += 行.size() + 1;
  std::string 文;
  文.reserve(长);
  文 += "\"宝藏\":[";
  for (size_t i = 0; i < _文行.size(); ++i) {
    if (i) 文 += ',';
    文 += _文行[i];
  }
  文 += ']';
  出.emplace_back("宝藏", std::move(文));
  出.emplace_back("解密过", "\"解密过\":" + eng::json::dump(解密过档(状态().宝藏._解密过)));
  return true;
}
