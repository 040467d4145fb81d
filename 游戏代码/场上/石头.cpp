/*
 * Runs a rock that rises from the ground, takes strikes and breaks. A tap rolls for a critical hit
 * in _on_图_输入 and then, like other strikes, goes through 敲一下, which spends it on the shield or on
 * 剩余硬度; once that is used up, _碎裂 reports the coins, throws chips and frees the node later. Signal
 * handlers may strike this rock again or free it, so a weak handle is checked after emitting. Set
 * the kind after on_ready, which overwrites the hardness.
 */
#include "游戏代码/场上/石头.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/tree.h"
#include "engine/core/tunables.h"
#include "游戏代码/场上/碎石粒子.h"

using eng::Color;
using eng::Ease;
using eng::Prop;
using eng::Trans;
using eng::Vec2;

namespace {
constexpr Color kHP满{0.45f, 0.84f, 0.42f, 1};
constexpr Color kHP空{0.92f, 0.32f, 0.24f, 1};
constexpr Color kHP底{0.09f, 0.07f, 0.06f, 0.78f};
constexpr Color kAI绿{0.62f, 1.0f, 0.66f, 1};
constexpr Color kWE描边{0.1f, 0.06f, 0.02f, 0.9f};

// Every rock of the field is made from one layout: tunables equal to the
// last ones read give the same values, and have said their warnings.
struct 读过的调校 {
  eng::Json 源;
  石头调校 值;
  bool 有 = false;
};
读过的调校& 上次调校() {
  static 读过的调校 上次;
  return 上次;
}
}  // namespace

void 石头::on_ready() {
  if (读过的调校& 上次 = 上次调校(); 上次.有 && 上次.源 == tunables()) {
    _调校 = 上次.值;
  } else {
    {
      eng::TunableReader 调(tunables(), "石头");
      调.read("硬度", _调校.硬度);
      调.read("碎石数量", _调校.碎石数量);
      调.read("碎石初速", _调校.碎石初速);
      调.read("碎石重力", _调校.碎石重力);
    }
    上次 = {tunables(), _调校, true};
  }
  // The layout's hardness stands until the field sets the kind.
  基础硬度 = 硬度 = std::max(_调校.硬度, 1);
  _图 = get<eng::TextureRect>("石头");
  _影 = get<eng::TextureRect>("影子");
  _击中音效 = get<eng::AudioPlayer>("击中音效");
  _碎裂音效 = get<eng::AudioPlayer>("碎裂音效");
  if (!_图) eng::log::warn("石头: 布局里没有「石头」图，这块石头不能敲");

  // Entrance: the rock rises out of the ground.
  剩余硬度 = 硬度;
  护盾 = 0;
  if (_图) {
    // The pivot is at the foot, so both the entrance and the squash of a strike keep the rock on
    // the ground.
    _图->set_pivot({_图->size().x * 0.5f, _图->size().y});
    _图->gui_input_signal.connect(this, [this](const eng::InputEvent& e) { _on_图_输入(e); });
    _图->set_scale({1, 0.15f});
    Color m = _图->modulate();
    _图->set_modulate(m.with_alpha(0));
  }
  if (_影) {
    _影->set_pivot(_影->size() * 0.5f);
    // Read before the alpha is zeroed below; the entrance fades the shadow back to this value.
    _影子原透明 = _影->modulate().a;
    _影->set_scale({0.6f, 0.6f});
    _影->set_modulate(_影->modulate().with_alpha(0));
  }
  auto t = create_tween();
  t->set_parallel(true);
  if (_图) {
    t->tween_property(_图, Prop::scale, Vec2{1, 1}, 0.5).set_trans(Trans::back).set_ease(Ease::out);
    t->tween_property(_图, Prop::modulate_a, 1.0, 0.18);
  }
  if (_影) {
    t->tween_property(_影, Prop::scale, Vec2{1, 1}, 0.5).set_trans(Trans::back).set_ease(Ease::out);
    t->tween_property(_影, Prop::modulate_a, static_cast<double>(_影子原透明), 0.3);
  }

  // HP bar, hidden until damaged.
  float w = std::max(size().x * 0.76f, 40.f);
  eng::StyleBox bg;
  bg.fill = kHP底;
  bg.set_radius(4);
  auto bar = std::make_unique<eng::Panel>(bg);
  bar->set_name("血条");
  // Centred even when the 40 minimum applies: a 100 wide rock gets a 76 wide bar at x = 12, a 30
  // wide one a 40 wide bar at x = -5.
  bar->set_rect({(size().x - w) * 0.5f, size().y - 12, w, 9});
  bar->set_mouse_filter(eng::MouseFilter::ignore);
  bar->set_z_index(2);
  eng::StyleBox fill;
  fill.fill = kHP满;
  fill.set_radius(4);
  auto f = std::make_unique<eng::Panel>(fill);
  f->set_name("填充");
  f->set_rect({0, 0, w, 9});
  f->set_mouse_filter(eng::MouseFilter::ignore);
  _血条填充 = bar->add(std::move(f));
  _血条 = add(std::move(bar));
  _血条->hide();
  _刷新血条();
  _刷新护盾外观();
  // Sends the current position through the override, so the z index is right even if the field
  // never moves the rock again.
  set_position(position());
}

void 石头::set_position(Vec2 p) {
  // For example y = 350.7 gives z = -1650; the clamp keeps every rock between -2000 and -10.
  eng::Control::set_position(p);
  // Lower rocks are drawn over higher ones.
  set_z_index(std::clamp(-2000 + static_cast<int>(std::trunc(p.y)), -2000, -10));
}

Vec2 石头::敲击点() const {
  float h = _图 ? _图->size().y : size().y;
  return to_global({size().x * 0.5f, h * 0.45f});
}

Vec2 石头::中心点() const {
  float h = _图 ? _图->size().y : size().y;
  return to_global({size().x * 0.5f, h * 0.5f});
}

void 石头::设置矿种(const std::string& 名字, const std::string& 贴图, int64_t 硬度值, int64_t 金币,
                    double 音调值, const std::string& 效果, Color 染色) {
  矿种名 = 名字;
  // An empty path keeps the layout's picture.
  if (_图 && !贴图.empty()) _图->set_texture_path(贴图);
  特殊效果 = 效果;
  _染色 = 染色;
  基础硬度 = std::max<int64_t>(硬度值, 1);
  金币产出 = std::max<int64_t>(金币, 1);
  音调 = std::max(音调值, 0.05);
  // A new kind starts whole: damage already taken is forgotten, unlike in 设置硬度.
  硬度 = 剩余硬度 = 基础硬度;
  _刷新护盾外观();
  _刷新血条();
}

void 石头::设置硬度(int64_t 新硬度) {
  int64_t 旧硬度 = 硬度, 旧剩余 = 剩余硬度;
  硬度 = std::max<int64_t>(新硬度, 1);
  // The damage taken is carried over: 12 left of 30 is 18 lost, so a new hardness of 50 leaves 32.
  // A new hardness of 10 would leave -8 and is held at 1, so this call never breaks the rock.
  剩余硬度 = 旧硬度 > 0 ? std::max<int64_t>(硬度 - (旧硬度 - 旧剩余), 1) : 硬度;
  _刷新血条();
}

void 石头::设置镐力(int64_t 镐力值, double 暴击率值, int64_t 暴击倍值) {
  镐力 = std::max<int64_t>(镐力值, 1);
  // NaN is caught first because std::clamp would let it through.
  暴击率 = std::isnan(暴击率值) ? 0.0 : std::clamp(暴击率值, 0.0, 1.0);
  暴击倍 = std::max<int64_t>(暴击倍值, 2);
}

void 石头::设置粘液科技(int64_t 上限, bool 倍增) {
  护盾上限 = std::max<int64_t>(上限, 1);
  破盾倍增 = 倍增;
  护盾 = std::min(护盾, 护盾上限);
  _刷新护盾外观();
}

void 石头::裹粘液(int64_t 数量) {
  if (_碎了 || _清走了) return;
  // At least 1 is added and the cap holds: 10 plus 4 under a cap of 12 gives 12.
  护盾 = std::min(护盾 + std::max<int64_t>(数量, 1), 护盾上限);
  _刷新护盾外观();
}

void 石头::设血条可见(bool 可见) {
  显血条 = 可见;
  _刷新血条();
}

void 石头::_on_图_输入(const eng::InputEvent& e) {
  if (!_点按.处理(e) || _碎了) return;
  int64_t 伤害 = 镐力;
  _这次暴击 = false;
  // With a chance of 0 no random number is drawn, so the shared sequence does not move.
  if (暴击率 > 0 && eng::rng().unit() < 暴击率) {
    伤害 = 镐力 * 暴击倍;
    _这次暴击 = true;
  }
  // The damage is already multiplied here; _这次暴击 only tells 敲一下 that the strike was critical.
  敲一下(伤害, false, 0);
}

void 石头::敲一下(int64_t 伤害, bool 非玩家, int64_t 额外金币) {
  if (_碎了 || _清走了) return;
  // A strike may set off another strike on this very rock (a splash) that
  // breaks it; this outer strike then only finishes sending its events.
  auto 自己 = weak<石头>();
  // A shield takes the whole strike and the excess is lost: damage 10 on a shield of 3 leaves 0
  // shield and 剩余硬度 as it was. Such strikes do not count towards _敲数.
  if (护盾 > 0) {
    int64_t 盾伤 = std::max<int64_t>(伤害, 1) * (破盾倍增 ? 2 : 1);
    护盾 -= std::min(护盾, 盾伤);
    _播放(_击中音效, 音调 * eng::rng().real(0.72, 0.84));
    被敲击.emit(敲击点(), 非玩家);
    if (自己) _刷新护盾外观();
    return;
  }
  ++_敲数;
  int64_t 实伤 = std::max<int64_t>(伤害, 1);
  // Every fourth unshielded strike counts double, whoever deals it.
  if (有弱点 && _敲数 % 4 == 0) 实伤 *= 2;
  剩余硬度 -= 实伤;
  bool 暴 = !非玩家 && _这次暴击;
  // A critical hit that leaves the rock standing also takes 30 % of what is left, at least 1: 40
  // becomes 28, and 1 becomes 0, which breaks it.
  if (有碎岩 && 暴 && 剩余硬度 > 0)
    剩余硬度 -= std::max<int64_t>(static_cast<int64_t>(std::trunc(剩余硬度 * 0.3)), 1);
  _播放(_击中音效, 音调 * eng::rng().real(0.92, 1.08));
  Vec2 点 = 敲击点();
  被敲击.emit(点, 非玩家);
  if (!自己) return;
  // Judged by the full hardness, not by what is left.
  if (!非玩家 && 硬度 >= 30) 重击.emit(点);
  if (!自己) return;
  if (暴) {
    暴击.emit(点);
    if (!自己) return;
    _暴击飘字(std::max<int64_t>(伤害, 1));
  }
  if (!非玩家) _这次暴击 = false;
  _刷新血条();
  if (_碎了) return;  // an inner strike broke it already
  if (剩余硬度 <= 0)
    _碎裂(额外金币);
  else
    _受击挤压();
}

void 石头::_碎裂(int64_t 额外金币) {
  // Set before the signal goes out, so a strike from one of its handlers returns at once and the
  // coins are reported once.
  _碎了 = true;
  if (_图) _图->set_mouse_filter(eng::MouseFilter::ignore);
  if (_血条) _血条->hide();
  auto 自己 = weak<石头>();
  被打碎.emit(中心点(), 金币产出 + std::max<int64_t>(额外金币, 0));
  if (!自己) return;
  _播放(_碎裂音效, 1.0);
  _飞碎石();
  // Both animations drive the picture's scale, so the squash has to stop first.
  if (_挤压动画) _挤压动画->kill();
  auto t = create_tween();
  t->set_parallel(true);
  if (_图) {
    _图->set_rotation(0);
    // From the centre the picture swells evenly to all sides instead of up from its foot.
    _图->set_pivot(_图->size() * 0.5f);
    t->tween_property(_图, Prop::scale, Vec2{1.3f, 1.3f}, 0.14)
        .set_trans(Trans::quad)
        .set_ease(Ease::out);
    t->tween_property(_图, Prop::modulate_a, 0.0, 0.18).set_delay(0.04);
  }
  if (_影) t->tween_property(_影, Prop::modulate_a, 0.0, 0.2);
  // The sound player belongs to this node, so the node outlives the sound: 1.2 s of sound waits
  // 1.3 s. The 0.8 s minimum covers the longest chip flight.
  double 声长 = _碎裂音效 ? _碎裂音效->length() : 0.0;
  if (eng::SceneTree* tree = this->tree())
    tree->after(this, std::max(0.8, 声长 + 0.1), [自己] {
      if (自己) 自己->queue_free();
    });
}

void 石头::_飞碎石() {
  if (!_图 || !_图->texture()) return;
  auto& r = eng::rng();
  int n = _调校.碎石数量;
  if (n <= 0) return;
  double 初速x = _调校.碎石初速.x, 初速y = _调校.碎石初速.y;
  Vec2 图大小 = _图->size();
  Vec2 中心 = {size().x * 0.5f, 图大小.y * 0.5f};
  auto 碎 = std::make_unique<碎石粒子>();
  碎->set_z_index(3);
  // Alpha is forced to 1 because the rock may break while still fading in. The tint is multiplied
  // in because it sits in self_modulate, which modulate() does not include.
  碎->设外观(_图->texture(), _图->modulate().with_alpha(1) * _染色);
  碎->留位(static_cast<size_t>(n));
  // The draws in this order keep seeded replays as they were.
  for (int i = 0; i < n; ++i) {
    碎石粒子::片 p;
    float k = static_cast<float>(r.real(0.16, 0.3));
    p.大小 = 图大小 * k;
    p.起转 = static_cast<float>(r.real(0, 2 * eng::kPi));
    p.起点 = 中心 + Vec2{static_cast<float>(r.real(-20, 20)), static_cast<float>(r.real(-16, 16))};
    // Negative y is up: with 330 the chips start at between 148.5 and 330 upwards.
    p.速度 = {static_cast<float>(r.real(-初速x, 初速x)),
              static_cast<float>(r.real(-初速y, -0.45 * 初速y))};
    p.时长 = r.real(0.5, 0.8);
    p.转 = static_cast<float>(r.real(-7, 7));
    碎->加(p);
  }
  add(std::move(碎))->飞(_调校.碎石重力);
}

void 石头::_受击挤压() {
  if (!_图) return;
  // A quick second strike replaces the running spring, then starts again from the full squash set
  // below.
  if (_挤压动画) _挤压动画->kill();
  auto& r = eng::rng();
  _图->set_scale({1.16f, 0.8f});
  _图->set_rotation(static_cast<float>(eng::deg_to_rad(r.real(-4, 4))));
  if (_影) _影->set_scale({1.12f, 1.0f});
  _挤压动画 = create_tween();
  _挤压动画->set_parallel(true);
  _挤压动画->tween_property(_图, Prop::scale, Vec2{1, 1}, 0.45)
      .set_trans(Trans::elastic)
      .set_ease(Ease::out);
  _挤压动画->tween_property(_图, Prop::rotation, 0.0, 0.35)
      .set_trans(Trans::back)
      .set_ease(Ease::out);
  if (_影)
    _挤压动画->tween_property(_影, Prop::scale, Vec2{1, 1}, 0.45)
        .set_trans(Trans::elastic)
        .set_ease(Ease::out);
}

void 石头::_刷新血条() {
  if (!_血条) return;
  if (!显血条) {
    _血条->hide();
    return;
  }
  // An overkill leaves 剩余硬度 negative, which the clamp turns into an empty bar. With 15 of 20 left
  // the ratio is 0.75: a 76 wide bar fills 57, a quarter of the way to red.
  double 比 = std::clamp(static_cast<double>(剩余硬度) / std::max<int64_t>(硬度, 1), 0.0, 1.0);
  // Very small losses stay hidden: 4996 of 5000 is 0.9992.
  _血条->set_visible(比 < 0.999 && !_碎了);
  float w = _血条->size().x;
  _血条填充->set_size({static_cast<float>(比 * w), _血条->size().y});
  _血条填充->style().fill = kHP满.lerp(kHP空, static_cast<float>(1 - 比));
}

void 石头::_刷新护盾外观() {
  // Uses self_modulate so that the tint does not disturb the fades, which run on modulate's alpha.
  if (_图) _图->set_self_modulate(护盾 > 0 ? kAI绿 * _染色 : _染色);
}

void 石头::_暴击飘字(int64_t 伤害) {
  auto 字 = std::make_unique<eng::Label>("暴击 " + std::to_string(伤害));
  字->set_font_size(26);
  字->set_font_color({1.0f, 0.86f, 0.32f, 1});
  字->set_outline(6, kWE描边);
  字->set_h_align(eng::HAlign::center);
  字->set_v_align(eng::VAlign::center);
  字->set_mouse_filter(eng::MouseFilter::ignore);
  字->set_rect({0, -12 - 34, size().x, 34});
  字->set_z_index(5);
  eng::Label* p = add(std::move(字));
  auto t = p->create_tween();
  t->set_parallel(true);
  t->tween_property(p, Prop::position_y, -52.0, 0.6)
      .as_relative()
      .set_trans(Trans::quad)
      .set_ease(Ease::out);
  t->tween_property(p, Prop::modulate_a, 0.0, 0.4).set_delay(0.22);
  // Chained after both parallel tweens, so the label goes at 0.62 s, when the delayed fade ends.
  t->chain().tween_callback([w = p->weak()] {
    if (w) w->queue_free();
  });
}

void 石头::_播放(eng::AudioPlayer* 声, double 音高) {
  if (!声) return;
  声->set_pitch_scale(static_cast<float>(音高));
  声->play();
}
