#pragma once
// An edit mask read into its display positions. A mask is outside input
// (it comes from a report's parameter): it is read code point by code
// point, a surrogate pair being one character, and one longer than the
// limit is refused.
//
// Mask characters: `0` `&` `A` `L` are required placeholders, `#` `9` `?`
// `C` `a` optional ones, `,` `-` `.` `/` `:` `;` separators, `<` `>` `\`
// directives (not shown) and every other character a literal. `\` makes
// the character after it a literal (escapes pair from the start; one at
// the very end is ignored). `>` makes the letters of the positions after
// it upper case and `<` lower case, the last one before a position
// deciding.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class MaskClass : uint8_t { Literal, Separator, Required, Optional };
enum class MaskCase : uint8_t { None, Upper, Lower };

struct MaskPosition {
    // The placeholder, or the literal or separator shown.
    char32_t maskChar = 0;
    MaskClass maskClass = MaskClass::Literal;
    MaskCase letterCase = MaskCase::None;
};

struct MaskPatternLimits {
    // UTF-16 units of a mask; a parameter's mask is a short pattern.
    size_t maxMaskUnits = 1024;
};

class MaskPattern {
public:
    // Reads the mask; false, with the pattern left as it was, for a mask
    // longer than the limit.
    [[nodiscard]] bool parse(std::u16string_view mask, const MaskPatternLimits& limits = {});

    // The number of display positions.
    int32_t displayLength() const { return static_cast<int32_t>(m_positions.size()); }
    // The position's description; p must lie within the display length.
    const MaskPosition& at(int32_t p) const { return m_positions[static_cast<size_t>(p)]; }
    // Literal or separator; false past the end.
    bool isFixed(int32_t p) const;
    // A placeholder; false past the end.
    bool isEditable(int32_t p) const;
    // The first editable position at or after p; the display length when none.
    int32_t nextEditable(int32_t p) const;
    // The last editable position at or before p; when none, nextEditable(0).
    int32_t prevEditable(int32_t p) const;
    // The first fixed position after p; -1 when none.
    int32_t nextFixedAfter(int32_t p) const;

    static bool isSeparator(char32_t ch);
    static bool isRequiredPlaceholder(char32_t ch);
    static bool isOptionalPlaceholder(char32_t ch);

private:
    std::vector<MaskPosition> m_positions;
};

// The code points of a UTF-16 text; half a pair becomes U+FFFD, so that
// characters and units always count alike.
std::u32string MaskCodePoints(std::u16string_view text);
// The UTF-16 text of code points.
std::u16string MaskUnits(std::u32string_view text);
