// Containers place their visible Control children. Hidden children take no
// space; a child gets at least its combined minimum size, so one whose
// custom minimum height is animated to 0 collapses. Layout is deferred to
// the end of the frame and settles within that frame.
#pragma once

#include <vector>

#include "engine/core/canvas.h"
#include "engine/core/control.h"

namespace eng {

class Container : public Control {
 public:
  Container();
  const char* type_name() const override { return "Container"; }
  // Visible Control children, in order.
  std::vector<Control*> layout_children() const;
  // Runs the layout now instead of at the end of the frame.
  void layout_now() { sort_children(); }
  // Shrinks (or grows) to the content's natural size; containers only grow
  // by themselves.
  void reset_size() { set_size(combined_minimum_size()); }

  void sort_children() final;
  void child_visibility_changed() override;

 protected:
  // Place the children inside (0,0)-size.
  virtual void place_children() = 0;
  // Gives a child its rect; a child container is laid out at once, so a
  // deep tree settles in one pass instead of one frame round per level.
  void fit_child(Control* c, Rect2 r);

 private:
  Vec2 last_min_{-1, -1};
};

enum class BoxAlign : uint8_t { begin, center, end };

class BoxContainer : public Container {
 public:
  explicit BoxContainer(bool vertical);
  const char* type_name() const override { return vertical_ ? "VBoxContainer" : "HBoxContainer"; }
  bool vertical() const { return vertical_; }
  float separation() const { return separation_; }
  void set_separation(float s);
  BoxAlign alignment() const { return align_; }
  void set_alignment(BoxAlign a);
  Vec2 content_minimum_size() const override;
  bool set_property(std::string_view key, const Json& value) override;

 protected:
  void place_children() override;

 private:
  bool vertical_;
  float separation_ = 4;
  BoxAlign align_ = BoxAlign::begin;
};

class VBoxContainer : public BoxContainer {
 public:
  VBoxContainer() : BoxContainer(true) {}
};
class HBoxContainer : public BoxContainer {
 public:
  HBoxContainer() : BoxContainer(false) {}
};

// Cells in rows of `columns`; a column is as wide as its widest child and
// rows as tall as their tallest. Columns holding a child that expands
// horizontally share the spare width (rows likewise vertically); every
// child fills its cell.
class GridContainer : public Container {
 public:
  const char* type_name() const override { return "GridContainer"; }
  int columns() const { return columns_; }
  void set_columns(int c);
  float h_separation = 4, v_separation = 4;
  Vec2 content_minimum_size() const override;
  bool set_property(std::string_view key, const Json& value) override;

 protected:
  void place_children() override;

 private:
  void measure(std::vector<float>& cols, std::vector<float>& rows) const;
  int columns_ = 1;
};

class MarginContainer : public Container {
 public:
  const char* type_name() const override { return "MarginContainer"; }
  float margin_left = 0, margin_top = 0, margin_right = 0, margin_bottom = 0;
  void set_margins(float m);
  Vec2 content_minimum_size() const override;
  bool set_property(std::string_view key, const Json& value) override;

 protected:
  void place_children() override;
};

// Children at their minimum size, centred.
class CenterContainer : public Container {
 public:
  const char* type_name() const override { return "CenterContainer"; }
  Vec2 content_minimum_size() const override;

 protected:
  void place_children() override;
};

// A flat box whose children fill it inside the style's content margins; its
// minimum height comes from its content (e.g. a wrapped label).
class PanelContainer : public Container {
 public:
  PanelContainer();
  const char* type_name() const override { return "PanelContainer"; }
  StyleBox& style() { return style_; }
  const StyleBox& style() const { return style_; }
  void set_style(const StyleBox& s);
  Vec2 content_minimum_size() const override;
  void draw(Canvas& canvas) override;
  bool set_property(std::string_view key, const Json& value) override;

 protected:
  void place_children() override;

 private:
  StyleBox style_;
};

bool json_box_align(const Json& v, BoxAlign& out);

}  // namespace eng
