/*
 * Shows a list of apps as a grid of buttons in a phone and runs an app's action when its cell is
 * pressed. on_ready finds the layout's parts and connects the ways to close; 刷新 replaces the list
 * and the cells together. 打开 and 关闭 move _阶段 through its four states, with one shared tween handle
 * so that a new animation kills the old one. Presses and closing count only while 开着() holds,
 * which includes the opening animation.
 */
#include "游戏代码/界面/手机界面.h"

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/tree.h"
#include "engine/ui/basic.h"
#include "engine/ui/button.h"
#include "engine/ui/containers.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_container.h"
#include "游戏代码/界面/返回层.h"
#include "游戏代码/界面/部件/控件.h"

using eng::Color;
using eng::Ease;
using eng::Prop;
using eng::Trans;
using eng::Vec2;

namespace {
constexpr Color k格子{0.26f, 0.19f, 0.13f, 1}, k格边{0.58f, 0.4f, 0.21f, 0.9f};
constexpr Color k字{0.95f, 0.88f, 0.73f, 1}, k淡{0.62f, 0.55f, 0.45f, 0.55f};
constexpr float 格边宽 = 3, 格圆角 = 20, 格内距 = 8;
}  // namespace

void 手机界面::on_ready() {
  _遮罩 = get<eng::Control>("遮罩");
  _手机 = get<eng::Control>("手机");
  _滚动 = get<eng::ScrollContainer>("手机/屏幕/滚动");
  _网格 = get<eng::GridContainer>("手机/屏幕/滚动/边距/网格");
  _提示 = get<eng::Label>("手机/屏幕/提示");
  _关闭 = get<eng::Button>("手机/屏幕/顶栏/关闭");
  if (!_网格) eng::log::warn("[手机] 没找到「手机/屏幕/滚动/边距/网格」，手机里不会有任何应用");
  if (_网格) _网格->set_columns(列数);
  if (_关闭) _关闭->pressed.connect(this, [this] { 关闭(); });
  if (_遮罩)
    _遮罩->gui_input_signal.connect(this, [this](const eng::InputEvent& e) {
      if (_遮罩点按.处理(e)) 关闭();
    });
  // The back layer asks 开着() each time, so a phone that is closing or hidden doesn't claim the
  // back action.
  if (eng::SceneTree* t = tree())
    t->add_back_layer(
        this, 返回层::手机, [this] { return 开着(); }, [this] { 关闭(); });
  hide();
}

void 手机界面::刷新(std::vector<应用> 应用们) {
  // Cells remember only their index into this list, so the list and the grid have to be replaced
  // in the same call.
  _应用们 = std::move(应用们);
  if (!_网格) return;
  // Cells go at once: the new grid is laid out in this frame.
  while (_网格->child_count() > 0) _网格->remove_child(_网格->child(_网格->child_count() - 1));
  for (size_t i = 0; i < _应用们.size(); ++i) {
    auto 格 = std::make_unique<eng::Button>();
    格->set_name(_应用们[i].名字);
    格->set_focus_mode(eng::FocusMode::none);
    格->set_custom_minimum_size(格子大小);
    格->set_flat_style(控件::框(k格子, k格边, 格边宽, 格圆角));
    格->pressed.connect(this, [this, i] { _按(i); });
    auto 列 = std::make_unique<eng::VBoxContainer>();
    列->set_name("列");
    列->set_separation(8);
    列->set_alignment(eng::BoxAlign::center);
    // The column and the icon ignore the pointer so that a press on them reaches the button
    // underneath.
    列->set_mouse_filter(eng::MouseFilter::ignore);
    // Inset by 8 on each side: a cell of 108 by 130 leaves 92 by 114 for icon and name.
    列->set_rect({格内距, 格内距, 格子大小.x - 2 * 格内距, 格子大小.y - 2 * 格内距});
    auto 图 = std::make_unique<eng::TextureRect>();
    图->set_name("图");
    图->set_texture_path(_应用们[i].图);
    图->set_stretch_mode(eng::StretchMode::keep_aspect_centered);
    图->set_custom_minimum_size({图标边, 图标边});
    图->set_mouse_filter(eng::MouseFilter::ignore);
    列->add(std::move(图));
    auto 名 = 控件::字("名字", 21, k字);
    名->set_text(_应用们[i].名字);
    名->set_h_align(eng::HAlign::center);
    列->add(std::move(名));
    格->add(std::move(列));
    _网格->add(std::move(格));
  }
  int 空格 = 0;
  // Pads with placeholder cells up to 最少格数: 2 apps and a minimum of 6 would add 4. With the
  // minimum at 0 the loop doesn't run and the hint below is hidden.
  for (int n = static_cast<int>(_应用们.size()); n < 最少格数; ++n, ++空格) {
    auto 格 = std::make_unique<eng::Panel>(控件::框({1, 1, 1, 0.03f}, k淡, 格边宽, 格圆角));
    格->set_name("空格");
    格->set_custom_minimum_size(格子大小);
    格->set_mouse_filter(eng::MouseFilter::ignore);
    auto 加 = 控件::字("加", 42, k淡);
    加->set_text("＋");
    加->set_h_align(eng::HAlign::center);
    加->set_v_align(eng::VAlign::center);
    加->set_rect({{}, 格子大小});
    格->add(std::move(加));
    _网格->add(std::move(格));
  }
  if (_提示) _提示->set_visible(空格 > 0);
  if (_滚动) _滚动->set_scroll(0);
}

std::vector<eng::Button*> 手机界面::格子() const {
  std::vector<eng::Button*> out;
  if (!_网格) return out;
  // The placeholders are panels, so the cast leaves them out and the result holds app cells in
  // list order.
  for (eng::Node* n : _网格->children())
    if (auto* b = dynamic_cast<eng::Button*>(n)) out.push_back(b);
  return out;
}

void 手机界面::_按(size_t i) {
  // Apps act while the phone is up, not while it goes.
  if (!开着() || i >= _应用们.size()) return;
  // The action may refill the grid and free this very cell.
  std::function<void()> 做 = _应用们[i].做;
  // 做 is a copy, so it outlives a 刷新 made from inside the action. An empty std::function would
  // throw when called, hence the test.
  if (做) 做();
}

void 手机界面::打开() {
  // Kills a close that is still running, whose callback would otherwise hide the phone just
  // opened.
  if (_动画) _动画->kill();
  _阶段 = 阶段::打开中;
  show();
  move_to_front();
  if (_滚动) _滚动->set_scroll(0);
  if (!_手机) {
    _阶段 = 阶段::开着;
    return;
  }
  // Set anew at each opening from the current size, so the spring grows from the middle.
  _手机->set_pivot(_手机->size() * 0.5f);
  _手机->set_scale({0.86f, 0.86f});
  set_modulate(modulate().with_alpha(0));
  _动画 = create_tween();
  _动画->set_parallel(true);
  _动画->tween_property(_手机, Prop::scale, Vec2{1, 1}, 0.42)
      .set_trans(Trans::elastic)
      .set_ease(Ease::out);
  _动画->tween_property(this, Prop::modulate_a, 1.0, 0.18);
  _动画->chain().tween_callback([this] { _阶段 = 阶段::开着; });
}

void 手机界面::关闭() {
  // False while closing as well, so a second tap or back action doesn't restart the animation.
  if (!开着()) return;
  if (_动画) _动画->kill();
  _阶段 = 阶段::关闭中;
  _动画 = create_tween();
  _动画->set_parallel(true);
  if (_手机)
    _动画->tween_property(_手机, Prop::scale, Vec2{0.9f, 0.9f}, 0.16)
        .set_trans(Trans::quad)
        .set_ease(Ease::in);
  _动画->tween_property(this, Prop::modulate_a, 0.0, 0.16)
      .set_trans(Trans::quad)
      .set_ease(Ease::in);
  // Runs once both the shrink and the fade are done; until then the phone counts as 关闭中 and
  // ignores presses.
  _动画->chain().tween_callback([this] {
    _阶段 = 阶段::藏着;
    hide();
  });
}
