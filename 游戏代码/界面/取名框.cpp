#include "游戏代码/界面/取名框.h"

#include <cmath>

#include "engine/core/canvas.h"
#include "engine/core/input.h"
#include "engine/core/tree.h"
#include "engine/core/tween.h"
#include "engine/core/utf8.h"
#include "engine/ui/basic.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/style.h"
#include "游戏代码/界面/部件/控件.h"
#include "游戏代码/界面/返回层.h"

using eng::Color;
using eng::Ease;
using eng::Prop;
using eng::Trans;
using eng::Vec2;

namespace {

constexpr Color 遮罩色{0, 0, 0, 0.62f};
constexpr Color 面板底{0.13f, 0.11f, 0.16f, 0.98f};
constexpr Color 金边{0.86f, 0.74f, 0.42f, 0.85f};
constexpr Color 字色{1, 0.95f, 0.84f, 1};
constexpr Color 描边色{0.08f, 0.05f, 0.03f, 0.9f};
constexpr Color 提示灰{0.62f, 0.6f, 0.66f, 1};
constexpr Color 提醒色{1, 0.72f, 0.45f, 1};
constexpr int 标题字号 = 30, 输入字号 = 24, 提示字号 = 17, 按钮字号 = 22;
constexpr Vec2 输入尺寸{420, 54};
constexpr Vec2 按钮尺寸{130, 56};
constexpr float 按钮间距 = 36;

using 控件::框;

std::unique_ptr<eng::Label> 字(std::string 名, std::string 文字, int 字号, Color 色, int 描边) {
  auto l = 控件::字(std::move(名), 字号, 色, 描边, 描边色);
  l->set_text(std::move(文字));
  l->set_h_align(eng::HAlign::center);
  l->set_v_align(eng::VAlign::center);
  return l;
}

std::unique_ptr<eng::Button> 钮(std::string 名, std::string 文字, Color 底, Color 边) {
  auto b = std::make_unique<eng::Button>(std::move(文字));
  b->set_name(std::move(名));
  b->set_font_size(按钮字号);
  b->text_style().outline = 3;
  b->text_style().outline_color = 描边色;
  b->color_normal = b->color_hover = b->color_pressed = 字色;
  b->set_flat_style(框(底, 边, 3, 16));
  // The input keeps the keyboard while a button is pressed.
  b->set_focus_mode(eng::FocusMode::none);
  b->set_size(按钮尺寸);
  return b;
}

}  // namespace

取名框::取名框() {
  set_name("取名框");
  // Above toasts and coins that land on the same layer while it is up.
  set_z_index(100);
  set_mouse_filter(eng::MouseFilter::stop);
  set_process_input(true);
  hide();  // until opened

  auto 面 = std::make_unique<eng::Panel>(框(面板底, 金边, 3, 18));
  面->set_name("面板");
  面->set_mouse_filter(eng::MouseFilter::stop);
  面->set_size({框宽, 框高});
  面->set_pivot({框宽 * 0.5f, 框高 * 0.5f});
  _面板 = add(std::move(面));

  auto 题 = 字("标题", "给这只恐龙起个名字", 标题字号, 字色, 4);
  题->set_rect({0, 24, 框宽, 44});
  _面板->add(std::move(题));

  auto 入 = std::make_unique<eng::LineEdit>();
  入->set_name("输入");
  入->set_font_size(输入字号);
  入->text_style.color = 字色;
  入->alignment = eng::HAlign::center;
  入->set_placeholder("留空就用默认名字");
  入->set_max_length(名字上限);
  入->style_normal = 框({0.06f, 0.05f, 0.08f, 0.92f}, {1, 1, 1, 0.22f}, 2, 10);
  入->style_normal.margin_left = 入->style_normal.margin_right = 14;
  入->style_normal.margin_top = 入->style_normal.margin_bottom = 6;
  入->style_focus = 入->style_normal;
  入->style_focus.border_color = 金边.with_alpha(1);
  入->selection_color = 金边.with_alpha(0.4f);
  入->set_rect({(框宽 - 输入尺寸.x) * 0.5f, 80, 输入尺寸.x, 输入尺寸.y});
  _输入 = _面板->add(std::move(入));
  // A tap on the backdrop or the panel leaves the keyboard where it is.
  _输入->keep_focus_within(this);
  _输入->text_submitted.connect(this, [this](const std::string&) { _确认(); });

  auto 提 = 字("提示", 平常提示, 提示字号, 提示灰, 0);
  提->set_rect({0, 144, 框宽, 26});
  _提示 = _面板->add(std::move(提));
  // An emoji would show as a box on the name plate: it never gets in.
  _输入->drop_undrawable = true;
  _输入->chars_dropped.connect(this, [this](size_t) {
    _提示->set_text(去掉提示);
    _提示->set_font_color(提醒色);
  });
  _输入->text_changed.connect(this, [this](const std::string&) {
    _提示->set_text(平常提示);
    _提示->set_font_color(提示灰);
  });

  const float 左 = std::floor((框宽 - 按钮尺寸.x * 2 - 按钮间距) * 0.5f);
  const float 顶 = 框高 - 按钮尺寸.y - 34;
  auto 确 = 钮("确定", "起好了", {0.86f, 0.6f, 0.24f, 1}, {1, 0.86f, 0.5f, 1});
  确->set_position({左, 顶});
  _确定钮 = _面板->add(std::move(确));
  _确定钮->pressed.connect(this, [this] { _确认(); });
  auto 取 = 钮("取消", "算了", {0.34f, 0.3f, 0.38f, 1}, {0.6f, 0.56f, 0.64f, 1});
  取->set_position({左 + 按钮尺寸.x + 按钮间距, 顶});
  _取消钮 = _面板->add(std::move(取));
  _取消钮->pressed.connect(this, [this] { _取消(); });
}

void 取名框::on_enter() {
  eng::Control::on_enter();
  _铺满();
  // The window may be resized while the dialog waits for a name.
  tree()->root()->resized_signal.connect_unique(this, &取名框::_铺满);
  if (!_登记了返回) {
    _登记了返回 = true;
    tree()->add_back_layer(
        this, 返回层::取名框, [this] { return !_在关 && is_visible_in_tree(); },
        [this] { _取消(); });
  }
}

void 取名框::_铺满() {
  eng::SceneTree* t = tree();
  if (!t) return;
  Vec2 屏 = t->screen_size();
  set_rect({{0, 0}, 屏});
  _面板->set_position({std::floor((屏.x - 框宽) * 0.5f), std::floor((屏.y - 框高) * 0.5f)});
}

void 取名框::打开(const std::string& 默认名) {
  if (_在关) return;
  _默认名 = 默认名;
  _输入->set_text(默认名);
  _输入->select_all();
  show();
  set_modulate(modulate().with_alpha(0));
  _面板->set_scale({0.9f, 0.9f});
  if (auto 旧 = _淡入.lock()) 旧->kill();
  auto 淡 = create_tween();
  淡->tween_property(this, Prop::modulate_a, 1.0, 淡入时长);
  _淡入 = 淡;
  _面板->create_tween()
      ->tween_property(_面板, Prop::scale, Vec2{1, 1}, 弹入时长)
      .set_trans(Trans::back)
      .set_ease(Ease::out);
  _输入->grab_focus();
}

void 取名框::关闭() {
  if (!is_inside_tree() || _在关) return;
  _在关 = true;
  if (auto 淡 = _淡入.lock()) 淡->kill();
  // The keyboard goes now, not after the fade: nothing typed counts any more.
  _输入->release_focus();
  _输入->editable = false;
  auto t = create_tween();
  t->tween_property(this, Prop::modulate_a, 0.0, 淡出时长);
  t->tween_callback([w = weak()] {
    if (w) w->queue_free();
  });
}

std::string 取名框::收拾名字(std::string_view 名) {
  std::string 净;
  for (size_t i = 0; i < 名.size(); ++i) {
    auto c = static_cast<unsigned char>(名[i]);
    if (c < 0x20 || c == 0x7F) continue;
    // U+0080..U+009F, the C1 controls.
    if (c == 0xC2 && i + 1 < 名.size() && (static_cast<unsigned char>(名[i + 1]) & 0xE0) == 0x80) {
      ++i;
      continue;
    }
    净 += static_cast<char>(c);
  }
  净 = eng::trim_blanks(净);
  return eng::trim_blanks(eng::utf8::prefix(净, 名字上限));
}

void 取名框::_确认() {
  if (_在关 || !is_inside_tree()) return;
  std::string 名 = 收拾名字(_输入->text());
  if (名.empty()) 名 = _默认名;
  关闭();
  已命名.emit(名);
}

void 取名框::_取消() {
  if (_在关 || !is_inside_tree()) return;
  关闭();
  已取消.emit();
}

bool 取名框::input(const eng::InputEvent& e) {
  if (e.type != eng::InputType::key || e.key != eng::Key::escape || !is_visible_in_tree())
    return false;
  // While an input method composes, Escape drops the composition, not the
  // dialog; otherwise it is the back key and closes the top layer (this
  // dialog while it is open). Either way nothing behind the dialog hears it.
  if (e.pressed && !e.repeat && _输入->composition().empty())
    if (eng::SceneTree* t = tree()) t->close_top_layer();
  return true;
}

void 取名框::draw(eng::Canvas& canvas) { canvas.draw_rect(local_rect(), 遮罩色); }
