/*
 * Keeps the registry of cards on the main screen and handles their prices, taps, purchases and
 * farewell flight. Other subsystems register definitions made of callbacks, and each refresh asks
 * these for visibility, progress and price. A priced card whose callback returns no price, and
 * which has no text for that case, is finished and flies away. _在飞 lists cards in flight and _飞走过
 * those already gone, while _等钱的卡 holds back a card whose last purchase still has coins on the
 * way.
 */
#include "游戏代码/子系统/卡片系统.h"

#include <algorithm>

#include "engine/core/tree.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_container.h"
#include "游戏代码/主界面/关键帧.h"
#include "游戏代码/子系统/金币系统.h"
#include "游戏代码/规则/数字格式.h"
#include "游戏代码/主界面/游戏主界面.h"

using eng::Color;
using eng::Ease;
using eng::Prop;
using eng::Trans;
using eng::Vec2;

namespace {
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kShort{2.0f, 0.9f, 0.85f, 1};  // over-bright red: can't pay

constexpr double 满级蓄力下沉 = 7, 满级蓄力时长 = 0.13;
constexpr double 满级弹起高度 = 38, 满级弹射时长 = 0.3;
constexpr double 满级过冲回落 = 14, 满级回落时长 = 0.22;
constexpr double 满级悬停歪斜 = 3.5;
constexpr double 满级掉落时长 = 0.62, 满级掉落余量 = 200;
constexpr double 满级歪斜 = 12, 满级横摆 = 12;
constexpr double 满级收高度时长 = 0.24;
constexpr double 步 = 满级掉落时长 / 3;

// The show's base values.
enum 基 { 无 = 0, 起y, 起x, 悬停y, 落到y, 基数 };

constexpr float F(double v) { return static_cast<float>(v); }

// Crouch, jump, settle; sway; fall with a drift in three steps, fading over
// the last 45 %.
constexpr 关键帧 飞出表[] = {
    {false, Prop::position_y, {F(满级蓄力下沉), 0}, 满级蓄力时长, Trans::quad, Ease::in, 0, 起y},
    {true, Prop::scale, {1.1f, 0.84f}, 满级蓄力时长, Trans::quad, Ease::in},
    {false, Prop::position_y, {F(-满级弹起高度), 0}, 满级弹射时长, Trans::quad, Ease::out, 0, 起y},
    {true, Prop::scale, {0.9f, 1.2f}, 满级弹射时长, Trans::quad, Ease::out},
    {false, Prop::position_y, {0, 0}, 满级回落时长, Trans::back, Ease::out, 0, 悬停y},
    {true, Prop::scale, {1.07f, 1.03f}, 满级回落时长, Trans::back, Ease::out},
    {false, Prop::rotation, {F(满级悬停歪斜), 0}, 0.07, Trans::sine, Ease::in_out},
    {false, Prop::rotation, {F(-满级悬停歪斜), 0}, 0.08, Trans::sine, Ease::in_out},
    {false, Prop::rotation, {F(满级悬停歪斜 / 2), 0}, 0.05, Trans::sine, Ease::in_out},
    {false, Prop::position_y, {0, 0}, 满级掉落时长, Trans::quad, Ease::in, 0, 落到y},
    {true, Prop::scale, {0.8f, 0.94f}, 满级掉落时长, Trans::quad, Ease::in},
    {true,
     Prop::modulate_a,
     {0, 0},
     满级掉落时长 * 0.45,
     Trans::linear,
     Ease::in_out,
     满级掉落时长 * 0.55},
    {true, Prop::rotation, {F(满级歪斜), 0}, 步, Trans::sine, Ease::in_out, 0},
    {true, Prop::position_x, {F(-满级横摆), 0}, 步, Trans::sine, Ease::in_out, 0, 起x},
    {true, Prop::rotation, {F(-满级歪斜 * 0.8), 0}, 步, Trans::sine, Ease::in_out, 步},
    {true, Prop::position_x, {F(满级横摆), 0}, 步, Trans::sine, Ease::in_out, 步, 起x},
    {true, Prop::rotation, {F(满级歪斜 * 1.7), 0}, 步, Trans::sine, Ease::in, 2 * 步},
    {true, Prop::position_x, {F(-满级横摆 / 2), 0}, 步, Trans::sine, Ease::in, 2 * 步, 起x},
};

}  // namespace

// ---------------------------------------------------------------- price card

价格卡::价格卡(eng::Control* 卡) {
  // With a null card all the parts stay null, and each write checks its part first, so a card laid
  // out without a level or a price is simply not written to.
  if (!卡) return;
  _等级 = 卡->get<eng::Label>("等级");
  _所需金币 = 卡->get<eng::Control>("所需金币");
  _价字 = 卡->get<eng::Label>("所需金币/名字");
}

void 价格卡::写进度(const std::string& 文字) {
  if (_等级) _等级->set_text(文字);
}

void 价格卡::写价格(int64_t 价, bool 够) {
  if (_所需金币) _所需金币->show();
  if (_价字) {
    _价字->set_text(数字格式::短(价));
    _价字->set_modulate(够 ? kWhite : kShort);
  }
}

void 价格卡::写价文字(const std::string& 文字, bool 够) {
  if (_所需金币) _所需金币->show();
  if (_价字) {
    _价字->set_text(文字);
    _价字->set_modulate(够 ? kWhite : kShort);
  }
}

void 价格卡::藏价格() {
  if (_所需金币) _所需金币->hide();
}

// ---------------------------------------------------------------- registry

卡片系统::卡片系统(游戏主界面& 主屏) : 子系统(主屏) {
  set_name("卡片系统");
  // Each of these events redraws all the cards, because prices and visibility come from callbacks
  // whose inputs are not known here.
  屏.事件.金币变了.connect(this, [this](int64_t) { _刷新矿石卡(); });
  屏.事件.数值变了.connect(this, [this] { _刷新矿石卡(); });
  屏.事件.楼层变了.connect(this, [this](int) { _刷新矿石卡(); });
  屏.事件.科技变了.connect(this, [this] { _刷新矿石卡(); });
  屏.事件.道具变了.connect(this, [this] { _刷新矿石卡(); });
  屏.事件.宝藏变了.connect(this, [this] { _刷新矿石卡(); });
  屏.事件.助手变了.connect(this, [this] { _刷新矿石卡(); });
  屏.事件.外星人变了.connect(this, [this] { _刷新矿石卡(); });
  屏.事件.核心变了.connect(this, [this] { _刷新矿石卡(); });
  屏.事件.图鉴记下了.connect(this, [this](const std::string&) { _刷新矿石卡(); });
}

eng::Control* 卡片系统::_卡(std::string_view 名字) const {
  auto* 卡 = 找<eng::Control>(std::string(卡列路径) + std::string(名字));
  // The core card may sit outside the column, so it alone is also looked up by name across the
  // whole screen.
  if (!卡 && 名字 == "科技核心") 卡 = dynamic_cast<eng::Control*>(屏.find_child(名字));
  return 卡;
}

eng::Control* 卡片系统::登记(卡片定义 定义) {
  eng::Control* 卡 = _卡(定义.名字);
  // A full definition replaces a placeholder of the same card.
  auto 旧 = std::find_if(_卡们.begin(), _卡们.end(),
                         [&](const auto& p) { return p->定义.名字 == 定义.名字; });
  if (!卡) {
    if (旧 == _卡们.end() && 定义.缺失提示) eng::log::warn(定义.缺失提示);
    return nullptr;
  }
  auto 项 = std::make_unique<登记项>();
  项->定义 = std::move(定义);
  项->卡 = 卡;
  // Made only for a definition with a price, which is why _刷新 leaves before using 项.价 when there
  // is no price callback.
  if (项->定义.价格) 项->价 = std::make_unique<价格卡>(卡);
  if (旧 != _卡们.end())
    *旧 = std::move(项);
  else
    _卡们.push_back(std::move(项));
  // Stable, so cards of equal 刷新顺序 keep their order of registration; the assistants' card at 50
  // comes before the loan's at 55.
  std::stable_sort(_卡们.begin(), _卡们.end(), [](const auto& a, const auto& b) {
    return a->定义.刷新顺序 < b->定义.刷新顺序;
  });
  return 卡;
}

void 卡片系统::重置(保留 留) { 重置段(状态().卡片, 留); }

bool 卡片系统::_飞走过(const eng::Control* 卡) const {
  return 状态().卡片._飞走过.contains(卡->name());
}

bool 卡片系统::_等钱(const eng::Control* 卡) const { return 状态().卡片._等钱的卡 == 卡->name(); }

void 卡片系统::启动() {
  // Connected here, after every subsystem's constructor connected its own:
  // the cards of a new life read what the others worked out on the event.
  屏.事件.开局了.connect(this, [this] { _刷新矿石卡(); });
  for (auto& 项 : _卡们) {
    // The pointer survives sorting and growth because each entry sits in its own unique_ptr.
    // Replacing an entry destroys it, though, so registrations belong before this call.
    登记项* p = 项.get();
    _开启卡片点击(p->卡, [this, p] { _点了(*p); });
  }
  // Everything else in the grid stays out of the pointer's way.
  if (eng::Node* 排列 = 找节点(std::string(卡列路径, std::string_view(卡列路径).size() - 1)))
    for (eng::Node* c : 排列->children())
      if (std::none_of(_卡们.begin(), _卡们.end(), [c](const auto& p) { return p->卡 == c; }))
        eng::ignore_pointer_deep(c);
  _刷新矿石卡();
}

void 卡片系统::_开启卡片点击(eng::Control* 卡, std::function<void()> 动作) {
  if (!卡) return;
  // Pointer events pass up to the scroll column, so a drag on a card still
  // scrolls it; the card's own children stay out of the way.
  for (eng::Node* n = 卡; n; n = n->parent()) {
    if (dynamic_cast<eng::ScrollContainer*>(n)) break;
    if (auto* c = dynamic_cast<eng::Control*>(n)) c->set_mouse_filter(eng::MouseFilter::pass);
  }
  for (eng::Node* c : 卡->children()) eng::ignore_pointer_deep(c);
  // Shared so that copies of the handler follow the same press across its events.
  auto 识别 = std::make_shared<点按识别>();
  卡->gui_input_signal.connect(this, [识别, 动作 = std::move(动作)](const eng::InputEvent& e) {
    if (识别->处理(e) && 动作) 动作();
  });
}

void 卡片系统::点卡(std::string_view 名字) {
  if (登记项* 项 = _项(名字)) _点了(*项);
}

void 卡片系统::_刷新矿石卡() {
  for (auto& 项 : _卡们) _刷新(*项);
}

void 卡片系统::_刷新(登记项& 项) {
  const 卡片定义& d = 项.定义;
  eng::Control* 卡 = 项.卡;
  if (!卡 || !d.价格) return;  // a placeholder shows as laid out
  if (_飞走过(卡) || (d.可见 && !d.可见())) {
    卡->hide();
    return;
  }
  卡->show();
  if (d.进度) 项.价->写进度(d.进度());
  std::optional<int64_t> 价 = d.价格();
  // A card with text for this case stays in the column without a price; one without it is finished
  // and goes on to _完成后收卡.
  if (!价 && d.无价时文字) {
    项.价->写价文字(d.无价时文字(), false);
    return;
  }
  if (!价) {
    项.价->藏价格();
    _完成后收卡(卡);
    return;
  }
  bool 够 = 状态().金币._金币 >= *价;
  项.价->写价格(*价, 够);
  if (d.够钱时弹) {
    // Pops only when the card turns affordable between two refreshes. 刷过 holds it back the first
    // time, so starting with plenty of coins causes no pop.
    if (项.刷过 && 够 && !项.够钱) 屏._弹一下(d.弹的 ? d.弹的 : 卡);
    项.够钱 = 够;
    项.刷过 = true;
  }
}

// The first match decides: a custom 点按 replaces everything else, a card without a price only pops,
// a sold-out one runs 卖完时点 or flies off, and the rest are bought.
void 卡片系统::_点了(登记项& 项) {
  const 卡片定义& d = 项.定义;
  eng::Control* 卡 = 项.卡;
  if (d.点按) return d.点按();
  if (!d.价格) return 屏._弹一下(卡);
  std::optional<int64_t> 价 = d.价格();
  if (!价) {
    if (d.卖完时点)
      d.卖完时点();
    else
      _排进飞出(卡);
    return;
  }
  _照价买(项);
}

// Asks for the price afresh and takes the coins before 买 runs, so that callback may count on being
// paid for. It returns false, with nothing bought, when there is no price or too little money.
bool 卡片系统::_照价买(登记项& 项) {
  const 卡片定义& d = 项.定义;
  eng::Control* 卡 = 项.卡;
  std::optional<int64_t> 价 = d.价格 ? d.价格() : std::nullopt;
  if (!价) return false;
  if (!屏.金币 || !屏.金币->_扣金币(*价)) {
    _提示还差金币(卡, *价 - 状态().金币._金币);
    return false;
  }
  屏._弹一下(屏.金币->金币图标());
  // A purchase that completes its card waits for its spending coins before
  // it flies out: marked before the refreshes that the purchase sets off.
  状态().卡片._等钱的卡 = 卡->name();
  if (d.买) d.买();
  // A price still on offer means the card is not finished, so the mark goes and the landing coins
  // only make it pop. Hiring the third of three assistants leaves no price, and the mark stays for
  // _钱到了.
  if (d.价格() && _等钱(卡)) 状态().卡片._等钱的卡.clear();
  // The coins land later, when the card or this subsystem may be gone, so the callback holds weak
  // handles to both.
  auto w = 卡->weak<eng::Control>();
  屏.金币->_花金币(屏._卡片中心(卡), [我 = weak<卡片系统>(), w] {
    if (我 && w) 我->_钱到了(w.get());
  });
  return true;
}

卡片系统::登记项* 卡片系统::_项(std::string_view 名字) {
  for (auto& 项 : _卡们)
    if (项->定义.名字 == 名字) return 项.get();
  return nullptr;
}

// For cards whose 点按 asks something first, such as the hire's name; the payment then takes the
// same path as a plain tap.
bool 卡片系统::按价买(std::string_view 名字) {
  登记项* 项 = _项(名字);
  return 项 && 项->卡 && _照价买(*项);
}

void 卡片系统::可以再来(std::string_view 名字) {
  if (登记项* 项 = _项(名字); 项 && 项->卡) 状态().卡片._飞走过.erase(项->卡->name());
}

void 卡片系统::_提示还差金币(eng::Control* 卡, int64_t 差额) {
  if (!卡) return;
  屏._抖一下(卡);
  屏._飘字("还差 " + std::to_string(差额) + " 金币", 屏._卡片中心(卡) + Vec2{0, -30});
}

// ---------------------------------------------------------------- completion

void 卡片系统::_完成后收卡(eng::Control* 卡) {
  if (!卡 || _飞走过(卡)) return;
  if (屏._刚读档) {
    // A game loaded with nothing left to sell shows no card and no show.
    卡->hide();
    状态().卡片._飞走过.insert(卡->name());
    return;
  }
  _排进飞出(卡);
}

void 卡片系统::_排进飞出(eng::Control* 卡) {
  auto& 在飞 = 状态().卡片._在飞;
  // Each refresh of a finished card arrives here, so these checks are what let the flight start
  // only once, and not before the spent coins have landed.
  if (!卡 || _飞走过(卡) || !卡->visible() || _等钱(卡)) return;
  if (std::find(在飞.begin(), 在飞.end(), 卡->name()) != 在飞.end()) return;
  在飞.push_back(卡->name());
  _满级飞出(卡);
}

void 卡片系统::_钱到了(eng::Control* 卡) {
  if (!卡) return;
  if (_等钱(卡)) {
    // Cleared first, because _排进飞出 turns away a card that is still waiting for its coins.
    状态().卡片._等钱的卡.clear();
    _排进飞出(卡);
  } else {
    屏._弹一下(卡);
  }
}

void 卡片系统::_满级飞出(eng::Control* 卡) {
  auto* 滚 = 找<eng::ScrollContainer>("游戏菜单/菜单背景/滚动");
  eng::Node* 原父 = 卡->parent();
  if (!屏._特效层 || !原父) return;
  // Place, scroll, size, input filter and pivot are noted before the card leaves its parent; the
  // callbacks below need them to put it back as it was.
  int 原位 = 卡->index_in_parent();
  int 原滚 = 滚 ? 滚->scroll() : 0;
  Vec2 原最小 = 卡->custom_minimum_size();
  eng::MouseFilter 原输入 = 卡->mouse_filter();
  Vec2 原轴 = 卡->pivot();

  卡->reparent(屏._特效层);
  卡->set_mouse_filter(eng::MouseFilter::ignore);
  // The pivot moves to the centre without moving the card on screen.
  Vec2 旧位置 = 卡->global_position();
  卡->set_pivot(卡->size() * 0.5f);
  卡->set_global_position(旧位置);
  double y0 = 卡->position().y, x0 = 卡->position().x;
  // The hover point is 38 - 14 = 24 above the start. The fall adds the screen height, the card's
  // height and 200, so a 1000 high screen and a 100 high card give 1300 below the hover, well out
  // of view.
  double 悬停 = y0 - (满级弹起高度 - 满级过冲回落);
  double 落到 = 悬停 + 屏._屏幕大小().y + 卡->size().y + 满级掉落余量;
  // The order must match the 基 enum, whose values in 飞出表 pick the base that a row's offset is
  // measured from.
  const double 基准[基数] = {0, y0, x0, 悬停, 落到};

  auto t = 卡->create_tween();
  播放关键帧(*t, 卡, 飞出表, 基准);
  auto 我 = weak<卡片系统>();
  auto 卡w = 卡->weak<eng::Control>();
  auto 父w = 原父->weak();
  auto 滚w = 滚 ? 滚->weak<eng::ScrollContainer>() : eng::Weak<eng::ScrollContainer>();
  t->tween_callback([=] {
    // Back in its place, invisible, then the column closes the gap.
    if (!我 || !卡w || !父w) return;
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
      if (!我 || !卡w) return;
      eng::Control* k = 卡w.get();
      // Hidden before its size and opacity are restored, so the card does not flash up in the
      // column.
      k->hide();
      k->set_custom_minimum_size(原最小);
      k->set_mouse_filter(原输入);
      k->set_scale({1, 1});
      k->set_rotation(0);
      k->set_modulate(k->modulate().with_alpha(1));
      k->set_pivot(原轴);
      if (滚w) 滚w->set_scroll(原滚);
      auto& 卡态 = 我->状态().卡片;
      // The name changes lists only at the very end. During the flight a refresh must still show
      // the card, and its entry in _在飞 keeps a second flight from starting.
      auto 在 = std::find(卡态._在飞.begin(), 卡态._在飞.end(), k->name());
      if (在 != 卡态._在飞.end()) {
        卡态._在飞.erase(在);
        卡态._飞走过.insert(k->name());
      } else {
        我->_刷新矿石卡();  // a new life began meanwhile: the card may be back
      }
    });
  });
}
