#include "游戏代码/子系统/神秘系统.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/clock.h"
#include "engine/core/control.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/tree.h"
#include "engine/services/json.h"
#include "游戏代码/主界面/游戏主界面.h"
#include "游戏代码/主界面/顺位.h"
#include "游戏代码/场上/助手.h"
#include "游戏代码/场上/杂物.h"
#include "游戏代码/子系统/仓库系统.h"
#include "游戏代码/子系统/图鉴系统.h"
#include "游戏代码/子系统/宝藏系统.h"
#include "游戏代码/子系统/广告系统.h"
#include "游戏代码/服务/广告.h"
#include "游戏代码/子系统/开箱锁系统.h"
#include "游戏代码/子系统/杂物系统.h"
#include "游戏代码/子系统/金币系统.h"
#include "游戏代码/界面/仓库界面.h"
#include "游戏代码/界面/开箱展示.h"
#include "游戏代码/规则/特殊宝藏表.h"
#include "游戏代码/服务/存档.h"
#include "游戏代码/解密/解密窗.h"

using eng::Color;
using eng::Vec2;

namespace {
constexpr float 提示在金币下 = 70;
constexpr Color 等待色{1.0f, 0.85f, 0.6f, 1};
constexpr Color 解开色{1.0f, 0.86f, 0.4f, 1};
constexpr Color 没过色{1.0f, 0.7f, 0.6f, 1};
constexpr Color 广告色{1.0f, 0.8f, 0.6f, 1};
constexpr const char* 交互揭晓作用 = "解开之后才知道能拿什么";

bool 是宝藏名(std::string_view 名) { return 特殊宝藏表::_找特殊宝藏(名) != nullptr; }
}  // namespace

神秘系统::神秘系统(游戏主界面& 主屏) : 子系统(主屏) {
  屏.事件.广告结果.connect(this, [this](const std::string& 标记, bool 看完) {
    if (标记 == "解密") _解密广告结果(看完);
  });
  set_name("神秘系统");
  // After the treasure's roll, before the cherries and the chests.
  屏.事件.石头碎了.connect_at(顺位::碎石::神秘, this,
                              [this](const 碎石& 碎) { _撒落神秘(碎.中心); });
  if (!屏.仓库) return;
  屏.仓库->也列神秘(this, [this] { return _仓库神秘(); });
  if (仓库界面* 界 = 屏.仓库->界面()) {
    界->请求揭晓.connect(this, [this](const std::string& 名) { _揭晓神秘(名); });
    界->请求解密.connect(this, [this](const std::string& 名) { _打开解密(名); });
  }
}

解密窗* 神秘系统::开着的窗() const { return _窗.get(); }
开箱展示* 神秘系统::揭晓中() const { return _展示.get(); }

// ---------------------------------------------------------------- the drop

double 神秘系统::_神秘几率(int 层) {
  return std::min(神秘掉率 + 神秘每层加 * (std::max(层, 1) - 1), 神秘掉率顶);
}

double 神秘系统::_神秘几率() const { return _神秘几率(状态().楼层._层数); }

std::vector<std::string_view> 神秘系统::_候选(const std::set<std::string, std::less<>>& 已发现,
                                              const std::vector<std::string>& 持有) {
  std::vector<std::string_view> 出;
  auto 可以 = [&](std::string_view 名) {
    return !已发现.contains(名) && std::find(持有.begin(), 持有.end(), 名) == 持有.end();
  };
  for (const 特殊宝藏& 行 : 特殊宝藏表::表)
    if (!行.只从宝箱来 && 可以(行.名字)) 出.push_back(行.名字);
  for (const 特殊宝藏& 行 : 交互宝藏表::表)
    if (可以(行.名字)) 出.push_back(行.名字);
  return 出;
}

std::string 神秘系统::_抽一件没发现的神秘() const {
  auto 候 = _候选(状态().图鉴._图鉴已见, 状态().神秘._神秘);
  // Decrypted without being revealed (by a video, or one given): not new.
  const auto& 解 = 状态().宝藏._解密过;
  std::erase_if(候, [&](std::string_view 名) { return 解.contains(名); });
  if (候.empty()) return {};
  return std::string(候[eng::rng().index(候.size())]);
}

void 神秘系统::_撒落神秘(Vec2 位置) {
  if (eng::rng().unit() >= _神秘几率()) return;
  const std::string 名 = _抽一件没发现的神秘();
  if (!名.empty()) _抛出神秘(名, 位置);
}

杂物* 神秘系统::_抛出神秘(const std::string& 名, Vec2 位置) {
  const 特殊宝藏* 行 = 特殊宝藏表::_找特殊宝藏(名);
  if (!行 || !屏.杂物) return nullptr;
  杂物* 物 = 屏.杂物->_抛出杂物({名, std::string(行->贴图)}, 位置, 神秘色,
                                [this](const std::string& 真名, Vec2 处) { _拾起神秘(真名, 处); },
                                {.存活 = 神秘存活, .放时封顶 = false});
  // Its own picture and a cyan glow: rare enough to be worth seeing coming.
  if (物) 物->摆成神秘(名, false);
  return 物;
}

void 神秘系统::_拾起神秘(const std::string& 名, Vec2 位置) {
  if (名.empty() || !是宝藏名(名)) return;
  状态().神秘._神秘.push_back(名);
  _神秘变了();
  屏._飘字("捡到一件看不清是什么的东西 · 回仓库点它一下", 位置, 神秘色);
}

void 神秘系统::_加进神秘物品(const std::string& 名, int 件数) {
  // A decrypted interactive treasure has nothing left to give, and the next
  // load would drop it again: the save would change across a reload.
  if (!是宝藏名(名) || 件数 <= 0 || 状态().宝藏._解密过.contains(名)) return;
  for (int i = 0; i < 件数; ++i) 状态().神秘._神秘.push_back(名);
  _神秘变了();
}

// ---------------------------------------------------------------- the warehouse

int 神秘系统::_数神秘(std::string_view 名) const {
  const auto& 列 = 状态().神秘._神秘;
  return static_cast<int>(std::count(列.begin(), 列.end(), 名));
}

std::vector<仓库神秘物品> 神秘系统::_仓库神秘() const {
  std::vector<仓库神秘物品> 出;
  const auto& 见 = 状态().图鉴._图鉴已见;
  const auto& 解 = 状态().宝藏._解密过;
  for (const std::string& 名 : 状态().神秘._神秘) {
    const 特殊宝藏* 行 = 特殊宝藏表::_找特殊宝藏(名);
    const bool 交互 = 特殊宝藏表::_是交互宝藏(名);
    出.push_back({.名字 = 名,
                  .贴图 = 行 ? std::string(行->贴图) : std::string(),
                  .件数 = _数神秘(名),
                  .已揭晓 = 交互 && 见.contains(名),
                  .已解开 = 交互 && 解.contains(名)});
  }
  return 出;
}

bool 神秘系统::_拿掉一件(std::string_view 名) {
  auto& 列 = 状态().神秘._神秘;
  auto it = std::find(列.begin(), 列.end(), 名);
  if (it == 列.end()) return false;
  列.erase(it);
  return true;
}

void 神秘系统::_神秘变了() { 屏.事件.神秘变了.emit(); }

bool 神秘系统::_切解密冷却关() {
  bool& 关 = 状态().神秘._解密冷却关;
  关 = !关;
  _神秘变了();
  return 关;
}

// ---------------------------------------------------------------- the reveal

void 神秘系统::_揭晓神秘(const std::string& 名) {
  if (_数神秘(名) == 0 || _展示) return;
  const 特殊宝藏* 行 = 特殊宝藏表::_找特殊宝藏(名);
  if (!行) {
    _拿掉一件(名);
    _神秘变了();
    return;
  }
  if (屏.开箱锁) 屏.开箱锁->_上开箱锁();
  if (!屏._特效层) {
    // Without the show the prize is still the player's, now.
    eng::log::warn("没有特效层，神秘物品直接揭晓：" + 名);
    _揭晓完(名);
    return;
  }
  开箱展示* 展 = 屏._特效层->add(std::make_unique<开箱展示>());
  展->set_size(屏._屏幕大小());
  _展示 = 展->weak<开箱展示>();
  展->播完了.connect(this, [this, 名] {
    if (_展示) _展示->queue_free();
    _展示 = {};
    _揭晓完(名);
  });
  屏._播放奖励音效();
  const bool 交互 = 特殊宝藏表::_是交互宝藏(名);
  展->播({.名字 = 名,
          .说明 = std::string(行->说明),
          .作用 = 交互 ? std::string(交互揭晓作用) : std::string(行->效果说明),
          .贴图 = std::string(行->贴图)});
}

void 神秘系统::_揭晓完(const std::string& 名) {
  if (屏.开箱锁) 屏.开箱锁->_解上箱锁();
  // An interactive treasure stays, now named, until it is decrypted.
  if (!特殊宝藏表::_是交互宝藏(名)) _拿掉一件(名);
  if (屏.图鉴) 屏.图鉴->_记入图鉴(名);
  _神秘变了();
}

// ---------------------------------------------------------------- decryption

int 神秘系统::_冷却剩秒() const {
  const double 剩 = 状态().神秘._解密冷却到 - eng::clock::unix_seconds();
  return 剩 > 0 ? static_cast<int>(剩) : 0;
}

void 神秘系统::_飘在金币下(const std::string& 文字, Color 颜色) {
  Vec2 金币处 = 屏.金币 ? 屏.金币->_金币图标中心() : Vec2{屏._屏幕大小().x * 0.5f, 0};
  屏._飘字(文字, 金币处 + Vec2{0, 提示在金币下}, 颜色);
}

void 神秘系统::_打开解密(const std::string& 名) {
  // A second copy of a treasure already won has nothing left to win (the
  // next load drops it).
  if (状态().宝藏._解密过.contains(名) || _窗) return;
  if (eng::clock::unix_seconds() < 状态().神秘._解密冷却到) {
    char 字[64];
    std::snprintf(字, sizeof 字, "还要等 %d 秒再来", _冷却剩秒());
    _飘在金币下(字, 等待色);
    return;
  }
  const 特殊宝藏* 行 = 特殊宝藏表::_找特殊宝藏(名);
  if (!行) return;
  if (!屏._特效层) {
    eng::log::warn("没有特效层，解密窗打不开：" + 名);
    return;
  }
  解密窗* 窗 = 屏._特效层->add(std::make_unique<解密窗>());
  _窗 = 窗->weak<解密窗>();
  窗->完成.connect(this, [this, 名](bool 赢) { _解密结果(赢, 名); });
  窗->请求广告.connect(this, [this, 名, w = 窗->weak<解密窗>()] { _解密要广告(w.get(), 名); });
  窗->打开(名, *行);
}

void 神秘系统::_解密要广告(解密窗* 窗, const std::string& 名) {
  const Vec2 屏幕 = 屏._屏幕大小(), 处{屏幕.x * 0.5f, 屏幕.y * 0.4f};
  广告* 服务 = 屏.广告 ? 屏.广告->_广告() : nullptr;
  if (!服务 || !服务->可用() || !服务->位已配()) {
    屏._飘字("广告还没就绪，稍后再试", 处, 广告色);
    return;
  }
  // Another feature's video is pending: nothing, not even the cooldown toast.
  if (屏.广告->有广告在等()) return;
  if (!服务->能看广告()) {
    屏._飘字("广告冷却中，" + std::to_string(服务->冷却剩几秒()) + " 秒后再试", 处, 广告色);
    return;
  }
  _广告窗 = 窗 ? 窗->weak<解密窗>() : eng::Weak<解密窗>();
  _广告名 = 名;
  if (!屏.广告->请求视频("解密", "直接解谜", 0)) {
    _广告窗 = {};
    _广告名.clear();
  }
}

void 神秘系统::_解密广告结果(bool 看完) {
  const std::string 名 = std::move(_广告名);
  _广告名.clear();
  if (解密窗* 窗 = _广告窗.get()) 窗->关闭();
  _广告窗 = {};
  if (名.empty()) return;
  // Watched to the end, it is won without playing, whatever the window
  // reported meanwhile; broken off, the item stays revealed and no cooldown
  // starts.
  if (看完)
    _解密结果(true, 名);
  else
    _飘在金币下("广告没看完，还是自己过吧", 广告色);
}

void 神秘系统::_解密结果(bool 成功, const std::string& 名) {
  if (成功) {
    // The bonus is applied and announced (宝藏变了) as it is recorded.
    _拿掉一件(名);
    if (屏.宝藏) 屏.宝藏->_记下解密(名);
    _神秘变了();
    const 特殊宝藏* 行 = 特殊宝藏表::_找特殊宝藏(名);
    _飘在金币下("解开了「" + 名 + "」· " + (行 ? std::string(行->效果说明) : std::string()),
                解开色);
    return;
  }
  auto& 神 = 状态().神秘;
  if (!神._解密冷却关) 神._解密冷却到 = eng::clock::unix_seconds() + 解密冷却秒;
  if (名 == "谜之蘑菇")
    if (eng::SceneTree* t = tree())
      for (eng::Node* n : t->group("助手"))
        if (auto* 手 = dynamic_cast<助手*>(n)) 手->让他休息(蘑菇歇秒);
  _神秘变了();
  _飘在金币下("没过 · 一分钟后再来", 没过色);
}

// ---------------------------------------------------------------- life, save

void 神秘系统::重置(保留 留) {
  // Held mysteries and the cooldown outlast a rebirth.
  重置段(状态().神秘, 留);
}

std::vector<std::string> 神秘系统::_读神秘(const eng::Json* 值,
                                           const std::set<std::string, std::less<>>& 已发现,
                                           const std::set<std::string, std::less<>>& 解密过) {
  std::vector<std::string> 出;
  if (!eng::json::is_array(值)) return 出;
  for (const eng::Json& e : *值) {
    if (!e.is_string()) continue;
    const std::string 名 = e.get<std::string>();
    if (!是宝藏名(名)) continue;
    // What is left to do with it: a special one waits to be revealed, an
    // interactive one to be decrypted.
    const bool 还有用 = 特殊宝藏表::_是交互宝藏(名) ? !解密过.contains(名) : !已发现.contains(名);
    if (还有用) 出.push_back(名);
  }
  return 出;
}

void 神秘系统::读档(const eng::Json* o) {
  if (!o) return;
  auto& 神 = 状态().神秘;
  神._神秘 = _读神秘(eng::json::find(*o, "神秘"), 状态().图鉴._图鉴已见, 状态().宝藏._解密过);
  double 到 = eng::json::to_real(eng::json::find(*o, "解密冷却"), 0);
  // Never longer than one cooldown from now: a clock set back, or a hand-made
  // file, must not lock decryption away.
  if (!std::isfinite(到) || 到 < 0) 到 = 0;
  神._解密冷却到 = std::min(到, eng::clock::unix_seconds() + 解密冷却秒);
  神._解密冷却关 = 存档::读真假(eng::json::find(*o, "解密冷却关"));
}

void 神秘系统::写档(eng::Json& o) const {
  const auto& 神 = 状态().神秘;
  eng::Json 列 = eng::Json::array();
  for (const std::string& 名 : 神._神秘) 列.push_back(名);
  o["神秘"] = std::move(列);
  o["解密冷却"] = 神._解密冷却到;
  o["解密冷却关"] = 神._解密冷却关;
}
