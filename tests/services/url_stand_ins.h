// Stand-ins for xdg-mime and xdg-open, for tests of link opening: the query
// knows the ozvik scheme; the opener appends its link to a list and, when
// held, waits until release() tells it the status to exit with. Linux only.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/services/os.h"

class UrlStandIns {
 public:
  explicit UrlStandIns(bool held) {
    static int count = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("kd_urls_" + std::to_string(::getpid()) + "_" + std::to_string(++count));
    std::filesystem::create_directories(dir_);
    ::mkfifo(gate().c_str(), 0600);
    script("query",
           "#!/bin/sh\n[ \"$3\" = x-scheme-handler/ozvik ] && echo ozvik.desktop\nexit 0\n");
    script("opener", "#!/bin/sh\necho \"$1\" >> \"" + (dir_ / "args").string() + "\"\n" +
                         (held ? "read s < \"" + gate() + "\"\nexit \"$s\"\n" : "exit 0\n"));
    eng::os::set_url_programs((dir_ / "opener").string(), (dir_ / "query").string());
  }
  ~UrlStandIns() {
    eng::os::set_url_programs("", "");
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  std::vector<std::string> args() const {
    std::ifstream in(dir_ / "args");
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
  }

  // The held opener running now exits with `status`; false when none came
  // to wait within the bound.
  bool release(int status) {
    int fd = -1;
    pump_until([&] { return fd >= 0 || errno != ENXIO; },
               [&] { fd = ::open(gate().c_str(), O_WRONLY | O_NONBLOCK); });
    if (fd < 0) return false;
    std::string line = std::to_string(status) + "\n";
    bool ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::close(fd);
    return ok;
  }

  // Runs `step` (a frame, a drain of the main queue) until `done` holds, for
  // at most a bound that only a broken build reaches; never sleeps.
  static bool pump_until(const std::function<bool()>& done, const std::function<void()>& step) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
      step();
      if (done()) return true;
      if (std::chrono::steady_clock::now() > limit) return false;
      std::this_thread::yield();
    }
  }

 private:
  std::string gate() const { return (dir_ / "gate").string(); }
  void script(const char* name, const std::string& text) {
    std::ofstream(dir_ / name) << text;
    std::filesystem::permissions(dir_ / name, std::filesystem::perms::owner_all);
  }
  std::filesystem::path dir_;
};
