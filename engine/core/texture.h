// Pictures. A texture is decoded on the CPU (possibly on a worker thread)
// and uploaded by the canvas on first use, which is always the main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"

namespace eng {

// RGBA8, straight alpha, rows top to bottom.
struct Image {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  bool empty() const { return width <= 0 || height <= 0; }
  // Decodes PNG or JPG from memory; empty on failure.
  static Image decode(const std::vector<uint8_t>& bytes);
};

// High-quality resample (Mitchell filter, sRGB and alpha aware) to w x h;
// empty when the source is empty or the size is not positive.
Image resize_image(const Image& src, int w, int h);

enum class Filter : uint8_t { linear, nearest };

class Texture {
 public:
  Texture(std::string path, Image image, bool placeholder = false);
  virtual ~Texture();
  const std::string& path() const { return path_; }
  int width() const { return width_; }
  int height() const { return height_; }
  Vec2 size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  // A visible stand-in for an unreadable file.
  bool is_placeholder() const { return placeholder_; }
  // CPU pixels while held. A picture read from a file lets them go once
  // uploaded, unless kept: the GPU copy is what draws, and the file can give
  // them again. One made in memory keeps them, having nowhere to get them back.
  const Image& image() const { return image_; }
  // The pixels whether held or not: a released picture is decoded again from
  // its file. Empty when they are gone and nothing backs them.
  Image read_pixels() const;
  void release_pixels() { image_ = Image{}; }
  void keep_pixels(bool keep) { keep_pixels_ = keep; }
  bool keeps_pixels() const { return keep_pixels_; }

  // Backend handle, owned through the deleter the backend installs.
  void* gpu_handle = nullptr;
  void (*gpu_release)(void*) = nullptr;
  // Bumped when pixels change, so the backend re-uploads.
  uint32_t generation = 0;

  static std::shared_ptr<Texture> from_image(std::string name, Image image);
  // Decoded from `file` (a full path): released after upload unless kept.
  static std::shared_ptr<Texture> from_file(std::string path, std::string file, Image image);
  // Only its size known: the pixels are decoded from `file` when read.
  static std::shared_ptr<Texture> from_file_unread(std::string path, std::string file, int width,
                                                   int height);

 private:
  std::string path_;
  std::string file_;
  Image image_;
  int width_ = 0, height_ = 0;
  bool placeholder_ = false;
  bool keep_pixels_ = true;
};
using TextureRef = std::shared_ptr<Texture>;

// Data-root relative loading with a cache. Thread-safe: background loading
// decodes on a worker.
class TextureCache {
 public:
  static TextureCache& instance();
  // "游戏图片/矿石图片/石头.png" -> texture; a warning and a magenta-checker
  // placeholder when the file is missing or unreadable.
  TextureRef get(std::string_view path);
  // Null when missing, no warning: for optional pictures.
  TextureRef try_get(std::string_view path);
  bool contains(std::string_view path) const;
  // Where nothing is drawn (headless runs) a picture loaded from now on reads
  // only its size; its pixels are decoded if a shot or a silhouette needs them.
  void set_pixels_on_demand(bool on);
  // Pictures held and the bytes of their CPU pixels (memory reports).
  size_t size() const;
  size_t pixel_bytes() const;
  void clear();

 private:
  TextureRef load(std::string_view path, bool warn);
  mutable std::mutex mutex_;
  // Looked up by view: a hit (every picture of every instanced layout) makes
  // no string.
  struct PathHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, TextureRef, PathHash, std::equal_to<>> cache_;
  bool on_demand_ = false;
};

// Where game data lives (游戏布局/, 游戏图片/, 游戏音效/). Set at start-up.
void set_data_root(std::string root);
const std::string& data_root();
// data_root() + "/" + relative, unless `relative` is already absolute.
std::string data_path(std::string_view relative);

}  // namespace eng
