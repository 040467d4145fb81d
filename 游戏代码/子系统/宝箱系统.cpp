/*
 * Handles chests and their keys from drop to opening. Each broken rock rolls every kind in 宝箱种类表,
 * a new floor checks the pity, and a use request from the warehouse opens a chest. _情形 gathers the
 * facts that the table's rules judge, so drops and pity work from the same view. Opening settles
 * the items and the record at once; the show that follows is only display, under a lock that _解锁
 * releases. Chests on the field are tracked by weak handles, as the field owns them.
 */
#include "游戏代码/子系统/宝箱系统.h"

#include <algorithm>

#include "engine/core/control.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/tree.h"
#include "engine/services/json.h"
#include "游戏代码/界面/仓库界面.h"
#include "游戏代码/子系统/仓库系统.h"
#include "游戏代码/子系统/开箱锁系统.h"
#include "游戏代码/子系统/图鉴系统.h"
#include "游戏代码/子系统/宝藏系统.h"
#include "游戏代码/子系统/杂物系统.h"
#include "游戏代码/子系统/道具系统.h"
#include "游戏代码/界面/开箱展示.h"
#include "游戏代码/规则/数值.h"
#include "游戏代码/主界面/游戏主界面.h"
#include "游戏代码/规则/物品表.h"
#include "游戏代码/规则/特殊宝藏表.h"
#include "游戏代码/主界面/顺位.h"

using eng::Color;
using eng::Vec2;
using 宝箱种类表::宝箱种类;

namespace {
constexpr Color 金色{1.0f, 0.85f, 0.38f};
constexpr Color 缺钥匙色{0.92f, 0.7f, 0.55f};
constexpr Color 钥匙字色{1.0f, 0.86f, 0.42f};
constexpr Color 保底说明色{1.0f, 0.94f, 0.72f};
constexpr float 下一行 = 34;
constexpr float 落点边 = 48;
constexpr float 保底提示高 = 470;
}  // namespace

宝箱系统::宝箱系统(游戏主界面& 主屏) : 子系统(主屏) {
  set_name("宝箱系统");
  // Only a floor entered in play runs the pity: loading never emits this.
  屏.事件.楼层变了.connect(this, [this](int) { _检查发宝箱保底(); });
  if (屏.仓库 && 屏.仓库->界面())
    屏.仓库->界面()->请求使用.connect(this, [this](const std::string& 名) { _on_仓库使用(名); });
  // Chests are rolled before keys, so a chest dropped by this very rock already counts as 地上有 when
  // its key is judged.
  屏.事件.石头碎了.connect_at(顺位::碎石::宝箱, this, [this](const 碎石& 碎) {
    _撒落宝箱(碎.中心);
    _撒落钥匙(碎.中心);
  });
}

// ---------------------------------------------------------------- queries

bool 宝箱系统::_有钥匙(std::string_view 钥匙名) const { return 屏.道具 && 屏.道具->数(钥匙名) > 0; }

// Trims the list before a new chest is added. The queries below skip dead handles themselves, so
// they don't depend on this having run.
void 宝箱系统::_清掉没了的() {
  std::erase_if(_地上宝箱, [](const eng::Weak<木头宝箱>& w) {
    return !w || w->没了() || w->is_queued_for_deletion();
  });
}

bool 宝箱系统::_地上还有宝箱() const {
  return std::any_of(_地上宝箱.begin(), _地上宝箱.end(),
                     [](const eng::Weak<木头宝箱>& w) { return w && !w->没了(); });
}

// Matches by node name, so _抛出宝箱 has to name the chest exactly after its kind.
bool 宝箱系统::_地上有这种宝箱(std::string_view 箱名) const {
  return std::any_of(_地上宝箱.begin(), _地上宝箱.end(), [箱名](const eng::Weak<木头宝箱>& w) {
    return w && !w->没了() && w->name() == 箱名;
  });
}

// A fresh snapshot on each call, because one drop can change the answer for the next. Without the
// item system the held count reads as 0.
宝箱种类表::情形 宝箱系统::_情形(const 宝箱种类& 种) const {
  const 游戏状态& s = 状态();
  const 宝箱状态& 箱 = s.宝箱;
  宝箱种类表::情形 况;
  况.宝贝已发现 = s.图鉴._图鉴已见.contains(种.宝贝);
  况.已异化 = 屏._已异化();
  况.层数 = s.楼层._层数;
  况.开过 = 箱._宝箱开过.contains(种.名字);
  况.持有箱 = 屏.道具 ? 屏.道具->数(种.名字) : 0;
  况.地上有 = _地上有这种宝箱(种.名字);
  况.钥匙掉过 = 箱._钥匙掉过.contains(种.钥匙);
  况.保底定过 = 箱._宝箱发过.contains(种.名字);
  return 况;
}

// Halfway across and 45% down the field: an area of 1000 by 800 gives (500, 360).
Vec2 宝箱系统::_开箱摆点() const {
  const 矿场状态& 场 = 状态().矿场;
  return {static_cast<float>(场.区域宽 * 0.5), static_cast<float>(场.区域高 * 0.45)};
}

// ---------------------------------------------------------------- drops

void 宝箱系统::_撒落宝箱(Vec2 处) {
  for (const 宝箱种类& 种 : 宝箱种类表::表) _撒落某只宝箱(种, 处);
}

void 宝箱系统::_撒落钥匙(Vec2 处) {
  for (const 宝箱种类& 种 : 宝箱种类表::表) _撒落某把钥匙(种, 处);
}

// The bonus is in absolute terms: a rate of 0.02 with a bonus of 0.01 becomes 0.03, not 2% more of
// 0.02. A total of 0 or less never drops.
void 宝箱系统::_撒落某只宝箱(const 宝箱种类& 种, Vec2 处) {
  if (!宝箱种类表::箱能掉(种, _情形(种))) return;
  // The bonus adds to the chance itself.
  double 率 = 种.箱掉率 + 数值::_特殊加成(状态(), 宝箱掉落加成);
  if (eng::rng().unit() >= 率) return;
  _抛出宝箱(种, 处);
}

// Reloads when 场景 names another layout. A failed load is not remembered, so the next call tries
// again.
std::shared_ptr<eng::LayoutPackage> 宝箱系统::_包() {
  if (!_场景包 || _场景包名 != 场景) {
    _场景包名 = 场景;
    _场景包 = eng::load_layout_package(场景);
  }
  return _场景包;
}

// The type is checked before release, so a layout with the wrong root is freed here by its own
// pointer and the caller gets null.
std::unique_ptr<木头宝箱> 宝箱系统::_新箱() {
  auto 包 = _包();
  if (!包) return nullptr;
  auto 节点 = eng::instance_package(*包);
  if (!dynamic_cast<木头宝箱*>(节点.get())) return nullptr;
  return std::unique_ptr<木头宝箱>(static_cast<木头宝箱*>(节点.release()));
}

木头宝箱* 宝箱系统::_抛出宝箱(const 宝箱种类& 种, Vec2 处) {
  eng::Control* 场 = 屏.杂物 ? 屏.杂物->场地() : nullptr;
  if (!场) return nullptr;
  auto 新 = _新箱();
  if (!新) {
    eng::log::warn("木头宝箱的场景读不出来，地上不掉宝箱");
    return nullptr;
  }
  新->set_name(std::string(种.名字));
  木头宝箱* 箱 = 场->add(std::move(新));
  auto& r = eng::rng();
  Vec2 p = 场->to_local(处);
  Vec2 区 = 场->size();
  // Lands up to 40 to either side of the rock and 30 to 90 below it, then is pulled inside a 48
  // border. On a field 600 wide, a roll of x = 610 becomes 552. The inner max keeps the clamp
  // valid on a field smaller than two borders.
  Vec2 落{p.x + static_cast<float>(r.real(-40, 40)), p.y + static_cast<float>(r.real(30, 90))};
  落.x = std::clamp(落.x, 落点边, std::max(区.x - 落点边, 落点边));
  落.y = std::clamp(落.y, 落点边, std::max(区.y - 落点边, 落点边));
  箱->落到矿场(p, 落, 物品表::贴图(种.名字));
  const std::string 名(种.名字);
  // The handler holds a weak handle, not the pointer, as the chest may be gone by the time it is
  // asked for.
  箱->被捡起.connect(
      this, [this, w = 箱->weak<木头宝箱>(), 名](Vec2 在) { _on_地上宝箱被捡起(在, w.get(), 名); });
  箱->可捡入组(顺位::拾取::宝箱);
  _清掉没了的();
  _地上宝箱.push_back(箱->weak<木头宝箱>());
  return 箱;
}

// A failed roll marks nothing, so the key stays possible for later rocks.
void 宝箱系统::_撒落某把钥匙(const 宝箱种类& 种, Vec2 处) {
  if (!屏.杂物 || !宝箱种类表::钥匙能掉(种, _情形(种))) return;
  if (eng::rng().unit() >= 种.钥匙掉率) return;
  // One key a life: marked at once, so one that expires on the field is lost.
  状态().宝箱._钥匙掉过.insert(std::string(种.钥匙));
  屏.事件.宝箱变了.emit();
  const std::string 钥(种.钥匙);
  屏.杂物->_抛出杂物({钥, 物品表::贴图(钥)}, 处, 种.光色,
                     [this, 钥](const std::string& 名, Vec2 在) { _拾起钥匙(名, 在, 钥); });
}

// ---------------------------------------------------------------- pick-up

void 宝箱系统::_on_地上宝箱被捡起(Vec2 在, 木头宝箱* 箱, const std::string& 箱名) {
  std::erase_if(_地上宝箱, [箱](const eng::Weak<木头宝箱>& w) { return !w || w.get() == 箱; });
  if (屏.道具) 屏.道具->_加道具(箱名);
  屏._飘字(箱名 + " +1 · 在仓库里点一下打开", 在, 金色);
  std::string_view 钥 = 宝箱种类表::配对钥匙名(箱名);
  if (!钥.empty() && !_有钥匙(钥))
    屏._飘字("还需要一把「" + std::string(钥) + "」", 在 + Vec2{0, 下一行}, 缺钥匙色);
}

void 宝箱系统::_拾起钥匙(const std::string&, Vec2 在, const std::string& 钥匙名) {
  if (屏.道具) 屏.道具->_加道具(钥匙名);
  屏._飘字(钥匙名 + " +1 · 去仓库里开箱子", 在, 钥匙字色);
}

// ---------------------------------------------------------------- pity

void 宝箱系统::_检查发宝箱保底() {
  for (const 宝箱种类& 种 : 宝箱种类表::表) _发某只箱子的保底(种);
}

// Any outcome but 不管 settles the kind in _宝箱发过, even when no chest is given, and _情形 reports that
// from then on. Only 发一只 hands out a chest and shows the texts.
void 宝箱系统::_发某只箱子的保底(const 宝箱种类& 种) {
  宝箱种类表::保底 定 = 宝箱种类表::算保底(种, _情形(种));
  if (定 == 宝箱种类表::保底::不管) return;
  状态().宝箱._宝箱发过.insert(std::string(种.名字));
  屏.事件.宝箱变了.emit();
  if (定 != 宝箱种类表::保底::发一只) return;
  if (屏.道具) 屏.道具->_加道具(种.名字);
  屏._播放升级音效();
  Vec2 处{屏._屏幕大小().x * 0.5f, 保底提示高};
  屏._飘字("获得「" + std::string(种.名字) + "」×1", 处, 金色);
  屏._飘字("回仓库点它一下开箱 · 「" + std::string(种.钥匙) + "」敲碎矿石时会掉",
           处 + Vec2{0, 下一行}, 保底说明色);
}

// ---------------------------------------------------------------- opening

void 宝箱系统::_on_仓库使用(const std::string& 名字) {
  const 宝箱种类* 种 = 宝箱种类表::找(名字);
  if (!种 || 状态().宝箱._宝箱开过.contains(种->名字)) return;
  if (!屏.道具 || 屏.道具->数(种->名字) <= 0) return;
  if (!_有钥匙(种->钥匙)) {
    Vec2 屏幕 = 屏._屏幕大小();
    屏._飘字("需要「" + std::string(种->钥匙) + "」才开得了", {屏幕.x * 0.5f, 屏幕.y * 0.42f},
             缺钥匙色);
    return;
  }
  _开宝箱(*种);
}

// Checks everything again rather than relying on the caller. A chest still held in _木头宝箱 also
// blocks the opening, until 记下延时 has passed.
void 宝箱系统::_开宝箱(const 宝箱种类& 种) {
  宝箱状态& 箱态 = 状态().宝箱;
  if (箱态._宝箱开过.contains(种.名字) || !_有钥匙(种.钥匙) || !屏.道具 ||
      屏.道具->数(种.名字) <= 0 || _木头宝箱)
    return;
  // The chest, its key and the prize go in one saved change: whatever
  // happens to the show, the prize is the player's.
  箱态._宝箱开过.insert(std::string(种.名字));
  屏.道具->_取一个(种.钥匙);
  屏.道具->_取一个(种.名字);
  const std::string 宝贝(种.宝贝);
  // A prize found before (an old save, a chest kept across a life) is no news.
  const bool 新的 = !状态().图鉴._图鉴已见.contains(宝贝);
  // Must come before _记入图鉴, whose event would make 宝藏系统 announce the prize ahead of the show. 报提示
  // gives that announcement later, so each path through the show has to reach it.
  if (屏.宝藏 && 新的) 屏.宝藏->_压下提示(宝贝);
  if (屏.图鉴) 屏.图鉴->_记入图鉴(宝贝);
  屏.事件.宝箱变了.emit();

  展示内容 内容;
  内容.名字 = 宝贝;
  // A prize without a table row is shown by name alone, with the other fields left empty.
  if (const 特殊宝藏* 行 = 特殊宝藏表::_找特殊宝藏(宝贝)) {
    内容.说明 = std::string(行->说明);
    内容.作用 = std::string(行->效果说明);
    内容.贴图 = std::string(行->贴图);
  }
  if (屏.仓库 && 屏.仓库->界面()) 屏.仓库->界面()->关闭();
  if (屏.开箱锁) 屏.开箱锁->_上开箱锁();
  _锁着 = true;
  auto 报提示 = [this, 宝贝, 新的] {
    if (屏.宝藏 && 新的) 屏.宝藏->_提示特殊宝藏(宝贝);
  };
  // The prize is recorded; its show is this life's, and a new life ends it.
  _本局等(摆箱延时, [this, 种, 内容, 报提示] {
    eng::Control* 场 = 屏.杂物 ? 屏.杂物->场地() : nullptr;
    auto 新 = 场 ? _新箱() : nullptr;
    if (!新) {
      eng::log::warn("木头宝箱的场景读不出来，开箱展示不了");
      _解锁();
      报提示();
      return;
    }
    新->set_name(std::string(种.名字));
    木头宝箱* 箱 = 场->add(std::move(新));
    // Two handles to one chest: _木头宝箱 blocks another opening and is cleared after 记下延时, while
    // _开着的箱 stays so that 重置 can still free the chest.
    _木头宝箱 = _开着的箱 = 箱->weak<木头宝箱>();
    箱->摆出来开箱(_开箱摆点(), 物品表::贴图(种.名字), 内容.贴图);
    if (屏._特效层) {
      开箱展示* 展 = 屏._特效层->add(std::make_unique<开箱展示>());
      展->set_name("开箱展示");
      展->set_size(屏._屏幕大小());
      _展示 = 展->weak<开箱展示>();
      展->播完了.connect(this, [this, w = 箱->weak<木头宝箱>()] {
        if (w) w->该收场了();
        _解锁();
        if (_展示) _展示->queue_free();
      });
    } else {
      // Without an effect layer no show will end and release the lock, so it goes right away.
      _解锁();
    }
    // With no show to play, the chest is dismissed here instead. The lock may already be gone by
    // then, which _解锁 tolerates.
    箱->蛋冒出来了.connect(this, [this, 内容, w = 箱->weak<木头宝箱>()] {
      屏._播放奖励音效();
      if (!_展示) {
        _解锁();
        if (w) w->该收场了();
        return;
      }
      _展示->播(内容);
    });
    // Counted from the moment the chest is set out, not from the end of the show.
    _本局等(记下延时, [this, 报提示] {
      _木头宝箱 = {};
      报提示();
    });
  });
}

// Can be called from several endings of the show: _锁着 makes sure one lock is undone once, and
// further calls do nothing.
void 宝箱系统::_解锁() {
  if (_锁着 && 屏.开箱锁) 屏.开箱锁->_解上箱锁();
  _锁着 = false;
}

// ---------------------------------------------------------------- rebirth, save

void 宝箱系统::重置(保留 留) {
  重置段(状态().宝箱, 留);
  for (eng::Weak<木头宝箱>& w : _地上宝箱)
    if (w) w->queue_free();
  _地上宝箱.clear();
  // A show under way ends with its life: the chest set out, the show and
  // its lock go (the prize was recorded when the chest was opened).
  if (_开着的箱) _开着的箱->queue_free();
  _木头宝箱 = _开着的箱 = {};
  if (_展示) _展示->queue_free();
  _展示 = {};
  _解锁();
}

// Keeps only entries that are literally true and whose name the table knows, so {"名": 1} or a
// removed kind is skipped. A missing or malformed section gives an empty set. 钥匙 selects whether
// names are looked up as keys or as chests.
宝箱状态 宝箱系统::_读宝箱状态(const eng::Json* 值) {
  宝箱状态 出;
  if (!eng::json::is_object(值)) return 出;
  auto 读 = [值](const char* 键, std::set<std::string, std::less<>>& 集, bool 钥匙) {
    const eng::Json* 内 = eng::json::find(*值, 键);
    if (!eng::json::is_object(内)) return;
    for (const auto& [名, v] : 内->items()) {
      if (!v.is_boolean() || !v.get<bool>()) continue;
      if (钥匙 ? !宝箱种类表::按钥匙找(名) : !宝箱种类表::找(名)) continue;
      集.insert(名);
    }
  };
  读("开过", 出._宝箱开过, false);
  读("钥匙掉过", 出._钥匙掉过, true);
  读("发过", 出._宝箱发过, false);
  return 出;
}

void 宝箱系统::读档(const eng::Json* o) {
  状态().宝箱 = o ? _读宝箱状态(eng::json::find(*o, "宝箱")) : 宝箱状态{};
}

// Each set becomes an object of name to true, the one shape _读宝箱状态 accepts.
void 宝箱系统::写档(eng::Json& o) const {
  const 宝箱状态& 箱态 = 状态().宝箱;
  auto 写 = [](const std::set<std::string, std::less<>>& 集) {
    eng::Json j = eng::Json::object();
    for (const std::string& 名 : 集) j[名] = true;
    return j;
  };
  eng::Json 出 = eng::Json::object();
  出["开过"] = 写(箱态._宝箱开过);
  出["钥匙掉过"] = 写(箱态._钥匙掉过);
  出["发过"] = 写(箱态._宝箱发过);
  o["宝箱"] = std::move(出);
}
