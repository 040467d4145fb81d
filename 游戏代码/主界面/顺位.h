// Where the order of handlers is gameplay it is written here, in one place,
// not left to the order the subsystems are installed in: a subsystem may move
// in the start-up order, or a new one come between, and still every rock pays
// before it is recorded and a bomb's drag still sees a press before anything.
#pragma once

namespace 顺位 {

// The listeners of 石头碎了, lower first: the coins scatter, the encyclopedia
// records the kind, the combo fires the special ore's effect; then what falls
// out of the rock: junk, treasures, the assistants' cherries and bananas, and
// chests and keys (their rolls come after everything else a rock drops), and
// then the guidance, which only looks.
namespace 碎石 {
inline constexpr int 金币 = 100;
inline constexpr int 图鉴 = 200;
inline constexpr int 连击 = 300;
inline constexpr int 杂物 = 400;
inline constexpr int 宝藏 = 500;
inline constexpr int 神秘 = 550;  // mystery items, after the treasures
inline constexpr int 助手 = 600;
inline constexpr int 宝箱 = 700;
inline constexpr int 引导 = 800;  // the first minute's hand goes once the rock has paid
}  // namespace 碎石

// Presses, higher first (an input hook's priority): a bomb or fruit being
// dragged settles its own pointer before an assistant under the pointer takes
// the press; both come before the engine's own hooks (the scroll views, 0), and
// the rocks get what is left through the GUI.
namespace 按下 {
inline constexpr int 炸弹拖动 = 200;
inline constexpr int 助手 = 100;
}  // namespace 按下

// The assistants' pickup run, lower first: chests, then treasures, then junk
// (cherries and keys among it). Within a kind the one that landed first.
namespace 拾取 {
inline constexpr int 宝箱 = 100;
inline constexpr int 宝藏 = 200;
inline constexpr int 杂物 = 300;
}  // namespace 拾取

}  // namespace 顺位
