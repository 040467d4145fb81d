/*
 * Runs the in-game phone, opens store pages through a chain of fall-back links, and asks for a
 * rating once the player is deep enough. Opening goes through _依次打开 to _试第, which calls itself
 * with the next index after each refusal; _等答 stays set until a link opens or the list ends. The
 * rating path runs from the floor event through a delayed check to the prompt, and a state string
 * kept in the save decides whether to ask.
 */
#include "游戏代码/子系统/手机系统.h"

#include "engine/core/layout.h"
#include "engine/core/log.h"
#include "engine/core/tree.h"
#include "engine/services/json.h"
#include "engine/ui/button.h"
#include "游戏代码/主界面/游戏主界面.h"
#include "游戏代码/服务/构建设置.h"
#include "游戏代码/子系统/成就系统.h"
#include "游戏代码/子系统/抽屉系统.h"

using eng::Vec2;

namespace {
constexpr const char* 问过 = "弹过";
constexpr const char* 评过 = "评过";
}  // namespace

手机系统::手机系统(游戏主界面& 主屏) : 子系统(主屏), _评价引导(评价引导开启) {
  set_name("手机系统");
  部件.界面 = 找<手机界面>("手机界面", "[手机] 没找到「手机界面」，手机打不开");
  部件.按钮 =
      找<eng::Button>("游戏菜单/菜单背景/手机按钮", "[手机] 没找到「手机按钮」，手机打不开");
  屏.事件.楼层变了.connect(this, [this](int) { _查评价(); });
}

void 手机系统::启动() {
  if (部件.按钮 && 部件.界面) 部件.按钮->pressed.connect(this, [this] { _打开手机(); });
}

void 手机系统::设商店(商店链接::设置 设, 商店链接::打开器 开) {
  _商店 = std::move(设);
  // An empty opener is replaced by the system's, because _试第 calls it without a check.
  _打开器 = 开 ? std::move(开) : 商店链接::系统打开器();
}

Vec2 手机系统::_提示处() const {
  const Vec2 大小 = 屏._屏幕大小();
  return {大小.x * 0.5f, 大小.y * 0.4f};
}

// ---------------------------------------------------------------- the phone

void 手机系统::_打开手机() {
  if (!部件.界面) return;
  if (屏.抽屉) 屏.抽屉->收起();
  部件.界面->刷新(_手机应用());
  部件.界面->打开();
}

std::vector<手机界面::应用> 手机系统::_手机应用() {
  return {
      {"设置", "游戏图片/杂物图片/生锈齿轮.png", [this] { _打开设置(); }},
      {"动态", "游戏图片/UI图片/论坛.png", [this] { _打开动态(); }},
      {"成就", "游戏图片/UI图片/成就奖杯.png", [this] { _看成就(); }},
  };
}

void 手机系统::_打开设置() {
  if (部件.界面) 部件.界面->关闭();
  // The settings screen is built once with the main screen, which opens it.
  屏._打开设置();
}

// ---------------------------------------------------------------- the store

void 手机系统::_依次打开(std::vector<std::string> 链接们, std::function<void()> 都不行) {
  if (_等答) {
    eng::log::info("[手机] 上一个链接还没答复，这次不打开");
    return;
  }
  _试第(std::move(链接们), 0, std::move(都不行));
}

void 手机系统::_试第(std::vector<std::string> 链接们, size_t 第, std::function<void()> 都不行) {
  while (第 < 链接们.size() && 链接们[第].empty()) ++第;
  // An empty list, or one holding only empty links, ends here at once without any opener being
  // called.
  if (第 == 链接们.size()) {
    _等答 = false;
    if (都不行) 都不行();
    return;
  }
  // Set before the call: an opener that answers at once clears the flag, and setting it afterwards
  // would leave it stuck.
  _等答 = true;
  // A copy, since the list itself is moved into the callback within the same call.
  const std::string 链 = 链接们[第];
  auto 答过 = std::make_shared<bool>(false);
  _打开器(链, [我 = eng::Weak<手机系统>(this), 答过, 链接们 = std::move(链接们), 第,
               都不行 = std::move(都不行)](bool 开了) mutable {
    // An opener that answers twice is heard once.
    if (*答过) return;
    *答过 = true;
    手机系统* 机 = 我.get();
    if (!机) return;
    if (开了) {
      机->_等答 = false;
      return;
    }
    // When the forum's client link at 0 is refused, the next try is 1, its web page.
    机->_试第(std::move(链接们), 第 + 1, std::move(都不行));
  });
}

void 手机系统::_打开动态() {
  const std::string 论坛 = 商店链接::数字ID(_商店.论坛ID);
  const std::string 游戏 = 商店链接::数字ID(_商店.游戏ID);
  if (论坛.empty() && 游戏.empty()) {
    屏._飘字("Ozvik链接还没配（论坛 ID 或 gameId）", _提示处());
    return;
  }
  // Each id's client link first, its web page as the fall-back.
  std::vector<std::string> 链接们;
  if (!论坛.empty()) 链接们 = {商店链接::论坛链接(论坛), 商店链接::网页(_商店.论坛网页)};
  if (!游戏.empty()) {
    链接们.push_back(商店链接::游戏页链接(游戏));
    链接们.push_back(商店链接::网页(_商店.游戏网页));
  }
  _依次打开(std::move(链接们),
            [this] { 屏._飘字("打不开Ozvik页面（没装客户端，也没配网页地址）", _提示处()); });
}

void 手机系统::_打开Ozvik游戏页() {
  const std::string 游戏 = 商店链接::数字ID(_商店.游戏ID);
  if (游戏.empty()) {
    屏._飘字("商店配置里的 gameId 还没填", _提示处());
    return;
  }
  _依次打开({商店链接::游戏页链接(游戏), 商店链接::网页(_商店.游戏网页)},
            [this] { 屏._飘字("打不开Ozvik游戏页（没装客户端，也没配网页地址）", _提示处()); });
}

void 手机系统::_看成就() {
  if (屏.成就)
    屏.成就->_看成就();
  else
    屏._飘字("成就功能暂时用不了（安卓版才有）", _提示处());
}

// ---------------------------------------------------------------- rating

void 手机系统::_查评价() {
  std::string& 态 = 状态().手机._评价状态;
  // An empty state means never asked; both 弹过 and 评过 end the check here.
  if (!_评价引导 || 状态().楼层._层数 < 评价层数 || !态.empty() || _评价窗) return;
  // Saved before the wait: a restart in between never asks again.
  态 = 问过;
  屏.事件.评价变了.emit();
  if (eng::SceneTree* t = tree())
    t->after(this, 评价等待, [this] {
      // The floor is read again because a reset during the wait can have put the player back below
      // 30.
      if (状态().楼层._层数 >= 评价层数) _弹评价();
    });
}

void 手机系统::_弹评价() {
  if (_评价窗) return;
  auto n = eng::instance_layout(评价界面::布局);
  auto* 窗 = dynamic_cast<评价界面*>(n.get());
  if (!窗) {
    eng::log::warn(std::string("[评价] ") + 评价界面::布局 + " 没读出来，这次不问评价了");
    return;
  }
  // The screen takes ownership here; 窗 still points at the same node.
  屏.add(std::move(n));
  _评价窗 = 窗;
  窗->去评价.connect(this, [this] { _去评价(); });
  窗->以后再说.connect(this, [this] { _评价以后再(); });
}

void 手机系统::_去评价() {
  std::string& 态 = 状态().手机._评价状态;
  // A repeated signal finds 评过 already set and does not open the page again.
  if (态 == 评过) return;
  态 = 评过;
  屏.事件.评价变了.emit();
  _打开Ozvik游戏页();
}

void 手机系统::_评价以后再() {
  状态().手机._评价状态 = 问过;
  屏.事件.评价变了.emit();
}

// ---------------------------------------------------------------- save

void 手机系统::重置(保留 留) {
  重置段(状态().手机, 留);
  if (评价界面* 窗 = _评价窗.get()) 窗->queue_free();
  // Cleared at once, because the queued node is freed later and would until then block a new
  // prompt.
  _评价窗 = nullptr;
  if (部件.界面 && 部件.界面->开着()) 部件.界面->关闭();
}

void 手机系统::读档(const eng::Json* o) {
  if (!o) return;
  const eng::Json* 值 = eng::json::find(*o, "评价");
  // A missing or non-text value becomes empty, so the prompt can still come.
  状态().手机._评价状态 = 值 && 值->is_string() ? 值->get<std::string>() : std::string();
}

void 手机系统::写档(eng::Json& o) const { o["评价"] = 状态().手机._评价状态; }
