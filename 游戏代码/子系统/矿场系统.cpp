#include "游戏代码/子系统/矿场系统.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "engine/core/control.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/tree.h"
#include "engine/services/json.h"
#include "engine/ui/basic.h"
#include "游戏代码/服务/存档.h"
#include "游戏代码/子系统/抽屉系统.h"
#include "游戏代码/规则/数值.h"
#include "游戏代码/规则/玩家天赋.h"
#include "游戏代码/主界面/游戏主界面.h"
#include "游戏代码/场上/石头.h"
#include "游戏代码/规则/矿石表.h"
#include "游戏代码/规则/金币算术.h"

using eng::Ease;
using eng::Prop;
using eng::Trans;
using eng::Vec2;

namespace {
void 不接输入(eng::Node* n) {
  if (auto* c = dynamic_cast<eng::Control*>(n)) c->set_mouse_filter(eng::MouseFilter::ignore);
  for (eng::Node* k : n->children()) 不接输入(k);
}

// The group is asked first: it is a short list, and the cast is what costs.
// Every rock is made from one layout, so the exact type nearly always answers.
石头* _活的石头(eng::Node* c) {
  if (!c->is_in_group("石头")) return nullptr;
  auto* s = typeid(*c) == typeid(石头) ? static_cast<石头*>(c) : dynamic_cast<石头*>(c);
  return s && !s->已碎() ? s : nullptr;
}

const 楼层行* 当前楼层(const 游戏状态& s) {
  int 层 = s.楼层._层数;
  if (层 < 1 || static_cast<size_t>(层) > s.楼层.楼层表.size()) return nullptr;
  return &s.楼层.楼层表[static_cast<size_t>(层 - 1)];
}
}  // namespace

矿场系统::矿场系统(游戏主界面& 主屏) : 子系统(主屏) {
  set_name("矿场系统");
  // A new life fills the field it found cleared.
  屏.事件.开局了.connect(this, [this] { _刷新石头(); });
  部件.矿场 = 找<eng::Control>(
      "石头刷新区域", "没找到「石头刷新区域」，矿场不出石头（检查场景里节点的名字和层级）");
  屏.事件.楼层变了.connect(this, [this](int) {
    _清空石头();
    _刷新石头();
  });
  屏.事件.数值变了.connect(this, [this] { _刷新石头(); });
  屏.事件.科技变了.connect(this, [this] {
    _应用科技到石头();
    _刷新石头();  // so a bigger field takes effect at once
    _刷新自动挖矿();
  });
  屏.事件.抽屉开合.connect(this, [this](bool) { _布置矿场(); });
}

void 矿场系统::重置(保留 留) {
  _清空石头();
  _待变身位置 = {-1, -1};
  重置段(状态().矿场, 留);
}

void 矿场系统::读档(const eng::Json* o) {
  if (!o) return;
  auto& 场 = 状态().矿场;
  const eng::Json* 设置 = eng::json::find(*o, "设置");
  if (eng::json::is_object(设置))
    场._显示血条 = eng::json::to_bool(eng::json::find(设置, "血条"), 场._显示血条);
  // Older files kept the count at the top.
  const eng::Json* 碎矿 = eng::json::find(*o, "碎矿");
  if (!碎矿) 碎矿 = eng::json::find(设置, "碎矿");
  场._累计碎矿 = std::clamp<int64_t>(存档::_整数(碎矿, 0), 0, 金币算术::金币上限);
}

void 矿场系统::写档(eng::Json& o) const {
  const auto& 场 = 状态().矿场;
  o["设置"]["血条"] = 场._显示血条;
  o["设置"]["碎矿"] = 场._累计碎矿;
  o.erase("碎矿");
}

void 矿场系统::启动() {
  if (eng::Control* 场 = 部件.矿场) {
    场->set_mouse_filter(eng::MouseFilter::stop);
    if (屏.调校().显示刷新区域) {
      auto 框 = std::make_unique<eng::CustomDraw>([场](eng::Canvas& cv) {
        cv.draw_rect_outline(场->local_rect(), {1, 0.3f, 0.2f, 0.8f}, 3);
      });
      框->set_name("刷新区域框");
      框->set_mouse_filter(eng::MouseFilter::ignore);
      场->add(std::move(框));
    }
  }
  _自动挖矿计时 = _计时器("自动挖矿计时", 自动挖矿间隔, [this] { _on_自动挖矿到时(); });
  _刷新自动挖矿();
}

void 矿场系统::量好了() {
  _布置矿场();
  _刷新石头();
}

void 矿场系统::_布置矿场() {
  eng::Control* 场 = 部件.矿场;
  if (!场) return;
  const 抽屉系统* 抽 = 屏.抽屉;
  double 底 = 抽 && 抽->开着() ? 抽->开时顶() + 3 : 屏._屏幕大小().y - 180;
  double 高 = std::max(底 - 场->position().y, 240.0);
  场->set_size({场->size().x, static_cast<float>(高)});
  状态().矿场.区域宽 = 场->size().x;
  状态().矿场.区域高 = 高;
}

Vec2 矿场系统::_到场上(Vec2 屏幕位置) const {
  return 部件.矿场 ? 部件.矿场->to_local(屏幕位置) : 屏幕位置;
}

std::vector<石头*> 矿场系统::_活石头() const {
  std::vector<石头*> out;
  if (!部件.矿场) return out;
  for (eng::Node* c : 部件.矿场->children())
    if (石头* s = _活的石头(c)) out.push_back(s);
  return out;
}

void 矿场系统::_刷新石头() {
  if (!部件.矿场) return;
  // Bounded: a rock that cannot be made must not spin this loop forever.
  auto& 数 = 状态().矿场._石头数;
  for (int 次 = 0; 数 < 数值::_当前石头数量(状态()) && 次 < 200; ++次)
    if (!_生成一颗石头()) break;
}

石头* 矿场系统::_生成一颗石头(std::optional<Vec2> 中心) {
  eng::Control* 场 = 部件.矿场;
  if (!场) return nullptr;
  const 矿石表::矿种& 种 = _随机矿种();
  if (!_石头包) {
    _石头包 = eng::load_layout_package(屏.调校().石头场景);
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
  节点.release();
  场->add(std::unique_ptr<石头>(石));
  const 游戏状态& s = 状态();
  石->设置粘液科技(数值::_科(s, "slime_ward") ? 6 : 12, 数值::_科(s, "slime_bane"));
  石->add_to_group("石头");
  if (!中心 && _待变身位置 != Vec2{-1, -1}) {
    中心 = _待变身位置;
    _待变身位置 = {-1, -1};
  }
  Vec2 大小 = 石->size();
  Vec2 左上 = 中心 ? *中心 - 大小 * 0.5f : _随机落点(大小, 石);
  Vec2 区 = 场->size();
  左上.x = std::clamp(左上.x, 0.f, std::max(区.x - 大小.x, 0.f));
  左上.y = std::clamp(左上.y, 0.f, std::max(区.y - 大小.y, 0.f));
  石->set_position(左上);
  按脚底重排();
  石->被打碎.connect(this, [this, w = 石->weak<石头>()](Vec2 c, int64_t 金币) {
    _on_石头被打碎(c, 金币, w.get());
  });
  主界面事件& 事 = 屏.事件;
  石->被敲击.connect(this, [&事](Vec2 点, bool 非玩家) { 事.石头被敲击.emit(点, 非玩家); });
  石->重击.connect(this, [&事](Vec2 点) { 事.重击.emit(点); });
  石->暴击.connect(this, [&事](Vec2 点) { 事.暴击.emit(点); });
  std::string 效果(种.效果);
  石->设置矿种(std::string(种.名字), std::string(种.贴图), 数值::_当前硬度(s, 种.硬度),
               数值::_当前金币产出(s, 种.金币), 种.音调, 效果, 种.染色);
  石->设置镐力(数值::_当前镐力(s), 数值::_暴击率(s), 数值::_暴击倍(s));
  石->设血条可见(s.矿场._显示血条);
  石->设科技(数值::_科(s, "rock_break"), 数值::_科(s, "weak_point"));
  ++状态().矿场._石头数;
  return 石;
}

int64_t 矿场系统::_本层矿权重(const 矿石表::矿种& 行) const {
  const 楼层行* 层 = 当前楼层(状态());
  if (!层 || !层->权重) return std::max<int64_t>(行.权重, 0);
  for (auto& [名, 权] : *层->权重)
    if (名 == 行.名字) return std::max<int64_t>(权, 0);
  return 0;
}

const 矿石表::矿种* 矿场系统::_掷稀有矿() {
  const 楼层行* 层 = 当前楼层(状态());
  if (!层) return nullptr;
  const double 加成 =
      玩家天赋::算探宝千分(数值::_天赋等级(状态(), "fortune")) * 数值::_天赋共鸣倍(状态());
  double 特殊 = 数值::_特殊加成(状态(), "稀有矿");
  for (auto& [名, 千分] : 层->稀有率) {
    if (千分 <= 0) continue;
    double u = eng::rng().unit();
    if (u * 1000 < 千分 * (1 + 特殊) + 加成)
      if (const 矿石表::矿种* 种 = 矿石表::_找矿种(名)) return 种;
  }
  return nullptr;
}

const 矿石表::矿种* 矿场系统::_掷余脉() {
  const 楼层行* 层 = 当前楼层(状态());
  if (!层 || 层->余脉率 <= 0 || eng::rng().unit() * 1000 >= 层->余脉率) return nullptr;
  const auto& 楼 = 状态().楼层;
  std::vector<std::pair<const 矿石表::矿种*, int64_t>> 候选;
  int64_t 总 = 0;
  for (const std::string& 名 : 矿石表::_浅层矿种(楼._层数 - 1, 楼.楼层表)) {
    const 矿石表::矿种* 种 = 矿石表::_找矿种(名);
    if (!种 || _本层矿权重(*种) != 0) continue;
    int64_t 权 = std::max<int64_t>(楼._层数 - 矿石表::_矿种登场层(名, 楼.楼层表) + 1, 1);
    候选.push_back({种, 权});
    总 += 权;
  }
  if (总 <= 0) return nullptr;
  int64_t r = eng::rng().integer(1, 总);
  for (auto& [种, 权] : 候选) {
    r -= 权;
    if (r <= 0) return 种;
  }
  return 候选.back().first;
}

const 矿石表::矿种& 矿场系统::_随机矿种() {
  if (const 矿石表::矿种* 种 = _掷稀有矿()) return *种;
  if (const 矿石表::矿种* 种 = _掷余脉()) return *种;
  int64_t 总 = 0;
  for (const 矿石表::矿种& 行 : 矿石表::表) 总 += _本层矿权重(行);
  if (总 <= 0) return 矿石表::表[0];
  int64_t r = eng::rng().integer(1, 总);
  for (const 矿石表::矿种& 行 : 矿石表::表) {
    r -= _本层矿权重(行);
    if (r <= 0) return 行;
  }
  return 矿石表::表[0];
}

double 矿场系统::_矩形间隙(Vec2 候选, Vec2 大小, const eng::Control* 另) {
  return _矩形间隙(候选, 大小, 另->position(), 另->size());
}

double 矿场系统::_矩形间隙(Vec2 候选, Vec2 大小, Vec2 p, Vec2 s) {
  double 横 = std::max(p.x - (候选.x + 大小.x), 候选.x - (p.x + s.x));
  double 竖 = std::max(p.y - (候选.y + 大小.y), 候选.y - (p.y + s.y));
  return std::max(横, 竖);
}

Vec2 矿场系统::_随机落点(Vec2 大小, const eng::Node* 不算) const {
  Vec2 区 = 部件.矿场 ? 部件.矿场->size() : Vec2{};
  Vec2 范围{std::max(区.x - 大小.x, 0.f), std::max(区.y - 大小.y, 0.f)};
  Vec2 最好 = 范围 * 0.5f;
  double 最好间隙 = -1e20;
  // The standing rocks' boxes, read once for all the tries and sorted by
  // their tops: a try looks at the rocks near it first and stops where the
  // vertical distance alone is already more than its nearest gap.
  using 框 = _框;
  auto& 框们 = _框们;
  框们.clear();
  float 最高 = 0;
  if (部件.矿场)
    for (eng::Node* c : 部件.矿场->children())
      if (石头* s = _活的石头(c); s && s != 不算) {
        框们.push_back({s->position(), s->size()});
        最高 = std::max(最高, s->size().y);
      }
  // The field keeps them by their feet, and rocks are of one size: usually
  // sorted already.
  auto 上先 = [](const 框& a, const 框& b) { return a.p.y < b.p.y; };
  if (!std::is_sorted(框们.begin(), 框们.end(), 上先)) std::sort(框们.begin(), 框们.end(), 上先);
  auto& r = eng::rng();
  for (int i = 0; i < 60; ++i) {
    Vec2 候{static_cast<float>(r.real(0, 范围.x)), static_cast<float>(r.real(0, 范围.y))};
    // The nearest gap is a minimum: the order the boxes are seen in changes
    // neither its value nor whether it beats the best.
    const float 候底 = 候.y + 大小.y;
    double 最近 = 1e20;
    auto 分 = std::lower_bound(框们.begin(), 框们.end(), 候.y,
                               [](const 框& b, float y) { return b.p.y < y; });
    // Below: a box's gap is at least its top less the try's bottom.
    for (auto it = 分; it != 框们.end() && 最近 > 最好间隙; ++it) {
      if (static_cast<double>(it->p.y - 候底) >= 最近) break;
      最近 = std::min(最近, _矩形间隙(候, 大小, it->p, it->s));
    }
    // Above: at least the try's top less the box's bottom, which is no
    // lower than its top plus the tallest rock.
    for (auto it = 分; it != 框们.begin() && 最近 > 最好间隙;) {
      --it;
      if (static_cast<double>(候.y - (it->p.y + 最高)) >= 最近) break;
      最近 = std::min(最近, _矩形间隙(候, 大小, it->p, it->s));
    }
    if (最近 > 最好间隙) {
      最好间隙 = 最近;
      最好 = 候;
    }
    if (最好间隙 >= 石头最小间距) break;
  }
  return 最好;
}

void 矿场系统::按脚底重排() {
  eng::Control* 场 = 部件.矿场;
  if (!场) return;
  auto& 排 = _排;
  auto& 余 = _余;
  排.clear();
  余.clear();
  for (eng::Node* c : 场->children()) {
    eng::Control* ctl = eng::as_control(c);
    if (ctl && (_活的石头(c) || c->is_in_group("助手")))
      排.push_back(ctl);
    else
      余.push_back(c);
  }
  if (排.size() < 2) return;
  auto 先 = [](eng::Control* a, eng::Control* b) {
    float fa = a->position().y + a->size().y, fb = b->position().y + b->size().y;
    if (std::abs(fa - fb) > 1e-4f) return fa < fb;
    return a->id() < b->id();
  };
  // Stable, and nearly free here: usually one new rock among rocks in order.
  for (size_t i = 1; i < 排.size(); ++i) {
    eng::Control* x = 排[i];
    size_t j = i;
    for (; j > 0 && 先(x, 排[j - 1]); --j) 排[j] = 排[j - 1];
    排[j] = x;
  }
  // The sorted ones come first and the rest (broken rocks fading, drops)
  // after them in their order. Sorting past one of the rest moves every
  // sorted one behind it: the rest go to the end first, each in one move,
  // but those already there stay (a new rock, last of all, moves itself).
  const size_t n = 场->children().size();
  size_t 末 = 0;  // sorted ones after the last of the rest
  while (末 < n && 场->child(n - 1 - 末) != (余.empty() ? nullptr : 余.back())) ++末;
  size_t 尾 = 0;  // the rest already together before them, in order
  while (尾 < 余.size() && 场->child(n - 1 - 末 - 尾) == 余[余.size() - 1 - 尾]) ++尾;
  for (size_t k = 0; k + 尾 < 余.size(); ++k)
    场->move_child(余[k], static_cast<int>(n - 末 - 尾 - 1));
  // The first i children are in place once 排[i] is asked for: one already
  // there needs no move (and a move looks for its index from the start).
  for (size_t i = 0; i < 排.size(); ++i)
    if (场->child(i) != 排[i]) 场->move_child(排[i], static_cast<int>(i));
}

void 矿场系统::_on_石头被打碎(Vec2 中心, int64_t 金币, 石头* 石) {
  auto& 场 = 状态().矿场;
  --场._石头数;
  if (石) 石->remove_from_group("石头");
  场._累计碎矿 = 金币算术::相加(场._累计碎矿, 1);
  if (场._累计碎矿 >= 1000) 屏._报成就("碎矿1000");
  if (场._累计碎矿 >= 10000) 屏._报成就("碎矿10000");
  if (石 && 石->矿种名 == "黑金石") 屏._报成就("黑金石");
  碎石 碎{中心, 金币, 石 ? 石->矿种名 : std::string(), 石 ? 石->特殊效果 : std::string(), 石};
  屏.事件.石头碎了.emit(碎);
  if (eng::SceneTree* t = tree())
    t->after(this, 数值::_当前补石间隔(状态()), [this] { _刷新石头(); });
}

void 矿场系统::_清空石头() {
  for (石头* 石 : _活石头()) {
    // Gone without breaking: nothing is sent and nothing is paid.
    石->remove_from_group("石头");
    石->清走();
    不接输入(石);
    石->set_pivot(石->size() * 0.5f);
    auto t = 石->create_tween();
    t->set_parallel(true);
    // The back ease shapes the shrink only: overshot alpha would flash.
    t->tween_property(石, Prop::modulate_a, 0.0, 0.25).set_ease(Ease::in);
    t->tween_property(石, Prop::scale, Vec2{0.6f, 0.6f}, 0.25)
        .set_trans(Trans::back)
        .set_ease(Ease::in);
    t->chain().tween_callback([w = 石->weak()] {
      if (w) w->queue_free();
    });
  }
  _收走地上掉落();
  状态().矿场._石头数 = 0;
}

// What lies on the field goes too; its owners hear it.
void 矿场系统::_收走地上掉落() { 屏.事件.地上掉落收走.emit(); }

void 矿场系统::设血条可见(bool 可见) {
  状态().矿场._显示血条 = 可见;
  const 游戏状态& s = 状态();
  for (石头* 石 : _活石头()) {
    石->设血条可见(可见);
    石->设科技(数值::_科(s, "rock_break"), 数值::_科(s, "weak_point"));
  }
  屏.事件.设置变了.emit();
}

void 矿场系统::_应用科技到石头() {
  const 游戏状态& s = 状态();
  for (石头* 石 : _活石头()) {
    // Hardness from the kind's own, keeping the damage already dealt.
    if (const 矿石表::矿种* 种 = 矿石表::_找矿种(石->矿种名))
      石->设置硬度(数值::_当前硬度(s, 种->硬度));
    石->设置镐力(数值::_当前镐力(s), 数值::_暴击率(s), 数值::_暴击倍(s));
    石->设置粘液科技(数值::_科(s, "slime_ward") ? 6 : 12, 数值::_科(s, "slime_bane"));
    石->设科技(数值::_科(s, "rock_break"), 数值::_科(s, "weak_point"));
  }
}

void 矿场系统::_刷新自动挖矿() {
  if (!_自动挖矿计时) return;
  if (数值::_科(状态(), "auto")) {
    if (_自动挖矿计时->is_stopped()) _自动挖矿计时->start();
  } else {
    _自动挖矿计时->stop();
  }
}

void 矿场系统::_on_自动挖矿到时() {
  if (!数值::_科(状态(), "auto")) return;
  auto 石们 = _活石头();
  if (石们.empty()) return;
  石头* 目标 = 石们[eng::rng().index(石们.size())];
  if (!目标->已碎()) 目标->敲一下(5, true);
}
