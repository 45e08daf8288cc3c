#pragma once
// The syntax of object names: an alpha character, then alpha characters,
// digits of the digit class or '_'.

bool IsIdentifierStart(char16_t ch);
bool IsIdentifierChar(char16_t ch);
// False for a null or empty name.
bool IsValidIdentifier(const char16_t* name);
