// SDL events to engine events: positions through the letterbox, and the
// emulated flag that keeps one physical touch from acting twice.
#include <gtest/gtest.h>

#include "engine/sdl/input_translate.h"

namespace eng {
namespace {

// Builds a button event with the rest of it zeroed. Here which tells a real mouse (0) from the
// copy SDL makes of a touch (SDL_TOUCH_MOUSEID), and that difference decides the emulated flag. x
// and y are window points, not logical pixels.
SDL_Event mouse_button(bool down, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// state is the mask of buttons held during the move, not a button number: with SDL_BUTTON_LMASK a
// mouse motion also yields a touch_drag, with 0 it stays a plain hover.
SDL_Event motion(int x, int y, int dx, int dy, Uint32 state, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = dx;
  e.motion.yrel = dy;
  e.motion.state = state;
  return e;
}

// x and y are fractions of the window from 0 to 1, unlike the window points of the mouse helpers.
// dx and dy stay zero, so a test of relative motion must set them itself.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// 540 by 960 is exactly 9:16, so there are no bars and one window point is 720 / 540 = 4/3 logical
// pixels on both axes. The expected positions below rest on that ratio.
const ViewMapping kPhone = ViewMapping::for_window({540, 960});

TEST(BackgroundChange, MinimisingOrLeavingTheAppPausesAndComingBackResumes) {
  auto window = [](Uint8 ev) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = ev;
    return e;
  };
  auto app = [](Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
  };
  // away has three answers: true for going away, false for coming back, and empty for an event
  // that says nothing about it. Losing focus or moving the window must stay empty, not false, or
  // it would read as a return.
  struct Case {
    SDL_Event e;
    std::optional<bool> away;
  } cases[] = {
      {window(SDL_WINDOWEVENT_MINIMIZED), true},
      {window(SDL_WINDOWEVENT_HIDDEN), true},
      {window(SDL_WINDOWEVENT_RESTORED), false},
      {window(SDL_WINDOWEVENT_SHOWN), false},
      {window(SDL_WINDOWEVENT_FOCUS_LOST), {}},
      {window(SDL_WINDOWEVENT_MOVED), {}},
      {app(SDL_APP_WILLENTERBACKGROUND), true},
      {app(SDL_APP_DIDENTERFOREGROUND), false},
      {mouse_button(true, 1, 1), {}},
  };
  // The row number, counted from 0, is printed on failure because the rows carry no name.
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(background_change(cases[i].e), cases[i].away) << i;
}

TEST(ViewMapping, LogicalScreenIs720WideAndLetterboxedPast9By16) {
  EXPECT_EQ(kPhone.logical_size, Vec2(720, 1280));
  // A window taller than 9:16 gets a longer logical screen instead of bars: 1200 * 720 / 600 =
  // 1440.
  EXPECT_EQ(ViewMapping::for_window({600, 1200}).logical_size, Vec2(720, 1440));
  // A window wider than 9:16 keeps 720 by 1280 and is fitted by height: the scale is 1080 / 1280 =
  // 0.84375, the picture is 607.5 points wide, and each side bar takes 656.25.
  ViewMapping wide = ViewMapping::for_window({1920, 1080});
  EXPECT_EQ(wide.logical_size, Vec2(720, 1280));
  // The middle of the window is the middle of the logical screen.
  Vec2 mid = wide.to_logical({960, 540});
  EXPECT_NEAR(mid.x, 360, 0.01);
  EXPECT_NEAR(mid.y, 640, 0.01);
  // (100 - 656.25) / 0.84375 is about -659. Positions in a bar are not clamped to the edge, so a
  // click there cannot land on something drawn at x = 0.
  EXPECT_LT(wide.to_logical({100, 540}).x, 0) << "a click in the left bar is off screen";
}

// The events go in order through one translator, and expected lists the outputs of all of them
// joined together, so both their order and their number count.
struct PointerCase {
  const char* name;
  std::vector<SDL_Event> events;
  // Per output event: type, emulated.
  std::vector<std::pair<InputType, bool>> expected;
};

class EmulatedFlag : public ::testing::TestWithParam<PointerCase> {};

// One translator serves the whole sequence, so what a press leaves behind is there for the motion
// and release after it. An event that yields nothing adds no entry, which is how the hover and
// right button rows show that no touch was made.
TEST_P(EmulatedFlag, EachPhysicalPointerGivesOneRealAndOneEmulatedStream) {
  InputTranslator t(kPhone);
  std::vector<std::pair<InputType, bool>> got;
  for (const SDL_Event& e : GetParam().events)
    for (const InputEvent& ev : t.translate(e)) got.emplace_back(ev.type, ev.emulated);
  EXPECT_EQ(got, GetParam().expected) << GetParam().name;
}

using IT = InputType;
// A mouse click turns three events into six, each real one directly followed by its emulated
// touch. A phone tap stays at six for six, since SDL already sends the mouse copy and only the
// flag is added. Tests are named by index because gtest allows no spaces or punctuation in
// parameter names.
INSTANTIATE_TEST_SUITE_P(
    Cases, EmulatedFlag,
    ::testing::Values(
        PointerCase{"desktop click: real mouse, emulated touch",
                    {mouse_button(true, 10, 10), motion(20, 10, 10, 0, SDL_BUTTON_LMASK),
                     mouse_button(false, 20, 10)},
                    {{IT::mouse_button, false},
                     {IT::touch_press, true},
                     {IT::mouse_motion, false},
                     {IT::touch_drag, true},
                     {IT::mouse_button, false},
                     {IT::touch_release, true}}},
        PointerCase{"hover without a button makes no touch",
                    {motion(20, 10, 1, 0, 0)},
                    {{IT::mouse_motion, false}}},
        PointerCase{"right button makes no touch",
                    {mouse_button(true, 10, 10, 0, SDL_BUTTON_RIGHT),
                     mouse_button(false, 10, 10, 0, SDL_BUTTON_RIGHT)},
                    {{IT::mouse_button, false}, {IT::mouse_button, false}}},
        PointerCase{
            "phone tap: real touch, SDL's mouse copy flagged",
            {finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), mouse_button(true, 270, 480, SDL_TOUCH_MOUSEID),
             finger(SDL_FINGERMOTION, 7, 0.6f, 0.5f),
             motion(324, 480, 54, 0, SDL_BUTTON_LMASK, SDL_TOUCH_MOUSEID),
             finger(SDL_FINGERUP, 7, 0.6f, 0.5f), mouse_button(false, 324, 480, SDL_TOUCH_MOUSEID)},
            {{IT::touch_press, false},
             {IT::mouse_button, true},
             {IT::touch_drag, false},
             {IT::mouse_motion, true},
             {IT::touch_release, false},
             {IT::mouse_button, true}}},
        PointerCase{"SDL's own mouse-to-touch copies are dropped (ours replace them)",
                    {finger(SDL_FINGERDOWN, 0, 0.1f, 0.1f, SDL_MOUSE_TOUCHID)},
                    {}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(InputTranslator, TouchIsNormalisedToLogicalPixelsWithRelativeMotion) {
  InputTranslator t(kPhone);
  auto down = t.translate(finger(SDL_FINGERDOWN, 42, 0.5f, 0.25f));
  ASSERT_EQ(down.size(), 1u);
  // Fractions scale by the logical size: 0.5 * 720 = 360 and 0.25 * 1280 = 320.
  EXPECT_NEAR(down[0].position.x, 360, 0.01);
  EXPECT_NEAR(down[0].position.y, 320, 0.01);
  SDL_Event mv = finger(SDL_FINGERMOTION, 42, 0.6f, 0.25f);
  // SDL gives the finger's movement as a fraction too, so 0.1 becomes 0.1 * 720 = 72 logical
  // pixels, while the position moves to 0.6 * 720 = 432.
  mv.tfinger.dx = 0.1f;
  auto drag = t.translate(mv);
  ASSERT_EQ(drag.size(), 1u);
  EXPECT_NEAR(drag[0].relative.x, 72, 0.01);
  EXPECT_NEAR(drag[0].position.x, 432, 0.01);
  // Mouse in window points through the same mapping.
  auto click = t.translate(mouse_button(true, 270, 480));
  // Only the first output is looked at: a left press also gives an emulated touch after the real
  // mouse event.
  EXPECT_NEAR(click[0].position.x, 360, 0.01);
  EXPECT_NEAR(click[0].position.y, 640, 0.01);
  EXPECT_EQ(click[0].button, MouseButton::left);
  // SDL's button event has no mask of held buttons, so the translator has to supply one; the left
  // button is the lowest bit, hence 1.
  EXPECT_EQ(click[0].button_mask, 1u);
}

// SDL's finger ids are arbitrary numbers, while the engine's index is a small slot kept from press
// to release. One translator must see every event here, because the slots live in it.
TEST(InputTranslator, FingersGetTheLowestFreeIndexInTheOrderTheyWentDown) {
  InputTranslator t(kPhone);
  EXPECT_EQ(t.translate(finger(SDL_FINGERDOWN, 100, 0.1f, 0.1f))[0].index, 0);
  EXPECT_EQ(t.translate(finger(SDL_FINGERDOWN, 200, 0.2f, 0.1f))[0].index, 1);
  EXPECT_EQ(t.translate(finger(SDL_FINGERMOTION, 200, 0.3f, 0.1f))[0].index, 1);
  // The release still reports slot 0; the slot becomes free only for the next press.
  EXPECT_EQ(t.translate(finger(SDL_FINGERUP, 100, 0.1f, 0.1f))[0].index, 0);
  // Finger 300 takes the freed slot 0, not 2, and finger 200 keeps slot 1 although a lower one was
  // free for a while.
  EXPECT_EQ(t.translate(finger(SDL_FINGERDOWN, 300, 0.1f, 0.1f))[0].index, 0);
  EXPECT_EQ(t.translate(finger(SDL_FINGERUP, 200, 0.3f, 0.1f))[0].index, 1);
}

TEST(InputTranslator, WheelStepsCarryThePointerPositionAndDirection) {
  InputTranslator t(kPhone);
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  // Two notches come out as two events of one step each, not one event with wheel 2.
  e.wheel.y = 2;
  e.wheel.preciseY = 2;
  e.wheel.mouseX = 270;
  e.wheel.mouseY = 240;
  auto up = t.translate(e);
  ASSERT_EQ(up.size(), 2u);
  EXPECT_EQ(up[0].type, InputType::mouse_wheel);
  EXPECT_EQ(up[0].wheel, 1);
  // The wheel event's own mouse position goes through the mapping: 240 * 4/3 = 320.
  EXPECT_NEAR(up[0].position.y, 320, 0.01);
  // Flipped means SDL reports the opposite sign, so y = 1 has to come out as -1.
  e.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  e.wheel.y = 1;
  e.wheel.preciseY = 1;
  auto flipped = t.translate(e);
  ASSERT_EQ(flipped.size(), 1u);
  EXPECT_EQ(flipped[0].wheel, -1);
  // Touchpad fractions add up to whole steps.
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  // With y at 0 only preciseY can produce a step: the first 0.5 is held back, the second completes
  // 1. The earlier amounts were whole, so no remainder is left over to disturb the sum.
  e.wheel.y = 0;
  e.wheel.preciseY = 0.5f;
  EXPECT_TRUE(t.translate(e).empty());
  EXPECT_EQ(t.translate(e).size(), 1u);
}

TEST(InputTranslator, KeysTextAndCompositionGestureIgnored) {
  InputTranslator t(kPhone);
  SDL_Event k{};
  k.type = SDL_KEYDOWN;
  k.key.keysym.sym = SDLK_a;
  k.key.keysym.mod = KMOD_LCTRL;
  auto a = t.translate(k);
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0].key, Key::a);
  EXPECT_TRUE(a[0].ctrl);
  EXPECT_TRUE(a[0].pressed);
  // k is reused as a key release with the modifiers cleared. Both Enter keys must map to the same
  // Key. Only the first row spells out std::pair; the others take their type from it.
  for (auto [sym, key] : {std::pair{SDLK_ESCAPE, Key::escape},
                          {SDLK_RETURN, Key::enter},
                          {SDLK_KP_ENTER, Key::enter},
                          {SDLK_F11, Key::f11},
                          {SDLK_BACKSPACE, Key::backspace},
                          {SDLK_DELETE, Key::del},
                          {SDLK_HOME, Key::home},
                          {SDLK_END, Key::end},
                          {SDLK_LEFT, Key::left},
                          {SDLK_RIGHT, Key::right}}) {
    k.key.keysym.sym = sym;
    k.key.keysym.mod = 0;
    k.type = SDL_KEYUP;
    auto ev = t.translate(k);
    ASSERT_EQ(ev.size(), 1u);
    EXPECT_EQ(ev[0].key, key);
    EXPECT_FALSE(ev[0].pressed);
  }
  // A key the engine has no use for gives no event at all. k is still a release here, left so by
  // the loop.
  k.key.keysym.sym = SDLK_q;
  EXPECT_TRUE(t.translate(k).empty());

  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // The text lives in a fixed array inside the event, so the copy is bounded by the array's size
  // and always ends in a zero.
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "矿洞");
  auto committed = t.translate(text);
  ASSERT_EQ(committed.size(), 1u);
  EXPECT_EQ(committed[0].type, InputType::text);
  EXPECT_EQ(committed[0].text, "矿洞");

  SDL_Event edit{};
  edit.type = SDL_TEXTEDITING;
  std::snprintf(edit.edit.text, sizeof edit.edit.text, "%s", "kuang");
  // The cursor inside the unfinished text is passed on as it is; 3 falls after "kua".
  edit.edit.start = 3;
  auto composing = t.translate(edit);
  ASSERT_EQ(composing.size(), 1u);
  EXPECT_EQ(composing[0].type, InputType::text_editing);
  EXPECT_EQ(composing[0].text, "kuang");
  EXPECT_EQ(composing[0].cursor, 3);

  SDL_Event gesture{};
  gesture.type = SDL_MULTIGESTURE;
  // A nonzero distance makes this a real pinch, so the empty result is not just due to a gesture
  // without movement.
  gesture.mgesture.dDist = 0.2f;
  EXPECT_TRUE(t.translate(gesture).empty()) << "pinch from touches is the game's own";
}

}  // namespace
}  // namespace eng
