// Treasures and the permanent rewards: the treasure records and their drop,
// appraisal and sale; the special and interactive treasures' bonus sums, their
// application after a discovery, and the discovery hint.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "游戏代码/主界面/子系统.h"
#include "游戏代码/界面/仓库列表.h"
#include "游戏代码/子系统/杂物系统.h"
#include "游戏代码/规则/宝藏表.h"

class 宝藏系统 : public 子系统 {
 public:
  explicit 宝藏系统(游戏主界面& 屏);

  // --- treasures ---
  void _撒落宝藏(eng::Vec2 屏幕位置);  // the roll for one broken rock
  // Onto the field, through the junk's ground node; null when it cannot be.
  杂物* _抛出宝藏(const 宝藏表::宝藏& 行, eng::Vec2 屏幕位置);
  // Everything lying on the ground expires, lost (the field cleared, a rebirth).
  void _收走地上宝藏();
  const 杂物系统::地上列& 地上() const { return _宝藏类.列; }
  void _拾起宝藏(std::string_view 名字, eng::Vec2 屏幕位置, int64_t 序号);
  double _宝藏掉率() const;
  const 宝藏表::宝藏* _抽一件宝藏() const;
  宝藏记录* _找一笔宝藏(int64_t 序号);
  static bool _宝藏开过(const 宝藏记录& 记录) { return !记录.成色.empty(); }
  // Appraises the record; null (and nothing changed) when its name is unknown.
  const 宝藏表::成色* _掷宝藏成色(宝藏记录& 记录);
  std::vector<仓库宝藏> _仓库宝藏() const;
  // The same brought up to date from the list it made last time: only the
  // entries whose records changed are made again.
  void _更新仓库宝藏(std::vector<仓库宝藏>& 单) const;

  // The warehouse's requests.
  void _on_仓库检查宝藏(int64_t 序号);
  void _on_仓库一键鉴定();
  void _on_仓库卖出宝藏(int64_t 序号);
  void _on_仓库一键卖出();

  // --- special and interactive treasures ---
  double _特殊加成(std::string_view 键) const;
  int _数特殊宝藏(std::string_view 效果) const;
  bool _有特殊宝藏(std::string_view 效果) const { return _数特殊宝藏(效果) > 0; }
  // Brings the sums and everything derived from them up to date.
  void _应用特殊宝藏();
  void _提示特殊宝藏(std::string_view 名字);
  // The next discovery of that name applies at once but shows no hint: its
  // finder shows it later (a chest's prize, after its presentation).
  void _压下提示(std::string_view 名字) { _不提示.insert(std::string(名字)); }
  // A won mini-game: its treasure's bonus starts now.
  void _记下解密(std::string_view 名字);
  static 仓库图表 _宝藏贴图表();
  // What achievements read: the special treasures recorded, of those that count.
  int _已发现特殊宝藏数() const;
  int _应有特殊宝藏数() const;

  void 重置(保留 留) override;
  void 读档(const eng::Json* 存档) override;
  void 写档(eng::Json& 存档) const override;
  std::optional<bool> 存档同上次() override { return _存档标记.同(); }
  // The records' text row by row, the rows of records unchanged since the
  // last call kept: a pick-up writes one row, not ten thousand.
  bool 写档文(段文& 出) override;
  // The records as a save holds them, with its coercions: unknown names and
  // non-objects dropped, serials given again 1..N.
  static std::vector<宝藏记录> _读宝藏记录(const eng::Json* 值);
  static std::set<std::string, std::less<>> _读解密过(const eng::Json* 值);

 private:
  void _on_图鉴记下了(const std::string& 名字);
  void _重算特殊加成();
  void _卖出后(const std::string& 提示, eng::Color 颜色, bool 响 = true);
  void _宝藏变了();
  void _飘在金币下(const std::string& 文字, eng::Color 颜色);

  杂物系统::地上一类 _宝藏类;
  std::set<std::string, std::less<>> _不提示;
  存档标记 _存档标记;           // every change of the records raises 宝藏变了
  std::vector<宝藏记录> _文记;  // what the rows were made from
  std::vector<std::string> _文行;
};
