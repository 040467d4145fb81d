// 手机界面: the little phone whose home screen holds the game's extra
// functions as apps. It shows what it is handed (刷新) and runs an app's
// action on a press; the subsystem that opens it decides what the apps do.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/control.h"
#include "engine/core/tween.h"
#include "游戏代码/规则/点按识别.h"

namespace eng {
class Button;
class GridContainer;
class Label;
class ScrollContainer;
}  // namespace eng

class 手机界面 : public eng::Control {
 public:
  const char* type_name() const override { return "手机界面"; }

  struct 应用 {
    std::string 名字;  // under the icon
    std::string 图;    // the icon's picture
    std::function<void()> 做;
  };

  static constexpr eng::Vec2 格子大小{108, 130};
  static constexpr int 列数 = 3;
  static constexpr int 最少格数 = 0;  // no empty cells
  static constexpr float 图标边 = 64;
  static constexpr std::string_view 空格提示 = "以后新功能都装进这台手机里";

  // Fills the grid anew: a cell per app, then empty cells up to the minimum.
  void 刷新(std::vector<应用> 应用们);
  // Springs open, scrolled to the top; closes by shrinking and fading.
  void 打开();
  void 关闭();
  bool 开着() const { return _阶段 == 阶段::打开中 || _阶段 == 阶段::开着; }

  std::vector<eng::Button*> 格子() const;
  eng::Control* 机身() const { return _手机; }
  eng::Label* 提示() const { return _提示; }
  eng::Button* 关闭钮() const { return _关闭; }

 protected:
  void on_ready() override;

 private:
  enum class 阶段 { 藏着, 打开中, 开着, 关闭中 };
  void _按(size_t i);

  eng::Control* _遮罩 = nullptr;
  eng::Control* _手机 = nullptr;
  eng::ScrollContainer* _滚动 = nullptr;
  eng::GridContainer* _网格 = nullptr;
  eng::Label* _提示 = nullptr;
  eng::Button* _关闭 = nullptr;
  点按识别 _遮罩点按;
  std::vector<应用> _应用们;
  阶段 _阶段 = 阶段::藏着;
  std::shared_ptr<eng::Tween> _动画;
};
