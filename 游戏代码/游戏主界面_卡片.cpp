// The drawer's cards: refreshing prices and affordability, the shortfall
// hint, completion and the fly-out show, and the ore upgrade.
#include <cmath>

#include "engine/core/tree.h"
#include "engine/ui/scroll_container.h"
#include "游戏代码/数值.h"
#include "游戏代码/数字格式.h"
#include "游戏代码/游戏主界面.h"
#include "游戏代码/金币算术.h"

using eng::Color;
using eng::Ease;
using eng::Prop;
using eng::Trans;
using eng::Vec2;

namespace {
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kShort{2.0f, 0.9f, 0.85f, 1};  // over-bright red: can't pay
// The 歪斜 values are degrees, turned into radians by 度 in _满级飞出; heights are offsets from the
// card's resting position.
constexpr double 满级蓄力下沉 = 7, 满级蓄力时长 = 0.13;
constexpr double 满级弹起高度 = 38, 满级弹射时长 = 0.3;
constexpr double 满级过冲回落 = 14, 满级回落时长 = 0.22;
constexpr double 满级悬停歪斜 = 3.5;
constexpr double 满级掉落时长 = 0.62, 满级掉落余量 = 200;
constexpr double 满级歪斜 = 12, 满级横摆 = 12;
constexpr double 满级收高度时长 = 0.24;
}  // namespace

// 名字 is the card's node name in the drawer's column. Callers must allow for null.
eng::Control* 游戏主界面::_卡(const char* 名字) const {
  return get<eng::Control>(std::string("游戏菜单/菜单背景/滚动/边距/排列/") + 名字);
}

void 游戏主界面::_刷新矿石卡() {
  // Tech tree, tech core, assistant, alien and item cards refresh here too
  // once their subsystems exist; the ore card comes last.
  _刷新下一层卡();
  _刷镐力字();
  _刷矿石卡本身();
}

int64_t 游戏主界面::_升级花费() const {
  double 基础 = tunable("升级基础花费", 30);
  // With the default base of 30, level 1 costs 30 and level 2 starts from 39.6 before rounding.
  // The floor of 1 keeps a tiny tuned base from making the upgrade free.
  return std::max<int64_t>(金币算术::取最近(基础 * std::pow(1.32, _矿石等级 - 1)), 1);
}

void 游戏主界面::_刷矿石卡本身() {
  eng::Control* 卡 = _卡("矿石数量");
  if (!卡) return;
  int 最高 = static_cast<int>(tunable("矿石最高等级", 30));
  // This test has to come before show(): every credited coin payment refreshes the cards, and a
  // card that already left would reappear.
  if (_飞走过.count(卡)) {
    卡->hide();
    return;
  }
  卡->show();
  if (auto* 等级 = 卡->get<eng::Label>("等级"))
    等级->set_text(std::to_string(_矿石等级) + "/" + std::to_string(最高));
  auto* 组 = 卡->get<eng::Control>("所需金币");
  if (_矿石等级 >= 最高) {
    if (组) 组->hide();
    _完成后收卡(卡);
    return;
  }
  int64_t 价 = _升级花费();
  if (组) 组->show();
  if (auto* 字 = 卡->get<eng::Label>("所需金币/名字")) {
    字->set_text(数字格式::短(价));
    // An exact balance counts as enough, matching the strict comparison in _尝试升级矿石.
    字->set_modulate(_金币 >= 价 ? kWhite : kShort);
  }
}

void 游戏主界面::_提示还差金币(eng::Control* 卡, int64_t 差额) {
  if (!卡) return;
  _抖一下(卡);
  _飘字("还差 " + std::to_string(差额) + " 金币", _卡片中心(卡) + Vec2{0, -30});
}

void 游戏主界面::_尝试升级矿石() {
  eng::Control* 卡 = _卡("矿石数量");
  int 最高 = static_cast<int>(tunable("矿石最高等级", 30));
  // At the cap nothing is charged. The tap can only request the fly-out, and _排进飞出 ignores
  // repeats.
  if (_矿石等级 >= 最高) {
    _排进飞出(卡);
    return;
  }
  int64_t 价 = _升级花费();
  if (_金币 < 价) {
    _提示还差金币(卡, 价 - _金币);
    return;
  }
  // The price is taken now, not when the coins land, so a second tap during the flight meets the
  // reduced balance and the higher level's price.
  _金币 -= 价;
  ++_矿石等级;
  _写金币();
  _查里程碑();
  // Set before _刷新矿石卡, because at the cap that refresh reaches _排进飞出, which holds back the card
  // stored here. Set any later, the card would leave before its coins arrived. With the default
  // cap this happens on the step from 29 to 30.
  _等钱的卡 = _矿石等级 >= 最高 && 卡 ? 卡->weak<eng::Control>() : eng::Weak<eng::Control>();
  _刷新矿石卡();
  _刷新石头();
  _弹一下(_金币图标);
  _播放升级音效();
  _保存();
  if (卡) {
    auto w = 卡->weak<eng::Control>();
    // The coins land after this function has returned, so both the screen and the card are held
    // weakly and checked again.
    _花金币(_卡片中心(卡), [屏 = weak<游戏主界面>(), w] {
      if (屏 && w) 屏->_钱到了(w.get());
    });
  }
}

void 游戏主界面::_完成后收卡(eng::Control* 卡) {
  if (!卡 || _飞走过.count(卡)) return;
  if (_刚读档) {
    // A game loaded with nothing left to sell shows no card and no show.
    卡->hide();
    // Marking the card as gone makes later refreshes hide it instead of starting the show.
    _飞走过.insert(卡);
    return;
  }
  _排进飞出(卡);
}

void 游戏主界面::_排进飞出(eng::Control* 卡) {
  // A card waiting for its coins is refused here; _钱到了 sends it on once they land.
  if (!卡 || _飞走过.count(卡) || !卡->visible() || _等钱的卡.get() == 卡) return;
  // Refreshes keep arriving while the card is in the air. Without this scan a second flight would
  // start and record the effect layer as the card's home.
  for (auto& w : _在飞)
    if (w.get() == 卡) return;
  _在飞.push_back(卡->weak<eng::Control>());
  _满级飞出(卡);
}

void 游戏主界面::_钱到了(eng::Control* 卡) {
  if (!卡) return;
  if (_等钱的卡.get() == 卡) {
    // Emptied before queueing, since _排进飞出 refuses the card while it is still stored here.
    _等钱的卡.reset();
    _排进飞出(卡);
  } else {
    _弹一下(卡);
  }
}

void 游戏主界面::_满级飞出(eng::Control* 卡) {
  auto* 滚 = get<eng::ScrollContainer>("游戏菜单/菜单背景/滚动");
  eng::Node* 原父 = 卡->parent();
  if (!_特效层 || !原父) return;
  // Index, scroll offset, size, input filter and pivot are read before the card is moved, since
  // the closing callbacks need the original values to restore it.
  int 原位 = 卡->index_in_parent();
  int 原滚 = 滚 ? 滚->scroll() : 0;
  Vec2 原最小 = 卡->custom_minimum_size();
  eng::MouseFilter 原输入 = 卡->mouse_filter();
  Vec2 原轴 = 卡->pivot();

  卡->reparent(_特效层);
  // A card in flight must not take further taps.
  卡->set_mouse_filter(eng::MouseFilter::ignore);
  // The pivot moves to the centre without moving the card on screen.
  Vec2 旧位置 = 卡->global_position();
  卡->set_pivot(卡->size() * 0.5f);
  卡->set_global_position(旧位置);
  // Read after the reparent and the pivot change, so these are coordinates in the effect layer,
  // and the position targets below build on them.
  float y0 = 卡->position().y, x0 = 卡->position().x;
  // The hover height is 38 - 14 = 24 above the start.
  float 悬停 = y0 - static_cast<float>(满级弹起高度 - 满级过冲回落);
  float 屏高 = tree() ? tree()->screen_size().y : 1280;
  auto 度 = [](double d) { return eng::deg_to_rad(d); };

  auto t = 卡->create_tween();
  // Crouch, jump, settle.
  t->tween_property(卡, Prop::position_y, y0 + 满级蓄力下沉, 满级蓄力时长)
      .set_trans(Trans::quad)
      .set_ease(Ease::in);
  t->parallel()
      .tween_property(卡, Prop::scale, Vec2{1.1f, 0.84f}, 满级蓄力时长)
      .set_trans(Trans::quad)
      .set_ease(Ease::in);
  t->tween_property(卡, Prop::position_y, y0 - 满级弹起高度, 满级弹射时长)
      .set_trans(Trans::quad)
      .set_ease(Ease::out);
  t->parallel()
      .tween_property(卡, Prop::scale, Vec2{0.9f, 1.2f}, 满级弹射时长)
      .set_trans(Trans::quad)
      .set_ease(Ease::out);
  t->tween_property(卡, Prop::position_y, static_cast<double>(悬停), 满级回落时长)
      .set_trans(Trans::back)
      .set_ease(Ease::out);
  t->parallel()
      .tween_property(卡, Prop::scale, Vec2{1.07f, 1.03f}, 满级回落时长)
      .set_trans(Trans::back)
      .set_ease(Ease::out);
  // Sway.
  t->tween_property(卡, Prop::rotation, 度(满级悬停歪斜), 0.07)
      .set_trans(Trans::sine)
      .set_ease(Ease::in_out);
  t->tween_property(卡, Prop::rotation, 度(-满级悬停歪斜), 0.08)
      .set_trans(Trans::sine)
      .set_ease(Ease::in_out);
  t->tween_property(卡, Prop::rotation, 度(满级悬停歪斜 / 2), 0.05)
      .set_trans(Trans::sine)
      .set_ease(Ease::in_out);
  // Fall with a drift in three steps, fading over the last 45 %.
  double 落到 = 悬停 + 屏高 + 卡->size().y + 满级掉落余量;
  // The target lies a full screen, the card's height and 200 more below the hover point, so a card
  // starting anywhere on screen ends past the bottom edge.
  t->tween_property(卡, Prop::position_y, 落到, 满级掉落时长)
      .set_trans(Trans::quad)
      .set_ease(Ease::in);
  t->parallel()
      .tween_property(卡, Prop::scale, Vec2{0.8f, 0.94f}, 满级掉落时长)
      .set_trans(Trans::quad)
      .set_ease(Ease::in);
  // The fade waits 0.341 and lasts 0.279, ending together with the 0.62 fall.
  t->parallel()
      .tween_property(卡, Prop::modulate_a, 0.0, 满级掉落时长 * 0.45)
      .set_delay(满级掉落时长 * 0.55);
  double 步 = 满级掉落时长 / 3;
  // Each swing takes a third of the fall and starts as the previous one ends. The angles are 12,
  // -9.6 and 20.4 degrees, with sideways offsets of -12, 12 and -6 from x0.
  struct 摆 {
    double 角, 横;
    Ease 缓;
    double 起;
  } 摆们[] = {{满级歪斜, -满级横摆, Ease::in_out, 0},
              {-满级歪斜 * 0.8, 满级横摆, Ease::in_out, 步},
              {满级歪斜 * 1.7, -满级横摆 / 2, Ease::in, 2 * 步}};
  for (auto& b : 摆们) {
    t->parallel()
        .tween_property(卡, Prop::rotation, 度(b.角), 步)
        .set_delay(b.起)
        .set_trans(Trans::sine)
        .set_ease(b.缓);
    t->parallel()
        .tween_property(卡, Prop::position_x, x0 + b.横, 步)
        .set_delay(b.起)
        .set_trans(Trans::sine)
        .set_ease(b.缓);
  }
  // The callbacks run long after this call, so they hold weak handles and give up if the screen or
  // the card is gone.
  auto 屏 = weak<游戏主界面>();
  auto 卡w = 卡->weak<eng::Control>();
  auto 父w = 原父->weak();
  auto 滚w = 滚 ? 滚->weak<eng::ScrollContainer>() : eng::Weak<eng::ScrollContainer>();
  t->tween_callback([=] {
    // Back in its place, invisible, then the column closes the gap.
    if (!屏 || !卡w || !父w) return;
    eng::Control* c = 卡w.get();
    c->reparent(父w.get(), 原位, false);
    c->set_rotation(0);
    c->set_scale({1, 1});
    c->set_custom_minimum_size(原最小);
    auto 收 = c->create_tween();
    收->tween_property(c, Prop::min_size_y, 0.0, 满级收高度时长)
        .set_trans(Trans::quad)
        .set_ease(Ease::in_out);
    收->tween_callback([=] {
      if (!屏 || !卡w) return;
      eng::Control* k = 卡w.get();
      // Hidden first, so that restoring size and opacity below neither reopens the gap nor flashes
      // the card.
      k->hide();
      k->set_custom_minimum_size(原最小);
      k->set_mouse_filter(原输入);
      k->set_scale({1, 1});
      k->set_rotation(0);
      k->set_modulate(k->modulate().with_alpha(1));
      k->set_pivot(原轴);
      if (滚w) 滚w->set_scroll(原滚);
      // Only now does the card count as gone. Its flight entry is dropped in the same step, along
      // with entries whose card no longer exists.
      屏->_飞走过.insert(k);
      std::erase_if(屏->_在飞,
                    [k](const eng::Weak<eng::Control>& w) { return !w || w.get() == k; });
    });
  });
}
