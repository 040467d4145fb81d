/*
 * Connects the settings layout to the player: widgets are looked up and wired once by _找部件, which
 * on_enter, 刷新 and 打开 each call first, so it does not matter which of them runs earliest. 刷新
 * pushes values into the widgets silently, while a slider or switch changes the held copy, redraws
 * its text through _写字 and then sends a signal. Whether the panel counts as open depends on both
 * visibility and _关着, because a closing panel stays visible while it fades. Prompts belong to the
 * node tree and are kept here as weak handles, so a freed prompt reads as none.
 */
#include "游戏代码/界面/设置界面.h"

#include <algorithm>
#include <cmath>

#include "engine/core/input.h"
#include "engine/core/layout.h"
#include "engine/core/log.h"
#include "engine/services/files.h"
#include "engine/ui/basic.h"
#include "engine/ui/button.h"
#include "engine/ui/containers.h"
#include "engine/ui/dialog.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/lists.h"
#include "engine/ui/range.h"
#include "engine/services/settings.h"
#include "游戏代码/规则/金币算术.h"
#include "游戏代码/界面/评价界面.h"
#include "游戏代码/服务/广告.h"
#include "游戏代码/界面/返回层.h"

using eng::Color;
using eng::Ease;
using eng::Prop;
using eng::Trans;
using eng::Vec2;

namespace {
constexpr Color k钮边{0.2f, 0.14f, 0.06f, 0.7f};
constexpr Color k深字{0.18f, 0.1f, 0.03f, 1};
constexpr Color k亮字{1.0f, 0.97f, 0.9f, 1};

// Trims both ends and leaves inner blanks alone: " 1\n" becomes "1". Text made only of blanks is
// emptied by the first loop, and substr(0) then returns an empty string.
std::string 去空白(std::string s) {
  auto 空 = [](unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && 空(static_cast<unsigned char>(s.back()))) s.pop_back();
  size_t i = 0;
  while (i < s.size() && 空(static_cast<unsigned char>(s[i]))) ++i;
  return s.substr(i);
}

// The check at wiring and the write after a right passphrase both take the path from here, so they
// cannot drift apart.
std::string 标记路径() { return eng::files::user_path(设置界面::解锁存档); }
}  // namespace

// The value is a fraction, so 0.7 gives "70%" and 0.456 rounds to "46%".
std::string 设置界面::音量字(double v) {
  if (v <= 0.001) return "关";
  return std::to_string(static_cast<long long>(std::llround(v * 100))) + "%";
}

// Anything but a lone 1 counts as locked, including an empty file or "11".
bool 设置界面::标记有效(const std::string& 内容) { return 去空白(内容) == "1"; }

void 设置界面::on_enter() {
  eng::Control::on_enter();
  _找部件();
}

// Accepts null, so callers can pass a lookup result or a dialog's button straight in. Normal,
// hover and pressed share one text colour; only the disabled state is fainter.
void 设置界面::_涂按钮(eng::Button* b, Color 底, Color 字) {
  if (!b) return;
  eng::StyleBox s;
  s.fill = 底;
  s.border_color = k钮边;
  s.set_border(2);
  s.set_radius(12);
  b->set_flat_style(s);
  b->color_normal = b->color_hover = b->color_pressed = 字;
  b->color_disabled = 字.with_alpha(0.45f);
  b->queue_redraw();
}

namespace {
// The developer area's boxes in the panel's own light look.
void 涂框(eng::SpinBox* 框) {
  if (!框) return;
  if (eng::LineEdit* 入 = 框->line_edit()) {
    eng::StyleBox s;
    s.fill = {1.0f, 0.98f, 0.93f, 1};
    s.border_color = k钮边;
    s.set_border(2);
    s.set_radius(8);
    入->style_normal = s;
    // style_normal already has its own copy of the box, so recolouring the border from here on
    // affects the focused look alone.
    s.border_color = 设置界面::强调色;
    入->style_focus = s;
    入->text_style.color = 设置界面::字色;
    入->caret_color = 设置界面::字色;
    入->queue_redraw();
  }
  for (eng::Button* b : {框->up_button(), 框->down_button()}) {
    if (!b) continue;
    eng::StyleBox s;
    s.fill = 设置界面::次按钮底;
    s.border_color = k钮边;
    s.set_border(2);
    s.set_radius(8);
    b->set_flat_style(s);
    b->color_normal = b->color_hover = b->color_pressed = 设置界面::字色;
  }
}
// The prompts in the panel's look: paper, dark letters, the accent on "确定".
void 涂对话框(eng::ConfirmationDialog* 框) {
  if (auto* 板 = 框->popup_panel()) {
    // Starts from the panel's current style, so whatever is not set below keeps its value.
    eng::StyleBox s = 板->style();
    s.fill = {0.97f, 0.93f, 0.84f, 1};
    s.border_color = 设置界面::淡字色;
    s.set_border(4);
    s.set_radius(20);
    板->set_style(s);
  }
  if (auto* l = 框->title_label()) {
    l->set_font_color(设置界面::字色);
    l->set_outline(0, {});
  }
  if (auto* l = 框->message_label()) l->set_font_color(设置界面::淡字色);
}
}  // namespace

void 设置界面::_涂开关(eng::Button* b, bool 开) {
  _涂按钮(b, 开 ? 强调色 : 次按钮底, 开 ? k深字 : 淡字色);
}

void 设置界面::_找部件() {
  // A second pass would connect every handler again, and one press on a switch would then flip it
  // twice. The flag is set before the lookups, so a node missing from the layout is not searched
  // for again.
  if (_找过) return;
  _找过 = true;
  set_mouse_filter(eng::MouseFilter::stop);
  _压暗 = get<eng::Control>("压暗");
  _面板 = get<eng::Control>("面板");
  _标题 = get<eng::Label>("面板/标题");
  _完成钮 = get<eng::Button>("面板/完成钮");
  const std::string 内 = "面板/滚动/内容/";
  // T is deduced from the member pointer passed in, so each line below looks up the type its field
  // declares.
  auto 找 = [&]<class T>(T*& 到, const std::string& 路径) { 到 = get<T>(内 + 路径); };
  找(_音乐条, "音乐行/行/滑条");
  找(_音效条, "音效行/行/滑条");
  找(_音乐字, "音乐行/行/数值");
  找(_音效字, "音效行/行/数值");
  找(_名字钮, "名字行/按钮");
  找(_血条钮, "血条行/按钮");
  找(_樱桃钮, "樱桃行/按钮");
  找(_闪白钮, "闪白行/按钮");
  找(_开发者, "开发者");
  找(_开发内容, "开发者/开发内容");
  找(_折钮, "开发者/顶/折钮");
  const std::string 发 = "开发者/开发内容/";
  找(_冷却钮, 发 + "解密冷却行/按钮");
  找(_成就选, 发 + "成就行/选谁");
  找(_成就钮, 发 + "成就行/解锁");
  找(_广告状态, 发 + "广告行/状态");
  找(_给谁, 发 + "给物品行/给谁");
  找(_几件, 发 + "给物品行/几件");
  找(_给我, 发 + "给物品行/给我");
  找(_重置钮, 发 + "危险行/重置钮");
  if (!_面板) eng::log::warn("[设置] 布局里没有「面板」，设置界面打不开");
  // The opening and closing tweens scale the panel, and a pivot at half its size makes it grow and
  // shrink about its centre.
  if (_面板) _面板->set_pivot(_面板->size() * 0.5f);
  // Hiding is part of the wiring, which is why 打开 has to run the wiring before it calls show.
  hide();

  // Sliders: 0..100, the value over 100 is the volume.
  auto 接滑条 = [this](eng::HSlider* 条, double* 值) {
    if (!条) return;
    条->set_range(0, 100, 1);
    条->track_height = 10;
    条->style_track.fill = 次按钮底;
    条->style_track.border_color = k钮边;
    条->style_track.set_border(1);
    条->style_track.set_radius(5);
    条->style_fill.fill = 强调色;
    条->style_fill.set_radius(5);
    // A slider at 35 stores 0.35. The text and the signal both read the stored copy, so it must be
    // written first.
    条->value_changed.connect(this, [this, 值](double v) {
      *值 = std::clamp(v / 100.0, 0.0, 1.0);
      _写字();
      _发改动();
    });
  };
  接滑条(_音乐条, &_音乐);
  接滑条(_音效条, &_音效);
  // With 是设置 true the press also sends 改动好了. The two developer switches pass false, because that
  // signal has no place for them; they report through 开发者指令 instead.
  auto 接开关 = [this](eng::Button* b, bool* 值, bool 是设置) {
    if (!b) return;
    b->pressed.connect(this, [this, 值, 是设置] {
      *值 = !*值;
      _写字();
      if (是设置) _发改动();
    });
  };
  接开关(_名字钮, &_显示名字, true);
  接开关(_血条钮, &_显示血条, true);
  接开关(_樱桃钮, &_自动喂樱桃, true);
  接开关(_闪白钮, &_闪电闪光, false);
  // The command names the switch but not its new state: the value is 0 whether it went on or off.
  if (_闪白钮) _闪白钮->pressed.connect(this, [this] { 开发者指令.emit("闪电闪光", 0, ""); });
  接开关(_冷却钮, &_解密冷却关, false);
  if (_冷却钮) _冷却钮->pressed.connect(this, [this] { 开发者指令.emit("解密冷却", 0, ""); });

  if (_折钮) _折钮->pressed.connect(this, [this] { _设展开(!_展开); });
  if (_完成钮) {
    _涂按钮(_完成钮, 强调色, k深字);
    _完成钮->pressed.connect(this, [this] { 关闭面板(); });
  }
  if (_压暗)
    _压暗->gui_input_signal.connect(this, [this](const eng::InputEvent& e) {
      if (_压暗点按.处理(e)) 关闭面板();
    });
  if (_标题) {
    // The title has to take pointer events itself for its taps to be counted.
    _标题->set_mouse_filter(eng::MouseFilter::stop);
    _标题->gui_input_signal.connect(this, [this](const eng::InputEvent& e) {
      // Only the press of the left button counts, so a press and its release make one tap, not
      // two.
      if (e.type == eng::InputType::mouse_button && e.pressed && e.button == eng::MouseButton::left)
        _点标题();
    });
  }
  if (auto* b = get<eng::Button>("面板/滚动/内容/存档行/导出钮")) {
    _涂按钮(b, 次按钮底, 字色);
    b->pressed.connect(this, [this] { 要导出.emit(); });
  }
  if (auto* b = get<eng::Button>("面板/滚动/内容/存档行/导入钮")) {
    _涂按钮(b, 次按钮底, 字色);
    b->pressed.connect(this, [this] { 要导入.emit(); });
  }

  // The number boxes send their command, rounded, on every change. Their
  // ranges are the commands' own.
  struct 行 {
    const char* 节点;
    const char* 代号;
    double 最小, 最大, 步;
  };
  // 代号 does two jobs: it is the command sent on a change, and the key by which 刷新 picks the value
  // to show. A new row needs a matching branch there.
  const 行 表[] = {{"金币行", "金币", 0, static_cast<double>(金币算术::金币上限), 1000},
                   {"层数行", "层数", 1, 100, 1},
                   {"矿石行", "矿石等级", 1, 30, 1},
                   {"助手行", "助手数", 0, 99, 1}};
  for (const 行& r : 表) {
    auto* 框 = get<eng::SpinBox>(内 + 发 + r.节点 + "/数值框");
    if (!框) continue;
    框->set_range(r.最小, r.最大, r.步);
    涂框(框);
    // Capturing the bare pointer is enough, since it points at a string literal that outlives this
    // local table. The value is rounded to the nearest whole number, so 2.6 is sent as 3.
    框->value_changed.connect(this, [this, 代号 = r.代号](double v) {
      开发者指令.emit(代号, static_cast<int64_t>(std::llround(v)), "");
    });
    _数字框们.push_back({框, r.代号});
  }
  struct 钮 {
    const char* 节点;
    const char* 代号;
  };
  for (const 钮& k : {钮{"科技钮", "解锁科技"}, 钮{"天赋钮", "练满天赋"}, 钮{"宝藏钮", "拿齐宝藏"}})
    if (auto* b = get<eng::Button>(内 + 发 + "一键行/" + k.节点)) {
      _涂按钮(b, 次按钮底, 字色);
      b->pressed.connect(this, [this, 代号 = k.代号] { 开发者指令.emit(代号, 0, ""); });
    }
  if (_成就钮) {
    _涂按钮(_成就钮, 次按钮底, 字色);
    _成就钮->pressed.connect(this, [this] { _报成就(); });
  }
  if (_几件) {
    _几件->set_range(1, 999, 1);
    涂框(_几件);
  }
  if (_给谁) {
    eng::StyleBox 底;
    底.fill = {1.0f, 0.98f, 0.93f, 1};
    底.border_color = k钮边;
    底.set_border(2);
    底.set_radius(8);
    _给谁->style_background = 底;
    eng::StyleBox 选;
    选.fill = 强调色.with_alpha(0.55f);
    选.set_radius(6);
    _给谁->style_selected = 选;
    _给谁->text_style.color = 字色;
  }
  _涂按钮(_成就选, 次按钮底, 字色);
  if (_成就选) _成就选->h_align = eng::HAlign::center;
  if (_给我) {
    _涂按钮(_给我, 强调色, k深字);
    _给我->pressed.connect(this, [this] { _给物品(); });
  }
  if (auto* b = get<eng::Button>(内 + 发 + "广告行/看一个")) {
    _涂按钮(b, 次按钮底, 字色);
    b->pressed.connect(this, [this] { _看广告(); });
  }
  if (auto* b = get<eng::Button>(内 + 发 + "评价行/弹一个")) {
    _涂按钮(b, 次按钮底, 字色);
    b->pressed.connect(this, [this] { _弹评价(); });
  }
  // The ad test's status follows the service.
  if (_广告状态) {
    广告* 服 = 广告::找(this);
    // Shows the state at wiring time; the service's signals below overwrite it later.
    _广告状态->set_text(!服 ? "没有广告单例" : 服->可用() ? "就绪" : "未初始化（看配置）");
    if (服) {
      服->初始化完了.connect(this, [this](bool 成, const std::string& 话) {
        _广告状态->set_text(成 ? "就绪" : "初始化失败：" + 话);
      });
      // A reward is followed by the video's close: the first outcome of a
      // video decides.
      服->广告看完.connect(this, [this](bool 奖) {
        // Only _看广告 raises this flag, so outcomes of videos it did not start leave the text alone.
        if (!_广告等结果) return;
        _广告等结果 = false;
        _广告状态->set_text(奖 ? "奖励到账" : "看完了（无奖励）");
      });
    }
  }
  if (_重置钮) _重置钮->pressed.connect(this, [this] { _按重置(); });
  // Gives the reset button its first text and colours as well as its unarmed state.
  _设重置(false);

  std::string 标记;
  // The file is read only if it exists. A missing, unreadable or different marker leaves the
  // developer area hidden.
  const bool 解锁 =
      eng::files::exists(标记路径()) && eng::files::read_all(标记路径(), 标记) && 标记有效(标记);
  _显示开发者区(解锁);
  _设展开(false);
  _写字();
  // The layer counts as open only while 开着 holds, which ends the moment closing starts, so the
  // back key does not act on a panel that is already fading out.
  if (eng::SceneTree* t = tree())
    t->add_back_layer(
        this, 返回层::设置, [this] { return 开着(); }, [this] { 关闭面板(); });
}

// ---------------------------------------------------------------- values

void 设置界面::刷新(double 音乐, double 音效, bool 显示名字, bool 显示血条, bool 自动喂樱桃,
                    bool 解密冷却关, bool 闪电闪光, const 当前值& 当前) {
  _找部件();
  // clamp passes NaN through, so non-finite input is replaced by the default first. A finite 1.7
  // becomes 1.0 and -0.2 becomes 0.
  _音乐 = std::isfinite(音乐) ? std::clamp(音乐, 0.0, 1.0) : 0.7;
  _音效 = std::isfinite(音效) ? std::clamp(音效, 0.0, 1.0) : 1.0;
  _显示名字 = 显示名字;
  _显示血条 = 显示血条;
  _自动喂樱桃 = 自动喂樱桃;
  _解密冷却关 = 解密冷却关;
  _闪电闪光 = 闪电闪光;
  // Set without a signal, or showing the values would send them back out as a change made by the
  // player.
  if (_音乐条) _音乐条->set_value_no_signal(_音乐 * 100);
  if (_音效条) _音效条->set_value_no_signal(_音效 * 100);
  _写字();
  for (const 数字框& k : _数字框们) {
    // A string_view compares the characters; comparing the raw pointers would depend on where the
    // literals are stored. The last branch takes any code not named before it.
    const std::string_view 代号 = k.代号;
    const double 值 = 代号 == "金币"       ? static_cast<double>(当前.金币)
                      : 代号 == "层数"     ? 当前.层数
                      : 代号 == "矿石等级" ? 当前.矿石等级
                                           : 当前.助手数;
    k.框->set_value_no_signal(值);
  }
  // These copies are kept because the lists report only an index, which _给物品 and _报成就 turn back
  // into a name. The lists must therefore be filled in the same order.
  _可给物品 = 当前.可给物品;
  _成就清单 = 当前.成就清单;
  if (_给谁) {
    _给谁->clear_items();
    for (const std::string& n : _可给物品) _给谁->add_item(n);
    if (!_可给物品.empty()) _给谁->select(0);
  }
  if (_给我) _给我->set_disabled(_可给物品.empty());
  if (_成就选) {
    _成就选->clear_items();
    for (const std::string& n : _成就清单) _成就选->add_item(n);
    // -1 stands for no choice, which _报成就 turns away.
    _成就选->select(_成就清单.empty() ? -1 : 0);
    _成就选->set_disabled(_成就清单.empty());
  }
  if (_成就钮) _成就钮->set_disabled(_成就清单.empty());
}

void 设置界面::_写字() {
  if (_音乐字) _音乐字->set_text(音量字(_音乐));
  if (_音效字) _音效字->set_text(音量字(_音效));
  auto 写 = [this](eng::Button* b, bool 开, const char* 开字, const char* 关字) {
    if (!b) return;
    b->set_text(开 ? 开字 : 关字);
    _涂开关(b, 开);
  };
  写(_名字钮, _显示名字, "显 示", "已隐藏");
  写(_血条钮, _显示血条, "显 示", "已隐藏");
  写(_樱桃钮, _自动喂樱桃, "自 动", "手 动");
  写(_闪白钮, _闪电闪光, "开 启", "关 闭");
  // This flag means the cooldown is switched off, so true shows "已关闭" in the accent colour.
  写(_冷却钮, _解密冷却关, "已关闭", "开 启");
}

// Sends the full set of five whichever one changed, so the receiver needs no earlier state.
void 设置界面::_发改动() { 改动好了.emit(_音乐, _音效, _显示名字, _显示血条, _自动喂樱桃); }

// ---------------------------------------------------------------- open, close

void 设置界面::打开() {
  _找部件();
  if (!_面板) return;
  _关着 = false;
  show();
  move_to_front();
  // A closing fade may still be running; left alive, it would pull scale and alpha against the new
  // tween.
  if (auto old = _面板动画.lock()) old->kill();
  // Start values are set outright, so the panel opens the same way even when it is reopened
  // halfway through a fade.
  _面板->set_scale({0.88f, 0.88f});
  _面板->set_modulate(_面板->modulate().with_alpha(0));
  auto t = _面板->create_tween();
  t->set_parallel(true);
  t->tween_property(_面板, Prop::scale, Vec2{1, 1}, 0.34)
      .set_trans(Trans::back)
      .set_ease(Ease::out);
  t->tween_property(_面板, Prop::modulate_a, 1.0, 0.16);
  _面板动画 = t;
}

void 设置界面::关闭面板() {
  if (!_面板 || _关着) return;
  // Set before the fade rather than after it: 开着 turns false at once, and a second close request
  // returns above.
  _关着 = true;
  if (auto old = _面板动画.lock()) old->kill();
  auto t = _面板->create_tween();
  t->set_parallel(true);
  t->tween_property(_面板, Prop::scale, Vec2{0.92f, 0.92f}, 0.14)
      .set_trans(Trans::quad)
      .set_ease(Ease::in);
  t->tween_property(_面板, Prop::modulate_a, 0.0, 0.14).set_trans(Trans::quad).set_ease(Ease::in);
  // Runs after both parallel tweens have ended. The weak handle covers a screen that is gone by
  // then, and the _关着 test keeps a reopened panel from being hidden.
  t->chain().tween_callback([w = weak<设置界面>()] {
    if (w && w->_关着) w->hide();
  });
  _面板动画 = t;
}

// ---------------------------------------------------------------- developer area

bool 设置界面::开发者区显示() const { return _开发者 && _开发者->visible(); }

void 设置界面::_显示开发者区(bool 显示) {
  if (_开发者) _开发者->set_visible(显示);
}

void 设置界面::_设展开(bool 开) {
  _展开 = 开;
  if (_开发内容) _开发内容->set_visible(开);
  if (_折钮) {
    _折钮->set_text(开 ? "收 起 ▲" : "展 开 ▼");
    _涂按钮(_折钮, 次按钮底, 字色);
  }
  // Folding or unfolding also drops an armed reset, so its confirmation cannot carry over to a
  // later press.
  _设重置(false);
}

void 设置界面::_点标题() {
  // Taps 1 to 19 only raise the counter. The 20th sets it back to 0 and opens the prompt, so
  // another prompt takes 20 more.
  if (++_标题点数 < 解锁点次数) return;
  _标题点数 = 0;
  _开口令框();
}

void 设置界面::_开口令框() {
  // One prompt at a time: while it exists, a further request does nothing.
  if (_口令框) return;
  auto 框 = std::make_unique<eng::ConfirmationDialog>();
  框->set_name("口令框");
  框->set_title("开发者口令");
  框->set_text("请输入口令");
  框->set_ok_text("确定");
  框->set_cancel_text("算了");
  框->set_popup_size({520, 240});
  auto 输入 = std::make_unique<eng::LineEdit>();
  输入->set_name("输入");
  输入->set_placeholder("口令");
  输入->set_font_size(22);
  输入->set_custom_minimum_size({420, 56});
  // What is typed is never shown, logged or kept.
  输入->secret = true;
  // Taken before the move, because the unique_ptr is empty afterwards. The dialog owns the entry
  // from then on.
  eng::LineEdit* 入 = 输入.get();
  框->add_content(std::move(输入));
  入->keep_focus_within(框.get());
  {
    eng::StyleBox s;
    s.fill = {1.0f, 0.98f, 0.93f, 1};
    s.border_color = k钮边;
    s.set_border(2);
    s.set_radius(8);
    入->style_normal = s;
    s.border_color = 强调色;
    入->style_focus = s;
    入->text_style.color = 字色;
    入->caret_color = 字色;
    入->placeholder_color = 淡字色.with_alpha(0.6f);
  }
  涂对话框(框.get());
  _涂按钮(框->ok_button(), 强调色, k深字);
  _涂按钮(框->cancel_button(), 次按钮底, 字色);
  // Enter confirms through the dialog, which submits the entry first.
  框->confirmed.connect(this, [this] { _对口令(); });
  框->canceled.connect(this, [this] {
    if (_口令框) _口令框->queue_free();
  });
  auto* p = add(std::move(框));
  p->set_rect({Vec2{}, size()});
  _口令框 = p->weak<eng::ConfirmationDialog>();
  _口令输入 = 入->weak<eng::LineEdit>();
  p->popup();
}

void 设置界面::_对口令() {
  if (!_口令框 || !_口令输入) return;
  // Blanks around the typed text are dropped before the check. A wrong entry keeps the prompt
  // open, emptied and focused for another try.
  const bool 对 = eng::settings::verify_developer_passphrase(去空白(_口令输入->text()));
  if (!对) {
    eng::log::info("[设置] 口令不对");
    _口令框->set_text("口令不对，再试一次");
    _口令输入->clear();
    _口令输入->grab_focus();
    return;
  }
  _口令输入->clear();
  _显示开发者区(true);
  std::string 错;
  // A marker that cannot be written leaves the area open for this run only.
  eng::files::write_all(标记路径(), "1", &错);
  eng::log::info("[设置] 开发者区已解锁");
  _口令框->queue_free();
}

void 设置界面::_按重置() {
  if (!_重置待确认) {
    _设重置(true);
    // The first press only arms the button. Unless a second one comes within 二次确认秒数, the timer
    // disarms it.
    _重置计时 = eng::after(this, 二次确认秒数, [this] { _设重置(false); });
    return;
  }
  // Disarmed before the command goes out, which also cancels the timer, so the next press has to
  // arm it again.
  _设重置(false);
  开发者指令.emit("重置存档", 0, "");
}

void 设置界面::_设重置(bool 待确认) {
  // The state and the timer are handled before the null test, so they stay right even when the
  // layout has no reset button.
  _重置待确认 = 待确认;
  if (!待确认) _重置计时.cancel();
  if (!_重置钮) return;
  _重置钮->set_text(待确认 ? "再按一次确定！" : "重置存档");
  _涂按钮(_重置钮, 待确认 ? 危险色 : 次按钮底, 待确认 ? k亮字 : 字色);
}

void 设置界面::_报成就() {
  if (!_成就选) return;
  const int i = _成就选->selected();
  // Covers both no selection (-1) and an index past the end of the kept list, and makes the cast
  // below valid.
  if (i < 0 || i >= static_cast<int>(_成就清单.size())) return;
  开发者指令.emit("成就", 0, _成就清单[static_cast<size_t>(i)]);
}

void 设置界面::_给物品() {
  if (!_给谁) return;
  const std::vector<int> 选 = _给谁->selected_items();
  if (选.empty()) return;
  // Without the number box the count is 1; 5000 is cut to 999. Each selected item gets its own
  // command with the full count, so three items at 5 send three commands of 5.
  const int64_t 件 = std::clamp<int64_t>(_几件 ? std::llround(_几件->value()) : 1, 1, 999);
  for (int i : 选)
    if (i >= 0 && i < static_cast<int>(_可给物品.size()))
      开发者指令.emit("加道具", 件, _可给物品[static_cast<size_t>(i)]);
}

void 设置界面::_看广告() {
  广告* 服 = 广告::找(this);
  if (!_广告状态) return;
  if (!服) {
    _广告状态->set_text("没有广告单例");
    return;
  }
  _广告状态->set_text("正在要广告…");
  // No feature waits for this one: the game's own marker stays clear.
  _广告等结果 = 服->看激励视频("测试奖励", 100);
  if (!_广告等结果) _广告状态->set_text("没要到广告（没就绪或在冷却）");
}

void 设置界面::_弹评价() {
  // A look at the prompt; the game's own rating state is left alone.
  auto n = eng::instance_layout(评价界面::布局);
  // If the layout fails to load or its root has another type, the cast gives null and n still
  // frees whatever was made.
  auto* 窗 = dynamic_cast<评价界面*>(n.get());
  if (!窗) {
    eng::log::warn(std::string("[评价测试] ") + 评价界面::布局 + " 没读出来");
    return;
  }
  // Ownership moves to 窗 only after the cast succeeded; the next line wraps it again at once and
  // hands it to the tree. The prompt frees itself after an answer, so no handle is kept.
  n.release();
  add(std::unique_ptr<评价界面>(窗));
  窗->去评价.connect(this, [this] {
    eng::log::info("[评价测试] 点了「去评价」→ 打开Ozvik游戏页");
    开发者指令.emit("评价跳转", 0, "");
  });
  窗->以后再说.connect(this, [] { eng::log::info("[评价测试] 点了「以后再说」"); });
}

// ---------------------------------------------------------------- questions

void 设置界面::问(const std::string& 标题, const std::string& 文字, std::function<void()> 好) {
  // A new question replaces the old one, whose callback is then not run.
  if (_问框) _问框->queue_free();
  auto 框 = std::make_unique<eng::ConfirmationDialog>();
  框->set_name("问框");
  框->set_title(标题);
  框->set_text(文字);
  框->set_ok_text("确定");
  框->set_cancel_text("算了");
  框->set_popup_size({540, 280});
  涂对话框(框.get());
  _涂按钮(框->ok_button(), 强调色, k深字);
  _涂按钮(框->cancel_button(), 次按钮底, 字色);
  框->confirmed.connect(this, [this, 好 = std::move(好)] {
    // Closed before 好 runs: if 好 asks a further question, _问框 would already point to that new
    // prompt, and closing afterwards would remove the wrong one.
    if (_问框) _问框->queue_free();
    if (好) 好();
  });
  框->canceled.connect(this, [this] {
    if (_问框) _问框->queue_free();
  });
  auto* p = add(std::move(框));
  p->set_rect({Vec2{}, size()});
  _问框 = p->weak<eng::ConfirmationDialog>();
  p->popup();
}
