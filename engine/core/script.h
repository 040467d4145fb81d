// Scripted play: the automation interface of headless runs.
//
//   wait SECONDS          the frames' time passes (virtual headless, real in a
//                         window), ending on the frame nearest to it
//   tap X Y               press and release at logical pixels
//   press X Y / move X Y / release X Y
//   finger N tap|press|move|release X Y
//                         the same with finger N (0-9; the lines above are
//                         finger 0, the only one a phone also reports as a mouse)
//   drag X1 Y1 X2 Y2 SECONDS
//   tap-node PATH         tap the centre of a node under the current screen,
//                         first scrolled into view by the containers holding it
//   press-node PATH / release-node PATH
//   key NAME              escape | enter | backspace
//   text UTF8             committed text input
//   shot FILE.png         render the current frame to a PNG
//   dump FILE.json        the tree: path, type, visibility, rect, texts
//   quit
//   # comment
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/node.h"

namespace eng {

class SceneTree;

// Exit codes of a scripted run.
enum ScriptExit : int {
  kScriptOk = 0,
  kScriptError = 2,        // unreadable file, unknown command, bad arguments
  kScriptMissingNode = 3,  // a node missing, hidden or not on screen
  kScriptShotFailed = 4,
};

class ScriptRunner {
 public:
  using ShotFn = std::function<bool(const std::string& png_path, std::string* error)>;

  bool load_file(const std::string& path);
  // Starts over with these lines.
  void load_text(const std::string& text);
  void set_shot(ShotFn fn) { shot_ = std::move(fn); }

  // Runs commands until one needs frames to pass; call once before each
  // frame with the time that frame will advance (in a window, the real time
  // since the last one). Answers false when the script has ended (see
  // exit_code()).
  bool step(SceneTree& tree, double dt = 1.0 / 60.0);
  bool finished() const { return finished_; }
  int exit_code() const { return exit_code_; }

 private:
  bool run_line(SceneTree& tree, const std::string& line, double dt);
  void fail(int code, const std::string& message);
  // Where a node is touched: false (the script failed) when it is missing,
  // hidden, or still clipped away or off screen after scrolling.
  bool node_point(SceneTree& tree, const std::string& path, Vec2* out);

  std::vector<std::string> lines_;
  size_t next_ = 0;
  int line_no_ = 0;
  double wait_left_ = 0;
  // An ongoing drag.
  bool dragging_ = false;
  Vec2 drag_from_, drag_to_;
  double drag_time_ = 0, drag_total_ = 0;
  bool finished_ = false;
  int exit_code_ = kScriptOk;
  ShotFn shot_;
};

// Every node under `root`: path, type, visibility, on-screen rect, texts.
Json dump_tree(const Node* root);

}  // namespace eng
