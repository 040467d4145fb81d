// Whether this build may start threads. The browser build is
// single-threaded, so that any static web server can host it (threads would
// need cross-origin isolation headers): there, work meant for a worker runs
// on the main loop instead.
#pragma once

namespace eng {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHasThreads = false;
#else
inline constexpr bool kHasThreads = true;
#endif

}  // namespace eng
