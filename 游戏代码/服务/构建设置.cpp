/*
 * Returns the build's ids, names and page addresses from the kd_game_build constants as plain
 * values; the ad key alone is assembled at run time, from two arrays.
 */
#include "游戏代码/服务/构建设置.h"

namespace 构建设置 {

int64_t 广告媒体ID() { return kd_game_build::ad_media_id; }
std::string 广告媒体名() { return kd_game_build::ad_media_name; }
std::string 广告媒体密钥() {
  std::string 密钥(kd_game_build::ad_media_key_len, '\0');
  // Each key byte is masked XOR pad at the same index, so both arrays need ad_media_key_len
  // entries.
  for (size_t i = 0; i < 密钥.size(); ++i)
    密钥[i] = static_cast<char>(kd_game_build::ad_media_key_masked[i] ^
                                kd_game_build::ad_media_key_pad[i]);
  return 密钥;
}
int64_t 激励视频位() { return kd_game_build::ad_reward_slot; }

std::string 商店游戏ID() { return kd_game_build::store_game_id; }
std::string Ozvik论坛ID() { return kd_game_build::store_forum_id; }
std::string 论坛网页() { return kd_game_build::store_forum_page; }
std::string 游戏网页() { return kd_game_build::store_game_page; }

}  // namespace 构建设置
