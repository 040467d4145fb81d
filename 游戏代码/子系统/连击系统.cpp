#include "游戏代码/子系统/连击系统.h"

#include <algorithm>
#include <cmath>

#include "engine/core/canvas.h"
#include "engine/core/random.h"
#include "engine/core/tree.h"
#include "engine/services/json.h"
#include "engine/ui/basic.h"
#include "engine/ui/label.h"
#include "游戏代码/场上/助手.h"
#include "游戏代码/子系统/矿场系统.h"
#include "游戏代码/子系统/金币系统.h"
#include "游戏代码/规则/数值.h"
#include "游戏代码/主界面/游戏主界面.h"
#include "游戏代码/场上/石头.h"
#include "游戏代码/主界面/顺位.h"

using eng::Color;
using eng::Ease;
using eng::Prop;
using eng::Trans;
using eng::Vec2;

namespace {
constexpr Color kWE描边{0.1f, 0.06f, 0.02f, 0.9f};
constexpr int k连击描边 = 6;
constexpr Color kQI白闪{1.0f, 0.96f, 0.8f, 0.34f};
constexpr Color kQI环{1.0f, 0.84f, 0.35f, 0.9f};
constexpr Color kQI金{1.0f, 0.88f, 0.42f, 1};
constexpr Color kQI描边{0.22f, 0.1f, 0.02f, 1};

// The combo's text grows with the count, up to twenty.
int 连击字号(int 连击) { return 26 + 2 * std::min(连击, 20); }

// A rock's centre on the field is its box's middle, whatever its picture.
Vec2 场上中心(const eng::Control* c) { return c->position() + c->size() * 0.5f; }

// A snapshot may hold rocks that broke or left the field since it was taken.
bool 还能敲(const 石头* 石) { return 石 && !石->已碎() && 石->is_in_group("石头"); }
}  // namespace

连击系统::连击系统(游戏主界面& 主屏) : 子系统(主屏) {
  set_name("连击系统");
  主界面事件& 事 = 屏.事件;
  事.石头被敲击.connect(this, &连击系统::_on_石头被敲击);
  事.重击.connect(this, [this](Vec2) { _震一下(); });
  事.暴击.connect(this, &连击系统::_on_暴击);
  事.石头碎了.connect_at(顺位::碎石::连击, this, [this](const 碎石& 碎) {
    if (!碎.特殊效果.empty()) _放特殊矿效果(碎.特殊效果, 碎.中心);
  });
  事.数值变了.connect(this, [this] { _查里程碑(); });
  事.科技变了.connect(this, [this] { _查里程碑(); });
  事.楼层变了.connect(this, [this](int) {
    if (!数值::_科(状态(), "no_break")) 状态().连击._连击 = 0;
    if (_连击计时) _连击计时->stop();
  });
}

void 连击系统::重置(保留 留) {
  重置段(状态().连击, 留);
  if (_连击计时) _连击计时->stop();
}

void 连击系统::读档(const eng::Json* o) {
  if (o) 状态().连击._闪电闪光 = 存档::读开关(eng::json::find(*o, "闪电闪光"));
}

bool 连击系统::切闪电闪光() {
  bool& 开 = 状态().连击._闪电闪光;
  开 = !开;
  屏.事件.设置变了.emit();
  return 开;
}

void 连击系统::写档(eng::Json& o) const { o["闪电闪光"] = 状态().连击._闪电闪光; }

void 连击系统::启动() {
  auto 计时 = std::make_unique<eng::Timer>();
  计时->set_name("连击计时");
  计时->set_one_shot(true);
  计时->set_wait_time(数值::_连击窗口(状态()));
  计时->timeout.connect(this, &连击系统::_on_连击超时);
  _连击计时 = add(std::move(计时));
}

// ---------------------------------------------------------------- combo

void 连击系统::_on_石头被敲击(Vec2 点, bool 非玩家) {
  if (非玩家) return;
  int& 连击 = 状态().连击._连击;
  ++连击;
  if (_连击计时) _连击计时->start(std::max(数值::_连击窗口(状态()), 0.05));
  if (数值::_科(状态(), "combo_power") && 连击 % 10 == 0) {
    const 游戏状态& s = 状态();
    int64_t 力 = 数值::_当前镐力(s);
    if (屏.矿场)
      for (石头* 石 : 屏.矿场->_活石头()) 石->设置镐力(力, 数值::_暴击率(s), 数值::_暴击倍(s));
    if (力 >= 100) 屏._报成就("铁臂");
    _查里程碑();
  }
  if (连击 >= 50) 屏._报成就("连击50");
  if (连击 >= 300) 屏._报成就("连击300");
  if (连击 >= 2) _显示连击(点, 连击);
}

void 连击系统::_on_连击超时() { 状态().连击._连击 = 0; }

Color 连击系统::_连击颜色(int 连击) {
  if (连击 >= 12) return {1.0f, 0.34f, 0.26f, 1};
  if (连击 >= 7) return {1.0f, 0.6f, 0.22f, 1};
  if (连击 >= 4) return {1.0f, 0.85f, 0.35f, 1};
  return {1.0f, 0.98f, 0.9f, 1};
}

void 连击系统::draw(eng::Canvas& c) {
  if (_字备好了) return;
  _字备好了 = true;
  // Below twenty each size shows one count; from twenty on, one size shows
  // them all.
  eng::TextStyle 式;
  式.outline = k连击描边;
  for (int n = 2; n < 20; ++n) {
    式.size = 连击字号(n);
    c.warm_text("连击 ×" + std::to_string(n), 式, true);
  }
  式.size = 连击字号(20);
  c.warm_text("连击 ×0123456789", 式, true);
}

void 连击系统::_显示连击(Vec2 点, int 连击) {
  eng::Node* 层 = 屏._特效层;
  if (!层) return;
  auto l = std::make_unique<eng::Label>("连击 ×" + std::to_string(连击));
  l->set_name("连击字");
  l->set_font_size(连击字号(连击));
  l->set_outline(k连击描边, kWE描边);
  l->set_font_color(_连击颜色(连击));
  l->set_mouse_filter(eng::MouseFilter::ignore);
  Vec2 大小 = l->natural_size();
  l->set_size(大小);
  l->set_pivot(大小 * 0.5f);
  l->set_position(屏._夹在屏内(点 - Vec2{0, 18}, 大小));
  l->set_scale({0.3f, 0.3f});
  l->set_rotation(static_cast<float>(eng::deg_to_rad(eng::rng().real(-8, 8))));
  层->move_to_front();
  eng::Label* p = 层->add(std::move(l));
  // About twenty of these are alive at once while the player taps fast: one
  // loop drives them all, as a tween each would have, and only their age
  // moves on with the frames; nothing else reads their motion.
  飘字 f;
  f.字 = p->weak<eng::Label>();
  f.缩放 = {static_cast<double>(p->scale().x), 1, 0, 0.3, Trans::back, Ease::out};
  f.转 = {static_cast<double>(p->rotation()), 0, 0, 0.3, Trans::back, Ease::out};
  f.升 = {static_cast<double>(p->position().y),
          p->position().y - 52.0,
          0,
          0.85,
          Trans::sine,
          Ease::out};
  f.淡 = {static_cast<double>(p->modulate().a), 0, 0.5, 0.35};
  _飘字.push_back(f);
  // The frames only age them; they are posed when the screen is drawn.
  set_process(true);
  if (!_摆飘字挂上了 && tree()) {
    tree()->before_render(this, [this] { _摆飘字(); });
    _摆飘字挂上了 = true;
  }
}

void 连击系统::process(double dt) {
  std::erase_if(_飘字, [dt](飘字& f) {
    eng::Label* p = f.字.get();
    if (!p) return true;
    f.秒 += dt;
    if (!f.升.ended(f.秒) || !f.淡.ended(f.秒)) return false;
    p->queue_free();
    return true;
  });
  if (_飘字.empty()) set_process(false);
}

void 连击系统::_摆飘字() {
  for (飘字& f : _飘字) {
    eng::Label* p = f.字.get();
    if (!p) continue;
    const double e = f.秒;
    if (!f.长成) {
      float s = static_cast<float>(f.缩放.at(e));
      p->set_scale({s, s});
      p->set_rotation(static_cast<float>(f.转.at(e)));
      // Both are at their end values now, and stay there.
      f.长成 = f.缩放.ended(e) && f.转.ended(e);
    }
    p->set_position({p->position().x, static_cast<float>(f.升.at(e))});
    // The fade leaves the colour alone until it starts.
    if (f.淡.started(e)) p->set_modulate(p->modulate().with_alpha(static_cast<float>(f.淡.at(e))));
  }
}

// ---------------------------------------------------------------- shake, flash

void 连击系统::_震一下(double 力度) {
  eng::Control* 背景 = 屏._背景;
  if (_震动中 || !背景) return;
  _震动中 = true;
  Vec2 原位 = 背景->position();
  auto& r = eng::rng();
  // Bound to this subsystem, not the background: if the background goes, the
  // tween still ends and the shake is over.
  auto t = create_tween();
  for (int i = 0; i < 3; ++i) {
    Vec2 偏{static_cast<float>(r.real(-力度, 力度)), static_cast<float>(r.real(-力度, 力度))};
    t->tween_property(背景, Prop::position, 原位 + 偏, 0.028);
  }
  t->tween_property(背景, Prop::position, 原位, 0.05);
  t->tween_callback([this] { _震动中 = false; });
}

void 连击系统::_白闪() { 屏._闪屏("白闪", kQI白闪, 0.22); }

void 连击系统::_on_暴击(Vec2 点) {
  if (状态().连击._闪电闪光) _白闪();
  if (数值::_科(状态(), "boom_coin") && 屏.金币) 屏.金币->_加金币(1);
  if (数值::_科(状态(), "crit_splash") && 屏.矿场) _炸一圈(屏.矿场->_到场上(点), 120, 5);
}

// ---------------------------------------------------------------- milestones

void 连击系统::_查里程碑() {
  // The ore levels come back with a new life; a pickaxe power is celebrated once.
  auto& 矿过 = 状态().连击._矿石庆祝过;
  auto& 镐过 = 状态().连击._镐力庆祝过;
  for (int L : {10, 20, 30}) {
    std::string 标题 = "矿石 Lv." + std::to_string(L);
    if (状态().矿石._矿石等级 >= L && !矿过.contains(标题)) {
      矿过.insert(标题);
      _庆祝(标题);
      return;
    }
  }
  int64_t P = 数值::_当前镐力(状态());
  for (int T : {50, 100, 200}) {
    std::string 标题 = "镐力 " + std::to_string(T);
    if (P >= T && !镐过.contains(标题)) {
      镐过.insert(标题);
      _庆祝(标题);
      return;
    }
  }
}

void 连击系统::_庆祝(const std::string& 标题) {
  eng::Node* 特效 = 屏._特效层;
  if (!特效) return;
  Vec2 屏幕 = 屏._屏幕大小();
  Vec2 层 = 特效->global_position();
  特效->move_to_front();

  eng::StyleBox 环样;
  环样.set_border(8);
  环样.border_color = kQI环;
  环样.set_radius(60);
  auto 环 = std::make_unique<eng::Panel>(环样);
  环->set_name("庆祝环");
  环->set_mouse_filter(eng::MouseFilter::ignore);
  环->set_rect({屏幕 * 0.5f - Vec2{60, 60} - 层, {120, 120}});
  环->set_pivot({60, 60});
  eng::Panel* 环p = 特效->add(std::move(环));
  auto t1 = 环p->create_tween();
  t1->set_parallel(true);
  t1->tween_property(环p, Prop::scale, Vec2{9, 9}, 0.6).set_trans(Trans::cubic).set_ease(Ease::out);
  t1->tween_property(环p, Prop::modulate_a, 0.0, 0.6);
  t1->chain().tween_callback([w = 环p->weak()] {
    if (w) w->queue_free();
  });

  auto 字 = std::make_unique<eng::Label>(标题);
  字->set_name("庆祝字");
  字->set_font_size(52);
  字->set_font_color(kQI金);
  字->set_outline(10, kQI描边);
  字->set_h_align(eng::HAlign::center);
  字->set_v_align(eng::VAlign::center);
  字->set_mouse_filter(eng::MouseFilter::ignore);
  字->set_rect({Vec2{0, 屏幕.y * 0.34f} - 层, {屏幕.x, 90}});
  字->set_modulate(字->modulate().with_alpha(0));
  eng::Label* 字p = 特效->add(std::move(字));
  auto t2 = 字p->create_tween();
  t2->set_parallel(true);
  t2->tween_property(字p, Prop::modulate_a, 1.0, 0.18);
  t2->tween_property(字p, Prop::position_y, -34.0, 1.5).as_relative();
  t2->chain().tween_callback([w = 字p->weak()] {
    if (w) w->queue_free();
  });
  // The fade-out runs beside the rise, so it has a tween of its own.
  auto t3 = 字p->create_tween();
  t3->tween_property(字p, Prop::modulate_a, 0.0, 0.45).set_delay(1.05);
}

// ---------------------------------------------------------------- special ores

void 连击系统::_放特殊矿效果(const std::string& 效果, Vec2 点) {
  if (!屏.矿场) return;
  Vec2 中心 = 屏.矿场->_到场上(点);
  if (效果 == "爆裂")
    _炸一圈(中心, 数值::_科(状态(), "blast_up") ? 225 : 150, 10);
  else if (效果 == "迷幻")
    _放迷幻气(中心);
  else if (效果 == "弹簧")
    _弹开附近的矿(中心, 数值::_科(状态(), "spring_up") ? 345 : 230);
  else if (效果 == "变身")
    _陨石变身(中心);
}

int 连击系统::_炸一圈(Vec2 中心, double 半径, int64_t 伤害) {
  if (!屏.矿场) return 0;
  int 中 = 0;
  // A strike here may break a lava rock whose own blast breaks rocks further
  // down this list: each one is looked at again just before it is struck.
  for (石头* 石 : 屏.矿场->_活石头()) {
    if (!还能敲(石) || 场上中心(石).distance_to(中心) > 半径) continue;
    石->敲一下(伤害, true);
    ++中;
  }
  if (中 >= 1) 屏._播放升级音效();
  if (中 >= 5) 屏._报成就("连环爆");
  return 中;
}

std::vector<eng::Node*> 连击系统::_放迷幻气(Vec2 中心) {
  std::vector<eng::Node*> 兴奋了;
  eng::Control* 场 = 屏.矿场 ? 屏.矿场->场地() : nullptr;
  if (!场) return 兴奋了;
  bool 浓 = 数值::_科(状态(), "gas");
  double 半径 = 浓 ? 273 : 210;
  double 秒 = 数值::_科(状态(), "gas_up") ? (浓 ? 5 : 3) : (浓 ? 3 : 1);
  for (eng::Node* n : 场->children()) {
    auto* c = dynamic_cast<eng::Control*>(n);
    if (!c || !c->is_in_group("助手") || 场上中心(c).distance_to(中心) > 半径) continue;
    _让助手兴奋(c, 秒);
    兴奋了.push_back(c);
  }
  return 兴奋了;
}

void 连击系统::_让助手兴奋(eng::Node* 谁, double 秒) {
  // As if fed a cherry for that long.
  if (auto* d = dynamic_cast<助手*>(谁)) d->喂樱桃(秒);
}

void 连击系统::_弹开附近的矿(Vec2 中心, double 半径) {
  if (!屏.矿场) return;
  std::erase_if(_弹开原位, [](auto& kv) { return !kv.second.first; });
  auto& r = eng::rng();
  for (石头* 石 : 屏.矿场->_活石头()) {
    // A rock knocked again mid-flight goes home to where it stood first.
    auto 记 = _弹开原位.find(石);
    Vec2 原位 = 记 != _弹开原位.end() ? 记->second.second : 石->position();
    Vec2 c = 原位 + 石->size() * 0.5f;
    if (c.distance_to(中心) > 半径) continue;
    Vec2 向 = c - 中心;
    if (向.length() < 1) 向 = {static_cast<float>(r.real(-1, 1)), -1};
    向 = 向.normalized();
    _弹开原位[石] = {石->weak(), 原位};
    auto t = 屏._换动画(石);
    t->tween_property(石, Prop::position, 原位 + 向 * static_cast<float>(r.real(56, 96)), 0.13)
        .set_trans(Trans::quad)
        .set_ease(Ease::out);
    t->tween_property(石, Prop::position, 原位, 0.32).set_trans(Trans::bounce).set_ease(Ease::out);
    t->tween_callback([this, 石] { _弹开原位.erase(石); });
  }
}

void 连击系统::_陨石变身(Vec2 中心) {
  if (!屏.矿场) return;
  // A new life drops a replacement still pending: its rock was the old field's.
  _本局等(0.28, [this, 中心] {
    if (!屏.矿场) return;
    屏.矿场->_待变身位置 = 中心;
    屏.矿场->_刷新石头();
  });
}
