// Scripts count the time of the frames they are given: a window's real
// frames (any rate) or the virtual 1/60 s of headless runs.
#include <gtest/gtest.h>

#include "engine/core/clock.h"
#include "engine/core/script.h"
#include "engine/core/tree.h"

using namespace eng;

TEST(Script, WaitsTheTimeOfTheFramesItIsGiven) {
  clock::use_virtual(true);
  struct Case {
    double dt;
    const char* script;
    int frames;  // frames run before the script ends
  };
  const Case cases[] = {
      {1.0 / 60, "wait 1\nquit\n", 60},
      {1.0 / 290, "wait 1\nquit\n", 290},  // a window without vsync
      {0.1, "wait 1\nquit\n", 10},
      {0.1, "wait 0.25\nwait 0.25\nquit\n", 6},  // each wait rounds up to whole frames
      {1.0 / 60, "wait 0\nquit\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    SceneTree tree;
    ScriptRunner script;
    script.load_text(c.script);
    int frames = 0;
    while (script.step(tree, c.dt) && !tree.quit_requested()) {
      tree.frame(c.dt);
      ++frames;
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(script.exit_code(), kScriptOk);
  }
}

TEST(Script, DragsFollowTheFramesTime) {
  clock::use_virtual(true);
  SceneTree tree;
  ScriptRunner script;
  script.load_text("drag 0 0 100 0 1\nquit\n");
  int frames = 0;
  while (script.step(tree, 0.25) && !tree.quit_requested()) {
    tree.frame(0.25);
    ++frames;
  }
  // The press, then four moves a quarter of the way each, the last with the release.
  EXPECT_EQ(frames, 5);
}
