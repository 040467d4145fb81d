/*
 * Replaces files by way of a synced temporary, and creates folders whose entries are then synced
 * into their parents. The write, rename and sync calls go through the caller's FileSystemOps, or
 * the shared real one when null, and errno carries the cause of a failure back from them.
 * Successful replacements raise an atomic counter; a separate listener slot passes on reports of
 * later storage copies.
 */
#include "engine/services/durable.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/core/log.h"

namespace eng::files {
namespace {

std::string os_text(int err) { return std::error_code(err, std::generic_category()).message(); }

// The result is never empty: "a/b" gives "a", "/b" gives "/", and a bare "b" gives ".".
std::string folder_of(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::atomic<uint64_t> writes_done{0};

}  // namespace

FILE* FileSystemOps::open_for_write(const char* path) {
  int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return nullptr;
  FILE* f = ::fdopen(fd, "wb");
  if (!f) {
    // close() may overwrite errno, which durable_write() reads for its error text, so the value
    // from fdopen() is put back.
    int err = errno;
    ::close(fd);
    errno = err;
  }
  return f;
}
size_t FileSystemOps::write(FILE* f, const void* data, size_t size) {
  return std::fwrite(data, 1, size, f);
}
int FileSystemOps::flush(FILE* f) { return std::fflush(f); }
int FileSystemOps::sync(FILE* f) { return ::fsync(::fileno(f)); }
int FileSystemOps::close(FILE* f) { return std::fclose(f); }
int FileSystemOps::rename(const char* from, const char* to) { return std::rename(from, to); }
int FileSystemOps::remove(const char* path) { return ::unlink(path); }
int FileSystemOps::sync_dir(const char* dir) {
  int fd = ::open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  int rc = ::fsync(fd);
  // Kept across close() because the callers decide by fsync's errno whether to warn.
  int err = errno;
  ::close(fd);
  errno = err;
  return rc;
}

FileSystemOps& FileSystemOps::real() {
  static FileSystemOps ops;
  return ops;
}

bool durable_write(std::string_view path_view, std::string_view data, std::string* error,
                   FileSystemOps* ops) {
  FileSystemOps& fs = ops ? *ops : FileSystemOps::real();
  const std::string path(path_view);
  // The temporary sits beside the target because a rename cannot cross file systems.
  const std::string temp = path + ".new";
  auto fail = [&](int err) {
    // A step that failed without setting errno is told as EIO, so the text never describes a
    // success.
    if (error) *error = os_text(err ? err : EIO);
    return false;
  };

  FILE* f = fs.open_for_write(temp.c_str());
  if (!f) return fail(errno);

  // Anything that goes wrong from here on removes the half-written temp.
  auto abandon = [&](int err, bool close_it) {
    // The caller's errno was copied into err before these calls can change it. fclose() releases
    // the stream even when it fails, so the steps from there on pass false to avoid closing twice.
    if (close_it) fs.close(f);
    fs.remove(temp.c_str());
    return fail(err);
  };
  if (fs.write(f, data.data(), data.size()) != data.size()) return abandon(errno, true);
  if (fs.flush(f) != 0) return abandon(errno, true);
  // This must precede the rename: otherwise a power cut could leave the new name pointing at data
  // that never reached the disk.
  if (fs.sync(f) != 0) return abandon(errno, true);
  // A failed close may have lost buffered data (NFS, quotas): not durable.
  if (fs.close(f) != 0) return abandon(errno, false);
  if (fs.rename(temp.c_str(), path.c_str()) != 0) return abandon(errno, false);

  if (fs.sync_dir(folder_of(path).c_str()) != 0) {
    int err = errno;
    // Some file systems cannot sync folders at all; that is no news.
    if (err != EINVAL && err != ENOTSUP)
      log::warn("folder of " + path + " not synced after replace: " + os_text(err));
  }
  writes_done.fetch_add(1, std::memory_order_relaxed);
  return true;
}

uint64_t durable_writes_done() { return writes_done.load(std::memory_order_relaxed); }

namespace {
std::function<void(int)>& storage_copy_listener() {
  static std::function<void(int)> listener;
  return listener;
}
}  // namespace

void report_storage_copy(int error) {
  if (auto& l = storage_copy_listener()) l(error);
}
void on_storage_copy(std::function<void(int error)> listener) {
  storage_copy_listener() = std::move(listener);
}

bool make_dirs_durable(std::string_view path_view, std::string* error, FileSystemOps* ops) {
  FileSystemOps& fs = ops ? *ops : FileSystemOps::real();
  namespace stdfs = std::filesystem;
  const stdfs::path path(
      std::u8string(reinterpret_cast<const char8_t*>(path_view.data()), path_view.size()));
  // The folders missing now, the deepest first.
  std::vector<stdfs::path> made;
  std::error_code ec;
  // This has to run before create_directories(), after which nothing would be missing. With only
  // "a" present, "a/b/c" collects "a/b/c" and then "a/b". A trailing slash gives a path without a
  // filename, which is passed over so the folder is not listed twice; a root is its own parent and
  // ends the loop.
  for (stdfs::path p = path.lexically_normal(); !p.empty() && !stdfs::exists(p, ec);
       p = p.parent_path()) {
    if (p.has_filename())
      made.push_back(p);
    else if (p == p.parent_path())
      break;
  }
  stdfs::create_directories(path, ec);
  if (ec) {
    if (error) *error = ec.message();
    return false;
  }
  for (const stdfs::path& p : made) {
    // It is the parent that holds the new entry, so the parent is synced; a bare relative name has
    // an empty parent, meaning the current folder.
    auto parent = p.parent_path().u8string();
    std::string dir =
        parent.empty() ? std::string(".")
                       : std::string(reinterpret_cast<const char*>(parent.data()), parent.size());
    if (fs.sync_dir(dir.c_str()) != 0) {
      int err = errno;
      if (err != EINVAL && err != ENOTSUP)
        log::warn("folder " + dir + " not synced after making a folder in it: " + os_text(err));
    }
  }
  return true;
}

}  // namespace eng::files
