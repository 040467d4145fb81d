/*
 * Builds the decryption window in code and drives one attempt through its pages: intro, playing,
 * then won or lost. The start button creates a game node, which calls back through the 解密场地
 * interface to draw in the play area, refresh the countdown and report success or failure. The
 * frame step runs the game first and then the clock, and both ways of ending meet in one result
 * step that drops the game and emits the outcome. The running flag and the game pointer are shared
 * by these paths, so late ticks, input and results are ignored. Opening must follow construction,
 * since it supplies the treasure row and lays the panel out.
 */
#include "游戏代码/解密/解密窗.h"

#include <algorithm>

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/tree.h"
#include "engine/core/tween.h"
#include "engine/ui/basic.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "游戏代码/界面/部件/控件.h"
#include "游戏代码/界面/返回层.h"
#include "游戏代码/规则/特殊宝藏表.h"

using eng::Color;
using eng::Ease;
using eng::Prop;
using eng::Trans;
using eng::Vec2;

namespace {

constexpr Color 幕色{0, 0, 0, 0.78f};
constexpr Color 标题色{0.29f, 0.18f, 0.07f, 1};
constexpr Color 说明色{0.36f, 0.24f, 0.1f, 1};
constexpr Color 倒计时色{0.42f, 0.28f, 0.12f, 1};
constexpr Color 闪色{1.45f, 1.35f, 1.05f, 1};
// Used as a modulate: red is raised above 1 while green and blue are cut, so the same crystal
// picture serves for both the "+1" and the "-1" entry.
constexpr Color 红晶{1.7f, 0.55f, 0.5f, 1};
constexpr Color 飘字边{0.22f, 0.13f, 0.05f, 0.85f};

constexpr Color 绿底{0.35f, 0.53f, 0.27f, 1}, 绿亮{0.44f, 0.64f, 0.33f, 1},
    绿按{0.27f, 0.41f, 0.21f, 1}, 绿边{0.14f, 0.24f, 0.1f, 1};
constexpr Color 钮字{1.0f, 0.96f, 0.78f, 1}, 钮字亮{1.0f, 1.0f, 0.88f, 1},
    钮字按{0.9f, 0.94f, 0.74f, 1};
constexpr Color 木底{0.42f, 0.31f, 0.19f, 1}, 木亮{0.52f, 0.39f, 0.24f, 1},
    木边{0.62f, 0.44f, 0.2f, 1};
constexpr float 钮边 = 3, 钮圆角 = 14;

constexpr const char* 水晶图 = "游戏图片/交互宝藏/奇妙水晶.png";
constexpr float 图例高 = 64, 图例宽 = 496, 图例距 = 26;
constexpr Vec2 图例晶{48, 54};

constexpr const char* 钮字们[3] = {"开始挑战", "看广告直接完成", "取消"};

// The wooden look keeps the green one's pressed fill: only these three differ.
void 铺木钮(eng::Button& b) {
  b.style_normal = 控件::框(木底, 木边, 钮边, 钮圆角);
  b.style_hover = 控件::框(木亮, 木边, 钮边, 钮圆角);
  b.style_pressed = 控件::框(绿按, 木边, 钮边, 钮圆角);
}

}  // namespace

// The play area: it ignores input unless the game asks for it, and then hands
// every pointer event it gets to the window.
class 解密窗::游戏区 : public eng::Control {
 public:
  explicit 游戏区(解密窗& 窗) : _窗(窗) {
    set_name("游戏区");
    set_mouse_filter(eng::MouseFilter::ignore);
  }
  const char* type_name() const override { return "解密游戏区"; }
  void gui_input(const eng::InputEvent& e) override { _窗._区输入(e); }

 private:
  // The area is a descendant of the window it refers to, so the reference holds for as long as
  // events can arrive.
  解密窗& _窗;
};

// Each window seeds its own generator from the global one; its games draw from it through 随机().
解密窗::解密窗() : _随机(eng::rng().next_u64()) {
  set_name("解密窗");
  // Above the toasts and coins of the effects layer and above the opening
  // show (89), which may start beneath it after a chest's delay.
  set_z_index(90);
  set_mouse_filter(eng::MouseFilter::stop);

  auto 幕 = std::make_unique<eng::ColorRect>(幕色);
  幕->set_name("幕");
  幕->set_mouse_filter(eng::MouseFilter::ignore);
  幕->set_anchors_preset_full_rect();
  _幕 = add(std::move(幕));

  auto 板 = std::make_unique<eng::Control>();
  板->set_name("板");
  板->set_mouse_filter(eng::MouseFilter::ignore);
  _板 = add(std::move(板));

  auto 框 = std::make_unique<eng::NinePatchRect>();
  框->set_name("框");
  框->set_mouse_filter(eng::MouseFilter::ignore);
  框->set_texture_path(边框图);
  框->set_margins(70);
  _框 = _板->add(std::move(框));

  auto 字行 = [this](const char* 名, int 字号, Color 色) {
    auto l = 控件::字(名, 字号, 色);
    l->set_h_align(eng::HAlign::center);
    l->set_v_align(eng::VAlign::center);
    return _板->add(std::move(l));
  };
  _标题 = 字行("标题", 36, 标题色);
  _说明 = 字行("说明", 22, 说明色);
  _说明->set_autowrap(true);
  _倒计时 = 字行("倒计时", 24, 倒计时色);
  _倒计时->hide();

  _区 = _板->add(std::make_unique<游戏区>(*this));

  for (int i = 0; i < 3; ++i) {
    auto b = std::make_unique<eng::Button>(钮字们[i]);
    b->set_name("钮" + std::to_string(i));
    铺钮(*b, 22);
    // Must follow 铺钮, which sets all three fills to green and would undo the wooden ones.
    if (i == 1) 铺木钮(*b);
    _钮[static_cast<size_t>(i)] = _板->add(std::move(b));
  }
  _钮[0]->pressed.connect(this, [this] { _开始(); });
  _钮[1]->pressed.connect(this, [this] { 请求广告.emit(); });
  // This button closes the window on every page; only its label changes, from 取消 to 放弃 to 收下 or
  // 知道了.
  _钮[2]->pressed.connect(this, [this] { 关闭(); });

  // The pointer's place for games that follow it (the basin of catch stars).
  set_process_input(true);
}

解密窗::~解密窗() = default;

void 解密窗::on_enter() {
  eng::Control::on_enter();
  _铺满();
  eng::SceneTree* t = tree();
  t->root()->resized_signal.connect_unique(this, &解密窗::_铺满);
  t->add_back_layer(
      this, 返回层::解密窗, [this] { return !_关了 && is_visible_in_tree(); }, [this] { 关闭(); });
}

void 解密窗::_铺满() {
  if (eng::SceneTree* t = tree()) set_rect({{0, 0}, t->screen_size()});
}

void 解密窗::resized() { _排版(); }

void 解密窗::_排版() {
  const Vec2 屏 = size();
  // The lower bounds keep the inner width and the area height at 1 or more on a tiny screen. On
  // 720 × 1280 the panel is 640 × 900, the inner width 640 - 144 = 496, the area 900 - 516 = 384
  // high, and the buttons start at 644, 708 and 772.
  const float 宽 = std::max(std::min(板最宽, 屏.x - 屏宽留), 内边 * 2 + 1);
  const float 高 = std::max(std::min(板最高, 屏.y - 屏高留), 区高减 + 1);
  _板大小 = {宽, 高};
  _板->set_rect({{(屏.x - 宽) * 0.5f, (屏.y - 高) * 0.5f}, _板大小});
  _板->set_pivot(_板大小 * 0.5f);
  _框->set_rect({{0, 0}, _板大小});
  const float 内宽 = 宽 - 内边 * 2;
  _标题->set_rect({{内边, 42}, {内宽, 50}});
  _说明->set_rect({{内边, 102}, {内宽, 96}});
  _倒计时->set_rect({{内边, 204}, {内宽, 34}});
  _区->set_rect({{内边, 区顶}, {内宽, 高 - 区高减}});
  for (int i = 0; i < 3; ++i)
    _钮[static_cast<size_t>(i)]->set_rect(
        {{内边, 高 - 钮顶减 + static_cast<float>(i) * 钮距}, {内宽, 钮高}});
}

eng::Control& 解密窗::区() { return *_区; }
Vec2 解密窗::区大小() const { return _区->size(); }

void 解密窗::打开(std::string 名字, const 特殊宝藏& 行) {
  _名字 = std::move(名字);
  _行 = &行;
  _玩法 = std::string(行.玩法);
  // The fallback is stored, so the intro page, the game factory and 玩法() all agree on the game
  // that will run.
  if (!有小游戏(_玩法)) _玩法 = "连点";
  _铺满();
  // Has to come before the intro page, which sizes its picture from 区大小().
  _排版();
  _介绍页();
  if (_入场) _入场->kill();
  _板->set_scale({0.9f, 0.9f});
  _板->set_modulate({1, 1, 1, 0});
  _入场 = create_tween();
  _入场->set_parallel();
  _入场->tween_property(_板, Prop::scale, Vec2{1, 1}, 0.2)
      .set_trans(Trans::back)
      .set_ease(Ease::out);
  _入场->tween_property(_板, Prop::modulate_a, 1.0, 0.15);
}

void 解密窗::_介绍页() {
  _页 = 页::介绍;
  _进行中 = false;
  _清区();
  if (_玩法 == "打地鼠") {
    _搭水晶图例(*_区, 40);
  } else {
    auto 图 = std::make_unique<eng::TextureRect>();
    图->set_name("物品图");
    图->set_mouse_filter(eng::MouseFilter::ignore);
    图->set_stretch_mode(eng::StretchMode::keep_aspect_centered);
    图->set_texture_path(_行 ? _行->贴图 : std::string_view{});
    // Centred on the area: 148 at full width.
    const Vec2 区 = 区大小();
    图->set_rect({{(区.x - 200) * 0.5f, 40}, {200, std::clamp(区.y - 40, 0.0f, 220.0f)}});
    _区->add(std::move(图));
  }
  _标题->set_text(_名字);
  if (_行) 设说明(std::string(_行->说明) + "\n\n解开之后：" + std::string(_行->效果说明));
  _倒计时->hide();
  _钮[0]->show();
  _钮[1]->show();
  _钮[2]->set_text("取消");
  _钮[2]->show();
}

void 解密窗::_开始() {
  if (_进行中 || _关了 || _页 != 页::介绍) return;
  _说明->hide();
  _倒计时->show();
  _钮[0]->hide();
  _钮[1]->hide();
  _钮[2]->set_text("放弃");
  _清区();
  _丢游戏();
  // A factory set in 造法 replaces the table completely, whatever 玩法 says.
  std::unique_ptr<小游戏> 新 = 造法 ? 造法(*this) : 造小游戏(_玩法, *this);
  if (!新) {
    eng::log::warn("[解密] 没有能玩的小游戏：" + _玩法);
    // Called directly because 失败() does nothing while no game is running; listeners still get 完成
    // with false.
    _结束页(false, "");
    return;
  }
  // Page, flag, pointer and time are all set before 开局, because a game that ends inside it reports
  // through 成功 or 失败, which need the running flag.
  _页 = 页::进行;
  _进行中 = true;
  _游戏 = add(std::move(新));
  _剩余 = _游戏->限时();
  _游戏->开局();
  if (!_进行中) return;  // a game may end as it starts
  if (_游戏 && _游戏->要区输入()) _区->set_mouse_filter(eng::MouseFilter::stop);
  刷倒计时();
  set_process(true);
}

void 解密窗::process(double dt) {
  if (!_进行中 || !_游戏) {
    set_process(false);
    return;
  }
  // The game's own step first: a win in the frame the time runs out is a win.
  _游戏->每帧(dt);
  // The game may have ended itself in its step, which leaves the pointer null.
  if (!_进行中 || !_游戏) return;
  // A limit of 0 or less means no clock: the remaining time stays as it was and the game must end
  // itself.
  if (_游戏->限时() > 0) {
    _剩余 -= dt;
    if (_剩余 <= 0) {
      _剩余 = 0;
      失败("时间到了");
      return;
    }
  }
  刷倒计时();
}

void 解密窗::刷倒计时() {
  if (_游戏) _倒计时->set_text(_游戏->倒计时文字());
}

void 解密窗::成功() {
  if (!_进行中) return;
  _结束页(true, "");
}

void 解密窗::失败(std::string 原因) {
  if (!_进行中) return;
  _结束页(false, 原因);
}

void 解密窗::_结束页(bool 赢, const std::string& 原因) {
  // Cleared first, so a second result from the same game, even within this frame, is ignored and
  // 完成 is emitted once.
  _进行中 = false;
  _页 = 赢 ? 页::成功 : 页::失败;
  set_process(false);
  _清区();
  _丢游戏();
  _倒计时->hide();
  _钮[0]->hide();
  _钮[1]->hide();
  if (_闪抖) _闪抖->kill();
  _板->set_modulate({1, 1, 1, 1});
  _闪抖 = create_tween();
  if (赢) {
    _标题->set_text("解开了");
    设说明(_名字 + "\n\n" + (_行 ? std::string(_行->效果说明) : std::string()));
    _钮[2]->set_text("收下");
    _闪抖->tween_property(_板, Prop::modulate, 闪色, 0.08);
    _闪抖->tween_property(_板, Prop::modulate, Color{1, 1, 1, 1}, 0.3);
  } else {
    _标题->set_text("没过");
    设说明((原因.empty() ? std::string() : 原因 + "\n\n") + "休息一分钟再来");
    _钮[2]->set_text("知道了");
    // The shake swings around the current place and ends exactly on it: six moves of 0.045 s and a
    // last one of 0.05 s, 0.32 s in all.
    const float x = _板->position().x;
    for (int i = 0; i < 3; ++i) {
      _闪抖->tween_property(_板, Prop::position_x, x + 12, 0.045);
      _闪抖->tween_property(_板, Prop::position_x, x - 12, 0.045);
    }
    _闪抖->tween_property(_板, Prop::position_x, x, 0.05);
  }
  _钮[2]->show();
  // The last tap of a game must not take the result at once.
  _钮[2]->hold_taps();
  // Emitted last, so listeners find the result page already built and 进行中() false.
  完成.emit(赢);
}

void 解密窗::_丢游戏() {
  if (!_游戏) return;
  // Its timers and tweens go with it at the end of the frame; it is called
  // no more from here on.
  _游戏->queue_free();
  _游戏 = nullptr;
}

void 解密窗::_清区() {
  // Freeing is deferred because a child may be the caller: in 连点 the pressed button's own handler
  // leads here through 成功. Hiding removes the children from view at once.
  for (eng::Node* 子 : _区->children()) {
    子->hide();
    子->queue_free();
  }
  _区->set_mouse_filter(eng::MouseFilter::ignore);
}

void 解密窗::关闭() {
  if (_关了) return;
  // Also read by the back-layer condition, so a window waiting to be freed no longer answers the
  // back action.
  _关了 = true;
  _进行中 = false;
  set_process(false);
  _丢游戏();
  queue_free();
}

void 解密窗::_区输入(const eng::InputEvent& e) {
  // The platform's copy of a press from the other kind of pointer: one
  // physical tap acts once.
  if (e.emulated || !_进行中 || !_游戏 || !_游戏->要区输入()) return;
  _指针 = e.position;
  _游戏->区输入(e);
}

bool 解密窗::input(const eng::InputEvent& e) {
  // Converted to the area's coordinates, the same space _区输入 stores, and tracked even when the
  // pointer is outside the area. Returning false leaves the event to others.
  if (e.is_pointer() && !e.emulated) _指针 = _区->to_local(e.global_position);
  return false;
}

void 解密窗::飘字小(Vec2 位置, std::string 字, Color 色) {
  // Dark-edged: the light greens and blues read on the pale panel.
  auto l = 控件::字("飘字", 26, 色, 3, 飘字边);
  l->set_text(std::move(字));
  l->set_h_align(eng::HAlign::center);
  l->set_v_align(eng::VAlign::center);
  // Wide enough for the longest line a game floats ("撞到了 · 还剩 2 条命").
  const Vec2 大{480, 40};
  // The given position is the centre of the text: (200, 100) puts the box's corner at (-40, 80).
  l->set_rect({位置 - 大 * 0.5f, 大});
  eng::Label* p = _区->add(std::move(l));
  auto tw = p->create_tween();
  tw->set_parallel();
  tw->tween_property(p, Prop::position_y, p->position().y - 46, 0.5);
  tw->tween_property(p, Prop::modulate_a, 0.0, 0.5);
  // A weak handle, since _清区 may free the label before its half second is over.
  tw->chain().tween_callback([w = p->weak<eng::Label>()] {
    if (w) w->queue_free();
  });
}

void 解密窗::铺钮(eng::Button& b, int 字号) {
  b.style_normal = 控件::框(绿底, 绿边, 钮边, 钮圆角);
  b.style_hover = 控件::框(绿亮, 绿边, 钮边, 钮圆角);
  b.style_pressed = 控件::框(绿按, 绿边, 钮边, 钮圆角);
  b.style_focus = {};
  b.color_normal = 钮字;
  b.color_hover = 钮字亮;
  b.color_pressed = 钮字按;
  b.set_font_size(字号);
}

void 解密窗::设说明(std::string 字) {
  _说明->set_text(std::move(字));
  // Starting a game hides this line, so a game that sets a text while it runs brings it back.
  _说明->show();
}

void 解密窗::_搭水晶图例(eng::Control& 父, float 顶) {
  auto 行 = std::make_unique<eng::Control>();
  行->set_name("水晶图例");
  行->set_mouse_filter(eng::MouseFilter::ignore);
  // A parent without a width yet gets 496, the area's width in a full-size panel.
  const float 宽 = 父.size().x > 0 ? 父.size().x : 图例宽;
  行->set_rect({{0, 顶}, {宽, 图例高}});
  auto 一对 = [](eng::Control& 行, float x, Color 色, const char* 字) {
    auto 晶 = std::make_unique<eng::TextureRect>();
    晶->set_name("晶");
    晶->set_mouse_filter(eng::MouseFilter::ignore);
    晶->set_stretch_mode(eng::StretchMode::keep_aspect_centered);
    晶->set_texture_path(水晶图);
    晶->set_modulate(色);
    晶->set_rect({{x, (图例高 - 图例晶.y) * 0.5f}, 图例晶});
    行.add(std::move(晶));
    auto l = 控件::字("字", 28, 倒计时色);
    l->set_text(字);
    l->set_v_align(eng::VAlign::center);
    const float 字宽 = 48;
    l->set_rect({{x + 图例晶.x + 6, 0}, {字宽, 图例高}});
    行.add(std::move(l));
    // Returns the width used, so the caller can place the next pair.
    return 图例晶.x + 6 + 字宽;
  };
  // Two pairs and the gap between them, centred in the row.
  const float 一对宽 = 图例晶.x + 6 + 48;
  // In a 496 wide row each pair takes 102, so x starts at (496 - 230) / 2 = 133 and the second
  // pair at 133 + 102 + 26 = 261.
  float x = (宽 - (一对宽 * 2 + 图例距)) * 0.5f;
  x += 一对(*行, x, {1, 1, 1, 1}, "+1") + 图例距;
  一对(*行, x, 红晶, "-1");
  父.add(std::move(行));
}
