// kd_save_read: prints a save file as the game reads it (sealed or plain), one
// JSON object on stdout, so end-to-end scripts can check what was saved.
// A test tool: it is built with the tests and never shipped.
//
//   kd_save_read DATA_DIR/挖矿存档.json
#include <cstdio>

#include "游戏代码/服务/存档.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kd_save_read SAVE_FILE\n");
    return 2;
  }
  存档::读档结果 读 = 存档::读(argv[1]);
  if (读.状态 != 存档::读到::有) {
    std::fprintf(stderr, "kd_save_read: no readable save at %s\n", argv[1]);
    return 1;
  }
  std::printf("%s\n", 读.对象.dump().c_str());
  return 0;
}
