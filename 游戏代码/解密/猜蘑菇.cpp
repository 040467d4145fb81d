/*
 * Draws which of three mushrooms is real and ends the round on the first pick. The buttons pass
 * their index to _选蘑菇, which asks the rules and reports the result.
 */
#include "游戏代码/解密/猜蘑菇.h"

#include "engine/core/random.h"
#include "engine/core/tween.h"
#include "游戏代码/解密/小游戏件.h"

蘑菇规则::结果 蘑菇规则::选(int i) {
  if (选过) return 结果::不算;
  选过 = true;
  return i == 真 ? 结果::对 : 结果::错;
}

void 猜蘑菇::_蘑菇开局() {
  using namespace 小游戏件;
  _规则 = {};
  _规则.真 = static_cast<int>(场.随机().integer(0, 2));
  static constexpr eng::Color 色[3] = {
      {1.55f, 0.62f, 0.58f, 1}, {0.62f, 1.55f, 0.66f, 1}, {0.66f, 0.8f, 1.6f, 1}};
  auto& 台 = 搭台(场);
  for (int i = 0; i < 3; ++i) {
    auto* 菇 = 图钮(台, "游戏图片/交互宝藏/谜之蘑菇.png",
                    {11.0f + static_cast<float>(i) * 162, 14, 150, 200});
    菇->set_name("蘑菇" + std::to_string(i));
    // The tints go by position and not by 真, so they give no hint.
    菇->set_modulate(色[i]);
    菇->button_down.connect(this, [this, i, w = 菇->weak()] { _选蘑菇(i, w.get()); });
  }
  场.刷倒计时();
}

void 猜蘑菇::_选蘑菇(int i, eng::Node* 菇) {
  if (!场.进行中()) return;
  const auto r = _规则.选(i);
  if (r == 蘑菇规则::结果::不算) return;
  // The handle may have expired; then the bounce is skipped but the pick still counts.
  if (菇) {
    auto tw = create_tween();
    tw->tween_property(菇, eng::Prop::scale, eng::Vec2{1.12f, 1.12f}, 0.08);
    tw->tween_property(菇, eng::Prop::scale, eng::Vec2{1, 1}, 0.12);
  }
  if (r == 蘑菇规则::结果::对)
    场.成功();
  else
    场.失败("选错了 · 恐龙要累一分钟");
}
