#include "engine/services/clipboard.h"

#include "engine/services/files.h"

namespace eng::clipboard {
namespace {
Backend* g_backend = nullptr;
}  // namespace

void use(Backend* backend) { g_backend = backend; }
Backend* current() { return g_backend; }

bool set_text(std::string_view t, std::string* error) {
  if (!g_backend) {
    if (error) *error = "no clipboard";
    return false;
  }
  return g_backend->set_text(t, error);
}

std::optional<std::string> text() {
  if (!g_backend) return std::nullopt;
  return g_backend->text();
}

bool Fake::set_text(std::string_view t, std::string* error) {
  ++writes;
  if (fails) {
    if (error) *error = "clipboard refused";
    return false;
  }
  held = std::string(t);
  return true;
}

std::optional<std::string> Fake::text() {
  if (fails) return std::nullopt;
  return held;
}

bool FileBackend::set_text(std::string_view t, std::string* error) {
  return files::write_all(path_, t, error);
}

std::optional<std::string> FileBackend::text() {
  if (!files::exists(path_)) return std::string();
  std::string s;
  if (!files::read_all(path_, s)) return std::nullopt;
  return s;
}

}  // namespace eng::clipboard
