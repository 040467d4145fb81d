#include "游戏代码/子系统/炸弹系统.h"

#include <vector>

#include "engine/core/input.h"
#include "engine/core/tree.h"
#include "engine/ui/basic.h"
#include "游戏代码/界面/仓库界面.h"
#include "游戏代码/场上/助手.h"
#include "游戏代码/子系统/仓库系统.h"
#include "游戏代码/子系统/助手系统.h"
#include "游戏代码/子系统/卡片系统.h"
#include "游戏代码/子系统/开箱锁系统.h"
#include "游戏代码/子系统/矿场系统.h"
#include "游戏代码/子系统/道具系统.h"
#include "游戏代码/主界面/游戏主界面.h"
#include "游戏代码/场上/炸弹.h"
#include "游戏代码/规则/物品表.h"
#include "游戏代码/场上/石头.h"
#include "游戏代码/主界面/顺位.h"

using eng::Color;
using eng::Ease;
using eng::Prop;
using eng::Trans;
using eng::Vec2;

namespace {
constexpr Color 喂得上{1.0f, 0.95f, 0.97f, 1};
constexpr Color 炸得到{1.0f, 0.99f, 0.86f, 1};
constexpr Color 放不下{0.86f, 0.82f, 0.78f, 0.72f};
constexpr double 摇摆角 = 6, 摇摆半程 = 0.42;
}  // namespace

炸弹系统::炸弹系统(游戏主界面& 主屏) : 子系统(主屏) {
  set_name("炸弹系统");
  if (屏.仓库 && 屏.仓库->界面())
    屏.仓库->界面()->请求拖出.connect(
        this, [this](const std::string& 名字, Vec2 起点) { _on_仓库拖出(名字, 起点); });
  set_process_input(true);
  set_input_priority(顺位::按下::炸弹拖动);
}

void 炸弹系统::_on_仓库拖出(const std::string& 名字, Vec2 起点) {
  if (!物品表::找(名字)) return;
  if (屏.仓库 && 屏.仓库->界面()) 屏.仓库->界面()->关闭();
  _开始拖炸弹(名字, 起点);
}

// ---------------------------------------------------------------- the drag

void 炸弹系统::_开始拖炸弹(const std::string& 名字, Vec2 点) {
  const 物品表::物品* 行 = 物品表::找(名字);
  if (_拖炸弹影子 || !行 || !屏.道具 || 屏.道具->数(名字) <= 0) return;
  _拖炸弹名字 = 名字;
  _拎着喂料 = 行->喂助手;
  _拖炸弹中 = true;
  _手持炸弹 = false;
  _拖炸弹动过 = false;
  // Only the finger's own movement makes a drag: measured from where it
  // pressed, not from the centre of the cell it pressed.
  _拖炸弹按下位置 = _上次按下 ? _上次按下处 : 点;
  _拖的指针 = _上次按下;

  auto 图 = std::make_unique<eng::TextureRect>();
  图->set_name("拖炸弹影子");
  图->set_texture_path(物品表::贴图(名字));
  图->set_stretch_mode(eng::StretchMode::keep_aspect_centered);
  图->set_mouse_filter(eng::MouseFilter::ignore);
  图->set_size(拖炸弹尺寸);
  图->set_pivot(拖炸弹尺寸 * 0.5f);
  图->set_scale({0.55f, 0.55f});
  图->set_modulate(图->modulate().with_alpha(0));
  eng::Node* 层 = 屏._特效层 ? 屏._特效层 : static_cast<eng::Node*>(&屏);
  auto* 影 = 层->add(std::move(图));
  if (!影) return _影子走了(false);
  _拖炸弹影子 = 影->weak<eng::TextureRect>();
  _影子到(点);
  if (屏._特效层) 屏._特效层->move_to_front();

  auto t = 影->create_tween();
  t->set_parallel(true);
  t->tween_property(影, Prop::scale, Vec2{1, 1}, 0.26).set_trans(Trans::back).set_ease(Ease::out);
  t->tween_property(影, Prop::modulate_a, 1.0, 0.14);
  t->chain().tween_callback([this, w = _拖炸弹影子] {
    // Put back or dropped meanwhile: that picture has its own way out.
    eng::TextureRect* 影 = w.get();
    if (!影 || 影 != _拖炸弹影子.get()) return;
    _影子动画 = 影->create_tween();
    _影子动画->set_loops(0);
    _影子动画->tween_property(影, Prop::rotation, eng::deg_to_rad(摇摆角), 摇摆半程)
        .set_trans(Trans::sine)
        .set_ease(Ease::in_out);
    _影子动画->tween_property(影, Prop::rotation, eng::deg_to_rad(-摇摆角), 摇摆半程)
        .set_trans(Trans::sine)
        .set_ease(Ease::in_out);
  });
  _影子动画 = t;
}

bool 炸弹系统::_在矿场里(Vec2 点) const {
  eng::Control* 场 = 屏.矿场 ? 屏.矿场->场地() : nullptr;
  return 场 && 场->is_visible_in_tree() && 场->global_rect().contains(点);
}

bool 炸弹系统::_这里能放(Vec2 点) const {
  if (_拎着喂料) return 屏.助手 && 屏.助手->_助手在(点, 助手系统::喂料判定外扩);
  return _在矿场里(点);
}

Vec2 炸弹系统::_矿场局部点(Vec2 点) const { return 屏.矿场 ? 屏.矿场->_到场上(点) : 点; }

void 炸弹系统::_影子到(Vec2 点) {
  eng::TextureRect* 影 = _拖炸弹影子.get();
  if (!影) return;
  // The layer may be scaled with the screen (its opening push-in).
  影->set_position(影->parent()->to_local(点) - 影->size() * 0.5f);
  // Its tint tells whether letting go here would work.
  影->set_self_modulate(_这里能放(点) ? (_拎着喂料 ? 喂得上 : 炸得到) : 放不下);
}

void 炸弹系统::_拖炸弹跟手(Vec2 点) {
  eng::TextureRect* 影 = _拖炸弹影子.get();
  if (!影) return;
  if (点.distance_to(_拖炸弹按下位置) > 拖动阈值) _拖炸弹动过 = true;
  _影子到(点);
}

bool 炸弹系统::_喂到(Vec2 点) {
  助手* 谁 = 屏.助手 ? 屏.助手->_助手在(点, 助手系统::喂料判定外扩) : nullptr;
  if (!谁) return false;
  // Refused food (a lent dinosaur, the last one eaten meanwhile) says so
  // itself and goes back.
  if (!屏.助手->_喂樱桃(谁, _拖炸弹名字)) {
    _收回炸弹影子("", 点);
    return true;
  }
  _影子走了(false);
  return true;
}

void 炸弹系统::_松手结算(Vec2 点) {
  _拖炸弹跟手(点);
  if (_拎着喂料 ? _喂到(点) : _在矿场里(点)) {
    if (!_拎着喂料) _丢下一枚炸弹(_矿场局部点(点));
    return;
  }
  if (!_拖炸弹动过) {
    _拖炸弹中 = false;
    _手持炸弹 = true;
    屏._飘字(_拎着喂料 ? "点一只恐龙喂给它" : "点矿场里想炸的地方", 点 - Vec2{0, 提示上移});
    return;
  }
  _收回炸弹影子("放回仓库了", 点 - Vec2{0, 提示上移});
}

void 炸弹系统::_点下结算(Vec2 点) {
  _影子到(点);
  if (_拎着喂料 ? _喂到(点) : _在矿场里(点)) {
    if (!_拎着喂料) _丢下一枚炸弹(_矿场局部点(点));
    return;
  }
  _收回炸弹影子("放回仓库了", 点 - Vec2{0, 提示上移});
}

void 炸弹系统::_影子走了(bool 放回) {
  eng::TextureRect* 影 = _拖炸弹影子.get();
  _拖炸弹影子 = {};
  _拖炸弹名字.clear();
  _拎着喂料 = _拖炸弹中 = _手持炸弹 = _拖炸弹动过 = false;
  _拖的指针.reset();
  if (_影子动画) _影子动画->kill();
  _影子动画.reset();
  if (!影) return;
  // Back into the bag with a little snap, or gone where it was let go.
  auto t = 影->create_tween();
  t->set_parallel(true);
  if (放回) {
    t->tween_property(影, Prop::scale, Vec2{0.4f, 0.4f}, 0.18)
        .set_trans(Trans::back)
        .set_ease(Ease::in);
    t->tween_property(影, Prop::modulate_a, 0.0, 0.18);
  } else {
    t->tween_property(影, Prop::scale, Vec2{0.7f, 0.7f}, 0.1);
    t->tween_property(影, Prop::modulate_a, 0.0, 0.1);
  }
  t->chain().tween_callback([w = 影->weak()] {
    if (w) w->queue_free();
  });
}

void 炸弹系统::_收回炸弹影子(const std::string& 文字, Vec2 位置) {
  _影子走了(true);
  if (!文字.empty()) 屏._飘字(文字, 位置);
}

void 炸弹系统::_丢下一枚炸弹(Vec2 场上点) {
  std::string 名 = _拖炸弹名字;
  _影子走了(false);
  const 物品表::物品* 行 = 物品表::找(名);
  eng::Control* 场 = 屏.矿场 ? 屏.矿场->场地() : nullptr;
  std::shared_ptr<eng::LayoutPackage> 包 = 行 && !行->场景.empty() && 场 ? _包(行->场景) : nullptr;
  if (!包) {
    // Nothing is thrown, so nothing is used up.
    return;
  }
  if (屏.道具) 屏.道具->_取一个(名);  // never below 0; its event saves and redraws the cards
  auto 节点 = eng::instance_package(*包);
  if (!dynamic_cast<炸弹*>(节点.get())) {
    eng::log::warn("炸弹场景的根不是「炸弹」：" + std::string(行->场景));
    return;
  }
  auto* 弹 = static_cast<炸弹*>(场->add_child(std::move(节点)));
  if (!弹) return;
  弹->爆炸.connect(
      this, [this](Vec2 中心, double 半径, int64_t 力度) { _on_炸弹爆炸(中心, 半径, 力度); });
  弹->设置(场上点, 行->范围, 行->伤害 > 0 ? 行->伤害 : 默认伤害);
}

std::shared_ptr<eng::LayoutPackage> 炸弹系统::_包(std::string_view 场景) {
  auto it = _炸弹包.find(场景);
  if (it == _炸弹包.end()) {
    auto 包 = eng::load_layout_package(std::string(场景));
    if (!包) eng::log::warn("炸弹场景读不出来：" + std::string(场景));
    it = _炸弹包.emplace(std::string(场景), std::move(包)).first;
  }
  return it->second;
}

void 炸弹系统::重置(保留) {
  // A fuse still burning would break the new life's rocks; a bomb gone
  // from the field never goes off.
  if (eng::Control* 场 = 屏.矿场 ? 屏.矿场->场地() : nullptr)
    for (eng::Node* c : 场->children())
      if (auto* 弹 = dynamic_cast<炸弹*>(c); 弹 && !弹->is_queued_for_deletion()) 弹->queue_free();
  if (_拖炸弹影子) _影子走了(true);
}

// ---------------------------------------------------------------- the blast

void 炸弹系统::_on_炸弹爆炸(Vec2 中心, double 半径, int64_t 力度) {
  屏._播放爆炸音效();
  if (!屏.矿场) return;
  // Who is in reach is settled first: a rock that breaks may set off others
  // (special ores) or be gone before its turn.
  // Centres come through float transforms: one right on the rim stays in.
  const double 够得着 = 半径 + 1e-3;
  std::vector<eng::Weak<石头>> 中;
  for (石头* 石 : 屏.矿场->_活石头())
    if (屏.矿场->_到场上(石->中心点()).distance_to(中心) <= 够得着) 中.push_back(石->weak<石头>());
  int 炸到 = 0;
  for (auto& w : 中)
    if (石头* 石 = w.get();
        石 && 石->is_in_group("石头") && !石->已碎() && !石->is_queued_for_deletion()) {
      石->敲一下(力度, true);
      ++炸到;
    }
  if (炸到 == 0) {
    eng::Control* 场 = 屏.矿场->场地();
    屏._飘字("什么都没炸到", 场 ? 场->to_global(中心) : 中心);
  }
}

// ---------------------------------------------------------------- input

炸弹系统::指针 炸弹系统::_指针(const eng::InputEvent& e) {
  return {e.is_touch(), e.is_touch() ? e.index : 0};
}

bool 炸弹系统::input(const eng::InputEvent& e) {
  if (!e.is_pointer()) return false;
  // A press settled here stays settled on the platform's copy of it too:
  // otherwise a finger's mouse twin would still press the button below.
  if (_吞孪生) {
    bool 是它 = e.emulated && e.is_press() && e.global_position == *_吞孪生;
    _吞孪生.reset();
    if (是它) return true;
  }
  // Known only while a real press is on its way down: that is when a
  // warehouse cell starts a drag.
  _上次按下.reset();
  if (!e.emulated && e.is_press()) {
    _上次按下 = _指针(e);
    _上次按下处 = e.global_position;
  }
  if ((屏.开箱锁 && 屏.开箱锁->_开箱锁着()) || !_拖炸弹影子) return false;
  if (e.emulated) return false;
  const Vec2 点 = e.global_position;
  if (e.is_drag()) {
    // While dragging only its own pointer moves the picture.
    if (!_拖炸弹中 || !_拖的指针 || *_拖的指针 == _指针(e)) _拖炸弹跟手(点);
    return true;
  }
  bool 按 = e.is_press(), 放 = e.is_release();
  if (!按 && !放) return false;
  if (e.is_mouse() && e.button != eng::MouseButton::left) return false;
  if (放 && _拖炸弹中) {
    // A second finger lifting does not let go of the bomb.
    if (_拖的指针 && *_拖的指针 != _指针(e)) return false;
    _松手结算(点);
    return true;
  }
  if (按 && _手持炸弹) {
    _点下结算(点);
    _吞孪生 = 点;
    return true;
  }
  return false;
}
