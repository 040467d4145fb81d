// No-throw JSON reading and writing over eng::Json (nlohmann::ordered_json:
// insertion order kept, integers and reals distinct, integers up to 2^53 and
// beyond exact).
//
// Readers take a nullable pointer so that "missing" and "wrong type" fall
// back the same way:   json::to_integer(json::find(save, "金币"), 0)
// Nothing here throws, whatever the input.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/node.h"

namespace eng::json {

// Deepest nesting parse() accepts; deeper documents are refused rather than
// risking the stack in recursive walks (dump, comparisons).
constexpr int kMaxDepth = 256;

// The parsed value, or nullopt for malformed text, trailing garbage or
// nesting deeper than kMaxDepth. A number beyond the double range (1e400)
// reads as the largest double of its sign, not as malformed text.
std::optional<Json> parse(std::string_view text);

// Member of an object, or null when v is not an object or has no such key.
const Json* find(const Json& v, std::string_view key);
const Json* find(const Json* v, std::string_view key);

bool is_object(const Json* v);
bool is_array(const Json* v);
bool is_bool(const Json* v);
bool is_number(const Json* v);  // integer or real
bool is_text(const Json* v);

// Optional sign, then one or more ASCII digits; nothing else (no spaces).
bool is_integer_numeral(std::string_view s);
// Its value, saturated to the int64 range; nullopt when not a numeral.
std::optional<int64_t> parse_integer(std::string_view s);

// Integer coercion: integer -> itself; real -> truncated toward zero
// (saturating); a text that is an integer numeral -> its value; anything
// else, or no value -> fallback.
int64_t to_integer(const Json* v, int64_t fallback = 0);
// Numbers only: truncated toward zero (saturating); else fallback.
int64_t truncate_number(const Json* v, int64_t fallback = 0);
// Any number as a double; else fallback.
double to_real(const Json* v, double fallback = 0.0);
// Booleans only; else fallback.
bool to_bool(const Json* v, bool fallback = false);
// Texts only; else fallback.
std::string to_text(const Json* v, std::string_view fallback = {});

// Truncates toward zero. NaN -> 0; +inf and values >= 2^63 -> INT64_MAX;
// -inf and values < -2^63 -> INT64_MIN.
int64_t saturating_int64(double d);

// Compact text: no spaces or line breaks, keys in insertion order, UTF-8 as
// is (invalid sequences replaced by U+FFFD instead of throwing), reals that
// read back to the same double.
std::string dump(const Json& v);

}  // namespace eng::json
