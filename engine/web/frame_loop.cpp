// The browser's frame loop: frames come from the page's animation clock
// (requestAnimationFrame), and the save folder, kept in memory, is copied to
// IndexedDB after every frame in which a durable write finished. Hiding or
// closing the page writes the last save first.
#include "engine/sdl/frame_loop.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/services/durable.h"

namespace eng {

FrameLoop g_loop;

namespace {

uint64_t g_synced_writes = 0;
bool g_running = false;

// One copy to IndexedDB at a time; a write meanwhile asks for one more
// when it ends, so the last state always gets there. Each copy's outcome
// goes to the game as a save's would (kd_storage_copied). A storage over its
// quota may never answer at all: a copy still unanswered after a while
// counts as failed, and the copy a write asked for meanwhile starts then.
// clang-format off
EM_JS(void, kd_persist_saves, (), {
  // The stored folder was not read at start (pre.js): this page plays a new
  // game, and copying it would replace the save IndexedDB still holds.
  if (Module.kdLoadFailed) {
    Module._kd_storage_copied(4);
    return;
  }
  if (Module.kdSyncing) {
    Module.kdSyncAgain = true;
    return;
  }
  const kind = (err) => {
    if (!err) return 0;
    const name = err.name || "";
    if (name === "QuotaExceededError") return 1;
    // No IndexedDB at all (a private window, storage switched off).
    if (typeof err === "string" || name === "SecurityError" || name === "InvalidStateError" ||
        name === "NotAllowedError")
      return 2;
    return 3;
  };
  const copy = () => {
    Module.kdSyncing = true;
    const id = Module.kdSyncId = (Module.kdSyncId || 0) + 1;
    const late = setTimeout(() => {
      if (Module.kdSyncId !== id) return;
      Module.kdSyncId++;  // an answer that still comes is no news
      console.warn("saves not copied to IndexedDB: no answer in 8 s");
      Module.kdSyncFailed = true;
      Module._kd_storage_copied(3);
      // A write that came meanwhile is not left waiting for the next one.
      if (Module.kdSyncAgain) {
        Module.kdSyncAgain = false;
        copy();
        return;
      }
      Module.kdSyncing = false;
    }, 8000);
    FS.syncfs(false, (err) => {
      clearTimeout(late);
      if (Module.kdSyncId !== id) return;
      if (err) console.warn("saves not copied to IndexedDB: " + (err.name || "") + " " + (err.message || err));
      // A connection closed under the page (storage cleared, a phone
      // browser closing it in the background) is opened afresh next time.
      if (err && err.name === "InvalidStateError" && IDBFS.dbs) delete IDBFS.dbs["/save"];
      Module.kdSyncFailed = !!err;
      Module.kdSyncs = (Module.kdSyncs || 0) + 1;
      Module._kd_storage_copied(kind(err));
      if (Module.kdSyncAgain) {
        Module.kdSyncAgain = false;
        copy();
        return;
      }
      Module.kdSyncing = false;
    });
  };
  copy();
});
// clang-format on

EM_JS(void, kd_frames_ended, (), { Module.kdEnded = true; });

void persist_if_written() {
  uint64_t n = files::durable_writes_done();
  if (n == g_synced_writes) return;
  g_synced_writes = n;
  kd_persist_saves();
}

void leave() {
  if (g_loop.leave) g_loop.leave();
  persist_if_written();
}

void step() {
  if (!g_running) return;
  if (!g_loop.frame(clock::monotonic_seconds())) {
    g_running = false;
    emscripten_cancel_main_loop();
    leave();
    kd_frames_ended();
    return;
  }
  persist_if_written();
}

EM_BOOL on_visibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  if (e->hidden && g_running) leave();
  return EM_FALSE;
}

const char* on_unload(int, const void*, void*) {
  if (g_running) leave();
  return nullptr;  // no "leave this page?" question
}

}  // namespace

void run_frame_loop(FrameLoop loop) {
  g_loop = std::move(loop);
  g_running = true;
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, on_visibility);
  emscripten_set_beforeunload_callback(nullptr, on_unload);
  // Never returns: main's locals (the tree, the platform) stay alive for
  // the frames to come.
  emscripten_set_main_loop(step, 0, 1);
}

}  // namespace eng

// A copy of the save folder to IndexedDB ended: 0 copied, 1 the storage is
// full, 2 refused, 3 failed otherwise, 4 held back as the folder was not read.
extern "C" EMSCRIPTEN_KEEPALIVE void kd_storage_copied(int outcome) {
  eng::files::report_storage_copy(outcome == 0   ? 0
                                  : outcome == 1 ? ENOSPC
                                  : outcome == 2 ? EACCES
                                  : outcome == 4 ? ENODATA
                                                 : EIO);
}

// The page's view of the tree: a JSON text the caller frees.
extern "C" EMSCRIPTEN_KEEPALIVE char* kd_describe() {
  std::string text = eng::g_loop.describe ? eng::g_loop.describe() : "[]";
  char* out = static_cast<char*>(std::malloc(text.size() + 1));
  if (out) std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}
