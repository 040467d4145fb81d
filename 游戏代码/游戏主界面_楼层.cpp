// Floors on the main screen: the table in force, the next-floor card, going
// down, and what a floor changes on screen (field, plate, depth tint,
// background).
#include <algorithm>

#include "engine/core/tree.h"
#include "游戏代码/数值.h"
#include "游戏代码/数字格式.h"
#include "游戏代码/楼层表.h"
#include "游戏代码/游戏主界面.h"
#include "游戏代码/石头.h"

using eng::Color;
using eng::Ease;
using eng::Prop;
using eng::Trans;
using eng::Vec2;

namespace {
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kShort{2.0f, 0.9f, 0.85f, 1};  // over-bright red: can't pay
// Entering a floor starts from the dark of the shaft.
constexpr Color kPI入层黑{0.1f, 0.09f, 0.11f, 1};
constexpr double 入层染色时长 = 0.45;
constexpr Color kYI深处紫{0.75f, 0.6f, 1.0f, 1};
constexpr int 成就层[] = {10, 25, 50, 75, 100};

void 不接输入(eng::Node* n) {
  if (auto* c = dynamic_cast<eng::Control*>(n)) c->set_mouse_filter(eng::MouseFilter::ignore);
  for (eng::Node* k : n->children()) 不接输入(k);
}
}  // namespace

std::vector<楼层行> 游戏主界面::_生成楼层() const {
  return 楼层表::_生成楼层(矿脉表::_当前矿脉(_转生次数, _已异化()), 数值::_科(_状态, "abyss_luck"));
}

const 楼层行& 游戏主界面::_当前层() const {
  static const 楼层行 空行;
  if (楼层表.empty()) return 空行;
  size_t i = static_cast<size_t>(std::clamp(_层数, 1, static_cast<int>(楼层表.size())) - 1);
  return 楼层表[i];
}

int64_t 游戏主界面::_下一层花费() const {
  if (_层数 >= _最高层数() || static_cast<size_t>(_层数) >= 楼层表.size()) return 0;
  int64_t 价 = std::max<int64_t>(楼层表[static_cast<size_t>(_层数)].花费, 0);
  if (数值::_科(_状态, "deep")) 价 = 价 * 3 / 4;  // exactly floor(× 0.75)
  return 价;
}

void 游戏主界面::_刷新下一层卡() {
  eng::Control* 卡 = _卡("下一层");
  if (卡) {
    if (_飞走过.count(卡)) {
      卡->hide();
    } else {
      卡->show();
      if (auto* 等级 = 卡->get<eng::Label>("等级"))
        等级->set_text(std::to_string(_层数) + "/" + std::to_string(_最高层数()));
      auto* 组 = 卡->get<eng::Control>("所需金币");
      if (_层数 >= _最高层数()) {
        if (组) 组->hide();
        _完成后收卡(卡);
      } else {
        int64_t 价 = _下一层花费();
        bool 够 = _金币 >= 价;
        if (组) 组->show();
        if (auto* 字 = 卡->get<eng::Label>("所需金币/名字")) {
          字->set_text(数字格式::短(价));
          字->set_modulate(够 ? kWhite : kShort);
        }
        if (_下一层刷过 && 够 && !_下一层够钱) _弹一下(卡);
        _下一层够钱 = 够;
        _下一层刷过 = true;
      }
    }
  }
  _刷新核心卡();
}

void 游戏主界面::_尝试下一层() {
  eng::Control* 卡 = _卡("下一层");
  if (_层数 >= _最高层数()) {
    if (卡) {
      _抖一下(卡);
      _飘字("已经挖到最深处了", _卡片中心(卡) + Vec2{0, -30});
    }
    return;
  }
  int64_t 价 = _下一层花费();
  if (_金币 < 价) {
    _提示还差金币(卡, 价 - _金币);
    return;
  }
  _金币 -= 价;
  _写金币();
  _弹一下(_金币图标);
  ++_层数;
  _等钱的卡 = _层数 >= _最高层数() && 卡 ? 卡->weak<eng::Control>() : eng::Weak<eng::Control>();
  _进入新层();
  _播放升级音效();
  _查评价();
  if (卡) {
    auto w = 卡->weak<eng::Control>();
    _花金币(_卡片中心(卡), [屏 = weak<游戏主界面>(), w] {
      if (屏 && w) 屏->_钱到了(w.get());
    });
  }
}

void 游戏主界面::_进入新层() {
  _应用楼层();
  _清空石头();
  _刷新石头();
  _刷新矿石卡();
  _保存();
  if (!数值::_科(_状态, "no_break")) _连击 = 0;
  if (_连击计时) _连击计时->stop();
  if (_背景) {
    _背景->set_modulate(kPI入层黑);
    auto t = _背景->create_tween();
    t->tween_property(_背景, Prop::modulate, _当前层().深度色, 入层染色时长);
    _深度色动画 = t;
  }
  _弹一下(_层数牌);
  Vec2 屏 = _屏幕大小();
  _飘字("第 " + std::to_string(_层数) + " 层 · " + _当前层().名字, {屏.x * 0.5f, 380});
  _检查发宝箱保底();
}

void 游戏主界面::_应用楼层() {
  const 楼层行& 层 = _当前层();
  // The stat formulas read the floor's bonuses from the state.
  _状态.敲击加成 = 层.敲击加成;
  _状态.金币加成 = 层.金币加成;
  _状态.石头加成 = 层.石头加成;
  if (_层数文字) _层数文字->set_text("第" + std::to_string(_层数) + "层");
  for (int 层数 : 成就层)
    if (_层数 >= 层数) _报成就("第" + std::to_string(层数) + "层");
  if (auto 旧 = _深度色动画.lock()) 旧->kill();
  _深度色动画.reset();
  if (_背景 && !楼层表.empty()) _背景->set_modulate(层.深度色);
}

void 游戏主界面::_清空石头() {
  for (石头* 石 : _活石头()) {
    // Gone without breaking: nothing is sent and nothing is paid.
    石->remove_from_group("石头");
    不接输入(石);
    石->set_pivot(石->size() * 0.5f);
    auto t = 石->create_tween();
    t->set_parallel(true);
    // The back ease shapes the shrink only: overshot alpha would flash.
    t->tween_property(石, Prop::modulate_a, 0.0, 0.25).set_ease(Ease::in);
    t->tween_property(石, Prop::scale, Vec2{0.6f, 0.6f}, 0.25)
        .set_trans(Trans::back)
        .set_ease(Ease::in);
    t->chain().tween_callback([w = 石->weak()] {
      if (w) w->queue_free();
    });
  }
  _收走地上掉落();
  _石头数 = 0;
}

void 游戏主界面::_换背景() {
  if (_背景) _背景->set_z_index(-3000);
  bool 异化 = _已异化();
  // The cave mouth, and the dinosaur hiding in it, exist only before a mutation.
  if (auto* 盖 = get<eng::Control>("洞口遮蔽")) 盖->set_visible(!异化);
  if (异化) {
    Vec2 屏 = _屏幕大小();
    if (_层数 == 80) _飘字("矿洞深处似乎……有什么东西", {屏.x * 0.5f, 屏.y * 0.35f}, kYI深处紫);
    if (_层数 >= _最高层数() && _巨史莱姆待出()) _刷史莱姆();
  }
  if (auto* 图 = dynamic_cast<eng::TextureRect*>(_背景)) {
    if (异化)
      图->set_texture_path("游戏图片/场景背景图/异化之地.png");
    else if (_转生次数 >= 1)
      图->set_texture_path("游戏图片/场景背景图/科技矿区.png");
    else
      图->set_texture_path("游戏图片/场景背景图/地上矿区.jpg");
  }
}
