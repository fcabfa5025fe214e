#include "engine/gui/TextEditing.h"

namespace engine {
namespace {

bool IsContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Length in bytes of the valid UTF-8 sequence starting at s[0], or 0 when it is not valid.
size_t SequenceLength(std::string_view s) {
    const auto c = static_cast<unsigned char>(s[0]);
    size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    if (n == 0 || n > s.size() || (n == 2 && c < 0xC2)) return 0;
    for (size_t i = 1; i < n; ++i)
        if (!IsContinuation(static_cast<unsigned char>(s[i]))) return 0;
    return n;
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
        size_t n = SequenceLength(typed);
        if (n == 0) {
            typed.remove_prefix(1);
            continue;
        }
        const auto c = static_cast<unsigned char>(typed[0]);
        if (n > 1 || (c >= 0x20 && c != 0x7F)) {
            text.append(typed.substr(0, n));
            ++length;
        }
        typed.remove_prefix(n);
    }
}

}  // namespace engine
