#include "游戏代码/场上/金币粒子.h"

#include <algorithm>
#include <cmath>

#include "engine/core/canvas.h"
#include "engine/core/easing.h"
#include "engine/core/math.h"

using eng::Vec2;

void 金币粒子::放飞(飞行 f) {
  if (!_收着 || _批.empty()) {
    if (_空批.empty()) {
      _批.emplace_back();
    } else {
      _批.push_back(std::move(_空批.back()));
      _空批.pop_back();
    }
    _收着 = true;
  }
  币& c = _批.back().币们.emplace_back();
  c.控制 = (f.起点 + f.终点) * 0.5f + Vec2{0, static_cast<float>(f.弧高)};
  c.终时 = f.延迟 + f.时长;
  c.f = std::move(f);
  ++_在飞;
  set_process(true);
}

void 金币粒子::全收走() {
  // Arrivals of a step already taken out (process running them) still run.
  for (批& b : _批) {
    b.过了 = 0;
    b.币们.clear();
    b.落序.clear();
    b.下一个 = 0;
    _空批.push_back(std::move(b));
  }
  _批.clear();
  _收着 = false;
  _在飞 = 0;
  set_process(false);
  queue_redraw();
}

void 金币粒子::姿态(const 币& c, double 过了, Vec2& 中心, float& 横缩, float& 竖缩, float& 转) {
  double 线 = c.f.时长 > 0 ? std::clamp((过了 - c.f.延迟) / c.f.时长, 0.0, 1.0) : 1.0;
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
  // A coin launched from here on starts a batch of its own.
  _收着 = false;
  // Taken out while the arrivals run: one may free this node.
  auto 到了 = std::move(_到了);
  for (批& b : _批) {
    if (b.落序.size() != b.币们.size()) {
      // Its first step: nothing joins it any more. A time that is not a
      // number never compares later, so it lands at once, first.
      auto 键 = [&b](uint32_t i) {
        double t = b.币们[i].终时;
        return std::isnan(t) ? -INFINITY : t;
      };
      b.落序.resize(b.币们.size());
      for (uint32_t i = 0; i < b.落序.size(); ++i) b.落序[i] = i;
      auto 先 = [&](uint32_t x, uint32_t y) { return 键(x) < 键(y); };
      // Usually launched in landing order already.
      if (!std::is_sorted(b.落序.begin(), b.落序.end(), 先))
        std::stable_sort(b.落序.begin(), b.落序.end(), 先);
    }
    b.过了 += dt;
    const size_t 起 = b.下一个;
    while (b.下一个 < b.落序.size() && !(b.过了 < b.币们[b.落序[b.下一个]].终时)) ++b.下一个;
    if (b.下一个 == 起) continue;
    // Arrivals run in launch order, as the coins were sent.
    _这次.assign(b.落序.begin() + static_cast<ptrdiff_t>(起),
                 b.落序.begin() + static_cast<ptrdiff_t>(b.下一个));
    if (!std::is_sorted(_这次.begin(), _这次.end())) std::sort(_这次.begin(), _这次.end());
    for (uint32_t i : _这次) {
      币& c = b.币们[i];
      c.落了 = true;
      --_在飞;
      if (c.f.到达) 到了.push_back(std::move(c.f.到达));
    }
  }
  // Batches land about in the order they were sent: one done behind a
  // flying one waits for it.
  while (!_批.empty() && !_批.front().落序.empty() &&
         _批.front().下一个 == _批.front().落序.size()) {
    批& b = _批.front();
    b.过了 = 0;
    b.币们.clear();
    b.落序.clear();
    b.下一个 = 0;
    _空批.push_back(std::move(b));
    _批.pop_front();
  }
  // Arrivals may launch more coins or free this node: nothing of it is touched after.
  if (_在飞 == 0 && 到了.empty()) set_process(false);
  auto 我 = weak();
  for (auto& fn : 到了) {
    fn();
    if (!我) return;
  }
  if (在飞() == 0) set_process(false);
  到了.clear();
  _到了 = std::move(到了);
}

void 金币粒子::draw(eng::Canvas& canvas) {
  if (!_图 || _在飞 == 0) return;
  const eng::Transform2D 基 = canvas.transform();
  const Vec2 半 = 大小 * 0.5f;
  for (const 批& b : _批)
    for (const 币& c : b.币们) {
      if (c.落了) continue;
      Vec2 中心;
      float 横, 竖, 转;
      姿态(c, b.过了, 中心, 横, 竖, 转);
      canvas.set_transform(基 * eng::Transform2D::translation(中心) *
                           eng::Transform2D::rotation(转) * eng::Transform2D::scaling({横, 竖}));
      canvas.draw_texture(_图, {-半, 大小});
    }
  canvas.set_transform(基);
}
