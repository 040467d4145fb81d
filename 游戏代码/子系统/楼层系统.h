// Floors: the table in force, the next-floor card, going down, and what a
// floor changes on screen (the plate, the depth tint, the background).
#pragma once

#include <memory>
#include <vector>

#include "engine/core/tween.h"
#include "游戏代码/主界面/子系统.h"

class 彩蛋恐龙;
namespace eng {
class Control;
class Label;
}  // namespace eng

class 楼层系统 : public 子系统 {
 public:
  explicit 楼层系统(游戏主界面& 屏);

  // The table for the veins in force (rebirths, mutation, abyss_luck as now).
  std::vector<楼层行> _生成楼层() const;
  const 楼层行& _当前层() const;  // the floor number clamped to the table
  int _最高层数() const;
  int64_t _下一层花费() const;
  void _尝试下一层();  // what a tap on the next-floor card does
  void _进入新层();
  // Straight to a floor (the developer area), clamped to the table.
  void _去第几层(int 层);
  void _应用楼层();
  void _换背景();

  void 重置(保留 留) override;
  void 读档(const eng::Json* 存档) override;
  void 写档(eng::Json& 存档) const override;
  void 启动() override;

  struct 部件 {
    eng::Control* 卡 = nullptr;  // 下一层
    eng::Control* 层数牌 = nullptr;
    eng::Label* 层数文字 = nullptr;
    eng::Control* 洞口遮蔽 = nullptr;
    彩蛋恐龙* 彩蛋 = nullptr;  // 背景/彩蛋恐龙
  } 部件;

 private:
  void _按需生成楼层();

  std::weak_ptr<eng::Tween> _深度色动画;
  struct 楼层依据 {
    int 转生 = 0;
    bool 异化 = false, 深渊感召 = false;
    bool operator==(const 楼层依据&) const = default;
  };
  楼层依据 _依据;
  bool _已生成 = false;
};
