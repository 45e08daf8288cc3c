#pragma once
// The engine's font description record, used by formats and dialogs: a mask
// of the properties present (the rich-edit mask values) and their values.
// The helpers work bit for bit on the mask.
#include "platform/mfc/core/CString.h"

#include <array>
#include <cstdint>

struct CSFontDescription {
    // Mask bits; each also names the property in differs and
    // differsWhereBothSet. The face carries the name, the pitch-and-family
    // and the value kept with the face.
    static constexpr uint32_t Face = 0x20000000;
    static constexpr uint32_t Size = 0x80000000;
    static constexpr uint32_t Weight = 0x1;
    static constexpr uint32_t Italic = 0x2;
    static constexpr uint32_t Underline = 0x4;
    static constexpr uint32_t StrikeOut = 0x8;
    static constexpr uint32_t AllProperties = Face | Size | Weight | Italic | Underline | StrikeOut;

    // Bits of effects.
    static constexpr uint32_t EffectItalic = 0x2;
    static constexpr uint32_t EffectUnderline = 0x4;
    static constexpr uint32_t EffectStrikeOut = 0x8;

    // The order of whole-record walks.
    static constexpr std::array<uint32_t, 6> WalkOrder = {Face, Size, Weight, Italic, Underline, StrikeOut};

    uint32_t mask = 0;
    CString faceName;
    uint32_t pitchAndFamily = 0;
    uint32_t faceValue = 0; // carried with the face, unused by the engine
    int32_t size = 0;       // twips
    uint32_t effects = 0;
    int32_t weight = 0;

    bool has(uint32_t property) const { return (mask & property) != 0; }

    // Copies every property present in source into target and sets its bit;
    // the three effects are copied bit by bit.
    static void merge(CSFontDescription& target, const CSFontDescription& source);
    // Same mask, face name (exact), pitch-and-family, carried value, size,
    // effects and weight.
    static bool equals(const CSFontDescription& a, const CSFontDescription& b);
    // Whether a and b differ in the one property named by its mask bit
    // (regardless of the masks); false for anything but the six properties.
    static bool differs(const CSFontDescription& a, uint32_t property, const CSFontDescription& b);
    // False when b lacks the property, true when only a lacks it, else differs.
    static bool differsWhereBothSet(const CSFontDescription& a, uint32_t property, const CSFontDescription& b);
    // Some property of the walk order for which differsWhereBothSet holds.
    static bool anyDiffers(const CSFontDescription& a, const CSFontDescription& b);
    // Clears in a every property it has that b lacks or holds differently:
    // its bit goes and its value is reset (face: empty name, pitch-and-family
    // and carried value 0; size and weight 0; the effect bit cleared).
    static void clearDiffering(CSFontDescription& a, const CSFontDescription& b);
};
