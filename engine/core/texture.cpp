/*
 * Turns image files into RGBA textures and shares them through a cache keyed by path. A lookup
 * that misses resolves the path against the data root, reads the whole file, then either decodes
 * it or, in on-demand mode, keeps only the size from its header. Textures that came from a file
 * remember its full path, so their pixels can be decoded again after being released. The cache
 * mutex guards the map and the on-demand flag but is not held during file reads or decoding, so
 * two threads may load the same picture and the first to insert wins.
 */
#include "engine/core/texture.h"

#include <cstdint>
#include <cstdio>

#include "engine/core/log.h"

// libstb ships the compiled decoders; we only need the declarations.
#include <stb/stb_image.h>
#include <stb/stb_image_resize.h>

namespace eng {

// Asking stb for 4 channels makes it expand grey or RGB files too, so the copy is w * h * 4 bytes
// whatever the file holds.
Image Image::decode(const std::vector<uint8_t>& bytes) {
  Image img;
  if (bytes.empty()) return img;
  int w = 0, h = 0, channels = 0;
  stbi_uc* data =
      stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!data) return img;
  img.width = w;
  img.height = h;
  img.pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
  stbi_image_free(data);
  return img;
}

Image resize_image(const Image& src, int w, int h) {
  Image out;
  if (src.empty() || w <= 0 || h <= 0) return out;
  out.width = w;
  out.height = h;
  out.pixels.resize(static_cast<size_t>(w) * h * 4);
  // Alpha-weighted in linear light, so dark fringes and muddy edges stay away.
  int ok = stbir_resize_uint8_srgb(src.pixels.data(), src.width, src.height, src.width * 4,
                                   out.pixels.data(), w, h, w * 4, 4, 3, 0);
  if (!ok) return Image{};
  return out;
}

// The size is read from image_, not from the moved-from parameter, which relies on image_ being
// declared before width_ and height_.
Texture::Texture(std::string path, Image image, bool placeholder)
    : path_(std::move(path)),
      image_(std::move(image)),
      width_(image_.width),
      height_(image_.height),
      placeholder_(placeholder) {}

Texture::~Texture() {
  if (gpu_handle && gpu_release) gpu_release(gpu_handle);
}

std::shared_ptr<Texture> Texture::from_image(std::string name, Image image) {
  return std::make_shared<Texture>(std::move(name), std::move(image));
}

std::shared_ptr<Texture> Texture::from_file(std::string path, std::string file, Image image) {
  auto t = std::make_shared<Texture>(std::move(path), std::move(image));
  t->file_ = std::move(file);
  t->keep_pixels_ = false;
  return t;
}

std::shared_ptr<Texture> Texture::from_file_unread(std::string path, std::string file, int width,
                                                   int height) {
  // The empty image leaves the size at 0 x 0, so the known size is set afterwards; read_pixels
  // later checks the decoded picture against it.
  auto t = from_file(std::move(path), std::move(file), Image{});
  t->width_ = width;
  t->height_ = height;
  return t;
}

namespace {

std::string& root_storage() {
  static std::string root = ".";
  return root;
}

// Appends to `out`. An empty file still counts as success, with no bytes added; ferror tells a
// read error from the end of the file.
bool read_file(const std::string& path, std::vector<uint8_t>& out) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  uint8_t buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
  bool ok = !std::ferror(f);
  std::fclose(f);
  return ok;
}

}  // namespace

Image Texture::read_pixels() const {
  if (!image_.empty() || file_.empty()) return image_;
  std::vector<uint8_t> bytes;
  Image img = read_file(file_, bytes) ? Image::decode(bytes) : Image{};
  // Catches a failed read or decode, which gives 0 x 0, and also a file whose picture now has
  // another size than this texture reports.
  if (img.width != width_ || img.height != height_) {
    log::warn("picture " + path_ + ": cannot read its pixels again from " + file_);
    return Image{};
  }
  return img;
}

namespace {

// Magenta/black checker: loud enough that a missing picture is noticed.
Image checker_image() {
  Image img;
  img.width = img.height = 32;
  img.pixels.resize(32 * 32 * 4);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // Squares are 8 pixels wide: (0,0) sums to 0 and is magenta, (8,0) sums to 1 and is black,
      // (8,8) sums to 2 and is magenta again.
      bool on = ((x / 8) + (y / 8)) % 2 == 0;
      uint8_t* p = &img.pixels[(y * 32 + x) * 4];
      p[0] = on ? 255 : 0;
      p[1] = 0;
      p[2] = on ? 255 : 0;
      p[3] = 255;
    }
  return img;
}

}  // namespace

void set_data_root(std::string root) {
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  root_storage() = std::move(root);
}
const std::string& data_root() { return root_storage(); }

// With root "data", both "./a.png" and "a.png" give "data/a.png".
std::string data_path(std::string_view relative) {
  if (!relative.empty() && relative.front() == '/') return std::string(relative);
  if (relative.starts_with("./")) relative.remove_prefix(2);
  std::string out = data_root();
  out += '/';
  out += relative;
  return out;
}

TextureCache& TextureCache::instance() {
  static TextureCache cache;
  return cache;
}

TextureRef TextureCache::load(std::string_view path, bool warn) {
  {
    std::lock_guard lock(mutex_);
    auto it = cache_.find(path);
    if (it != cache_.end()) {
      // An earlier get may have cached a placeholder here; try_get must still report that picture
      // as missing.
      if (!warn && it->second->is_placeholder()) return nullptr;
      return it->second;
    }
  }
  // The key is the path as given, not the resolved one, so "./a.png" and "a.png" are separate
  // entries.
  std::string key(path);
  // Decode outside the lock so a worker's big picture does not stall the
  // main thread asking for a small one.
  std::string full = data_path(path);
  std::vector<uint8_t> bytes;
  std::string why;
  Image img;
  int w = 0, h = 0, channels = 0;
  bool on_demand;
  {
    std::lock_guard lock(mutex_);
    on_demand = on_demand_;
  }
  if (!read_file(full, bytes)) {
    why = "cannot read the file";
  } else if (on_demand && bytes.size() <= size_t(INT32_MAX) &&
             stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h,
                                   &channels) &&
             w > 0 && h > 0) {
    TextureRef tex = Texture::from_file_unread(key, std::move(full), w, h);
    std::lock_guard lock(mutex_);
    // emplace keeps an existing entry, so a thread that lost the race drops its own texture and
    // returns the shared one.
    return cache_.emplace(key, tex).first->second;
  } else {
    img = Image::decode(bytes);
    if (img.empty()) why = std::string("cannot decode it (") + stbi_failure_reason() + ")";
  }
  TextureRef tex;
  if (img.empty()) {
    // Nothing is cached for a failed try_get, so the next call tries the disk again.
    if (!warn) return nullptr;
    log::warn("picture " + key + " (" + full + "): " + why + "; showing a placeholder");
    tex = std::make_shared<Texture>(key, checker_image(), true);
  } else {
    tex = Texture::from_file(key, std::move(full), std::move(img));
  }
  std::lock_guard lock(mutex_);
  auto [it, inserted] = cache_.emplace(key, tex);
  return it->second;
}

TextureRef TextureCache::get(std::string_view path) { return load(path, true); }
TextureRef TextureCache::try_get(std::string_view path) { return load(path, false); }

bool TextureCache::contains(std::string_view path) const {
  std::lock_guard lock(mutex_);
  return cache_.find(path) != cache_.end();
}

size_t TextureCache::size() const {
  std::lock_guard lock(mutex_);
  return cache_.size();
}

size_t TextureCache::pixel_bytes() const {
  std::lock_guard lock(mutex_);
  size_t n = 0;
  // Textures whose pixels were released or not yet read add nothing; a placeholder adds 32 * 32 *
  // 4 = 4096 bytes.
  for (const auto& [path, tex] : cache_) n += tex->image().pixels.size();
  return n;
}

void TextureCache::set_pixels_on_demand(bool on) {
  std::lock_guard lock(mutex_);
  on_demand_ = on;
}

void TextureCache::clear() {
  std::lock_guard lock(mutex_);
  // Only the cache's references go: textures still held elsewhere live on, and a later load of the
  // same path makes a separate one.
  cache_.clear();
}

}  // namespace eng
