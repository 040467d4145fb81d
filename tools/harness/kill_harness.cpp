// kd_kill: plays the real game headless from a seeded save, SIGKILLs it at a
// random moment, restarts and checks that nothing was lost.
//
//   kd_kill --game build/asan/kuangdong [--rounds 1000] [--seed 1] [--dir DIR]
//
// Every round: the game starts on the start screen with a busy script (into
// the main screen, taps on rocks and empty ground, cards, floors, the drawer)
// and the journal of the writes it begins (--save-journal). It is killed at a
// random moment — a third of the rounds inside its first half second: start-up,
// the first load, the first overwrite — or runs to the end. Then:
//   - the save is there and opens (no fresh game once a save existed);
//   - nothing was kept aside as damaged (挖矿存档.json.坏*);
//   - the save holds the state of one of the last two writes begun, or, with
//     fewer than two begun, possibly the state the round started from; after
//     a write that ended ok and nothing begun since, exactly that one. Play
//     spends coins, so "coins never go backwards" is checked this way: against
//     the writes, never against an older state.
// Every fourth round starts instead from a save rich enough for a new life
// and its script rebirths through the core card and its window, and mutates
// through its card when it can: the save then holds the old life or the new
// one whole — the count as it was with the old floor, or raised with the old
// coins gone and the old floor left, the lasting rocks-broken total kept in
// both — never a mix.
// Every fourth round, two after those, starts from a save last written two
// hours before with a huge income, with offline earnings on: the offer
// (billions, beyond anything play earns in a round) is taken in half of
// them, and assistants mine meanwhile, so saves are written while it is
// open. The save then holds it unpaid with the old last time, or paid once
// with the last time moved on — never paid without the move, never twice.
// Prints one line: rounds, kills, failures, the rounds of new lives and the
// new lives found, the offline rounds and the offers paid, and the most coins
// a kill cost against the last write begun.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/services/files.h"
#include "engine/services/json.h"
#include "游戏代码/服务/存档.h"

namespace fs = std::filesystem;

namespace {

struct 选项 {
  std::string 游戏, 目录;
  int 轮数 = 1000;
  uint64_t 种子 = 1;
  bool 细说 = false;
};

struct 一笔 {
  bool 开始;  // begin, else end
  uint64_t 指纹;
  int64_t 金币;
  bool 成;
};

std::vector<一笔> 读记录(const std::string& 文件) {
  std::vector<一笔> 出;
  std::ifstream in(文件);
  std::string 行;
  while (std::getline(in, 行)) {
    std::istringstream 流(行);
    std::string 事, 指, 尾;
    long long 金币 = 0;
    if (!(流 >> 事 >> 指 >> 金币)) continue;  // a line cut by the kill
    流 >> 尾;
    一笔 b{事 == "begin", std::strtoull(指.c_str(), nullptr, 16), 金币, 尾 == "ok"};
    if (!b.开始 && 尾.empty()) continue;
    出.push_back(b);
  }
  return 出;
}

// Busy play, different every round: into the game, then taps on the field
// (rocks and empty ground), the drawer and its cards, floors, drags.
std::string 剧本(std::mt19937_64& r, bool 新生 = false, bool 离线 = false) {
  auto 取 = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(r); };
  std::ostringstream s;
  s << "wait 0.6\ntap-node 主按钮\nwait 2.6\n";
  if (离线 && 取(0, 1))
    s << "wait 0." << 取(1, 9) << "\ntap-node 离线结算/面板背景/内容/按钮行/收下\n";
  if (新生) {
    const char* 卡列 = "游戏菜单/菜单背景/滚动/边距/排列/";
    s << "tap-node 游戏菜单/菜单按钮\nwait 1.0\n";
    s << "tap-node " << 卡列 << "科技核心\nwait 0.3\ntap-node " << 卡列 << "科技核心\nwait 0.4\n";
    s << "tap-node 转生确认窗/板/转生钮\nwait 0.5\n";
    if (取(0, 1))
      s << "tap-node " << 卡列 << "异化\nwait 0.5\ntap-node 异化确认窗/板/异化钮\nwait 0.6\n";
  }
  const int 步数 = 取(150, 400);
  for (int i = 0; i < 步数; ++i) {
    int k = 取(0, 99);
    if (k < 55) {  // the field: a burst on one spot breaks a rock standing there
      int x = 取(90, 630), y = 取(340, 1060);
      for (int n = 取(1, 10); n > 0; --n) s << "tap " << x << ' ' << y << "\nwait 0.05\n";
    } else if (k < 65) {  // empty ground, near the edges
      s << "tap " << 取(45, 110) << ' ' << 取(300, 1100) << '\n';
    } else if (k < 72) {  // the drawer's handle
      s << "tap " << 取(270, 450) << ' ' << 取(1218, 1256) << '\n';
    } else if (k < 88) {  // cards in the open drawer
      s << "tap " << 取(40, 680) << ' ' << 取(760, 1240) << '\n';
    } else if (k < 93) {
      s << "drag " << 取(100, 620) << ' ' << 取(400, 1000) << ' ' << 取(100, 620) << ' '
        << 取(400, 1000) << " 0.2\n";
    } else {
      s << "key escape\n";
    }
    s << "wait 0." << 取(1, 6) << '\n';
  }
  s << "quit\n";
  return s.str();
}

bool 有坏底(const fs::path& 数据) {
  std::error_code ec;
  for (auto& e : fs::directory_iterator(数据, ec))
    if (e.path().filename().string().rfind(std::string(存档::文件名) + ".坏", 0) == 0) return true;
  return false;
}

struct 读到的 {
  uint64_t 指纹;
  int64_t 金币;
  // What play only ever raises: a fresh game or an old state shows here.
  int64_t 碎矿, 层数, 矿石等级;
  int64_t 转生;
  int64_t 最后时间;
};
std::optional<读到的> 打开(const std::string& 路径) {
  auto 文 = 存档::打开读(路径);
  if (!文) return std::nullopt;
  auto v = eng::json::parse(*文);
  if (!v || !v->is_object()) return std::nullopt;
  using eng::json::find;
  return 读到的{存档::写入指纹(*文),
                存档::读金币(*v),
                存档::_整数(find(find(*v, "设置"), "碎矿")),
                存档::读层数(*v),
                存档::_整数(find(*v, "矿石等级"), 1),
                存档::读转生(*v),
                存档::_整数(find(*v, "最后时间"))};
}

}  // namespace

int main(int argc, char** argv) {
  选项 o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto 值 = [&] { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
    if (a == "--game")
      o.游戏 = 值();
    else if (a == "--dir")
      o.目录 = 值();
    else if (a == "--rounds")
      o.轮数 = std::atoi(值().c_str());
    else if (a == "--seed")
      o.种子 = std::strtoull(值().c_str(), nullptr, 10);
    else if (a == "-v")
      o.细说 = true;
    else {
      std::fprintf(stderr, "usage: kd_kill --game BIN [--rounds N] [--seed S] [--dir DIR] [-v]\n");
      return 2;
    }
  }
  if (o.游戏.empty()) {
    std::fprintf(stderr, "kd_kill: --game BIN is needed\n");
    return 2;
  }
  eng::log::set_sink([](eng::log::Level, std::string_view) {});
  fs::path 目录 = o.目录.empty()
                      ? fs::temp_directory_path() / ("kd_kill_" + std::to_string(::getpid()))
                      : fs::path(o.目录);
  fs::remove_all(目录);
  const fs::path 数据 = 目录 / "data", 剧本文件 = 目录 / "script.txt", 记录文件 = 目录 / "journal";
  fs::create_directories(数据);
  eng::files::set_user_dir_override(数据.string());
  const std::string 路径 = 存档::存档路径();
  // A plain save seeds the state: coins to spend, a few floors down.
  { std::ofstream(路径) << R"({"金币":250000,"层数":3,"矿石等级":2,"设置":{"碎矿":10}})"; }

  std::mt19937_64 r(o.种子);
  int 杀了 = 0, 跑完 = 0, 失败 = 0, 开写 = 0, 写中杀 = 0, 新生轮 = 0, 新生了 = 0;
  int 离线轮 = 0, 离线领了 = 0;
  // The headless clock starts here; the offline rounds left two hours before.
  constexpr int64_t 开机时刻 = 1767225600, 离开时刻 = 开机时刻 - 7200;
  constexpr int64_t 离线报价 = 2'520'000'000;  // 1e6/s × 7200 s × 0.35, and a little more
  int64_t 最多丢 = 0;
  double 跑完用时 = 3.0;  // wall seconds of a whole round, measured as rounds finish
  auto 错 = [&](int 轮, const std::string& 话) {
    ++失败;
    std::fprintf(stderr, "kd_kill: round %d: %s\n", 轮, 话.c_str());
  };
  for (int 轮 = 1; 轮 <= o.轮数; ++轮) {
    const bool 新生 = 轮 % 4 == 0;
    if (新生) {
      // Deep in a life with the coins for a core and a mutation, at a low
      // count (a high one pays 2^53 for the new life's first rock); the
      // lasting total carries on from the save as it stands.
      auto 现 = 打开(路径);
      const int64_t 碎 = 现 ? 现->碎矿 : 10, 次 = 轮 / 4 % 4;
      std::ofstream(路径) << R"({"金币":1300000,"层数":40,"矿石等级":9,"转生":)" << 次
                          << R"(,"核心":0,"设置":{"碎矿":)" << 碎 << "}}";
      ++新生轮;
    }
    const bool 离线 = 轮 % 4 == 2;
    if (离线) {
      auto 现 = 打开(路径);
      const int64_t 碎 = 现 ? 现->碎矿 : 10;
      // Assistants mine behind the dialog, so the game saves while it is open.
      std::ofstream(路径) << R"({"金币":250000,"层数":3,"矿石等级":2,"科技":["hire"],"助手":3,)"
                          << R"("收入":1000000,"最后时间":)" << 离开时刻 << R"(,"设置":{"碎矿":)"
                          << 碎 << "}}";
      ++离线轮;
    }
    auto 起 = 打开(路径);
    if (!起) {
      错(轮, "the save does not open before the round");
      break;
    }
    { std::ofstream(剧本文件) << 剧本(r, 新生, 离线); }
    fs::remove(记录文件);
    const uint64_t 局种 = r();
    // A third inside the first half second; the rest anywhere in a round;
    // a few run to the end.
    double 杀时 = -1;
    int k = std::uniform_int_distribution<int>(0, 99)(r);
    if (k < 33)
      杀时 = std::uniform_real_distribution<double>(0, 0.5)(r);
    else if (k < 95)
      杀时 = std::uniform_real_distribution<double>(0, 跑完用时)(r);

    auto 开始 = std::chrono::steady_clock::now();
    pid_t pid = ::fork();
    if (pid == 0) {
      std::string 种 = std::to_string(局种);
      int 空 = ::open("/dev/null", O_WRONLY);
      if (空 >= 0 && !o.细说) {
        ::dup2(空, 1);
        ::dup2(空, 2);
      }
      ::execl(o.游戏.c_str(), o.游戏.c_str(), "--headless", "--script", 剧本文件.c_str(), "--seed",
              种.c_str(), "--data-dir", 数据.c_str(), "--save-journal", 记录文件.c_str(),
              离线 ? "--offline-earnings" : static_cast<char*>(nullptr),
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    if (pid < 0) {
      错(轮, "fork failed");
      break;
    }
    int 状态 = 0;
    bool 等到 = false;
    if (杀时 >= 0) {
      auto 到 = 开始 + std::chrono::duration<double>(杀时);
      while (std::chrono::steady_clock::now() < 到) {
        if (::waitpid(pid, &状态, WNOHANG) == pid) {
          等到 = true;
          break;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      if (!等到) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &状态, 0);
        ++杀了;
      }
    } else {
      ::waitpid(pid, &状态, 0);
      等到 = true;
    }
    if (等到) {
      ++跑完;
      double 用时 = std::chrono::duration<double>(std::chrono::steady_clock::now() - 开始).count();
      跑完用时 = 跑完用时 * 0.7 + 用时 * 0.3;
      if (!WIFEXITED(状态) || WEXITSTATUS(状态) != 0) {
        错(轮, "the game ended badly by itself (status " + std::to_string(状态) + ")");
        continue;
      }
    }

    // The checks, as the next start will find things.
    if (!eng::files::exists(路径)) {
      错(轮, "no save: the next start would be a fresh game");
      break;
    }
    if (有坏底(数据)) {
      错(轮, "a save was kept aside as damaged");
      break;
    }
    auto 后 = 打开(路径);
    if (!后) {
      错(轮, "the save does not open");
      break;
    }
    if (后->碎矿 < 起->碎矿) {
      错(轮, "the rocks-broken total went backwards");
      continue;
    }
    if (后->转生 > 起->转生) {
      // A new life, whole: the old coins gone and the old floor left (checked
      // from the deep start of a new-life round; in other rounds a held core
      // may meet a tap on the window's button, from wherever that life was).
      ++新生了;
      const bool 好 =
          后->转生 <= 起->转生 + 2 && 后->金币 < 起->金币 - 400000 && 后->层数 < 起->层数;
      if (新生 && !好)
        错(轮, "a mix of two lives: count " + std::to_string(后->转生) + ", coins " +
                   std::to_string(后->金币) + ", floor " + std::to_string(后->层数));
    } else if (后->转生 < 起->转生 || 后->层数 < 起->层数 || 后->矿石等级 < 起->矿石等级) {
      错(轮, "progress went backwards: rocks broken " + std::to_string(起->碎矿) + " -> " +
                 std::to_string(后->碎矿) + ", floor " + std::to_string(起->层数) + " -> " +
                 std::to_string(后->层数));
      continue;
    }
    // A new life bought with the offer leaves no coins to tell by.
    if (离线 && 后->转生 == 起->转生) {
      const bool 领了 = 后->金币 >= 离线报价 * 4 / 5;
      离线领了 += 领了 ? 1 : 0;
      if (领了 && 后->最后时间 <= 离开时刻)
        错(轮, "the offer was paid but the last time stayed, so it would be paid again");
      else if (领了 && 后->金币 > 起->金币 + 离线报价 * 3 / 2)
        错(轮, "the offer was paid twice: " + std::to_string(后->金币) + " coins");
      else if (!领了 && 后->最后时间 != 离开时刻)
        错(轮, "the offer is unpaid but the last time moved to " + std::to_string(后->最后时间));
    }
    auto 记 = 读记录(记录文件);
    std::vector<一笔> 开了;
    for (auto& b : 记)
      if (b.开始) 开了.push_back(b);
    开写 += static_cast<int>(开了.size());
    if (!等到 && !记.empty() && 记.back().开始) ++写中杀;
    std::vector<uint64_t> 可以;
    for (size_t i = 开了.size() >= 2 ? 开了.size() - 2 : 0; i < 开了.size(); ++i)
      可以.push_back(开了[i].指纹);
    if (开了.size() < 2) 可以.push_back(起->指纹);
    if (!记.empty() && !记.back().开始 && 记.back().成) 可以 = {记.back().指纹};
    bool 对 = false;
    for (uint64_t h : 可以) 对 = 对 || h == 后->指纹;
    if (!对) {
      错(轮, "the save is older than the last two writes begun (" + std::to_string(开了.size()) +
                 " begun, coins " + std::to_string(后->金币) + ")");
      continue;
    }
    if (!开了.empty()) 最多丢 = std::max(最多丢, 开了.back().金币 - 后->金币);
  }
  std::printf(
      "kill harness: %d rounds, %d killed (%d inside a write), %d ran to the end, %d writes "
      "begun, %d failures, %d rounds of new lives (%d found one), %d offline rounds (%d paid), at "
      "most %lld coins lost against the last write begun\n",
      杀了 + 跑完, 杀了, 写中杀, 跑完, 开写, 失败, 新生轮, 新生了, 离线轮, 离线领了,
      static_cast<long long>(最多丢));
  if (失败 == 0) fs::remove_all(目录);
  return 失败 ? 1 : 0;
}
