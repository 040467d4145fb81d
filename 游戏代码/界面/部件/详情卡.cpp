/*
 * Runs a floating detail card: 弹出 shows it, places it through 放 beside the area that 锚 returns, or
 * in the middle of its parent without one, and animates it in. 收起 announces the closing and fades
 * out, then 藏 resets scale and alpha and announces the end.
 */
#include "游戏代码/界面/部件/详情卡.h"

#include <algorithm>

#include "engine/core/tree.h"
#include "engine/ui/button.h"
#include "游戏代码/界面/部件/控件.h"

using eng::Ease;
using eng::Prop;
using eng::Trans;
using eng::Vec2;

namespace {

eng::StyleBox 卡样(float 底透明, float 影浓) {
  eng::StyleBox 样 = 控件::框({0.2f, 0.12f, 0.06f, 底透明}, {0.86f, 0.64f, 0.3f, 1}, 3, 18);
  样.shadow_color = {0, 0, 0, 影浓};
  样.shadow_size = 14;
  样.shadow_offset = {0, 5};
  return 样;
}

}  // namespace

详情卡::详情卡(样子 样, 版位 位, 放不下 规则)
    : eng::Panel(卡样(样.底透明, 样.影浓)), _样(样), _位(位), _规则(规则) {
  set_name("详情");
  set_mouse_filter(eng::MouseFilter::stop);
  set_size({_样.宽, 200});
  hide();
  // Content grown or shrunk while shown: placed again once this frame's
  // changes have settled.
  resized_signal.connect(this, [this] {
    if (!开着()) return;
    eng::next_frame(this, [this] {
      // Tested again because the card may have closed in the meantime.
      if (开着()) 放();
    });
  });
}

eng::Button* 详情卡::加知道钮() {
  auto 知 = std::make_unique<eng::Button>("知道了");
  知->set_name("知道了");
  知->set_font_size(20);
  知->set_focus_mode(eng::FocusMode::none);
  知->set_flat_style(控件::框({0.55f, 0.4f, 0.24f, 1}, {0.32f, 0.2f, 0.08f, 1}, 2, 12));
  知->color_normal = 知->color_hover = 知->color_pressed = _样.知道字色;
  知->pressed.connect(this, [this] { 收起(); });
  _知道钮 = add(std::move(知));
  return _知道钮;
}

void 详情卡::定高(float 高) {
  set_size({_样.宽, 高});
  set_pivot(size() * 0.5f);
}

void 详情卡::放() {
  auto* 父 = dynamic_cast<eng::Control*>(parent());
  if (!父) return;
  const float W = _样.宽, 间 = _位.间距, 边 = _位.边距, 顶 = _位.顶;
  Vec2 S = 父->size();
  float H = size().y;
  // The max keeps the upper limit from falling below the lower one on a narrow parent, which clamp
  // does not allow.
  float 左限 = 边, 右限 = std::max(边, S.x - W - 边);
  float x = S.x * 0.5f - W * 0.5f, 中y = S.y * 0.5f;
  if (std::optional<锚区> r = 锚 ? 锚() : std::nullopt) {
    Vec2 a = r->左上, b = r->右下;
    if (_规则 == 放不下::挡得少的一边) {
      // Width of the anchor the card would cover: a card from 100 to 400 over an anchor from 350
      // to 500 covers 50. On a tie the right side wins.
      auto 叠 = [&](float x0) { return std::max(0.f, std::min(x0 + W, b.x) - std::max(x0, a.x)); };
      float 右 = std::clamp(b.x + 间, 左限, 右限);
      float 左 = std::clamp(a.x - W - 间, 左限, 右限);
      x = 叠(右) <= 叠(左) ? 右 : 左;
    } else {
      x = b.x + 间;
      if (x + W > S.x - 边) x = a.x - W - 间;
      x = std::clamp(x, 左限, 右限);
    }
    中y = (a.y + b.y) * 0.5f;
  }
  // If the card is too tall to fit, both limits become 顶 and its top stays in view.
  float y = std::clamp(中y - H * 0.5f, 顶, std::max(顶, S.y - H - 边));
  set_position({x, y});
}

void 详情卡::弹出() {
  if (auto t = _动画.lock()) t->kill();
  _收中 = false;
  show();
  放();
  set_modulate(modulate().with_alpha(0));
  set_scale({0.86f, 0.86f});
  auto t = create_tween();
  _动画 = t;
  t->set_parallel(true);
  t->tween_property(this, Prop::scale, Vec2{1, 1}, 0.24).set_trans(Trans::back).set_ease(Ease::out);
  t->tween_property(this, Prop::modulate_a, 1.0, 0.14);
}

void 详情卡::收起() {
  // A card already closing is left alone, so 要收起 is sent once per closing.
  if (!visible() || _收中) return;
  要收起.emit();
  _收中 = true;
  if (auto t = _动画.lock()) t->kill();
  auto t = create_tween();
  _动画 = t;
  t->set_parallel(true);
  t->set_trans(Trans::quad).set_ease(Ease::in);
  t->tween_property(this, Prop::scale, Vec2{0.9f, 0.9f}, 0.12);
  t->tween_property(this, Prop::modulate_a, 0.0, 0.12);
  t->chain().tween_callback([this] { 藏(); });
}

void 详情卡::藏() {
  // Ends a running tween first, or it would go on changing the values reset below.
  if (auto t = _动画.lock()) t->kill();
  hide();
  set_scale({1, 1});
  set_modulate(modulate().with_alpha(1));
  _收中 = false;
  藏了.emit();
}
