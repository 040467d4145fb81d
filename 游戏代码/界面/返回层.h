// What the back key closes first: a higher rank lies on top. Each closable
// layer registers itself with the tree (SceneTree::add_back_layer).
#pragma once

namespace 返回层 {
inline constexpr int 抽屉 = 10;
inline constexpr int 图鉴 = 20;
inline constexpr int 仓库 = 30;
inline constexpr int 手机 = 35;
inline constexpr int 设置 = 38;
inline constexpr int 科技 = 40;
inline constexpr int 详情卡 = 50;
inline constexpr int 取名框 = 60;
inline constexpr int 评价 = 70;
inline constexpr int 解密窗 = 70;
}  // namespace 返回层
