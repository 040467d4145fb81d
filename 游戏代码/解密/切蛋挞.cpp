/*
 * Runs a cutting game in which a red line sweeps back and forth over a tart. The rules move the
 * line and split the piece in shares of the whole plate; the node turns those shares into stage
 * pixels. A cut sets 动画中, which stops both the line and further cuts until the dip animation
 * clears it. After the fourth cut a delayed check decides the ending, while a cut that misses the
 * piece loses at once.
 */
#include "游戏代码/解密/切蛋挞.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/tree.h"
#include "engine/core/tween.h"
#include "engine/ui/basic.h"
#include "游戏代码/解密/小游戏件.h"

namespace {
constexpr float 盘左 = 20, 盘宽 = 456, 挞顶 = 70, 挞高 = 120, 线顶 = 40;
constexpr const char* 挞图 = "游戏图片/交互宝藏/长长长蛋挞.png";

float 盘上x(double 份) { return 盘左 + 盘宽 * static_cast<float>(份); }

// The tart drawn over the whole plate, seen through a frame over part of it.
eng::Control* 挞段(eng::Node& 父, double 起, double 宽, eng::TextureRect** 图出 = nullptr) {
  auto 框 = std::make_unique<eng::ClipFrame>();
  框->set_rect({盘上x(起), 挞顶, 盘宽 * static_cast<float>(宽), 挞高});
  框->set_mouse_filter(eng::MouseFilter::ignore);
  auto 图 = std::make_unique<eng::TextureRect>();
  图->set_texture_path(挞图);
  图->set_stretch_mode(eng::StretchMode::scale);
  // Shifting the picture left by the frame's own offset keeps it fixed on the plate: a segment
  // from 0.25 has its frame at x = 134 and the picture at -114 inside it, so the picture still
  // starts at 20.
  图->set_rect({-盘宽 * static_cast<float>(起), 0, 盘宽, 挞高});
  图->set_mouse_filter(eng::MouseFilter::ignore);
  auto* 图p = 框->add(std::move(图));
  if (图出) *图出 = 图p;
  return 父.add(std::move(框));
}
}  // namespace

void 蛋挞规则::走(double dt) {
  if (动画中) return;
  位 += 向 * dt * 0.55;
  if (位 >= 1) {
    位 = 1;
    向 = -1;
  } else if (位 <= 0) {
    位 = 0;
    向 = 1;
  }
}

蛋挞规则::一刀 蛋挞规则::切() {
  一刀 r;
  if (切完() || 动画中) return r;
  // Measured in plate pixels, as the player sees the line against the tart.
  const double 刀x = 盘左 + 盘宽 * 位, 框x = 盘左 + 盘宽 * 起, 框宽 = 盘宽 * 剩;
  if (刀x < 框x || 刀x > 框x + 框宽) {
    r.果 = 一刀::种::盘上;
    return r;
  }
  const double 相对 = 框宽 > 0 ? (刀x - 框x) / 框宽 : 0;
  r.果 = 一刀::种::切了;
  r.相对 = 相对;
  // The smaller side stays. A cut at 0.3 of the whole tart keeps 0..0.3 and throws off 0.7; a next
  // cut at 0.24 falls at 0.8 of that piece, so 0..0.24 flies off and 0.24..0.3 stays. A cut
  // exactly on an edge leaves a width of 0.
  if (相对 <= 0.5) {
    r.飞起 = 起 + 相对 * 剩;
    r.飞宽 = 剩 * (1 - 相对);
    剩 = 剩 * 相对;
  } else {
    r.飞起 = 起;
    r.飞宽 = 剩 * 相对;
    起 = 起 + 相对 * 剩;
    剩 = 剩 * (1 - 相对);
  }
  ++刀;
  动画中 = true;
  return r;
}

std::string 蛋挞规则::倒计时文字() const {
  char buf[64];
  std::snprintf(buf, sizeof buf, "第 %d / 4 刀 · 这一侧 %d%%", std::min(刀 + 1, 刀数),
                static_cast<int>(位 * 100));
  return buf;
}

void 切蛋挞::_切蛋挞开局() {
  using namespace 小游戏件;
  _规则 = {};
  auto& 台 = 搭台(场);
  _台 = &台;
  eng::TextureRect* 挞 = nullptr;
  _框 = 挞段(台, 0, 1, &挞);
  _挞 = 挞;
  _框->set_name("蛋挞");
  _线 = 块(台, {盘上x(_规则.位), 线顶, 4, 150}, {0.95f, 0.3f, 0.25f, 1});
  _线->set_name("刀线");
  auto* 钮 = 绿钮(场, 台, "切 下", {138, 220, 220, 64});
  钮->button_down.connect(this, [this] { _按切(); });
  场.刷倒计时();
}

void 切蛋挞::_跑切蛋挞(double dt) {
  if (!场.进行中()) return;
  _规则.走(dt);
  // Only x follows the rules; y is kept because the dip tween may be driving it.
  if (_线) _线->set_position({盘上x(_规则.位), _线->position().y});
}

void 切蛋挞::_按切() {
  if (!场.进行中() || !_台 || !_框 || !_挞 || !_线) return;
  const auto r = _规则.切();
  if (r.果 == 蛋挞规则::一刀::种::不算) return;
  if (r.果 == 蛋挞规则::一刀::种::盘上) {
    场.失败("这一刀切在盘子上了 · 等红线走到蛋挞上再切");
    return;
  }
  场.刷倒计时();
  _框->set_rect({盘上x(_规则.起), 挞顶, 盘宽 * static_cast<float>(_规则.剩), 挞高});
  _挞->set_position({-盘宽 * static_cast<float>(_规则.起), 0});
  _飞走(r.飞起, r.飞宽);
  // The line dips through the tart and comes back; only then does it sweep again.
  auto tw = create_tween();
  tw->tween_property(_线.get(), eng::Prop::position_y, 150.0, 0.09);
  tw->tween_interval(0.22);
  tw->tween_property(_线.get(), eng::Prop::position_y, static_cast<double>(线顶), 0.12);
  tw->tween_callback([this] { _规则.动画中 = false; });
  // The wait outlasts both the dip (0.43 s) and the flying piece (0.67 s), so the last cut is seen
  // in full. The line sweeps again meanwhile, but 切 ignores presses once all cuts are used.
  if (_规则.切完()) tree()->after(this, 0.95, [this] { _收尾(); });
}

void 切蛋挞::_飞走(double 起, double 宽) {
  auto* 片 = 挞段(*_台, 起, 宽);
  片->set_name("飞片");
  片->set_pivot_offset(片->size() * 0.5f);
  // The area's height divided by the stage scale is in stage units; the extra 140 exceeds the
  // tart's height of 120, so the piece ends wholly below the area.
  const double 落 = 场.区大小().y / _台->scale().y + 140;
  auto tw = create_tween();
  tw->tween_property(片, eng::Prop::position_y, 44.0, 0.12)
      .set_trans(eng::Trans::back)
      .set_ease(eng::Ease::out);
  tw->tween_property(片, eng::Prop::position_y, 落, 0.55)
      .set_trans(eng::Trans::quad)
      .set_ease(eng::Ease::in);
  tw->parallel().tween_property(片, eng::Prop::rotation, 0.4, 0.55);
  tw->parallel().tween_property(片, eng::Prop::modulate_a, 0.0, 0.55);
  tw->tween_callback([w = 片->weak()] {
    if (w) w->queue_free();
  });
}

void 切蛋挞::_收尾() {
  if (!场.进行中()) return;
  if (_规则.剩 <= 0)
    场.失败("最后一下切没了 · 留一点点都算");
  else
    场.成功();
}
