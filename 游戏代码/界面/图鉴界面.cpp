/*
 * Shows a collection book: ores on page 0, treasures on any other page, with undiscovered entries
 * reduced to a silhouette and a placeholder name. 刷新 stores the lists and _重建 makes the cells of
 * the current page from them; switching pages goes through the same rebuild. Opening and closing
 * only animate, show and hide what is already built, so the lists shown are those of the last 刷新.
 * Each page has its own scroll offset, saved on leaving the page or closing and put back once the
 * cells are laid out. on_ready finds the nodes all this works on, and a missing one is skipped.
 */
#include "游戏代码/界面/图鉴界面.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/tree.h"
#include "engine/ui/basic.h"
#include "engine/ui/button.h"
#include "engine/ui/containers.h"
#include "engine/ui/label.h"
#include "engine/ui/scroll_container.h"
#include "游戏代码/界面/部件/控件.h"
#include "游戏代码/界面/返回层.h"

using eng::Color;
using eng::Ease;
using eng::Prop;
using eng::Trans;
using eng::Vec2;

bool 是异化图鉴项(std::string_view 名字) {
  return std::find(异化图鉴项.begin(), 异化图鉴项.end(), 名字) != 异化图鉴项.end();
}

namespace {

constexpr float 剪影描边 = 10;
constexpr Color 剪影描边色{0.44f, 0.35f, 0.24f, 0.6f};
constexpr Color 剪影填充{0.66f, 0.62f, 0.56f, 0.72f};
// The drawn size: a flat shape needs no more, and its outline is built from
// it in a few milliseconds where the full picture takes a second in all.
constexpr int 小图边 = static_cast<int>(图鉴界面::图边);
// Right of the picture and its silhouette's outline.
constexpr float 文字左 = 100;

using 控件::框;

// The picture of a cell, fitted in proportion; undiscovered, only its shape.
class 图鉴图 : public eng::Control {
 public:
  图鉴图(eng::TextureRef 图, bool 剪影) : _图(std::move(图)), _剪影(剪影) {
    set_mouse_filter(eng::MouseFilter::ignore);
  }
  const char* type_name() const override { return "图鉴图"; }
  bool 是剪影() const { return _剪影; }
  void draw(eng::Canvas& cv) override {
    // Returning here also keeps the scale below from dividing by zero.
    if (!_图 || _图->width() <= 0 || _图->height() <= 0) return;
    Vec2 s = size();
    // The smaller ratio fits the whole picture: 200x100 in an 80x80 box gives 0.4, so it is drawn
    // 80x40 with 20 free above and below.
    float k =
        std::min(s.x / static_cast<float>(_图->width()), s.y / static_cast<float>(_图->height()));
    Vec2 d{_图->width() * k, _图->height() * k};
    eng::Rect2 r{(s - d) * 0.5f, d};
    if (_剪影)
      cv.draw_silhouette(_图, r, 剪影填充, 剪影描边色, 剪影描边);
    else
      cv.draw_texture(_图, r);
  }

 private:
  eng::TextureRef _图;
  bool _剪影;
};

}  // namespace

图鉴界面::图鉴界面() = default;
图鉴界面::~图鉴界面() = default;

void 图鉴界面::on_ready() {
  _面板 = get<eng::Control>("面板");
  _进度 = get<eng::Label>("面板/顶栏/进度");
  _滚动 = get<eng::ScrollContainer>("面板/滚动");
  _网格 = get<eng::GridContainer>("面板/滚动/边距/网格");
  _提示 = get<eng::Label>("面板/提示");
  if (!_网格) eng::log::warn("[图鉴] 没找到「面板/滚动/边距/网格」，图鉴里不会列出任何东西");
  if (_网格) _网格->set_columns(列数);

  if (auto* 关 = get<eng::Button>("面板/顶栏/关闭")) 关->pressed.connect(this, [this] { 关闭(); });
  // The back action reaches this screen only while 开着() holds, so a hidden book does not swallow
  // it.
  if (eng::SceneTree* t = tree())
    t->add_back_layer(
        this, 返回层::图鉴, [this] { return 开着(); }, [this] { 关闭(); });
  // The backdrop stops pointer events from reaching what lies behind, and closes the book only
  // when 处理 reports a tap.
  if (auto* 遮 = get<eng::Control>("遮罩")) {
    遮->set_mouse_filter(eng::MouseFilter::stop);
    遮->gui_input_signal.connect(this, [this](const eng::InputEvent& e) {
      if (_遮罩点按.处理(e)) 关闭();
    });
  }
  if (auto* 分页 = get_node("面板/分页"))
    for (size_t i = 0; i < 页名.size(); ++i) {
      auto* b = dynamic_cast<eng::Button*>(分页->find_child(页名[i], false));
      if (!b) continue;
      _页按钮[i] = b;
      b->set_text(std::string(页名[i]));
      b->pressed.connect(this, [this, i] { 切到页(static_cast<int>(i)); });
    }
  _刷页按钮();
  hide();
}

// ---------------------------------------------------------------- pages

void 图鉴界面::刷新(std::vector<矿石表::矿种> 矿石, std::vector<楼层行> 楼层,
                    std::set<std::string, std::less<>> 已发现, std::vector<图鉴宝藏> 宝藏) {
  _矿石 = std::move(矿石);
  _楼层 = std::move(楼层);
  _已发现 = std::move(已发现);
  _宝藏 = std::move(宝藏);
  // A refresh while open keeps the reader where they were.
  int 位置 = _滚动 && visible() ? _滚动->scroll() : _滚动位置[_页];
  _重建();
  // Set after the rebuild, because the offset is limited by the height of the new cells.
  if (_滚动) _滚动->set_scroll(位置);
}

void 图鉴界面::切到页(int 页) {
  if (页 < 0 || 页 >= static_cast<int>(页名.size()) || 页 == _页) return;
  // Saved before _页 changes, since the slot is chosen by the page being left.
  if (_滚动) _滚动位置[_页] = _滚动->scroll();
  _页 = 页;
  _重建();
  if (_滚动) _滚动->set_scroll(_滚动位置[_页]);
}

std::vector<eng::Control*> 图鉴界面::格子() const {
  std::vector<eng::Control*> out;
  if (!_网格) return out;
  for (eng::Node* n : _网格->children())
    if (auto* c = dynamic_cast<eng::Control*>(n); c && !c->is_queued_for_deletion())
      out.push_back(c);
  return out;
}

void 图鉴界面::_重建() {
  int 见过 = 0, 总数 = 0;
  if (_网格) {
    // Cells go at once, not at the end of the frame: the new page is laid
    // out in the same frame, so a restored scroll is clamped to it alone.
    while (_网格->child_count() > 0) _网格->remove_child(_网格->child(_网格->child_count() - 1));
  }
  if (_页 == 0) {
    for (const 矿石表::矿种& 种 : _矿石) {
      bool 有 = _已发现.contains(种.名字);
      // Counted before the cell is made, so the totals hold even when there is no grid to fill.
      见过 += 有;
      ++总数;
      eng::Control* 格 = _加格子(种.名字, 种.贴图, 有);
      if (!格) continue;
      auto 行 = [&](const char* 名, std::string 字, float y, float h, int 字号, Color 色) {
        auto l = std::make_unique<eng::Label>(std::move(字));
        l->set_name(名);
        l->set_font_size(字号);
        l->set_font_color(色);
        l->set_v_align(eng::VAlign::center);
        l->set_mouse_filter(eng::MouseFilter::ignore);
        l->set_rect({文字左, y, 格子大小.x - 文字左 - 8, h});
        格->add(std::move(l));
      };
      行("详情",
         有 ? "硬度 " + std::to_string(种.硬度) + " · " + std::to_string(种.金币) + " 金币"
            : std::string("还没挖到"),
         70, 26, 17, 有 ? Color{0.45f, 0.28f, 0.12f, 1} : Color{0.42f, 0.37f, 0.32f, 1});
      // The floor line is filled in for undiscovered ores too; a result of 0 or less means no
      // floor was found for the ore.
      int 层 = 矿石表::_矿种登场层(种.名字, _楼层);
      行("层",
         层 > 0 ? "第 " + std::to_string(层) + " 层起出现" : std::string("表里没说在哪层出现"), 98,
         24, 16, 有 ? Color{0.55f, 0.38f, 0.2f, 1} : Color{0.45f, 0.4f, 0.34f, 1});
    }
  } else {
    for (const 图鉴宝藏& 宝 : _宝藏) {
      bool 有 = _已发现.contains(宝.名字);
      见过 += 有;
      ++总数;
      eng::Control* 格 = _加格子(宝.名字, 宝.贴图, 有);
      if (!格) continue;
      auto l = std::make_unique<eng::Label>(宝.说明);
      l->set_name("说明");
      l->set_font_size(16);
      l->set_font_color(有 ? Color{0.45f, 0.28f, 0.12f, 1} : Color{0.42f, 0.37f, 0.32f, 1});
      l->set_autowrap(true);
      l->set_mouse_filter(eng::MouseFilter::ignore);
      // Three wrapped lines are 69 px: starting just under the name line
      // keeps the third clear of the cell's border.
      l->set_rect({文字左, 60, 说明宽, 格子大小.y - 60 - 6});
      格->add(std::move(l));
    }
  }
  if (auto* 空 = get<eng::Control>("面板/空页")) 空->set_visible(总数 == 0);
  if (_进度) _进度->set_text(std::to_string(见过) + "/" + std::to_string(总数));
  // An empty page (its entries not in this build yet) keeps its own hint:
  // there is nothing there to have found.
  if (_提示) _提示->set_text(std::string(总数 > 0 && 见过 == 总数 ? 全见提示[_页] : 页提示[_页]));
  _刷页按钮();
  // Laid out now rather than later in the frame, because the callers set the scroll right after
  // this returns.
  if (_网格) _网格->layout_now();
}

// The returned cell belongs to the grid and is gone after the next _重建, so callers use it only to
// add their lines.
eng::Control* 图鉴界面::_加格子(std::string_view 名字, std::string_view 贴图, bool 见过) {
  if (!_网格) return nullptr;
  auto 格 = std::make_unique<eng::Panel>(
      见过 ? 框({0.99f, 0.95f, 0.85f, 0.82f}, {0.78f, 0.54f, 0.24f, 0.9f}, 3, 14)
           : 框({0.9f, 0.86f, 0.78f, 0.55f}, {0.7f, 0.63f, 0.53f, 0.75f}, 3, 14));
  格->set_name(std::string(名字));
  格->set_custom_minimum_size(格子大小);
  格->set_mouse_filter(eng::MouseFilter::pass);

  auto 图 = std::make_unique<图鉴图>(见过 ? eng::load_picture(贴图) : _小图(贴图), !见过);
  图->set_name("图");
  图->set_rect({22, (格子大小.y - 图边) * 0.5f, 图边, 图边});
  格->add(std::move(图));

  auto 名 = std::make_unique<eng::Label>(见过 ? std::string(名字) : std::string(未知名));
  名->set_name("名字");
  名->set_font_size(24);
  名->set_font_color(见过 ? Color{0.3f, 0.16f, 0.05f, 1} : Color{0.53f, 0.46f, 0.38f, 1});
  名->set_v_align(eng::VAlign::center);
  名->set_mouse_filter(eng::MouseFilter::ignore);
  名->set_rect({文字左, 26, 格子大小.x - 文字左 - 8, 40});
  格->add(std::move(名));
  return _网格->add(std::move(格));
}

eng::TextureRef 图鉴界面::_小图(std::string_view 贴图) {
  std::string 键(贴图);
  // One reduced copy per path, kept across rebuilds. Whatever the first call produced is reused, a
  // null included, so a picture that did not load is not tried again.
  if (auto it = _小图缓存.find(键); it != _小图缓存.end()) return it->second;
  eng::TextureRef 原 = eng::load_picture(贴图);
  eng::TextureRef 小 = 原;
  if (原 && std::max(原->width(), 原->height()) > 小图边) {
    // The longer side becomes 小图边 and the other follows: 400x100 ends up a quarter as high as
    // wide. The floor of 1 keeps a very thin picture from rounding to a height or width of 0.
    int w = 小图边, h = 小图边;
    if (原->width() >= 原->height())
      h = std::max(1, static_cast<int>(std::lround(double{小图边} * 原->height() / 原->width())));
    else
      w = std::max(1, static_cast<int>(std::lround(double{小图边} * 原->width() / 原->height())));
    // The field may have drawn this picture already and let its pixels go.
    eng::Image img = eng::resize_image(原->read_pixels(), w, h);
    // If resizing yields nothing, 小 is still the original picture. The suffix gives the copy a
    // name apart from the original's path.
    if (!img.empty()) 小 = eng::Texture::from_image(键 + "#图鉴", std::move(img));
  }
  _小图缓存[键] = 小;
  return 小;
}

void 图鉴界面::_刷页按钮() {
  const eng::StyleBox 选中 = 框({0.83f, 0.63f, 0.31f, 0.95f}, {0.55f, 0.36f, 0.14f, 0.9f}, 2, 12);
  const eng::StyleBox 其他 = 框({0.9f, 0.86f, 0.78f, 0.45f}, {0.66f, 0.58f, 0.47f, 0.7f}, 2, 12);
  for (size_t i = 0; i < _页按钮.size(); ++i) {
    eng::Button* b = _页按钮[i];
    if (!b) continue;
    bool 是 = static_cast<int>(i) == _页;
    b->set_style_all(是 ? 选中 : 其他);
    Color 字 = 是 ? Color{0.24f, 0.13f, 0.04f, 1} : Color{0.5f, 0.43f, 0.35f, 1};
    b->text_style().color = {1, 1, 1, 1};
    b->color_normal = b->color_hover = b->color_pressed = 字;
  }
}

// ---------------------------------------------------------------- open, close

std::shared_ptr<eng::Tween> 图鉴界面::_换动画() {
  // Killing the previous tween keeps two of them from driving the same properties, and drops its
  // callback: a book reopened during the closing fade is not hidden when that fade would have
  // ended.
  if (auto old = _动画.lock()) old->kill();
  auto t = create_tween();
  _动画 = t;
  return t;
}

void 图鉴界面::打开() {
  // Cleared here because the callback that normally does so dies with the closing tween in _换动画.
  _关闭中 = false;
  show();
  if (_滚动) _滚动->set_scroll(_滚动位置[_页]);
  set_modulate(modulate().with_alpha(0));
  auto t = _换动画();
  t->set_parallel(true);
  t->tween_property(this, Prop::modulate_a, 1.0, 0.18);
  if (_面板) {
    _面板->set_pivot(_面板->size() * 0.5f);
    _面板->set_scale({0.86f, 0.86f});
    t->tween_property(_面板, Prop::scale, Vec2{1, 1}, 0.42)
        .set_trans(Trans::elastic)
        .set_ease(Ease::out);
  }
}

void 图鉴界面::关闭() {
  // The second test ignores a repeated close, which would otherwise restart the fade.
  if (!visible() || _关闭中) return;
  _关闭中 = true;
  if (_滚动) _滚动位置[_页] = _滚动->scroll();
  auto t = _换动画();
  t->set_parallel(true);
  t->set_trans(Trans::quad).set_ease(Ease::in);
  t->tween_property(this, Prop::modulate_a, 0.0, 0.16);
  if (_面板) {
    _面板->set_pivot(_面板->size() * 0.5f);
    t->tween_property(_面板, Prop::scale, Vec2{0.9f, 0.9f}, 0.16);
  }
  // chain() puts this after both parallel tweens. The book is left transparent and its panel at
  // 0.9; 打开 sets both values again before it animates.
  t->chain().tween_callback([this] {
    _关闭中 = false;
    hide();
  });
}
