// 杂物: a small thing lying on the rock field for the player to tap — junk,
// and with their own colours and handlers cherries, keys, mystery items and
// treasures (built from their own layouts). It is thrown in an arc, lands,
// bobs with a countdown bar, blinks before it expires, and is picked up once:
// by a tap or by an assistant fetching it, whichever comes first.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/control.h"
#include "engine/core/signal.h"
#include "engine/core/tween.h"
#include "游戏代码/场上/地上可捡.h"
#include "游戏代码/规则/杂物表.h"
#include "游戏代码/规则/点按识别.h"

namespace eng {
class Panel;
class TextureRect;
class CustomDraw;
}  // namespace eng

// What the thrower needs to know of a row.
struct 地上物行 {
  std::string 名字;
  std::string 贴图;
};

// The node's tunables, read once when it is made; its layout may set them.
struct 杂物调校 {
  double 存活时长 = 60.0;  // 0 or less: forever, without a bar
  double 预警时长 = 10.0;
  double 抛出弧高 = -150.0;  // negative is up
  double 抛出时长 = 0.7;
  eng::Vec2 落地压扁{1.28f, 0.74f};
  double 浮幅 = 3.5;
  double 浮周期 = 1.6;
  double 捡起飞高 = 46.0;
};

class 杂物 : public eng::Control, public 地上可捡 {
 public:
  杂物();
  ~杂物() override;
  const char* type_name() const override { return "杂物"; }

  static constexpr eng::Color 剪影描边色{0.45f, 0.85f, 0.95f, 0.85f};
  static constexpr eng::Color 剪影填充{0.1f, 0.13f, 0.16f, 0.86f};
  static constexpr float 剪影描边 = 10;
  static constexpr eng::Color 预警红{1.0f, 0.36f, 0.28f, 0.95f};

  // Start and landing are top-left positions on the field.
  void 设置(const 地上物行& 行, eng::Color 颜色, eng::Vec2 起点, eng::Vec2 落点);
  // A mystery item: it reports the true name; a silhouette hides the picture.
  void 摆成神秘(const std::string& 真名, bool 剪影 = true);
  // Expires now: lost, nothing reported.
  void 收摊();
  // The pick-up, by a tap or an assistant; false when it was gone already.
  bool 捡起() override;
  bool 可捡() const override { return !_没了 && !is_queued_for_deletion(); }
  // On the field for the assistants to fetch (see 地上可捡).
  void 可捡入组(int 顺位, bool 路过就捡) { 入组(*this, 顺位, 路过就捡); }
  // How a picked-up thing leaves: it rises, shrinks and fades with its parts
  // (any may be null), then is removed. Chests leave the same way.
  static void 飞走(eng::Tween& t, eng::Node* 谁, eng::Node* 图标, eng::Node* 光晕, eng::Node* 影子,
                   float 飞高);
  // How a thrown thing arrives: from 起点 along an arc to 落点, growing and
  // fading in, its picture (may be null) spinning back upright; t is made
  // parallel, and the caller chains the landing. Chests arrive the same way.
  static void 抛出(eng::Tween& t, eng::Control* 谁, eng::Node* 图标, eng::Vec2 起点, eng::Vec2 落点,
                   float 弧高, double 时长);
  // The landing: squashed from its feet (under the picture, if any) and
  // springing back, appended to t.
  static void 落地压扁(eng::Tween& t, eng::Control* 谁, eng::Control* 图标, eng::Vec2 压扁);

  // Reports once, with the true name if it has one, and the screen position
  // of its centre.
  eng::Signal<const std::string&, eng::Vec2> 被捡起;

  const std::string& 名字() const { return _名字; }
  const std::string& 真名() const { return _真名; }
  eng::Color 颜色() const { return _颜色; }
  bool 没了() const { return _没了; }
  bool 预警中() const { return _预警中; }
  bool 是剪影() const { return _剪影 != nullptr; }
  const 杂物调校& 调校() const { return _调校; }
  // Before 设置: a thing that lies longer than the layout says.
  void 设存活时长(double 秒) { _调校.存活时长 = 秒; }
  eng::Vec2 中心() const override { return position() + size() * 0.5f; }  // on the field

  void gui_input(const eng::InputEvent& e) override;

 protected:
  void on_ready() override;

 private:
  void _染光圈(float 外填, float 外边, float 内填, float 内边);
  void _起飞(eng::Vec2 起点, eng::Vec2 落点);
  void _落地();
  void _浮动();
  void _倒计时();
  void _预警();
  void _收场();  // gone: every animation stops, the bar hides, no more taps
  void _按压(bool 按下);
  void _换支点(eng::Vec2 支点);  // keeps what is drawn where it is
  std::shared_ptr<eng::Tween> _新动画();

  杂物调校 _调校;
  eng::Control* _光晕 = nullptr;
  eng::Panel* _外圈 = nullptr;
  eng::Panel* _内圈 = nullptr;
  eng::TextureRect* _影子 = nullptr;
  eng::TextureRect* _图标 = nullptr;
  eng::Panel* _条 = nullptr;
  eng::Panel* _芯 = nullptr;
  eng::CustomDraw* _剪影 = nullptr;
  float _图标原y = 0;
  float _芯原宽 = 0;
  float _光晕原透明 = 1;
  float _影子原透明 = 1;

  std::string _名字;
  std::string _真名;
  eng::Color _颜色 = 杂物表::暖白;
  bool _没了 = false;
  bool _预警中 = false;
  std::vector<std::weak_ptr<eng::Tween>> _动画们;
  std::shared_ptr<eng::Tween> _按压动画;
  点按识别 _点按;
};
