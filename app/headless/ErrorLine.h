// The one-line errors the executable prints: values from outside (flags, paths, script words, data
// text) are shown with their control characters escaped, so a refusal always stays on one line and
// cannot move the terminal's cursor or colour its output.
#pragma once

#include <string>
#include <string_view>

namespace app {

// `text` with every control character written as an escape (\n, \r, \t, \e, \xNN), and so is each
// byte that is not part of UTF-8 text (\xff); letters of any script stay as they are.
std::string Printable(std::string_view text);

// Printable(text) in single quotes: how a refusal shows the value it refused.
std::string Quoted(std::string_view text);

// "mechshift: REASON\n", with REASON made printable.
std::string ErrorLine(std::string_view reason);

}  // namespace app
