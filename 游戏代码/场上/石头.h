// 石头: the tappable rock of the field. The field sets it up and listens to
// its events; everything that mines strikes it through 敲一下.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_player.h"
#include "engine/core/control.h"
#include "engine/core/tween.h"
#include "engine/ui/basic.h"
#include "engine/ui/label.h"
#include "游戏代码/规则/点按识别.h"

// The rock's tunables, read once when it is made.
struct 石头调校 {
  int 硬度 = 15;  // before the field sets the kind
  int 碎石数量 = 7;
  eng::Vec2 碎石初速{190, 330};
  double 碎石重力 = 1200;
};

class 石头 : public eng::Control {
 public:
  const char* type_name() const override { return "石头"; }

  // --- set-up by the field ---
  void 设置矿种(const std::string& 名字, const std::string& 贴图, int64_t 硬度值, int64_t 金币,
                double 音调值, const std::string& 效果 = "", eng::Color 染色 = {1, 1, 1, 1});
  void 设置硬度(int64_t 新硬度);
  void 设置镐力(int64_t 镐力值, double 暴击率值, int64_t 暴击倍值 = 2);
  void 设置粘液科技(int64_t 上限, bool 倍增);
  void 裹粘液(int64_t 数量 = 4);
  bool 护盾满() const { return 护盾 >= 护盾上限; }
  void 设科技(bool 碎岩, bool 弱点) {
    有碎岩 = 碎岩;
    有弱点 = 弱点;
  }
  void 设血条可见(bool 可见);
  bool 已碎() const { return _碎了; }
  // Cleared away without breaking (a floor change): it fades out and no
  // strike still under way — a chained bolt, a bomb's fuse — may break it.
  void 清走() { _清走了 = true; }
  bool 清走了() const { return _清走了; }

  // One strike. Everything but the rock's own tap passes 非玩家 = true.
  void 敲一下(int64_t 伤害 = 5, bool 非玩家 = false, int64_t 额外金币 = 0);

  // Screen positions of the strike point (45 % down the image) and centre (50 %).
  eng::Vec2 敲击点() const;
  eng::Vec2 中心点() const;

  // --- events ---
  eng::Signal<eng::Vec2, bool> 被敲击;  // strike point, non-player
  eng::Signal<eng::Vec2> 重击;
  eng::Signal<eng::Vec2> 暴击;
  eng::Signal<eng::Vec2, int64_t> 被打碎;  // centre point, coins

  // --- state ---
  std::string 矿种名 = "石头";
  std::string 特殊效果;
  int64_t 基础硬度 = 15;
  int64_t 硬度 = 15;
  int64_t 剩余硬度 = 15;
  int64_t 金币产出 = 1;
  double 音调 = 1.0;
  int64_t 镐力 = 5;
  double 暴击率 = 0.0;
  int64_t 暴击倍 = 2;
  int64_t 护盾 = 0;
  int64_t 护盾上限 = 12;
  bool 破盾倍增 = false;
  bool 有碎岩 = false;
  bool 有弱点 = false;
  bool 显血条 = true;

  void set_position(eng::Vec2 p) override;

 protected:
  void on_ready() override;

 private:
  void _on_图_输入(const eng::InputEvent& e);
  void _刷新血条();
  void _刷新护盾外观();
  void _碎裂(int64_t 额外金币);
  void _飞碎石();
  void _受击挤压();
  void _暴击飘字(int64_t 伤害);
  void _播放(eng::AudioPlayer* 声, double 音高);

  石头调校 _调校;
  eng::TextureRect* _图 = nullptr;
  eng::TextureRect* _影 = nullptr;
  eng::AudioPlayer* _击中音效 = nullptr;
  eng::AudioPlayer* _碎裂音效 = nullptr;
  eng::Panel* _血条 = nullptr;
  eng::Panel* _血条填充 = nullptr;
  eng::Color _染色{1, 1, 1, 1};
  float _影子原透明 = 1;
  std::shared_ptr<eng::Tween> _挤压动画;
  点按识别 _点按;
  int64_t _敲数 = 0;
  bool _这次暴击 = false;
  bool _清走了 = false;
  bool _碎了 = false;
};
