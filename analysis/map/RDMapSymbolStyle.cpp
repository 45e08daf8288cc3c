/*
 * Copies, compares and streams a symbol style together with the font embedded in it. The record
 * form and the copy form carry the same 21 items in one fixed order, so each load has to mirror
 * its store item for item. A new field must be entered in the assign, the comparison and the four
 * archive methods, or it is lost or ignored on one of those paths. The archive methods return 0 or
 * the status of the first item that failed.
 */
#include "analysis/map/RDMapSymbolStyle.h"

#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"

IMPLEMENT_DYNAMIC(RDMapSymbolStyle, CSObject)
IMPLEMENT_DYNAMIC(RDOleFont, CSObject)

RDOleFont::RDOleFont() : name(u"Map Symbols") {}

void RDOleFont::assign(const RDOleFont& other)
{
    name = other.name;
    // The two halves form one 64-bit number and must be copied together; a new low half beside an
    // old high half would give a different size.
    sizeLow = other.sizeLow;
    sizeHigh = other.sizeHigh;
    fontFlags = other.fontFlags;
    weight = other.weight;
    fontExtra = other.fontExtra;
}

double RDOleFont::getPoints() const
{
    // The high half carries the sign and the low half is unsigned, so widening the low half adds
    // no sign bits that would overwrite the high one. With the defaults, high 0 and low 180000
    // join to 180000.
    const int64_t units = (static_cast<int64_t>(sizeHigh) << 32) | sizeLow;
    // Undoes the currency scale of four decimal places: 180000 gives 18.0 and 105000 gives 10.5.
    return static_cast<double>(units) / 10000.0;
}

void RDMapSymbolStyle::assign(const RDMapSymbolStyle& other)
{
    symbolValue = other.symbolValue;
    symbolText = other.symbolText;
    symbolFlag = other.symbolFlag;
    sizeValue = other.sizeValue;
    symbolOption = other.symbolOption;
    symbolCharacter = other.symbolCharacter;
    // The font's own assign copies its six fields, so a field added to the font is entered there
    // and not here.
    font.assign(other.font);
    firstColour = other.firstColour;
    secondColour = other.secondColour;
    symbolFlags = other.symbolFlags;
}

bool RDMapSymbolStyle::operator==(const RDMapSymbolStyle& other) const
{
    // The font is compared field by field, its size as the two stored halves; getPoints and its
    // floating-point division stay out of the test. The terms cover the same fields as assign, so
    // a style equals its fresh copy.
    return symbolValue == other.symbolValue && symbolText == other.symbolText && symbolFlag == other.symbolFlag
        && sizeValue == other.sizeValue && symbolOption == other.symbolOption
        && symbolCharacter == other.symbolCharacter && font.name == other.font.name
        && font.sizeLow == other.font.sizeLow && font.sizeHigh == other.font.sizeHigh
        && font.fontFlags == other.font.fontFlags && font.weight == other.font.weight
        && font.fontExtra == other.font.fontExtra && firstColour == other.firstColour
        && secondColour == other.secondColour && symbolFlags == other.symbolFlags;
}

// Status is sticky: once an item fails, each later line keeps that status and the conditional
// skips its write. The caller thus gets the first failure, and nothing is written after it.
uint32_t RDMapSymbolStyle::storeItems(CSRecordArchive& archive) const
{
    uint32_t status = archive.writeDword(symbolValue);
    status = status ? status : archive.writeString(symbolText.GetString());
    status = status ? status : archive.writeShort(symbolFlag);
    status = status ? status : archive.writeLong(sizeValue);
    status = status ? status : archive.writeShort(symbolOption);
    status = status ? status : archive.writeShort(symbolCharacter);
    status = status ? status : archive.writeString(font.name.GetString());
    status = status ? status : archive.writeDword(font.sizeLow);
    status = status ? status : archive.writeLong(font.sizeHigh);
    // Four separate words with no count in front; changing the array's size would shift every item
    // after it.
    for (uint16_t flag : font.fontFlags)
        status = status ? status : archive.writeWord(flag);
    status = status ? status : archive.writeWord(font.weight);
    status = status ? status : archive.writeWord(font.fontExtra);
    status = status ? status : archive.writeDword(firstColour);
    status = status ? status : archive.writeDword(secondColour);
    for (uint16_t flag : symbolFlags)
        status = status ? status : archive.writeWord(flag);
    return status;
}

// Reads straight into the fields. After a failure the items before it hold new values and the
// later ones keep their old values, so a style whose load failed is a mixture.
uint32_t RDMapSymbolStyle::loadItems(CSRecordArchive& archive)
{
    uint32_t status = archive.readDword(symbolValue);
    status = status ? status : archive.readString(symbolText);
    status = status ? status : archive.readShort(symbolFlag);
    status = status ? status : archive.readLong(sizeValue);
    status = status ? status : archive.readShort(symbolOption);
    status = status ? status : archive.readShort(symbolCharacter);
    status = status ? status : archive.readString(font.name);
    status = status ? status : archive.readDword(font.sizeLow);
    status = status ? status : archive.readLong(font.sizeHigh);
    // The loop variable must be a reference; a plain copy would take the word read and leave the
    // font unchanged.
    for (uint16_t& flag : font.fontFlags)
        status = status ? status : archive.readWord(flag);
    status = status ? status : archive.readWord(font.weight);
    status = status ? status : archive.readWord(font.fontExtra);
    status = status ? status : archive.readDword(firstColour);
    status = status ? status : archive.readDword(secondColour);
    for (uint16_t& flag : symbolFlags)
        status = status ? status : archive.readWord(flag);
    return status;
}

// The item order matches storeItems, but the calls are those of CSArchive, and strings go over as
// CString objects instead of character pointers.
uint32_t RDMapSymbolStyle::storeCopy(CSArchive& archive) const
{
    uint32_t status = archive.writeDwordSafe(symbolValue);
    status = status ? status : archive.writeStringSafe(symbolText);
    status = status ? status : archive.writeShortSafe(symbolFlag);
    status = status ? status : archive.writeLongSafe(sizeValue);
    status = status ? status : archive.writeShortSafe(symbolOption);
    status = status ? status : archive.writeShortSafe(symbolCharacter);
    status = status ? status : archive.writeStringSafe(font.name);
    status = status ? status : archive.writeDwordSafe(font.sizeLow);
    status = status ? status : archive.writeLongSafe(font.sizeHigh);
    for (uint16_t flag : font.fontFlags)
        status = status ? status : archive.writeWordSafe(flag);
    status = status ? status : archive.writeWordSafe(font.weight);
    status = status ? status : archive.writeWordSafe(font.fontExtra);
    status = status ? status : archive.writeDwordSafe(firstColour);
    status = status ? status : archive.writeDwordSafe(secondColour);
    for (uint16_t flag : symbolFlags)
        status = status ? status : archive.writeWordSafe(flag);
    return status;
}

// Counterpart of storeCopy, with the same sticky status and the same partly filled style after a
// failure.
uint32_t RDMapSymbolStyle::loadCopy(CSArchive& archive)
{
    uint32_t status = archive.readDwordSafe(symbolValue);
    status = status ? status : archive.readStringSafe(symbolText);
    status = status ? status : archive.readShortSafe(symbolFlag);
    status = status ? status : archive.readLongSafe(sizeValue);
    status = status ? status : archive.readShortSafe(symbolOption);
    status = status ? status : archive.readShortSafe(symbolCharacter);
    status = status ? status : archive.readStringSafe(font.name);
    status = status ? status : archive.readDwordSafe(font.sizeLow);
    status = status ? status : archive.readLongSafe(font.sizeHigh);
    for (uint16_t& flag : font.fontFlags)
        status = status ? status : archive.readWordSafe(flag);
    status = status ? status : archive.readWordSafe(font.weight);
    status = status ? status : archive.readWordSafe(font.fontExtra);
    status = status ? status : archive.readDwordSafe(firstColour);
    status = status ? status : archive.readDwordSafe(secondColour);
    for (uint16_t& flag : symbolFlags)
        status = status ? status : archive.readWordSafe(flag);
    return status;
}
