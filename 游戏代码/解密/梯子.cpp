/*
 * Grows a pole until the player stops it, then tips it over and sends the dinosaur along it.
 * Control passes through tween callbacks: the press starts the fall of the pole, its end calls
 * _恐龙出发, and the end of the walk reports success or failure. Each stage first checks that the
 * round is still in progress. The rules decide from the stopped length alone whether the pole
 * reaches.
 */
#include "游戏代码/解密/梯子.h"

#include <cstdio>
#include <numbers>

#include "engine/core/random.h"
#include "engine/core/tween.h"
#include "engine/ui/basic.h"
#include "游戏代码/解密/小游戏件.h"

namespace {
constexpr float 台顶 = 120, 杆宽 = 14, 龙大 = 64;
}

梯子规则::长果 梯子规则::走(double dt) {
  if (停了) return 长果::长着;
  长 += 长速 * dt;
  return 长 > 最长 ? 长果::太长 : 长果::长着;
}

bool 梯子规则::停() {
  if (停了) return false;
  停了 = true;
  return true;
}

std::string 梯子规则::输因() const {
  char buf[96];
  // With 远x at 300 the far platform ends at 370, so a pole of 370 has its head at 460 and reads as
  // 90 too long.
  if (杆头() > 远x + 台宽)
    std::snprintf(buf, sizeof buf, "长了 %d · 走到杆头踩空掉下去了",
                  static_cast<int>(杆头() - 远x - 台宽));
  else
    std::snprintf(buf, sizeof buf, "短了 %d · 杆子没搭上，踩空掉下去了",
                  static_cast<int>(远x - 杆头()));
  return buf;
}

std::string 梯子规则::倒计时文字() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "杆长 %d", static_cast<int>(长));
  return buf;
}

void 梯子::_梯子开局() {
  using namespace 小游戏件;
  _规则 = {};
  // Within this range the platform can always be reached: at 280 a length of 190 to 260 lands, at
  // 380 one of 290 to 360, both below 最长.
  _规则.远x = 场.随机().real(280, 380);
  auto& 台 = 搭台(场);
  _台 = &台;
  const eng::Color 棕台{0.55f, 0.42f, 0.24f, 1};
  块(台, {20, 台顶, 70, 70}, 棕台);
  _远台 = 块(台, {static_cast<float>(_规则.远x), 台顶, 70, 70}, 棕台);
  _远台->set_name("远台");
  // Its foot corner sits on the near platform's edge, so laid flat it lies
  // along the platforms' tops.
  _杆 = 块(台, {}, {0.86f, 0.72f, 0.4f, 1});
  _杆->set_name("杆");
  _画杆();
  auto 龙 = std::make_unique<eng::TextureRect>();
  龙->set_name("恐龙");
  龙->set_texture_path("游戏图片/UI图片/绿恐龙.png");
  龙->region = {0, 0, 24, 24};
  龙->filter = eng::Filter::nearest;
  龙->set_stretch_mode(eng::StretchMode::scale);
  龙->set_rect({48, 58, 龙大, 龙大});
  龙->set_pivot_offset({龙大 / 2, 龙大 / 2});
  龙->set_mouse_filter(eng::MouseFilter::ignore);
  _恐龙 = 台.add(std::move(龙));
  auto* 钮 = 绿钮(场, 台, "停 下", {138, 220, 220, 64});
  钮->button_down.connect(this, [this] { _按停杆(); });
  场.刷倒计时();
}

void 梯子::摆远台(double x) {
  _规则.远x = x;
  if (_远台) _远台->set_position({static_cast<float>(x), 台顶});
}

void 梯子::_画杆() {
  if (!_杆) return;
  const float 长 = static_cast<float>(_规则.长);
  _杆->set_rect({static_cast<float>(梯子规则::脚x) - 杆宽, 台顶 - 长, 杆宽, 长});
  // The pivot is the pole's bottom right corner, at 脚x on the platform's top. It depends on the
  // length, so it is set again with each redraw; a stale one would make the pole turn about the
  // wrong point.
  _杆->set_pivot_offset({杆宽, 长});
}

void 梯子::_跑梯子(double dt) {
  if (!场.进行中() || _规则.停了) return;
  const auto r = _规则.走(dt);
  _画杆();
  if (r == 梯子规则::长果::太长) 场.失败("杆子太长 · 撑到天上去了");
}

void 梯子::_按停杆() {
  // 停 comes last because it changes the rules: a press that fails the earlier tests leaves the
  // pole unstopped.
  if (!场.进行中() || !_杆 || !_规则.停()) return;
  场.刷倒计时();
  auto tw = create_tween();
  tw->tween_property(_杆.get(), eng::Prop::rotation, std::numbers::pi / 2, 0.42)
      .set_trans(eng::Trans::quad)
      .set_ease(eng::Ease::in);
  tw->tween_callback([this] { _恐龙出发(); });
}

void 梯子::_恐龙出发() {
  if (!场.进行中() || !_恐龙 || !_台) return;
  _恐龙->set_position({_恐龙->position().x, 56});
  auto tw = create_tween();
  if (_规则.搭上()) {
    // 32 is half the dinosaur's width, so its middle stops at the far platform's left edge.
    tw->tween_property(_恐龙.get(), eng::Prop::position_x, _规则.远x - 32, 0.52);
    tw->tween_callback([this] {
      if (场.进行中()) 场.成功();
    });
    return;
  }
  // The area's height is divided by the stage's scale because the dinosaur moves in stage units;
  // the extra 80 takes it below the bottom edge.
  const double 落 = 场.区大小().y / _台->scale().y + 80;
  tw->tween_property(_恐龙.get(), eng::Prop::position_x, _规则.杆头() - 32, 0.46);
  tw->tween_property(_恐龙.get(), eng::Prop::position_y, 落, 0.4)
      .set_trans(eng::Trans::quad)
      .set_ease(eng::Ease::in);
  // The tumble runs together with the drop above, after the walk to the pole's head has finished.
  tw->parallel().tween_property(_恐龙.get(), eng::Prop::rotation, 0.9, 0.4);
  tw->tween_callback([this] {
    if (场.进行中()) 场.失败(_规则.输因());
  });
}
