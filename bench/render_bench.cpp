// A busy 720x1280 screen: 600 sprites under changing transforms, 60
// outlined labels (20 change text every frame), 30 rounded panels with
// shadows, 10 polylines. Reports
//   (a) CPU per frame of the tree's traversal into a recording canvas, and
//       into the GPU canvas with submission switched off (batching only);
//   (b) the same frame written into vertex arrays by a hand-written loop,
//       the floor for this work, and the ratios;
//   (c) the full frame on the offscreen GL canvas, with draw calls.
// Run: SDL_VIDEODRIVER=offscreen ./render_bench [frames]
// Instructions per busy frame: see batch_frames below.
#include <SDL2/SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/canvas.h"
#include "engine/core/recording_canvas.h"
#include "engine/core/tree.h"
#include "engine/sdl/platform.h"
#include "engine/sdl/sdl_canvas.h"
#include "engine/sdl/tessellate.h"

using namespace eng;

namespace {

TextureRef make_picture(uint8_t r, uint8_t g, uint8_t b) {
  Image img;
  img.width = img.height = 64;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      float d = std::hypot(x - 31.5f, y - 31.5f);
      img.pixels.insert(img.pixels.end(), {r, g, b, static_cast<uint8_t>(d < 30 ? 255 : 0)});
    }
  return Texture::from_image("bench", std::move(img));
}

struct Scene {
  std::vector<TextureRef> pictures;
  std::vector<Node*> sprites;
  std::vector<Node*> labels;
  std::vector<std::string> label_text;
  StyleBox panel;
  TextStyle label_style;
};

class Sprite : public Node {
 public:
  TextureRef tex;
  void draw(Canvas& c) override { c.draw_texture(tex, {-24, -24, 48, 48}); }
};

class Label : public Node {
 public:
  const std::string* text = nullptr;
  const TextStyle* style = nullptr;
  void draw(Canvas& c) override { c.draw_text(*text, {0, 0}, *style); }
};

class Panel : public Node {
 public:
  const StyleBox* style = nullptr;
  void draw(Canvas& c) override { c.draw_style_box({0, 0, 200, 80}, *style); }
};

class Line : public Node {
 public:
  std::vector<Vec2> points;
  void draw(Canvas& c) override {
    c.draw_polyline(points, {1, 0.8f, 0.3f, 0.9f}, 6, true, true, true);
  }
};

void build(SceneTree& tree, Scene& s) {
  s.pictures = {make_picture(240, 190, 40), make_picture(120, 120, 130), make_picture(90, 200, 90)};
  s.panel.fill = {0.98f, 0.93f, 0.8f, 1};
  s.panel.set_border(4);
  s.panel.border_color = {0.85f, 0.62f, 0.18f, 1};
  s.panel.set_radius(22);
  s.panel.shadow_color = {0, 0, 0, 0.45f};
  s.panel.shadow_size = 12;
  s.label_style.size = 24;
  s.label_style.outline = 4;
  s.label_style.outline_color = {0.1f, 0.06f, 0.02f, 0.9f};
  Node* root = tree.root();
  for (int i = 0; i < 30; ++i) {
    auto p = std::make_unique<Panel>();
    p->style = &s.panel;
    p->set_position({20.0f + (i % 3) * 230, 20.0f + (i / 3) * 120});
    root->add_child(std::move(p));
  }
  // Sprites in three layers, one picture each, as a field of rocks, coins
  // and helpers would be.
  for (int layer = 0; layer < 3; ++layer) {
    auto holder = std::make_unique<Node>();
    Node* h = root->add_child(std::move(holder));
    for (int i = 0; i < 200; ++i) {
      auto sp = std::make_unique<Sprite>();
      sp->tex = s.pictures[layer];
      s.sprites.push_back(h->add_child(std::move(sp)));
    }
  }
  s.label_text.resize(60);
  for (int i = 0; i < 60; ++i) {
    s.label_text[i] = "金币 " + std::to_string(i * 137);
    auto l = std::make_unique<Label>();
    l->text = &s.label_text[i];
    l->style = &s.label_style;
    l->set_position({30.0f + (i % 4) * 170, 60.0f + (i / 4) * 80});
    s.labels.push_back(root->add_child(std::move(l)));
  }
  for (int i = 0; i < 10; ++i) {
    auto ln = std::make_unique<Line>();
    for (int k = 0; k < 8; ++k)
      ln->points.push_back({40.0f + k * 90, 300.0f + i * 90 + (k % 2) * 40});
    root->add_child(std::move(ln));
  }
}

// What changes each frame: every sprite moves, turns and squashes; 20
// labels show a number never shown before (a running count, so repeated
// frame numbers in another phase do not find old text in a cache).
void animate(Scene& s, int frame) {
  static int shown = 0;
  float t = frame / 60.0f;
  for (size_t i = 0; i < s.sprites.size(); ++i) {
    float fi = static_cast<float>(i);
    s.sprites[i]->set_position(
        {360 + 300 * std::sin(t + fi * 0.37f), 640 + 560 * std::cos(t * 0.7f + fi)});
    s.sprites[i]->set_rotation(t + fi);
    s.sprites[i]->set_scale({std::cos(t * 3 + fi), 1.0f});
  }
  ++shown;
  for (int i = 0; i < 20; ++i) s.label_text[i] = "金币 " + std::to_string(shown * 31 + i);
}

double now_ms() {
  using namespace std::chrono;
  return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// The floor: the same frame's vertices written straight into an array.
struct HandFill {
  std::vector<SDL_Vertex> verts;
  std::vector<int> idx;
  tess::Mesh mesh;
  void quad(const Transform2D& m, Rect2 r, SDL_Color c) {
    int b = static_cast<int>(verts.size());
    Vec2 p[4] = {m.apply(r.pos), m.apply({r.end().x, r.pos.y}), m.apply(r.end()),
                 m.apply({r.pos.x, r.end().y})};
    float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k) verts.push_back({{p[k].x, p[k].y}, c, {uv[k][0], uv[k][1]}});
    idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
  }
  void add_mesh(const Transform2D& m) {
    int b = static_cast<int>(verts.size());
    for (const tess::Vtx& v : mesh.v) {
      Vec2 p = m.apply(v.pos);
      verts.push_back(
          {{p.x, p.y},
           {static_cast<uint8_t>(v.color.r * 255), static_cast<uint8_t>(v.color.g * 255),
            static_cast<uint8_t>(v.color.b * 255), static_cast<uint8_t>(v.color.a * 255)},
           {0.5f, 0.5f}});
    }
    for (int i : mesh.idx) idx.push_back(b + i);
  }
};

void hand_frame(SceneTree& tree, Scene& s, HandFill& h) {
  h.verts.clear();
  h.idx.clear();
  SDL_Color white{255, 255, 255, 255};
  for (Node* n : tree.root()->children()) {
    if (auto* p = dynamic_cast<Panel*>(n)) {
      h.mesh.clear();
      tess::style_box(h.mesh, {0, 0, 200, 80}, *p->style, 1);
      h.add_mesh(p->local_transform());
    } else if (auto* l = dynamic_cast<Label*>(n)) {
      // A glyph atlas would give two quads (outline, fill) per character.
      Transform2D m = l->local_transform();
      float x = 0;
      for (size_t k = 0; k < l->text->size(); ++k) {
        unsigned char c = static_cast<unsigned char>((*l->text)[k]);
        if ((c & 0xC0) == 0x80) continue;
        h.quad(m, {x, 0, 24, 35}, white);
        h.quad(m, {x + 4, 4, 24, 35}, white);
        x += c < 0x80 ? 13 : 24;
      }
    } else if (auto* ln = dynamic_cast<Line*>(n)) {
      h.mesh.clear();
      tess::polyline(h.mesh, ln->points, {1, 0.8f, 0.3f, 0.9f}, 6, true, true, false, 1, 1);
      h.add_mesh(ln->local_transform());
    } else {
      Transform2D pm = n->local_transform();
      for (Node* c : n->children()) h.quad(pm * c->local_transform(), {-24, -24, 48, 48}, white);
    }
  }
}

// The timed frames of (a'), on their own so that
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*batch_frames*'
// counts instructions of busy frames only (divide by the frame count).
[[gnu::noinline]] void batch_frames(SdlCanvas& gpu, SceneTree& tree, Scene& scene, SDL_Rect screen,
                                    int frames) {
  for (int f = 0; f < frames; ++f) {
    animate(scene, f);
    gpu.begin_frame({}, screen);
    tree.render(gpu);
    gpu.end_frame();
  }
}

}  // namespace

int main(int argc, char** argv) {
  int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;
  PlatformConfig cfg;
  cfg.headless = true;
  cfg.window_w = 720;
  cfg.window_h = 1280;
  auto platform = Platform::create(cfg);
  if (!platform || !platform->canvas()) {
    std::printf("render_bench: no SDL video/renderer here\n");
    return 1;
  }
  SceneTree tree;
  tree.set_screen_size({720, 1280});
  Scene scene;
  build(tree, scene);

  // (a) traversal into the recording canvas.
  RecordingCanvas rec;
  for (int f = 0; f < 30; ++f) animate(scene, f), rec.clear(), tree.render(rec);
  double t0 = now_ms();
  for (int f = 0; f < frames; ++f) {
    animate(scene, f);
    rec.clear();
    tree.render(rec);
  }
  double rec_ms = (now_ms() - t0) / frames;
  size_t commands = rec.commands().size();

  // (a') the same into the GPU canvas, building every batch but not
  // submitting it (text that changed is still rasterised).
  auto& gpu = static_cast<SdlCanvas&>(*platform->canvas());
  gpu.set_dry_run(true);
  SDL_Rect screen{0, 0, 720, 1280};
  for (int f = 0; f < 30; ++f)
    animate(scene, f), gpu.begin_frame({}, screen), tree.render(gpu), gpu.end_frame();
  t0 = now_ms();
  batch_frames(gpu, tree, scene, screen, frames);
  double batch_ms = (now_ms() - t0) / frames;
  DrawStats dry = gpu.stats();
  gpu.set_dry_run(false);

  // (b) the hand-written floor.
  HandFill hand;
  for (int f = 0; f < 30; ++f) animate(scene, f), hand_frame(tree, scene, hand);
  t0 = now_ms();
  for (int f = 0; f < frames; ++f) {
    animate(scene, f);
    hand_frame(tree, scene, hand);
  }
  double hand_ms = (now_ms() - t0) / frames;

  // (c) full frames on the offscreen GL canvas; a one-pixel read back makes
  // each frame wait for the GPU.
  auto* renderer = gpu.renderer();
  uint32_t pixel = 0;
  SDL_Rect one{0, 0, 1, 1};
  for (int f = 0; f < 30; ++f) animate(scene, f), platform->render(tree);
  t0 = now_ms();
  for (int f = 0; f < frames; ++f) {
    animate(scene, f);
    platform->render(tree);
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
  }
  double full_ms = (now_ms() - t0) / frames;
  DrawStats st = gpu.stats();
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);

  std::printf(
      "render_bench: %d frames at 720x1280, 600 sprites, 60 outlined labels (20 changing), "
      "30 shadowed panels, 10 polylines\n",
      frames);
  std::printf("  (a)  traversal -> recording canvas        %8.3f ms/frame  (%zu commands)\n",
              rec_ms, commands);
  std::printf(
      "  (a') traversal -> GPU canvas, no submit   %8.3f ms/frame  (%d batches, %d vertices, %d "
      "text renders)\n",
      batch_ms, dry.batches, dry.vertices, dry.text_renders);
  std::printf("  (b)  hand-written vertex fill (floor)     %8.3f ms/frame  (%zu vertices)\n",
              hand_ms, hand.verts.size());
  std::printf("  ratio (a)/(b) = %.2f   (a')/(b) = %.2f\n", rec_ms / hand_ms, batch_ms / hand_ms);
  std::printf(
      "  (c)  full frame on offscreen %-10s   %8.3f ms/frame  (%d draw calls, %d vertices, %d text "
      "renders)\n",
      info.name, full_ms, st.batches, st.vertices, st.text_renders);
  std::printf("  text cache: %zu lines, %.1f MiB\n", gpu.text_cache_entries(),
              gpu.text_cache_bytes() / 1048576.0);
  return 0;
}
