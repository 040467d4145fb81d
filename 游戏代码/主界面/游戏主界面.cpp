// The frame of the main screen: its subsystems in start-up order, the
// opening fade and the shared feedback helpers.
#include "游戏代码/主界面/游戏主界面.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_player.h"
#include "engine/audio/audio_server.h"
#include "engine/core/log.h"
#include "engine/core/tree.h"
#include "engine/ui/basic.h"
#include "engine/ui/label.h"
#include "游戏代码/服务/背景音乐.h"
#include "游戏代码/子系统/仓库系统.h"
#include "游戏代码/子系统/助手系统.h"
#include "游戏代码/子系统/史莱姆系统.h"
#include "游戏代码/子系统/外星人系统.h"
#include "游戏代码/子系统/炸弹系统.h"
#include "游戏代码/子系统/神秘系统.h"
#include "游戏代码/子系统/宝藏系统.h"
#include "游戏代码/子系统/宝箱系统.h"
#include "游戏代码/子系统/开箱锁系统.h"
#include "游戏代码/子系统/引导系统.h"
#include "游戏代码/子系统/彩蛋系统.h"
#include "游戏代码/子系统/转生系统.h"
#include "游戏代码/子系统/成就系统.h"
#include "游戏代码/子系统/手机系统.h"
#include "游戏代码/子系统/设置系统.h"
#include "游戏代码/子系统/抽屉系统.h"
#include "游戏代码/子系统/卡片系统.h"
#include "游戏代码/子系统/图鉴系统.h"
#include "游戏代码/子系统/楼层系统.h"
#include "游戏代码/子系统/矿场系统.h"
#include "游戏代码/子系统/矿石系统.h"
#include "游戏代码/子系统/科技系统.h"
#include "游戏代码/子系统/连击系统.h"
#include "游戏代码/子系统/杂物系统.h"
#include "游戏代码/子系统/道具系统.h"
#include "游戏代码/子系统/金币系统.h"
#include "游戏代码/子系统/雷电系统.h"
#include "游戏代码/子系统/广告系统.h"
#include "游戏代码/子系统/临时恐龙系统.h"
#include "游戏代码/子系统/离线系统.h"
#include "游戏代码/界面/离线结算.h"
#include "游戏代码/服务/时间服务.h"
#include "engine/core/clock.h"

using eng::Color;
using eng::Ease;
using eng::Prop;
using eng::Trans;
using eng::Vec2;

namespace {
constexpr Color kWE描边{0.1f, 0.06f, 0.02f, 0.9f};
}  // namespace

游戏状态& 子系统::状态() const { return 屏._状态; }
eng::Node* 子系统::找节点(std::string_view 路径) const { return 屏.get_node(路径); }

void 子系统::_本局等(double 秒, std::function<void()> 到时) {
  eng::SceneTree* t = tree();
  if (!t) return;
  std::erase_if(_本局等待, [](const eng::WaitHandle& h) { return !h.pending(); });
  _本局等待.push_back(t->after(this, 秒, std::move(到时)));
}

游戏主界面::游戏主界面() : 游戏主界面(装全套) {}
游戏主界面::游戏主界面(组装 装法) : _装法(std::move(装法)) {}
游戏主界面::~游戏主界面() = default;

void 游戏主界面::装全套(游戏主界面& 屏) {
  // Coins first: everything after may spend. Cards before what they sell;
  // floors before what reads the floor table as it loads.
  屏.金币 = 屏.装上(std::make_unique<金币系统>(屏));
  屏.抽屉 = 屏.装上(std::make_unique<抽屉系统>(屏));
  屏.卡片 = 屏.装上(std::make_unique<卡片系统>(屏));
  // Rewarded videos before every feature that asks for one.
  屏.广告 = 屏.装上(std::make_unique<广告系统>(屏));
  // Techs load before the floors: abyss_luck shapes the floor table.
  屏.科技 = 屏.装上(std::make_unique<科技系统>(屏));
  屏.楼层 = 屏.装上(std::make_unique<楼层系统>(屏));
  屏.矿石 = 屏.装上(std::make_unique<矿石系统>(屏));
  屏.矿场 = 屏.装上(std::make_unique<矿场系统>(屏));
  屏.图鉴 = 屏.装上(std::make_unique<图鉴系统>(屏));
  屏.连击 = 屏.装上(std::make_unique<连击系统>(屏));
  // Items load after the techs: a held item marks its tech owned.
  屏.道具 = 屏.装上(std::make_unique<道具系统>(屏));
  屏.杂物 = 屏.装上(std::make_unique<杂物系统>(屏));
  屏.宝藏 = 屏.装上(std::make_unique<宝藏系统>(屏));
  // The warehouse after everything it shows.
  屏.仓库 = 屏.装上(std::make_unique<仓库系统>(屏));
  // The lock before everything that presents a prize or drags under it.
  屏.开箱锁 = 屏.装上(std::make_unique<开箱锁系统>(屏));
  // Chests before the assistants: their pickup run takes chests first.
  屏.宝箱 = 屏.装上(std::make_unique<宝箱系统>(屏));
  屏.助手 = 屏.装上(std::make_unique<助手系统>(屏));
  屏.外星人 = 屏.装上(std::make_unique<外星人系统>(屏));
  // After the assistants: food is dropped on them, and its hook sees input first.
  屏.炸弹 = 屏.装上(std::make_unique<炸弹系统>(屏));
  屏.神秘 = 屏.装上(std::make_unique<神秘系统>(屏));
  屏.史莱姆 = 屏.装上(std::make_unique<史莱姆系统>(屏));
  屏.雷电 = 屏.装上(std::make_unique<雷电系统>(屏));
  屏.彩蛋 = 屏.装上(std::make_unique<彩蛋系统>(屏));
  // The lent dinosaur after the assistants it joins.
  屏.临时恐龙 = 屏.装上(std::make_unique<临时恐龙系统>(屏));
  屏.离线 = 屏.装上(std::make_unique<离线系统>(屏));
  // Last of those that hold state: a new life resets everything before it.
  屏.转生 = 屏.装上(std::make_unique<转生系统>(屏));
  // They hear what the others raise, and call none of them but the phone,
  // which opens the achievement panel.
  屏.成就 = 屏.装上(std::make_unique<成就系统>(屏));
  屏.手机 = 屏.装上(std::make_unique<手机系统>(屏));
  屏.引导 = 屏.装上(std::make_unique<引导系统>(屏));
  // After everything its developer commands call.
  屏.设置 = 屏.装上(std::make_unique<设置系统>(屏));
}

void 游戏主界面::_打开设置() {
  if (设置) 设置->_打开设置();
}

int64_t 游戏主界面::_现在时间() const {
  if (const 时间服务* 时 = 时间服务::找(this)) return 时->现在是();
  return eng::clock::unix_whole_seconds();
}

int64_t 游戏主界面::_时间偏移() const {
  const 时间服务* 时 = 时间服务::找(this);
  return 时 ? 时->偏移() : 0;
}

Vec2 游戏主界面::_屏幕大小() const {
  if (const eng::SceneTree* t = tree()) return t->screen_size();
  return size();
}

void 游戏主界面::on_ready() {
  _调校 = 主界面调校::读(tunables());
  _状态.矿场.石头数量 = _调校.石头数量;
  _状态.矿场.补石间隔 = _调校.补石间隔;
  _状态.连击.连击窗口 = _调校.连击窗口;
  _特效层 = get_node("金币特效层");
  _世界金币层 = get_node("世界金币层");
  _背景 = get<eng::Control>("背景");

  if (_装法) _装法(*this);
  _听存档事件();
  存档::听写入变化([w = eng::Weak<游戏主界面>(this)](bool 能存, const std::string& 原因) {
    if (w) w->_报存档(能存, 原因);
  });

  // Sizes are final one frame later.
  if (eng::SceneTree* t = tree())
    t->next_frame(this, [this] {
      if (is_inside_tree()) _启动_第一帧();
    });
}

void 游戏主界面::on_exit() {
  // A change made after the last frame's save still reaches the disk.
  if (_存档脏) _存档();
}

void 游戏主界面::_启动_第一帧() {
  _读档();
  背景音乐::补总线();
  for (子系统* s : _子系统们) s->启动();
  // The effects layer draws over everything the subsystems put in front.
  if (_特效层) _特效层->move_to_front();
  if (eng::SceneTree* t = tree())
    t->next_frame(this, [this] {
      if (is_inside_tree()) _启动_第二帧();
    });
}

void 游戏主界面::_启动_第二帧() {
  // The background is drawn behind all.
  if (_背景) _背景->set_z_index(-3000);
  for (子系统* s : _子系统们) s->量好了();
  _刚读档 = false;
  _开场淡入();
}

// ---------------------------------------------------------------- opening

void 游戏主界面::_重开(保留 留) {
  for (子系统* s : _子系统们) s->开新局(留);
  事件.开局了.emit();
}

void 游戏主界面::_开场淡入() {
  auto* 幕 = get<eng::Control>("开场淡入");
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
  t->chain().tween_callback([w = 幕->weak()] {
    if (w) w->queue_free();
  });
}

// ---------------------------------------------------------------- feedback

void 游戏主界面::_闪屏(const std::string& 名, Color 色, double 秒, Trans 曲线, Ease 缓动) {
  eng::Node* 层 = _特效层;
  if (!层) return;
  auto 幕 = std::make_unique<eng::ColorRect>(色);
  幕->set_name(名);
  幕->set_mouse_filter(eng::MouseFilter::ignore);
  幕->set_rect({Vec2{} - 层->global_position(), _屏幕大小()});
  层->move_to_front();
  eng::ColorRect* p = 层->add(std::move(幕));
  auto t = p->create_tween();
  t->tween_property(p, Prop::modulate_a, 0.0, 秒).set_trans(曲线).set_ease(缓动);
  t->tween_callback([w = p->weak()] {
    if (w) w->queue_free();
  });
}

std::shared_ptr<eng::Tween> 游戏主界面::_换动画(eng::Node* 元素) {
  std::erase_if(_元素动画, [](auto& kv) { return kv.second.expired(); });
  if (auto it = _元素动画.find(元素); it != _元素动画.end())
    if (auto old = it->second.lock()) old->kill();
  auto t = 元素->create_tween();
  _元素动画[元素] = t;
  return t;
}

namespace {
Vec2 中心锚(const eng::Node* n) {
  if (auto* c = dynamic_cast<const eng::Control*>(n)) return c->size() * 0.5f;
  return {};
}
}  // namespace

void 游戏主界面::_弹一下(eng::Node* 元素) {
  if (!元素) return;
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
  float 右 = std::max(边距, 屏.x - 边距 - 大小.x);
  float 下 = std::max(边距, 屏.y - 边距 - 大小.y);
  Vec2 左上{std::clamp(中心.x - 大小.x * 0.5f, 边距, 右),
            std::clamp(中心.y - 大小.y * 0.5f, 边距, 下)};
  Vec2 层 = _特效层 ? _特效层->global_position() : Vec2{};
  return 左上 - 层;
}

void 游戏主界面::_飘字(const std::string& 文字, Vec2 屏幕位置, Color 颜色) {
  if (!_特效层) return;
  auto l = std::make_unique<eng::Label>(文字);
  l->set_font_size(22);
  l->set_outline(6, kWE描边);
  l->set_font_color(颜色);
  l->set_mouse_filter(eng::MouseFilter::ignore);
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
void 游戏主界面::_播放爆炸音效() {
  if (auto* s = get<eng::AudioPlayer>("爆炸音效")) s->play();
}
void 游戏主界面::_播放进账音效() {
  eng::SceneTree* t = tree();
  if (!t || t->time() < _上次进账声 + 进账声间隔) return;
  _上次进账声 = t->time();
  if (auto* s = get<eng::AudioPlayer>("进账音效")) s->play();
}

// ---------------------------------------------------------------- dirty save

void 游戏主界面::_报存档(bool 能存, const std::string& 原因) {
  Vec2 屏 = _屏幕大小();
  Vec2 处{屏.x * 0.5f, 屏.y * 0.3f};
  if (能存)
    _飘字("存档又能存上了", 处, {0.7f, 1.0f, 0.7f, 1});
  else
    _飘字("存档没存上：" + 原因, 处, {1.0f, 0.55f, 0.45f, 1});
  _挂存档告示(!能存);
}

// The toast is gone in a second while saving may stay broken for the rest
// of the run: a small sign stays in the sky's right corner, level with the
// coin plate, over nothing the player reads or taps, above the screens that
// open over the field.
void 游戏主界面::_挂存档告示(bool 挂) {
  if (!挂) {
    if (_存档告示) _存档告示->queue_free();
    _存档告示 = nullptr;
    return;
  }
  if (_存档告示) return;
  eng::StyleBox 框;
  框.fill = {0.12f, 0.07f, 0.05f, 0.8f};
  框.border_color = {1.0f, 0.55f, 0.45f, 0.9f};
  框.set_border(2);
  框.set_radius(14);
  auto 牌 = std::make_unique<eng::Panel>(框);
  牌->set_name("存档告示");
  牌->set_mouse_filter(eng::MouseFilter::ignore);
  牌->set_z_index(90);  // under the naming dialog
  auto 字 = std::make_unique<eng::Label>("存档没存上");
  字->set_name("字");
  字->set_font_size(18);
  字->set_outline(3, kWE描边);
  字->set_font_color({1.0f, 0.72f, 0.62f, 1});
  字->set_mouse_filter(eng::MouseFilter::ignore);
  const Vec2 字大小 = 字->natural_size(), 边{14, 5};
  字->set_rect({边.x, 边.y, 字大小.x, 字大小.y});
  const Vec2 大小 = 字大小 + 边 * 2.0f;
  牌->set_size(大小);
  牌->set_position({_屏幕大小().x - 大小.x - 14, 48 - 大小.y * 0.5f});
  牌->add(std::move(字));
  _存档告示 = add(std::move(牌));
}

namespace {
template <class... A>
void 听着存(游戏主界面* 屏, eng::Signal<A...>& 事) {
  事.connect(屏, [屏](const A&...) { 屏->_保存(); });
}
}  // namespace

void 游戏主界面::_听存档事件() {
  // Whatever changes saved state says so by one of these; no subsystem
  // marks the save by hand. A new kind of saved change joins this list.
  听着存(this, 事件.金币变了);
  听着存(this, 事件.石头碎了);  // the broken-rock total
  听着存(this, 事件.楼层变了);
  听着存(this, 事件.科技变了);
  听着存(this, 事件.数值变了);
  听着存(this, 事件.图鉴记下了);
  听着存(this, 事件.道具变了);
  听着存(this, 事件.杂物变了);
  听着存(this, 事件.宝藏变了);
  听着存(this, 事件.宝箱变了);
  听着存(this, 事件.助手变了);
  听着存(this, 事件.外星人变了);
  听着存(this, 事件.巨史莱姆死了);
  听着存(this, 事件.神秘变了);
  听着存(this, 事件.核心变了);
  听着存(this, 事件.成就变了);
  听着存(this, 事件.评价变了);
  听着存(this, 事件.临时恐龙变了);
  听着存(this, 事件.设置变了);
  听着存(this, 事件.开局了);
}

void 游戏主界面::_保存() {
  _存档脏 = true;
  if (_存档排上) return;
  eng::SceneTree* t = tree();
  if (!t) {
    _存档();
    return;
  }
  _存档排上 = true;
  // Deferred calls run at the end of this frame's work, after its timers and
  // tweens: every change of the frame is in the one save.
  t->defer(this, [this] {
    _存档排上 = false;
    if (_存档脏) _存档();
  });
}
