#include "engine/core/script.h"

#include <fstream>
#include <sstream>

#include "engine/core/control.h"
#include "engine/core/log.h"
#include "engine/core/tree.h"

namespace eng {

bool ScriptRunner::load_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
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
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines_.push_back(line);
  }
  next_ = 0;
}

void ScriptRunner::fail(int code, const std::string& message) {
  log::error(message);
  exit_code_ = code;
  finished_ = true;
}

bool ScriptRunner::step(SceneTree& tree, double dt) {
  if (finished_) return false;
  if (dragging_) {
    drag_time_ += dt;
    double t = drag_total_ > 0 ? std::min(1.0, drag_time_ / drag_total_) : 1.0;
    Vec2 p = drag_from_ + (drag_to_ - drag_from_) * static_cast<float>(t);
    tree.push_touch(InputType::touch_drag, p);
    if (t >= 1.0) {
      tree.push_touch(InputType::touch_release, drag_to_);
      dragging_ = false;
    }
    return true;
  }
  if (wait_left_ > 1e-9) {
    wait_left_ -= dt;
    return true;
  }
  while (next_ < lines_.size()) {
    line_no_ = static_cast<int>(next_) + 1;
    const std::string& line = lines_[next_++];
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

bool parse_floats(std::istringstream& in, float* out, int n) {
  for (int i = 0; i < n; ++i)
    if (!(in >> out[i])) return false;
  std::string extra;
  return !(in >> extra);
}
}  // namespace

// Answers false when the command needs frames to pass before the next one.
bool ScriptRunner::run_line(SceneTree& tree, const std::string& raw, double dt) {
  std::string line = trim(raw);
  if (line.empty() || line[0] == '#') return true;
  std::istringstream in(line);
  std::string cmd;
  in >> cmd;
  auto bad = [&](const std::string& why) {
    fail(kScriptError, "script line " + std::to_string(line_no_) + ": " + why + ": " + line);
  };
  float v[5];
  if (cmd == "wait") {
    if (!parse_floats(in, v, 1) || v[0] < 0) return bad("wait needs SECONDS"), true;
    wait_left_ = v[0];
    if (wait_left_ <= 1e-9) return true;
    wait_left_ -= dt;  // the frame about to run counts
    return false;
  }
  if (cmd == "tap" || cmd == "press" || cmd == "move" || cmd == "release") {
    if (!parse_floats(in, v, 2)) return bad(cmd + " needs X Y"), true;
    Vec2 p{v[0], v[1]};
    if (cmd == "tap") {
      tree.push_touch(InputType::touch_press, p);
      tree.push_touch(InputType::touch_release, p);
      return false;  // one frame so the tap is dispatched before what follows
    }
    tree.push_touch(cmd == "press"  ? InputType::touch_press
                    : cmd == "move" ? InputType::touch_drag
                                    : InputType::touch_release,
                    p);
    return false;
  }
  if (cmd == "drag") {
    if (!parse_floats(in, v, 5) || v[4] < 0) return bad("drag needs X1 Y1 X2 Y2 SECONDS"), true;
    drag_from_ = {v[0], v[1]};
    drag_to_ = {v[2], v[3]};
    drag_total_ = v[4];
    drag_time_ = 0;
    dragging_ = true;
    tree.push_touch(InputType::touch_press, drag_from_);
    return false;
  }
  if (cmd == "tap-node") {
    std::string path;
    std::getline(in, path);
    path = trim(path);
    if (path.empty()) return bad("tap-node needs PATH"), true;
    Node* scene = tree.current_scene();
    Node* n = scene ? scene->get_node(path) : nullptr;
    if (!n || !n->is_visible_in_tree()) {
      fail(kScriptMissingNode, "script line " + std::to_string(line_no_) + ": node " + path +
                                   (n ? " is hidden" : " does not exist"));
      return true;
    }
    Vec2 p = n->global_position();
    if (auto* c = as_control(n)) p = c->to_global(c->size() * 0.5f);
    tree.push_touch(InputType::touch_press, p);
    tree.push_touch(InputType::touch_release, p);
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
    e.text = trim(t);
    tree.push_input(e);
    return false;
  }
  if (cmd == "shot") {
    std::string file;
    in >> file;
    if (file.empty()) return bad("shot needs FILE.png"), true;
    std::string err = "screenshots need the SDL canvas";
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
    finished_ = true;
    return true;
  }
  bad("unknown command \"" + cmd + "\"");
  return true;
}

namespace {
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
  if (root) dump_node(root, out);
  return out;
}

}  // namespace eng
