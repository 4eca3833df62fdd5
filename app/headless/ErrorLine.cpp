/*
 * Makes text from outside fit one terminal line. A value may pass through Printable twice, in
 * Quoted and again in ErrorLine; backslashes are left alone, so the second pass changes nothing.
 */
#include "app/headless/ErrorLine.h"

namespace app {

std::string Printable(std::string_view text) {
    static const char hex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // Bytes from 0x80 up pass unchanged, which keeps UTF-8 text readable.
        if (c >= 0x20 && c != 0x7f) {
            out += ch;
            continue;
        }
        switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case 0x1b:
                out += "\\e";
                break;
            default:
                out += "\\x";
                // High digit first: 0x07 becomes \x07.
                out += hex[c >> 4];
                out += hex[c & 15];
        }
    }
    return out;
}

std::string Quoted(std::string_view text) {
    return "'" + Printable(text) + "'";
}

std::string ErrorLine(std::string_view reason) {
    return "mechshift: " + Printable(reason) + "\n";
}

}  // namespace app
