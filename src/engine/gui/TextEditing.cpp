#include "engine/gui/TextEditing.h"

namespace engine {
namespace {

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Length in bytes of the well-formed UTF-8 sequence starting at s[0], or 0 when it is not one:
// overlong forms, UTF-16 surrogates and code points past U+10FFFF are refused, as the standard
// requires (the range allowed for the second byte depends on the lead byte).
size_t SequenceLength(std::string_view s) {
    const auto c = static_cast<unsigned char>(s[0]);
    if (c < 0x80) return 1;
    size_t n = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) low = 0xA0;   // overlong below U+0800
        if (c == 0xED) high = 0x9F;  // surrogates U+D800-U+DFFF
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) low = 0x90;   // overlong below U+10000
        if (c == 0xF4) high = 0x8F;  // past U+10FFFF
    }
    if (n == 0 || n > s.size()) return 0;
    const auto second = static_cast<unsigned char>(s[1]);
    if (second < low || second > high) return 0;
    for (size_t i = 2; i < n; ++i)
        if (!IsContinuation(static_cast<unsigned char>(s[i]))) return 0;
    return n;
}

// C0 controls, DEL and the C1 controls U+0080-U+009F (line breaks, tabs, escapes, NEL).
bool IsControl(std::string_view sequence) {
    const auto c = static_cast<unsigned char>(sequence[0]);
    if (sequence.size() == 1) return c < 0x20 || c == 0x7F;
    return c == 0xC2 && static_cast<unsigned char>(sequence[1]) < 0xA0;
}

// Number of characters (code points) in `text`.
size_t Utf8Length(std::string_view text) {
    size_t n = 0;
    for (char c : text) n += !IsContinuation(static_cast<unsigned char>(c));
    return n;
}

}  // namespace

void ApplyTyping(std::string& text, std::string_view typed, int backspaces, size_t limit) {
    for (; backspaces > 0 && !text.empty(); --backspaces) {
        size_t end = text.size() - 1;
        while (end > 0 && IsContinuation(static_cast<unsigned char>(text[end]))) --end;
        text.erase(end);
    }
    size_t length = Utf8Length(text);
    while (!typed.empty() && length < limit) {
        const size_t n = SequenceLength(typed);
        if (n == 0) {
            typed.remove_prefix(1);
            continue;
        }
        if (!IsControl(typed.substr(0, n))) {
            text.append(typed.substr(0, n));
            ++length;
        }
        typed.remove_prefix(n);
    }
}

}  // namespace engine
