// The system clipboard, for texts the player carries to another app or
// device. The platform layer supplies the real one (SDL's); tests put in a
// stand-in, and scripted headless runs a file. With none set, nothing can be
// copied or pasted and the calls say so.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng::clipboard {

class Backend {
 public:
  virtual ~Backend() = default;
  // False (with the reason in `error`) when the text did not get there.
  virtual bool set_text(std::string_view text, std::string* error) = 0;
  // Nothing when the clipboard cannot be read; "" when it holds no text.
  virtual std::optional<std::string> text() = 0;
};

// Null: no clipboard. The backend must outlive its use.
void use(Backend* backend);
Backend* current();

bool set_text(std::string_view text, std::string* error = nullptr);
std::optional<std::string> text();

// Keeps the text in memory, and can be told to fail.
class Fake : public Backend {
 public:
  std::string held;
  bool fails = false;
  int writes = 0;
  bool set_text(std::string_view t, std::string* error) override;
  std::optional<std::string> text() override;
};

// Keeps the text in a file, so scripted runs can carry it from one run to
// the next.
class FileBackend : public Backend {
 public:
  explicit FileBackend(std::string path) : path_(std::move(path)) {}
  bool set_text(std::string_view t, std::string* error) override;
  std::optional<std::string> text() override;

 private:
  std::string path_;
};

}  // namespace eng::clipboard
