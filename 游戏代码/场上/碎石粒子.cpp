#include "游戏代码/场上/碎石粒子.h"

#include <algorithm>

#include "engine/core/canvas.h"
#include "engine/core/tween.h"

using eng::Vec2;

namespace {
// A tween's own tolerance for having reached its end.
constexpr double kEnd = 1e-9;
}  // namespace

void 碎石粒子::飞(double 重力) {
  _重力 = 重力;
  _过了 = 0;
  double 最长 = 0;
  for (const 片& p : _片) 最长 = std::max(最长, p.时长);
  // One tween is the scatter's clock: it steps in the frame the chips were
  // thrown, whatever phase of the frame threw them.
  auto t = create_tween();
  t->tween_method([this](double s) { _过了 = s; }, 0.0, 最长, 最长);
  t->tween_callback([this] { queue_free(); });
}

size_t 碎石粒子::在飞() const {
  if (is_queued_for_deletion()) return 0;
  return static_cast<size_t>(
      std::count_if(_片.begin(), _片.end(), [this](const 片& p) { return _过了 + kEnd < p.时长; }));
}

void 碎石粒子::draw(eng::Canvas& canvas) {
  if (!_图) return;
  const eng::Transform2D 基 = canvas.transform();
  const Vec2 源 = _图->size();
  for (const 片& p : _片) {
    if (_过了 + kEnd >= p.时长) continue;  // faded out
    double u = std::clamp(_过了 / p.时长, 0.0, 1.0);
    double s = u * p.时长;
    Vec2 at =
        p.起点 + p.速度 * static_cast<float>(s) + Vec2{0, static_cast<float>(0.5 * _重力 * s * s)};
    float 转 = p.起转 + p.转 * static_cast<float>(u);
    // Fades during the last 55 % of the flight.
    double a = u < 0.45 ? 1.0 : std::max(0.0, 1.0 - (u - 0.45) / 0.55);
    // The picture fitted into the chip's box, aspect kept, centred.
    Vec2 d = p.大小;
    if (源.x > 0 && 源.y > 0) d = 源 * std::min(p.大小.x / 源.x, p.大小.y / 源.y);
    canvas.set_transform(基 * eng::Transform2D::translation(at) * eng::Transform2D::rotation(转));
    canvas.draw_texture(_图, {d * -0.5f, d}, {}, _色.with_alpha(static_cast<float>(a)));
  }
  canvas.set_transform(基);
}
