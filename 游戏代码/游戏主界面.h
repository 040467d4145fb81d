// 游戏主界面: the one play screen. It holds all game state and every timer;
// its operations are split by subsystem over several units
// (游戏主界面.cpp: frame, drawer, feedback; _矿场: the rock field;
// _金币: coins; _矿石: ore discoveries).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_player.h"
#include "engine/core/control.h"
#include "engine/core/layout.h"
#include "engine/core/timer.h"
#include "engine/core/tween.h"
#include "engine/ui/basic.h"
#include "engine/ui/label.h"
#include "游戏代码/图鉴界面.h"
#include "游戏代码/点按识别.h"
#include "游戏代码/楼层行.h"
#include "游戏代码/游戏状态.h"
#include "游戏代码/矿石表.h"

class 石头;
namespace eng {
class ScrollContainer;
}

class 游戏主界面 : public eng::Control {
 public:
  游戏主界面();
  ~游戏主界面() override;
  const char* type_name() const override { return "游戏主界面"; }

  static constexpr int 总层数 = 100;
  static constexpr double REST_EPSILON = 0.5;
  static constexpr double FLING_SPEED = 400.0;
  static constexpr double 开场推进缩放 = 1.09;
  static constexpr double 开场淡入时长 = 0.55;
  static constexpr float 石头最小间距 = 8;
  static constexpr double 自动挖矿间隔 = 4.0;

  // --- state (what the rules read lives in _状态; the names the game uses
  // elsewhere are references into it) ---
  游戏状态 _状态;
  int64_t& _金币 = _状态.金币;
  int& _层数 = _状态.层数;
  int& _矿石等级 = _状态.矿石等级;
  int& _连击 = _状态.连击;
  int& _转生次数 = _状态.转生次数;
  std::vector<楼层行> 楼层表;  // generated with the floors; empty until then
  int _石头数 = 0;
  eng::Vec2 _待变身位置{-1, -1};
  int64_t _累计碎矿 = 0;
  std::vector<double> _收入窗口;
  int64_t _上次金币 = 0;
  double _每秒收入 = 0;
  bool _显示血条 = true;
  bool _刚读档 = true;
  std::set<std::string, std::less<>> _图鉴已见;

  // --- shared feedback ---
  void _飘字(const std::string& 文字, eng::Vec2 屏幕位置, eng::Color 颜色 = {1.0f, 0.95f, 0.8f, 1});
  eng::Vec2 _夹在屏内(eng::Vec2 中心, eng::Vec2 大小, float 边距 = 12) const;
  void toggle_menu();
  void _弹一下(eng::Node* 元素);
  void _抖一下(eng::Node* 元素);
  eng::Vec2 _卡片中心(const eng::Node* 元素) const;
  void _播放升级音效();
  void _播放卖出音效();
  void _播放奖励音效();

  // --- coins ---
  void _撒零钱(eng::Vec2 屏幕位置, int64_t 数额, int 显示枚数 = 0);
  void _金币到账(int64_t 数额);
  void _花金币(eng::Vec2 目标, std::function<void()> 落定);
  void _飞一枚金币(eng::Vec2 起点, eng::Vec2 终点, std::function<void()> 到达, double 延迟 = 0,
                   double 弧高 = -170, eng::Node* 层 = nullptr, double 时长 = -1, double 缩放 = 1,
                   double 收缩 = 0.5);
  eng::Vec2 _金币图标中心() const;
  void _飘金币增量(int64_t 数额);
  void _采样收入();
  double _每秒收益() const;
  void _刷收入字();
  void _写金币();

  // --- the rock field ---
  void _刷新石头();
  石头* _生成一颗石头(std::optional<eng::Vec2> 中心 = std::nullopt);
  const 矿石表::矿种& _随机矿种();
  const 矿石表::矿种* _掷稀有矿();
  const 矿石表::矿种* _掷余脉();
  int64_t _本层矿权重(const 矿石表::矿种& 行) const;
  // The rock being placed is already on the field; it does not count.
  eng::Vec2 _随机落点(eng::Vec2 大小, const eng::Node* 不算 = nullptr) const;
  static double _矩形间隙(eng::Vec2 候选, eng::Vec2 大小, const eng::Control* 另一块);
  void 按脚底重排();
  void _on_石头被打碎(eng::Vec2 中心, int64_t 金币, 石头* 石);
  void _刷新自动挖矿();
  void _on_自动挖矿到时();
  std::vector<石头*> _活石头() const;
  void _布置矿场();

  // --- ore kinds ---
  void _记入图鉴(const std::string& 名字);
  void _弹出新矿提示(const std::string& 名字);
  // --- encyclopedia ---
  void _打开图鉴();
  // The rows of a table (anything with 名字) that count towards its total.
  template <class 表>
  int _图鉴应有数(const 表& 行们) const {
    int n = 0;
    for (const auto& 行 : 行们) n += 异化开放 || !是异化图鉴项(行.名字);
    return n;
  }
  void _刷新图鉴();  // hands the open screen the record as it is now
  图鉴界面* _图鉴界面 = nullptr;

  // --- strikes and combos ---
  // Handlers take screen points as the rocks report them; the blast, gas,
  // knock and transform take centres in field coordinates.
  void _on_石头被敲击(eng::Vec2 点, bool 非玩家);
  void _on_连击超时();
  void _显示连击(eng::Vec2 点, int 连击);
  static eng::Color _连击颜色(int 连击);
  void _震一下(double 力度 = 3);
  void _白闪();
  void _on_暴击(eng::Vec2 点);
  void _查里程碑();
  void _庆祝(const std::string& 标题);
  void _放特殊矿效果(const std::string& 效果, eng::Vec2 点);
  // They answer the rocks hit and the assistants excited.
  int _炸一圈(eng::Vec2 中心, double 半径, int64_t 伤害);
  std::vector<eng::Node*> _放迷幻气(eng::Vec2 中心);
  void _弹开附近的矿(eng::Vec2 中心, double 半径);
  void _陨石变身(eng::Vec2 中心);
  eng::Vec2 _到场上(eng::Vec2 屏幕位置) const;
  void _让助手兴奋(eng::Node*, double /*秒*/) {}  // the assistants arrive later
  // Titles already celebrated ("矿石 Lv.10", "镐力 50" …); not saved.
  std::set<std::string, std::less<>> _庆祝过;
  bool _震动中 = false;
  bool _闪电闪光 = false;  // the lightning-flash setting, also used by crits
  // Where each rock that is being knocked aside stands at rest.
  std::unordered_map<const eng::Node*, std::pair<eng::Weak<eng::Node>, eng::Vec2>> _弹开原位;

  // --- cards ---
  void _刷新矿石卡();
  void _刷镐力字();
  void _提示还差金币(eng::Control* 卡, int64_t 差额);
  void _完成后收卡(eng::Control* 卡);
  void _排进飞出(eng::Control* 卡);
  void _钱到了(eng::Control* 卡);
  void _满级飞出(eng::Control* 卡);
  int64_t _升级花费() const;
  void _尝试升级矿石();
  void _刷矿石卡本身();
  eng::Control* _卡(const char* 名字) const;
  std::set<const eng::Node*> _飞走过;
  std::vector<eng::Weak<eng::Control>> _在飞;
  eng::Weak<eng::Control> _等钱的卡;

  // --- floors ---
  // The table for the veins in force (rebirths, mutation, abyss_luck as now).
  std::vector<楼层行> _生成楼层() const;
  const 楼层行& _当前层() const;  // the floor number clamped to the table
  int _最高层数() const { return 总层数; }
  int64_t _下一层花费() const;
  void _尝试下一层();
  void _进入新层();
  void _应用楼层();
  void _清空石头();
  void _刷新下一层卡();
  void _换背景();
  bool _下一层够钱 = false;
  bool _下一层刷过 = false;
  std::weak_ptr<eng::Tween> _深度色动画;
  // Neutral until their subsystems exist.
  bool _已异化() const { return false; }
  void _刷新核心卡() {}
  void _查评价() {}
  void _检查发宝箱保底() {}
  void _收走地上掉落() {}                       // junk and treasures lying on the field
  bool _巨史莱姆待出() const { return false; }  // neither shown this life nor killed
  void _刷史莱姆() {}
  // --- end floors ---

  // --- save ---
  void _保存();  // every change of saved state calls this right after it
  void _存档();
  void _读档();
  void _重置存档();
  // The object as loaded: keys this build cannot read yet go back out as they
  // came in, so a save from a fuller build loses nothing here.
  eng::Json _读到的存档 = eng::Json::object();
  bool _存档已停 = false;  // after a reset nothing may bring the file back
  // --- end save ---

  // --- later subsystems: neutral until they exist ---
  double _金币翻倍倍() const { return 1.0; }
  void _报成就(const std::string&) {}
  const 楼层行* _当前楼层() const;

  // --- layout parts (null when missing: that feature is off) ---
  eng::Control* _菜单 = nullptr;
  eng::Control* _菜单背景 = nullptr;
  eng::Control* _菜单按钮 = nullptr;
  eng::Control* _矿场 = nullptr;
  eng::Node* _特效层 = nullptr;
  eng::Node* _世界金币层 = nullptr;
  eng::TextureRect* _金币图标 = nullptr;
  eng::Label* _金币数值 = nullptr;
  eng::Label* _金币增量 = nullptr;
  eng::Control* _背景 = nullptr;
  eng::Control* _层数牌 = nullptr;
  eng::Label* _层数文字 = nullptr;
  eng::Label* _镐力字 = nullptr;
  eng::Label* _收入字 = nullptr;

  void process(double dt) override;

 protected:
  void on_ready() override;

 private:
  void _启动_第一帧();
  void _启动_第二帧();
  void _接卡片();
  void _接卡(const char* 名字, const char* 缺失提示, std::function<void()> 动作);
  void _on_把手输入(const eng::InputEvent& e);
  void _on_滚动鼠标(eng::ScrollContainer* 滚, const eng::InputEvent& e);
  void _结束拖动();
  void _开场淡入();
  void _建层数下的字();
  std::shared_ptr<eng::Tween> _换动画(eng::Node* 元素);
  eng::Vec2 _屏幕大小() const;

  // drawer
  bool _open = false;
  double _rest_y = 0, _hidden_y = 0, _target = 0, _velocity = 0;
  bool _dragging = false;
  double _drag_distance = 0, _last_frame_y = 0, _指针上次y = 0;
  double _stiffness = 180, _damping = 17;
  bool _鼠标拖滚 = false;
  double _拖滚起点y = 0;
  int _拖滚起始 = 0;

  std::shared_ptr<eng::LayoutPackage> _石头包;
  eng::Timer* _连击计时 = nullptr;
  eng::Timer* _自动挖矿计时 = nullptr;
  eng::Timer* _收入计时 = nullptr;
  std::vector<std::unique_ptr<点按识别>> _卡片点按;
  std::vector<eng::Node*> _已接卡;
  std::unordered_map<const eng::Node*, std::weak_ptr<eng::Tween>> _元素动画;
};
