// The start screen: background and footer from the save, the ore rain, the
// entrance, the store-login gate, asking before a delete, and leaving for the
// loading screen.
#include "游戏代码/界面/开始界面.h"

#include <cmath>
#include <cstdio>

#include "engine/audio/audio_player.h"
#include "engine/audio/audio_server.h"
#include "engine/core/clock.h"
#include "engine/core/layout.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/core/random.h"
#include "engine/core/tree.h"
#include "engine/core/tunables.h"
#include "engine/core/tween.h"
#include "engine/services/files.h"
#include "engine/services/json.h"
#include "engine/services/os.h"
#include "engine/ui/basic.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "游戏代码/服务/存档.h"
#include "游戏代码/服务/背景音乐.h"
#include "游戏代码/服务/构建设置.h"
#include "游戏代码/规则/数字格式.h"

using eng::Color;
using eng::Ease;
using eng::Prop;
using eng::Trans;
using eng::Vec2;

namespace {
// _落一块 picks from this list by its length, so entries can be added or removed here without
// touching other code.
constexpr const char* k矿石贴图[] = {"游戏图片/矿石图片/金矿.png",   "游戏图片/矿石图片/红宝石.png",
                                     "游戏图片/矿石图片/紫水晶.png", "游戏图片/矿石图片/绿宝石.png",
                                     "游戏图片/矿石图片/石英.png",   "游戏图片/矿石图片/熔岩石.png",
                                     "游戏图片/矿石图片/陨石.png",   "游戏图片/矿石图片/煤矿.png"};
// Tint the whole screen moves to while leaving; _切到加载界面 puts it back to white when the next screen
// can't be opened.
constexpr Color k转场压暗{0.5f, 0.5f, 0.56f, 1};

// The pivot comes from the size at the time of the call, so a control resized later needs another
// call. Null is accepted because layout lookups may find nothing.
void 居中轴心(eng::Control* c) {
  if (c) c->set_pivot(c->size() * 0.5f);
}
eng::plugins::StoreLogin* 登录插件() { return eng::plugins::Registry::instance().store_login(); }
}  // namespace

// The mutated flag is tested before the rebirth count. A save with 异化过 set and 3 rebirths gets the
// mutated land while 异化开放 is on, and the tech mine when it is off.
std::string 开始界面::背景图(const eng::Json& 存档) {
  if (异化开放 && 存档::读开关(eng::json::find(存档, "异化过")))
    return "游戏图片/场景背景图/异化之地.png";
  if (存档::读转生(存档) > 0) return "游戏图片/场景背景图/科技矿区.png";
  return "游戏图片/场景背景图/地上矿区.jpg";
}

Vec2 开始界面::_屏幕大小() const {
  if (const eng::SceneTree* t = tree()) return t->screen_size();
  return size();
}

// Works on a copy and writes game_id last, so the build setting wins over a game_id in the
// tunables.
eng::Json 开始界面::_商店配置() const {
  eng::Json 配置 = _调校商店配置;
  配置["game_id"] = 构建设置::商店游戏ID();
  return 配置;
}

// The order matters. The store configuration must be read before _接登录 passes it on, _读存档 must set
// _有存档 before a login can release the buttons, and _入场 comes last because it displaces only what
// is still visible by then.
void 开始界面::on_ready() {
  {
    eng::TunableReader 调(tunables(), "开始界面");
    调.read("游戏场景", _游戏场景);
    // Only a JSON object replaces the default, so _商店配置 can set a key on it whatever the tunables
    // hold.
    if (const eng::Json* c = 调.raw("商店配置"); eng::json::is_object(c)) _调校商店配置 = *c;
  }
  _背景 = get<eng::TextureRect>("背景框/背景");
  _装饰层 = get<eng::Control>("装饰层");
  _标题 = get<eng::Control>("标题区/标题");
  _副标题 = get<eng::Control>("标题区/副标题");
  _主按钮 = get<eng::Button>("主按钮");
  _次按钮 = get<eng::Button>("次按钮");
  _登录钮 = get<eng::Button>("登录钮");
  _登录态 = get<eng::Label>("登录态");
  _页脚 = get<eng::Control>("页脚");
  _页脚金币 = get<eng::Control>("页脚/金币");
  _页脚字 = get<eng::Label>("页脚/字");
  _确认面板 = get<eng::Control>("确认面板");
  _木牌 = get<eng::Control>("确认面板/木牌");
  _转场 = get<eng::Control>("转场");
  if (!_主按钮) eng::log::warn("[开始] 布局里没有主按钮，进不了游戏");

  // 1. Pivots at the centres; the curtain starts closed.
  Vec2 屏 = _屏幕大小();
  // Both pivots sit at the middle of the screen: the background's for its slow swell in _入场, this
  // control's for the push-in of _出发.
  if (_背景) _背景->set_pivot(屏 * 0.5f);
  set_pivot(屏 * 0.5f);
  居中轴心(_标题);
  居中轴心(_副标题);
  居中轴心(_主按钮);
  居中轴心(_次按钮);
  // Opaque from the first frame; _入场 fades it out.
  if (_转场) {
    _转场->show();
    _转场->set_modulate(_转场->modulate().with_alpha(1));
  }
  if (_主按钮) _主按钮->pressed.connect(this, [this] { _出发(); });
  if (_次按钮) _次按钮->pressed.connect(this, [this] { _问一句(); });
  if (_登录钮) _登录钮->pressed.connect(this, [this] { _按登录(); });
  if (auto* b = get<eng::Button>("确认面板/木牌/清空"))
    b->pressed.connect(this, [this] { _清空重来(); });
  if (auto* b = get<eng::Button>("确认面板/木牌/再想想"))
    b->pressed.connect(this, [this] { _收起确认(); });
  if (_确认面板) _确认面板->hide();
  背景音乐::补总线();
  if (auto* 音 = get<eng::AudioPlayer>("音效")) 音->set_bus("音效");
  // The music starts with the first screen and plays on through the others.
  if (eng::SceneTree* t = tree()) 背景音乐::开(*t);

  _开雨();
  _读存档();
  _接登录();
  _入场();
}

// ---------------------------------------------------------------- save

void 开始界面::_读存档() {
  const std::string 路径 = 存档::存档路径();
  存档::读档结果 读 = 存档::读(路径);
  // A damaged file is kept aside before anything could replace it, and the
  // player hears it once: when the copy is made, not at every start after.
  bool 新留 = false;
  if (读.状态 == 存档::读到::读不出) 存档::留底(路径, &新留);
  if (新留) _说存档坏了();
  eng::Json 档 = std::move(读.对象);
  // An empty object counts as no save, whether there was nothing to read or nothing readable.
  // _放行游戏按钮 uses this flag later to decide whether the second button may appear.
  _有存档 = !档.empty();
  if (_背景) _背景->set_texture_path(背景图(档));
  if (!_有存档) {
    if (_页脚金币) _页脚金币->hide();
    if (_页脚字) _页脚字->set_text("还没有存档 · 从头开一镐");
    // The second button leads to deleting the save, so it has no use without one.
    if (_次按钮) _次按钮->hide();
    if (_主按钮) _主按钮->set_text("开 始 挖 矿");
    return;
  }
  if (_主按钮) _主按钮->set_text("继 续 挖 矿");
  // What the game will load, not the raw values.
  char 行[160];
  std::snprintf(行, sizeof 行, "上次挖到 第 %d 层 · %s 金币", 存档::读层数(档),
                数字格式::短(存档::读金币(档)).c_str());
  if (_页脚字) _页脚字->set_text(行);
}

void 开始界面::_说存档坏了() {
  auto l = std::make_unique<eng::Label>(坏档告示);
  l->set_name("坏档告示");
  l->set_font_size(22);
  l->set_font_color({1.0f, 0.84f, 0.7f, 1});
  l->set_outline(4, {0.16f, 0.08f, 0.04f, 0.92f});
  l->set_h_align(eng::HAlign::center);
  l->set_autowrap(true);
  l->set_mouse_filter(eng::MouseFilter::ignore);
  // Between the start button and the footer, where nothing else stands.
  const Vec2 屏 = _屏幕大小();
  const float 宽 = 屏.x - 2 * 70;
  // The height has to be known before placing, as the label grows upwards from a fixed bottom
  // edge. The wrap width leaves out 4 on both sides, the same figure as the outline.
  const float 高 = eng::measure_text(坏档告示, l->text_style(), 宽 - 2 * 4).y;
  // With the footer at y 1100 the bottom edge is at 1078; a text 60 high then starts at 1018.
  // Without a footer the edge lies at 88% of the screen height.
  const float 底 = _页脚 ? _页脚->position().y - 22 : 屏.y * 0.88f;
  l->set_rect({70, 底 - 高, 宽, 高});
  // Under the curtain that opens the screen.
  add(std::move(l), _转场 ? _转场->index_in_parent() : -1);
}

// ---------------------------------------------------------------- store login

void 开始界面::_接登录() {
  eng::plugins::StoreLogin* 插件 = 登录插件();
  if (!插件) {
    eng::log::warn("[开始] 没有Ozvik登录插件，这次不接登录");
    if (_登录钮) _登录钮->hide();
    _挡住的("请从Ozvik客户端启动游戏（登录模块未加载）");
    return;
  }
  // The handlers are connected before init, so an answer given during that call is heard too.
  插件->init_completed.connect(
      this, [this](bool ok, int code, const std::string& msg) { _on_初始化完成(ok, code, msg); });
  插件->login_completed.connect(
      this, [this](bool ok, int code, const std::string& msg, const eng::plugins::StoreAccount& a) {
        _on_登录完成(ok, code, msg, a);
      });
  插件->login_cancelled.connect(this, [this] { _on_登录取消(); });
  插件->init(_商店配置());
  // With the plugin present the game buttons stay hidden until _放行游戏按钮 shows them.
  if (_主按钮) _主按钮->hide();
  if (_次按钮) _次按钮->hide();
  eng::Json 账号 = _读账号();
  // A remembered account only supplies the name to show and asks for a login once the SDK is
  // ready. It does not release the game buttons by itself.
  if (!账号.empty()) {
    _显示已登录(eng::json::to_text(eng::json::find(账号, "nick")));
    _想登录 = true;
  }
}

void 开始界面::_挡住的(const std::string& 原因) {
  // Off Android the reason is dropped and the game opened, so a failed login keeps nobody out
  // there. On Android the reason is shown and the login button comes back for another try.
  if (!eng::os::is_android()) {
    _放行游戏按钮();
    return;
  }
  if (_登录态) {
    _登录态->set_text(原因);
    _登录态->show();
  }
  _飘字(原因);
  if (_登录钮) {
    _登录钮->show();
    _登录钮->set_modulate(_登录钮->modulate().with_alpha(0.75f));
  }
}

void 开始界面::_按登录() {
  eng::plugins::StoreLogin* 插件 = 登录插件();
  if (!插件) return;
  _点击声();
  if (!插件->available()) {
    _飘字("当前平台不支持Ozvik登录（安卓版才有）");
    _挡住的("登录组件没装上（安装包缺Ozvik SDK）");
    return;
  }
  // Noted before init: _on_初始化完成 looks at this flag and carries on with the login, so the player
  // needn't press again.
  _想登录 = true;
  if (!_SDK就绪) {
    _飘字("正在准备登录…");
    插件->init(_商店配置());
    return;
  }
  _调登录();
}

// A failure leaves _想登录 as it was, so a later init that succeeds still goes on to the login the
// player asked for.
void 开始界面::_on_初始化完成(bool 成功, int 代码, const std::string& 消息) {
  if (!成功) {
    char 行[512];
    std::snprintf(行, sizeof 行, "[开始] Ozvik初始化失败 %d：%s", 代码, 消息.c_str());
    eng::log::warn(行);
    _SDK就绪 = false;
    _挡住的("登录没准备好（" + 消息 + "）");
    return;
  }
  _SDK就绪 = true;
  // The other store features start only once the login SDK is ready, with the same configuration.
  if (auto* 功能 = eng::plugins::Registry::instance().store_features()) {
    功能->init(_商店配置());
    功能->check_force_update();
  }
  if (_想登录) {
    // Cleared before the call, so another init answer doesn't start a second login for the same
    // wish.
    _想登录 = false;
    _调登录();
    return;
  }
  eng::plugins::StoreLogin* 插件 = 登录插件();
  // Nobody asked for a login, but the store may already hold one: take over that account without a
  // prompt.
  if (插件 && 插件->is_logged_in()) {
    eng::plugins::StoreAccount a = 插件->current_account();
    _存账号(a);
    _显示已登录(a.nickname);
    _放行游戏按钮();
  }
}

void 开始界面::_on_登录完成(bool 成功, int 代码, const std::string& 消息,
                            const eng::plugins::StoreAccount& 账号) {
  // The poll would otherwise find the same login and handle it a second time.
  if (_登录轮询) _登录轮询->stop();
  if (!成功) {
    if (代码 == eng::plugins::StoreLogin::kCancelled) {
      _挡住的("登录已取消");
    } else {
      std::string 原因 = "登录失败：" + 消息;
      _飘字(原因);
      _挡住的(原因);
    }
    return;
  }
  _存账号(账号);
  _显示已登录(账号.nickname);
  _放行游戏按钮();
}

void 开始界面::_on_登录取消() {
  if (_登录轮询) _登录轮询->stop();
  _挡住的("登录已取消");
}

// The result can arrive in two ways, by the plugin's signals or by the poll started here;
// whichever comes first stops the timer. The timer is made on the first call and reused
// afterwards.
void 开始界面::_调登录() {
  eng::plugins::StoreLogin* 插件 = 登录插件();
  if (!插件) return;
  插件->login();
  if (_登录轮询) _登录轮询->stop();
  if (!_登录轮询) {
    auto t = std::make_unique<eng::Timer>();
    t->set_name("登录轮询");
    t->set_wait_time(0.5);
    // The store client may log in without telling us: look every half second.
    t->timeout.connect(this, [this] {
      eng::plugins::StoreLogin* p = 登录插件();
      if (!p) return;
      // A visible main button means another path has already released the game. This also ends the
      // poll on its first tick if login() answered before the timer was started.
      if (_主按钮 && _主按钮->visible()) {
        _登录轮询->stop();
        return;
      }
      if (!p->is_logged_in()) return;
      eng::plugins::StoreAccount a = p->current_account();
      _登录轮询->stop();
      _存账号(a);
      _显示已登录(a.nickname);
      _放行游戏按钮();
    });
    _登录轮询 = add(std::move(t));
  }
  _登录轮询->start();
}

void 开始界面::_显示已登录(const std::string& 名字) {
  if (_登录钮) _登录钮->hide();
  if (_登录态) {
    // An account without a nickname gets a general name instead of an empty end to the line.
    _登录态->set_text("已登录 · " + (名字.empty() ? std::string("Ozvik玩家") : 名字));
    _登录态->show();
  }
}

void 开始界面::_放行游戏按钮() {
  // The main button's visibility doubles as the mark of being released, so repeated calls do
  // nothing. If it was never hidden, _已放行 stays false and the usual entrance plays.
  if (!_主按钮 || _主按钮->visible()) return;
  if (_登录钮) _登录钮->hide();
  // Tells _落定后 to put the buttons straight in place instead of fading them in from zero under the
  // player's finger.
  _已放行 = true;
  _主按钮->show();
  _主按钮->set_modulate(_主按钮->modulate().with_alpha(1));
  if (_次按钮) {
    // The second button returns only if there is a save to clear.
    _次按钮->set_visible(_有存档);
    _次按钮->set_modulate(_次按钮->modulate().with_alpha(1));
  }
  if (eng::os::is_debug_build()) {
    eng::Rect2 r = _主按钮->global_rect();
    char 行[200];
    std::snprintf(行, sizeof 行,
                  "[开始] 放行主按钮 visible=%s alpha=%.2f rect=(%.0f, %.0f, %.0f, %.0f)",
                  _主按钮->visible() ? "true" : "false", _主按钮->modulate().a, r.pos.x, r.pos.y,
                  r.size.x, r.size.y);
    eng::log::info(行);
  }
}

// A missing file, broken JSON and a value that is not an object all give an empty object, which
// _接登录 takes as no remembered account.
eng::Json 开始界面::_读账号() {
  std::string 文本;
  if (!eng::files::read_all(eng::files::user_path(账号文件名), 文本)) return eng::Json::object();
  auto v = eng::json::parse(文本);
  if (!v || !v->is_object()) return eng::Json::object();
  return *v;
}

void 开始界面::_存账号(const eng::plugins::StoreAccount& 账号) {
  // The access token stays in memory only.
  eng::Json 对象 = eng::Json::object();
  对象["user_id"] = 账号.user_id;
  对象["nick"] = 账号.nickname;
  对象["type"] = 账号.type;
  eng::files::write_all(eng::files::user_path(账号文件名), eng::json::dump(对象));
}

void 开始界面::_飘字(const std::string& 文字) {
  auto l = std::make_unique<eng::Label>(文字);
  l->set_font_size(26);
  l->set_font_color({1.0f, 0.94f, 0.8f, 1});
  l->set_outline(6, {0.08f, 0.05f, 0.02f, 0.95f});
  l->set_h_align(eng::HAlign::center);
  l->set_v_align(eng::VAlign::center);
  l->set_mouse_filter(eng::MouseFilter::ignore);
  l->set_size({640, 40});
  // 56 above the login button: with the button at y 900 the text sits at 844. Without the button
  // it goes at 70% of the screen height.
  float 顶 = _登录钮 ? _登录钮->position().y - 56 : _屏幕大小().y * 0.7f;
  l->set_position({(_屏幕大小().x - 640) * 0.5f, 顶});
  l->set_modulate(l->modulate().with_alpha(0));
  eng::Label* p = add(std::move(l));
  // The steps run one after another: 0.12 s fading in, 0.9 s standing, then 0.45 s rising and
  // fading together, 1.47 s in all.
  auto t = p->create_tween();
  t->tween_property(p, Prop::modulate_a, 1.0, 0.12);
  t->tween_interval(0.9);
  // Relative, so -48 is a distance upwards from where the label stands, not a coordinate.
  t->tween_property(p, Prop::position_y, -48.0, 0.45)
      .as_relative()
      .set_trans(Trans::quad)
      .set_ease(Ease::out);
  t->parallel().tween_property(p, Prop::modulate_a, 0.0, 0.45);
  // A weak handle, because the label may be gone before the callback runs.
  t->tween_callback([w = p->weak()] {
    if (w) w->queue_free();
  });
}

// ---------------------------------------------------------------- buttons

void 开始界面::_点击声() {
  if (auto* 音 = get<eng::AudioPlayer>("音效")) 音->play();
}

void 开始界面::_出发() {
  // Further presses are ignored while the exit runs. Only the failure path of _切到加载界面 clears the
  // flag again.
  if (_出发中) return;
  _出发中 = true;
  _点击声();
  auto t = create_tween();
  // The curtain, push-in and tint run together for 0.38 s; the chained pause of 0.06 s follows, so
  // the switch comes after 0.44 s, behind a closed curtain.
  t->set_parallel(true);
  if (_转场) {
    _转场->show();
    t->tween_property(_转场, Prop::modulate_a, 1.0, 转场合上时长)
        .set_trans(Trans::quad)
        .set_ease(Ease::in);
  }
  float z = static_cast<float>(转场推进缩放);
  set_pivot(_屏幕大小() * 0.5f);
  t->tween_property(this, Prop::scale, Vec2{z, z}, 转场合上时长)
      .set_trans(Trans::quad)
      .set_ease(Ease::in);
  t->tween_property(this, Prop::modulate, k转场压暗, 转场合上时长)
      .set_trans(Trans::quad)
      .set_ease(Ease::in);
  t->chain().tween_interval(转场切场停顿);
  t->chain().tween_callback([this] { _切到加载界面(); });
}

void 开始界面::_切到加载界面() {
  const std::string& 下一屏 = _游戏场景;
  // The next screen is built before this one is given up, so a failure can still be undone.
  auto n = eng::instance_layout(下一屏);
  eng::SceneTree* t = tree();
  if (!n || !t) {
    eng::log::warn("[开始] 打不开 " + 下一屏 + "，留在开始界面");
    // Undoes what _出发 changed: the flag, the scale, the tint and the curtain. Without this the
    // screen would stay dark and the start button dead.
    _出发中 = false;
    set_scale({1, 1});
    set_modulate({1, 1, 1, 1});
    if (_转场) _转场->set_modulate(_转场->modulate().with_alpha(0));
    return;
  }
  t->change_scene(std::move(n));
}

void 开始界面::_问一句() {
  _点击声();
  if (!_确认面板) return;
  _确认面板->show();
  if (!_木牌) return;
  // on_ready does not centre the plank, so it is done here before the scaling starts.
  居中轴心(_木牌);
  // The start values are set on each opening, as _收起确认 leaves the plank transparent and at scale
  // 0.9.
  _木牌->set_modulate(_木牌->modulate().with_alpha(0));
  _木牌->set_scale({0.86f, 0.86f});
  auto t = _木牌->create_tween();
  t->set_parallel(true);
  t->tween_property(_木牌, Prop::modulate_a, 1.0, 0.16);
  t->tween_property(_木牌, Prop::scale, Vec2{1, 1}, 0.26)
      .set_trans(Trans::back)
      .set_ease(Ease::out);
}

void 开始界面::_收起确认() {
  _点击声();
  if (!_确认面板) return;
  if (!_木牌) {
    _确认面板->hide();
    return;
  }
  auto t = _木牌->create_tween();
  t->set_parallel(true);
  t->tween_property(_木牌, Prop::scale, Vec2{0.9f, 0.9f}, 0.14)
      .set_trans(Trans::sine)
      .set_ease(Ease::in);
  t->tween_property(_木牌, Prop::modulate_a, 0.0, 0.14).set_trans(Trans::sine).set_ease(Ease::in);
  // The panel is hidden only after the plank's 0.14 s shrink; hiding it at once would cut the
  // animation off.
  t->chain().tween_callback([w = _确认面板->weak()] {
    if (w) w->hide();
  });
}

void 开始界面::_清空重来() {
  _点击声();
  std::string 路径 = 存档::存档路径();
  // A save still on its way to the disk must not land after the delete.
  存档::等写完();
  // A file that is already gone counts as deleted, and the new game starts all the same.
  if (!路径.empty() && eng::files::exists(路径)) {
    std::string 错;
    if (!eng::files::remove_file(路径, &错)) {
      // Leaving now would load the very save the player asked to remove.
      eng::log::warn("[开始] 删不掉存档：" + 错);
      if (_确认面板) _确认面板->hide();
      return;
    }
  }
  if (_确认面板) _确认面板->hide();
  _出发();
}

// ---------------------------------------------------------------- entrance

void 开始界面::_入场() {
  if (_转场) {
    auto t = _转场->create_tween();
    t->tween_property(_转场, Prop::modulate_a, 0.0, 0.5).set_trans(Trans::quad).set_ease(Ease::out);
  }
  if (_背景) {
    // One round takes 18 s: 9 s swelling to 1.12 and 9 s back. The scale doesn't drop below 1, so
    // the edges of the background aren't pulled inwards.
    auto t = _背景->create_tween();
    t->set_loops(0);
    t->tween_property(_背景, Prop::scale, Vec2{1.12f, 1.12f}, 9.0)
        .set_trans(Trans::sine)
        .set_ease(Ease::in_out);
    t->tween_property(_背景, Prop::scale, Vec2{1, 1}, 9.0)
        .set_trans(Trans::sine)
        .set_ease(Ease::in_out);
  }
  // Whatever settles later waits out of sight, below its place.
  for (eng::Control* c :
       {_副标题, static_cast<eng::Control*>(_主按钮), static_cast<eng::Control*>(_次按钮), _页脚}) {
    // Hidden elements are neither moved nor recorded, so a button released during the title's
    // entrance appears at its proper height.
    if (!c || !c->visible()) continue;
    c->set_modulate(c->modulate().with_alpha(0));
    // The height must be recorded before the shift: an element at y 800 is stored as 800 and then
    // waits at 828.
    _落位.emplace_back(c, c->position().y);
    c->set_position({c->position().x, c->position().y + 28});
  }
  // Without a title nothing would trigger the settling, so it starts directly.
  if (!_标题) {
    _落定后();
    return;
  }
  // Taken before the title is displaced; both the drop and the later bobbing aim at it.
  Vec2 原位 = _标题->position();
  _标题->set_modulate(_标题->modulate().with_alpha(0));
  _标题->set_scale({1.4f, 1.4f});
  _标题->set_rotation(-0.07f);
  _标题->set_position(原位 - Vec2{0, 170});
  auto t = _标题->create_tween();
  t->set_parallel(true);
  t->tween_property(_标题, Prop::position, 原位, 0.78).set_trans(Trans::back).set_ease(Ease::out);
  t->tween_property(_标题, Prop::scale, Vec2{1, 1}, 0.62)
      .set_trans(Trans::back)
      .set_ease(Ease::out);
  t->tween_property(_标题, Prop::rotation, 0.0, 0.7).set_trans(Trans::back).set_ease(Ease::out);
  t->tween_property(_标题, Prop::modulate_a, 1.0, 0.3);
  // Runs after the slowest of the parallel tweens, the 0.78 s move. The bobbing has to wait for
  // that, since both drive the title's height.
  t->chain().tween_callback([this, 原位] {
    auto bob = _标题->create_tween();
    bob->set_loops(0);
    bob->tween_property(_标题, Prop::position_y, 原位.y - 10.0, 1.5)
        .set_trans(Trans::sine)
        .set_ease(Ease::in_out);
    bob->tween_property(_标题, Prop::position_y, 原位.y, 1.5)
        .set_trans(Trans::sine)
        .set_ease(Ease::in_out);
    _落定后();
  });
}

void 开始界面::_落定后() {
  // Delays and elements are matched by index, so the two arrays must keep the same order and
  // length.
  const double 延迟[] = {0.15, 0.32, 0.44, 0.55};
  eng::Control* 元素[] = {_副标题, _主按钮, _次按钮, _页脚};
  for (int i = 0; i < 4; ++i) {
    eng::Control* c = 元素[i];
    if (!c) continue;
    // The current height is only a fallback; for an element recorded by _入场 it is still 28 too
    // low, and the stored one replaces it.
    float 原y = c->position().y;
    bool 等过 = false;
    for (auto& [w, y] : _落位)
      if (w == c) {
        原y = y;
        等过 = true;
      }
    bool 游戏按钮 = c == _主按钮 || c == _次按钮;
    if (!c->visible() || (游戏按钮 && _已放行)) {
      // Released meanwhile, or hidden: no settling, just where it belongs.
      if (等过) c->set_position({c->position().x, 原y});
      if (c->visible()) c->set_modulate(c->modulate().with_alpha(1));
      continue;
    }
    // Visible now but not recorded by _入场: give it the same start, 28 below its place and
    // transparent.
    if (!等过) {
      c->set_modulate(c->modulate().with_alpha(0));
      c->set_position({c->position().x, 原y + 28});
    }
    auto t = c->create_tween();
    t->set_parallel(true);
    t->tween_property(c, Prop::modulate_a, 1.0, 0.45).set_delay(延迟[i]);
    t->tween_property(c, Prop::position_y, static_cast<double>(原y), 0.5)
        .set_delay(延迟[i])
        .set_trans(Trans::cubic)
        .set_ease(Ease::out);
  }
  // The stored heights are used up; from here on the tweens hold the targets.
  _落位.clear();
  if (eng::SceneTree* t = tree())
    t->after(this, 1.4, [this] {
      if (_出发中 || !_主按钮) return;
      auto 呼吸 = _主按钮->create_tween();
      呼吸->set_loops(0);
      呼吸->tween_property(_主按钮, Prop::scale, Vec2{1.05f, 1.05f}, 0.85)
          .set_trans(Trans::sine)
          .set_ease(Ease::in_out);
      呼吸->tween_property(_主按钮, Prop::scale, Vec2{1, 1}, 0.85)
          .set_trans(Trans::sine)
          .set_ease(Ease::in_out);
    });
}

// ---------------------------------------------------------------- ore rain

void 开始界面::_开雨() {
  _开雨时刻 = eng::clock::monotonic_ms();
  auto t = std::make_unique<eng::Timer>();
  t->set_name("雨点");
  // One shot, because _下一滴 starts the timer again with a new random wait after each piece.
  t->set_one_shot(true);
  t->timeout.connect(this, [this] { _下一滴(); });
  // Must be set before the first _下一滴, which finds no timer to start otherwise, and the rain would
  // end after one piece.
  _雨点 = add(std::move(t));
  _下一滴();
}

void 开始界面::_下一滴() {
  _落一块();
  double 过了 = (eng::clock::monotonic_ms() - _开雨时刻) / 1000.0;
  // The rain opens as a burst: 1800 ms in, the next piece comes after 0.16 to 0.3 s; from 2.5 s on
  // the wait is 0.35 to 0.7 s.
  double 间隔 = 过了 < 急雨时长 ? eng::rng().real(0.16, 0.3) : eng::rng().real(0.35, 0.7);
  if (_雨点) _雨点->start(间隔);
}

void 开始界面::_落一块() {
  if (!_装饰层) return;
  auto& r = eng::rng();
  Vec2 屏 = _屏幕大小();
  // Sized by the screen width: 720 wide gives pieces of about 65 to 122.
  float 大小 = 屏.x * static_cast<float>(r.real(0.09, 0.17));
  // This is where the piece's top left corner ends up, not its centre.
  Vec2 落点{屏.x * static_cast<float>(r.real(0.06, 0.94)),
            屏.y * static_cast<float>(r.real(0.6, 0.96))};
  std::string 图 = k矿石贴图[r.index(std::size(k矿石贴图))];

  auto 块 = std::make_unique<eng::TextureRect>();
  块->set_texture_path(图);
  块->set_stretch_mode(eng::StretchMode::keep_aspect_centered);
  块->set_mouse_filter(eng::MouseFilter::ignore);
  块->set_size({大小, 大小});
  块->set_pivot({大小 * 0.5f, 大小 * 0.5f});
  块->set_modulate({1, 1, 1, static_cast<float>(r.real(0.7, 1.0))});
  // Starts wholly above the top edge, up to 1.2 piece sizes to the side of the landing point, so
  // it drifts while falling.
  Vec2 起点{落点.x + static_cast<float>(r.real(-1, 1)) * 大小 * 1.2f, -大小 - 40};
  块->set_position(起点);
  块->set_rotation(static_cast<float>(r.real(-0.4, 0.4)));
  eng::TextureRect* p = _装饰层->add(std::move(块));

  // The time grows with the square root of the drop, as in free fall: 900 gives 0.55 * 1.5 + 0.25
  // = 1.075 s. A drop of 1600 would give 1.35 s and is cut to 1.2.
  double 落时 = std::clamp(0.55 * std::sqrt((落点.y - 起点.y) / 400.0) + 0.25, 0.5, 1.2);
  double 撞 = 大小 * 0.08;
  auto t = p->create_tween();
  t->set_parallel(true);
  t->tween_property(p, Prop::position_y, static_cast<double>(落点.y), 落时)
      .set_trans(Trans::quad)
      .set_ease(Ease::in);
  t->tween_property(p, Prop::position_x, static_cast<double>(落点.x), 落时)
      .set_trans(Trans::sine)
      .set_ease(Ease::in_out);
  t->tween_property(p, Prop::rotation, 0.0, 落时).set_trans(Trans::quad).set_ease(Ease::out);
  // On landing, three crumbs of the same picture fly off. The values are captured by copy because
  // this runs long after _落一块 has returned.
  t->chain().tween_callback([this, 图, 落点, 大小] {
    // The middle of the piece's lower edge, slightly inside it; the crumbs are centred on this
    // point.
    Vec2 脚 = 落点 + Vec2{大小 * 0.5f, 大小 * 0.95f};
    float 碎 = 大小 * 0.22f;
    for (int i = 0; i < 3; ++i) {
      if (!_装饰层) return;
      // The crumbs go left, right, left, and 0.4, 0.55 and 0.7 piece sizes far, so the two on the
      // left don't overlap.
      float 向 = i == 1 ? 1.f : -1.f;
      double 延 = i * 0.03;
      auto c = std::make_unique<eng::TextureRect>();
      c->set_texture_path(图);
      c->set_stretch_mode(eng::StretchMode::keep_aspect_centered);
      c->set_mouse_filter(eng::MouseFilter::ignore);
      c->set_size({碎, 碎});
      c->set_pivot({碎 * 0.5f, 碎 * 0.5f});
      Vec2 始 = 脚 - Vec2{碎 * 0.5f, 碎 * 0.5f};
      c->set_position(始);
      eng::TextureRect* q = _装饰层->add(std::move(c));
      auto ct = q->create_tween();
      ct->set_parallel(true);
      ct->tween_property(q, Prop::position_x, 始.x + 向 * 大小 * (0.4 + 0.15 * i), 0.55)
          .set_delay(延);
      ct->tween_property(q, Prop::position_y, 始.y - 大小 * 0.22, 0.22)
          .set_delay(延)
          .set_trans(Trans::quad)
          .set_ease(Ease::out);
      // Waits out the 0.22 s rise, as both tweens drive the same height. For a piece of 100 a
      // crumb climbs 22, then falls to 6 below its start; 0.22 + 0.33 s matches the sideways
      // flight.
      ct->tween_property(q, Prop::position_y, 始.y + 大小 * 0.06, 0.33)
          .set_delay(延 + 0.22)
          .set_trans(Trans::quad)
          .set_ease(Ease::in);
      ct->tween_property(q, Prop::rotation, 向 * 2.4, 0.55).set_delay(延);
      ct->tween_property(q, Prop::modulate_a, 0.0, 0.35).set_delay(延 + 0.2);
      ct->chain().tween_callback([w = q->weak()] {
        if (w) w->queue_free();
      });
    }
  });
  // From here chain() opens a new step and the tween after it runs alongside: squash, hop, settle.
  t->chain()
      .tween_property(p, Prop::scale, Vec2{1.16f, 0.84f}, 0.07)
      .set_trans(Trans::sine)
      .set_ease(Ease::out);
  // Scaling to 0.84 about the centre lifts the lower edge by 8% of the size; moving down by the
  // same 8% keeps the piece on the ground. At size 100 both are 8.
  t->tween_property(p, Prop::position_y, 落点.y + 撞, 0.07)
      .set_trans(Trans::sine)
      .set_ease(Ease::out);
  t->chain()
      .tween_property(p, Prop::scale, Vec2{0.94f, 1.06f}, 0.16)
      .set_trans(Trans::quad)
      .set_ease(Ease::out);
  t->tween_property(p, Prop::position_y, 落点.y - 大小 * 0.07, 0.16)
      .set_trans(Trans::quad)
      .set_ease(Ease::out);
  t->chain()
      .tween_property(p, Prop::scale, Vec2{1, 1}, 0.18)
      .set_trans(Trans::quad)
      .set_ease(Ease::in);
  t->tween_property(p, Prop::position_y, static_cast<double>(落点.y), 0.18)
      .set_trans(Trans::quad)
      .set_ease(Ease::in);
  // The piece rests until 0.45 s after it landed, then crumbles away.
  t->chain().tween_interval(0.45 - (0.07 + 0.16 + 0.18));
  t->chain().tween_property(p, Prop::modulate_a, 0.0, 0.4).set_trans(Trans::sine);
  t->tween_property(p, Prop::scale, Vec2{0.9f, 0.9f}, 0.4).set_trans(Trans::sine);
  t->chain().tween_callback([w = p->weak()] {
    if (w) w->queue_free();
  });
}
