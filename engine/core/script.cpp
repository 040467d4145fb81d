/*
 * Runs a line-based script against a SceneTree, turning commands into touch, key and text events,
 * screenshots and tree dumps. load_file or load_text resets the state, then step() is called
 * before each frame: it continues a drag or wait in progress, or else runs lines until one needs a
 * frame to pass. run_line answers whether the next line may follow at once, while finished_ and
 * exit_code_ carry the end of the script and its cause. Any failure goes through fail(), which
 * stops the run at that line. dump_tree, which the dump command writes out, can also be called on
 * its own.
 */
#include "engine/core/script.h"

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

#include "engine/core/control.h"
#include "engine/core/log.h"
#include "engine/core/tree.h"

namespace eng {

bool ScriptRunner::load_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // A file that cannot be read leaves the previously loaded lines in place, but finished_ keeps
    // step() from running them.
    fail(kScriptError, "script: cannot read " + path);
    return false;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  load_text(ss.str());
  return true;
}

void ScriptRunner::load_text(const std::string& text) {
  lines_.clear();
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    // getline strips only the newline, so files with CRLF endings still carry a carriage return
    // here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines_.push_back(line);
  }
  next_ = 0;
  line_no_ = 0;
  wait_left_ = 0;
  dragging_ = false;
  finished_ = false;
  exit_code_ = kScriptOk;
}

void ScriptRunner::fail(int code, const std::string& message) {
  log::error(message);
  exit_code_ = code;
  finished_ = true;
}

namespace {
// A time in a script ends on the frame nearest to it (halves go on one more):
// less than half a frame left is no frame, however the frames' times add up.
bool time_left(double left, double dt) { return left >= dt * 0.5 - 1e-9; }
}  // namespace

bool ScriptRunner::step(SceneTree& tree, double dt) {
  if (finished_) return false;
  // A drag owns the whole step: one move per frame, and no further line is read until the release
  // has been pushed.
  if (dragging_) {
    drag_time_ += dt;
    // For a 0.5 s drag at dt 0.25, the first step has 0.25 left and moves to t = 0.5; the second
    // has 0 left, moves to t = 1 and releases. With a positive dt, a zero-length drag is last at
    // once, so the division by drag_total_ is never reached.
    bool last = !time_left(drag_total_ - drag_time_, dt);
    double t = last ? 1.0 : drag_time_ / drag_total_;
    Vec2 p = drag_from_ + (drag_to_ - drag_from_) * static_cast<float>(t);
    tree.push_touch(InputType::touch_drag, p);
    if (last) {
      tree.push_touch(InputType::touch_release, drag_to_);
      dragging_ = false;
    }
    return true;
  }
  if (time_left(wait_left_, dt)) {
    wait_left_ -= dt;
    return true;
  }
  // Drops the leftover fraction of a frame, which may be slightly positive or negative, so it does
  // not carry into the next wait.
  wait_left_ = 0;
  while (next_ < lines_.size()) {
    line_no_ = static_cast<int>(next_) + 1;
    const std::string& line = lines_[next_++];
    // A failed line or quit also answers true, so finished_ has to be checked after every line
    // that does not ask for a frame.
    if (!run_line(tree, line, dt)) return !finished_;
    if (finished_) return false;
  }
  finished_ = true;
  return false;
}

namespace {
std::string trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

// Finite numbers only: "nan" or "inf" in a script is a mistake, not a time.
bool parse_numbers(std::istringstream& in, double* out, int n) {
  for (int i = 0; i < n; ++i)
    if (!(in >> out[i]) || !std::isfinite(out[i])) return false;
  // Anything left after the expected numbers rejects the line, so "tap 1 2 3" is an error rather
  // than a tap at 1, 2.
  std::string extra;
  return !(in >> extra);
}

std::optional<InputType> touch_kind(const std::string& word) {
  if (word == "press") return InputType::touch_press;
  if (word == "move") return InputType::touch_drag;
  if (word == "release") return InputType::touch_release;
  return std::nullopt;
}
}  // namespace

bool ScriptRunner::node_point(SceneTree& tree, const std::string& path, Vec2* out) {
  auto missing = [&](const std::string& why) {
    fail(kScriptMissingNode,
         "script line " + std::to_string(line_no_) + ": node " + path + " " + why);
    return false;
  };
  Node* scene = tree.current_scene();
  Node* n = scene ? scene->get_node(path) : nullptr;
  if (!n) return missing("does not exist");
  if (!n->is_visible_in_tree()) return missing("is hidden");
  Control* c = as_control(n);
  // A lambda rather than a stored value: each container that scrolls can move the node, so the
  // next one out needs the rect as it is then.
  auto rect = [&] { return c ? c->global_rect() : Rect2(n->global_position(), {}); };
  // Scroll containers bring it into view, the innermost first.
  for (Node* a = n->parent(); a; a = a->parent())
    if (auto* holder = as_control(a)) holder->scroll_into_view(rect());
  // Computed after the scrolling, since the earlier position may be stale. A control is touched at
  // its centre, any other node at its origin.
  Vec2 p = c ? c->to_global(c->size() * 0.5f) : n->global_position();
  bool shown = Rect2({}, tree.screen_size()).contains(p);
  // Being inside the screen is not enough: the point must also lie within every ancestor that
  // clips its children. The walk stops at the first one that hides it.
  for (Node* a = n->parent(); a && shown; a = a->parent())
    if (auto* holder = as_control(a); holder && holder->clips_children())
      shown = holder->has_point(holder->to_local(p));
  if (!shown) return missing("target not on screen");
  *out = p;
  return true;
}

// Answers false when the command needs frames to pass before the next one.
bool ScriptRunner::run_line(SceneTree& tree, const std::string& raw, double dt) {
  std::string line = trim(raw);
  if (line.empty() || line[0] == '#') return true;
  std::istringstream in(line);
  std::string cmd;
  in >> cmd;
  // Returns nothing, so callers write "return bad(...), true": the comma operator records the
  // failure, then answers true so that step() sees finished_.
  auto bad = [&](const std::string& why) {
    fail(kScriptError, "script line " + std::to_string(line_no_) + ": " + why + ": " + line);
  };
  double v[5];
  if (cmd == "wait") {
    if (!parse_numbers(in, v, 1) || v[0] < 0) return bad("wait needs SECONDS"), true;
    if (!time_left(v[0], dt)) return true;
    // At dt 0.1, "wait 0.3" stores 0.2 and lets this frame run; the next two steps bring it down
    // to about 0, and the one after goes on, so three frames pass.
    wait_left_ = v[0] - dt;  // the frame about to run counts
    return false;
  }
  std::string finger_word;
  int finger = 0;
  if (cmd == "finger") {
    // Reading into cmd again replaces "finger" with the inner command, so the touch branch below
    // serves both forms. Without the prefix, finger stays 0.
    if (!(in >> finger >> cmd) || finger < 0 || finger > 9)
      return bad("finger needs N (0-9) and tap|press|move|release X Y"), true;
    finger_word = "finger " + std::to_string(finger) + " ";
  }
  if (cmd == "tap" || touch_kind(cmd)) {
    if (!parse_numbers(in, v, 2)) return bad(finger_word + cmd + " needs X Y"), true;
    Vec2 p{static_cast<float>(v[0]), static_cast<float>(v[1])};
    if (cmd == "tap") {
      tree.push_touch(InputType::touch_press, p, finger);
      tree.push_touch(InputType::touch_release, p, finger);
      return false;  // one frame so the tap is dispatched before what follows
    }
    tree.push_touch(*touch_kind(cmd), p, finger);
    return false;
  }
  // Reached when the word after the finger number is not a touch command, such as "finger 1 drag".
  if (!finger_word.empty()) return bad("finger needs tap|press|move|release"), true;
  if (cmd == "drag") {
    if (!parse_numbers(in, v, 5) || v[4] < 0) return bad("drag needs X1 Y1 X2 Y2 SECONDS"), true;
    drag_from_ = {static_cast<float>(v[0]), static_cast<float>(v[1])};
    drag_to_ = {static_cast<float>(v[2]), static_cast<float>(v[3])};
    drag_total_ = v[4];
    drag_time_ = 0;
    dragging_ = true;
    // Only the press goes out now; the moves begin with the next step(), so the press gets a frame
    // of its own.
    tree.push_touch(InputType::touch_press, drag_from_);
    return false;
  }
  if (cmd == "tap-node" || cmd == "press-node" || cmd == "release-node") {
    std::string path;
    // Takes the rest of the line rather than one word, so a path may contain spaces.
    std::getline(in, path);
    path = trim(path);
    if (path.empty()) return bad(cmd + " needs PATH"), true;
    Vec2 p;
    // node_point has already recorded the failure, with its own exit code.
    if (!node_point(tree, path, &p)) return true;
    // tap-node passes both tests and sends press and release in the same frame; the other two
    // commands each send one half.
    if (cmd != "release-node") tree.push_touch(InputType::touch_press, p);
    if (cmd != "press-node") tree.push_touch(InputType::touch_release, p);
    return false;
  }
  if (cmd == "key") {
    std::string name;
    in >> name;
    InputEvent e;
    e.type = InputType::key;
    e.pressed = true;
    if (name == "escape")
      e.key = Key::escape;
    else if (name == "enter")
      e.key = Key::enter;
    else if (name == "backspace")
      e.key = Key::backspace;
    else
      return bad("unknown key"), true;
    tree.push_input(e);
    e.pressed = false;
    tree.push_input(e);
    return false;
  }
  if (cmd == "text") {
    std::string t;
    std::getline(in, t);
    InputEvent e;
    e.type = InputType::text;
    // Blanks around the text are trimmed, so a script cannot enter leading or trailing spaces.
    e.text = trim(t);
    tree.push_input(e);
    return false;
  }
  if (cmd == "shot") {
    std::string file;
    in >> file;
    if (file.empty()) return bad("shot needs FILE.png"), true;
    std::string err = "screenshots need the SDL canvas";
    // The preset message is reported when no shot callback is set; a callback that fails can
    // replace it through the pointer.
    if (!shot_ || !shot_(file, &err)) {
      fail(kScriptShotFailed, "script line " + std::to_string(line_no_) + ": shot failed: " + err);
      return true;
    }
    log::info("script: wrote " + file);
    return true;
  }
  if (cmd == "dump") {
    std::string file;
    in >> file;
    if (file.empty()) return bad("dump needs FILE.json"), true;
    std::ofstream out(file, std::ios::binary);
    if (!out) return bad("cannot write " + file), true;
    tree.prepare_render();
    out << dump_tree(tree.root()).dump(1);
    log::info("script: wrote " + file);
    return true;
  }
  if (cmd == "quit") {
    // Leaves exit_code_ alone, so a script that quits ends with kScriptOk.
    finished_ = true;
    return true;
  }
  bad("unknown command \"" + cmd + "\"");
  return true;
}

namespace {
// Adds nodes depth first to one flat array, each parent before its children; the path entry is
// what tells where a node sits.
void dump_node(const Node* n, Json& out) {
  Json j = Json::object();
  j["path"] = n->path();
  j["type"] = n->type_name();
  j["visible"] = n->is_visible_in_tree();
  if (auto* c = as_control(n)) {
    Rect2 r = c->global_rect();
    j["rect"] = {r.pos.x, r.pos.y, r.size.x, r.size.y};
  } else {
    Vec2 p = n->global_position();
    j["position"] = {p.x, p.y};
  }
  n->describe(j);
  out.push_back(std::move(j));
  for (const Node* c : n->children()) dump_node(c, out);
}
}  // namespace

Json dump_tree(const Node* root) {
  Json out = Json::array();
  // A null root gives an empty array.
  if (root) dump_node(root, out);
  return out;
}

}  // namespace eng
