// Coins: scatter, flight, credit, spending, the increment text and income.
#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/core/text.h"
#include "engine/core/tree.h"
#include "游戏代码/数值.h"
#include "游戏代码/数字格式.h"
#include "游戏代码/游戏主界面.h"
#include "游戏代码/金币算术.h"

using eng::Ease;
using eng::Prop;
using eng::Trans;
using eng::Vec2;

namespace {
constexpr double 撒币缩放 = 0.5;
constexpr double 撒币收缩 = 0.75;
// Negative arc heights bend the path upwards.
constexpr double 撒币弧高 = -78;
constexpr double 撒币时长 = 0.45;
constexpr double 撒币撒出串时长 = 0.12;
constexpr double 撒币起飞串时长 = 0.36;
}  // namespace

void 游戏主界面::_写金币() {
  if (_金币数值) _金币数值->set_text(数字格式::短(_金币));
}

Vec2 游戏主界面::_金币图标中心() const {
  if (!_金币图标) return {0, 0};
  return _金币图标->to_global(_金币图标->size() * 0.5f);
}

// 数额 is paid in full however many coins are shown; 显示枚数 changes only the show, and 0 derives the
// number from the amount.
void 游戏主界面::_撒零钱(Vec2 位置, int64_t 数额, int 显示枚数) {
  int 上限 = static_cast<int>(tunable("撒币上限", 30));
  int64_t 想显示 = 显示枚数 > 0 ? 显示枚数 : 数额;
  // With the default cap, 500 shows 30 coins and 0 still shows one. At least one coin is needed,
  // both for the divisions below and to carry the credit.
  int n = static_cast<int>(std::clamp<int64_t>(想显示, 1, std::max(上限, 1)));
  // The total stagger is shared out, so a big payout takes no longer: 30 coins leave 0.004 apart
  // and take off again 0.012 apart.
  double 撒步 = 撒币撒出串时长 / n, 飞步 = 撒币起飞串时长 / n;
  auto& r = eng::rng();
  auto 屏 = weak<游戏主界面>();
  for (int i = 0; i < n; ++i) {
    Vec2 起 = 位置 + Vec2{static_cast<float>(r.real(-30, 30)), static_cast<float>(r.real(-18, 14))};
    Vec2 落 = 位置 + Vec2{static_cast<float>(r.real(-46, 46)), static_cast<float>(r.real(10, 28))};
    bool 最后 = i == n - 1;
    double 起飞延迟 = 0.08 + i * 飞步;
    _飞一枚金币(
        起, 落,
        [屏, 落, 最后, 数额, 起飞延迟] {
          if (!屏) return;
          std::function<void()> 到账;
          // Only the last coin carries the credit. Its delays are the longest, so the counter
          // moves when the whole shower has arrived.
          if (最后)
            到账 = [屏, 数额] {
              if (屏) 屏->_金币到账(数额);
            };
          // The icon's position is read as the coin lands, so the second leg aims at where the
          // counter is then.
          屏->_飞一枚金币(落, 屏->_金币图标中心(), 到账, 起飞延迟, -170, 屏->_世界金币层);
        },
        i * 撒步, 撒币弧高 - r.real(6, 20), _世界金币层, 撒币时长, 撒币缩放, 撒币收缩);
  }
}

void 游戏主界面::_金币到账(int64_t 数额) {
  int 瘴气 = 数值::_天赋等级(_状态, "miasma");
  // Level 5 gives a factor of 1.06, turning 100 into 106. The floating text below shows this
  // raised amount.
  if (瘴气 > 0) 数额 = 金币算术::取最近(static_cast<double>(数额) * (1 + 0.012 * 瘴气));
  _金币 = 金币算术::相加(_金币, 数额);
  _写金币();
  _飘金币增量(数额);
  _弹一下(_金币图标);
  // The new balance may make a card affordable, so the cards are refreshed after the credit.
  _刷新矿石卡();
  _保存();
}

void 游戏主界面::_花金币(Vec2 目标, std::function<void()> 落定) {
  int n = std::max(1, static_cast<int>(tunable("花钱金币枚数", 4)));
  // All coins fly equally long and start 0.09 apart, so the last one lands last and runs 落定 once.
  // Each arc is 22 higher than the one before.
  for (int i = 0; i < n; ++i)
    _飞一枚金币(_金币图标中心(), 目标, i == n - 1 ? 落定 : nullptr, i * 0.09, -170 - 22.0 * i,
                _特效层);
}

void 游戏主界面::_飞一枚金币(Vec2 起点, Vec2 终点, std::function<void()> 到达, double 延迟,
                             double 弧高, eng::Node* 层, double 时长, double 缩放, double 收缩) {
  if (!层) 层 = _特效层;
  // With nothing to draw on, the arrival still runs at once, so a credit does not depend on the
  // animation.
  if (!层 || !_金币图标) {
    if (到达) 到达();
    return;
  }
  // A negative duration asks for the tuned default.
  if (时长 < 0) 时长 = tunable("金币飞行时长", 0.8);
  double 圈数 = tunable("金币旋转圈数", 2.5);
  auto 币 = std::make_unique<eng::TextureRect>();
  币->set_texture(_金币图标->texture());
  币->set_stretch_mode(eng::StretchMode::keep_aspect_centered);
  Vec2 大小{54, 54};
  币->set_size(大小);
  币->set_pivot(大小 * 0.5f);
  币->set_mouse_filter(eng::MouseFilter::ignore);
  Vec2 半 = 大小 * 0.5f;
  // The end points are coin centres in global coordinates, while position is the top-left corner
  // inside the layer.
  Vec2 a = 层->to_local(起点) - 半, b = 层->to_local(终点) - 半;
  // Control point of a quadratic curve. The path reaches only half of 弧高 at its middle: -170 lifts
  // it by 85.
  Vec2 控制 = (a + b) * 0.5f + Vec2{0, static_cast<float>(弧高)};
  币->set_position(a);
  币->set_scale({static_cast<float>(缩放), static_cast<float>(缩放)});
  eng::TextureRect* p = 层->add(std::move(币));
  auto t = p->create_tween();
  auto& step = t->tween_method(
      [p, a, b, 控制, 圈数, 缩放, 收缩](double u) {
        float q = static_cast<float>(u), iq = 1 - q;
        p->set_position(a * (iq * iq) + 控制 * (2 * iq * q) + b * (q * q));
        // Squeezing the width by the cosine makes the flat image look like a spinning coin;
        // negative values show it mirrored.
        double 角 = u * 2 * eng::kPi * 圈数;
        // The size runs from 缩放 to 缩放 times 收缩, for scattered coins from 0.5 to 0.375.
        float k = static_cast<float>((1 + (收缩 - 1) * u) * 缩放);
        p->set_scale({static_cast<float>(std::cos(角)) * k, k});
        p->set_rotation(static_cast<float>(0.16 * std::sin(角)));
      },
      0.0, 1.0, 时长);
  step.set_trans(Trans::sine).set_ease(Ease::in_out);
  if (延迟 > 0) step.set_delay(延迟);
  t->tween_callback([w = p->weak(), 到达] {
    if (到达) 到达();
    if (w) w->queue_free();
  });
}

void 游戏主界面::_飘金币增量(int64_t 数额) {
  if (!_金币增量 || 数额 <= 0) return;
  _金币增量->set_text("+" + 数字格式::短(数额));
  float x = 0, y = 0;
  if (_金币数值) {
    // The text sits 10 to the right of the number as currently written, so _写金币 has to run before
    // this.
    float 宽 = eng::measure_text(_金币数值->text(), _金币数值->text_style()).x;
    Vec2 左上 = _金币数值->global_position();
    Vec2 局部 = _金币增量->parent()->to_local({左上.x + 宽 + 10, 左上.y + 5});
    x = 局部.x;
    y = 局部.y;
  }
  _金币增量->set_position({x, y});
  // The previous run faded the label to 0, so its opacity is put back first.
  _金币增量->set_modulate(_金币增量->modulate().with_alpha(1));
  _金币增量->show();
  auto t = _换动画(_金币增量);
  t->set_parallel(true);
  t->tween_property(_金币增量, Prop::position_y, y - 26.0, 0.7)
      .set_trans(Trans::quad)
      .set_ease(Ease::out);
  t->tween_property(_金币增量, Prop::modulate_a, 0.0, 0.7);
}

void 游戏主界面::_采样收入() {
  int64_t 增 = _金币 - _上次金币;
  _上次金币 = _金币;
  // A drop in the balance counts as 0, so spending never shows as negative income.
  _收入窗口.push_back(static_cast<double>(std::max<int64_t>(增, 0)));
  while (_收入窗口.size() > 20) _收入窗口.erase(_收入窗口.begin());
  _刷收入字();
}

double 游戏主界面::_每秒收益() const {
  if (_收入窗口.empty()) return 0;
  double 和 = 0;
  for (double v : _收入窗口) 和 += v;
  // Each sample stands for half a second: samples of 3 and 5 average 4, which is 8 per second.
  return 和 / static_cast<double>(_收入窗口.size()) / 0.5;
}

void 游戏主界面::_刷收入字() {
  if (!_收入字) return;
  int64_t r = 金币算术::取最近(_每秒收益());
  _收入字->set_text(r >= 1 ? "+" + 数字格式::短(r) + "/秒" : "+0/秒");
}
