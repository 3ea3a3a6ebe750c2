/*
 * Escapes UTF-8 text for printing. TerminalText and JsonString both walk the input one sequence at
 * a time through SequenceLength, which decodes a valid sequence or returns 0 at a bad byte. Each
 * sequence is then either copied unchanged or replaced by an escape. A bad byte becomes \xNN in
 * terminal text and U+FFFD in JSON, and the walk resumes at the next byte.
 */
#include "PrintedText.h"

#include <cstdint>
#include <cstdio>

namespace kfa {
namespace {

// Length of the valid UTF-8 sequence at the start of text, or 0.
size_t SequenceLength(std::string_view text, uint32_t& code) {
    // Bytes are read as unsigned so that comparisons with 0x80 and above hold where char is
    // signed.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    size_t length;
    uint32_t minimum;
    // Leads 0x80 to 0xC1 and above 0xF4 fall to the else branch: they are continuation bytes or
    // could only begin overlong or out-of-range codes.
    if (lead < 0x80) {
        code = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off at the end of the text is invalid.
    if (text.size() < length)
        return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(i) & 0x3F);
    }
    // The minimum rejects overlong forms: E0 80 80 decodes to 0, below 0x800, so it returns 0.
    // UTF-16 surrogates are rejected too.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

bool IsControl(uint32_t code) {
    // C0 controls, DEL and C1 controls.
    return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

std::string Hex(const char* format, unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace

std::string TerminalText(std::string_view utf8) {
    std::string out;
    while (!utf8.empty()) {
        uint32_t code = 0;
        size_t length = SequenceLength(utf8, code);
        if (length == 0) {
            // Only the first byte is escaped; the next round looks at the following byte.
            out += Hex("\\x%02x", static_cast<unsigned char>(utf8[0]));
            length = 1;
        } else if (code == '\\') {
            out += "\\\\";
        } else if (code < 0x80 && IsControl(code)) {
            out += Hex("\\x%02x", code);
        } else if (IsControl(code)) {
            out += Hex("\\u%04x", code);
        } else {
            out.append(utf8.substr(0, length));
        }
        utf8.remove_prefix(length);
    }
    return out;
}

std::string JsonString(std::string_view utf8) {
    std::string out = "\"";
    while (!utf8.empty()) {
        uint32_t code = 0;
        size_t length = SequenceLength(utf8, code);
        if (length == 0) {
            out += "\\ufffd";  // JSON holds text, not bytes
            length = 1;
        } else if (code == '"' || code == '\\') {
            out += '\\';
            out += static_cast<char>(code);
        } else if (code == '\n') {
            out += "\\n";
        } else if (code == '\r') {
            out += "\\r";
        } else if (code == '\t') {
            out += "\\t";
        } else if (IsControl(code)) {
            out += Hex("\\u%04x", code);
        } else {
            out.append(utf8.substr(0, length));
        }
        utf8.remove_prefix(length);
    }
    return out + "\"";
}

}  // namespace kfa
