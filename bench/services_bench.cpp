// Cost of the save path: sealed write + durable replace, open + decrypt +
// parse, and a plain durable write, as p50/p99 over many runs.
//
//   services_bench [folder]     (default: a new folder under the temp dir)
//
// fsync dominates, so the folder's file system decides the numbers; the
// report says which folder was used.
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/services/durable.h"
#include "engine/services/json.h"
#include "engine/services/sealed.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr std::string_view kPass = "bench-passphrase-012345678";

// A save-shaped JSON text of about `bytes` bytes.
std::string save_text(size_t bytes) {
  eng::Json doc;
  doc["金币"] = 123456789;
  doc["最后时间"] = 1735060800;
  doc["收入"] = 1234.5;
  doc["层数"] = 42;
  eng::Json treasures = eng::Json::array();
  int i = 0;
  // Both parts are dumped again each round to measure them, so the text ends a little over
  // `bytes`: the last entry may overshoot, and joining adds the key of the list.
  while (eng::json::dump(doc).size() + eng::json::dump(treasures).size() < bytes) {
    ++i;
    treasures.push_back({{"序号", i},
                         {"名字", "古老的金币"},
                         {"成色", "完美"},
                         {"价", 900 + i},
                         {"层", 1 + i % 100}});
  }
  doc["宝藏"] = treasures;
  return eng::json::dump(doc);
}

struct Stats {
  double p50_us, p99_us, max_us;
};
// Runs `fn` `runs` times and sorts the times, so `runs` must be at least 1: with no samples there
// is no last element to read.
Stats measure(int runs, const std::function<void()>& fn) {
  std::vector<double> us;
  us.reserve(runs);
  for (int i = 0; i < runs; ++i) {
    auto t0 = Clock::now();
    fn();
    us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
  }
  std::sort(us.begin(), us.end());
  auto at = [&](double q) {
    // With 1000 runs, q = 0.50 reads us[500] and q = 0.99 reads us[990]; the min keeps a q near 1
    // inside the array.
    return us[std::min(us.size() - 1, static_cast<size_t>(q * us.size()))];
  };
  return {at(0.50), at(0.99), us.back()};
}

void report(const char* what, size_t bytes, int runs, Stats s) {
  std::printf("%-44s %6zu B  n=%4d  p50 %9.1f us  p99 %9.1f us  max %9.1f us\n", what, bytes, runs,
              s.p50_us, s.p99_us, s.max_us);
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  fs::path dir = argc > 1 ? fs::path(argv[1])
                          : fs::temp_directory_path() / ("kd_bench_" + std::to_string(::getpid()));
  std::error_code ec;
  fs::create_directories(dir, ec);
  struct statfs st {};
  ::statfs(dir.c_str(), &st);
  std::printf("folder %s (file system magic 0x%lx)\n", dir.c_str(),
              static_cast<unsigned long>(st.f_type));

  auto t0 = Clock::now();
  std::string warm;
  // Done before any measuring, so the slow derivation is timed by itself and not inside the first
  // sealed write, which uses the same passphrase.
  eng::sealed::seal(kPass, "{}", warm);  // the one key derivation of the run
  std::printf("key derivation (once per run): %.1f ms\n",
              std::chrono::duration<double, std::milli>(Clock::now() - t0).count());

  const std::string path = (dir / "挖矿存档.json").string();
  bool ok = true;
  for (size_t size : {size_t{4096}, size_t{65536}}) {
    std::string text = save_text(size);
    int runs = size > 10000 ? 300 : 1000;
    // Has to come before the read below, which opens the file this leaves at `path`. `ok &=` still
    // runs the operation after an earlier failure, so every sample times real work.
    report("sealed write + durable replace", text.size(), runs,
           measure(runs, [&] { ok &= eng::sealed::write_file(path, kPass, text); }));
    report("read + open + decrypt + parse", text.size(), runs, measure(runs, [&] {
             std::string plain;
             ok &=
                 eng::sealed::read_file(path, kPass, plain) && eng::json::parse(plain).has_value();
           }));
    report("seal only (no I/O)", text.size(), runs, measure(runs, [&] {
             std::string box;
             ok &= eng::sealed::seal(kPass, text, box);
           }));
  }
  // Comes after the loop because it replaces the sealed file at the same path with plain text,
  // which the sealed read is not meant to open.
  std::string plain4k = save_text(4096);
  report("plain durable write", plain4k.size(), 1000,
         measure(1000, [&] { ok &= eng::files::durable_write(path, plain4k); }));
  fs::remove(path, ec);
  // Only the folder made for this run is deleted whole; one named on the command line loses just
  // the bench file.
  if (argc <= 1) fs::remove_all(dir, ec);
  if (!ok) std::printf("SOME OPERATIONS FAILED\n");
  return ok ? 0 : 1;
}
