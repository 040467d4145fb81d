/*
 * Wraps std::filesystem and stdio behind UTF-8 strings, turning failures into false plus optional
 * error text, and works out which folder the game writes to and which it reads its data from. The
 * state of the writable folder sits behind one mutex: an override wins, otherwise SDL's answer is
 * resolved once and cached. The data root is searched for afresh on each call.
 */
#include "engine/services/files.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#include "engine/core/log.h"
#include "engine/services/durable.h"
#include "kd_settings.h"

namespace eng::files {
namespace fs = std::filesystem;
namespace {

// UTF-8 in and out on every platform (wide paths on Windows).
fs::path to_path(std::string_view utf8) {
  // A plain char string would be read in the native narrow encoding, which on Windows need not be
  // UTF-8.
  return fs::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}
std::string from_path(const fs::path& p) {
  auto u = p.u8string();
  return std::string(reinterpret_cast<const char*>(u.data()), u.size());
}

bool fail(std::string* error, const std::error_code& ec) {
  if (error) *error = ec.message();
  return false;
}
bool fail_errno(std::string* error, int err) {
  return fail(error, std::error_code(err, std::generic_category()));
}

FILE* open_file(std::string_view path, const char* mode) {
#ifdef _WIN32
  // Widening character by character is enough because fopen modes are plain ASCII.
  std::wstring wmode(mode, mode + std::strlen(mode));
  return _wfopen(to_path(path).c_str(), wmode.c_str());
#else
  return std::fopen(std::string(path).c_str(), mode);
#endif
}

// An empty string stays empty, so "no folder" does not turn into the root "/".
std::string with_slash(std::string s) {
  if (!s.empty() && s.back() != '/') s += '/';
  return s;
}

// set_user_dir_override() and user_dir() hold the mutex for their whole work on this. The cached
// platform folder survives an override, so clearing the override goes straight back to it.
struct UserDir {
  std::mutex mutex;
  std::string override_dir;
  std::string cached;  // resolved platform directory
  std::string warned;  // the last failure told, so every save does not tell it again
};
UserDir& user_dir_state() {
  static UserDir d;
  return d;
}

}  // namespace

void set_user_dir_override(std::string_view dir) {
  auto& d = user_dir_state();
  std::lock_guard lock(d.mutex);
  d.override_dir = dir.empty() ? std::string() : with_slash(std::string(dir));
  // Forgetting the last message lets a failure after the change be told even when its text is the
  // same.
  d.warned.clear();
}

std::string user_dir() {
  auto& d = user_dir_state();
  std::lock_guard lock(d.mutex);
  auto warn_once = [&d](std::string text) {
    if (text != d.warned) log::warn(text);
    d.warned = std::move(text);
  };
  if (!d.override_dir.empty()) {
    std::string err;
    // Checked on each call, so an override folder deleted during the run is made again.
    if (!is_directory(d.override_dir) && !make_dirs_durable(d.override_dir, &err)) {
      warn_once("data directory " + d.override_dir + " cannot be created: " + err);
      return {};
    }
    d.warned.clear();
    return d.override_dir;
  }
  if (d.cached.empty()) {
    char* p = SDL_GetPrefPath("kuangdong", "kuangdong");
    if (!p) {
      warn_once(std::string("no per-user data directory: ") + SDL_GetError());
      return {};
    }
    // SDL hands over ownership of the string, so it is copied here before being freed.
    d.cached = with_slash(p);
    SDL_free(p);
    d.warned.clear();
    // SDL may just have made it (and the folder above): synced once a run,
    // as a new folder must be before a save inside it counts as written.
    fs::path made = to_path(d.cached).parent_path();
    // The cached path ends with a slash, so the first parent_path() above only strips that. For
    // "/d/kuangdong/kuangdong/" the loop syncs "/d/kuangdong" and then "/d", the folders holding
    // the two new entries. Failures here are ignored.
    for (int i = 0; i < 2 && made.has_parent_path(); ++i) {
      made = made.parent_path();
      FileSystemOps::real().sync_dir(from_path(made).c_str());
    }
  }
  return d.cached;
}

std::string user_path(std::string_view name) {
  std::string dir = user_dir();
  if (dir.empty()) return {};
  return dir + std::string(name);
}

std::string find_data_root(const char* argv0) {
  // An empty candidate is refused because joining onto it would test the current folder instead. A
  // lookup error counts as not found.
  auto holds_layouts = [](const fs::path& dir) {
    std::error_code ec;
    return !dir.empty() && fs::is_directory(dir / to_path("游戏布局"), ec);
  };
  std::vector<fs::path> candidates;
  if (const char* env = std::getenv("KD_DATA_ROOT"); env && *env)
    candidates.push_back(to_path(env));

  std::error_code ec;
  // Where /proc does not exist this sets ec, and the candidate is skipped.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec && !exe.empty()) candidates.push_back(exe.parent_path());
  if (char* base = SDL_GetBasePath()) {
    candidates.push_back(to_path(base));
    SDL_free(base);
  }
  if (argv0 && *argv0) {
    // A relative argv0 is resolved against the current folder: "bin/game" started in "/opt" gives
    // "/opt/bin".
    fs::path a = fs::absolute(to_path(argv0), ec);
    if (!ec) candidates.push_back(a.parent_path());
  }
  // Each binary folder also stands for its install prefix (bin/..).
  size_t binaries = candidates.size();
  for (size_t i = 0; i < binaries; ++i)
    candidates.push_back(candidates[i].parent_path() / "share" / "kuangdong");
  candidates.push_back(to_path(kd_build::install_prefix) / "share" / "kuangdong");
  candidates.push_back(to_path(kd_build::source_dir));

  for (const auto& c : candidates)
    if (holds_layouts(c)) return with_slash(from_path(c.lexically_normal()));
  return {};
}

bool exists(std::string_view path) {
  std::error_code ec;
  return fs::exists(to_path(path), ec);
}

bool is_directory(std::string_view path) {
  std::error_code ec;
  return fs::is_directory(to_path(path), ec);
}

bool read_all(std::string_view path, std::string& out, std::string* error) {
  out.clear();
  FILE* f = open_file(path, "rb");
  if (!f) return fail_errno(error, errno);
  char buf[16384];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  // fread() returns 0 both at the end and on an error, and only ferror() tells them apart. errno
  // is taken before fclose() can change it. After a read error `out` still holds the bytes read so
  // far.
  int err = std::ferror(f) ? errno : 0;
  std::fclose(f);
  if (err) return fail_errno(error, err ? err : EIO);
  return true;
}

bool write_all(std::string_view path, std::string_view data, std::string* error) {
  FILE* f = open_file(path, "wb");
  if (!f) return fail_errno(error, errno);
  bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
  int err = ok ? 0 : errno;
  // Once a step has failed, later ones leave err alone, so the first cause is reported; fclose()
  // runs regardless to release the stream.
  if (ok && std::fflush(f) != 0) ok = false, err = errno;
  if (std::fclose(f) != 0 && ok) ok = false, err = errno;
  return ok ? true : fail_errno(error, err ? err : EIO);
}

bool rename_over(std::string_view from, std::string_view to, std::string* error) {
  std::error_code ec;
  fs::rename(to_path(from), to_path(to), ec);
  return ec ? fail(error, ec) : true;
}

bool copy_over(std::string_view from, std::string_view to, std::string* error) {
  std::error_code ec;
  fs::copy_file(to_path(from), to_path(to), fs::copy_options::overwrite_existing, ec);
  return ec ? fail(error, ec) : true;
}

bool remove_file(std::string_view path, std::string* error) {
  std::error_code ec;
  // Removing an absent file returns false without setting ec, so only ec decides.
  fs::remove(to_path(path), ec);
  return ec ? fail(error, ec) : true;
}

bool make_dirs(std::string_view path, std::string* error) {
  std::error_code ec;
  fs::create_directories(to_path(path), ec);
  return ec ? fail(error, ec) : true;
}

}  // namespace eng::files
