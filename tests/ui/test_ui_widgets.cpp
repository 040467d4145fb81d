// Text entry with IME, the modal dialog, frame animation, and the layouts
// that use every control.
#include <fstream>

#include "engine/core/layout.h"
#include "tests/ui/ui_fixture.h"

using namespace eng;
using namespace eng::test;

namespace {

// Records the on/off flag of each keyboard request and drops the rectangle. The hook is installed
// as a plain function pointer that carries no object, so the log has to be static, and it outlives
// a single test.
struct HookLog {
  static inline std::vector<bool> calls;
  static void hook(bool active, Rect2) { calls.push_back(active); }
};

// One LineEdit limited to 8 characters, with its change and submit signals logged in order. It
// starts without focus; a test that types into it must tap it first.
class EntryTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The log is static, so entries of an earlier test would otherwise show up in this one.
    HookLog::calls.clear();
    set_text_input_hook(&HookLog::hook);
    entry = add(std::make_unique<LineEdit>());
    entry->set_rect({100, 100, 420, 56});
    entry->set_max_length(8);
    entry->text_changed.connect([this](const std::string& t) { changes.push_back(t); });
    entry->text_submitted.connect([this](const std::string& t) { submitted.push_back(t); });
  }
  void TearDown() override {
    // The hook is global state; removing it keeps later tests from logging into HookLog.
    set_text_input_hook(nullptr);
    UiTest::TearDown();
  }
  void tap(Vec2 p) {
    finger(InputType::touch_press, p);
    finger(InputType::touch_release, p);
    step();
  }
  // Not owned: the tree took the unique_ptr in add(), and this pointer is valid as long as the
  // node stays there.
  LineEdit* entry = nullptr;
  std::vector<std::string> changes, submitted;
};

}  // namespace

TEST_F(EntryTest, LengthLimitCountsCodePointsAndNeverCutsComposition) {
  // The point lies inside the entry, which covers x 100 to 520 and y 100 to 156.
  tap({200, 120});
  ASSERT_TRUE(entry->has_focus());
  EXPECT_EQ(HookLog::calls, std::vector<bool>{true}) << "the platform keyboard opens";

  text(InputType::text, "矿洞深处");
  EXPECT_EQ(entry->length(), 4u);
  // Composing more than fits: shown whole, not counted, not cut.
  text(InputType::text_editing, "kuang dong shen chu");
  // Each editing event replaces the whole composition. These 6 characters plus the 4 committed
  // make 10, over the limit of 8, yet nothing is cut until the commit.
  text(InputType::text_editing, "矿洞深处矿洞");
  EXPECT_EQ(entry->composition(), "矿洞深处矿洞");
  EXPECT_EQ(entry->text(), "矿洞深处");
  // Keys belong to the IME while it composes.
  key(Key::backspace);
  key(Key::enter);
  EXPECT_EQ(entry->text(), "矿洞深处");
  EXPECT_TRUE(submitted.empty());
  // The commit is cut to the limit in characters (24 bytes, not 8).
  text(InputType::text, "矿洞深处矿洞");
  // 4 committed characters leave room for 4 of the 6 new ones; the last two are dropped.
  EXPECT_EQ(entry->text(), "矿洞深处矿洞深处");
  EXPECT_TRUE(entry->composition().empty());
  // The entry is full, so this commit inserts nothing and must not fire text_changed either.
  text(InputType::text, "多");
  EXPECT_EQ(entry->text(), "矿洞深处矿洞深处");
  EXPECT_EQ(changes, (std::vector<std::string>{"矿洞深处", "矿洞深处矿洞深处"}))
      << "nothing changed, no event";

  // Backspace takes a whole character, three bytes here, never a single byte: 8 characters become
  // 7.
  key(Key::backspace);
  EXPECT_EQ(entry->text(), "矿洞深处矿洞深");
  // Home puts the caret at the start, so Delete removes the first character and leaves 6.
  key(Key::home);
  key(Key::del);
  EXPECT_EQ(entry->text(), "洞深处矿洞深");
  key(Key::a, true);
  text(InputType::text, "ab");
  EXPECT_EQ(entry->text(), "ab") << "typing replaces the selection";
  key(Key::enter);
  // A single submission: the Enter pressed during composition left no trace here.
  EXPECT_EQ(submitted, std::vector<std::string>{"ab"});

  // A tap elsewhere ends the entry and closes the keyboard.
  tap({600, 900});
  EXPECT_FALSE(entry->has_focus());
  // Exactly two calls over the whole entry: neither typing nor composing asks for the keyboard
  // again.
  EXPECT_EQ(HookLog::calls, (std::vector<bool>{true, false}));
}

TEST_F(EntryTest, SetTextIsCutAndSilent) {
  // Ten characters are cut to eight: the limit holds for text set in code as well as for typed
  // text.
  entry->set_text("一二三四五六七八九十");
  EXPECT_EQ(entry->text(), "一二三四五六七八");
  entry->clear();
  EXPECT_EQ(entry->text(), "");
  EXPECT_EQ(changes, std::vector<std::string>{""}) << "clear reports, set_text does not";
  // This test never taps the entry, so it has no focus and the text has nowhere to go.
  text(InputType::text, "无焦点");
  EXPECT_EQ(entry->text(), "") << "text goes to the focused entry only";
}

namespace {

// A full-screen probe lies under an open confirmation dialog that holds a LineEdit. The probe
// shows which touches get past the dialog, and the two counters show how it was answered.
class DialogTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    screen = add(std::make_unique<Probe>(Rect2{0, 0, 720, 1280}, MouseFilter::stop));
    screen->set_process_unhandled_input(true);
    auto d = std::make_unique<ConfirmationDialog>();
    d->set_title("开发者");
    d->set_text("请输入口令");
    d->set_ok_text("确定");
    d->set_cancel_text("算了");
    dialog = add(std::move(d));
    // The cast is sound because the object handed in on this same line is a LineEdit. The content
    // goes in before popup(), which gives it the focus.
    entry = static_cast<LineEdit*>(dialog->add_content(std::make_unique<LineEdit>()));
    dialog->confirmed.connect([this] { ++confirms; });
    dialog->canceled.connect([this] { ++cancels; });
    dialog->popup();
    step();
  }
  Vec2 centre(Control* c) { return c->global_rect().center(); }
  void tap(Vec2 p) {
    finger(InputType::touch_press, p);
    finger(InputType::touch_release, p);
    step();
  }
  Probe* screen = nullptr;
  ConfirmationDialog* dialog = nullptr;
  LineEdit* entry = nullptr;
  int confirms = 0, cancels = 0;
};

// Sees keys the GUI left unhandled.
struct KeyCatcher : Node {
  int keys = 0;
  KeyCatcher() { set_process_unhandled_input(true); }
  // Counts the key but returns false, so it does not consume the event and leaves the handling of
  // input unchanged.
  bool unhandled_input(const InputEvent& e) override {
    if (e.type == InputType::key) ++keys;
    return false;
  }
};

}  // namespace

TEST_F(DialogTest, OkDoesNotCloseAndTheBlockerStopsInput) {
  Rect2 popup = dialog->popup_panel()->global_rect();
  EXPECT_EQ(popup.size.x, 520.f);
  EXPECT_GE(popup.size.y, 240.f);
  // Centred on a screen 720 wide: 520 px of popup reach from x = 100 to x = 620.
  EXPECT_FLOAT_EQ(popup.center().x, 360.f);
  EXPECT_TRUE(entry->has_focus()) << "popup focuses the entry";

  // OK merely emits confirmed; closing is up to the handler, and the one here just counts.
  tap(centre(dialog->ok_button()));
  EXPECT_EQ(confirms, 1);
  EXPECT_TRUE(dialog->is_open()) << "a wrong passphrase keeps it open";
  // This is outside the popup. It must neither reach the screen below nor count as a cancel:
  // cancels is 1 further down, after the cancel button alone.
  tap({50, 50});
  EXPECT_TRUE(screen->seen.empty()) << "nothing below a modal dialog is touched";

  // The message may change while open; the popup grows to fit and stays centred.
  float h = popup.size.y;
  dialog->set_text("口令不对。\n再试一次，或者点算了。\n第三行\n第四行");
  // The new size is read after a frame, once the layout has taken in the longer text.
  step();
  Rect2 grown = dialog->popup_panel()->global_rect();
  EXPECT_GT(grown.size.y, h);
  // Half of the 1280 px screen height; one pixel is allowed for rounding.
  EXPECT_NEAR(grown.center().y, 640.f, 1.f);

  tap(centre(dialog->cancel_button()));
  EXPECT_EQ(cancels, 1);
  EXPECT_FALSE(dialog->is_open());
  tap({50, 50});
  EXPECT_FALSE(screen->seen.empty()) << "closed: the screen gets input again";
}

TEST_F(DialogTest, EscapeCancelsAndIsConsumedEnterConfirms) {
  auto* catcher = add(std::make_unique<KeyCatcher>(), tree.root());
  // The catcher is placed ahead of the dialog among the root's children. Its count shows the keys
  // that the dialog did not consume.
  tree.root()->move_child(catcher, 0);
  // The entry's submit raises the same counter as the dialog's confirmed signal, so one Enter that
  // reaches both adds 2.
  entry->text_submitted.connect([this](const std::string&) { ++confirms; });
  text(InputType::text, "口令");
  key(Key::enter);
  EXPECT_EQ(confirms, 2) << "the entry submits, then the dialog confirms";
  EXPECT_TRUE(dialog->is_open());

  // An IME picking a candidate with Enter or dropping it with Escape is not
  // an answer to the dialog.
  text(InputType::text_editing, "mi");
  key(Key::enter);
  key(Key::escape);
  EXPECT_EQ(confirms, 2);
  EXPECT_EQ(cancels, 0);
  // Committing text ends the composition, so the next Escape is an answer to the dialog again.
  text(InputType::text, "码");

  key(Key::escape);
  EXPECT_EQ(cancels, 1);
  EXPECT_FALSE(dialog->is_open());
  EXPECT_EQ(catcher->keys, 0) << "Escape and Enter were consumed";
  key(Key::escape);
  EXPECT_EQ(cancels, 1) << "a closed dialog ignores keys";
  // The one key counted is the Escape sent after closing; the earlier ones were all consumed.
  EXPECT_EQ(catcher->keys, 1);
}

namespace {

// Builds a strip of opaque white 16 x 16 cells side by side, four bytes per pixel: 8 cells give
// 128 x 16 pixels, 8192 bytes. The tests look at regions and texture identity, so the picture
// itself does not matter.
TextureRef sheet(int cells, const char* name) {
  Image img;
  img.width = 16 * cells;
  img.height = 16;
  img.pixels.assign(static_cast<size_t>(img.width * img.height * 4), 255);
  return Texture::from_image(name, std::move(img));
}

// The two entries cover both ways to write frames: [0, 3] is a range of four cells, while [4, 6,
// 5] is a list played in that order. Cell 6 is the highest used, so the sheet needs at least 7
// cells.
std::shared_ptr<SpriteFrames> frames_for(const TextureRef& tex) {
  Json anims = Json::parse(R"({
    "idle": {"frames": [0, 3], "fps": 4, "loop": true, "frame_size": [16, 16]},
    "hit":  {"frames": [4, 6, 5], "fps": 10, "loop": false, "frame_size": [16, 16]}
  })");
  return std::make_shared<SpriteFrames>(SpriteFrames::from_sheet(tex, anims));
}

}  // namespace

TEST_F(UiTest, AnimatedSpritePlayRestartFinished) {
  auto* s = add(std::make_unique<AnimatedSprite>());
  s->set_frames(frames_for(sheet(8, "test-sheet")));
  int finished = 0;
  s->finished.connect([&] { ++finished; });

  s->play("idle");
  EXPECT_EQ(s->frame_count(), 4);
  tree.advance(0.5);  // 4 fps: frame 2
  EXPECT_EQ(s->frame(), 2);
  s->play("idle");
  EXPECT_EQ(s->frame(), 2) << "playing the same one does not restart";
  tree.advance(0.5);
  // One second in all at 4 fps is 4 frames, which wraps round to frame 0. A loop never reports
  // finished.
  EXPECT_EQ(s->frame(), 0) << "looped";
  EXPECT_EQ(finished, 0);

  s->play("hit");
  EXPECT_EQ(s->frame(), 0);
  // 3 frames at 10 fps.
  EXPECT_DOUBLE_EQ(s->animation_length(), 0.3);
  EXPECT_EQ(s->drawn_rect(), (Rect2{-8, -8, 16, 16})) << "centred";
  // 0.15 s * 10 fps = 1.5, so frame 1 is showing. The next 0.2 s brings the total to 0.35, past
  // the 0.3 s length.
  tree.advance(0.15);
  EXPECT_EQ(s->frame(), 1);
  tree.advance(0.2);
  EXPECT_EQ(finished, 1) << "after count / fps seconds";
  EXPECT_FALSE(s->is_playing());
  EXPECT_EQ(s->frame(), 2) << "a one-shot rests on its last frame";
  // More time after the end must not report finished a second time.
  tree.advance(1);
  EXPECT_EQ(finished, 1);

  s->play("hit");
  EXPECT_EQ(s->frame(), 0) << "a finished one-shot played again starts over";
  tree.advance(0.15);
  // Unlike play() with the running animation's name, restart() goes back to frame 0 in the middle.
  s->restart();
  EXPECT_EQ(s->frame(), 0);
  s->speed_scale = 2;
  // At double speed the 0.3 s animation takes 0.15 s, so 0.16 s is just enough to finish it.
  tree.advance(0.16);
  EXPECT_EQ(finished, 2);
}

TEST_F(UiTest, SpriteFramesFromTheAnimationFileAndSheetSwap) {
  set_data_root(KD_SOURCE_DIR);
  const char* file = "游戏布局/动画帧.json";
  const char* green = "游戏图片/UI图片/绿恐龙.png";
  // The test reads real project data, and without those files it is skipped rather than failed.
  if (!std::ifstream(data_path(file)) || !std::ifstream(data_path(green)))
    GTEST_SKIP() << "animation data not generated yet";
  auto frames = SpriteFrames::load(file, green);
  ASSERT_TRUE(frames->has("走路"));
  const SpriteAnimation* walk = frames->find("走路");
  ASSERT_EQ(walk->frames.size(), 8u) << "[first, last] is a range";
  // Cells are 24 px wide, so the eighth frame starts at x = 168.
  EXPECT_EQ(walk->frames[7].region, (Rect2{7 * 24, 0, 24, 24}));
  const SpriteAnimation* idle = frames->find("偷懒");
  ASSERT_EQ(idle->frames.size(), 4u) << "a longer list is a list";
  // The third entry of the list points at cell 8, x = 192: the numbers are taken as written, not
  // counted up from the first.
  EXPECT_EQ(idle->frames[2].region.pos.x, 8 * 24.f);

  TextureRef red = sheet(24, "red-twin");
  // The copy keeps the regions and changes the texture; the shared frames it came from stay as
  // they were.
  SpriteFrames twin = frames->with_texture(red);
  const SpriteAnimation* twin_walk = twin.find("走路");
  EXPECT_EQ(twin_walk->frames[7].texture, red);
  EXPECT_EQ(twin_walk->frames[7].region, walk->frames[7].region);
  EXPECT_NE(walk->frames[7].texture, red) << "the original keeps its sheet";
  // front() on an empty vector would be undefined, but the macro evaluates the streamed message
  // only when the check fails, and then there is a warning to show.
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(UiTest, GalleryLayoutUsesEveryControlWithoutWarnings) {
  set_data_root(KD_SOURCE_DIR);
  // The types have to be registered before the layout is instanced, because it creates its nodes
  // by type name.
  register_ui_types();
  auto gallery = instance_layout("游戏布局/控件展示");
  ASSERT_TRUE(gallery);
  // Warnings that mention the picture folder are let through; every other one becomes a failure of
  // its own, so a single run lists them all.
  for (auto& w : warnings)
    if (w.find("游戏图片") == std::string::npos) ADD_FAILURE() << w;
  std::set<std::string> types;
  std::function<void(Node*)> walk = [&](Node* n) {
    types.insert(n->type_name());
    for (Node* c : n->children()) walk(c);
  };
  // The walk comes before the gallery is moved into the tree, which leaves this pointer empty.
  walk(gallery.get());
  for (const char* t : {"Label",         "ColorRect",       "TextureRect",     "NinePatchRect",
                        "Panel",         "PanelContainer",  "VBoxContainer",   "HBoxContainer",
                        "GridContainer", "MarginContainer", "CenterContainer", "ScrollContainer",
                        "Button",        "TextureButton",   "HSlider",         "SpinBox",
                        "OptionButton",  "ItemList",        "LineEdit",        "ConfirmationDialog",
                        "ClipFrame",     "AnimatedSprite",  "Sprite",          "CustomDraw",
                        "Line2D"})
    EXPECT_TRUE(types.count(t)) << t << " missing from the gallery";

  // It lays out and draws.
  add(std::move(gallery));
  step(2);
  RecordingCanvas canvas;
  tree.render(canvas);
  // Lower bounds, not exact counts, so controls can be added to the gallery without touching the
  // test.
  EXPECT_GT(canvas.count(DrawOp::text), 30u);
  EXPECT_GT(canvas.count(DrawOp::style_box), 10u);
}
