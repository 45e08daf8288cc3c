/*
 * Turns a mask text into a vector of display positions and answers questions about them. The mask
 * is decoded to code points, then parse() folds escapes and case directives away, so that one
 * element is one character on screen. The search methods work on those indexes through isFixed()
 * and isEditable(), which also sort out positions beyond either end.
 */
#include "widgets/masks/MaskPattern.h"

#include "platform/base/Utf.h"

bool MaskPattern::isSeparator(char32_t ch)
{
    return std::u32string_view(U",-./:;").find(ch) != std::u32string_view::npos;
}

bool MaskPattern::isRequiredPlaceholder(char32_t ch)
{
    return std::u32string_view(U"&0AL").find(ch) != std::u32string_view::npos;
}

bool MaskPattern::isOptionalPlaceholder(char32_t ch)
{
    return std::u32string_view(U"#9?Ca").find(ch) != std::u32string_view::npos;
}

bool MaskPattern::parse(std::u16string_view mask, const MaskPatternLimits& limits)
{
    // The limit counts UTF-16 units and is tested before decoding, so an overlong mask costs no
    // allocation.
    if (mask.size() > limits.maxMaskUnits)
        return false;
    const std::u32string characters = MaskCodePoints(mask);
    std::vector<MaskPosition> positions;
    positions.reserve(characters.size());
    MaskCase letterCase = MaskCase::None;
    for (size_t i = 0; i < characters.size(); ++i) {
        const char32_t ch = characters[i];
        MaskPosition position;
        // Escapes are resolved before directives, so `\>` shows a `>` and leaves the case alone.
        // `>A\>0-` gives four positions, `A`, a literal `>`, `0` and the separator `-`, all marked
        // Upper.
        if (ch == U'\\') {
            if (i + 1 == characters.size())
                break;
            position.maskChar = characters[++i];
            position.maskClass = MaskClass::Literal;
        } else if (ch == U'>' || ch == U'<') {
            letterCase = ch == U'>' ? MaskCase::Upper : MaskCase::Lower;
            continue;
        } else {
            position.maskChar = ch;
            position.maskClass = isSeparator(ch)              ? MaskClass::Separator
                                 : isRequiredPlaceholder(ch) ? MaskClass::Required
                                 : isOptionalPlaceholder(ch) ? MaskClass::Optional
                                                             : MaskClass::Literal;
        }
        position.letterCase = letterCase;
        positions.push_back(position);
    }
    m_positions = std::move(positions);
    return true;
}

bool MaskPattern::isFixed(int32_t p) const
{
    // at() does not check its index, so the range test has to come first.
    if (p < 0 || p >= displayLength())
        return false;
    const MaskClass maskClass = at(p).maskClass;
    return maskClass == MaskClass::Literal || maskClass == MaskClass::Separator;
}

bool MaskPattern::isEditable(int32_t p) const
{
    return p >= 0 && p < displayLength() && !isFixed(p);
}

int32_t MaskPattern::nextEditable(int32_t p) const
{
    for (int32_t q = p < 0 ? 0 : p; q < displayLength(); ++q)
        if (isEditable(q))
            return q;
    return displayLength();
}

int32_t MaskPattern::prevEditable(int32_t p) const
{
    // A p past the end starts at the last position. With `00-`, p = 9 starts at 2, passes over the
    // separator and returns 1.
    for (int32_t q = p < displayLength() ? p : displayLength() - 1; q >= 0; --q)
        if (isEditable(q))
            return q;
    return nextEditable(0);
}

int32_t MaskPattern::nextFixedAfter(int32_t p) const
{
    for (int32_t q = p + 1; q < displayLength(); ++q)
        if (isFixed(q))
            return q;
    return -1;
}

std::u32string MaskCodePoints(std::u16string_view text)
{
    std::u32string characters;
    characters.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (StartsSurrogatePair(text, i)) {
            // The pair's second unit is consumed along with the first; read again on its own it
            // would add a replacement character.
            characters.push_back(ComposeSurrogatePair(text[i], text[i + 1]));
            ++i;
        } else {
            characters.push_back(IsSurrogate(text[i]) ? ReplacementCodePoint : text[i]);
        }
    }
    return characters;
}

std::u16string MaskUnits(std::u32string_view text)
{
    std::u16string units;
    units.reserve(text.size());
    for (char32_t ch : text) {
        if (ch >= FirstSupplementaryCodePoint) {
            units.push_back(HighSurrogateOf(ch));
            units.push_back(LowSurrogateOf(ch));
        } else {
            units.push_back(static_cast<char16_t>(ch));
        }
    }
    return units;
}
