#include "status/HitText.h"

#include <charconv>

namespace game::hit_text {

// Requires the whole text to be consumed: "12x" parses as 12 but stops before the end, so it
// yields nothing.
std::optional<int> Amount(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace game::hit_text
