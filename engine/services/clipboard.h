// The system clipboard, for texts the player carries to another app or
// device. The platform layer supplies the real one (SDL's on the desktop,
// the browser's in the page); tests put in a stand-in, and scripted headless
// runs a file. With none set, nothing can be copied or pasted and the calls
// say so.
//
// The browser's clipboard answers later, so every clipboard does: a write or
// a read reports once, on the main loop, never before the call returns.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/weak.h"

namespace eng {
class Node;
}

namespace eng::clipboard {

struct Outcome {
  bool ok = false;
  // The browser or the player said no (a permission), not a fault.
  bool refused = false;
  std::string error;
  // What a read found ("" when the clipboard holds no text).
  std::string text;
};
using Done = std::function<void(const Outcome&)>;

class Backend {
 public:
  virtual ~Backend() = default;
  // Each calls `done` exactly once, from the main loop's queue.
  virtual void write(std::string text, Done done) = 0;
  virtual void read(Done done) = 0;
};

// A clipboard that knows at once (SDL's, a file); the answer still waits for
// the main loop, so callers meet one behaviour.
class ImmediateBackend : public Backend {
 public:
  // False (with the reason in `error`) when the text did not get there.
  virtual bool set_text(std::string_view text, std::string* error) = 0;
  // Nothing when the clipboard cannot be read; "" when it holds no text.
  virtual std::optional<std::string> text() = 0;
  void write(std::string text, Done done) override;
  void read(Done done) override;
};

// Null: no clipboard. The backend must outlive its use.
void use(Backend* backend);
Backend* current();

// The answer is dropped when `owner` is gone by then (null: always wanted).
void write(const Node* owner, std::string text, Done done);
void read(const Node* owner, Done done);

// Keeps the text in memory, and can be told to fail, to refuse, or to hold
// its answers until answer().
class Fake : public Backend {
 public:
  std::string held;
  bool fails = false;
  bool refuses = false;
  bool answers_later = false;
  int writes = 0;
  void write(std::string t, Done done) override;
  void read(Done done) override;
  // Sends the held answers (they arrive with the next frame); how many.
  int answer();
  size_t waiting() const { return waiting_.size(); }

 private:
  struct Waiting {
    std::function<Outcome()> decide;
    Done done;
  };
  void settle(std::function<Outcome()> decide, Done done);
  std::vector<Waiting> waiting_;
};

// Keeps the text in a file, so scripted runs can carry it from one run to
// the next.
class FileBackend : public ImmediateBackend {
 public:
  explicit FileBackend(std::string path) : path_(std::move(path)) {}
  bool set_text(std::string_view t, std::string* error) override;
  std::optional<std::string> text() override;

 private:
  std::string path_;
};

}  // namespace eng::clipboard
