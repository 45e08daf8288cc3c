#pragma once
// What the date and time picture readers share: the limit and checks of a
// picture, and its literal text. Literal text may be quoted with ' or ";
// quoted text runs to the same quote character and loses its quotes, and a
// doubled quote character, inside quoted text or outside it, stands for
// one such character.
#include <cstdint>
#include <string>
#include <string_view>

// The longest picture read: the platform's pictures fit 100 units with
// their terminator.
constexpr size_t MaxPictureLength = 99;

// 0 for a picture the readers can take; 14596 with a message naming the
// fault for one longer than MaxPictureLength or with an unclosed quote.
[[nodiscard]] uint32_t CheckPicture(std::u16string_view picture);

// Collects the literal text from `position` up to the next character of
// `stops` outside quotes, or the end; returns the position after it.
size_t ReadPictureLiteral(std::u16string_view picture, size_t position, std::u16string_view stops,
    std::u16string& text);
