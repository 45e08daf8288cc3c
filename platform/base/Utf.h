#pragma once
// Conversions between the engine's UTF-16 text and the UTF-8 of file paths,
// logs and the command line. Ill-formed input becomes U+FFFD.
#include <string>
#include <string_view>

std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);
