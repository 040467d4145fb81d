// The drawer's cards as data: a registry of what each card sells, one
// price-card widget that writes them, the taps, the shortfall hint, and
// completion with the fly-out show. Cards refresh themselves on every event
// that changes what they show (coins, stats, floor, techs, items, treasures,
// assistants, the alien, a new life).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/weak.h"
#include "游戏代码/主界面/子系统.h"
#include "游戏代码/规则/点按识别.h"

namespace eng {
class Control;
class Label;
}  // namespace eng

// One card of the column.
struct 卡片定义 {
  std::string 名字;                // its node under the card column
  const char* 缺失提示 = nullptr;  // the warning when the layout lacks it
  int 刷新顺序 = 0;                // cards refresh in this order, lowest first
  // A priced card: its status text and its price, none when nothing is left
  // to sell; 买 runs after the price was taken and the coins left.
  std::function<std::string()> 进度{};
  std::function<std::optional<int64_t>()> 价格{};
  std::function<void()> 买{};
  std::function<void()> 卖完时点{};  // a tap on a complete card; none: it flies out
  // A card that never completes: with no price it shows this text in the
  // price's place, tinted as unaffordable, and stays.
  std::function<std::string()> 无价时文字{};
  bool 够钱时弹 = false;      // bounces when it turns affordable (never on its first refresh)
  eng::Node* 弹的 = nullptr;  // what bounces then; none: the card
  // The card's whole tap action, instead of the shared purchase (a card with
  // no price and no action bounces).
  std::function<void()> 点按{};
  // Shown only while this holds (and it has not flown out); none: always.
  std::function<bool()> 可见{};
};

// The parts every priced card has: status, cost group and cost text.
class 价格卡 {
 public:
  explicit 价格卡(eng::Control* 卡);
  void 写进度(const std::string& 文字);
  void 写价格(int64_t 价, bool 够);
  void 写价文字(const std::string& 文字, bool 够);
  void 藏价格();

 private:
  eng::Label* _等级 = nullptr;
  eng::Control* _所需金币 = nullptr;
  eng::Label* _价字 = nullptr;
};

class 卡片系统 : public 子系统 {
 public:
  explicit 卡片系统(游戏主界面& 屏);
  static constexpr const char* 卡列路径 = "游戏菜单/菜单背景/滚动/边距/排列/";

  // Returns the card's node, or null (with the definition's warning) when the
  // layout lacks it.
  eng::Control* 登记(卡片定义 定义);
  eng::Control* _卡(std::string_view 名字) const;

  void _刷新矿石卡();  // refreshes every card, in their order
  // What a completed tap on the card does.
  void 点卡(std::string_view 名字);
  // The shared purchase of a priced card, for a card whose tap asks first (a
  // dialog) and buys later: false when the price is gone or cannot be paid.
  bool 按价买(std::string_view 名字);
  // A card that flew out may come back (its seller has more to sell again).
  void 可以再来(std::string_view 名字);
  void _开启卡片点击(eng::Control* 卡, std::function<void()> 动作);
  void _提示还差金币(eng::Control* 卡, int64_t 差额);
  void _完成后收卡(eng::Control* 卡);
  void _排进飞出(eng::Control* 卡);
  void _钱到了(eng::Control* 卡);
  void _满级飞出(eng::Control* 卡);

  void 重置(保留 留) override;
  void 启动() override;

 private:
  struct 登记项 {
    卡片定义 定义;
    eng::Control* 卡 = nullptr;
    std::unique_ptr<价格卡> 价;
    点按识别 点按;
    bool 够钱 = false, 刷过 = false;
  };
  void _点了(登记项& 项);
  bool _照价买(登记项& 项);
  登记项* _项(std::string_view 名字);
  void _刷新(登记项& 项);
  bool _飞走过(const eng::Control* 卡) const;
  bool _等钱(const eng::Control* 卡) const;

  std::vector<std::unique_ptr<登记项>> _卡们;
};
