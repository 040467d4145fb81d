// Mystery items: the rare nameless things a broken rock throws out, held in
// the warehouse until revealed in the opening show; a special treasure takes
// effect there and then, an interactive one waits to be decrypted in the
// decryption window, whose outcome lands here (a win its bonus, a loss a
// minute's cooldown on the device clock).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/weak.h"
#include "游戏代码/主界面/子系统.h"
#include "游戏代码/界面/仓库列表.h"

class 杂物;
class 解密窗;
class 开箱展示;

class 神秘系统 : public 子系统 {
 public:
  explicit 神秘系统(游戏主界面& 屏);

  static constexpr double 神秘掉率 = 0.0007;
  static constexpr double 神秘每层加 = 0.00001;
  static constexpr double 神秘掉率顶 = 0.002;
  static constexpr double 神秘存活 = 180.0;
  static constexpr eng::Color 神秘色{0.45f, 0.85f, 0.95f, 1};
  static constexpr double 解密冷却秒 = 60.0;
  static constexpr double 蘑菇歇秒 = 60.0;

  // The chance per broken rock on that floor.
  static double _神秘几率(int 层);
  double _神秘几率() const;
  // The names a drop may take, in table order: the special treasures that do
  // not come only from chests, then the interactive ones, each neither
  // discovered nor held.
  static std::vector<std::string_view> _候选(const std::set<std::string, std::less<>>& 已发现,
                                             const std::vector<std::string>& 持有);
  std::string _抽一件没发现的神秘() const;
  void _撒落神秘(eng::Vec2 屏幕位置);
  // Onto the field through the junk's ground node; null when it cannot be.
  杂物* _抛出神秘(const std::string& 名字, eng::Vec2 屏幕位置);
  void _拾起神秘(const std::string& 名字, eng::Vec2 屏幕位置);
  // Other sources (the giant slime, the developer area) add names directly.
  void _加进神秘物品(const std::string& 名字, int 件数 = 1);

  std::vector<仓库神秘物品> _仓库神秘() const;
  int _数神秘(std::string_view 名字) const;

  // The warehouse's requests.
  void _揭晓神秘(const std::string& 名字);
  void _打开解密(const std::string& 名字);
  // The window's video button.
  void _解密要广告(解密窗* 窗, const std::string& 名字);
  void _解密结果(bool 成功, const std::string& 名字);
  void _解密广告结果(bool 看完);

  // The developer switch that lets a lost game start no cooldown, flipped;
  // true when the cooldown is now off.
  bool _切解密冷却关();
  // Whole seconds of cooldown left (0 when none).
  int _冷却剩秒() const;
  解密窗* 开着的窗() const;
  开箱展示* 揭晓中() const;

  void 重置(保留 留) override;
  void 读档(const eng::Json* 存档) override;
  void 写档(eng::Json& 存档) const override;

  // The "神秘" list as a save holds it, after the discoveries and the
  // decryptions are read: what still waits for a reveal or a decryption.
  static std::vector<std::string> _读神秘(const eng::Json* 值,
                                          const std::set<std::string, std::less<>>& 已发现,
                                          const std::set<std::string, std::less<>>& 解密过);

 private:
  bool _拿掉一件(std::string_view 名字);
  void _揭晓完(const std::string& 名字);
  void _神秘变了();
  void _飘在金币下(const std::string& 文字, eng::Color 颜色);

  eng::Weak<解密窗> _窗;
  // The window and item whose video is pending; kept only while it is.
  eng::Weak<解密窗> _广告窗;
  std::string _广告名;
  eng::Weak<开箱展示> _展示;
};
