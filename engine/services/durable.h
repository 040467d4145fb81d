// Durable replacement of a file: a crash or power cut at any moment leaves
// either the old content or the new one, never a mix and never nothing.
//
//   write path + ".new" -> flush -> fsync -> close -> rename over path
//   -> fsync the folder
//
// Every step is checked. On any failure before the rename the old file is
// untouched, the temporary file is removed and false is returned with the
// OS's error text. A failed fsync of the folder after a successful rename
// only logs a warning: the new content is already in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace eng::files {

// The POSIX calls durable_write() makes, one virtual each, so tests can make
// any single step fail. Failures follow POSIX: a short count, nullptr or -1,
// with errno set.
class FileSystemOps {
 public:
  virtual ~FileSystemOps() = default;
  // Creates or truncates for writing, mode 0600.
  virtual FILE* open_for_write(const char* path);
  virtual size_t write(FILE* f, const void* data, size_t size);
  virtual int flush(FILE* f);
  virtual int sync(FILE* f);  // fsync of the file's descriptor
  virtual int close(FILE* f);
  virtual int rename(const char* from, const char* to);
  virtual int remove(const char* path);
  virtual int sync_dir(const char* dir);

  static FileSystemOps& real();
};

// Replaces `path` with `data` as described above; `ops` null = the real calls.
bool durable_write(std::string_view path, std::string_view data, std::string* error = nullptr,
                   FileSystemOps* ops = nullptr);
// How many replacements have succeeded in this process (any thread). The
// browser keeps files in memory and copies them to its own storage when
// this moves.
uint64_t durable_writes_done();

// Where the files live in memory and the platform copies them to storage of
// its own afterwards (the browser's IndexedDB), a durable write is durable
// only once that copy worked. The platform reports each copy's outcome: 0,
// or an errno value saying why not (ENOSPC: the storage is full; EACCES: it
// is refused, as in a private window; ENODATA: held back, as the storage
// could not be read at start and still holds the old files; EIO: anything
// else). The listener runs at the report, on the main thread; one listener,
// a new one replaces it.
void report_storage_copy(int error);
void on_storage_copy(std::function<void(int error)> listener);

// Creates the folder and the parents it lacks, then fsyncs the folder above
// each one made, so a power cut cannot take away a new folder (and the save
// then written into it). A failed fsync only logs a warning.
bool make_dirs_durable(std::string_view path, std::string* error = nullptr,
                       FileSystemOps* ops = nullptr);

}  // namespace eng::files
