// 图鉴界面: the encyclopedia, two pages (ores, treasures) of cells that show
// what the player has found and hide the rest behind a silhouette. It only
// shows what the main screen hands it; it never changes the record itself.
#pragma once

#include <array>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/control.h"
#include "engine/core/texture.h"
#include "engine/core/tween.h"
#include "游戏代码/服务/构建设置.h"
#include "游戏代码/规则/楼层行.h"
#include "游戏代码/规则/点按识别.h"
#include "游戏代码/规则/矿石表.h"

namespace eng {
class Button;
class GridContainer;
class Label;
class ScrollContainer;
}  // namespace eng

// What belongs to the mutated land: left out of the pages while 异化开放 is off.
inline constexpr std::array<std::string_view, 6> 异化图鉴项{"青石",     "青苔石",   "虫石",
                                                            "史莱姆液", "魔能香蕉", "星能苹果"};
bool 是异化图鉴项(std::string_view 名字);

// One entry of the treasure page.
struct 图鉴宝藏 {
  std::string 名字;
  std::string 贴图;
  std::string 说明;
};

class 图鉴界面 : public eng::Control {
 public:
  图鉴界面();
  ~图鉴界面() override;
  const char* type_name() const override { return "图鉴界面"; }

  static constexpr std::array<std::string_view, 2> 页名{"矿石", "特殊宝藏"};
  static constexpr std::array<std::string_view, 2> 页提示{
      "挖到没见过的矿会自动记进来，越深层的矿越稀有",
      "这些东西不是挖出来的 —— 怎么碰上它们，以后你就知道了"};
  static constexpr std::array<std::string_view, 2> 全见提示{
      "全挖到了！矿脉上下没有你不认识的东西", "全都记下了 —— 这一页已经没有你还认不出来的东西"};
  static constexpr eng::Vec2 格子大小{266, 140};
  static constexpr int 列数 = 2;
  static constexpr float 说明宽 = 158;
  static constexpr float 图边 = 68;
  static constexpr std::string_view 未知名 = "？？？";

  // Stores the lists and rebuilds the current page (keeping its scroll).
  void 刷新(std::vector<矿石表::矿种> 矿石, std::vector<楼层行> 楼层,
            std::set<std::string, std::less<>> 已发现, std::vector<图鉴宝藏> 宝藏);
  void 打开();
  void 关闭();
  // Stores this page's scroll, rebuilds the other and restores its scroll.
  void 切到页(int 页);
  int 当前页() const { return _页; }
  bool 开着() const { return visible() && !_关闭中; }

  // The cells of the page shown, in order.
  std::vector<eng::Control*> 格子() const;

 protected:
  void on_ready() override;

 private:
  void _重建();
  void _刷页按钮();
  eng::Control* _加格子(std::string_view 名字, std::string_view 贴图, bool 见过);
  // A small copy of the picture: its silhouette is built on first draw, and at
  // full size that costs too much for a screen of them.
  eng::TextureRef _小图(std::string_view 贴图);
  std::shared_ptr<eng::Tween> _换动画();

  std::vector<矿石表::矿种> _矿石;
  std::vector<楼层行> _楼层;
  std::set<std::string, std::less<>> _已发现;
  std::vector<图鉴宝藏> _宝藏;
  int _页 = 0;
  std::array<int, 页名.size()> _滚动位置{};
  bool _关闭中 = false;

  eng::Control* _面板 = nullptr;
  eng::Label* _进度 = nullptr;
  eng::Label* _提示 = nullptr;
  eng::ScrollContainer* _滚动 = nullptr;
  eng::GridContainer* _网格 = nullptr;
  std::array<eng::Button*, 页名.size()> _页按钮{};
  点按识别 _遮罩点按;
  std::unordered_map<std::string, eng::TextureRef> _小图缓存;
  std::weak_ptr<eng::Tween> _动画;
};
