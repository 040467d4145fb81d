#include "游戏代码/子系统/楼层系统.h"

#include <algorithm>
#include <limits>

#include "engine/core/control.h"
#include "engine/ui/basic.h"
#include "engine/ui/label.h"
#include "游戏代码/服务/存档.h"
#include "游戏代码/场上/彩蛋恐龙.h"
#include "游戏代码/子系统/卡片系统.h"
#include "游戏代码/规则/数值.h"
#include "游戏代码/规则/楼层表.h"
#include "游戏代码/主界面/游戏主界面.h"
#include "游戏代码/规则/矿脉表.h"

using eng::Color;
using eng::Prop;
using eng::Vec2;

namespace {
// Entering a floor starts from the dark of the shaft.
constexpr Color kPI入层黑{0.1f, 0.09f, 0.11f, 1};
constexpr double 入层染色时长 = 0.45;
constexpr Color kYI深处紫{0.75f, 0.6f, 1.0f, 1};
constexpr int 成就层[] = {10, 25, 50, 75, 100};
}  // namespace

楼层系统::楼层系统(游戏主界面& 主屏) : 子系统(主屏) {
  set_name("楼层系统");
  // A new life's floors and background follow its rebirths, reset by now.
  屏.事件.开局了.connect(this, [this] {
    _按需生成楼层();
    _换背景();
    _应用楼层();
  });
  _按需生成楼层();
  部件.层数牌 = 找<eng::Control>("层数");
  部件.层数文字 = 找<eng::Label>("层数/层数文字");
  部件.洞口遮蔽 = 找<eng::Control>("洞口遮蔽");
  部件.彩蛋 = 找<彩蛋恐龙>("背景/彩蛋恐龙");
  if (!屏.卡片) return;
  部件.卡 = 屏.卡片->登记({
      .名字 = "下一层",
      .缺失提示 = "没找到「下一层」卡片，下潜功能停用（检查场景里节点的名字和层级）",
      .刷新顺序 = 20,
      .进度 =
          [this] { return std::to_string(状态().楼层._层数) + "/" + std::to_string(_最高层数()); },
      .价格 = [this]() -> std::optional<int64_t> {
        if (状态().楼层._层数 >= _最高层数()) return std::nullopt;
        return _下一层花费();
      },
      .买 =
          [this] {
            ++状态().楼层._层数;
            _进入新层();
            屏._播放升级音效();
          },
      .卖完时点 =
          [this] {
            if (!部件.卡) return;
            屏._抖一下(部件.卡);
            屏._飘字("已经挖到最深处了", 屏._卡片中心(部件.卡) + Vec2{0, -30});
          },
      .够钱时弹 = true,
  });
}

int 楼层系统::_最高层数() const { return 游戏主界面::总层数; }

void 楼层系统::_按需生成楼层() {
  // Generating the hundred floors is the costly part of a load; the table
  // only changes with what it is made from.
  const 楼层依据 依据{状态().转生._转生次数, 屏._已异化(), 数值::_科(状态(), "abyss_luck")};
  if (_已生成 && 依据 == _依据 && !状态().楼层.楼层表.empty()) return;
  状态().楼层.楼层表 = _生成楼层();
  _依据 = 依据;
  _已生成 = true;
}

std::vector<楼层行> 楼层系统::_生成楼层() const {
  return 楼层表::_生成楼层(矿脉表::_当前矿脉(状态().转生._转生次数, 屏._已异化()),
                           数值::_科(状态(), "abyss_luck"));
}

const 楼层行& 楼层系统::_当前层() const {
  static const 楼层行 空行;
  const auto& 楼 = 状态().楼层;
  if (楼.楼层表.empty()) return 空行;
  size_t i = static_cast<size_t>(std::clamp(楼._层数, 1, static_cast<int>(楼.楼层表.size())) - 1);
  return 楼.楼层表[i];
}

int64_t 楼层系统::_下一层花费() const {
  const auto& 楼 = 状态().楼层;
  if (楼._层数 >= _最高层数() || static_cast<size_t>(楼._层数) >= 楼.楼层表.size()) return 0;
  int64_t 价 = std::max<int64_t>(楼.楼层表[static_cast<size_t>(楼._层数)].花费, 0);
  if (数值::_科(状态(), "deep")) 价 = 价 * 3 / 4;  // exactly floor(× 0.75)
  return 价;
}

void 楼层系统::_尝试下一层() {
  if (屏.卡片) 屏.卡片->点卡("下一层");
}

void 楼层系统::重置(保留 留) { 重置段(状态().楼层, 留); }

void 楼层系统::读档(const eng::Json* o) {
  if (o) 状态().楼层._层数 = std::min(存档::读层数(*o), _最高层数());
  // Rebirths are read before any section: what loads after reads this table.
  _按需生成楼层();
}

void 楼层系统::写档(eng::Json& o) const { o["层数"] = 状态().楼层._层数; }

void 楼层系统::启动() {
  _换背景();
  _应用楼层();
}

void 楼层系统::_进入新层() {
  _应用楼层();
  // The field clears and refills, the cards refresh, the combo ends.
  屏.事件.楼层变了.emit(状态().楼层._层数);
  if (eng::Control* 背景 = 屏._背景) {
    背景->set_modulate(kPI入层黑);
    auto t = 背景->create_tween();
    t->tween_property(背景, Prop::modulate, _当前层().深度色, 入层染色时长);
    _深度色动画 = t;
  }
  屏._弹一下(部件.层数牌);
  Vec2 屏幕 = 屏._屏幕大小();
  屏._飘字("第 " + std::to_string(状态().楼层._层数) + " 层 · " + _当前层().名字,
           {屏幕.x * 0.5f, 380});
}

void 楼层系统::_去第几层(int 层) {
  const int 顶 = std::max(static_cast<int>(状态().楼层.楼层表.size()), 1);
  状态().楼层._层数 = std::clamp(层, 1, 顶);
  _进入新层();
}

void 楼层系统::_应用楼层() {
  const 楼层行& 层 = _当前层();
  auto& 楼 = 状态().楼层;
  // The stat formulas read the floor's bonuses from the state.
  楼.敲击加成 = 层.敲击加成;
  楼.金币加成 = 层.金币加成;
  楼.石头加成 = 层.石头加成;
  if (部件.层数文字) 部件.层数文字->set_text("第" + std::to_string(楼._层数) + "层");
  for (int 层数 : 成就层)
    if (楼._层数 >= 层数) 屏._报成就("第" + std::to_string(层数) + "层");
  if (auto 旧 = _深度色动画.lock()) 旧->kill();
  _深度色动画.reset();
  if (屏._背景 && !楼.楼层表.empty()) 屏._背景->set_modulate(层.深度色);
}

void 楼层系统::_换背景() {
  if (屏._背景) 屏._背景->set_z_index(-3000);
  bool 异化 = 屏._已异化();
  // The cave mouth, and the dinosaur hiding in it, exist only before a mutation.
  if (部件.洞口遮蔽) 部件.洞口遮蔽->set_visible(!异化);
  if (部件.彩蛋) {
    if (异化)
      部件.彩蛋->禁用();
    else
      部件.彩蛋->启用();
  }
  if (异化) {
    Vec2 屏幕 = 屏._屏幕大小();
    if (状态().楼层._层数 == 80)
      屏._飘字("矿洞深处似乎……有什么东西", {屏幕.x * 0.5f, 屏幕.y * 0.35f}, kYI深处紫);
  }
  if (auto* 图 = dynamic_cast<eng::TextureRect*>(屏._背景)) {
    if (异化)
      图->set_texture_path("游戏图片/场景背景图/异化之地.png");
    else if (状态().转生._转生次数 >= 1)
      图->set_texture_path("游戏图片/场景背景图/科技矿区.png");
    else
      图->set_texture_path("游戏图片/场景背景图/地上矿区.jpg");
  }
}
