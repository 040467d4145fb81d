/*
 * Feeds scripted touch and mouse events to the tap recogniser and checks its answer after each
 * one. A tap is reported only by the release that ends a press, and only if the pointer never
 * strayed more than 16 px from where it went down. The recogniser carries state from one event to
 * the next, so the order of the steps matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/input.h"
#include "游戏代码/规则/点按识别.h"

namespace {

using eng::InputEvent;
using eng::InputType;
using eng::MouseButton;
using eng::Vec2;

// Short builders for the events; finger 0 is the default, and 模拟 marks a mouse event the platform
// made from a touch.
InputEvent 按(Vec2 p, int 指 = 0) { return InputEvent::touch(InputType::touch_press, p, 指); }
InputEvent 松(Vec2 p, int 指 = 0) { return InputEvent::touch(InputType::touch_release, p, 指); }
InputEvent 拖(Vec2 p, int 指 = 0) { return InputEvent::touch(InputType::touch_drag, p, 指); }
InputEvent 鼠按(Vec2 p, MouseButton b = MouseButton::left, bool 模拟 = false) {
  return InputEvent::mouse(true, p, b, 模拟);
}
InputEvent 鼠松(Vec2 p, MouseButton b = MouseButton::left, bool 模拟 = false) {
  return InputEvent::mouse(false, p, b, 模拟);
}
InputEvent 鼠移(Vec2 p) { return InputEvent::motion(p, {}, 1); }

// One event and whether the recogniser must report a tap on it.
struct 步 {
  InputEvent 事件;
  bool 点按;
};

struct 情形 {
  std::string 名;
  std::vector<步> 步骤;
};

TEST(点按识别, 只在松开且没滑远时算点按) {
  // The limit of 16 px is inclusive and measured in a straight line: 12 across and 12 down is
  // √288, about 17, and too far. Straying spoils the press for good, even if the finger returns,
  // until the next press.
  const Vec2 起{100, 100};
  const std::vector<情形> 表 = {
      {"按下松开", {{按(起), false}, {松(起), true}}},
      {"移 16 px 仍是点按", {{按(起), false}, {拖({116, 100}), false}, {松({116, 100}), true}}},
      {"移 17 px 再移回不算",
       {{按(起), false}, {拖({117, 100}), false}, {拖(起), false}, {松(起), false}}},
      {"斜移 12,12 (约 17 px) 不算", {{按(起), false}, {拖({112, 112}), false}, {松(起), false}}},
      {"没按下就松开不算", {{松(起), false}}},
      {"一次按下只点一次", {{按(起), false}, {松(起), true}, {松(起), false}}},
      {"滑开之后下一次照常",
       {{按(起), false},
        {拖({200, 100}), false},
        {松(起), false},
        {按(起), false},
        {松(起), true}}},
      {"鼠标左键", {{鼠按(起), false}, {鼠移({110, 110}), false}, {鼠松({110, 110}), true}}},
      {"鼠标滑开", {{鼠按(起), false}, {鼠移({100, 120}), false}, {鼠松(起), false}}},
      {"右键不算", {{鼠按(起, MouseButton::right), false}, {鼠松(起, MouseButton::right), false}}},
      {"右键松开不打断左键",
       {{鼠按(起), false}, {鼠松(起, MouseButton::right), false}, {鼠松(起), true}}},
      // The platform repeats the touch as a mouse press: one tap, not two.
      {"模拟的鼠标事件被忽略",
       {{按(起), false},
        {鼠按(起, MouseButton::left, true), false},
        {松(起), true},
        {鼠松(起, MouseButton::left, true), false}}},
      {"只有模拟事件时没有点按",
       {{鼠按(起, MouseButton::left, true), false}, {鼠松(起, MouseButton::left, true), false}}},
      {"别的手指松开不算",
       {{按(起, 0), false}, {拖({300, 300}, 1), false}, {松(起, 1), false}, {松(起, 0), true}}},
  };
  for (const 情形& 例 : 表) {
    // Each case gets a fresh recogniser, so a press left open cannot leak into the next.
    点按识别 识别;
    for (size_t i = 0; i < 例.步骤.size(); ++i)
      EXPECT_EQ(识别.处理(例.步骤[i].事件), 例.步骤[i].点按) << 例.名 << ", 第 " << i + 1 << " 步";
  }
}

// Handlers see positions rewritten to their own coordinates; a card that
// scrolls along under the finger keeps its local position but not its screen one.
TEST(点按识别, 以屏幕位置量滑动) {
  点按识别 识别;
  EXPECT_FALSE(识别.处理(按({100, 100})));
  InputEvent 滚 = 拖({100, 160});
  // Overwrites only the local position. The screen position stays 60 px from the press, so this
  // has to count as a slide.
  滚.position = {100, 100};
  EXPECT_FALSE(识别.处理(滚));
  InputEvent 放 = 松({100, 160});
  放.position = {100, 100};
  EXPECT_FALSE(识别.处理(放));
}

}  // namespace
