// 科技界面: the tech tree as a map of round nodes joined by connectors, panned
// with one finger (or the mouse), zoomed with two (or the wheel); a tap on a
// node opens a small window about it whose button asks the main screen to
// buy the tech or train the talent. The screen spends nothing itself: the
// owned techs and the talent levels are the main screen's, read on every
// refresh.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/control.h"
#include "engine/core/texture.h"
#include "engine/core/tween.h"
#include "游戏代码/界面/部件/详情卡.h"
#include "游戏代码/规则/点按识别.h"
#include "游戏代码/规则/科技表.h"

namespace eng {
class Button;
class Label;
class TextureRect;
}  // namespace eng

// One node of the map: a round button with the icon, the lock, the name and
// the price under it. Its position is the top-left of its box; the tree
// coordinate is the box's centre.
class 科技节点 : public eng::Control {
 public:
  static constexpr eng::Vec2 尺寸{132, 172};
  static constexpr float 直径 = 96;
  static constexpr float 环径 = 114;

  科技节点();
  const char* type_name() const override { return "科技节点"; }

  void 搭建(const 科技表::节点& 行, eng::TextureRef 金币图);
  // 等级 −1: a plain tech.
  void 刷新(bool 拥有, bool 前置满足, int64_t 金币, bool 实装 = true, bool 选中 = false,
            int 等级 = -1, int 上限 = 10);
  void 播放解锁动画();
  void 出现动画();
  void 抖一下();
  void 弹一下();
  void 锁入场(double 延迟);
  // Press feedback; the screen feeds it from the tree area's pointer stream.
  void 按下();
  void 松开();
  // Where shakes return to: the box's resting place.
  void 设原位(eng::Vec2 p);
  eng::Vec2 原位() const { return _原位; }
  // Off: outside the view, nothing of it is drawn.
  void 设显示(bool on);

  eng::Signal<std::string> 被点击;

  const std::string& id() const { return _id; }
  int64_t 花费() const { return _花费; }
  void 设花费(int64_t c) { _花费 = c; }
  bool 拥有() const { return _拥有; }
  bool 买得起() const { return _买得起; }
  bool 锁飞走中() const { return _锁飞走中; }
  // A screen point on the round button?
  bool 按钮含(eng::Vec2 global) const;

  eng::Control* 按钮() const { return _钮; }
  bool 有环() const;  // the selection ring is drawn
  eng::TextureRect* 图标() const { return _图标; }
  eng::TextureRect* 锁() const { return _锁; }
  eng::Label* 名字() const { return _名; }
  eng::Label* 等级字() const { return _级; }
  eng::Control* 价格行() const { return _价行; }
  eng::Label* 价格字() const { return _价; }
  eng::Label* 未实装字() const { return _未实装; }
  eng::Color 按钮底色() const;

 private:
  void _锁摆一下();
  void _复位锁();
  std::shared_ptr<eng::Tween> _换(std::weak_ptr<eng::Tween>& 槽);

  std::string _id;
  int64_t _花费 = 0;
  bool _拥有 = false, _前置 = false, _买得起 = false, _刷新过 = false, _锁飞走中 = false;
  bool _天赋 = false;
  eng::Vec2 _原位, _锁位;

  eng::Control* _体 = nullptr;  // name and price rows
  eng::Control* _钮 = nullptr;
  eng::TextureRect* _图标 = nullptr;
  eng::TextureRect* _锁 = nullptr;
  eng::Label* _级 = nullptr;
  eng::Label* _名 = nullptr;
  eng::Control* _价行 = nullptr;
  eng::TextureRect* _币 = nullptr;
  eng::Label* _价 = nullptr;
  eng::Label* _未实装 = nullptr;

  std::weak_ptr<eng::Tween> _钮动画, _锁动画, _抖动画, _出现动画, _闪动画;
};

// Connectors between prerequisite and node, centre to centre, behind the nodes.
class 连线层 : public eng::Control {
 public:
  struct 线 {
    eng::Vec2 a, b;
    bool 亮 = false;
  };
  连线层();
  const char* type_name() const override { return "连线层"; }
  void 重建(std::vector<线> 线们) { _线 = std::move(线们); }
  const std::vector<线>& 线们() const { return _线; }
  // What the tree area shows, in this layer's coordinates: lines outside
  // are skipped. Empty: draw all.
  void 设可见区(eng::Rect2 r) { _可见区 = r; }
  void draw(eng::Canvas& cv) override;

 private:
  std::vector<线> _线;
  eng::Rect2 _可见区;
  std::vector<std::pair<eng::Vec2, eng::Color>> _端点;
};

class 科技界面 : public eng::Control {
 public:
  static constexpr float 列距 = 210, 行距 = 200;
  static constexpr float 最小缩放 = 0.45f, 最大缩放 = 1.5f;
  static constexpr float 拖动阈值 = 8;
  static constexpr float 卡片宽 = 336, 卡片间距 = 32;
  static constexpr float 卡片顶 = 126, 卡片边距 = 12;
  static constexpr float 包围外扩 = 24, 留边比例 = 0.12f;
  static constexpr float 滚轮倍率 = 1.12f;
  static constexpr double 锁入场间隔 = 0.045;

  科技界面();
  ~科技界面() override;
  const char* type_name() const override { return "科技界面"; }

  // The owned techs and the talent levels live in the main screen's state;
  // the screen keeps references and reads them on every refresh.
  void 绑定(const 科技表::名集& 已有, const 科技表::等级表& 天赋);
  void 打开();
  void 打开并选中(std::string_view id);
  void 关闭();
  bool 开着() const { return visible() && !_关闭中; }
  void 刷新(int64_t 金币);
  // After the owner has added the id to the owned set: the unlock animation,
  // the next automatic selection, a refresh, the detail window closed.
  void 标记解锁(std::string_view id);
  void 标记升级(std::string_view id);  // the unlock animation only
  // A rebirth: what was shown and the selection are forgotten (the owner
  // empties the sets and refreshes).
  void 清空();
  void 设异化开放(bool 开);
  // A branch holding an owned plain tech stays open.
  void 设分支可见(std::string_view 分支, bool 可见);

  eng::Signal<std::string, int64_t> 请求解锁;  // id, cost
  eng::Signal<std::string, int64_t> 请求升级;  // id, price
  eng::Signal<> 已关闭;

  // --- what tests and the main screen may look at ---
  const std::string& 选中() const { return _选中; }
  科技节点* 节点(std::string_view id) const;
  const std::vector<科技节点*>& 节点们() const { return _节点; }
  eng::Control* 内容() const { return _内容; }
  eng::Control* 树区域() const { return _树区; }
  eng::Control* 卡片() const { return _卡; }
  eng::Label* 卡片字(std::string_view 名) const;
  eng::Button* 操作按钮() const { return _操作钮; }
  eng::Label* 提示() const { return _提示; }
  连线层* 连线() const { return _线层; }
  bool 卡片开着() const;
  float 缩放() const;
  int64_t 金币() const { return _金币; }
  bool 异化开() const { return _异化开; }
  const 科技表::名集& 收起分支() const { return _收起; }
  // The visible nodes' box in tree units relative to the content's centre;
  // empty size when none is visible.
  eng::Rect2 包围盒() const;
  // The detail window's button, as a press would run it.
  void 按操作();
  void 适配视图();

 protected:
  void on_ready() override;

 private:
  科技表::树况 _况() const;
  void _重画(bool 算首次);
  void _摆节点();
  void _重建连线();
  void _自动选中();
  void _点了节点(const std::string& id);
  bool _此刻可行(const 科技表::节点& 行) const;

  // Tree-area input.
  void _树区输入(const eng::InputEvent& e);
  void _起落(eng::Vec2 p, bool 按下);
  void _拖到(eng::Vec2 p);
  void _更新捏合();
  void _缩放(float 倍, eng::Vec2 焦点);
  void _设位置(eng::Vec2 p);
  eng::Vec2 _夹住(eng::Vec2 p) const;
  void _裁剪();
  科技节点* _按钮下(eng::Vec2 global) const;

  // The detail window.
  void _建卡片();
  void _填卡片();
  void _弹出卡片();
  void _收卡片();
  void _藏卡片();
  float _排卡片();
  void _显示提示(std::string 字);
  void _停提示();

  std::shared_ptr<eng::Tween> _换(std::weak_ptr<eng::Tween>& 槽);

  // Before 绑定 the screen reads its own empty state.
  科技表::名集 _自有已有;
  科技表::等级表 _自有天赋;
  const 科技表::名集* _已有 = &_自有已有;
  const 科技表::等级表* _天赋 = &_自有天赋;
  int64_t _金币 = 0;
  科技表::名集 _收起;
  bool _异化开 = false;
  std::map<std::string, eng::Vec2, std::less<>> _坐标;
  std::string _选中;
  std::set<std::string, std::less<>> _见过;
  bool _见过就绪 = false;
  bool _关闭中 = false;

  // Panning and zooming.
  bool _拖动 = false, _过阈 = false;
  eng::Vec2 _拖起, _拖末;
  std::vector<std::pair<int, eng::Vec2>> _触点;  // in the order they went down
  float _双指距 = 0;
  eng::Vec2 _双指心;
  eng::Weak<科技节点> _按住;  // the node under the press, until the drag passes the threshold

  eng::Control* _面板 = nullptr;
  eng::Control* _树区 = nullptr;
  eng::Control* _内容 = nullptr;
  连线层* _线层 = nullptr;
  eng::Label* _金币数 = nullptr;
  eng::Label* _提示 = nullptr;
  std::vector<科技节点*> _节点;
  eng::TextureRef _金币图;
  点按识别 _遮罩点按;

  详情卡* _卡 = nullptr;
  eng::TextureRect* _卡图 = nullptr;
  eng::Label *_卡名 = nullptr, *_卡小 = nullptr, *_卡述 = nullptr, *_卡效 = nullptr,
             *_卡况 = nullptr;
  eng::Button* _操作钮 = nullptr;
  eng::Button* _知道钮 = nullptr;

  std::weak_ptr<eng::Tween> _开关动画, _提示动画;
};
