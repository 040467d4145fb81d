#include "游戏代码/金币粒子.h"

#include <algorithm>
#include <cmath>

#include "engine/core/canvas.h"
#include "engine/core/easing.h"
#include "engine/core/math.h"

using eng::Vec2;

void 金币粒子::放飞(飞行 f) {
  币 c;
  c.控制 = (f.起点 + f.终点) * 0.5f + Vec2{0, static_cast<float>(f.弧高)};
  c.f = std::move(f);
  (_走着 ? _新 : _币).push_back(std::move(c));
  set_process(true);
}

void 金币粒子::姿态(const 币& c, Vec2& 中心, float& 横缩, float& 竖缩, float& 转) {
  double 线 = c.f.时长 > 0 ? std::clamp((c.过了 - c.f.延迟) / c.f.时长, 0.0, 1.0) : 1.0;
  double u = eng::ease(eng::Trans::sine, eng::Ease::in_out, 线);
  float q = static_cast<float>(u), iq = 1 - q;
  中心 = c.f.起点 * (iq * iq) + c.控制 * (2 * iq * q) + c.f.终点 * (q * q);
  double 角 = u * 2 * eng::kPi * c.f.圈数;
  float k = static_cast<float>((1 + (c.f.收缩 - 1) * u) * c.f.缩放);
  横缩 = static_cast<float>(std::cos(角)) * k;
  竖缩 = k;
  转 = static_cast<float>(0.16 * std::sin(角));
}

void 金币粒子::process(double dt) {
  _走着 = true;
  std::vector<std::function<void()>> 到了;
  for (币& c : _币) {
    if (c.落了) continue;
    c.过了 += dt;
    if (c.过了 < c.f.延迟 + c.f.时长) continue;
    c.落了 = true;
    ++_落下;
    if (c.f.到达) 到了.push_back(std::move(c.f.到达));
  }
  // Landed coins go once they are half the list: moving every coin still in
  // flight down each frame one lands cost more than the flying itself.
  if (_落下 == _币.size()) {
    _币.clear();
    _落下 = 0;
  } else if (_落下 * 2 >= _币.size()) {
    std::erase_if(_币, [](const 币& c) { return c.落了; });
    _落下 = 0;
  }
  _走着 = false;
  // Arrivals may launch more coins or free this node: nothing of it is touched after.
  bool 空 = _币.empty() && _新.empty() && 到了.empty();
  for (币& c : _新) _币.push_back(std::move(c));
  _新.clear();
  if (空) set_process(false);
  auto 我 = weak();
  for (auto& fn : 到了) {
    fn();
    if (!我) return;
  }
  if (在飞() == 0) set_process(false);
}

void 金币粒子::draw(eng::Canvas& canvas) {
  if (!_图 || _币.empty()) return;
  const eng::Transform2D 基 = canvas.transform();
  const Vec2 半 = 大小 * 0.5f;
  for (const 币& c : _币) {
    if (c.落了) continue;
    Vec2 中心;
    float 横, 竖, 转;
    姿态(c, 中心, 横, 竖, 转);
    canvas.set_transform(基 * eng::Transform2D::translation(中心) * eng::Transform2D::rotation(转) *
                         eng::Transform2D::scaling({横, 竖}));
    canvas.draw_texture(_图, {-半, 大小});
  }
  canvas.set_transform(基);
}
