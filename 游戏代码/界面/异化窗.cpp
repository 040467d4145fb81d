/*
 * Looks up each window's buttons by path on first entry, connects them and plays a fade with a
 * pop-in. The confirming window only reports the choice and stays up, while the explaining one
 * answers once, fades out and frees itself. _找过 keeps a second entry from connecting the buttons
 * twice.
 */
#include "游戏代码/界面/异化窗.h"

#include "engine/core/tween.h"
#include "engine/ui/button.h"

using eng::Ease;
using eng::Prop;
using eng::Trans;
using eng::Vec2;

namespace {
// The panel grows from 0.92 while the window fades in.
void 进场(eng::Control* 窗, double 淡入, double 弹入) {
  窗->set_modulate(窗->modulate().with_alpha(0));
  窗->create_tween()->tween_property(窗, Prop::modulate_a, 1.0, 淡入);
  if (auto* 板 = 窗->get<eng::Control>("板")) {
    板->set_scale({0.92f, 0.92f});
    板->create_tween()
        ->tween_property(板, Prop::scale, Vec2{1, 1}, 弹入)
        .set_trans(Trans::back)
        .set_ease(Ease::out);
  }
}
}  // namespace

void 异化确认窗::on_enter() {
  eng::Control::on_enter();
  if (_找过) return;
  _找过 = true;
  _异化钮 = get<eng::Button>("板/异化钮");
  _再想想 = get<eng::Button>("板/再想想");
  if (_异化钮) _异化钮->pressed.connect(this, [this] { 要异化.emit(); });
  if (_再想想) _再想想->pressed.connect(this, [this] { 算了.emit(); });
  进场(this, 淡入时长, 弹入时长);
}

void 异化说明窗::on_enter() {
  eng::Control::on_enter();
  if (_找过) return;
  _找过 = true;
  _知道了 = get<eng::Button>("板/知道了");
  if (_知道了)
    _知道了->pressed.connect(this, [this] {
      if (_知道了->disabled()) return;
      // Disabled before the signal goes out, so a press during the fade cannot answer again.
      _知道了->set_disabled(true);
      关闭.emit();
      auto t = create_tween();
      t->tween_property(this, Prop::modulate_a, 0.0, 淡出时长);
      // A weak handle, checked before use, in case the window is already gone when the fade ends.
      t->tween_callback([w = weak()] {
        if (w) w->queue_free();
      });
    });
  进场(this, 淡入时长, 弹入时长);
}
