// The save loader on arbitrary bytes, as a plain legacy save: every coercion,
// migration and filter of every subsystem's reader on the real main screen
// (built once per process from its layout in a headless tree), then a save,
// a reload of that save that must give the same state, and a new game that
// must keep nothing of it.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/audio_player.h"
#include "engine/core/clock.h"
#include "engine/core/layout.h"
#include "engine/core/log.h"
#include "engine/core/texture.h"
#include "engine/core/tree.h"
#include "engine/services/files.h"
#include "engine/services/json.h"
#include "engine/ui/ui.h"
#include "游戏代码/服务/存档.h"
#include "游戏代码/游戏.h"
#include "游戏代码/主界面/游戏主界面.h"
#include "engine/ui/style.h"
#include "游戏代码/场上/石头.h"
#include "游戏代码/子系统/矿场系统.h"
#include "游戏代码/界面/取名框.h"
#include "游戏代码/规则/物品表.h"
#include "游戏代码/规则/金币算术.h"

#ifndef KD_SOURCE_DIR
#define KD_SOURCE_DIR "."
#endif

namespace {

struct 场 {
  std::unique_ptr<eng::SceneTree> 树;
  游戏主界面* 屏 = nullptr;
  eng::Json 新局存档;  // what a new game writes, but for the time
};

场& 开场() {
  static 场 c = [] {
    场 c;
    eng::clock::use_virtual(true);
    eng::log::set_sink([](eng::log::Level, std::string_view) {});
    eng::set_data_root(KD_SOURCE_DIR);
    // An empty data folder, and a screen that never writes.
    auto 空 = std::filesystem::temp_directory_path() / "kd_fuzz_save_no_data";
    eng::files::set_user_dir_override(空.string());
    eng::register_ui_types();
    eng::register_audio_types();
    游戏::注册();
    c.树 = std::make_unique<eng::SceneTree>();
    auto n = eng::instance_layout("游戏布局/游戏主界面");
    c.屏 = dynamic_cast<游戏主界面*>(n.get());
    if (!c.屏) {
      std::fprintf(stderr, "fuzz_save: no main screen under %s\n", KD_SOURCE_DIR);
      std::abort();
    }
    c.屏->_存档已停 = true;
    c.树->change_scene(std::move(n));
    for (int i = 0; i < 3; ++i) c.树->frame(eng::SceneTree::kFrameSeconds);
    c.新局存档 = c.屏->_存档对象();
    c.新局存档.erase("最后时间");
    return c;
  }();
  return c;
}

[[noreturn]] void 坏(const char* 话, const eng::Json& a, const eng::Json& b) {
  std::fprintf(stderr, "fuzz_save: %s\n  first:  %s\n  second: %s\n", 话,
               eng::json::dump(a).c_str(), eng::json::dump(b).c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  场& c = 开场();
  游戏主界面& 屏 = *c.屏;
  std::string 字节(reinterpret_cast<const char*>(data), size);
  // A plain save starts with '{'; whatever else the bytes are, they are one.
  if (字节.empty() || 字节[0] != '{') 字节.insert(字节.begin(), '{');
  屏._载入(存档::解开(字节, "fuzz"));

  const auto& 状 = 屏._状态;
  if (状.金币._金币 < 0 || 状.金币._金币 > 金币算术::金币上限) std::abort();
  if (状.楼层._层数 < 1 || 状.楼层._层数 > 游戏主界面::总层数) std::abort();
  if (状.矿石._矿石等级 < 1 || 状.矿场._累计碎矿 < 0 || 状.转生._转生次数 < 0) std::abort();
  if (状.矿场._累计碎矿 > 金币算术::金币上限) std::abort();
  // What a hostile file must not bring in: names a plate cannot hold,
  // graded pieces that can never be sold, cooldowns that never end.
  for (const std::string& 名 : 状.助手._助手名字) {
    if (eng::utf8::length(名) > static_cast<size_t>(取名框::名字上限)) std::abort();
    for (unsigned char ch : 名)
      if (ch < 0x20 || ch == 0x7F) std::abort();
  }
  for (const auto& 记 : 状.宝藏._宝藏)
    if (!记.成色.empty() && 记.价 <= 0) std::abort();
  double 最长冷却 = 0;
  for (const auto& 行 : 物品表::表) 最长冷却 = std::max(最长冷却, 行.冷却);
  for (const auto& [名, 到] : 状.道具._下次可买)
    if (!(到 <= eng::clock::unix_seconds() + 最长冷却)) std::abort();

  const eng::Json 一 = 屏._存档对象();
  const std::string 文 = eng::json::dump(一);
  // As the screen saves: afresh, then from the last save's object.
  for (int i = 0; i < 2; ++i)
    if (存档::合起来(屏._存档文(屏._存档对象续写())) != 文)
      坏("a save made from the last is another", 一, 一);
  auto 再读 = 存档::解开(文, "fuzz");
  if (再读.状态 != 存档::读到::有) 坏("the save does not read back", 一, 一);
  屏._载入(std::move(再读));
  const eng::Json 二 = 屏._存档对象();
  if (一 != 二) 坏("a save reloads to another state", 一, 二);

  // A new game on the screen that held this one keeps nothing of it.
  屏._载入({});
  auto 不计时间 = [](eng::Json o) {
    o.erase("最后时间");
    return o;
  };
  if (不计时间(屏._存档对象()) != c.新局存档)
    坏("a new game keeps something of the last", 屏._存档对象(), c.新局存档);
  // This screen runs no frames, so the rocks each load clears would fade on
  // its field for ever and every new rock would sort past all of them.
  if (eng::Control* 地 = 屏.矿场 ? 屏.矿场->场地() : nullptr) {
    for (eng::Node* n : 地->children())
      if (dynamic_cast<石头*>(n) && !n->is_in_group("石头")) n->queue_free();
    c.树->frame(0);
  }
  return 0;
}
