#include "engine/sdl/fonts.h"

#include <algorithm>

#include "engine/core/log.h"

namespace eng {

namespace {
constexpr int kMinSize = 4, kMaxSize = 400;
constexpr size_t kMeasureCacheLimit = 8192;
}  // namespace

std::shared_ptr<FontSet> FontSet::open(const std::string& path_in, int index) {
  std::string path = path_in.empty() ? kDefaultPath : path_in;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    log::warn(std::string("text: SDL_ttf cannot start: ") + TTF_GetError());
    return nullptr;
  }
  std::shared_ptr<FontSet> set(new FontSet());
  set->path_ = path;
  if (index < 0) {
    // A CJK collection holds the same glyph set tuned per region; the game
    // is Simplified Chinese, so find that face by name (usually index 2).
    index = 0;
    for (int i = 0; i < 16; ++i) {
      TTF_Font* f = TTF_OpenFontIndex(path.c_str(), 20, i);
      if (!f) break;
      const char* fam = TTF_FontFaceFamilyName(f);
      bool sc = fam && std::string_view(fam).find(" SC") != std::string_view::npos &&
                std::string_view(fam).find("Mono") == std::string_view::npos;
      TTF_CloseFont(f);
      if (sc) {
        index = i;
        break;
      }
    }
  }
  set->index_ = index;
  TTF_Font* probe = set->font(20);
  if (!probe) {
    log::warn("text: cannot open font " + path + " face " + std::to_string(index) + ": " +
              TTF_GetError() + "; text will not be drawn");
    return nullptr;
  }
  const char* fam = TTF_FontFaceFamilyName(probe);
  set->family_ = fam ? fam : "";
  return set;
}

FontSet::~FontSet() {
  std::lock_guard lock(mutex_);
  for (auto& [key, f] : fonts_)
    if (f) TTF_CloseFont(f);
  fonts_.clear();
}

TTF_Font* FontSet::font(int size, int outline) {
  std::lock_guard lock(mutex_);
  size = std::clamp(size, kMinSize, kMaxSize);
  outline = std::clamp(outline, 0, 64);
  auto key = std::make_pair(size, outline);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFontIndex(path_.c_str(), size, index_);
  if (f) {
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    if (outline > 0) TTF_SetFontOutline(f, outline);
  }
  fonts_[key] = f;
  return f;
}

Vec2 FontSet::measure(std::string_view utf8, int size) {
  std::lock_guard lock(mutex_);
  if (utf8.empty()) return {0, line_height(size)};
  std::string key;
  key.reserve(utf8.size() + 4);
  key += std::to_string(size);
  key += '|';
  key += utf8;
  auto it = measure_cache_.find(key);
  if (it != measure_cache_.end()) return it->second;
  TTF_Font* f = font(size);
  int w = 0, h = 0;
  if (!f || TTF_SizeUTF8(f, key.c_str() + key.find('|') + 1, &w, &h) != 0) return {0, 0};
  if (measure_cache_.size() >= kMeasureCacheLimit) measure_cache_.clear();
  Vec2 r{static_cast<float>(w), line_height(size)};
  measure_cache_.emplace(std::move(key), r);
  return r;
}

float FontSet::line_height(int size) {
  std::lock_guard lock(mutex_);
  TTF_Font* f = font(size);
  return f ? static_cast<float>(TTF_FontHeight(f)) : 1.45f * size;
}

float FontSet::ascent(int size) {
  std::lock_guard lock(mutex_);
  TTF_Font* f = font(size);
  return f ? static_cast<float>(TTF_FontAscent(f)) : 1.16f * size;
}

}  // namespace eng
