#include "游戏代码/开箱展示.h"

// Placeholder until the show is drawn: it opens tappable and closes at once.
开箱展示::开箱展示() {
  set_mouse_filter(eng::MouseFilter::stop);
  hide();
}

void 开箱展示::播(const 展示内容&) {
  _开着 = true;
  _可点 = true;
  show();
}

void 开箱展示::关闭() {
  if (!_开着 || !_可点) return;
  _开着 = _可点 = false;
  hide();
  播完了.emit();
}
