#pragma once
// Key and value names: they compare without regard to letter case and keep
// the case they were created with. Key paths are names joined by backslashes.
#include <string>
#include <string_view>
#include <vector>

// The longest key name and value name, in characters, and the deepest key.
constexpr size_t RegistryMaxKeyNameLength = 255;
constexpr size_t RegistryMaxValueNameLength = 16383;
constexpr size_t RegistryMaxKeyDepth = 512;

// Negative, zero or positive as `a` sorts before, equal to or after `b`
// without regard to case: Latin, Greek and Cyrillic letters compare as their
// capitals, every other character as itself.
int RegistryCompareNames(std::u16string_view a, std::u16string_view b);
inline bool RegistryNamesEqual(std::u16string_view a, std::u16string_view b)
{
    return RegistryCompareNames(a, b) == 0;
}

// Text without controls below U+0020 and without unpaired surrogates: what
// the hive file carries unchanged on one line.
bool RegistryIsWritableText(std::u16string_view text);
// A value name is writable text of at most 16383 characters.
bool RegistryIsValidValueName(std::u16string_view name);
// A key name is writable text of 1 to 255 characters, without backslash.
bool RegistryIsValidKeyName(std::u16string_view name);

// Splits a path such as "Software\Vendor\Product" into its key names; one
// trailing backslash is allowed and an empty path has no names. False when a
// name is empty (leading or doubled backslash) or not a valid key name, or
// when there are more than RegistryMaxKeyDepth names.
bool RegistrySplitPath(std::u16string_view path, std::vector<std::u16string>& names);
