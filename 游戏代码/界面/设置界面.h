// 设置界面: the settings screen over the main screen. It only holds a copy of
// the values: every change goes up as an event and the main screen applies
// and saves it. Twenty taps on the title and the passphrase open the
// developer section for good (a marker file in the data folder); below the
// player's own controls it also moves the save to another device.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/control.h"
#include "engine/core/signal.h"
#include "engine/core/tween.h"
#include "engine/core/tree.h"
#include "engine/core/weak.h"
#include "engine/ui/dialog.h"
#include "engine/ui/line_edit.h"
#include "游戏代码/规则/点按识别.h"

namespace eng {
class Button;
class HSlider;
class ItemList;
class Label;
class OptionButton;
class SpinBox;
}  // namespace eng

class 设置界面 : public eng::Control {
 public:
  static constexpr const char* 布局 = "游戏布局/设置界面";
  static constexpr double 二次确认秒数 = 3.0;
  static constexpr int 解锁点次数 = 20;
  static constexpr const char* 解锁存档 = "开发者已解锁";
  static constexpr eng::Color 字色{0.29f, 0.18f, 0.07f, 1}, 淡字色{0.47f, 0.35f, 0.22f, 1};
  static constexpr eng::Color 强调色{0.78f, 0.42f, 0.1f, 1}, 危险色{0.7f, 0.2f, 0.14f, 1};
  static constexpr eng::Color 次按钮底{0.87f, 0.83f, 0.77f, 1};

  // What the developer rows show when the screen opens.
  struct 当前值 {
    int64_t 金币 = 0;
    int 层数 = 1;
    int 矿石等级 = 1;
    int 助手数 = 0;
    std::vector<std::string> 可给物品;
    std::vector<std::string> 成就清单;
  };

  const char* type_name() const override { return "设置界面"; }

  void 刷新(double 音乐, double 音效, bool 显示名字, bool 显示血条, bool 自动喂樱桃,
            bool 解密冷却关, bool 闪电闪光, const 当前值& 当前);
  void 打开();
  void 关闭面板();
  void 关闭() { 关闭面板(); }
  bool 开着() const { return visible() && !_关着; }

  // music, sound, names shown, bars shown, auto-feed
  eng::Signal<double, double, bool, bool, bool> 改动好了;
  // code, value, text
  eng::Signal<const std::string&, int64_t, const std::string&> 开发者指令;
  eng::Signal<> 要导出;
  eng::Signal<> 要导入;

  double 音乐() const { return _音乐; }
  double 音效() const { return _音效; }
  bool 开发者区显示() const;
  bool 开发者区展开() const { return _展开; }
  bool 重置待确认() const { return _重置待确认; }
  int 标题点数() const { return _标题点数; }
  eng::ConfirmationDialog* 口令框() const { return _口令框.get(); }
  eng::LineEdit* 口令输入() const { return _口令输入.get(); }
  // A question over the panel (the import's confirmation); null when none.
  eng::ConfirmationDialog* 问框() const { return _问框.get(); }
  // Asks before something is done; 好 runs on "确定".
  void 问(const std::string& 标题, const std::string& 文字, std::function<void()> 好);

  // The slider's text: "关" at or below 0.001, else the whole percent.
  static std::string 音量字(double v);
  // The marker holds "1" (spaces and line breaks around it allowed).
  static bool 标记有效(const std::string& 内容);

  // The parts, for the main screen's set-up and for tests.
  eng::HSlider* 音乐条() const { return _音乐条; }
  eng::HSlider* 音效条() const { return _音效条; }
  eng::Control* 面板() const { return _面板; }

 protected:
  void on_enter() override;

 private:
  void _找部件();
  void _写字();
  void _发改动();
  void _点标题();
  void _开口令框();
  void _对口令();
  void _显示开发者区(bool 显示);
  void _设展开(bool 开);
  void _按重置();
  void _设重置(bool 待确认);
  void _报成就();
  void _给物品();
  void _看广告();
  void _弹评价();
  static void _涂按钮(eng::Button* b, eng::Color 底, eng::Color 字);
  void _涂开关(eng::Button* b, bool 开);

  bool _找过 = false;
  eng::Control* _压暗 = nullptr;
  eng::Control* _面板 = nullptr;
  eng::Label* _标题 = nullptr;
  eng::Button* _完成钮 = nullptr;
  eng::HSlider* _音乐条 = nullptr;
  eng::HSlider* _音效条 = nullptr;
  eng::Label* _音乐字 = nullptr;
  eng::Label* _音效字 = nullptr;
  eng::Button* _名字钮 = nullptr;
  eng::Button* _血条钮 = nullptr;
  eng::Button* _樱桃钮 = nullptr;
  eng::Button* _闪白钮 = nullptr;
  eng::Control* _开发者 = nullptr;
  eng::Control* _开发内容 = nullptr;
  eng::Button* _折钮 = nullptr;
  eng::Button* _冷却钮 = nullptr;
  eng::OptionButton* _成就选 = nullptr;
  eng::Button* _成就钮 = nullptr;
  eng::Label* _广告状态 = nullptr;
  eng::ItemList* _给谁 = nullptr;
  eng::SpinBox* _几件 = nullptr;
  eng::Button* _给我 = nullptr;
  eng::Button* _重置钮 = nullptr;
  struct 数字框 {
    eng::SpinBox* 框 = nullptr;
    const char* 代号;
  };
  std::vector<数字框> _数字框们;

  double _音乐 = 0.7, _音效 = 1.0;
  bool _显示名字 = true, _显示血条 = true, _自动喂樱桃 = false;
  bool _解密冷却关 = false, _闪电闪光 = true;
  std::vector<std::string> _成就清单, _可给物品;
  bool _展开 = false;
  bool _重置待确认 = false;
  eng::WaitHandle _重置计时;
  int _标题点数 = 0;
  bool _广告等结果 = false;
  bool _关着 = true;
  点按识别 _压暗点按;
  std::weak_ptr<eng::Tween> _面板动画;
  eng::Weak<eng::ConfirmationDialog> _口令框;
  eng::Weak<eng::LineEdit> _口令输入;
  eng::Weak<eng::ConfirmationDialog> _问框;
};
