// The loading screen: a shown progress run and the background load side by
// side, with a synchronous fallback for every way the background load can
// fail, then the hand-over to the main screen.
#include "游戏代码/界面/加载界面.h"

#include <cmath>
#include <cstdio>

#include "engine/core/loader.h"
#include "engine/core/log.h"
#include "engine/core/tree.h"
#include "engine/core/tunables.h"
#include "engine/core/tween.h"
#include "engine/ui/basic.h"
#include "engine/ui/label.h"
#include "游戏代码/服务/存档.h"
#include "游戏代码/界面/开始界面.h"

using eng::Ease;
using eng::Prop;
using eng::Trans;
using eng::Vec2;

const char* const 加载界面::提示们[6] = {
    "第一次进矿场要多等一会儿",       "矿石会越挖越硬，镐子记得跟上",
    "恐龙也会累，让它歇会儿再干",     "特殊宝藏的加成是永久的，转生也不会丢",
    "仓库里堆着的东西，一键就能卖掉", "解不开的交互宝藏，看广告也能直接过"};

void 加载界面::on_ready() {
  {
    eng::TunableReader 调(tunables(), "加载界面");
    调.read("主场景", _主场景路径);
  }
  _条 = get<eng::Control>("条");
  _填充 = get<eng::Control>("条/填充");
  _恐龙 = get<eng::Sprite>("条/恐龙");
  _百分 = get<eng::Label>("百分");
  _小字 = get<eng::Label>("小字");

  Vec2 屏 = tree() ? tree()->screen_size() : size();
  set_pivot(屏 * 0.5f);
  float z = static_cast<float>(入场缩放);
  set_scale({z, z});
  if (auto* 背景 = get<eng::TextureRect>("背景"))
    背景->set_texture_path(开始界面::背景图(存档::读对象(存档::存档路径())));
  if (_恐龙) {
    _恐龙->set_texture_path(恐龙贴图);
    _恐龙->hframes = 恐龙帧数;
    _恐龙->vframes = 1;
    _恐龙->filter = eng::Filter::nearest;
    float s = static_cast<float>(恐龙缩放);
    _恐龙->set_scale({s, s});
  }
  if (_填充) _填充->set_size({0, _填充->size().y});
  _设进度(0);
  set_modulate(modulate().with_alpha(0));
  create_tween()->tween_property(this, Prop::modulate_a, 1.0, 0.22);
  if (_小字) _小字->set_text(提示们[0]);
  _提示序 = 0;
  _提示到 = 轮播间隔;

  // The shown run: never waits for the real progress during its first 1.3 s.
  auto t = create_tween();
  // This tween only records a target; process decides what the bar shows. It ends at 0.9, so the
  // last tenth is filled only when the screen is ready to hand over.
  t->tween_method([this](double v) { _目标进度 = v; }, 0.0, 真进度上限, 进度时长)
      .set_trans(Trans::quad)
      .set_ease(Ease::in_out);
  // This callback is what leaves 跑条, so a load that finishes early still waits for the run to end.
  t->tween_callback([this] {
    if (_阶段 == 阶段::跑条) _阶段 = 阶段::等加载;
  });
  _开始后台加载();
  set_process(true);
}

// ---------------------------------------------------------------- loading

void 加载界面::_开始后台加载() {
  // A refused request loads at once on this thread, and since _问加载 stays false nothing polls the
  // loader afterwards.
  if (!eng::BackgroundLoader::instance().request(_主场景路径)) {
    char 行[160];
    std::snprintf(行, sizeof 行, "[加载] 发起线程加载失败（%d），退回同步加载",
                  static_cast<int>(eng::LoadStatus::invalid_request));
    eng::log::warn(行);
    _同步加载();
    return;
  }
  _问加载 = true;
}

// Blocks until the layout is read. _加载完了 means only that there is nothing left to wait for: the
// package may still be null, which _交接 handles.
void 加载界面::_同步加载() {
  _主场景包 = eng::load_layout_package(_主场景路径);
  _加载完了 = true;
  _真进度 = 1;
  _问加载 = false;
}

void 加载界面::_查后台加载() {
  auto& l = eng::BackgroundLoader::instance();
  float p = 0;
  switch (l.status(_主场景路径, &p)) {
    case eng::LoadStatus::in_progress:
      _真进度 = std::clamp(static_cast<double>(p), 0.0, 1.0);
      break;
    case eng::LoadStatus::loaded:
      _主场景包 = l.take(_主场景路径);
      _加载完了 = true;
      _真进度 = 1;
      _问加载 = false;
      break;
    case eng::LoadStatus::invalid_request:
      eng::log::warn("[加载] 线程加载不可用（INVALID_RESOURCE），退回同步加载");
      _同步加载();
      eng::log::tagged("加载", _主场景包 ? "同步加载完成" : "同步加载也没成功");
      break;
    // A failure counts as finished with no package, so the screen moves on and _交接 tries the
    // layout by its path once more.
    case eng::LoadStatus::failed:
      eng::log::warn("[加载] 主场景预加载失败（不影响进入：切过去时它会自己再报一次错）");
      _主场景包.reset();
      _加载完了 = true;
      _真进度 = 1;
      _问加载 = false;
      break;
  }
}

// ---------------------------------------------------------------- frames

void 加载界面::process(double dt) {
  if (_问加载) _查后台加载();

  _跑表 += dt;
  _露面 += dt;
  if (_恐龙) {
    _恐龙->set_frame(static_cast<int>(_跑表 * 恐龙每秒帧) % 恐龙帧数);
    // Only the height changes here, between -44 and -49; x belongs to _设进度, which in turn keeps
    // this height.
    _恐龙->set_position(
        {_恐龙->position().x, static_cast<float>(恐龙基准高 - std::abs(std::sin(_跑表 * 12)) * 5)});
  }
  // The larger of the two wins: with the target at 0.2 and half of the load done, 0.5 * 0.9 shows
  // 45%. Once _满格了 is set this must stop, or the bar would fall back from 100% to 90%.
  if (!_满格了) _设进度(std::max(_目标进度, _真进度 * 真进度上限));

  if (!_卡住了) {
    // Nothing in this class clears _卡住了, so after 15 s the rotation ends and this hint stays.
    if (_露面 >= 卡住阈值) {
      _卡住了 = true;
      if (_小字) _小字->set_font_color({1.0f, 0.76f, 0.38f, 1});
      _换提示(卡住提示);
    } else {
      _提示到 -= dt;
      if (_提示到 <= 0) {
        _提示到 = 轮播间隔;
        _提示序 = (_提示序 + 1) % 6;
        _换提示(提示们[_提示序]);
      }
    }
  }

  switch (_阶段) {
    case 阶段::跑条:
    case 阶段::收尾:
    case 阶段::交接:
      break;
    case 阶段::等加载:
      if (!_加载完了) {
        _等了 += dt;
        // _等了 starts counting after the shown run, so the blocking load begins about 9.3 s after
        // the screen appears, not 8.
        if (_等了 < 同步等待) break;
        eng::log::warn("[加载] 预加载超过 8 秒没完成，改成同步加载");
        _同步加载();
      }
      _阶段 = 阶段::等露面;
      [[fallthrough]];
    case 阶段::等露面:
      if (_露面 < 最短停留) break;
      // 收尾 does nothing in this switch, which keeps the timer below from being started again on
      // the following frames.
      _阶段 = 阶段::收尾;
      _满格了 = true;
      _设进度(1);
      if (eng::SceneTree* t = tree()) t->after(this, 收尾停顿, [this] { _交接(); });
      break;
  }
}

void 加载界面::_设进度(double 值) {
  double p = std::clamp(值, 0.0, 1.0);
  _进度 = p;
  float 宽 = _条 ? _条->size().x : 0;
  if (_填充) {
    _填充->set_size({宽 * static_cast<float>(p), _填充->size().y});
    // An empty fill would still draw its border as a sliver.
    _填充->set_visible(宽 * p >= 2);
  }
  if (_恐龙) _恐龙->set_position({宽 * static_cast<float>(p), _恐龙->position().y});
  if (_百分) _百分->set_text(std::to_string(static_cast<int>(std::round(p * 100))) + "%");
}

void 加载界面::_换提示(const std::string& 文字) {
  if (!_小字) return;
  auto t = _小字->create_tween();
  t->tween_property(_小字, Prop::modulate_a, 0.0, 0.16);
  // The text is swapped while invisible; the lambda holds its own copy because it runs after this
  // call has returned.
  t->tween_callback([this, 文字] {
    if (_小字) _小字->set_text(文字);
  });
  t->tween_property(_小字, Prop::modulate_a, 1.0, 0.22);
}

// ---------------------------------------------------------------- hand-over

void 加载界面::_交接() {
  eng::SceneTree* t = tree();
  if (!t) return;
  _阶段 = 阶段::交接;
  // Without a package the layout is built from its path and change_scene replaces this screen
  // directly, without the covered start-up below.
  if (!_主场景包) {
    auto n = eng::instance_layout(_主场景路径);
    if (!n) {
      eng::log::error("[加载] 打不开主场景 " + _主场景路径);
      return;
    }
    t->change_scene(std::move(n));
    return;
  }
  auto n = eng::instance_package(*_主场景包);
  if (!n) {
    eng::log::error("[加载] 打不开主场景 " + _主场景路径);
    return;
  }
  if (auto* c = dynamic_cast<eng::Control*>(n.get()); c && c->uses_anchors())
    c->apply_anchors(t->screen_size());
  // Both screens now sit in the tree, this one drawn on top; the weak handle covers the main
  // screen going away within the two frames.
  eng::Node* 主 = t->root()->add_child(std::move(n));
  move_to_front();
  // The main screen starts over two frames; it stays covered until then.
  t->next_frame(this, [this, w = 主->weak()] {
    eng::SceneTree* t1 = tree();
    if (!t1) return;
    t1->next_frame(this, [this, w] {
      eng::SceneTree* t2 = tree();
      if (!t2 || !w) return;
      // It becomes the current screen where it stands, so its hooks do not
      // run again; the old one (this) is freed at the end of the frame.
      t2->set_current_scene(w.get());
    });
  });
}
