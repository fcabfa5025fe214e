#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// Edits a single-line field at its end: removes `backspaces` characters, then appends the
/// printable characters of `typed` while the field holds fewer than `limit` characters.
/// Control characters (line breaks, tabs, escapes, the C1 controls) are dropped, and so are
/// bytes that are not well-formed UTF-8 (overlong forms, surrogates, code points past U+10FFFF),
/// so the field always holds clean text.
void ApplyTyping(std::string& text, std::string_view typed, int backspaces, size_t limit);

}  // namespace engine
