/*
 * Runs the music as a tree service: 开 finds or makes the node, and entering the tree adds the
 * buses, reads the saved volumes and starts the loop. The volumes live in two fields and are
 * pushed to the mixer's buses on change. The playing voice is held by id, so the destructor can
 * stop it.
 */
#include "游戏代码/服务/背景音乐.h"

#include <algorithm>

#include "engine/audio/sound.h"
#include "engine/core/texture.h"
#include "engine/core/log.h"
#include "engine/core/tree.h"
#include "engine/services/files.h"
#include "engine/services/json.h"
#include "游戏代码/服务/存档.h"

背景音乐* 背景音乐::开(eng::SceneTree& 树) {
  if (auto* 有 = dynamic_cast<背景音乐*>(树.service(名))) return 有;
  auto n = std::make_unique<背景音乐>();
  // Named before it is added, because the lookup above goes by this name.
  n->set_name(名);
  return dynamic_cast<背景音乐*>(树.add_service(std::move(n)));
}

背景音乐::背景音乐() = default;

背景音乐::~背景音乐() {
  if (_声) eng::AudioServer::instance().stop(_声);
}

void 背景音乐::补总线() {
  auto& a = eng::AudioServer::instance();
  if (!a.bus("音乐")) a.add_bus("音乐");
  if (!a.bus("音效")) a.add_bus("音效");
}

void 背景音乐::设总线音量(const char* 总线, double v) {
  if (eng::Bus* b = eng::AudioServer::instance().bus(总线)) b->set_level(eng::volume_curve(v));
}

void 背景音乐::on_enter() {
  eng::Node::on_enter();
  // Entering the tree again must not start a second voice over the first.
  if (_放过) return;
  _放过 = true;
  // Buses come first: 设总线音量 silently skips a bus that does not exist yet.
  补总线();
  _读存档音量();
  _放();
}

void 背景音乐::_读存档音量() {
  const std::string 路径 = 存档::存档路径();
  if (路径.empty() || !eng::files::exists(路径)) {
    eng::log::warn("没找到存档（" + 路径 + "），音乐按默认音量放；新档是正常的，路径写错就不正常");
    return;
  }
  // Unreadable, not an object or no settings: the defaults, silently.
  const eng::Json 档 = 存档::读对象(路径);
  const eng::Json* 设 = eng::json::find(档, "设置");
  if (!eng::json::is_object(设)) return;
  _音乐 = 存档::读音量(eng::json::find(设, "音乐"), 默认音乐);
  _音效 = 存档::读音量(eng::json::find(设, "音效"), 默认音效);
  // The music level is applied later, by _放.
  设总线音量("音效", _音效);
}

void 背景音乐::_放() {
  设总线音量("音乐", _音乐);
  eng::SoundRef 曲 = eng::SoundCache::instance().get(eng::data_path(曲子));
  if (!曲) return;  // warned by the loader
  _循环 = 曲->can_loop();
  if (!_循环) eng::log::warn("背景音乐不是 OggVorbis，循环放不了，只能放一遍");
  eng::PlayParams p;
  p.bus = "音乐";
  p.loop = _循环;
  _声 = eng::AudioServer::instance().play(曲, p);
}

bool 背景音乐::在放() const { return _声 && eng::AudioServer::instance().is_playing(_声); }

void 背景音乐::设音量(double v) {
  _音乐 = std::clamp(v, 0.0, 1.0);
  设总线音量("音乐", _音乐);
}

void 背景音乐::设音效音量(double v) {
  _音效 = std::clamp(v, 0.0, 1.0);
  设总线音量("音效", _音效);
}

void 背景音乐::describe(eng::Json& out) const {
  out["音乐"] = _音乐;
  out["音效"] = _音效;
  out["playing"] = 在放();
}
