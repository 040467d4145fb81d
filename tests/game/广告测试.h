// Scene tests with the rewarded-video service over the ad plugin's double.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/services/plugin_doubles.h"
#include "tests/game/主界面测试.h"
#include "游戏代码/服务/广告.h"

class 广告测试 : public 主界面测试 {
 protected:
  static inline const std::string 测试密钥 = std::string(32, 'K') + std::string(32, '7');

  void SetUp() override {
    主界面测试::SetUp();
    插件 = std::make_shared<eng::plugins::FakeAds>();
    eng::plugins::Registry::instance().set_ads(插件);
  }
  void TearDown() override {
    主界面测试::TearDown();
    eng::plugins::Registry::instance().clear();
  }
  // The service as the binary makes it, with ids filled in.
  广告* 开服务() {
    auto 服 = std::make_unique<广告>();
    服->媒体ID = 1234567;
    服->媒体名 = "矿洞深处";
    服->激励视频位 = 7654321;
    服->取密钥 = [] { return 测试密钥; };
    return static_cast<广告*>(tree->add_service(std::move(服)));
  }
  // The screen with a ready service: it starts a second after start-up.
  游戏主界面* 开屏() {
    服务 = 开服务();
    游戏主界面* s = 打开抽屉();
    EXPECT_TRUE(服务->可用());
    return s;
  }
  // The card's status, wherever the card is (it flies on the effects layer).
  std::string 翻倍字(游戏主界面* s) {
    auto* 卡 = s->卡片->_卡("金币翻倍");
    if (!卡) 卡 = dynamic_cast<eng::Control*>(s->_特效层->find_child("金币翻倍", false));
    auto* l = 卡 ? 卡->get<eng::Label>("状态") : nullptr;
    return l ? l->text() : "";
  }
  std::string 临时字(游戏主界面* s) {
    auto* l = s->get<eng::Label>(std::string(卡片系统::卡列路径) + "临时恐龙/等级");
    return l ? l->text() : "";
  }

  std::shared_ptr<eng::plugins::FakeAds> 插件;
  广告* 服务 = nullptr;
};
