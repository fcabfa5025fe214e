#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// Edits a single-line field at its end: removes `backspaces` characters, then appends the
/// printable characters of `typed` while the field holds fewer than `limit` characters.
/// Control characters (line breaks, tabs, escapes) are dropped, and so are bytes that are not
/// valid UTF-8, so the field always holds clean text.
void ApplyTyping(std::string& text, std::string_view typed, int backspaces, size_t limit);

}  // namespace engine
