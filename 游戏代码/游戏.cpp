/*
 * Ties the game to the engine at start-up and shutdown. 注册 gives the layout loader a factory for
 * each class name, so it has to run before a layout that uses those names is loaded. 开服务 then puts
 * the clock, the ads and the music under the tree, and the remaining two functions switch on
 * offline earnings and wait for the save.
 */
#include "游戏代码/游戏.h"

#include "engine/core/layout.h"
#include "游戏代码/界面/手机界面.h"
#include "游戏代码/界面/评价界面.h"
#include "游戏代码/界面/仓库界面.h"
#include "游戏代码/界面/图鉴界面.h"
#include "游戏代码/场上/外星人.h"
#include "游戏代码/界面/加载界面.h"
#include "游戏代码/场上/助手.h"
#include "游戏代码/场上/史莱姆.h"
#include "游戏代码/场上/彩蛋恐龙.h"
#include "游戏代码/服务/存档.h"
#include "游戏代码/界面/开始界面.h"
#include "游戏代码/场上/杂物.h"
#include "游戏代码/场上/木头宝箱.h"
#include "游戏代码/场上/炸弹.h"
#include "游戏代码/主界面/游戏主界面.h"
#include "游戏代码/场上/石头.h"
#include "游戏代码/界面/科技界面.h"
#include "游戏代码/界面/转生确认窗.h"
#include "游戏代码/界面/异化窗.h"
#include "游戏代码/界面/离线结算.h"
#include "游戏代码/服务/广告.h"
#include "游戏代码/服务/时间服务.h"
#include "游戏代码/子系统/离线系统.h"
#include "engine/core/tree.h"
#include "游戏代码/界面/设置界面.h"
#include "游戏代码/服务/背景音乐.h"

namespace 游戏 {
void 注册() {
  auto& r = eng::LayoutRegistry::instance();
  // The string is the key a layout uses for the class, so renaming one side alone breaks the
  // match; each call of the factory makes a new object.
  r.register_class("游戏主界面", [] { return std::make_unique<游戏主界面>(); });
  r.register_class("石头", [] { return std::make_unique<石头>(); });
  r.register_class("转生确认窗", [] { return std::make_unique<转生确认窗>(); });
  r.register_class("异化确认窗", [] { return std::make_unique<异化确认窗>(); });
  r.register_class("异化说明窗", [] { return std::make_unique<异化说明窗>(); });
  r.register_class("助手", [] { return std::make_unique<助手>(); });
  r.register_class("开始界面", [] { return std::make_unique<开始界面>(); });
  r.register_class("加载界面", [] { return std::make_unique<加载界面>(); });
  r.register_class("图鉴界面", [] { return std::make_unique<图鉴界面>(); });
  r.register_class("科技界面", [] { return std::make_unique<科技界面>(); });
  r.register_class("仓库界面", [] { return std::make_unique<仓库界面>(); });
  r.register_class("手机界面", [] { return std::make_unique<手机界面>(); });
  r.register_class("评价界面", [] { return std::make_unique<评价界面>(); });
  r.register_class("外星人", [] { return std::make_unique<外星人>(); });
  r.register_class("杂物", [] { return std::make_unique<杂物>(); });
  r.register_class("木头宝箱", [] { return std::make_unique<木头宝箱>(); });
  r.register_class("史莱姆", [] { return std::make_unique<史莱姆>(); });
  r.register_class("彩蛋恐龙", [] { return std::make_unique<彩蛋恐龙>(); });
  r.register_class("炸弹", [] { return std::make_unique<炸弹>(); });
  r.register_class("离线结算", [] { return std::make_unique<离线结算>(); });
  r.register_class("设置界面", [] { return std::make_unique<设置界面>(); });
}
void 开服务(eng::SceneTree& 树, bool 联网) {
  auto 时 = std::make_unique<时间服务>();
  // The address is cleared before the service joins the tree, so no calibration can start with it.
  if (!联网) 时->校准地址.clear();  // refused at once: the saved offset stays
  树.add_service(std::move(时));
  树.add_service(std::make_unique<广告>());
  // 开 reuses a music service that is already there, while the two calls above add new nodes each
  // time.
  背景音乐::开(树);
}
// A static flag, so it holds for the whole process and must be set before the offline system reads
// it.
void 开离线收益() { 离线系统::_这次开启 = true; }
void 收尾() { 存档::等写完(); }
}  // namespace 游戏
