#pragma once
// What the positions of a mask take, character by character. Characters
// are whole code points, classed with the Unicode properties: a letter is
// any letter or combining mark, in or beyond the basic plane (so a
// supplementary letter is a letter and an emoji is none), a blank is white
// space, and a digit is `0` to `9` alone, the same for typing and for
// validation, so that what a user can type always validates.
#include "widgets/masks/MaskPattern.h"

bool MaskIsDigit(char32_t ch);
bool MaskIsLetter(char32_t ch);
bool MaskIsBlank(char32_t ch);
// The character in the case of the position; other characters as they are.
char32_t MaskToCase(char32_t ch, MaskCase letterCase);
// True for a character that is no letter, or a letter that its case
// conversion leaves as it is (so a letter without case passes).
bool MaskInRequiredCase(char32_t ch, MaskCase letterCase);

// Whether typing (or pasting) puts the character, already in the position's
// case, at a placeholder.
bool MaskTypingAccepts(char32_t placeholder, char32_t ch);
// Whether validation accepts the character at a placeholder; a blank or the
// prompt stands for an empty position, which only optional placeholders
// take when `strict`.
bool MaskValidationAccepts(char32_t placeholder, char32_t ch, MaskCase letterCase, bool strict, char32_t prompt);
