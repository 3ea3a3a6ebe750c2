#pragma once

#include <string>
#include <string_view>

namespace kfa {

// Album texts come from strangers and must not drive the terminal: control
// characters (C0, DEL, C1), backslashes and bytes that are no UTF-8 are written
// as escapes ("\x1b", "\\", "\u009b"), so one member stays one line.
std::string TerminalText(std::string_view utf8);

// A JSON string literal of UTF-8 text: every control character (DEL and C1
// included) as a \u escape.
std::string JsonString(std::string_view utf8);

}  // namespace kfa
