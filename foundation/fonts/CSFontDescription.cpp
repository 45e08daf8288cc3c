/*
 * Merges, compares and reduces font descriptions one property at a time. The whole-record
 * functions go through WalkOrder and leave each property to copyProperty, clearProperty or
 * differs, which treat face, size and weight as fields of their own and the three styles as single
 * bits of effects. The two helpers that change a record update its mask along with the value, so
 * the two stay in step.
 */
#include "foundation/fonts/CSFontDescription.h"

namespace {

// The effect bit that holds a style property; 0 for the others.
uint32_t effectOf(uint32_t property)
{
    switch (property) {
    case CSFontDescription::Italic:
        return CSFontDescription::EffectItalic;
    case CSFontDescription::Underline:
        return CSFontDescription::EffectUnderline;
    case CSFontDescription::StrikeOut:
        return CSFontDescription::EffectStrikeOut;
    default:
        return 0;
    }
}

void copyProperty(CSFontDescription& target, uint32_t property, const CSFontDescription& source)
{
    switch (property) {
    case CSFontDescription::Face:
        target.faceName = source.faceName;
        target.pitchAndFamily = source.pitchAndFamily;
        target.faceValue = source.faceValue;
        break;
    case CSFontDescription::Size:
        target.size = source.size;
        break;
    case CSFontDescription::Weight:
        target.weight = source.weight;
        break;
    default: {
        const uint32_t effect = effectOf(property);
        // Replaces just this style's bit. Target effects 0x6 with source effects 0x8 and property
        // Italic gives 0x4: italic goes off, underline stays, and the source's strike-out is not
        // taken.
        target.effects = (target.effects & ~effect) | (source.effects & effect);
        break;
    }
    }
    target.mask |= property;
}

void clearProperty(CSFontDescription& target, uint32_t property)
{
    switch (property) {
    case CSFontDescription::Face:
        target.faceName.Empty();
        target.pitchAndFamily = 0;
        target.faceValue = 0;
        break;
    case CSFontDescription::Size:
        target.size = 0;
        break;
    case CSFontDescription::Weight:
        target.weight = 0;
        break;
    default:
        target.effects &= ~effectOf(property);
        break;
    }
    target.mask &= ~property;
}

} // namespace

void CSFontDescription::merge(CSFontDescription& target, const CSFontDescription& source)
{
    // A style that is present in source but switched off also counts, and switches the target's
    // off.
    for (uint32_t property : WalkOrder)
        if (source.has(property))
            copyProperty(target, property, source);
}

bool CSFontDescription::equals(const CSFontDescription& a, const CSFontDescription& b)
{
    // Values are compared even where the mask bit is clear, so two records with equal masks can
    // still be unequal through a leftover value.
    return a.mask == b.mask && a.faceName == b.faceName && a.pitchAndFamily == b.pitchAndFamily &&
           a.faceValue == b.faceValue && a.size == b.size && a.effects == b.effects && a.weight == b.weight;
}

bool CSFontDescription::differs(const CSFontDescription& a, uint32_t property, const CSFontDescription& b)
{
    switch (property) {
    case Face:
        return a.faceName != b.faceName || a.pitchAndFamily != b.pitchAndFamily || a.faceValue != b.faceValue;
    case Size:
        return a.size != b.size;
    case Weight:
        return a.weight != b.weight;
    default: {
        const uint32_t effect = effectOf(property);
        // Only the named bit matters: effects 0x6 and 0x2 agree on Italic and differ on Underline.
        return (a.effects & effect) != (b.effects & effect);
    }
    }
}

bool CSFontDescription::differsWhereBothSet(const CSFontDescription& a, uint32_t property,
                                            const CSFontDescription& b)
{
    if (!b.has(property))
        return false;
    if (!a.has(property))
        return true;
    return differs(a, property, b);
}

// The test is one-sided: a property that only a has goes unnoticed, so an empty b never differs,
// while an empty a differs from any b that has a property.
bool CSFontDescription::anyDiffers(const CSFontDescription& a, const CSFontDescription& b)
{
    for (uint32_t property : WalkOrder)
        if (differsWhereBothSet(a, property, b))
            return true;
    return false;
}

// What remains in a is what both records share. Calling this for several records in turn narrows a
// to their common properties; sizes 240 and 200, for example, leave size 0 with its bit clear.
void CSFontDescription::clearDiffering(CSFontDescription& a, const CSFontDescription& b)
{
    for (uint32_t property : WalkOrder)
        if (a.has(property) && (!b.has(property) || differs(a, property, b)))
            clearProperty(a, property);
}
