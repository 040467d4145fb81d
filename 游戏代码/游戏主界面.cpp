// The frame of the main screen: start-up order, the drawer and its spring,
// the field's size, the opening fade and the shared feedback helpers.
#include "游戏代码/游戏主界面.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_server.h"
#include "engine/core/log.h"
#include "engine/core/tree.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_container.h"
#include "游戏代码/数值.h"
#include "游戏代码/数字格式.h"
#include "游戏代码/石头.h"

using eng::Color;
using eng::Ease;
using eng::Prop;
using eng::Trans;
using eng::Vec2;

namespace {
constexpr Color kWE描边{0.1f, 0.06f, 0.02f, 0.9f};
// The drawer handle shares the cards' tap tolerance, so both tell a tap from a drag by the same
// distance.
constexpr float kTapTolerance = 点按识别::容差;
}  // namespace

// Built here from the default state, so the table is already there when the save is loaded a frame
// after on_ready.
游戏主界面::游戏主界面() { 楼层表 = _生成楼层(); }
游戏主界面::~游戏主界面() = default;

Vec2 游戏主界面::_屏幕大小() const {
  if (const eng::SceneTree* t = tree()) return t->screen_size();
  return size();
}

// Start-up takes three steps. This one reads the tunables and looks up the nodes, _启动_第一帧 loads
// the save and wires the input, and _启动_第二帧 measures the drawer and places the rocks. A node that
// is not found leaves its pointer null, which later steps test for.
void 游戏主界面::on_ready() {
  _状态.石头数量 = static_cast<int>(tunable("石头数量", 3));
  _状态.补石间隔 = tunable("补石间隔", 6);
  _状态.连击窗口 = tunable("连击窗口", 1.2);
  _stiffness = tunable("stiffness", 180.0);
  _damping = tunable("damping", 17.0);

  _菜单 = get<eng::Control>("游戏菜单");
  _菜单背景 = get<eng::Control>("游戏菜单/菜单背景");
  _菜单按钮 = get<eng::Control>("游戏菜单/菜单按钮");
  _矿场 = get<eng::Control>("石头刷新区域");
  _特效层 = get_node("金币特效层");
  _世界金币层 = get_node("世界金币层");
  _金币图标 = get<eng::TextureRect>("金币图标");
  _金币数值 = get<eng::Label>("金币数值");
  _金币增量 = get<eng::Label>("金币增量");
  _背景 = get<eng::Control>("背景");
  _层数牌 = get<eng::Control>("层数");
  _层数文字 = get<eng::Label>("层数/层数文字");

  // 1. Hide the drawer; sizes are final one frame later.
  if (_菜单) _菜单->hide();
  if (eng::SceneTree* t = tree())
    t->next_frame(this, [this] {
      // The screen may have left the tree while the call was waiting.
      if (is_inside_tree()) _启动_第一帧();
    });
}

void 游戏主界面::_启动_第一帧() {
  // 2. The field: outline on request, and presses offered to the assistants.
  if (_矿场) {
    _矿场->set_mouse_filter(eng::MouseFilter::stop);
    if (tunable_flag("显示刷新区域", false)) {
      auto 框 = std::make_unique<eng::CustomDraw>([c = _矿场](eng::Canvas& cv) {
        cv.draw_rect_outline(c->local_rect(), {1, 0.3f, 0.2f, 0.8f}, 3);
      });
      框->set_name("刷新区域框");
      // The outline covers the whole field, so it must let presses through to the field beneath.
      框->set_mouse_filter(eng::MouseFilter::ignore);
      _矿场->add(std::move(框));
    }
  }
  // 3. Load the save, then write the counter and the floor.
  _读档();
  _写金币();
  _应用楼层();
  // 4. Audio buses beside Master.
  auto& audio = eng::AudioServer::instance();
  if (!audio.bus("音乐")) audio.add_bus("音乐");
  if (!audio.bus("音效")) audio.add_bus("音效");
  // 5.-6. Cards.
  _接卡片();
  // 7. Mouse drag-scrolling of the card column (a touchscreen scrolls it by
  // itself); the effects layer goes in front; the drawer handle catches its input.
  if (auto* 滚 = get<eng::ScrollContainer>("游戏菜单/菜单背景/滚动"))
    滚->gui_input_signal.connect(this,
                                 [this, 滚](const eng::InputEvent& e) { _on_滚动鼠标(滚, e); });
  if (_特效层) _特效层->move_to_front();
  if (_菜单按钮) {
    _菜单按钮->set_mouse_filter(eng::MouseFilter::stop);
    // The handle's children ignore the pointer, so a press on one of them still reaches the
    // handle.
    for (eng::Node* c : _菜单按钮->children())
      if (auto* ctl = dynamic_cast<eng::Control*>(c))
        ctl->set_mouse_filter(eng::MouseFilter::ignore);
    _菜单按钮->gui_input_signal.connect(this,
                                        [this](const eng::InputEvent& e) { _on_把手输入(e); });
  }
  // 8. Timers.
  auto 连击 = std::make_unique<eng::Timer>();
  连击->set_name("连击计时");
  连击->set_one_shot(true);
  // The window is computed from _状态, so this timer is made after the save has been read.
  连击->set_wait_time(数值::_连击窗口(_状态));
  连击->timeout.connect(this, &游戏主界面::_on_连击超时);
  _连击计时 = add(std::move(连击));
  auto 自动 = std::make_unique<eng::Timer>();
  自动->set_name("自动挖矿计时");
  自动->set_wait_time(自动挖矿间隔);
  自动->timeout.connect(this, [this] { _on_自动挖矿到时(); });
  _自动挖矿计时 = add(std::move(自动));
  _刷新自动挖矿();
  // 9. The encyclopedia button.
  _图鉴界面 = get<图鉴界面>("图鉴界面");
  if (!_图鉴界面) eng::log::warn("没找到「图鉴界面」，图鉴功能停用（检查场景里节点的名字和层级）");
  if (auto* 按钮 = get<eng::Button>("游戏菜单/菜单背景/图鉴按钮"); 按钮 && _图鉴界面)
    按钮->pressed.connect(this, [this] { _打开图鉴(); });
  // 10. Measure the drawer one more frame later.
  set_process(false);
  if (_菜单) _菜单->hide();
  tree()->next_frame(this, [this] {
    if (is_inside_tree()) _启动_第二帧();
  });
}

void 游戏主界面::_启动_第二帧() {
  if (_菜单 && _菜单背景) {
    // The travel brings the top of the drawer's background to the bottom edge of the screen. With
    // a screen 1280 high, the background at 700 and the drawer at 650, the travel is 580 and
    // _hidden_y is 1230. A larger y is lower, so hidden lies below rest.
    double 行程 = _屏幕大小().y - _菜单背景->global_rect().pos.y;
    _rest_y = _菜单->position().y;
    _hidden_y = _rest_y + 行程;
    _菜单->set_position({_菜单->position().x, static_cast<float>(_hidden_y)});
    _target = _hidden_y;
    _velocity = 0;
    _open = false;
    // Shown only after it has been moved down, so the open position does not flash up at start.
    _菜单->show();
  }
  // 12. Field layout and the first rocks; the background is drawn behind all.
  if (_背景) _背景->set_z_index(-3000);
  // Sizes the field and stores its size in _状态 before rocks are placed in it.
  _布置矿场();
  _刷新石头();
  // 14.
  _刚读档 = false;
  // 15.
  _建层数下的字();
  // 16. Income sampler. The first sample starts from the coins held now, so a
  // loaded balance does not count as income.
  _上次金币 = _金币;
  auto 收入 = std::make_unique<eng::Timer>();
  收入->set_name("收入计时");
  收入->set_wait_time(0.5);
  收入->timeout.connect(this, [this] { _采样收入(); });
  _收入计时 = add(std::move(收入));
  _收入计时->start();
  // 18.
  _开场淡入();
}

// ---------------------------------------------------------------- cards

void 游戏主界面::_接卡(const char* 名字, const char* 缺失提示, std::function<void()> 动作) {
  std::string 路径 = std::string("游戏菜单/菜单背景/滚动/边距/排列/") + 名字;
  auto* 卡 = get<eng::Control>(路径);
  // This card alone may also sit elsewhere in the layout, so it gets a second search by name.
  if (!卡 && std::string_view(名字) == "科技核心")
    卡 = dynamic_cast<eng::Control*>(find_child(名字));
  if (!卡) {
    if (缺失提示) eng::log::warn(缺失提示);
    return;
  }
  // Pointer events pass up to the scroll column, so a drag on a card still
  // scrolls it; the card's own children stay out of the way.
  for (eng::Node* n = 卡; n; n = n->parent()) {
    // Stops before the scroll column's own filter is changed; the containers between it and the
    // card are set to pass.
    if (dynamic_cast<eng::ScrollContainer*>(n)) break;
    if (auto* c = dynamic_cast<eng::Control*>(n)) c->set_mouse_filter(eng::MouseFilter::pass);
  }
  std::function<void(eng::Node*)> 忽略 = [&](eng::Node* n) {
    for (eng::Node* c : n->children()) {
      if (auto* ctl = dynamic_cast<eng::Control*>(c))
        ctl->set_mouse_filter(eng::MouseFilter::ignore);
      忽略(c);
    }
  };
  忽略(卡);
  // The handler below keeps a raw pointer to the recognizer. Holding it by unique_ptr keeps that
  // address valid when the vector grows with later cards.
  _卡片点按.push_back(std::make_unique<点按识别>());
  点按识别* 识别 = _卡片点按.back().get();
  卡->gui_input_signal.connect(this, [识别, 动作](const eng::InputEvent& e) {
    if (识别->处理(e) && 动作) 动作();
  });
  // _接卡片 reads this list twice: to learn whether a card was found, and to leave wired cards out of
  // its final pass.
  _已接卡.push_back(卡);
}

void 游戏主界面::_接卡片() {
  // What each card sells arrives with its subsystem; until then a tap only
  // answers with a bounce.
  auto 弹 = [this](const char* 名字) {
    return [this, 名字] {
      // The card is looked up at each tap, so a card that has since gone is simply skipped.
      if (auto* c = get_node(std::string("游戏菜单/菜单背景/滚动/边距/排列/") + 名字)) _弹一下(c);
    };
  };
  _接卡("矿石数量", "没找到「矿石数量」卡片，矿石升级功能停用（检查场景里节点的名字和层级）",
        [this] { _尝试升级矿石(); });
  _接卡("科技树", "没找到「科技树」卡片，科技入口会一直是锁着的（检查场景里节点的名字和层级）",
        弹("科技树"));
  _接卡("下一层", "没找到「下一层」卡片，下潜功能停用（检查场景里节点的名字和层级）",
        [this] { _尝试下一层(); });
  // If the list grows across the next call, 科技核心 was found, and only then are 异化 and 星能苹果 tried.
  size_t 接前 = _已接卡.size();
  _接卡("科技核心", "没找到「科技核心」卡片，买核心的功能停用（检查场景里节点的名字和层级）",
        弹("科技核心"));
  if (_已接卡.size() > 接前) {
    _接卡("异化", nullptr, 弹("异化"));
    _接卡("星能苹果", nullptr, 弹("星能苹果"));
  }
  _接卡("助手", "没找到「助手」卡片，雇佣助手的功能停用（检查场景里节点的名字和层级）", 弹("助手"));
  _接卡("临时恐龙",
        "没找到「临时小恐龙」卡片，看广告雇恐龙的功能停用（检查场景里节点的名字和层级）",
        弹("临时恐龙"));
  _接卡("外星人", "没找到「外星人」卡片，雇佣外星人的功能停用（检查场景里节点的名字和层级）",
        弹("外星人"));
  // 6. Everything else in the grid stays out of the pointer's way.
  if (auto* 排列 = get_node("游戏菜单/菜单背景/滚动/边距/排列")) {
    std::function<void(eng::Node*)> 忽略 = [&](eng::Node* n) {
      // Unlike the helper in _接卡, this one also silences the node it starts from, so an unwired
      // card takes no presses at all.
      if (auto* ctl = dynamic_cast<eng::Control*>(n))
        ctl->set_mouse_filter(eng::MouseFilter::ignore);
      for (eng::Node* c : n->children()) 忽略(c);
    };
    for (eng::Node* c : 排列->children())
      if (std::find(_已接卡.begin(), _已接卡.end(), c) == _已接卡.end()) 忽略(c);
  }
  _刷新矿石卡();
}

void 游戏主界面::_刷镐力字() {
  if (_镐力字) _镐力字->set_text("镐力 " + std::to_string(数值::_当前镐力(_状态)));
}

void 游戏主界面::_建层数下的字() {
  if (!_层数牌 || _镐力字) return;  // built once, also across rebirths
  float w = _层数牌->size().x;
  auto 字 = [&](const char* 名, float y, float h, int 字号, Color 色) {
    auto l = std::make_unique<eng::Label>();
    l->set_name(名);
    l->set_font_size(字号);
    l->set_font_color(色);
    l->set_outline(5, kWE描边);
    l->set_h_align(eng::HAlign::center);
    l->set_v_align(eng::VAlign::center);
    l->set_mouse_filter(eng::MouseFilter::ignore);
    // Coordinates are local to the plaque; its full width with centred text keeps the label in the
    // middle.
    l->set_rect({0, y, w, h});
    return _层数牌->add(std::move(l));
  };
  // The rows meet without overlap: with a plaque 60 high the first spans 64 to 90 and the second
  // 90 to 114.
  float 底 = _层数牌->size().y;
  _镐力字 = 字("镐力字", 底 + 4, 26, 20, {1, 0.93f, 0.78f, 1});
  _收入字 = 字("收入字", 底 + 30, 24, 18, {0.78f, 1, 0.6f, 1});
  _刷镐力字();
  _刷收入字();
}

void 游戏主界面::_on_滚动鼠标(eng::ScrollContainer* 滚, const eng::InputEvent& e) {
  if (e.emulated || (tree() && tree()->has_touchscreen())) return;
  if (e.type == eng::InputType::mouse_button && e.button == eng::MouseButton::left) {
    _鼠标拖滚 = e.pressed;
    _拖滚起点y = e.global_position.y;
    _拖滚起始 = 滚->scroll();
  } else if (e.type == eng::InputType::mouse_motion && _鼠标拖滚) {
    // Computed from the press point and not step by step, so rounding to int does not add up.
    // Pressed at y 500 with scroll 120, a move to 460 gives 160.
    滚->set_scroll(static_cast<int>(_拖滚起始 - (e.global_position.y - _拖滚起点y)));
  }
}

// ---------------------------------------------------------------- drawer

void 游戏主界面::toggle_menu() {
  if (!_菜单) return;
  _open = !_open;
  // The velocity is left as it is, so a toggle in mid-flight bends the motion instead of
  // restarting it.
  _target = _open ? _rest_y : _hidden_y;
  _布置矿场();
  // process switches itself off once the drawer rests, so each new target has to wake it.
  set_process(true);
}

void 游戏主界面::_on_把手输入(const eng::InputEvent& e) {
  // Touch and mouse are both handled below, so an emulated event would count one press twice.
  if (!_菜单 || e.emulated) return;
  bool 按下 =
      e.type == eng::InputType::touch_press ||
      (e.type == eng::InputType::mouse_button && e.pressed && e.button == eng::MouseButton::left);
  bool 松开 =
      e.type == eng::InputType::touch_release ||
      (e.type == eng::InputType::mouse_button && !e.pressed && e.button == eng::MouseButton::left);
  if (按下) {
    _dragging = true;
    _drag_distance = 0;
    // Starts the speed measurement in process from where the drawer is now.
    _last_frame_y = _菜单->position().y;
    _指针上次y = e.global_position.y;
    set_process(true);
  } else if (e.is_drag() && _dragging) {
    double dy = e.global_position.y - _指针上次y;
    _指针上次y = e.global_position.y;
    // Taking min and max keeps the bounds in the order std::clamp requires, whichever of the two
    // positions is lower.
    double y = std::clamp(_菜单->position().y + dy, std::min(_rest_y, _hidden_y),
                          std::max(_rest_y, _hidden_y));
    _菜单->set_position({_菜单->position().x, static_cast<float>(y)});
    // Adds up the path, not the net shift: 6 up and 6 down count as 12, so a drag that returns to
    // its start is not taken for a tap by that alone.
    _drag_distance += std::abs(dy);
  } else if (松开) {
    _结束拖动();
  }
  accept_event();
}

void 游戏主界面::_结束拖动() {
  // A release without a press on the handle has nothing to end.
  if (!_dragging) return;
  _dragging = false;
  if (_drag_distance < kTapTolerance) {
    toggle_menu();
    return;
  }
  double y = _菜单->position().y;
  // A fast release decides by direction, and negative is upwards: -500 opens the drawer even near
  // the bottom. At 400 or slower the nearer end wins; with rest 650 and hidden 1230 the middle is
  // 940, so y 900 opens.
  if (std::abs(_velocity) > FLING_SPEED)
    _open = _velocity < 0;
  else
    _open = y < (_rest_y + _hidden_y) * 0.5;
  _target = _open ? _rest_y : _hidden_y;
  _布置矿场();
  set_process(true);
}

void 游戏主界面::process(double dt) {
  if (!_菜单) {
    set_process(false);
    return;
  }
  double y = _菜单->position().y;
  // During a drag the pointer places the drawer, so this branch only measures speed for the
  // release.
  if (_dragging) {
    // Half old speed, half new: from 0, a move of -10 in 0.016 s gives -312.5. Holding still
    // halves the value each frame, so a pause before release fades the fling. The floor on dt
    // avoids division by zero.
    _velocity = 0.5 * _velocity + 0.5 * (y - _last_frame_y) / std::max(dt, 0.0001);
    _last_frame_y = y;
    return;
  }
  // Both tests are needed, since the drawer can cross its target at full speed. At rest it snaps
  // to the exact position and processing stops.
  if (std::abs(y - _target) < REST_EPSILON && std::abs(_velocity) < REST_EPSILON) {
    _菜单->set_position({_菜单->position().x, static_cast<float>(_target)});
    _velocity = 0;
    set_process(false);
    return;
  }
  // A long frame is cut to 1/30 s, so the spring slows down instead of leaping past its target.
  double d = std::min(dt, 1.0 / 30);
  // The velocity is updated first and the position then uses the new value, which keeps the spring
  // stable. With stiffness 180, damping 17, 100 from the target, no speed and a step of 1/60 s,
  // the velocity becomes -300 and y moves by -5. At these settings the drawer overshoots slightly
  // before it settles.
  _velocity += (-_stiffness * (y - _target) - _damping * _velocity) * d;
  y += _velocity * d;
  _菜单->set_position({_菜单->position().x, static_cast<float>(y)});
}

void 游戏主界面::_布置矿场() {
  if (!_矿场) return;
  // Uses the drawer's final position, not its current one, so the field changes size once per
  // toggle and not during the slide. With a screen 1280 high, the field at 200 and rest at 650,
  // its height is 900 closed and 453 open, and never under 240.
  double 底 = _open ? _rest_y + 3 : _屏幕大小().y - 180;
  double 高 = std::max(底 - _矿场->position().y, 240.0);
  _矿场->set_size({_矿场->size().x, static_cast<float>(高)});
  // The rules read the field's size from _状态, so it must follow each resize.
  _状态.区域宽 = _矿场->size().x;
  _状态.区域高 = 高;
}

// ---------------------------------------------------------------- opening

void 游戏主界面::_开场淡入() {
  auto* 幕 = get<eng::Control>("开场淡入");
  // Without the curtain the zoom is skipped too, and the screen stays at its normal scale.
  if (!幕) return;
  set_pivot(size() * 0.5f);
  set_scale({static_cast<float>(开场推进缩放), static_cast<float>(开场推进缩放)});
  幕->show();
  幕->set_modulate(幕->modulate().with_alpha(1));
  auto t = create_tween();
  t->set_parallel(true);
  t->tween_property(幕, Prop::modulate_a, 0.0, 开场淡入时长)
      .set_trans(Trans::quad)
      .set_ease(Ease::out);
  t->tween_property(this, Prop::scale, Vec2{1, 1}, 0.67).set_trans(Trans::quad).set_ease(Ease::out);
  // The chained step waits for both parallel tweens, so the curtain is freed after the 0.67 s
  // zoom, not at the end of the fade. The weak reference covers a curtain that has already gone.
  t->chain().tween_callback([w = 幕->weak()] {
    if (w) w->queue_free();
  });
}

// ---------------------------------------------------------------- feedback

std::shared_ptr<eng::Tween> 游戏主界面::_换动画(eng::Node* 元素) {
  // An animation already running on an element stops before a new one starts.
  std::erase_if(_元素动画, [](auto& kv) { return kv.second.expired(); });
  // The map holds weak references, so it does not keep tweens alive. The old one is killed first,
  // or two would write the same property in turn.
  if (auto it = _元素动画.find(元素); it != _元素动画.end())
    if (auto old = it->second.lock()) old->kill();
  auto t = 元素->create_tween();
  _元素动画[元素] = t;
  return t;
}

namespace {
// Nodes without a size scale and turn about their own origin.
Vec2 中心锚(const eng::Node* n) {
  if (auto* c = dynamic_cast<const eng::Control*>(n)) return c->size() * 0.5f;
  return {};
}
}  // namespace

void 游戏主界面::_弹一下(eng::Node* 元素) {
  if (!元素) return;
  // Set on each call, because the element's size may have changed since the last one.
  元素->set_pivot(中心锚(元素));
  auto t = _换动画(元素);
  t->tween_property(元素, Prop::scale, Vec2{1.28f, 1.28f}, 0.08)
      .set_trans(Trans::quad)
      .set_ease(Ease::out);
  t->tween_property(元素, Prop::scale, Vec2{1, 1}, 0.3)
      .set_trans(Trans::elastic)
      .set_ease(Ease::out);
}

void 游戏主界面::_抖一下(eng::Node* 元素) {
  if (!元素) return;
  元素->set_pivot(中心锚(元素));
  auto t = _换动画(元素);
  // Three swings of 0.1 s and a return of 0.05 s make 0.35 s, ending upright.
  for (int i = 0; i < 3; ++i) {
    t->tween_property(元素, Prop::rotation, 0.035, 0.05);
    t->tween_property(元素, Prop::rotation, -0.035, 0.05);
  }
  t->tween_property(元素, Prop::rotation, 0.0, 0.05);
}

Vec2 游戏主界面::_卡片中心(const eng::Node* 元素) const {
  if (!元素) return {};
  return 元素->to_global(中心锚(元素));
}

Vec2 游戏主界面::_夹在屏内(Vec2 中心, Vec2 大小, float 边距) const {
  Vec2 屏 = _屏幕大小();
  // For a box wider than the screen the right limit would fall below the margin, and std::clamp
  // needs ordered limits; the box then sits at the left margin. On a screen 720 wide, a box of 100
  // centred at 700 with margin 12 moves from left 650 to 608.
  float 右 = std::max(边距, 屏.x - 边距 - 大小.x);
  float 下 = std::max(边距, 屏.y - 边距 - 大小.y);
  Vec2 左上{std::clamp(中心.x - 大小.x * 0.5f, 边距, 右),
            std::clamp(中心.y - 大小.y * 0.5f, 边距, 下)};
  Vec2 层 = _特效层 ? _特效层->global_position() : Vec2{};
  // The clamping is done in screen coordinates, while callers need a position inside the effects
  // layer.
  return 左上 - 层;
}

void 游戏主界面::_飘字(const std::string& 文字, Vec2 屏幕位置, Color 颜色) {
  if (!_特效层) return;
  auto l = std::make_unique<eng::Label>(文字);
  l->set_font_size(22);
  l->set_outline(6, kWE描边);
  l->set_font_color(颜色);
  l->set_mouse_filter(eng::MouseFilter::ignore);
  // The text's size must be known before the pivot and the clamped position can be worked out.
  Vec2 大小 = l->natural_size();
  l->set_size(大小);
  l->set_pivot(大小 * 0.5f);
  l->set_position(_夹在屏内(屏幕位置, 大小));
  l->set_scale({0.6f, 0.6f});
  _特效层->move_to_front();
  eng::Label* p = _特效层->add(std::move(l));
  auto t = p->create_tween();
  t->set_parallel(true);
  t->tween_property(p, Prop::scale, Vec2{1, 1}, 0.24).set_trans(Trans::back).set_ease(Ease::out);
  t->tween_property(p, Prop::position_y, -42.0, 0.9)
      .as_relative()
      .set_trans(Trans::sine)
      .set_ease(Ease::out);
  // The delay of 0.55 s plus 0.35 s of fading ends together with the 0.9 s rise, and the label is
  // freed then.
  t->tween_property(p, Prop::modulate_a, 0.0, 0.35).set_delay(0.55);
  t->chain().tween_callback([w = p->weak()] {
    if (w) w->queue_free();
  });
}

void 游戏主界面::_播放升级音效() {
  if (auto* s = get<eng::AudioPlayer>("升级音效")) s->play();
}
void 游戏主界面::_播放卖出音效() {
  if (auto* s = get<eng::AudioPlayer>("卖出音效")) s->play();
}
void 游戏主界面::_播放奖励音效() {
  if (auto* s = get<eng::AudioPlayer>("奖励音效")) s->play();
}
