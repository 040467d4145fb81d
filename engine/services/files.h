// Plain files with UTF-8 paths. Every operation that can fail returns false
// and, when asked, the operating system's text for the error; nothing throws.
//
// The per-user data directory holds what the game writes (save, account,
// markers); the read-only data root holds what it ships (layouts, images,
// sounds). Paths are joined with '/', which every platform we build for
// accepts.
#pragma once

#include <string>
#include <string_view>

namespace eng::files {

// Where the game writes: the --data-dir override when set, else the
// platform's per-user directory (SDL_GetPrefPath "kuangdong"/"kuangdong"),
// created if needed. Ends with '/'. Empty when no directory can be had (the
// caller then runs without persistence, with a warning already logged).
std::string user_dir();
// user_dir() + name.
std::string user_path(std::string_view name);
// Overrides user_dir(), e.g. from --data-dir; the folder is created on first
// use. Empty restores the platform directory.
void set_user_dir_override(std::string_view dir);

// The first existing folder holding "游戏布局/", tried in order: the folder
// named by the environment variable KD_DATA_ROOT, the binary's folder (from
// /proc/self/exe, SDL or argv0), <install prefix>/share/kuangdong, and the
// source tree the build came from. Ends with '/'; empty when none is found.
std::string find_data_root(const char* argv0);

bool exists(std::string_view path);
bool is_directory(std::string_view path);
// Whole file as bytes (the text is UTF-8 by convention, not checked).
bool read_all(std::string_view path, std::string& out, std::string* error = nullptr);
// Creates or truncates, writes, closes; each step checked. Not durable: use
// durable_write() (durable.h) for files that must survive a crash.
bool write_all(std::string_view path, std::string_view data, std::string* error = nullptr);
// Replaces `to` in one step where the platform allows.
bool rename_over(std::string_view from, std::string_view to, std::string* error = nullptr);
bool copy_over(std::string_view from, std::string_view to, std::string* error = nullptr);
// Removing a file that is not there is a success.
bool remove_file(std::string_view path, std::string* error = nullptr);
bool make_dirs(std::string_view path, std::string* error = nullptr);

}  // namespace eng::files
