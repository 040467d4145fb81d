/*
 * Routes clipboard reads and writes to one process-wide backend and delivers outcomes through the
 * main queue. The free functions tie the callback to its owner, then hand it to the backend, or
 * queue a failure when none is set. Immediate backends do their work during the call and queue
 * only the report; the fake can hold the work itself until told to answer.
 */
#include "engine/services/clipboard.h"

#include "engine/core/main_queue.h"
#include "engine/core/signal.h"
#include "engine/services/files.h"

namespace eng::clipboard {
namespace {
Backend* g_backend = nullptr;

void post(Done done, Outcome o) {
  MainQueue::instance().post([done = std::move(done), o = std::move(o)] { done(o); });
}

// The anchor is taken at the call and tested when the outcome arrives, so an owner destroyed in
// between silences the callback.
Done guarded(const Node* owner, Done done) {
  if (!owner) return done;
  return [anchor = detail::anchor_of(owner), done = std::move(done)](const Outcome& o) {
    if (anchor && anchor->node) done(o);
  };
}

Outcome failed(std::string why, bool refused = false) {
  Outcome o;
  o.error = std::move(why);
  o.refused = refused;
  return o;
}
}  // namespace

void use(Backend* backend) { g_backend = backend; }
Backend* current() { return g_backend; }

void write(const Node* owner, std::string text, Done done) {
  Done d = guarded(owner, std::move(done));
  if (!g_backend) return post(std::move(d), failed("no clipboard"));
  g_backend->write(std::move(text), std::move(d));
}

void read(const Node* owner, Done done) {
  Done d = guarded(owner, std::move(done));
  if (!g_backend) return post(std::move(d), failed("no clipboard"));
  g_backend->read(std::move(d));
}

void ImmediateBackend::write(std::string text, Done done) {
  Outcome o;
  o.ok = set_text(text, &o.error);
  post(std::move(done), std::move(o));
}

void ImmediateBackend::read(Done done) {
  Outcome o;
  std::optional<std::string> t = text();
  o.ok = t.has_value();
  if (t)
    o.text = std::move(*t);
  else
    o.error = "the clipboard could not be read";
  post(std::move(done), std::move(o));
}

// What the fake says is decided when it answers, as a browser's would be;
// only the outcome waits in the main loop's queue, so a fake that goes first
// is never touched.
void Fake::settle(std::function<Outcome()> decide, Done done) {
  waiting_.push_back({std::move(decide), std::move(done)});
  if (!answers_later) answer();
}

int Fake::answer() {
  std::vector<Waiting> now;
  // Emptying the list first gives the loop a fixed batch. Requests are decided in arrival order,
  // so a held write of "b" followed by a held read makes the read report "b".
  now.swap(waiting_);
  for (Waiting& w : now) post(std::move(w.done), w.decide());
  return static_cast<int>(now.size());
}

void Fake::write(std::string t, Done done) {
  ++writes;
  settle(
      [this, t = std::move(t)] {
        if (fails || refuses) return failed("clipboard refused", refuses);
        held = t;
        Outcome o;
        o.ok = true;
        return o;
      },
      std::move(done));
}

void Fake::read(Done done) {
  settle(
      [this] {
        if (fails || refuses) return failed("clipboard refused", refuses);
        Outcome o;
        o.ok = true;
        o.text = held;
        return o;
      },
      std::move(done));
}

bool FileBackend::set_text(std::string_view t, std::string* error) {
  return files::write_all(path_, t, error);
}

std::optional<std::string> FileBackend::text() {
  // A path that exists() does not find reads as an empty clipboard and succeeds; nullopt is for a
  // file that is there but fails to read.
  if (!files::exists(path_)) return std::string();
  std::string s;
  if (!files::read_all(path_, s)) return std::nullopt;
  return s;
}

}  // namespace eng::clipboard
