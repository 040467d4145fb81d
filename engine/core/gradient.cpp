/*
 * Paints a square RGBA picture in memory by turning each pixel's distance from the centre into a
 * position along the sorted colour stops, then hands the pixels over as a texture.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/canvas.h"

namespace eng {

TextureRef make_radial_gradient(int size, std::span<const GradientStop> stops) {
  Image img;
  size = std::clamp(size, 1, 4096);
  img.width = img.height = size;
  img.pixels.assign(static_cast<size_t>(size) * size * 4, 0);
  std::vector<GradientStop> s(stops.begin(), stops.end());
  // Sampling walks the stops in ascending order. The stable sort keeps stops with equal offsets in
  // the caller's order, which gives a hard colour edge at that offset.
  std::stable_sort(s.begin(), s.end(), [](const GradientStop& a, const GradientStop& b) {
    return a.offset < b.offset;
  });
  auto sample = [&](float t) -> Color {
    if (s.empty()) return {0, 0, 0, 0};
    if (t <= s.front().offset) return s.front().color;
    for (size_t i = 1; i < s.size(); ++i)
      if (t <= s[i].offset) {
        float span = s[i].offset - s[i - 1].offset;
        float f = span > 0 ? (t - s[i - 1].offset) / span : 1.0f;
        return s[i - 1].color.lerp(s[i].color, f);
      }
    return s.back().color;
  };
  // Clamping first keeps an out-of-range channel from wrapping in the cast; 0.5 gives 127.5, which
  // rounds to 128.
  auto byte = [](float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  float half = size * 0.5f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // Pixel centres, so the picture is symmetric and the rim reaches 1.
      float dx = (x + 0.5f - half) / half, dy = (y + 0.5f - half) / half;
      float t = std::sqrt(dx * dx + dy * dy);
      // Beyond the rim the last stop holds, as gradient textures usually do.
      Color c = sample(t);
      uint8_t* p = &img.pixels[(static_cast<size_t>(y) * size + x) * 4];
      p[0] = byte(c.r);
      p[1] = byte(c.g);
      p[2] = byte(c.b);
      p[3] = byte(c.a);
    }
  return Texture::from_image("radial-gradient", std::move(img));
}

}  // namespace eng
