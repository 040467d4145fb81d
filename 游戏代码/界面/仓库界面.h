// 仓库界面: everything the player holds, as a grid of cells — mystery items,
// items, junk, treasures — with one detail card beside the tapped cell, two
// bottom buttons (sell all, appraise all) and a hold that reveals a mystery
// item. It keeps no game state: it draws the lists it is handed through 刷新
// and turns the player's actions into requests the main screen carries out.
// A long game holds thousands of entries, so only the rows the scroll area
// shows (and one more on either side) have cells, handed on to the rows that
// come into view as it scrolls, and a closed warehouse has none.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/control.h"
#include "engine/core/signal.h"
#include "engine/core/tween.h"
#include "engine/ui/scroll_container.h"
#include "游戏代码/界面/仓库列表.h"
#include "游戏代码/界面/部件/详情卡.h"
#include "游戏代码/规则/点按识别.h"

namespace eng {
class Button;
class Label;
class ScrollContainer;
class TextureRect;
}  // namespace eng

class 仓库界面;
class 仓库蓄力环;

// One cell of the grid. Its kind decides what a press or a tap does; the
// screen listens and decides.
class 仓库格子 : public eng::Control, public eng::PressCancelable {
 public:
  enum class 种类 { 空, 神秘, 道具, 杂物, 宝藏 };

  仓库格子(仓库界面& 屏, 种类 k);
  const char* type_name() const override { return "仓库格子"; }
  种类 kind() const { return _种; }

  void 设底色(eng::Color 底, eng::Color 边, float 边宽);
  // Off: outside the scroll area, nothing of it is drawn.
  void 设在视野(bool on);
  bool 在视野() const { return _在视野; }
  void draw(eng::Canvas& cv) override;
  void gui_input(const eng::InputEvent& e) override;
  void cancel_press() override;

  eng::Control* 体 = nullptr;  // everything drawn over the cell's face
  int 位 = -1;                 // its place in the grid, 0 at the top left
  std::string 名字;            // item, junk or mystery name
  int 序号 = -1;               // treasure serial
  bool 已揭晓 = false;
  // The quality or grade colour the background leans toward.
  eng::Color 染色{};
  bool 有染色 = false;
  eng::TextureRect* 图 = nullptr;
  eng::Label *名字行 = nullptr, *提示行 = nullptr, *角标 = nullptr;
  仓库蓄力环* 环 = nullptr;

 private:
  仓库界面& _屏;
  种类 _种;
  eng::Color _底{}, _边{};
  float _边宽 = 3;
  bool _在视野 = true;
  点按识别 _点按;
};

// The charge ring of a mystery cell: a faint full circle and the filled arc.
class 仓库蓄力环 : public eng::Control {
 public:
  仓库蓄力环();
  const char* type_name() const override { return "仓库蓄力环"; }
  void 设进度(float p);
  float 进度() const { return _进度; }
  void draw(eng::Canvas& cv) override;

 private:
  float _进度 = 0;
};

class 仓库界面 : public eng::Control {
 public:
  static constexpr double 蓄力时长 = 1.15;
  static constexpr float 环半径 = 62, 环线宽 = 8;
  static constexpr std::string_view 空提示 = "仓库还空着 —— 敲碎矿石时说不定会崩出一件";

  struct 调校 {
    double 格宽 = 132, 格高 = 140;
    int 格列数 = 4, 格行数 = 8;
    double 格间距 = 6, 卡片宽 = 330, 卡片间距 = 26;
    bool 格子留名字 = true;
    eng::Color 格底色{0.45f, 0.31f, 0.18f, 1};
    double 品质染色 = 0.16;
    eng::Color 选中边色{1.0f, 0.85f, 0.35f, 1};
    double 选中染色 = 0.34;
    eng::Color 字色{1.0f, 0.88f, 0.55f, 1};
    eng::Color 暗字色{1.0f, 0.9f, 0.66f, 0.62f};
  };

  仓库界面();
  ~仓库界面() override;
  const char* type_name() const override { return "仓库界面"; }

  void 刷新(std::vector<仓库道具> 道具, std::vector<仓库杂物> 杂物, std::vector<仓库宝藏> 宝藏 = {},
            std::vector<仓库神秘物品> 神秘 = {}, 仓库图表 图表 = {});
  // Only the mystery items changed: the other lists stay as they are.
  void 刷新神秘(std::vector<仓库神秘物品> 神秘);
  void 打开();
  void 关闭();
  bool 开着() const { return visible() && !_关闭中; }
  // After an appraisal: that treasure's card, if the screen is showing.
  void 亮出宝藏(int 序号);

  // Requests to the main screen.
  eng::Signal<std::string, eng::Vec2> 请求拖出;  // name, the cell's centre on screen
  eng::Signal<std::string> 请求使用;
  eng::Signal<std::vector<std::string>> 请求卖出多件;
  eng::Signal<int> 请求检查宝藏;
  eng::Signal<int> 请求卖出宝藏;
  eng::Signal<> 请求一键卖出;
  eng::Signal<> 请求一键鉴定;
  eng::Signal<std::string> 请求揭晓;
  eng::Signal<std::string> 请求解密;

  // --- what tests may look at ---
  const 调校& 调校值() const { return _调; }
  // The cells there are, in grid order: the rows in view and one on either
  // side; none while closed.
  std::vector<仓库格子*> 格子() const;
  // Places in the grid, empty ones padding the last rows included.
  int 格数() const { return _格数; }
  const std::vector<仓库道具>& 道具单() const { return _道具; }
  const std::vector<仓库杂物>& 杂物单() const { return _杂物; }
  const std::vector<仓库宝藏>& 宝藏单() const { return _宝藏; }
  // Its treasure list, given up for a refresh that hands it back unchanged.
  std::vector<仓库宝藏> 让出宝藏单() { return std::move(_宝藏); }
  const std::vector<仓库神秘物品>& 神秘单() const { return _神秘; }
  eng::Control* 面板() const { return _面板; }
  eng::ScrollContainer* 滚动() const { return _滚动; }
  eng::Control* 卡片() const { return _卡; }
  eng::Label* 卡片字(std::string_view 名) const;
  eng::Button* 卡片操作() const { return _操作钮; }
  eng::Button* 卡片关闭() const { return _知道钮; }
  eng::Button* 一键卖出() const { return _卖钮; }
  eng::Button* 一键鉴定() const { return _鉴钮; }
  eng::Label* 空提示字() const { return _空字; }
  bool 卡片开着() const;
  bool 蓄力中() const { return _蓄.格 != nullptr; }
  float 蓄力进度() const { return _蓄.进度; }
  仓库格子* 选中格() const { return _标选中 ? _卡的格() : nullptr; }
  eng::Vec2 面板原位() const { return _面板原位; }

 protected:
  void on_ready() override;
  void process(double dt) override;

 private:
  friend class 仓库格子;
  enum class 卡种 { 无, 道具, 杂物, 宝藏 };

  void _读调校();
  void _重建();
  // Cells for the rows in view: all of them filled again (a refresh) or only
  // those coming into view (a scroll).
  void _排格(bool 全填);
  void _收起全部格();
  仓库格子::种类 _位种(int 位) const;
  eng::Rect2 _位框(int 位) const;  // in the grid's coordinates
  void _填格(仓库格子* g, int 位);
  仓库格子* _加格(仓库格子::种类 k);
  void _刷底色(仓库格子* g);
  void _刷按钮();

  // From the cells.
  void _on_格子_按下(仓库格子* g);
  void _on_格子_松开(仓库格子* g);
  void _on_格子_点按(仓库格子* g);
  void _on_格子_取消(仓库格子* g);
  void _on_网格_输入(const eng::InputEvent& e);

  // The detail card.
  void _建卡片();
  void _开卡片(卡种 k, std::string 名, int 序号);
  bool _填卡片();
  void _收卡片();
  void _藏卡片();
  void _忘卡片();  // what it showed
  void _标选(bool on);
  int _找位(卡种 k, std::string_view 名, int 序号) const;
  仓库格子* _卡的格() const;

  // The hold on a mystery item.
  void _起蓄(仓库格子* g);
  void _停蓄(bool 满);
  void _还原蓄力图();
  void _重抖();

  std::shared_ptr<eng::Tween> _换(std::weak_ptr<eng::Tween>& 槽);

  调校 _调;
  std::vector<仓库道具> _道具;
  std::vector<仓库杂物> _杂物;
  std::vector<仓库宝藏> _宝藏;
  std::vector<仓库神秘物品> _神秘;
  仓库图表 _图表;

  int _格数 = 0;
  std::vector<仓库格子*> _格们;  // in grid order
  std::vector<仓库格子*> _备用;  // hidden, for the next rows to come into view
  std::vector<double> _列左, _列宽;

  卡种 _卡种 = 卡种::无;
  std::string _卡名;
  int _卡序号 = -1;
  int _卡位 = -1;  // the card's subject's place in the grid
  bool _标选中 = false;
  bool _关闭中 = false;

  struct 蓄力 {
    仓库格子* 格 = nullptr;
    仓库蓄力环* 环 = nullptr;
    eng::TextureRect* 图 = nullptr;
    std::string 名字;
    float 进度 = 0;
    eng::Vec2 图原位;
  } _蓄;
  eng::Vec2 _面板原位;

  eng::Control* _面板 = nullptr;
  eng::ScrollContainer* _滚动 = nullptr;
  eng::Control* _网格 = nullptr;
  eng::Button* _卖钮 = nullptr;
  eng::Button* _鉴钮 = nullptr;
  eng::Label* _空字 = nullptr;
  点按识别 _遮罩点按, _网格点按;

  eng::Control* _卡层 = nullptr;
  详情卡* _卡 = nullptr;
  eng::TextureRect* _卡图 = nullptr;
  eng::Label *_卡名字 = nullptr, *_卡小 = nullptr, *_卡中 = nullptr, *_卡钱 = nullptr;
  eng::Button* _操作钮 = nullptr;
  eng::Button* _知道钮 = nullptr;

  std::weak_ptr<eng::Tween> _开关动画, _抖动画, _环动画, _闪动画;
};
