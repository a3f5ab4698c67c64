#pragma once
// Strict conversions between UTF-8 and UTF-16; malformed input (bad bytes, overlong forms,
// surrogates encoded in UTF-8, unpaired surrogates) fails rather than being replaced.

#include <optional>
#include <string>
#include <string_view>

std::optional<std::u16string> utf8ToUtf16(std::string_view text);
std::optional<std::string> utf16ToUtf8(std::u16string_view text);
