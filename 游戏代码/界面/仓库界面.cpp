/*
 * Shows four lists as one scrolling grid, with a detail card, a hold-to-reveal gesture and two
 * bulk buttons. 刷新 replaces the lists; _重建 then sizes the grid and _排格 builds or recycles cells
 * for the rows in view. The lists are laid end to end, so a single place number ties together an
 * entry, its cell, its rectangle and the card's anchor. Cells pass their presses to the screen,
 * which leaves the lists alone and emits request signals. A listener may refresh the lists during
 * an emit, so a cell is not touched afterwards. on_ready has to run before 打开, since it finds the
 * panel.
 */
#include "游戏代码/界面/仓库界面.h"

#include <algorithm>
#include <cmath>

#include "engine/core/canvas.h"
#include "engine/core/clock.h"
#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/texture.h"
#include "engine/core/tree.h"
#include "engine/core/tunables.h"
#include "engine/ui/basic.h"
#include "engine/ui/button.h"
#include "engine/ui/containers.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_container.h"
#include "游戏代码/界面/部件/控件.h"
#include "游戏代码/界面/部件/详情卡.h"
#include "游戏代码/界面/返回层.h"
#include "游戏代码/规则/数字格式.h"
#include "游戏代码/规则/金币算术.h"

using eng::Color;
using eng::Ease;
using eng::Prop;
using eng::Trans;
using eng::Vec2;

namespace {

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color 神秘底{0.26f, 0.21f, 0.17f, 1};
constexpr Color 未检灰{0.66f, 0.64f, 0.6f, 1};
constexpr Color 揭晓名色{0.98f, 0.9f, 0.72f, 1};
constexpr Color 未知名色{0.62f, 0.6f, 0.58f, 0.85f};
constexpr Color 神秘提示色{0.45f, 0.78f, 0.88f, 0.9f};

// Not revealed yet, so not its picture: a dark shape ringed in cyan.
constexpr Color 影填{0.1f, 0.13f, 0.16f, 0.86f};
constexpr Color 影边色{0.45f, 0.85f, 0.95f, 0.85f};
constexpr float 影边宽 = 8;
// A cell is filled again as the list scrolls: the shape comes and goes.
void 设剪影(eng::TextureRect& 图, bool 开) {
  // The silhouette is a child of the picture and must stay visible, so the picture hides through
  // its own self modulate and not through modulate.
  图.set_self_modulate(图.self_modulate().with_alpha(开 ? 0 : 1));
  eng::Node* 影 = 图.get_node("剪影");
  // Built the first time a cell needs it, then shown and hidden as the cell is reused.
  if (!影 && 开) {
    // The bare pointer is to the parent that owns this node. The rectangle is read at draw time,
    // so the shape follows a resized cell.
    auto 新 = std::make_unique<eng::CustomDraw>([p = &图](eng::Canvas& cv) {
      if (p->texture()) cv.draw_silhouette(p->texture(), p->drawn_rect(), 影填, 影边色, 影边宽);
    });
    新->set_name("剪影");
    新->set_mouse_filter(eng::MouseFilter::ignore);
    新->set_anchors_preset_full_rect();
    影 = 图.add(std::move(新));
  }
  if (影) 影->set_visible(开);
}

constexpr Color 环底色{1, 1, 1, 0.16f};
constexpr Color 环色{0.45f, 0.9f, 1.0f, 0.95f};
constexpr Color 格边色{0.22f, 0.14f, 0.07f, 1};
constexpr Color 内亮线{1.0f, 0.9f, 0.7f, 0.16f};
constexpr Color 空格底{0.36f, 0.25f, 0.15f, 0.55f};
constexpr Color 空格边{0.22f, 0.14f, 0.07f, 0.5f};
constexpr Color 描边{0.1f, 0.06f, 0.02f, 0.92f};
constexpr Color 钮字{1.0f, 0.98f, 0.9f, 1};
constexpr float 卡边 = 16, 关钮宽 = 110, 钮高 = 46;
constexpr float 卡顶 = 112, 卡边距 = 12;
// The picture's inset inside a cell: room for the badge and the two text lines.
constexpr float 图左 = 20, 图上 = 18, 图右 = 30, 图下 = 62;

std::string 短(int64_t v) { return 数字格式::短(v); }
std::string 乘(int64_t n) { return "×" + std::to_string(n); }

// Linear mix that keeps the alpha of a: 0.2 towards 0.6 at t = 0.25 gives 0.3, and t = 0 leaves a
// unchanged.
Color 混(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a};
}

using 控件::框;

const eng::StyleBox& 绿钮() {
  static const eng::StyleBox s = [] {
    eng::StyleBox b = 框({0.29f, 0.56f, 0.23f, 1}, {0.12f, 0.28f, 0.08f, 1}, 2, 12);
    b.shadow_color = {0, 0, 0, 0.3f};
    b.shadow_size = 4;
    b.shadow_offset = {0, 2};
    return b;
  }();
  return s;
}

// Green, and the same look when disabled: only the text dims.
void 染成动作钮(eng::Button& b) {
  b.set_flat_style(绿钮());
  // Copied after set_flat_style, so the disabled look takes over the green that was just set.
  b.style_disabled = b.style_normal;
  b.color_normal = b.color_hover = b.color_pressed = 钮字;
  b.color_disabled = 钮字.with_alpha(0.45f);
  // No outline: it would not dim with the text of a disabled button.
  b.text_style().outline = 0;
  b.set_focus_mode(eng::FocusMode::none);
}

std::unique_ptr<eng::Label> 字(std::string 名, int 字号, Color 色, int 描边宽 = 3) {
  return 控件::字(std::move(名), 字号, 色, 描边宽, 描边);
}

bool 是按(const eng::InputEvent& e) {
  return e.type == eng::InputType::touch_press || (e.type == eng::InputType::mouse_button &&
                                                   e.button == eng::MouseButton::left && e.pressed);
}
bool 是放(const eng::InputEvent& e) {
  return e.type == eng::InputType::touch_release ||
         (e.type == eng::InputType::mouse_button && e.button == eng::MouseButton::left &&
          !e.pressed);
}

}  // namespace

// ================================================================ cell

仓库格子::仓库格子(仓库界面& 屏, 种类 k) : _屏(屏), _种(k) {
  set_mouse_filter(eng::MouseFilter::stop);
}

void 仓库格子::设底色(Color 底, Color 边, float 边宽) {
  _底 = 底;
  _边 = 边;
  _边宽 = 边宽;
  queue_redraw();
}

// Called for each cell on every scroll step, so an unchanged state returns before it costs a
// redraw. Empty cells have no 体, hence the null check.
void 仓库格子::设在视野(bool on) {
  if (_在视野 == on) return;
  _在视野 = on;
  if (体) 体->set_visible(on);
  queue_redraw();
}

void 仓库格子::draw(eng::Canvas& cv) {
  if (!_在视野) return;
  cv.draw_style_box(local_rect(), 框(_底, _边, _边宽, 12));
  if (_种 == 种类::空) return;
  // A light edge inside the bottom and right borders: the cell reads as raised.
  Vec2 s = size();
  float d = _边宽 + 1.5f;
  cv.draw_line({d + 8, s.y - d}, {s.x - d - 4, s.y - d}, 内亮线, 1.5f);
  cv.draw_line({s.x - d, d + 8}, {s.x - d, s.y - d - 4}, 内亮线, 1.5f);
}

void 仓库格子::gui_input(const eng::InputEvent& e) {
  // One physical press arrives as both kinds; the synthesised twin is dropped.
  if (e.emulated || !e.is_pointer()) return;
  accept_event();
  // A closing warehouse still lies over the screen but answers no tap.
  if (_种 == 种类::空 || is_queued_for_deletion() || !_屏.开着()) return;
  bool 按 = 是按(e), 放 = 是放(e);
  // The tap recogniser gets each pointer event that comes this far, moves included, and its answer
  // is taken before the dispatch, because the dispatch may free this cell.
  bool 点 = _点按.处理(e);
  // Any of these may rebuild the grid and free this cell: nothing after them.
  if (按) {
    _屏._on_格子_按下(this);
  } else if (放) {
    if (点)
      _屏._on_格子_点按(this);
    else
      _屏._on_格子_松开(this);
  }
}

void 仓库格子::cancel_press() {
  // _填格 calls this too, so a tap begun on one entry cannot finish on the entry that replaces it in
  // the same cell.
  _点按 = {};
  _屏._on_格子_取消(this);
}

// ================================================================ ring

仓库蓄力环::仓库蓄力环() {
  set_mouse_filter(eng::MouseFilter::ignore);
  // A full line width is left outside the radius on each side, so the stroke is not cut off. The
  // pivot sits at the centre so the scale tweens in _停蓄 grow and shrink the ring in place.
  float 边 = (仓库界面::环半径 + 仓库界面::环线宽) * 2;
  set_size({边, 边});
  set_pivot({边 * 0.5f, 边 * 0.5f});
}

void 仓库蓄力环::设进度(float p) {
  _进度 = std::clamp(p, 0.f, 1.f);
  queue_redraw();
}

void 仓库蓄力环::draw(eng::Canvas& cv) {
  constexpr float r = 仓库界面::环半径, w = 仓库界面::环线宽;
  // With y pointing down, minus a quarter turn is the top of the circle and a growing angle runs
  // clockwise.
  constexpr float 上 = static_cast<float>(-eng::kPi / 2);
  constexpr float 圈 = static_cast<float>(2 * eng::kPi);
  Vec2 c = size() * 0.5f;
  cv.draw_arc(c, r, 0, 圈, 64, 环底色, w);
  if (_进度 > 0.001f) {
    // The count follows the length of the arc to keep the curve equally smooth: a quarter gives
    // 17, the full ring 65.
    int 段 = std::max(2, static_cast<int>(std::ceil(64 * _进度)) + 1);
    cv.draw_arc(c, r, 上, 上 + 圈 * _进度, 段, 环色, w);
  }
}

// ================================================================ screen

仓库界面::仓库界面() = default;
仓库界面::~仓库界面() = default;

void 仓库界面::_读调校() {
  eng::TunableReader 调(tunables(), "仓库界面");
  调.read("格宽", _调.格宽);
  调.read("格高", _调.格高);
  调.read("格列数", _调.格列数);
  调.read("格行数", _调.格行数);
  调.read("格间距", _调.格间距);
  调.read("卡片宽", _调.卡片宽);
  调.read("卡片间距", _调.卡片间距);
  调.read("格子留名字", _调.格子留名字);
  调.read("品质染色", _调.品质染色);
  调.read("选中染色", _调.选中染色);
  auto 色 = [&](std::string_view 键, Color& c) {
    // A colour key that is absent leaves the value already in _调; a value that is present but not
    // a colour is reported.
    const eng::Json* v = 调.raw(键);
    if (v && !eng::json_color(*v, c))
      eng::log::warn("[仓库] 调校「" + std::string(键) + "」不是颜色");
  };
  色("格底色", _调.格底色);
  色("选中边色", _调.选中边色);
  色("字色", _调.字色);
  色("暗字色", _调.暗字色);
  // The column count is a divisor in _位框, _重建 and _排格, so it must not be 0. Zero rows are allowed:
  // the grid is then as long as the held entries need.
  _调.格列数 = std::max(_调.格列数, 1);
  _调.格行数 = std::max(_调.格行数, 0);
}

void 仓库界面::on_ready() {
  // Read first, because the labels and the card built below take their colours and sizes from _调.
  _读调校();
  _面板 = get<eng::Control>("面板");
  if (!_面板) {
    eng::log::warn("[仓库] 没找到「面板」，仓库画在整屏上");
    _面板 = this;
  }
  // The rest position that holds, shakes and closing return the panel to. Moving the panel later
  // without updating this is undone by the next hold or close.
  _面板原位 = _面板->position();
  _滚动 = get<eng::ScrollContainer>("面板/滚动");
  _网格 = get<eng::Control>("面板/滚动/边距/格子父控件");
  if (!_网格) eng::log::warn("[仓库] 没找到「面板/滚动/边距/格子父控件」，仓库里不会列出任何东西");
  if (_网格) _网格->resized_signal.connect(this, [this] { _排格(false); });
  if (_滚动) {
    _滚动->set_mouse_filter(eng::MouseFilter::stop);
    _滚动->gui_input_signal.connect(this, [this](const eng::InputEvent& e) { _on_网格_输入(e); });
    // A scroll brings other rows into view, and the card is placed again because the cell it
    // points at has moved.
    _滚动->scroll_changed.connect(this, [this](int) {
      _排格(false);
      if (卡片开着()) _卡->放();
    });
    _滚动->resized_signal.connect(this, [this] { _排格(false); });
  }
  if (auto* 关 = get<eng::Button>("面板/顶栏/关闭")) 关->pressed.connect(this, [this] { 关闭(); });
  if (eng::SceneTree* t = tree()) {
    t->add_back_layer(
        this, 返回层::仓库, [this] { return 开着(); }, [this] { 关闭(); });
    // While a card is up both conditions hold, so the 返回层 values are what tells the two layers
    // apart.
    t->add_back_layer(
        this, 返回层::详情卡, [this] { return 开着() && 卡片开着(); }, [this] { _收卡片(); });
  }
  if (auto* 遮 = get<eng::Control>("遮罩")) {
    遮->set_mouse_filter(eng::MouseFilter::stop);
    遮->gui_input_signal.connect(this, [this](const eng::InputEvent& e) {
      if (_遮罩点按.处理(e)) 关闭();
    });
  }
  _卖钮 = get<eng::Button>("面板/底栏/一键卖出");
  _鉴钮 = get<eng::Button>("面板/底栏/一键鉴定");
  if (_卖钮) {
    染成动作钮(*_卖钮);
    _卖钮->pressed.connect(this, [this] {
      // The button can still be on screen while the closing animation runs, and must not start a
      // sale then.
      if (!开着()) return;
      // Hidden before the emit: the card may be showing an entry that the sale removes.
      _藏卡片();
      请求一键卖出.emit();
    });
  }
  if (_鉴钮) {
    染成动作钮(*_鉴钮);
    _鉴钮->pressed.connect(this, [this] {
      if (!开着()) return;
      _藏卡片();
      请求一键鉴定.emit();
    });
  }

  auto 空 = 字("空提示", 24, _调.暗字色);
  空->set_text(std::string(空提示));
  空->set_h_align(eng::HAlign::center);
  空->set_v_align(eng::VAlign::center);
  空->set_autowrap(true);
  空->set_rect({40, 0, _面板->size().x - 80, _面板->size().y});
  空->hide();
  _空字 = _面板->add(std::move(空));

  _建卡片();
  // Hidden before the first 刷新, so _排格 finds the screen invisible and builds no cells.
  hide();
  // Puts empty lists in place, so anything handed over before on_ready is dropped here; real lists
  // have to come afterwards.
  刷新({}, {});
}

// ---------------------------------------------------------------- lists and the grid

void 仓库界面::刷新(std::vector<仓库道具> 道具, std::vector<仓库杂物> 杂物,
                    std::vector<仓库宝藏> 宝藏, std::vector<仓库神秘物品> 神秘, 仓库图表 图表) {
  _道具 = std::move(道具);
  _杂物 = std::move(杂物);
  _宝藏 = std::move(宝藏);
  _神秘 = std::move(神秘);
  _图表 = std::move(图表);
  // Runs after all the lists are in place, because _位种 counts a place through each of them in
  // turn.
  _重建();
  _刷按钮();
}

void 仓库界面::刷新神秘(std::vector<仓库神秘物品> 神秘) {
  // The two buttons sum junk and treasures only: they stay as they are.
  _神秘 = std::move(神秘);
  // Mystery items come first in the grid, so one more or one fewer shifts the place of everything
  // behind them; that takes a full rebuild.
  _重建();
}

std::vector<仓库格子*> 仓库界面::格子() const { return _格们; }

// Walks the lists in display order, taking off each length. With 2 mystery items, 3 tools and 4
// pieces of junk, place 6 becomes 4, then 1, which is junk. _填格 and _找位 count in the same order
// and must change together with this.
仓库格子::种类 仓库界面::_位种(int 位) const {
  using K = 仓库格子::种类;
  size_t i = static_cast<size_t>(位);
  if (i < _神秘.size()) return K::神秘;
  i -= _神秘.size();
  if (i < _道具.size()) return K::道具;
  i -= _道具.size();
  if (i < _杂物.size()) return K::杂物;
  i -= _杂物.size();
  return i < _宝藏.size() ? K::宝藏 : K::空;
}

// Reads the column tables that _排格 fills, so it needs one layout to have run. With 5 columns,
// place 7 is column 2 of row 1.
eng::Rect2 仓库界面::_位框(int 位) const {
  int 列 = 位 % _调.格列数, 行 = 位 / _调.格列数;
  float 高 = static_cast<float>(_调.格高), 间 = static_cast<float>(_调.格间距);
  return {static_cast<float>(_列左[static_cast<size_t>(列)]), std::round(行 * (高 + 间)),
          static_cast<float>(_列宽[static_cast<size_t>(列)]), 高};
}

void 仓库界面::_重建() {
  // After a refresh the card's place may belong to another entry, so the card goes before the
  // places are counted again.
  _藏卡片();
  _标选中 = false;
  // Ends a hold without the ring's fade. The picture is restored while _蓄 still points at it, and
  // the refill below hides the ring.
  if (_蓄.格) {
    _还原蓄力图();
    _蓄 = {};
    set_process(false);
  }
  bool 全空 = _道具.empty() && _杂物.empty() && _宝藏.empty() && _神秘.empty();
  if (_空字) _空字->set_visible(全空);
  if (!_网格) return;
  size_t 有 = _神秘.size() + _道具.size() + _杂物.size() + _宝藏.size();
  size_t 列数 = static_cast<size_t>(_调.格列数);
  size_t 要 = 列数 * static_cast<size_t>(_调.格行数);
  // Adds whole rows until everything fits: 20 places for 23 entries in 5 columns are 3 short,
  // which rounds up to 5 more, so 25.
  if (要 < 有) 要 += (有 - 要 + 列数 - 1) / 列数 * 列数;
  _格数 = static_cast<int>(std::min<size_t>(要, 1 << 30));
  int 行数 = (_格数 + _调.格列数 - 1) / _调.格列数;
  float 高 = static_cast<float>(_调.格高), 间 = static_cast<float>(_调.格间距);
  // A gap lies between rows but not after the last one: 3 rows of 100 with a gap of 10 need 320.
  _网格->set_custom_minimum_size(
      {static_cast<float>(_调.格宽 * _调.格列数 + _调.格间距 * (_调.格列数 - 1)),
       行数 > 0 ? 行数 * 高 + (行数 - 1) * 间 : 0});

  // Laid out now, parents first: a card asked for right after this refresh
  // is placed beside its cell's final rectangle.
  std::vector<eng::Container*> 链;
  for (eng::Node* n = _网格; n; n = n->parent()) {
    if (auto* c = dynamic_cast<eng::Container*>(n)) 链.push_back(c);
    if (n == _滚动) break;
  }
  for (auto it = 链.rbegin(); it != 链.rend(); ++it) (*it)->layout_now();
  _排格(true);
}

void 仓库界面::_收起全部格() {
  // A cell whose press asked for this may still be running its handler: it
  // leaves at the end of the frame.
  for (auto* 组 : {&_格们, &_备用}) {
    for (仓库格子* g : *组) {
      g->hide();
      g->queue_free();
    }
    // Emptied at once, so a later layout cannot pick up a cell that is waiting to be freed.
    组->clear();
  }
}

// Keeps _格们 equal to one unbroken run of places, in order; _卡的格 indexes by that. 全填 is for changed
// data and refills the cells that stay. Without it, as on a scroll or resize, those are just moved
// to their rectangles.
void 仓库界面::_排格(bool 全填) {
  if (!_网格) return;
  // No cells exist while the warehouse is hidden, which is why 打开 calls show before it calls this.
  if (!visible() || _格数 == 0) {
    _收起全部格();
    return;
  }
  // Columns as a grid container would stretch them: whole pixels, the
  // remainder to the first ones, never under the cell's width.
  const int 列数 = _调.格列数;
  const double 间 = _调.格间距, 行高 = _调.格高 + _调.格间距;
  double 余 =
      std::max(0.0, static_cast<double>(_网格->size().x) - 列数 * _调.格宽 - (列数 - 1) * 间);
  // For 3 columns of 100 with gaps of 10 in a grid 342 wide, 22 px are spare: 7 each and 1 left
  // over. The widths become 108, 107 and 107, starting at 0, 118 and 235.
  double 每 = std::floor(余 / 列数), 剩 = 余 - 每 * 列数;
  _列左.assign(static_cast<size_t>(列数), 0);
  _列宽.assign(static_cast<size_t>(列数), 0);
  double x = 0;
  for (size_t c = 0; c < _列宽.size(); ++c) {
    double 多 = 剩 >= 1 ? 1 : 0;
    剩 -= 多;
    _列宽[c] = _调.格宽 + 每 + 多;
    _列左[c] = std::round(x);
    x += _列宽[c] + 间;
  }

  // What the scroll area shows, in the grid's coordinates.
  double 顶 = 0, 底 = 0;
  if (_滚动) {
    Vec2 a = _网格->to_local(_滚动->to_global({0, 0}));
    Vec2 b = _网格->to_local(_滚动->to_global(_滚动->size()));
    顶 = std::min(a.y, b.y);
    底 = std::max(a.y, b.y);
    // An offset past the end is pulled back by the coming layout.
    if (int 过 = _滚动->scroll() - _滚动->max_scroll(); 过 > 0) {
      // For example, with a scroll of 340 and a maximum of 300 the window moves up by 40, to the
      // rows that will show once the offset is corrected.
      顶 -= 过;
      底 -= 过;
    }
  } else {
    底 = _网格->size().y;
  }
  int 行数 = (_格数 + 列数 - 1) / 列数;
  // One spare row on either side. With a row step of 100 and a window from 250 to 600, 首行 is 1 and
  // 末行 is 8, so rows 1 to 7 get cells. 末行 is exclusive and never below 首行, so the run cannot have
  // a negative length.
  int 首行 = std::clamp(static_cast<int>(std::floor(顶 / 行高)) - 1, 0, 行数);
  int 末行 = std::clamp(static_cast<int>(std::floor(底 / 行高)) + 2, 首行, 行数);
  int 首 = 首行 * 列数, 末 = std::min(末行 * 列数, _格数);

  // Cells leaving their place (out of view, or of another kind after a
  // refresh) are handed to the places without one.
  std::vector<仓库格子*> 闲[5];
  for (仓库格子* g : _备用) 闲[static_cast<int>(g->kind())].push_back(g);
  _备用.clear();
  std::vector<仓库格子*> 新(static_cast<size_t>(末 - 首), nullptr);
  for (仓库格子* g : _格们) {
    // A cell that keeps its place and kind is kept as the same object, so a press or hold on it
    // survives a scroll that leaves it in range.
    if (g->位 >= 首 && g->位 < 末 && g->kind() == _位种(g->位)) {
      新[static_cast<size_t>(g->位 - 首)] = g;
      if (全填)
        _填格(g, g->位);
      else
        g->set_rect(_位框(g->位));
      continue;
    }
    // The held cell is about to be hidden or given to another entry, so the hold must let go of
    // its picture and ring first.
    if (_蓄.格 == g) _停蓄(false);
    闲[static_cast<int>(g->kind())].push_back(g);
  }
  for (int 位 = 首; 位 < 末; ++位) {
    仓库格子*& g = 新[static_cast<size_t>(位 - 首)];
    if (g) continue;
    // Reuse stays within one kind, because _加格 gives the kinds different children.
    auto& 池 = 闲[static_cast<int>(_位种(位))];
    if (!池.empty()) {
      g = 池.back();
      池.pop_back();
    } else {
      g = _加格(_位种(位));
    }
    // Needed even when 全填 is false: a recycled cell still carries the texts and picture of its
    // former entry.
    _填格(g, 位);
  }
  // Two rows of each kind in view kept aside: the rows in view change by
  // one as it scrolls.
  bool 在用[5] = {};
  for (仓库格子* g : 新) 在用[static_cast<int>(g->kind())] = true;
  for (int k = 0; k < 5; ++k)
    for (size_t i = 0; i < 闲[k].size(); ++i) {
      仓库格子* g = 闲[k][i];
      g->hide();
      if (在用[k] && i < static_cast<size_t>(列数) * 2) {
        // Matches no place, so the next _填格 treats the cell as moved and clears a leftover flash.
        g->位 = -1;
        _备用.push_back(g);
      } else {
        g->queue_free();
      }
    }
  _格们 = std::move(新);

  // Cells the scroll area does not show draw nothing: the margin rows are
  // there only so that a scroll finds them ready.
  for (仓库格子* g : _格们) {
    eng::Rect2 r = _位框(g->位);
    g->设在视野(r.end().y > 顶 - 40 && r.pos.y < 底 + 40);
  }
}

void 仓库界面::_填格(仓库格子* g, int 位) {
  using K = 仓库格子::种类;
  // The reveal flash tints the whole cell. A cell refilled at the same place keeps it, so the
  // flash outlives the refresh a reveal may cause; a moved cell must not carry it to another
  // entry.
  bool 挪了 = g->位 != 位;
  g->位 = 位;
  g->cancel_press();
  g->set_rect(_位框(位));
  if (挪了) g->set_modulate(kWhite);
  g->名字.clear();
  g->序号 = -1;
  g->已揭晓 = false;
  g->染色 = {};
  g->有染色 = false;
  auto 图 = [g](const std::string& 贴图) {
    // An empty path clears the picture explicitly, or a recycled cell would go on showing the
    // previous one.
    if (贴图.empty())
      g->图->set_texture({});
    else
      g->图->set_texture_path(贴图);
  };
  size_t i = static_cast<size_t>(位);
  if (g->kind() == K::神秘) {
    const 仓库神秘物品& m = _神秘[i];
    std::string 贴图 = m.贴图;
    if (贴图.empty())
      if (auto it = _图表.find(m.名字); it != _图表.end()) 贴图 = it->second;
    图(贴图);
    // Holds the real name even while the label shows question marks: the reveal and decrypt
    // requests are sent with it.
    g->名字 = m.名字;
    g->已揭晓 = m.已揭晓;
    设剪影(*g->图, !m.已揭晓);
    g->名字行->set_text(m.已揭晓 ? m.名字 : std::string("？？？"));
    g->名字行->set_font_color(m.已揭晓 ? 揭晓名色 : 未知名色);
    g->提示行->set_text(!m.已揭晓 ? "长按检查" : m.已解开 ? "已解开" : "点一下解密");
    g->提示行->set_font_color(神秘提示色);
    // A count of 0 or less is still shown as ×1.
    g->角标->set_text(乘(std::max(m.件数, 1)));
    if (_蓄.环 != g->环) {
      // A fade from an earlier hold may have left the ring visible, shrunk or transparent; it
      // starts over for this entry.
      g->环->hide();
      g->环->set_scale({1, 1});
      g->环->set_modulate(kWhite);
    }
  }
  // The subtractions run for every kind, so i may wrap for kinds handled earlier. It is read
  // solely under the matching kind test, where it is a valid index.
  i -= _神秘.size();
  if (g->kind() == K::道具) {
    const 仓库道具& d = _道具[i];
    图(d.贴图);
    g->名字 = d.名字;
    g->名字行->set_text(d.名字);
    g->名字行->set_font_color(_调.字色);
    g->提示行->set_text(d.用法);
    g->提示行->set_font_color(_调.暗字色);
    g->角标->set_text(乘(d.数量));
    g->角标->set_font_color(_调.字色);
  }
  i -= _道具.size();
  if (g->kind() == K::杂物) {
    const 仓库杂物& z = _杂物[i];
    图(z.贴图);
    g->名字 = z.名字;
    g->名字行->set_text(z.名字);
    g->名字行->set_font_color(z.颜色.with_alpha(1));
    g->染色 = z.颜色;
    g->有染色 = true;
    g->提示行->set_text(z.品质);
    g->提示行->set_font_color(_调.暗字色);
    g->角标->set_text(乘(z.数量));
    g->角标->set_font_color(_调.字色);
  }
  i -= _杂物.size();
  if (g->kind() == K::宝藏) {
    const 仓库宝藏& b = _宝藏[i];
    图(b.贴图);
    g->序号 = b.序号;
    g->名字 = b.名字;
    // Until the piece is checked its own colour is withheld, since it would hint at the result;
    // the grey is used for both the name and the cell tint.
    Color 色 = b.已检查 ? b.颜色.with_alpha(1) : 未检灰;
    g->名字行->set_text(b.名字);
    g->名字行->set_font_color(色);
    g->染色 = 色;
    g->有染色 = true;
    g->提示行->set_text(b.已检查 ? b.成色 : std::string("未检查"));
    g->提示行->set_font_color(_调.暗字色);
    g->角标->set_text(b.已检查 ? std::to_string(b.价) : std::string("？"));
    g->角标->set_font_color(b.已检查 ? _调.字色 : _调.暗字色);
  }
  g->show();
  // Comes last because the background depends on the tint set above.
  _刷底色(g);
}

仓库格子* 仓库界面::_加格(仓库格子::种类 k) {
  auto g = std::make_unique<仓库格子>(*this, k);
  Vec2 最小{static_cast<float>(_调.格宽), static_cast<float>(_调.格高)};
  g->set_size(最小);
  g->set_name(k == 仓库格子::种类::空 ? "空" : "格");
  // An empty cell gets no children at all, so its child pointers stay null and the layout below
  // has to test them.
  if (k != 仓库格子::种类::空) {
    // Sized with the cell: the cell stretches to the row after it is added.
    auto 体 = std::make_unique<eng::Control>();
    体->set_name("体");
    体->set_mouse_filter(eng::MouseFilter::ignore);
    g->体 = g->add(std::move(体));
    auto 图 = std::make_unique<eng::TextureRect>();
    图->set_name("图");
    图->set_stretch_mode(eng::StretchMode::keep_aspect_centered);
    图->set_mouse_filter(eng::MouseFilter::ignore);
    g->图 = g->体->add(std::move(图));
    if (k == 仓库格子::种类::神秘) {
      auto 环 = std::make_unique<仓库蓄力环>();
      环->set_name("环");
      环->hide();
      g->环 = g->体->add(std::move(环));
    }
    auto 名 = 字("名字", 20, _调.字色);
    名->set_h_align(eng::HAlign::center);
    名->set_visible(_调.格子留名字);
    g->名字行 = g->体->add(std::move(名));
    auto 提 = 字("提示", 16, _调.暗字色);
    提->set_h_align(eng::HAlign::center);
    g->提示行 = g->体->add(std::move(提));
    auto 角 = 字("角标", 21, _调.字色);
    角->set_h_align(eng::HAlign::right);
    g->角标 = g->体->add(std::move(角));
  }
  // The grid owns the cell from here on; what is kept and returned is a bare pointer.
  仓库格子* 格 = _网格->add(std::move(g));
  auto 排 = [格] {
    Vec2 s = 格->size();
    if (格->体) 格->体->set_size(s);
    if (格->图) {
      格->图->set_rect({图左, 图上, s.x - 图左 - 图右, s.y - 图上 - 图下});
      格->图->set_pivot(格->图->size() * 0.5f);
    }
    if (格->名字行) 格->名字行->set_rect({6, s.y - 58, s.x - 12, 28});
    if (格->提示行) 格->提示行->set_rect({6, s.y - 31, s.x - 12, 22});
    if (格->角标) 格->角标->set_rect({s.x * 0.4f, 6, s.x * 0.6f - 10, 28});
    if (格->环) {
      格->环->set_position(s * 0.5f - 格->环->size() * 0.5f);
    }
  };
  // Run once by hand for the starting size, then again at each resize, as columns can be stretched
  // wider than 格宽.
  排();
  格->resized_signal.connect(格, 排);
  return 格;
}

void 仓库界面::_刷底色(仓库格子* g) {
  using K = 仓库格子::种类;
  if (g->kind() == K::空) {
    g->设底色(空格底, 空格边, 2);
    return;
  }
  if (g->kind() == K::神秘) {
    g->设底色(神秘底, 格边色, 3);
    return;
  }
  Color 底 = _调.格底色;
  Color 边 = 格边色;
  // The quality tint goes in first and the selection is mixed over it, so a selected cell still
  // shows some of its quality colour.
  if (g->有染色) 底 = 混(底, g->染色, static_cast<float>(_调.品质染色));
  if (g == 选中格()) {
    底 = 混(底, _调.选中边色, static_cast<float>(_调.选中染色));
    边 = _调.选中边色;
  }
  g->设底色(底, 边, 3);
}

void 仓库界面::_刷按钮() {
  // Summed as the sale sums them: saturating at the coin cap, and only what
  // the sale takes (an appraised piece priced 0 is not sold).
  int64_t 总价 = 0, 件数 = 0, 未检 = 0;
  // For example, 3 pieces of junk at 20, a checked treasure at 50, one at 0 and one unchecked give
  // a total of 110 for 4 items, with 1 left to appraise.
  for (const 仓库杂物& z : _杂物) {
    总价 = 金币算术::相加(总价, 金币算术::相乘(z.单价, z.数量));
    件数 = 金币算术::相加(件数, z.数量);
  }
  for (const 仓库宝藏& b : _宝藏) {
    if (!b.已检查) {
      ++未检;
    } else if (b.价 > 0) {
      总价 = 金币算术::相加(总价, b.价);
      ++件数;
    }
  }
  if (_卖钮) {
    // Goes by the total and not by the count: junk with a unit price of 0 leaves the button
    // disabled.
    _卖钮->set_disabled(总价 <= 0);
    _卖钮->set_text(总价 <= 0 ? std::string("一键卖出")
                              : "一键卖出 " + std::to_string(件数) + " 件 · +" + 短(总价));
  }
  if (_鉴钮) {
    _鉴钮->set_disabled(未检 == 0);
    _鉴钮->set_text(未检 == 0 ? std::string("一键鉴定")
                              : "一键鉴定 " + std::to_string(未检) + " 件");
  }
}

// ---------------------------------------------------------------- presses and taps

void 仓库界面::_on_格子_按下(仓库格子* g) {
  using K = 仓库格子::种类;
  if (g->kind() == K::道具) {
    auto it = std::find_if(_道具.begin(), _道具.end(),
                           [&](const 仓库道具& d) { return d.名字 == g->名字; });
    if (it == _道具.end()) return;
    // Tools act on the press and not on the release, so a drag can start with the pointer still
    // down. Dragging out wins when both flags are set.
    if (it->能拖出)
      请求拖出.emit(it->名字, g->to_global(g->size() * 0.5f));
    else if (it->能使用)
      请求使用.emit(it->名字);
  } else if (g->kind() == K::神秘) {
    // The name is sent as a copy, because a listener may refresh the lists and so rewrite or free
    // this cell.
    if (g->已揭晓)
      请求解密.emit(std::string(g->名字));
    else
      _起蓄(g);
  }
}

void 仓库界面::_on_格子_松开(仓库格子* g) {
  if (_蓄.格 == g) _停蓄(false);
}

void 仓库界面::_on_格子_取消(仓库格子* g) {
  if (_蓄.格 == g) _停蓄(false);
}

void 仓库界面::_on_格子_点按(仓库格子* g) {
  using K = 仓库格子::种类;
  // The press on an unrevealed item started a hold, and a quick tap ends it unfinished, with no
  // card.
  if (_蓄.格 == g) {
    _停蓄(false);
    return;
  }
  卡种 k = 卡种::无;
  switch (g->kind()) {
    case K::道具: {
      auto it = std::find_if(_道具.begin(), _道具.end(),
                             [&](const 仓库道具& d) { return d.名字 == g->名字; });
      // Those acted on at the press have no card.
      if (it == _道具.end() || it->能拖出 || it->能使用) return;
      k = 卡种::道具;
      break;
    }
    case K::杂物:
      k = 卡种::杂物;
      break;
    case K::宝藏:
      k = 卡种::宝藏;
      break;
    default:
      return;
  }
  // A second tap on the same entry closes its card. Treasures are compared by 序号, the key used to
  // find them elsewhere, and the other kinds by name.
  bool 同一个 =
      卡片开着() && _卡种 == k && (k == 卡种::宝藏 ? _卡序号 == g->序号 : _卡名 == g->名字);
  if (同一个)
    _收卡片();
  else
    _开卡片(k, g->名字, g->序号);
}

void 仓库界面::_on_网格_输入(const eng::InputEvent& e) {
  if (e.emulated || !e.is_pointer()) return;
  // Cells stop their own events: whatever arrives here fell between them.
  if (_网格点按.处理(e) && 卡片开着()) _收卡片();
}

// ---------------------------------------------------------------- the detail card

void 仓库界面::_建卡片() {
  auto 层 = std::make_unique<eng::Control>();
  层->set_name("卡片层");
  // The layer covers the whole panel, so it lets the pointer through to the grid around the card.
  层->set_mouse_filter(eng::MouseFilter::ignore);
  层->set_rect(_面板->local_rect());
  _卡层 = _面板->add(std::move(层));

  const float W = static_cast<float>(_调.卡片宽);
  auto 卡 = std::make_unique<详情卡>(
      详情卡::样子{.宽 = W, .底透明 = 1, .影浓 = 0.55f, .知道字色 = 钮字},
      详情卡::版位{.顶 = 卡顶, .边距 = 卡边距, .间距 = static_cast<float>(_调.卡片间距)},
      详情卡::放不下::挡得少的一边);
  _卡 = _卡层->add(std::move(卡));
  // Beside its place in the grid, whether or not a cell is there now.
  _卡->锚 = [this]() -> std::optional<详情卡::锚区> {
    // There is no anchor without a remembered place, past the end of the grid, or before the first
    // layout has filled the column tables.
    if (_卡位 < 0 || _卡位 >= _格数 || !_网格 || _列左.empty()) return std::nullopt;
    eng::Rect2 r = _位框(_卡位);
    return 详情卡::锚区{_面板->to_local(_网格->to_global(r.pos)),
                        _面板->to_local(_网格->to_global(r.end()))};
  };
  // The first signal just removes the highlight; the entry is forgotten on the second, so the card
  // keeps its content and anchor in between.
  _卡->要收起.connect(this, [this] { _标选(false); });
  _卡->藏了.connect(this, [this] { _忘卡片(); });

  auto 图 = std::make_unique<eng::TextureRect>();
  图->set_name("图");
  图->set_stretch_mode(eng::StretchMode::keep_aspect_centered);
  图->set_mouse_filter(eng::MouseFilter::ignore);
  图->set_rect({卡边, 卡边, 52, 52});
  _卡图 = _卡->add(std::move(图));
  auto 名 = 字("名字", 24, _调.字色);
  名->set_rect({80, 12, W - 80 - 卡边, 32});
  _卡名字 = _卡->add(std::move(名));
  auto 小 = 字("小字", 16, _调.暗字色, 0);
  小->set_rect({80, 46, W - 80 - 卡边, 22});
  _卡小 = _卡->add(std::move(小));
  auto 中 = 字("中行", 18, _调.字色, 0);
  中->set_h_align(eng::HAlign::center);
  中->set_autowrap(true);
  _卡中 = _卡->add(std::move(中));
  auto 钱 = 字("钱行", 20, _调.选中边色, 0);
  钱->set_h_align(eng::HAlign::center);
  钱->set_autowrap(true);
  _卡钱 = _卡->add(std::move(钱));

  auto 钮 = std::make_unique<eng::Button>();
  钮->set_name("操作");
  钮->set_font_size(20);
  染成动作钮(*钮);
  钮->pressed.connect(this, [this] {
    if (!卡片开着()) return;
    if (_卡种 == 卡种::杂物) {
      请求卖出多件.emit(std::vector<std::string>{_卡名});
    } else if (_卡种 == 卡种::宝藏) {
      // Looked up again at the press: a treasure that has left the list is ignored, and the
      // request follows its present state, not the button's text.
      auto it = std::find_if(_宝藏.begin(), _宝藏.end(),
                             [&](const 仓库宝藏& b) { return b.序号 == _卡序号; });
      if (it == _宝藏.end()) return;
      if (it->已检查)
        请求卖出宝藏.emit(it->序号);
      else
        请求检查宝藏.emit(it->序号);
    }
  });
  _操作钮 = _卡->add(std::move(钮));
  _知道钮 = _卡->加知道钮();
}

eng::Label* 仓库界面::卡片字(std::string_view 名) const {
  return _卡 ? _卡->get<eng::Label>(名) : nullptr;
}

bool 仓库界面::卡片开着() const { return _卡 && _卡->开着(); }

// The reverse of _位种: with 2 mystery items and 3 tools, the second piece of junk is 2 + 3 + 1 =
// place 6. Gives -1 when the entry is no longer listed.
int 仓库界面::_找位(卡种 k, std::string_view 名, int 序号) const {
  auto 在 = [](const auto& 单, auto 是) {
    auto it = std::find_if(单.begin(), 单.end(), 是);
    return it == 单.end() ? -1 : static_cast<int>(it - 单.begin());
  };
  int 前 = static_cast<int>(_神秘.size()), i = -1;
  switch (k) {
    case 卡种::道具:
      i = 在(_道具, [&](const 仓库道具& d) { return d.名字 == 名; });
      break;
    case 卡种::杂物:
      前 += static_cast<int>(_道具.size());
      i = 在(_杂物, [&](const 仓库杂物& z) { return z.名字 == 名; });
      break;
    case 卡种::宝藏:
      前 += static_cast<int>(_道具.size() + _杂物.size());
      i = 在(_宝藏, [&](const 仓库宝藏& b) { return b.序号 == 序号; });
      break;
    case 卡种::无:
      break;
  }
  return i < 0 ? -1 : 前 + i;
}

仓库格子* 仓库界面::_卡的格() const {
  // Null is a normal answer, since the card's place may be scrolled out of the built rows. If
  // those start at place 10, place 12 is the cell at index 2.
  if (_卡位 < 0 || _格们.empty()) return nullptr;
  int 首 = _格们.front()->位;
  if (_卡位 < 首 || _卡位 - 首 >= static_cast<int>(_格们.size())) return nullptr;
  return _格们[static_cast<size_t>(_卡位 - 首)];
}

void 仓库界面::_标选(bool on) {
  if (_标选中 == on) return;
  _标选中 = on;
  if (仓库格子* g = _卡的格()) _刷底色(g);
}

void 仓库界面::_开卡片(卡种 k, std::string 名, int 序号) {
  // Must come before _卡位 changes, or the old cell would keep its highlight.
  _标选(false);
  _卡种 = k;
  _卡名 = std::move(名);
  _卡序号 = 序号;
  _卡位 = _找位(k, _卡名, 序号);
  if (!_填卡片()) {
    // Not in the lists any more: nothing to show.
    _藏卡片();
    return;
  }
  if (k != 卡种::道具) _标选(true);
  _卡->弹出();
  // The card may come back with 卖出 where 检查 was just tapped.
  _操作钮->hold_taps();
}

bool 仓库界面::_填卡片() {
  const float W = static_cast<float>(_调.卡片宽);
  std::string 图, 名, 小, 中, 钱, 钮;
  Color 名色 = _调.字色, 钱色 = _调.选中边色;
  switch (_卡种) {
    case 卡种::道具: {
      auto it = std::find_if(_道具.begin(), _道具.end(),
                             [&](const 仓库道具& d) { return d.名字 == _卡名; });
      // Returns before any widget is touched, so a failed lookup leaves the card as it was.
      if (it == _道具.end()) return false;
      图 = it->贴图;
      名 = it->名字;
      小 = it->用法;
      中 = "背包里放着 " + 乘(it->数量);
      钱 = it->介绍;
      钱色 = _调.暗字色;
      break;
    }
    case 卡种::杂物: {
      auto it = std::find_if(_杂物.begin(), _杂物.end(),
                             [&](const 仓库杂物& z) { return z.名字 == _卡名; });
      if (it == _杂物.end()) return false;
      // The saturating product, as in _刷按钮, so the card and the bulk button agree at the coin cap.
      int64_t 和 = 金币算术::相乘(it->单价, it->数量);
      图 = it->贴图;
      名 = it->名字;
      名色 = it->颜色.with_alpha(1);
      小 = it->品质 + " · 一件 " + std::to_string(it->单价) + " 金币";
      中 = "仓库里堆着 " + 乘(it->数量);
      钱 = "全卖掉能换 " + std::to_string(和) + " 金币";
      钮 = "卖出 · +" + std::to_string(和);
      break;
    }
    case 卡种::宝藏: {
      auto it = std::find_if(_宝藏.begin(), _宝藏.end(),
                             [&](const 仓库宝藏& b) { return b.序号 == _卡序号; });
      if (it == _宝藏.end()) return false;
      图 = it->贴图;
      名 = it->名字;
      if (it->已检查) {
        名色 = it->颜色.with_alpha(1);
        小 = it->成色 + " · 值 " + std::to_string(it->价) + " 金币";
        中 = "这件已经检查过了";
        钱 = "卖出能换 " + std::to_string(it->价) + " 金币";
        钮 = "卖出 · +" + std::to_string(it->价);
      } else {
        名色 = 未检灰;
        小 = "成色、价钱都还不知道";
        中 = "老物件得亲手看过才算数";
        钱 = "按「检查」当场开出来";
        钱色 = _调.暗字色;
        钮 = "检查";
      }
      break;
    }
    case 卡种::无:
      return false;
  }
  if (图.empty())
    _卡图->set_texture({});
  else
    _卡图->set_texture_path(图);
  _卡名字->set_text(名);
  _卡名字->set_font_color(名色);
  _卡小->set_text(小);
  _卡中->set_text(中);
  _卡钱->set_text(钱);
  _卡钱->set_font_color(钱色);
  _卡钱->set_visible(!钱.empty());

  const float 宽 = W - 2 * 卡边;
  float y = 卡边 + 52 + 14;
  float h = eng::measure_text(中, _卡中->text_style(), 宽).y;
  _卡中->set_rect({卡边, y, 宽, h});
  y += h + 10;
  if (!钱.empty()) {
    h = eng::measure_text(钱, _卡钱->text_style(), 宽).y;
    _卡钱->set_rect({卡边, y, 宽, h});
    y += h + 10;
  }
  y += 4;
  _操作钮->set_visible(!钮.empty());
  _操作钮->set_text(钮);
  _操作钮->set_rect({卡边, y, W - 2 * 卡边 - 关钮宽 - 10, 钮高});
  _知道钮->set_rect({W - 卡边 - 关钮宽, y, 关钮宽, 钮高});
  _卡->定高(y + 钮高 + 卡边);
  return true;
}

void 仓库界面::_收卡片() {
  if (_卡) _卡->收起();
}

void 仓库界面::_藏卡片() {
  if (_卡)
    _卡->藏();  // forgets it too
  else
    _忘卡片();
}

void 仓库界面::_忘卡片() {
  // Needs _卡位 to find the cell to repaint, so it runs before the fields are cleared.
  _标选(false);
  _卡种 = 卡种::无;
  _卡名.clear();
  _卡序号 = -1;
  _卡位 = -1;
}

void 仓库界面::亮出宝藏(int 序号) {
  if (!开着()) return;
  // No name is passed, because treasures are found by 序号. If the number is not in the list, _开卡片
  // hides the card.
  _开卡片(卡种::宝藏, {}, 序号);
}

// ---------------------------------------------------------------- the hold to reveal

void 仓库界面::_起蓄(仓库格子* g) {
  if (_蓄.格) _停蓄(false);
  if (!g->环 || !g->图) return;
  // The shake after a reveal may still be moving the panel, and process is about to set the same
  // position on each frame.
  if (auto t = _抖动画.lock()) t->kill();
  _面板->set_position(_面板原位);
  // Keeps a copy of the name, so the request can be sent without reading the cell, and the
  // picture's rest position, from which the tremble is measured.
  _蓄 = {g, g->环, g->图, g->名字, 0, g->图->position()};
  // A fade from the previous hold would go on dimming this ring and then hide it.
  if (auto t = _环动画.lock()) t->kill();
  g->环->show();
  g->环->set_scale({1, 1});
  g->环->set_modulate(kWhite);
  g->环->设进度(0);
  set_process(true);
}

void 仓库界面::process(double dt) {
  if (!_蓄.格) {
    set_process(false);
    return;
  }
  _蓄.进度 = static_cast<float>(std::min(1.0, _蓄.进度 + dt / 蓄力时长));
  float p = _蓄.进度;
  _蓄.环->设进度(p);
  // The effects grow with progress: at one half the picture is 1.175 times as bright, scaled to
  // 1.04, and the panel swings by up to 1.9 px sideways.
  float 亮 = 1 + 0.35f * p;
  _蓄.图->set_modulate({亮, 亮, 亮, 1});
  double ms = static_cast<double>(eng::clock::monotonic_ms());
  // Added to the saved position and not to the current one, so the tremble does not drift.
  _蓄.图->set_position(_蓄.图原位 + Vec2{0, static_cast<float>(std::sin(ms * 0.035) * 1.6 * p)});
  _蓄.图->set_scale({1 + 0.08f * p, 1 + 0.08f * p});
  if (p >= 0.999f) {
    _停蓄(true);
    // _停蓄 has cleared _蓄 and put the panel back, so the shake below must not run again in this
    // frame.
    return;
  }
  double t = ms * 0.06;
  float a = 0.6f + 2.6f * p;
  // The two axes swing at different rates, so the path does not look like a plain circle; the
  // vertical swing is 60% of the sideways one.
  _面板->set_position(_面板原位 + Vec2{static_cast<float>(std::sin(t)) * a,
                                       static_cast<float>(std::cos(1.37 * t)) * a * 0.6f});
}

void 仓库界面::_还原蓄力图() {
  _蓄.图->set_position(_蓄.图原位);
  _蓄.图->set_scale({1, 1});
  _蓄.图->set_modulate(kWhite);
  _面板->set_position(_面板原位);
}

void 仓库界面::_停蓄(bool 满) {
  if (!_蓄.格) return;
  // Uses the pointers in _蓄, so it has to precede the clearing.
  _还原蓄力图();
  // Copied and cleared before anything else happens: the request at the end may lead back into
  // _重建, which must find no hold running.
  蓄力 蓄 = _蓄;
  _蓄 = {};
  set_process(false);
  仓库蓄力环* 环 = 蓄.环;
  auto t = 环->create_tween();
  if (auto old = _环动画.lock()) old->kill();
  _环动画 = t;
  t->set_parallel(true);
  // Released early: the ring shrinks and fades in 0.18 s and no request is sent.
  if (!满) {
    t->tween_property(环, Prop::modulate_a, 0.0, 0.18);
    t->tween_property(环, Prop::scale, Vec2{0.8f, 0.8f}, 0.18);
    t->chain().tween_callback([环] { 环->hide(); });
    return;
  }
  t->tween_property(环, Prop::scale, Vec2{1.25f, 1.25f}, 0.16)
      .set_trans(Trans::quad)
      .set_ease(Ease::out);
  t->tween_property(环, Prop::modulate_a, 0.0, 0.24).set_delay(0.06);
  t->chain().tween_callback([环] { 环->hide(); });
  仓库格子* g = 蓄.格;
  g->set_modulate({2.4f, 2.4f, 2.4f, 1});
  auto 闪 = g->create_tween();
  if (auto old = _闪动画.lock()) old->kill();
  _闪动画 = 闪;
  闪->tween_property(g, Prop::modulate, kWhite, 0.28);
  _重抖();
  // Sent last and with the local copy of the name, since a listener may refresh the grid and
  // recycle the cell.
  请求揭晓.emit(蓄.名字);
}

void 仓库界面::_重抖() {
  constexpr float 力 = 5;
  // Seven random moves and one back to rest, each about 0.024 s, so the shake takes about 0.19 s.
  // Its reach falls evenly from 5 px to about 0.7 px.
  constexpr double 步 = 0.34 / 14;
  _面板->set_position(_面板原位);
  auto t = _换(_抖动画);
  for (int i = 0; i < 7; ++i) {
    float k = 力 * (1 - static_cast<float>(i) / 7);
    float dx = static_cast<float>(eng::rng().real(-k, k));
    float dy = static_cast<float>(eng::rng().real(-k, k)) * 0.7f;
    t->tween_property(_面板, Prop::position, _面板原位 + Vec2{dx, dy}, 步);
  }
  t->tween_property(_面板, Prop::position, _面板原位, 步);
}

// ---------------------------------------------------------------- open, close

std::shared_ptr<eng::Tween> 仓库界面::_换(std::weak_ptr<eng::Tween>& 槽) {
  // Two tweens on the same property would fight over it, so the old one is stopped first. The slot
  // is weak and does not keep a finished tween alive.
  if (auto old = 槽.lock()) old->kill();
  auto t = create_tween();
  槽 = t;
  return t;
}

void 仓库界面::打开() {
  // The warehouse may be reopened while it is still closing. _换 below kills that tween together
  // with its final callback, so the flag has to be reset here.
  _关闭中 = false;
  _遮罩点按 = {};
  _网格点按 = {};
  show();
  // A full refill, since the cells were freed on closing and the lists may have changed while it
  // was hidden.
  _排格(true);
  _面板->set_pivot(_面板->size() * 0.5f);
  _面板->set_scale({0.86f, 0.86f});
  _面板->set_modulate(_面板->modulate().with_alpha(0));
  auto t = _换(_开关动画);
  t->set_parallel(true);
  t->tween_property(_面板, Prop::scale, Vec2{1, 1}, 0.42)
      .set_trans(Trans::elastic)
      .set_ease(Ease::out);
  t->tween_property(_面板, Prop::modulate_a, 1.0, 0.18);
}

void 仓库界面::关闭() {
  // A second call during the animation would restart it.
  if (!visible() || _关闭中) return;
  _关闭中 = true;
  _藏卡片();
  if (_蓄.格) _停蓄(false);
  // The shake and the closing would otherwise both move the panel, which has to end at its rest
  // position.
  if (auto s = _抖动画.lock()) s->kill();
  _面板->set_position(_面板原位);
  _面板->set_pivot(_面板->size() * 0.5f);
  auto t = _换(_开关动画);
  t->set_parallel(true);
  t->set_trans(Trans::quad).set_ease(Ease::in);
  t->tween_property(_面板, Prop::scale, Vec2{0.9f, 0.9f}, 0.16);
  t->tween_property(_面板, Prop::modulate_a, 0.0, 0.16);
  // Runs after the fade, so the cells stay on screen while the panel disappears. Scale and alpha
  // are then restored, leaving the hidden panel in its normal state.
  t->chain().tween_callback([this] {
    _关闭中 = false;
    hide();
    _收起全部格();
    _面板->set_scale({1, 1});
    _面板->set_modulate(_面板->modulate().with_alpha(1));
  });
}
