/*
 * Shoots at drifting bubbles with a crosshair that follows the pointer. Bubbles come from the
 * shared helper on the spawn clock and are kept here as weak handles, since they fade and free
 * themselves. Input on the area is sorted into aiming and firing: aiming moves the crosshair,
 * firing tests the point against the bubbles' current frames. Dead handles are cleared before the
 * list is used.
 */
#include "游戏代码/解密/玩具枪.h"

#include <cstdio>

#include "engine/core/input.h"
#include "engine/core/random.h"
#include "engine/ui/basic.h"

namespace {
constexpr float 准星边 = 60, 准星粗 = 4;
constexpr eng::Color 准星色{1.0f, 0.35f, 0.35f, 0.85f};
constexpr eng::Color 空枪色{0.9f, 0.7f, 0.5f, 1};
}  // namespace

玩具枪规则::动作 玩具枪规则::看输入(const eng::InputEvent& e) {
  using T = eng::InputType;
  switch (e.type) {
    case T::touch_press:
    case T::touch_drag:
    case T::mouse_motion:
      return 动作::瞄;
    case T::touch_release:
      // Letting go is what fires, for touch and left mouse button alike, so the player can press,
      // drag to a target and release.
      return 动作::开枪;
    case T::mouse_button:
      if (e.button != eng::MouseButton::left) return 动作::无;
      return e.pressed ? 动作::瞄 : 动作::开枪;
    default:
      return 动作::无;
  }
}

int 玩具枪规则::命中(std::span<const eng::Rect2> 泡, eng::Vec2 p) {
  for (size_t i = 0; i < 泡.size(); ++i) {
    // The frame is widened by 枪判定半径, so a near miss still hits. Edges count, and where bubbles
    // overlap the first in the list, the oldest, is taken.
    const eng::Rect2 r = 泡[i].grown(枪判定半径);
    if (p.x >= r.pos.x && p.x <= r.end().x && p.y >= r.pos.y && p.y <= r.end().y)
      return static_cast<int>(i);
  }
  return -1;
}

void 玩具枪游戏::开局() {
  _规则 = {};
  // Bubbles near the top rise past it: only the area shows them.
  场.区().set_clip_contents(true);
  auto 准 = std::make_unique<eng::Control>();
  准->set_name("准星");
  准->set_size({准星边, 准星边});
  准->set_mouse_filter(eng::MouseFilter::ignore);
  准->set_z_index(1);  // over the bubbles that come after it
  for (bool 横 : {true, false}) {
    auto 杆 = std::make_unique<eng::ColorRect>(准星色);
    杆->set_rect(横 ? eng::Rect2{0, (准星边 - 准星粗) / 2, 准星边, 准星粗}
                    : eng::Rect2{(准星边 - 准星粗) / 2, 0, 准星粗, 准星边});
    杆->set_mouse_filter(eng::MouseFilter::ignore);
    准->add(std::move(杆));
  }
  准->hide();
  _准星 = 场.区().add(std::move(准));
}

void 玩具枪游戏::每帧(double dt) {
  if (!_规则.钟.走(dt)) return;
  const eng::Vec2 区 = 场.区大小();
  _清走没了的();
  // The bubble is made as a picture that ignores the pointer, so it does not take the press meant
  // for the area.
  _泡.emplace_back(&泡泡::冒一个(*this, 场.区(), 泡泡::位置(区, 场.随机()), 泡泡::边长(区), false));
}

void 玩具枪游戏::区输入(const eng::InputEvent& e) {
  if (!场.进行中()) return;
  const auto 做 = 玩具枪规则::看输入(e);
  if (做 == 玩具枪规则::动作::无) return;
  const eng::Vec2 p = 场.区().to_local(e.global_position);
  auto* 准 = _准星.get();
  if (做 == 玩具枪规则::动作::瞄) {
    if (准) {
      // Half the crosshair's 60 px is taken off so that its middle sits on the pointer.
      准->set_position(p - eng::Vec2{准星边, 准星边} * 0.5f);
      准->show();
    }
    return;
  }
  _开枪(p);
  // The shot may have ended the game, which empties the area.
  if (auto* 还在 = _准星.get()) 还在->hide();
}

void 玩具枪游戏::_清走没了的() {
  std::erase_if(_泡,
                [](const eng::Weak<eng::Control>& w) { return !w || w->is_queued_for_deletion(); });
}

size_t 玩具枪游戏::泡数() {
  _清走没了的();
  return _泡.size();
}

void 玩具枪游戏::_开枪(eng::Vec2 p) {
  // This must come first: the loop below dereferences each handle without a check, and an index
  // into 框 has to name the same bubble in _泡.
  _清走没了的();
  std::vector<eng::Rect2> 框;
  框.reserve(_泡.size());
  for (const auto& w : _泡) 框.push_back(w->rect());
  const int 中 = 玩具枪规则::命中(框, p);
  if (中 >= 0) {
    _泡[static_cast<size_t>(中)]->queue_free();
    _泡.erase(_泡.begin() + 中);
    ++_规则.打中;
    场.刷倒计时();
    场.飘字小(p, "+1", 泡泡::加色);
  } else {
    场.飘字小(p, "空枪", 空枪色);
  }
  if (_规则.赢了()) 场.成功();
}

std::string 玩具枪游戏::倒计时文字() const {
  char 行[64];
  const double 剩 = 场.剩余() > 0 ? 场.剩余() : 0.0;
  std::snprintf(行, sizeof 行, "%.1f 秒 · 打中 %d / %d 个", 剩, _规则.打中, 玩具枪规则::目标);
  return 行;
}
