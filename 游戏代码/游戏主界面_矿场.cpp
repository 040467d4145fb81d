// The rock field: spawning, the ore-kind roll, placement, foot sort, breaks,
// refill and auto-mining.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/tree.h"
#include "游戏代码/数值.h"
#include "游戏代码/游戏主界面.h"
#include "游戏代码/石头.h"
#include "游戏代码/金币算术.h"

using eng::Vec2;

// Floors count from 1, so floor 1 is index 0. Out of range gives null, whereas _当前层 clamps to the
// nearest row.
const 楼层行* 游戏主界面::_当前楼层() const {
  if (_层数 < 1 || static_cast<size_t>(_层数) > 楼层表.size()) return nullptr;
  return &楼层表[static_cast<size_t>(_层数 - 1)];
}

std::vector<石头*> 游戏主界面::_活石头() const {
  std::vector<石头*> out;
  if (!_矿场) return out;
  // Cleared and broken rocks leave the group but can remain children while they fade, so being a
  // child is not enough to count as live.
  for (eng::Node* c : _矿场->children())
    if (auto* s = dynamic_cast<石头*>(c); s && s->is_in_group("石头") && !s->已碎())
      out.push_back(s);
  return out;
}

void 游戏主界面::_刷新石头() {
  if (!_矿场) return;
  // Bounded: a rock that cannot be made must not spin this loop forever.
  for (int 次 = 0; _石头数 < 数值::_当前石头数量(_状态) && 次 < 200; ++次)
    if (!_生成一颗石头()) break;
}

// Null means no rock was made, and _刷新石头 then stops filling. Without 中心 the rock takes the pending
// transform spot, or else a random one.
石头* 游戏主界面::_生成一颗石头(std::optional<Vec2> 中心) {
  if (!_矿场) return nullptr;
  const 矿石表::矿种& 种 = _随机矿种();
  // Loaded on first use and kept. After a failed load the next call tries again.
  if (!_石头包) {
    _石头包 = eng::load_layout_package(tunable_text("石头场景", "游戏布局/石头"));
    if (!_石头包) {
      eng::log::warn("石头场景读不出来，矿场不出石头");
      return nullptr;
    }
  }
  auto 节点 = eng::instance_package(*_石头包);
  auto* 石 = dynamic_cast<石头*>(节点.get());
  if (!石) {
    eng::log::warn("石头场景的根不是「石头」，矿场不出石头");
    return nullptr;
  }
  // Ownership passes from the generic node pointer to a 石头 pointer for the field. The cast is
  // checked first, so a scene with the wrong root is still destroyed by 节点.
  节点.release();
  _矿场->add(std::unique_ptr<石头>(石));
  石->设置粘液科技(数值::_科(_状态, "slime_ward") ? 6 : 12, 数值::_科(_状态, "slime_bane"));
  石->add_to_group("石头");
  // {-1, -1} means no spot is pending. A pending spot serves one rock and is then cleared; an
  // explicit centre leaves it untouched.
  if (!中心 && _待变身位置 != Vec2{-1, -1}) {
    中心 = _待变身位置;
    _待变身位置 = {-1, -1};
  }
  Vec2 大小 = 石->size();
  Vec2 左上 = 中心 ? *中心 - 大小 * 0.5f : _随机落点(大小, 石);
  Vec2 区 = _矿场->size();
  // The inner max keeps the upper bound at 0 or more when the rock is larger than the field, as
  // std::clamp requires ordered bounds.
  左上.x = std::clamp(左上.x, 0.f, std::max(区.x - 大小.x, 0.f));
  左上.y = std::clamp(左上.y, 0.f, std::max(区.y - 大小.y, 0.f));
  石->set_position(左上);
  按脚底重排();
  石->被打碎.connect(this, [this, w = 石->weak<石头>()](Vec2 c, int64_t 金币) {
    _on_石头被打碎(c, 金币, w.get());
  });
  石->被敲击.connect(this, &游戏主界面::_on_石头被敲击);
  石->重击.connect(this, [this](Vec2) { _震一下(); });
  石->暴击.connect(this, &游戏主界面::_on_暴击);
  std::string 效果(种.效果);
  石->设置矿种(std::string(种.名字), std::string(种.贴图), 数值::_当前硬度(_状态, 种.硬度),
               数值::_当前金币产出(_状态, 种.金币), 种.音调, 效果, 种.染色);
  石->设置镐力(数值::_当前镐力(_状态), 数值::_暴击率(_状态), 数值::_暴击倍(_状态));
  石->设血条可见(_显示血条);
  石->设科技(数值::_科(_状态, "rock_break"), 数值::_科(_状态, "weak_point"));
  // Counted only once the rock is fully set up; the failure returns above leave the count alone.
  ++_石头数;
  return 石;
}

int64_t 游戏主界面::_本层矿权重(const 矿石表::矿种& 行) const {
  const 楼层行* 层 = _当前楼层();
  // A floor without its own table uses the ore's general weight. With a table, an unlisted ore
  // weighs 0 and cannot come up in the ordinary draw.
  if (!层 || !层->权重) return std::max<int64_t>(行.权重, 0);
  for (auto& [名, 权] : *层->权重)
    if (名 == 行.名字) return std::max<int64_t>(权, 0);
  return 0;
}

const 矿石表::矿种* 游戏主界面::_掷稀有矿() {
  const 楼层行* 层 = _当前楼层();
  if (!层) return nullptr;
  double 加成 = 0;  // the fortune talent's per-level per-mille arrives with talents
  double 特殊 = 数值::_特殊加成(_状态, "稀有矿");
  // Each entry rolls on its own, in list order, and the first hit wins. A rate of 5 per mille with
  // a bonus of 0.2 gives a threshold of 6. A hit on an unknown name moves on to the next entry.
  for (auto& [名, 千分] : 层->稀有率) {
    if (千分 <= 0) continue;
    double u = eng::rng().unit();
    if (u * 1000 < 千分 * (1 + 特殊) + 加成)
      if (const 矿石表::矿种* 种 = 矿石表::_找矿种(名)) return 种;
  }
  return nullptr;
}

const 矿石表::矿种* 游戏主界面::_掷余脉() {
  const 楼层行* 层 = _当前楼层();
  if (!层 || 层->余脉率 <= 0 || eng::rng().unit() * 1000 >= 层->余脉率) return nullptr;
  std::vector<std::pair<const 矿石表::矿种*, int64_t>> 候选;
  int64_t 总 = 0;
  for (const std::string& 名 : 矿石表::_浅层矿种(_层数 - 1, 楼层表)) {
    const 矿石表::矿种* 种 = 矿石表::_找矿种(名);
    // Only ores with no weight on this floor qualify; the others already take part in the ordinary
    // draw.
    if (!种 || _本层矿权重(*种) != 0) continue;
    // The weight grows with distance from the ore's first floor: on floor 10, an ore from floor 4
    // weighs 10 - 4 + 1 = 7.
    int64_t 权 = std::max<int64_t>(_层数 - 矿石表::_矿种登场层(名, 楼层表) + 1, 1);
    候选.push_back({种, 权});
    总 += 权;
  }
  if (总 <= 0) return nullptr;
  // Weighted pick by subtraction: with weights 3 and 2, a draw of 3 falls to 0 on the first entry,
  // while 4 leaves 1 and goes to the second.
  int64_t r = eng::rng().integer(1, 总);
  for (auto& [种, 权] : 候选) {
    r -= 权;
    if (r <= 0) return 种;
  }
  return 候选.back().first;
}

const 矿石表::矿种& 游戏主界面::_随机矿种() {
  // Rare ores are tried first, then leftovers from shallower floors. The ordinary weights decide
  // only if both give null.
  if (const 矿石表::矿种* 种 = _掷稀有矿()) return *种;
  if (const 矿石表::矿种* 种 = _掷余脉()) return *种;
  int64_t 总 = 0;
  for (const 矿石表::矿种& 行 : 矿石表::表) 总 += _本层矿权重(行);
  if (总 <= 0) return 矿石表::表[0];
  int64_t r = eng::rng().integer(1, 总);
  for (const 矿石表::矿种& 行 : 矿石表::表) {
    r -= _本层矿权重(行);
    // A row of weight 0 is never chosen here, because r is still positive when it is reached.
    if (r <= 0) return 行;
  }
  return 矿石表::表[0];
}

double 游戏主界面::_矩形间隙(Vec2 候选, Vec2 大小, const eng::Control* 另) {
  Vec2 p = 另->position(), s = 另->size();
  double 横 = std::max(p.x - (候选.x + 大小.x), 候选.x - (p.x + s.x));
  double 竖 = std::max(p.y - (候选.y + 大小.y), 候选.y - (p.y + s.y));
  // The larger axis gap decides, since two boxes are apart as soon as one axis separates them.
  // Gaps of 30 across and -50 down give 30; a negative result means overlap.
  return std::max(横, 竖);
}

Vec2 游戏主界面::_随机落点(Vec2 大小, const eng::Node* 不算) const {
  Vec2 区 = _矿场 ? _矿场->size() : Vec2{};
  Vec2 范围{std::max(区.x - 大小.x, 0.f), std::max(区.y - 大小.y, 0.f)};
  Vec2 最好 = 范围 * 0.5f;
  double 最好间隙 = -1e20;
  auto 石们 = _活石头();
  auto& r = eng::rng();
  // Up to 60 random spots are tried, keeping the one whose nearest rock is farthest. It stops
  // early once 石头最小间距 is reached; in a crowded field the least bad spot is used.
  for (int i = 0; i < 60; ++i) {
    Vec2 候{static_cast<float>(r.real(0, 范围.x)), static_cast<float>(r.real(0, 范围.y))};
    double 最近 = 1e20;
    for (石头* s : 石们)
      if (s != 不算) 最近 = std::min(最近, _矩形间隙(候, 大小, s));
    if (最近 > 最好间隙) {
      最好间隙 = 最近;
      最好 = 候;
    }
    if (最好间隙 >= 石头最小间距) break;
  }
  return 最好;
}

void 游戏主界面::按脚底重排() {
  if (!_矿场) return;
  std::vector<eng::Control*> 排;
  for (eng::Node* c : _矿场->children()) {
    auto* ctl = dynamic_cast<eng::Control*>(c);
    if (!ctl) continue;
    auto* s = dynamic_cast<石头*>(c);
    if ((s && s->is_in_group("石头") && !s->已碎()) || c->is_in_group("助手")) 排.push_back(ctl);
  }
  if (排.size() < 2) return;
  // A lower bottom edge sorts later, and ids settle ties so that level rocks keep a steady order.
  std::stable_sort(排.begin(), 排.end(), [](eng::Control* a, eng::Control* b) {
    float fa = a->position().y + a->size().y, fb = b->position().y + b->size().y;
    if (std::abs(fa - fb) > 1e-4f) return fa < fb;
    return a->id() < b->id();
  });
  bool 已排好 = true;
  for (size_t i = 0; i < 排.size(); ++i)
    if (_矿场->child(i) != 排[i]) {
      已排好 = false;
      break;
    }
  if (已排好) return;
  // The sorted nodes take the first child slots, which leaves all other children after them.
  for (size_t i = 0; i < 排.size(); ++i) _矿场->move_child(排[i], static_cast<int>(i));
}

void 游戏主界面::_on_石头被打碎(Vec2 中心, int64_t 金币, 石头* 石) {
  // The freed place must be counted before the delayed _刷新石头 below, which fills up to the target
  // from this number.
  --_石头数;
  if (石) 石->remove_from_group("石头");
  // This only launches the coins; the balance changes when the last one reaches the counter.
  _撒零钱(中心, 金币算术::取最近(static_cast<double>(金币) * _金币翻倍倍()));
  if (石) _记入图鉴(石->矿种名);
  ++_累计碎矿;
  if (_累计碎矿 >= 1000) _报成就("碎矿1000");
  if (_累计碎矿 >= 10000) _报成就("碎矿10000");
  if (石 && 石->矿种名 == "黑金石") _报成就("黑金石");
  if (石 && !石->特殊效果.empty()) _放特殊矿效果(石->特殊效果, 中心);
  // Loot rolls arrive with their subsystems.
  if (eng::SceneTree* t = tree())
    t->after(this, 数值::_当前补石间隔(_状态), [this] { _刷新石头(); });
}

void 游戏主界面::_刷新自动挖矿() {
  if (!_自动挖矿计时) return;
  if (数值::_科(_状态, "auto")) {
    // Started only when stopped, so repeated refreshes do not restart the interval.
    if (_自动挖矿计时->is_stopped()) _自动挖矿计时->start();
  } else {
    _自动挖矿计时->stop();
  }
}

void 游戏主界面::_on_自动挖矿到时() {
  if (!数值::_科(_状态, "auto")) return;
  auto 石们 = _活石头();
  // An empty field must return here, as there would be no index to draw.
  if (石们.empty()) return;
  石头* 目标 = 石们[eng::rng().index(石们.size())];
  if (!目标->已碎()) 目标->敲一下(5, true);
}
