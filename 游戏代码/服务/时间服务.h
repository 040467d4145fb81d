// 时间服务: a clock the player cannot move by changing the device's date.
// Once per start of the main screen it asks a web server for the time, reads
// the answer's Date header and keeps server time minus device time as an
// offset; the save keeps that offset for runs that cannot reach the server.
// One service node under the tree's root for the whole run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/signal.h"

namespace eng::http {
struct Response;
}

class 时间服务 : public eng::Node {
 public:
  static constexpr const char* 服务名 = "时间服务";
  时间服务();
  const char* type_name() const override { return "时间服务"; }
  // The service of the tree that holds this node, or null.
  static 时间服务* 找(const eng::Node* 谁);

  std::string 校准地址;  // the build's, https only
  double 超时秒 = 5.0;   // the whole request

  // Starts one calibration; the outcome arrives later on the main loop.
  void 校准();
  int64_t 现在是() const;  // device time + 偏移
  bool 已校准() const { return _已校准; }
  bool 校准已结束() const { return _校准已结束; }
  int64_t 偏移() const { return _偏移; }
  // The offset kept in the save; ignored once this run has calibrated.
  void 载入偏移(int64_t 偏移);

  // Once per run, when the first calibration ends.
  eng::Signal<bool> 校准完了;

  // What the server said, read defensively: it is outside input. 0 means
  // no usable date (the epoch itself included).
  static int64_t _从响应头取时间(const std::vector<std::string>& 头);
  static int64_t _解析rfc1123(std::string_view 值);

 private:
  void _收到(const eng::http::Response& 答);
  void _收尾(bool 成功);

  bool _已校准 = false;
  bool _校准已结束 = false;
  int64_t _偏移 = 0;
};
