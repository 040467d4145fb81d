// Flying coins: each lands on the first frame its own time reaches its delay
// plus its flight, and the arrivals of one frame run in the order the coins
// were sent, whatever batch they came in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/tree.h"
#include "游戏代码/场上/金币粒子.h"

namespace {

TEST(金币粒子测试, EachCoinLandsOnItsFrameAndAFramesArrivalsRunInLaunchOrder) {
  eng::SceneTree t;
  auto* 群 = t.root()->add(std::make_unique<金币粒子>());
  std::vector<std::string> 落下;
  int 帧 = 0;
  auto 放 = [&](std::string 名, double 延迟, double 时长) {
    群->放飞({.起点 = {0, 0}, .终点 = {100, 0}, .延迟 = 延迟, .时长 = 时长, .到达 = [&, 名] {
                落下.push_back(std::to_string(帧) + 名);
              }});
  };
  // Sent out of landing order in one batch; d lands with b, sent after it.
  // No time falls on a frame boundary, where the sums of steps would decide.
  放("a", 0.1, 0.105);   // 0.205: frame 13
  放("b", 0, 0.045);     // 0.045: frame 3
  放("c", 0.02, 0.125);  // 0.145: frame 9
  放("d", 0.04, 0.005);  // 0.045: frame 3
  for (帧 = 1; 帧 <= 4; ++帧) t.frame(eng::SceneTree::kFrameSeconds);
  // A later batch: its clock starts now, at frame 5. e lands with c (9),
  // f with a (13), each after the one sent before it.
  放("e", 0.06, 0.015);  // 0.075 after frame 4
  放("f", 0, 0.14);      // 0.14 after frame 4
  // One sent from an arrival starts at the next frame.
  群->放飞({.起点 = {0, 0}, .终点 = {1, 0}, .时长 = 0.03, .到达 = [&] {
              放("h", 0, 0.01);  // sent at frame 6, lands at frame 7
              落下.push_back(std::to_string(帧) + "g");
            }});
  EXPECT_EQ(群->在飞(), 5u);
  for (; 帧 <= 14; ++帧) t.frame(eng::SceneTree::kFrameSeconds);
  EXPECT_EQ(落下, (std::vector<std::string>{"3b", "3d", "6g", "7h", "9c", "9e", "13a", "13f"}));
  EXPECT_EQ(群->在飞(), 0u);
  EXPECT_FALSE(群->is_processing()) << "nothing left to move";
}

}  // namespace
