/*
 * Lets the player pour water between three cups until one holds 4 litres. The rules struct keeps
 * the litres and the selected cup, and the node draws them. A press goes through the rules first,
 * then the cups are redrawn and a poured amount floats up; the win test comes last because success
 * empties the play area.
 */
#include "游戏代码/解密/倒水.h"

#include <algorithm>
#include <cstdio>

#include "engine/ui/basic.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "游戏代码/界面/部件/控件.h"
#include "游戏代码/解密/小游戏件.h"

namespace {
constexpr float 杯宽[3] = {130, 95, 72};
constexpr float 杯间 = 30, 杯左 = 18, 杯顶 = 84, 杯高 = 236;
constexpr float 内高 = 杯高 - 8;
}  // namespace

倒水规则::一按 倒水规则::按(int i) {
  一按 r;
  if (i < 0 || i > 2) return r;
  if (选 < 0) {
    选 = i;
    return r;
  }
  if (选 == i) {
    选 = -1;
    return r;
  }
  const int 源 = 选;
  选 = -1;
  r.倒进 = i;
  // Stops at an empty source or a full target, whichever comes first. From {8, 0, 0}, cup 0 into
  // cup 1 moves min(8, 5 - 0) = 5 and leaves {3, 5, 0}. A pour that can move nothing gives 0 but
  // still drops the selection.
  r.倒了 = std::min(水[源], 容[i] - 水[i]);
  水[源] -= r.倒了;
  水[i] += r.倒了;
  return r;
}

bool 倒水规则::赢() const { return std::find(水.begin(), 水.end(), 4) != 水.end(); }

std::string 倒水规则::倒计时文字() const {
  if (选 < 0) return "点一个杯子选中";
  char buf[80];
  std::snprintf(buf, sizeof buf, "已选 %d 升杯 · 再点另一只倒过去", 容[选]);
  return buf;
}

void 倒水::_倒水开局() {
  using namespace 小游戏件;
  _规则 = {};
  场.设说明("目标：让其中一杯正好剩 4 升");
  auto& 台 = 搭台(场);
  _台 = &台;
  图(台, "游戏图片/交互宝藏/燃油通.png", {设计大小.x - 70, 2, 64, 76})
      ->set_modulate({1, 1, 1, 0.5f});
  float x = 杯左;
  for (int i = 0; i < 3; ++i) {
    const float w = 杯宽[i];
    const int 容 = 倒水规则::容[i];
    // The gaps are narrow: each cup takes presses up to half of the gap.
    auto 杯 = std::make_unique<宽钮>(杯间 / 2);
    杯->set_name("杯" + std::to_string(容));
    杯->set_rect({x, 杯顶, w, 杯高});
    // The marks are drawn over the water, so the 4-litre line shows through it.
    auto* 水 = 块(*杯, {4, 4 + 内高, w - 8, 0}, {0.35f, 0.62f, 0.85f, 0.85f});
    for (float 分 : {0.25f, 0.5f, 0.75f})
      块(*杯, {4, 杯高 * 分 - 1, w - 8, 2}, {0.45f, 0.36f, 0.22f, 0.3f});
    // The 3-litre cup can never hold 4, so it gets no goal line. In the 8-litre cup the line sits
    // at 4 + 228 * 0.5 = 118.
    if (容 > 4) {
      const float y = 4 + 内高 * (1 - 4.0f / static_cast<float>(容));
      块(*杯, {4, y - 1.5f, w - 8, 3}, {0.95f, 0.72f, 0.2f, 0.85f});
      字(*杯, "4", {w - 26, y - 22, 20, 20}, 18, {0.82f, 0.56f, 0.08f, 1});
    }
    _杯[i].杯 = 台.add(std::move(杯));
    _杯[i].水 = 水;
    _杯[i].签 = 字(台, "", {x - 10, 40, w + 20, 36}, 22, 棕);
    _杯[i].杯->button_down.connect(this, [this, i] { _按杯(i); });
    x += w + 杯间;
  }
  _刷杯();
  场.刷倒计时();
}

void 倒水::_刷杯() {
  for (int i = 0; i < 3; ++i) {
    auto& c = _杯[i];
    if (!c.杯 || !c.水 || !c.签) continue;
    const float w = 杯宽[i];
    const float h = 内高 * static_cast<float>(_规则.水[i]) / static_cast<float>(倒水规则::容[i]);
    // y runs down, so the top edge rises with the level: 5 of 8 litres gives h = 142.5 and a top
    // at 89.5.
    c.水->set_rect({4, 4 + 内高 - h, w - 8, h});
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d / %d", _规则.水[i], 倒水规则::容[i]);
    c.签->set_text(buf);
    const bool 选中 = _规则.选 == i;
    c.杯->set_style_all(
        控件::框({1.0f, 0.97f, 0.9f, 0.55f},
                 选中 ? eng::Color{0.96f, 0.76f, 0.22f, 1} : eng::Color{0.56f, 0.43f, 0.25f, 1},
                 选中 ? 6.0f : 4.0f, 10));
  }
}

void 倒水::_按杯(int i) {
  if (!场.进行中()) return;
  const auto r = _规则.按(i);
  _刷杯();
  if (r.倒了 > 0 && _杯[r.倒进].杯 && _台) {
    const auto& 杯 = *_杯[r.倒进].杯;
    const eng::Vec2 顶{杯.position().x + 杯.size().x / 2, 杯顶};
    场.飘字小(小游戏件::台到区(*_台, 顶), "+" + std::to_string(r.倒了), {0.25f, 0.55f, 0.9f, 1});
  }
  场.刷倒计时();
  if (_规则.赢()) 场.成功();
}
