/*
 * Holds the option values of one border and the extents derived from its line width. A mask with
 * one bit per option tells which options are carried, and merging, intersecting and comparing walk
 * OptionMasks to treat them one at a time. The values travel in several layouts: a tagged record,
 * a page record and plain streams that share readLineValues and writeLineValues. Geometry works
 * from the derived extents, so code that fills m_lineWidth directly must call updateDerivedWidths
 * afterwards. Loaders fill the members as they go, so a failed load can leave a border partly
 * changed.
 */
#include "objects/formats/objectformats/RDAdornmentTypeInstance.h"

#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "objects/formats/shared/FormatRecords.h"
#include "report/records/RecordFormat.h"

#include <algorithm>
#include <cstdint>

IMPLEMENT_DYNCREATE(RDAdornmentTypeInstance, RDFormatOptionsBase)

const uint32_t RDAdornmentTypeInstance::OptionMasks[OptionCount] = {LeftLineStyleBit, RightLineStyleBit,
    BottomLineStyleBit, TopLineStyleBit, TightHorizontalBit, DropShadowBit, BorderColorBit, BackColorBit, LineWidthBit,
    FillStyleBit, GapEnabledBit, BorderModeBit, CornersBit};

// A new border counts as carrying all its options, so merging it into another one overwrites them
// all there.
RDAdornmentTypeInstance::RDAdornmentTypeInstance()
{
    m_setMask = AllOptionBits;
}

// The bases are built afresh instead of being copied, so the new object does not take over the
// source's use count; only the option values, the change bits and the mask come across.
RDAdornmentTypeInstance::RDAdornmentTypeInstance(const RDAdornmentTypeInstance& other)
    : RDUseCountedFormat(), RDFormatOptionsBase()
{
    m_setMask = AllOptionBits;
    assignValues(other);
}

// Replaces the values and the mask but leaves the use counting alone, because the holders of this
// object stay the same.
RDAdornmentTypeInstance& RDAdornmentTypeInstance::operator=(const RDAdornmentTypeInstance& other)
{
    if (this != &other)
        assignValues(other);
    return *this;
}

// Styles are stored without a range check here and in the three setters below; getLineExtent gives
// an unknown style no room.
void RDAdornmentTypeInstance::setLeftLineStyle(int32_t style)
{
    m_leftLineStyle = style;
}

void RDAdornmentTypeInstance::setRightLineStyle(int32_t style)
{
    m_rightLineStyle = style;
}

void RDAdornmentTypeInstance::setTopLineStyle(int32_t style)
{
    m_topLineStyle = style;
}

void RDAdornmentTypeInstance::setBottomLineStyle(int32_t style)
{
    m_bottomLineStyle = style;
}

void RDAdornmentTypeInstance::setTightHorizontal(uint16_t flag)
{
    m_tightHorizontal = flag;
}

void RDAdornmentTypeInstance::setHasDropShadow(uint16_t flag)
{
    m_hasDropShadow = flag;
}

void RDAdornmentTypeInstance::setBorderColor(uint32_t colour)
{
    m_borderColor = colour;
}

void RDAdornmentTypeInstance::setBackColor(uint32_t colour)
{
    m_backColor = colour;
}

// Unlike the other setters this one has a follow-up: the gap and the line extents depend on the
// width and would be stale without it.
void RDAdornmentTypeInstance::setLineWidth(int32_t twips)
{
    m_lineWidth = twips;
    updateDerivedWidths(twips);
}

void RDAdornmentTypeInstance::setFillStyle(int32_t style)
{
    m_fillStyle = style;
}

void RDAdornmentTypeInstance::setCorners(int32_t width, int32_t height)
{
    m_cornerWidth = width;
    m_cornerHeight = height;
}

// Works out the twips that the geometry uses. A width of 20 gives a gap of 20, an inner line
// offset of 40 and a double extent of 60, which is line, gap and line.
void RDAdornmentTypeInstance::updateDerivedWidths(int32_t width)
{
    // A width read from a damaged file can be anything: the sums saturate
    // instead of overflowing.
    auto saturated = [](int64_t value) {
        return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
    };
    // A width below 1 cannot serve as a gap, so 20 is used: width 0 gives a single extent of 0,
    // but an inner offset and a double extent of 20.
    m_gap = width >= 1 ? width : 20;
    m_lineThickness = width;
    m_singleLineExtent = width;
    // The sums are formed in 64 bits before clamping. At width 2147483647 the double extent would
    // be 6442450941 and is held at 2147483647.
    m_innerLineOffset = saturated(int64_t{m_gap} + width);
    m_doubleLineExtent = saturated(int64_t{m_gap} + 2 * int64_t{width});
}

// Ordinary colours lose their top byte, so 0x12345678 becomes 0x00345678. NoColor is let through
// whole, because later comparisons with it must still match after loading.
uint32_t RDAdornmentTypeInstance::readBackColor(uint32_t stored)
{
    return stored == NoColor ? stored : stored & 0x00FFFFFF;
}

// Shared by copying, assignment and resetting. The mask is copied too, so a caller that wants to
// keep its own has to save it first, as resetToDefaults does.
void RDAdornmentTypeInstance::assignValues(const RDAdornmentTypeInstance& other)
{
    m_leftLineStyle = other.m_leftLineStyle;
    m_rightLineStyle = other.m_rightLineStyle;
    m_topLineStyle = other.m_topLineStyle;
    m_bottomLineStyle = other.m_bottomLineStyle;
    m_tightHorizontal = other.m_tightHorizontal;
    m_tightVertical = other.m_tightVertical;
    m_hasDropShadow = other.m_hasDropShadow;
    m_borderColor = other.m_borderColor;
    m_backColor = other.m_backColor;
    m_lineWidth = other.m_lineWidth;
    m_fillStyle = other.m_fillStyle;
    m_gapEnabled = other.m_gapEnabled;
    m_borderMode = other.m_borderMode;
    // Has to come after m_lineWidth is copied; the derived widths are computed again instead of
    // being taken from the source.
    updateDerivedWidths(m_lineWidth);
    m_cornerWidth = other.m_cornerWidth;
    m_cornerHeight = other.m_cornerHeight;
    m_changedByFormulas = other.m_changedByFormulas;
    m_setMask = other.m_setMask;
}

void RDAdornmentTypeInstance::resetToDefaults()
{
    // Saved because assignValues replaces the mask with that of the defaults. Bits outside
    // AllOptionBits survive the reset this way, while all of this class's own options count as
    // carried again.
    const uint32_t mask = m_setMask;
    const RDAdornmentTypeInstance defaults;
    assignValues(defaults);
    m_setMask = mask | AllOptionBits;
}

// Passes on the designed options only: m_tightVertical, the derived widths and the change bits are
// not put into the record.
void RDAdornmentTypeInstance::toBorderAttributes(BorderAttributes& record) const
{
    record.leftLineStyle = m_leftLineStyle;
    record.rightLineStyle = m_rightLineStyle;
    record.topLineStyle = m_topLineStyle;
    record.bottomLineStyle = m_bottomLineStyle;
    record.tightHorizontal = m_tightHorizontal;
    record.hasDropShadow = m_hasDropShadow;
    record.borderColor = m_borderColor;
    record.backColor = m_backColor;
    record.lineWidth = m_lineWidth;
    record.fillStyle = m_fillStyle;
    record.gapEnabled = m_gapEnabled;
    record.borderMode = m_borderMode;
    record.cornerWidth = m_cornerWidth;
    record.cornerHeight = m_cornerHeight;
}

// The record has a value for each option, so all of them are marked as carried. m_tightVertical is
// not taken from it and keeps its present value.
void RDAdornmentTypeInstance::fromBorderAttributes(const BorderAttributes& record)
{
    m_setMask |= AllOptionBits;
    setLeftLineStyle(record.leftLineStyle);
    setRightLineStyle(record.rightLineStyle);
    setTopLineStyle(record.topLineStyle);
    setBottomLineStyle(record.bottomLineStyle);
    setTightHorizontal(record.tightHorizontal);
    setHasDropShadow(record.hasDropShadow);
    setBorderColor(record.borderColor);
    setBackColor(record.backColor);
    // Goes through the setter so that the derived widths follow the new width.
    setLineWidth(record.lineWidth);
    setFillStyle(record.fillStyle);
    m_gapEnabled = record.gapEnabled;
    m_borderMode = record.borderMode;
    setCorners(record.cornerWidth, record.cornerHeight);
}

// Expects a single option bit, since the switch compares the whole mask: two bits combined match
// no case and give false. An object of another type also counts as not different.
bool RDAdornmentTypeInstance::isOptionDifferent(uint32_t mask, const RDFormatOptionsBase& other) const
{
    const auto* that = dynamic_cast<const RDAdornmentTypeInstance*>(&other);
    if (!that)
        return false;
    switch (mask) {
    case LeftLineStyleBit:
        return m_leftLineStyle != that->m_leftLineStyle;
    case RightLineStyleBit:
        return m_rightLineStyle != that->m_rightLineStyle;
    case BottomLineStyleBit:
        return m_bottomLineStyle != that->m_bottomLineStyle;
    case TopLineStyleBit:
        return m_topLineStyle != that->m_topLineStyle;
    case TightHorizontalBit:
        return m_tightHorizontal != that->m_tightHorizontal;
    case DropShadowBit:
        return m_hasDropShadow != that->m_hasDropShadow;
    case BorderColorBit:
        return m_borderColor != that->m_borderColor;
    case BackColorBit:
        return m_backColor != that->m_backColor;
    case LineWidthBit:
        return m_lineWidth != that->m_lineWidth;
    case FillStyleBit:
        return m_fillStyle != that->m_fillStyle;
    case GapEnabledBit:
        return m_gapEnabled != that->m_gapEnabled;
    case BorderModeBit:
        return m_borderMode != that->m_borderMode;
    case CornersBit:
        // Width and height share one bit, so a change in either makes the whole corner option
        // different.
        return m_cornerWidth != that->m_cornerWidth || m_cornerHeight != that->m_cornerHeight;
    default:
        return false;
    }
}

// Only options listed in OptionMasks take part; m_tightVertical has no entry there and plays no
// role in the result.
void RDAdornmentTypeInstance::intersectWith(const RDAdornmentTypeInstance& other)
{
    dropDifferentOptions(OptionMasks, OptionCount, other);
}

bool RDAdornmentTypeInstance::wouldChange(const RDAdornmentTypeInstance& other) const
{
    return wouldChangeAnyOption(OptionMasks, OptionCount, other);
}

// Takes over just the options that the other border carries and leaves the rest as they are. If
// the other carries only BackColorBit, the background colour is replaced, that bit is added to the
// mask and nothing else changes.
void RDAdornmentTypeInstance::mergeFrom(const RDAdornmentTypeInstance& other)
{
    for (uint32_t mask : OptionMasks) {
        if (!other.carries(mask))
            continue;
        // Bits are only ever added here, so an option this border carried before stays carried.
        m_setMask |= mask;
        switch (mask) {
        case LeftLineStyleBit:
            setLeftLineStyle(other.m_leftLineStyle);
            break;
        case RightLineStyleBit:
            setRightLineStyle(other.m_rightLineStyle);
            break;
        case BottomLineStyleBit:
            setBottomLineStyle(other.m_bottomLineStyle);
            break;
        case TopLineStyleBit:
            setTopLineStyle(other.m_topLineStyle);
            break;
        case TightHorizontalBit:
            setTightHorizontal(other.m_tightHorizontal);
            break;
        case DropShadowBit:
            setHasDropShadow(other.m_hasDropShadow);
            break;
        case BorderColorBit:
            setBorderColor(other.m_borderColor);
            break;
        case BackColorBit:
            setBackColor(other.m_backColor);
            break;
        case LineWidthBit:
            // The setter is needed here, as a plain assignment would leave the old gap and extents
            // in place.
            setLineWidth(other.m_lineWidth);
            break;
        case FillStyleBit:
            setFillStyle(other.m_fillStyle);
            break;
        case GapEnabledBit:
            m_gapEnabled = other.m_gapEnabled;
            break;
        case BorderModeBit:
            m_borderMode = other.m_borderMode;
            break;
        case CornersBit:
            setCorners(other.m_cornerWidth, other.m_cornerHeight);
            break;
        default:
            break;
        }
    }
}

// Also compares the change bits, so two borders that look alike differ if formulas changed one of
// them. The derived widths are left out because they follow from m_lineWidth, and the mask is not
// compared either.
bool RDAdornmentTypeInstance::hasSameValues(const RDAdornmentTypeInstance& other) const
{
    return m_leftLineStyle == other.m_leftLineStyle && m_rightLineStyle == other.m_rightLineStyle
        && m_topLineStyle == other.m_topLineStyle && m_bottomLineStyle == other.m_bottomLineStyle
        && m_tightHorizontal == other.m_tightHorizontal && m_tightVertical == other.m_tightVertical
        && m_hasDropShadow == other.m_hasDropShadow && m_borderColor == other.m_borderColor
        && m_backColor == other.m_backColor && m_lineWidth == other.m_lineWidth && m_fillStyle == other.m_fillStyle
        && m_gapEnabled == other.m_gapEnabled && m_borderMode == other.m_borderMode
        && m_cornerWidth == other.m_cornerWidth && m_cornerHeight == other.m_cornerHeight
        && m_changedByFormulas == other.m_changedByFormulas;
}

// The order and the width of the writes must match readInstanceRecord. The first failing write
// returns its status at once, and endRecord is then not reached.
uint32_t RDAdornmentTypeInstance::storeInstanceRecord(CSRecordArchive& archive) const
{
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 1))
        return status;
    // The reader takes styles back as unsigned 16-bit values, so only 0 to 65535 survives a round
    // trip.
    for (int32_t style : {m_leftLineStyle, m_rightLineStyle, m_topLineStyle, m_bottomLineStyle})
        if (uint32_t status = archive.writePackedWord(style))
            return status;
    for (uint16_t flag : {m_tightHorizontal, m_tightVertical, m_hasDropShadow})
        if (uint32_t status = archive.writeWord(flag))
            return status;
    if (uint32_t status = archive.writeDword(m_borderColor))
        return status;
    if (uint32_t status = archive.writeDword(m_backColor))
        return status;
    if (uint32_t status = archive.writeLong(m_lineWidth))
        return status;
    if (uint32_t status = archive.writePackedWord(m_fillStyle))
        return status;
    if (uint32_t status = archive.writeWord(m_gapEnabled))
        return status;
    if (uint32_t status = archive.writePackedWord(m_borderMode))
        return status;
    // Corners and the reserved value stand at the end because the reader accepts records that stop
    // before them; a new value placed ahead of them would shift everything behind it.
    if (uint32_t status = archive.writePackedLong(m_cornerWidth))
        return status;
    if (uint32_t status = archive.writePackedLong(m_cornerHeight))
        return status;
    if (uint32_t status = archive.writeDword(m_reservedValue))
        return status;
    return archive.endRecord();
}

// Reads into the members directly, so after an error the fields read so far are new and the others
// old.
uint32_t RDAdornmentTypeInstance::readInstanceRecord(CSRecordArchive& archive)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    for (int32_t* style : {&m_leftLineStyle, &m_rightLineStyle, &m_topLineStyle, &m_bottomLineStyle}) {
        // The archive delivers 16 bits while the member has 32, so the value passes through a
        // local variable.
        uint16_t value = 0;
        if (uint32_t status = archive.readPackedWord(value))
            return status;
        *style = value;
    }
    for (uint16_t* flag : {&m_tightHorizontal, &m_tightVertical, &m_hasDropShadow})
        if (uint32_t status = archive.readWord(*flag))
            return status;
    if (uint32_t status = archive.readDword(m_borderColor))
        return status;
    uint32_t back = 0;
    if (uint32_t status = archive.readDword(back))
        return status;
    m_backColor = readBackColor(back);
    if (uint32_t status = archive.readLong(m_lineWidth))
        return status;
    uint16_t value = 0;
    if (uint32_t status = archive.readPackedWord(value))
        return status;
    m_fillStyle = value;
    if (uint32_t status = archive.readWord(m_gapEnabled))
        return status;
    if (uint32_t status = archive.readPackedWord(value))
        return status;
    m_borderMode = value;
    // A record may end after the border mode; the corners then keep the values they had before the
    // read.
    if (archive.bytesLeftInRecord() > 0) {
        if (uint32_t status = archive.readPackedLong(m_cornerWidth))
            return status;
        if (uint32_t status = archive.readPackedLong(m_cornerHeight))
            return status;
    }
    // Placed after the width is known and before the last optional read, so a failure there still
    // leaves matching extents.
    updateDerivedWidths(m_lineWidth);
    if (archive.bytesLeftInRecord() > 0)
        if (uint32_t status = archive.readDword(m_reservedValue))
            return status;
    return archive.endRecordRead();
}

uint32_t RDAdornmentTypeInstance::store(CSRecordArchive& archive)
{
    return storeInstanceRecord(archive);
}

// Writes the derived widths out as well, so they must be up to date at this point. It is also the
// only writer here that stores the change bits.
uint32_t RDAdornmentTypeInstance::writePageRecord(CSRecordArchive& archive) const
{
    if (uint32_t status = archive.beginRecord(PageRecordTag, FormatRecords::PageVersion, 2))
        return status;
    for (int32_t style : {m_leftLineStyle, m_rightLineStyle, m_topLineStyle, m_bottomLineStyle})
        if (uint32_t status = archive.writePackedWord(style))
            return status;
    // Four flags share one byte, and any non-zero flag counts as set: tight horizontal and a drop
    // shadow without the other two give 0x01 | 0x04 = 0x05.
    const uint8_t flags = static_cast<uint8_t>((m_tightHorizontal ? 0x01 : 0) | (m_tightVertical ? 0x02 : 0)
        | (m_hasDropShadow ? 0x04 : 0) | (m_gapEnabled ? 0x08 : 0));
    if (uint32_t status = archive.writeByte(flags))
        return status;
    if (uint32_t status = archive.writeDword(m_borderColor))
        return status;
    if (uint32_t status = archive.writeDword(m_backColor))
        return status;
    if (uint32_t status = archive.writePackedLong(m_lineWidth))
        return status;
    if (uint32_t status = archive.writePackedWord(m_fillStyle))
        return status;
    if (uint32_t status = archive.writePackedWord(m_borderMode))
        return status;
    for (int32_t width : {m_gap, m_lineThickness, m_singleLineExtent, m_innerLineOffset, m_doubleLineExtent,
             m_cornerWidth, m_cornerHeight})
        if (uint32_t status = archive.writePackedLong(width))
            return status;
    if (uint32_t status = archive.writeDword(m_changedByFormulas))
        return status;
    return archive.endRecord();
}

// Reads the part common to serialize and readOptionValues, in the order of writeLineValues. It
// does not refresh the derived widths; the caller does that once its own reads are done.
uint32_t RDAdornmentTypeInstance::readLineValues(CSArchive& archive)
{
    for (int32_t* style : {&m_leftLineStyle, &m_rightLineStyle, &m_topLineStyle, &m_bottomLineStyle})
        if (uint32_t status = archive.readShortAsLongSafe(*style))
            return status;
    for (uint16_t* flag : {&m_tightHorizontal, &m_tightVertical, &m_hasDropShadow})
        if (uint32_t status = archive.readWordSafe(*flag))
            return status;
    if (uint32_t status = archive.readDwordSafe(m_borderColor))
        return status;
    uint32_t back = 0;
    if (uint32_t status = archive.readDwordSafe(back))
        return status;
    m_backColor = readBackColor(back);
    if (uint32_t status = archive.readLongSafe(m_lineWidth))
        return status;
    if (uint32_t status = archive.readShortAsLongSafe(m_fillStyle))
        return status;
    if (uint32_t status = archive.readWordSafe(m_gapEnabled))
        return status;
    if (uint32_t status = archive.readShortAsLongSafe(m_borderMode))
        return status;
    return 0;
}

// A change of order or size here alters both the legacy and the option layout, and readLineValues
// has to change with it.
uint32_t RDAdornmentTypeInstance::writeLineValues(CSArchive& archive) const
{
    for (int32_t style : {m_leftLineStyle, m_rightLineStyle, m_topLineStyle, m_bottomLineStyle})
        if (uint32_t status = archive.writeWordSafe(style))
            return status;
    for (uint16_t flag : {m_tightHorizontal, m_tightVertical, m_hasDropShadow})
        if (uint32_t status = archive.writeWordSafe(flag))
            return status;
    if (uint32_t status = archive.writeDwordSafe(m_borderColor))
        return status;
    if (uint32_t status = archive.writeDwordSafe(m_backColor))
        return status;
    if (uint32_t status = archive.writeLongSafe(m_lineWidth))
        return status;
    if (uint32_t status = archive.writeWordSafe(m_fillStyle))
        return status;
    if (uint32_t status = archive.writeWordSafe(m_gapEnabled))
        return status;
    return archive.writeWordSafe(m_borderMode);
}

// Only loads; writeLegacyValues is the writing side. This layout has no corners, so they keep the
// values they had.
uint32_t RDAdornmentTypeInstance::serialize(CSArchive& archive)
{
    if (uint32_t status = RecordFormat::beginLegacyLoad(archive, [&] { return RDFormatOptionsBase::serialize(archive); }))
        return status;
    if (uint32_t status = readLineValues(archive))
        return status;
    // Not reached when a read fails, so the extents then still belong to the width before the
    // load.
    updateDerivedWidths(m_lineWidth);
    return 0;
}

// Leaves out the corners and the reserved value, since serialize does not read them.
uint32_t RDAdornmentTypeInstance::writeLegacyValues(CSArchive& archive) const
{
    // The base's version word, then this class's.
    for (int32_t level = 0; level < 2; ++level)
        if (uint32_t status = archive.writeWordSafe(RecordFormat::LegacyVersion))
            return status;
    return writeLineValues(archive);
}

// Adds the corners and the reserved value to the line values. There is no version word or length
// in front, so readOptionValues must read exactly these fields in this order.
uint32_t RDAdornmentTypeInstance::writeOptionValues(CSArchive& archive)
{
    if (uint32_t status = writeLineValues(archive))
        return status;
    if (uint32_t status = archive.writeLongSafe(m_cornerWidth))
        return status;
    if (uint32_t status = archive.writeLongSafe(m_cornerHeight))
        return status;
    return archive.writeDwordSafe(m_reservedValue);
}

// The field manager stays unnamed because none of these values refers to a field. Unlike
// readInstanceRecord, this treats the corners and the reserved value as required: a failed read of
// either ends the load.
uint32_t RDAdornmentTypeInstance::readOptionValues(CSArchive& archive, RDFieldManager*)
{
    if (uint32_t status = readLineValues(archive))
        return status;
    if (uint32_t status = archive.readLongSafe(m_cornerWidth))
        return status;
    if (uint32_t status = archive.readLongSafe(m_cornerHeight))
        return status;
    if (uint32_t status = archive.readDwordSafe(m_reservedValue))
        return status;
    updateDerivedWidths(m_lineWidth);
    return 0;
}
