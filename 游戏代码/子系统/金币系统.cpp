/*
 * Moves coins between the balance, the counter and the flying particles. A scatter makes two
 * flights per coin, out to the ground and then to the counter, and the amount is credited when the
 * last coin arrives; spending works the other way round, taking the price first and flying the
 * coins as a show. Changes made here during play are announced through 金币变了, which rewrites the
 * counter. A half-second timer samples the balance for the income readout; 量好了 starts it and has
 * to run after loading, so that the first sample compares against the loaded balance.
 */
#include "游戏代码/子系统/金币系统.h"

#include <algorithm>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/core/text.h"
#include "engine/core/tree.h"
#include "engine/services/json.h"
#include "游戏代码/服务/存档.h"
#include "游戏代码/规则/数值.h"
#include "游戏代码/规则/数字格式.h"
#include "游戏代码/主界面/游戏主界面.h"
#include "游戏代码/规则/金币算术.h"
#include "游戏代码/主界面/顺位.h"

using eng::Color;
using eng::Ease;
using eng::Prop;
using eng::Trans;
using eng::Vec2;

namespace {
constexpr double 撒币缩放 = 0.5;
constexpr double 撒币收缩 = 0.75;
constexpr double 撒币弧高 = -78;
constexpr double 撒币时长 = 0.45;
// This and the next value are spans for a whole scatter, divided by the number of coins: twelve
// coins are thrown 0.01 s apart and get 0.03 s more delay each before take-off.
constexpr double 撒币撒出串时长 = 0.12;
constexpr double 撒币起飞串时长 = 0.36;
constexpr Color kWE描边{0.1f, 0.06f, 0.02f, 0.9f};
}  // namespace

金币系统::金币系统(游戏主界面& 主屏) : 子系统(主屏) {
  set_name("金币系统");
  屏.事件.开局了.connect(this, [this] {
    _写金币();
    _刷收入字();
  });
  部件.金币图标 = 找<eng::TextureRect>(
      "金币图标", "没找到「金币图标」，金币不会飞（检查场景里节点的名字和层级）");
  部件.金币数值 =
      找<eng::Label>("金币数值", "没找到「金币数值」，金币数不显示（检查场景里节点的名字和层级）");
  部件.金币增量 = 找<eng::Label>("金币增量");
  部件.层数牌 = 找<eng::Control>("层数");
  // The boost is read when the rock breaks, so coins already in the air keep their factor if it
  // runs out before they land.
  屏.事件.石头碎了.connect_at(顺位::碎石::金币, this, [this](const 碎石& 碎) {
    _撒零钱(碎.中心, 金币算术::取最近(static_cast<double>(碎.金币) * _金币翻倍倍()));
  });
  屏.事件.金币变了.connect(this, [this](int64_t) { _金币变了(); });
  屏.事件.数值变了.connect(this, [this] { _刷镐力字(); });
  屏.事件.楼层变了.connect(this, [this](int) { _刷镐力字(); });
  屏.事件.科技变了.connect(this, [this] { _刷镐力字(); });
}

void 金币系统::重置(保留 留) {
  重置段(状态().金币, 留);
  // Coins still flying belong to the old life: they land nowhere, and the
  // spending shows' arrivals (a card waiting for its coins) go with them.
  for (eng::Node* 层 : {屏._特效层, 屏._世界金币层})
    if (层)
      if (auto* 群 = dynamic_cast<金币粒子*>(层->find_child("金币粒子", false))) 群->全收走();
}

void 金币系统::读档(const eng::Json* o) {
  if (!o) return;
  auto& 币 = 状态().金币;
  币._金币 = 存档::读金币(*o);
  币._每秒收入 = std::max(eng::json::to_real(eng::json::find(*o, "收入"), 0), 0.0);
}

void 金币系统::写档(eng::Json& o) const {
  const auto& 币 = 状态().金币;
  o["金币"] = 币._金币;
  // Until the first sample is taken the loaded income is written back, so an early save does not
  // replace it with zero.
  o["收入"] = 币._收入窗口.empty() ? 币._每秒收入 : _每秒收益();
}

void 金币系统::启动() { _写金币(); }

void 金币系统::量好了() {
  _建层数下的字();
  // The first sample starts from the coins held now, so a loaded balance does
  // not count as income.
  状态().金币._上次金币 = 状态().金币._金币;
  _收入计时 = _计时器("收入计时", 0.5, [this] { _采样收入(); });
  _收入计时->start();
}

double 金币系统::_金币翻倍倍() const {
  return eng::clock::monotonic_ms() < 状态().广告._翻倍到 ? 2.0 : 1.0;
}

void 金币系统::_设金币(int64_t 数) {
  auto& 币 = 状态().金币;
  数 = std::clamp<int64_t>(数, 0, 金币算术::金币上限);
  // This has to come before the balance is overwritten. With 100 held, 80 at the last sample and
  // 500 set, the last balance becomes 480, and the next sample still counts the 20 really earned.
  币._上次金币 += 数 - 币._金币;
  币._金币 = 数;
  屏.事件.金币变了.emit(数);
}

void 金币系统::_金币变了() {
  _写金币();
  _刷镐力字();
}

void 金币系统::_写金币() {
  if (部件.金币数值) 部件.金币数值->set_text(数字格式::短(状态().金币._金币));
}

Vec2 金币系统::_金币图标中心() const {
  if (!部件.金币图标) return {0, 0};
  return 部件.金币图标->to_global(部件.金币图标->size() * 0.5f);
}

void 金币系统::_撒零钱(Vec2 位置, int64_t 数额, int 显示枚数) {
  // Without an explicit number the scatter shows one coin per unit of the amount, up to the tuned
  // limit. The count is at least 1, which the divisions below need, and there is then a last coin
  // to carry the payment.
  int64_t 想显示 = 显示枚数 > 0 ? 显示枚数 : 数额;
  int n = static_cast<int>(std::clamp<int64_t>(想显示, 1, std::max(屏.调校().撒币上限, 1)));
  double 撒步 = 撒币撒出串时长 / n, 飞步 = 撒币起飞串时长 / n;
  auto& r = eng::rng();
  auto 我 = weak<金币系统>();
  // Nothing moves the layer while a scatter is thrown: its particles and
  // transform are looked up once, not once a coin.
  eng::Node* 层 = 屏._世界金币层 ? 屏._世界金币层 : 屏._特效层;
  金币粒子* 群 = 层 && 部件.金币图标 ? _粒子(层) : nullptr;
  const eng::Transform2D 到层 = 群 ? 层->global_transform().inverse() : eng::Transform2D{};
  for (int i = 0; i < n; ++i) {
    Vec2 起 = 位置 + Vec2{static_cast<float>(r.real(-30, 30)), static_cast<float>(r.real(-18, 14))};
    Vec2 落 = 位置 + Vec2{static_cast<float>(r.real(-46, 46)), static_cast<float>(r.real(10, 28))};
    bool 最后 = i == n - 1;
    // Counted from the coin's landing. Both delays grow with i while the flight times are equal,
    // so the coin with the highest index reaches the counter last and can safely be the one that
    // pays.
    double 起飞延迟 = 0.08 + i * 飞步;
    auto 落地 = [我, 落, 最后, 数额, 起飞延迟] {
      if (!我) return;
      // Every coin ticks as it reaches the counter; the last one pays.
      std::function<void()> 到账;
      if (最后)
        到账 = [我, 数额] {
          if (!我) return;
          我->屏._播放进账音效();
          我->_金币到账(数额);
        };
      else
        到账 = [我] {
          if (我) 我->屏._播放进账音效();
        };
      我->_飞一枚金币(落, 我->_金币图标中心(), 到账, 起飞延迟, -170, 我->屏._世界金币层);
    };
    double 弧高 = 撒币弧高 - r.real(6, 20);
    // Without a layer or the icon there is nothing to animate; _飞一枚金币 then runs the arrivals at
    // once, and the amount is still credited.
    if (!群) {
      _飞一枚金币(起, 落, 落地, i * 撒步, 弧高, 屏._世界金币层, 撒币时长, 撒币缩放, 撒币收缩);
      continue;
    }
    _放飞(群, 到层, 起, 落, std::move(落地), i * 撒步, 弧高, 撒币时长, 撒币缩放, 撒币收缩);
  }
}

void 金币系统::_金币到账(int64_t 数额) {
  int 瘴气 = 数值::_天赋等级(状态(), "miasma");
  // At level 10 the factor is 1.12, so 1000 coins become 1120. The bonus applies here and not in
  // _加金币.
  if (瘴气 > 0) 数额 = 金币算术::取最近(static_cast<double>(数额) * (1 + 0.012 * 瘴气));
  auto& 币 = 状态().金币._金币;
  币 = 金币算术::相加(币, 数额);
  // The balance must already be raised, because the increment text is placed by measuring the new
  // number.
  _飘金币增量(数额);
  屏._弹一下(部件.金币图标);
  屏.事件.金币变了.emit(币);
}

void 金币系统::_加金币(int64_t 数额) {
  auto& 币 = 状态().金币._金币;
  币 = 金币算术::相加(币, 数额);
  屏.事件.金币变了.emit(币);
}

bool 金币系统::_扣金币(int64_t 价) {
  auto& 币 = 状态().金币._金币;
  // A negative price is refused, since subtracting it would add coins. A balance equal to the
  // price is enough.
  if (价 < 0 || 币 < 价) return false;
  币 -= 价;
  屏.事件.金币变了.emit(币);
  return true;
}

void 金币系统::_花金币(Vec2 目标, std::function<void()> 落定) {
  // At least one coin flies, so there is one to carry 落定. Three coins leave at 0, 0.09 and 0.18 s
  // with arcs of -170, -192 and -214, and the last to leave calls it.
  int n = std::max(1, 屏.调校().花钱金币枚数);
  for (int i = 0; i < n; ++i)
    _飞一枚金币(_金币图标中心(), 目标, i == n - 1 ? 落定 : nullptr, i * 0.09, -170 - 22.0 * i,
                屏._特效层);
}

void 金币系统::_飞一枚金币(Vec2 起点, Vec2 终点, std::function<void()> 到达, double 延迟,
                           double 弧高, eng::Node* 层, double 时长, double 缩放, double 收缩) {
  if (!层) 层 = 屏._特效层;
  if (!层 || !部件.金币图标) {
    // The arrival still runs when no coin can be drawn, because it may hold the payment of a
    // scatter.
    if (到达) 到达();
    return;
  }
  _放飞(_粒子(层), 层->global_transform().inverse(), 起点, 终点, std::move(到达), 延迟, 弧高, 时长,
        缩放, 收缩);
}

void 金币系统::_放飞(金币粒子* 群, const eng::Transform2D& 到层, Vec2 起点, Vec2 终点,
                     std::function<void()> 到达, double 延迟, double 弧高, double 时长, double 缩放,
                     double 收缩) {
  // Both ends are converted from screen points into the layer's own space. A negative duration
  // stands for the tuned flight time.
  群->放飞({.起点 = 到层.apply(起点),
            .终点 = 到层.apply(终点),
            .弧高 = 弧高,
            .延迟 = 延迟,
            .时长 = 时长 < 0 ? 屏.调校().金币飞行时长 : 时长,
            .圈数 = 屏.调校().金币旋转圈数,
            .缩放 = 缩放,
            .收缩 = 收缩,
            .到达 = std::move(到达)});
}

金币粒子* 金币系统::_粒子(eng::Node* 层) {
  // One per layer, made on first use; the last one asked for is kept at
  // hand, since a scatter asks for it once a coin.
  if (_上次粒子 && _上次粒子->parent() == 层) return _上次粒子.get();
  auto* 有 = dynamic_cast<金币粒子*>(层->find_child("金币粒子", false));
  if (!有) {
    auto 群 = std::make_unique<金币粒子>();
    群->set_name("金币粒子");
    群->设贴图(部件.金币图标->texture());
    有 = 层->add(std::move(群));
  }
  _上次粒子 = 有->weak<金币粒子>();
  return 有;
}

size_t 金币系统::在飞的金币() const {
  size_t n = 0;
  for (eng::Node* 层 : {屏._特效层, 屏._世界金币层})
    if (层)
      if (auto* 群 = dynamic_cast<金币粒子*>(层->find_child("金币粒子", false))) n += 群->在飞();
  return n;
}

void 金币系统::_飘金币增量(int64_t 数额) {
  eng::Label* 增量 = 部件.金币增量;
  if (!增量 || 数额 <= 0) return;
  增量->set_text("+" + 数字格式::短(数额));
  float x = 0, y = 0;
  if (部件.金币数值) {
    // Beside the counter as it will read once this amount is on it.
    std::string 新 = 数字格式::短(状态().金币._金币);
    float 宽 = eng::measure_text(新, 部件.金币数值->text_style()).x;
    Vec2 左上 = 部件.金币数值->global_position();
    Vec2 局部 = 增量->parent()->to_local({左上.x + 宽 + 10, 左上.y + 5});
    x = 局部.x;
    y = 局部.y;
  }
  // An earlier credit may have left the label risen and faded, so place, alpha and visibility are
  // restored before the new animation.
  增量->set_position({x, y});
  增量->set_modulate(增量->modulate().with_alpha(1));
  增量->show();
  auto t = 屏._换动画(增量);
  t->set_parallel(true);
  t->tween_property(增量, Prop::position_y, y - 26.0, 0.7)
      .set_trans(Trans::quad)
      .set_ease(Ease::out);
  t->tween_property(增量, Prop::modulate_a, 0.0, 0.7);
}

void 金币系统::_采样收入() {
  auto& 币 = 状态().金币;
  int64_t 增 = 币._金币 - 币._上次金币;
  币._上次金币 = 币._金币;
  // A falling balance counts as zero, not as negative income: 50 earned and 80 spent between two
  // samples give 0. Twenty samples are kept, which is ten seconds.
  币._收入窗口.push_back(static_cast<double>(std::max<int64_t>(增, 0)));
  while (币._收入窗口.size() > 20) 币._收入窗口.erase(币._收入窗口.begin());
  _刷收入字();
}

double 金币系统::_每秒收益() const {
  const auto& 窗 = 状态().金币._收入窗口;
  if (窗.empty()) return 0;
  double 和 = 0;
  for (double v : 窗) 和 += v;
  // Dividing by the real number of samples keeps the figure right before the window is full: 10,
  // 20 and 30 average 20 per half second, so 40 per second. The 0.5 must match the timer's
  // interval in 量好了.
  return 和 / static_cast<double>(窗.size()) / 0.5;
}

void 金币系统::_刷收入字() {
  if (!部件.收入字) return;
  int64_t r = 金币算术::取最近(_每秒收益());
  部件.收入字->set_text(r >= 1 ? "+" + 数字格式::短(r) + "/秒" : "+0/秒");
}

void 金币系统::_刷镐力字() {
  if (部件.镐力字) 部件.镐力字->set_text("镐力 " + std::to_string(数值::_当前镐力(状态())));
}

void 金币系统::_建层数下的字() {
  eng::Control* 牌 = 部件.层数牌;
  if (!牌 || 部件.镐力字) return;  // built once, also across rebirths
  float w = 牌->size().x;
  float 底 = 牌->size().y;
  // A small plate of its own, in the floor plate's wood, so the two lines read
  // over sky, cloud and every depth tint alike.
  eng::StyleBox 木;
  木.fill = {0.2f, 0.12f, 0.06f, 0.92f};
  木.border_color = {0.78f, 0.58f, 0.28f, 1};
  木.set_border(2);
  木.set_radius(14);
  木.shadow_color = {0, 0, 0, 0.35f};
  木.shadow_size = 6;
  木.shadow_offset = {0, 3};
  auto 底板 = std::make_unique<eng::Panel>(木);
  底板->set_name("层数下底板");
  底板->set_mouse_filter(eng::MouseFilter::ignore);
  // The plate leaves 20 units free on both sides of the floor plate: a width of 240 gives a plate
  // of 200 starting at 20.
  const float 板宽 = w - 40;
  底板->set_rect({(w - 板宽) / 2, 底 + 2, 板宽, 56});
  牌->add(std::move(底板));
  auto 字 = [&](const char* 名, float y, float h, int 字号, Color 色) {
    auto l = std::make_unique<eng::Label>();
    l->set_name(名);
    l->set_font_size(字号);
    l->set_font_color(色);
    l->set_outline(4, kWE描边);
    l->set_h_align(eng::HAlign::center);
    l->set_v_align(eng::VAlign::center);
    l->set_mouse_filter(eng::MouseFilter::ignore);
    l->set_rect({0, y, w, h});
    return 牌->add(std::move(l));
  };
  // The income is what an idle player watches: it gets the larger type.
  部件.镐力字 = 字("镐力字", 底 + 4, 26, 21, {1, 0.93f, 0.78f, 1});
  部件.收入字 = 字("收入字", 底 + 30, 24, 26, {0.78f, 1, 0.6f, 1});
  // Both texts are filled now; otherwise they would stay blank until the next event or sample.
  _刷镐力字();
  _刷收入字();
}
