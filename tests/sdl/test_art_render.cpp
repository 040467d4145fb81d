// Every ore and loot picture drawn by the GPU canvas at the sizes the game
// shows it (rock on the field, encyclopedia cell, item cell) on one page,
// written to a PNG to be looked at. Checks that no picture fell back to the
// missing-file placeholder and that every cell got visible, varied pixels.
// KD_WRITE_DOCS=1 writes docs/art-in-game.png, with the encyclopedia's
// undiscovered silhouettes beside the ores (their outline dilation takes
// seconds under the sanitizers, so the plain run leaves them out).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/texture.h"
#include "engine/core/tree.h"
#include "engine/ui/basic.h"
#include "engine/ui/label.h"
#include "tests/sdl/gl_fixture.h"

#ifndef KD_SOURCE_DIR
#define KD_SOURCE_DIR "."
#endif

namespace eng {
namespace {

namespace fs = std::filesystem;
using testing::GlCanvasTest;

constexpr Color kPage{0.15f, 0.11f, 0.08f, 1};
constexpr Color kCell{0.25f, 0.19f, 0.14f, 1};
constexpr Color kInk{0.96f, 0.88f, 0.72f, 1};
constexpr Color kInkDim{0.80f, 0.70f, 0.56f, 1};
// The encyclopedia's undiscovered look.
constexpr Color kSilhouetteFill{0.66f, 0.62f, 0.56f, 0.72f};
constexpr Color kSilhouetteLine{0.44f, 0.35f, 0.24f, 0.6f};
constexpr float kSilhouetteWidth = 10;

constexpr float kPageW = 1080, kMargin = 24, kGap = 14, kPad = 12, kName = 24;

// Data-root relative paths of the PNGs in a picture folder, sorted.
std::vector<std::string> pictures_in(const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(fs::path(data_path(folder)), ec))
    if (e.path().extension() == ".png") out.push_back(folder + "/" + e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

std::string stem(const std::string& path) { return fs::path(path).stem().string(); }

// Where a keep-aspect, centred picture lands inside a box.
Rect2 fitted(const TextureRef& t, Rect2 box) {
  if (!t || t->width() <= 0 || t->height() <= 0) return box;
  float s = std::min(box.size.x / t->width(), box.size.y / t->height());
  Vec2 sz{t->width() * s, t->height() * s};
  return {box.pos + (box.size - sz) * 0.5f, sz};
}

struct Cell {
  std::string path;
  Rect2 box;  // the picture's box on the page; only the picture draws inside
  bool silhouette = false;
};

// Lays the page out as nodes, the way screens show pictures.
class Page {
 public:
  explicit Page(Control* root) : root_(root) {}

  void header(const std::string& text) {
    next_row();
    y_ += 10;
    label(text, {kMargin, y_, kPageW - 2 * kMargin, 34}, 24, kInk, HAlign::left);
    y_ += 40;
  }
  void subheader(const std::string& text) {
    next_row();
    label(text, {kMargin, y_, kPageW - 2 * kMargin, 24}, 17, kInkDim, HAlign::left);
    y_ += 28;
  }
  // One picture (or a picture and its silhouette side by side) of `size`,
  // named underneath.
  void add(const std::string& path, float size, bool with_silhouette) {
    int pics = with_silhouette ? 2 : 1;
    float w = pics * (size + 2 * kPad) + (pics - 1) * 6;
    if (x_ + w > kPageW - kMargin) next_row();
    if (x_ == kMargin) row_h_ = 0;
    for (int i = 0; i < pics; ++i) {
      float cx = x_ + i * (size + 2 * kPad + 6);
      StyleBox bg;
      bg.fill = kCell;
      bg.set_radius(12);
      auto panel = std::make_unique<Panel>(bg);
      panel->set_rect({cx, y_, size + 2 * kPad, size + 2 * kPad});
      root_->add(std::move(panel));
      Rect2 box{cx + kPad, y_ + kPad, size, size};
      if (i == 0) {
        auto pic = std::make_unique<TextureRect>();
        pic->set_texture_path(path);
        pic->set_stretch_mode(StretchMode::keep_aspect_centered);
        pic->set_rect(box);
        root_->add(std::move(pic));
      } else {
        TextureRef tex = TextureCache::instance().get(path);
        auto sil = std::make_unique<CustomDraw>([tex, size](Canvas& c) {
          c.draw_silhouette(tex, fitted(tex, {0, 0, size, size}), kSilhouetteFill, kSilhouetteLine,
                            kSilhouetteWidth);
        });
        sil->set_rect(box);
        root_->add(std::move(sil));
      }
      cells.push_back({path, box, i == 1});
    }
    label(stem(path), {x_ - 8, y_ + size + 2 * kPad + 2, w + 16, kName - 4}, 15, kInk,
          HAlign::center);
    x_ += w + kGap;
    row_h_ = std::max(row_h_, size + 2 * kPad + kName);
  }
  float height() {
    next_row();
    return y_ + kMargin;
  }

  std::vector<Cell> cells;

 private:
  void label(const std::string& text, Rect2 r, int size, Color color, HAlign align) {
    auto l = std::make_unique<Label>(text);
    l->set_font_size(size);
    l->set_font_color(color);
    l->set_h_align(align);
    l->set_rect(r);
    root_->add(std::move(l));
  }
  void next_row() {
    if (x_ > kMargin) y_ += row_h_ + kGap;
    x_ = kMargin;
    row_h_ = 0;
  }

  Control* root_;
  float x_ = kMargin, y_ = kMargin, row_h_ = 0;
};

class ArtRender : public GlCanvasTest {
 protected:
  void SetUp() override {
    GlCanvasTest::SetUp();
    if (IsSkipped()) return;
    saved_root_ = data_root();
    set_data_root(KD_SOURCE_DIR);
    // Fresh loads, so a missing file warns here and not in an earlier test.
    TextureCache::instance().clear();
    log::set_sink([this](log::Level l, std::string_view line) {
      if (l != log::Level::info) warnings_.emplace_back(line);
    });
  }
  void TearDown() override {
    log::set_sink(nullptr);
    if (!saved_root_.empty()) set_data_root(saved_root_);
    GlCanvasTest::TearDown();
  }
  std::string saved_root_;
  std::vector<std::string> warnings_;
};

TEST_F(ArtRender, EveryOreAndItemPictureShowsAtItsInGameSizes) {
  const std::vector<std::string> ores = pictures_in("游戏图片/矿石图片");
  ASSERT_EQ(ores.size(), 25u);
  struct Folder {
    const char* dir;
    const char* title;
    size_t count;
  };
  const Folder loot[] = {{"游戏图片/道具图片", "道具", 13},
                         {"游戏图片/杂物图片", "杂物", 13},
                         {"游戏图片/宝藏图片", "宝藏", 8},
                         {"游戏图片/特殊宝藏", "特殊宝藏", 13},
                         {"游戏图片/交互宝藏", "交互宝藏", 13}};

  const char* docs = std::getenv("KD_WRITE_DOCS");
  const bool for_docs = docs && std::string(docs) == "1";

  SceneTree tree;
  Control* root = tree.root();
  auto bg = std::make_unique<ColorRect>(kPage);
  ColorRect* page_bg = root->add(std::move(bg));
  Page page(root);
  page.header("矿石 · 矿场上的石头 150 × 150");
  for (const std::string& p : ores) page.add(p, 150, false);
  page.header(for_docs ? "矿石 · 图鉴格 68 × 68（已发现 / 未发现的剪影）"
                       : "矿石 · 图鉴格 68 × 68");
  for (const std::string& p : ores) page.add(p, 68, for_docs);
  page.header("道具与宝藏 84 × 84");
  for (const Folder& f : loot) {
    std::vector<std::string> pics = pictures_in(f.dir);
    EXPECT_EQ(pics.size(), f.count) << f.dir;
    page.subheader(f.title);
    for (const std::string& p : pics) page.add(p, 84, false);
  }
  const int w = static_cast<int>(kPageW), h = static_cast<int>(page.height());
  tree.set_screen_size({kPageW, static_cast<float>(h)});
  page_bg->set_rect({0, 0, kPageW, static_cast<float>(h)});

  Image img = render(
      w, h, [&](Canvas& c) { tree.render(c); }, kPage);
  ASSERT_FALSE(img.empty());
  fs::path out = for_docs ? fs::path(KD_SOURCE_DIR) / "docs" / "art-in-game.png"
                          : fs::temp_directory_path() / "kd-art-in-game.png";
  save(img, out.string());
  std::printf("art page: %s (%d x %d)\n", out.string().c_str(), w, h);

  EXPECT_TRUE(warnings_.empty()) << "first warning: " << warnings_.front();
  const uint8_t cell[3] = {static_cast<uint8_t>(kCell.r * 255 + 0.5f),
                           static_cast<uint8_t>(kCell.g * 255 + 0.5f),
                           static_cast<uint8_t>(kCell.b * 255 + 0.5f)};
  for (const Cell& c : page.cells) {
    SCOPED_TRACE(c.path + (c.silhouette ? " (silhouette)" : ""));
    TextureRef tex = TextureCache::instance().get(c.path);
    ASSERT_TRUE(tex);
    EXPECT_FALSE(tex->is_placeholder());
    // Inside the box only the picture draws over the cell's flat fill.
    int x0 = static_cast<int>(c.box.pos.x), y0 = static_cast<int>(c.box.pos.y);
    int x1 = static_cast<int>(c.box.end().x), y1 = static_cast<int>(c.box.end().y);
    int visible = 0, total = 0;
    std::set<int> colours;
    int lo = 255, hi = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        auto p = px(img, x, y);
        ++total;
        int d = std::max(
            {std::abs(p[0] - cell[0]), std::abs(p[1] - cell[1]), std::abs(p[2] - cell[2])});
        if (d <= 24) continue;
        ++visible;
        colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
        int luma = (p[0] * 3 + p[1] * 6 + p[2]) / 10;
        lo = std::min(lo, luma);
        hi = std::max(hi, luma);
      }
    EXPECT_GT(visible, total / 20) << "under 5 % of the box shows the picture";
    if (c.silhouette) continue;  // one flat colour by design
    EXPECT_GT(colours.size(), 24u) << "the picture drew as a flat shape";
    EXPECT_GT(hi - lo, 60) << "no shading: lightest and darkest pixel too close";
  }
}

}  // namespace
}  // namespace eng
