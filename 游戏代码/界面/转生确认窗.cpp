/*
 * Fills one window for two uses, rebirth and mutation, and reports the player's choice through 要转生
 * or 算了 without closing itself. 设值 chooses texts and picture by the 异化 flag and recolours the
 * window only for a mutation. The widgets are looked up and wired once, on entering the tree or at
 * the first 设值, whichever comes first.
 */
#include "游戏代码/界面/转生确认窗.h"

#include <cmath>

#include "engine/core/input.h"
#include "engine/ui/basic.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"

using eng::Color;

namespace {
constexpr const char* 核心图 = "游戏图片/UI图片/科技核心.png";
constexpr const char* 水晶图 = "游戏图片/UI图片/异化水晶.png";
// The mutation look.
constexpr Color k异化板{0.13f, 0.1f, 0.22f, 0.97f}, k异化边{0.58f, 0.45f, 0.88f, 1};
constexpr Color k异化题{0.84f, 0.76f, 1.0f, 1}, k异化文{0.88f, 0.86f, 0.96f, 1};
constexpr Color k异化钮{0.44f, 0.32f, 0.7f, 1}, k异化钮边{0.85f, 0.8f, 1.0f, 1};
constexpr Color k异化钮字{0.97f, 0.95f, 1.0f, 1};
}  // namespace

void 转生确认窗::on_enter() {
  eng::Control::on_enter();
  _找部件();
}

void 转生确认窗::_找部件() {
  // Running the wiring twice would send each choice twice.
  if (_找过) return;
  _找过 = true;
  _遮罩 = get<eng::Control>("遮罩");
  _板 = get<eng::Panel>("板");
  _图 = get<eng::TextureRect>("板/核心图");
  _标题 = get<eng::Label>("板/标题");
  _说明 = get<eng::Label>("板/说明");
  _转生钮 = get<eng::Button>("板/转生钮");
  _再想想 = get<eng::Button>("板/再想想");
  if (_转生钮) _转生钮->pressed.connect(this, [this] { 要转生.emit(); });
  if (_再想想) _再想想->pressed.connect(this, [this] { 算了.emit(); });
  if (_遮罩)
    _遮罩->gui_input_signal.connect(this, [this](const eng::InputEvent& e) {
      // A press of any mouse button on the mask cancels; the release is ignored.
      if (e.type == eng::InputType::mouse_button && e.pressed) 算了.emit();
    });
}

// 9999 stays "9999", 10000 becomes "1 万" and 25000 rounds up to "3 万".
std::string 转生确认窗::钱数(int64_t 价) {
  if (价 >= 10000) return std::to_string(std::llround(static_cast<double>(价) / 10000)) + " 万";
  return std::to_string(价);
}

void 转生确认窗::设值(int 转生次数, bool 有核心, int64_t 价, bool 异化) {
  _找部件();
  const std::string 钱 = 钱数(价);
  if (_转生钮) {
    // The missing core is tested first, so it also wins in a mutation: its caller must pass 有核心 as
    // true, or the button stays disabled with the rebirth's text.
    _转生钮->set_text(!有核心 ? "得先买科技核心" : 异化 ? "异 化" : "转 生");
    _转生钮->set_disabled(!有核心);
  }
  if (_标题) _标题->set_text(异化 ? "异 化" : "转 生");
  if (_图) _图->set_texture_path(异化 ? 水晶图 : 核心图);
  if (_说明) {
    // 价 means different things here: in a mutation it is what the player pays, in a rebirth what
    // the core would sell for.
    if (异化)
      _说明->set_text("掏 " + 钱 +
                      " 金币，异化到另一片矿区：\n\n"
                      "· 金币、层数、矿石等级，全清\n"
                      "· 科技树、天赋、恐龙，全清\n"
                      "· 道具、杂物、宝藏、宝箱进度，全清\n"
                      "· 特殊宝藏**留着**（永久加成）\n"
                      "· 换来：异化之地的背景，和更硬的矿\n\n"
                      "按下去就扣 " +
                      钱 + "，不可撤销");
    else
      _说明->set_text(
          "拿一个科技核心，换一片矿区从头再来：\n\n"
          "· 用掉 1 个科技核心（它卖 " +
          钱 +
          "）\n"
          "· 金币、层数、矿石等级，全清\n"
          "· 科技树、天赋、恐龙，全清\n"
          "· 道具、杂物、宝藏、宝箱进度，全清\n"
          "· 特殊宝藏**留着**（已发现的那几件 +5% 是永久加成）\n"
          "· 换来：科技矿区的背景，和五种新矿\n\n"
          "已经转生 " +
          std::to_string(转生次数) + " 次");
  }
  if (!异化) return;
  if (_板) {
    eng::StyleBox s = _板->style();
    s.fill = k异化板;
    s.border_color = k异化边;
    _板->set_style(s);
  }
  if (_标题) _标题->set_font_color(k异化题);
  if (_说明) _说明->set_font_color(k异化文);
  if (_转生钮) {
    _转生钮->style_normal.fill = k异化钮;
    _转生钮->style_normal.border_color = k异化钮边;
    // Changes only fill and border colour in the current style and then applies it as a whole, so
    // the button's border width and corners stay as they were.
    _转生钮->set_flat_style(_转生钮->style_normal);
    _转生钮->color_normal = _转生钮->color_hover = _转生钮->color_pressed = k异化钮字;
    _转生钮->queue_redraw();
  }
}
