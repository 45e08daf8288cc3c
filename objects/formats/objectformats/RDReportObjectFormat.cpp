/*
 * Keeps a report object's format options, compares, merges and stores them, and works out their
 * values when formulas drive them. The instance class holds the plain options with a mask of those
 * that are set; the outer class adds one formula slot per row of ObjectFormulaRows, with defaults
 * bound to the instance's members. The legacy and option-value paths handle the instance's values
 * first and the formulas after them, so readers and writers must keep the same order. An
 * evaluation works on a copy of the instance and leaves the design's options as they are.
 */
#include "objects/formats/objectformats/RDReportObjectFormat.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "fields/formulas/ConditionFormulas.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "objects/formats/shared/FormatRecords.h"
#include "objects/formats/shared/RDFormatDefaultValue.h"
#include "objects/formats/shared/RDFormulaTable.h"
#include "report/records/RecordFormat.h"

#include <algorithm>
#include <new>

// Creation by run-time class needs a default constructor on both classes.
IMPLEMENT_DYNCREATE(RDReportObjectFormatInstance, RDFormatOptionsBase)
IMPLEMENT_DYNCREATE(RDReportObjectFormat, RDReportObjectFormatInstance)

namespace {

using ObjectInstance = RDReportObjectFormatInstance;
using ObjectOuter = RDReportObjectFormat;

// The legacy layout that ends with the tool tip value and, in the outer format, the tool tip
// formula. An earlier version ends at the can-grow option and its formula.
constexpr uint16_t LegacyVersionWithToolTip = 0x501;
// Stands for no single kind: merging leaves the target's own kind alone when the source holds this
// one.
constexpr uint32_t HyperlinkMixed = 9;
// Setting this kind on the outer format also removes the hyperlink text and its formula.
constexpr uint32_t HyperlinkUndefined = 6;

// The options that comparing, intersecting and merging walk through. A new option needs its bit
// here and a case in both isOptionDifferent and mergeFrom; without the bit these operations pass
// it over.
constexpr uint32_t ObjectOptionMasks[] = {ObjectInstance::VisibleBit, ObjectInstance::HorAlignmentBit, ObjectInstance::KeepTogetherBit,
    ObjectInstance::CloseAtPageBreakBit, ObjectInstance::CanGrowBit, ObjectInstance::HyperlinkBit, ObjectInstance::RotationBit,
    ObjectInstance::CssClassBit, ObjectInstance::SizeLockedBit, ObjectInstance::RepositoryLockedBit, ObjectInstance::ToolTipTextBit,
    ObjectInstance::SpareFlagCBit};

// How a slot's formula is evaluated (and its default bound).
enum class SlotKind : uint8_t { Flag, Alignment, None, Text, Number };

// Rows are looked up by slot number, so their order must follow the slot numbering of the outer
// format.
struct ObjectFormulaRow {
    // The name a formula read for the slot is given.
    int32_t nameId;
    // Selects the evaluation call in computeEffectiveFormat; a slot of kind None is skipped there
    // even when it holds a formula.
    SlotKind kind;
};

// In storage order.
constexpr ObjectFormulaRow ObjectFormulaRows[ObjectOuter::SlotCount] = {
    {52, SlotKind::Flag},
    {53, SlotKind::Alignment},
    {0, SlotKind::None},
    {55, SlotKind::Flag},
    {56, SlotKind::Flag},
    {57, SlotKind::Flag},
    {58, SlotKind::Text},
    {76, SlotKind::Text},
    {80, SlotKind::Number},
    {87, SlotKind::Text},
    {89, SlotKind::Text},
};

// Horizontal alignment has 9 values a formula may answer.
constexpr uint16_t AlignmentFormulaValues = 9;
// The slots read only while record 253 holds more.
constexpr int32_t FirstOptionalRecordSlot = ObjectOuter::HyperlinkSlot;

// A number of degrees cut to 16 bits; 0 for one no 32-bit whole number
// can hold.
int16_t truncateRotationDegrees(double degrees)
{
    // Written as a negated range test so that NaN, for which both comparisons are false, also
    // gives 0. The cast below is undefined for values outside the 32-bit range.
    if (!(degrees > -2147483648.0 && degrees < 2147483648.0))
        return 0;
    // The fraction is cut towards zero and the upper 16 bits are dropped: 90.7 gives 90, -0.9
    // gives 0, and 40000 wraps to -25536.
    return static_cast<int16_t>(static_cast<int32_t>(degrees));
}

// Keeps 0 to 4 and turns anything else into 0, so a stored 7 or -1 is read as 0. The record and
// legacy reads use it; readOptionValues does not.
int32_t alignmentAsRead(int32_t value)
{
    return value >= 0 && value <= 4 ? value : 0;
}

// A formula read for the vertical-alignment slot is not kept: one use
// taken and released lets it go when nothing else holds it.
void letVerticalFormulaGo(RDFormulaFieldDefinition* formula)
{
    // A stored reference may be empty, in which case there is nothing to let go.
    if (!formula)
        return;
    formula->addUse();
    formula->releaseUse();
}

} // namespace

// The model's values are narrowed just like those from a record.
int32_t AlignmentFromFormatModel(int32_t value)
{
    return alignmentAsRead(value);
}

// Not an exact inverse of AlignmentFromFormatModel: 1 to 4 pass unchanged, 7 goes out as 2 and
// therefore comes back as 2, and 0, 5, 6 and 8 go out as 0.
int32_t AlignmentToFormatModel(int32_t value)
{
    if (value >= 1 && value <= 4)
        return value;
    return value == 7 ? 2 : 0;
}

// ---- the instance ----

RDReportObjectFormatInstance::RDReportObjectFormatInstance()
{
    // A new instance starts with the bits of OptionBits set, so it counts as carrying those
    // options before any setter is called.
    m_setMask = OptionBits;
}

// The use count starts afresh instead of being copied, because the holders of the other instance
// do not hold this one. The spare value is copied separately since the assignment leaves it out.
RDReportObjectFormatInstance::RDReportObjectFormatInstance(const RDReportObjectFormatInstance& other)
    : RDUseCountedFormat(), RDFormatOptionsBase(other)
{
    *this = other;
    m_spareValue = other.m_spareValue;
}

// Copies the options, the run-time values (tool tip value, display string, changed mask) and the
// base's part. The use count and m_spareValue of the target stay as they were.
RDReportObjectFormatInstance& RDReportObjectFormatInstance::operator=(const RDReportObjectFormatInstance& other)
{
    if (this == &other)
        return *this;
    RDFormatOptionsBase::operator=(other);
    m_objectVisible = other.m_objectVisible;
    m_horAlignment = other.m_horAlignment;
    m_reservedKind = other.m_reservedKind;
    m_keepObjectTogether = other.m_keepObjectTogether;
    m_closeAtPageBreak = other.m_closeAtPageBreak;
    m_canGrow = other.m_canGrow;
    m_toolTipValue = other.m_toolTipValue;
    m_toolTipText = other.m_toolTipText;
    m_hyperlinkText = other.m_hyperlinkText;
    m_hyperlinkKind = other.m_hyperlinkKind;
    m_rotation = other.m_rotation;
    m_cssClass = other.m_cssClass;
    m_sizeLocked = other.m_sizeLocked;
    m_repositoryLocked = other.m_repositoryLocked;
    m_spareFlagA = other.m_spareFlagA;
    m_spareFlagB = other.m_spareFlagB;
    m_changedMask = other.m_changedMask;
    m_displayString = other.m_displayString;
    m_spareFlagC = other.m_spareFlagC;
    return *this;
}

// Compares one option, so the mask must be a single bit; a combination matches no case and gives
// false. A format of another type also counts as not different.
bool RDReportObjectFormatInstance::isOptionDifferent(uint32_t mask, const RDFormatOptionsBase& other) const
{
    const auto* that = dynamic_cast<const RDReportObjectFormatInstance*>(&other);
    if (!that)
        return false;
    switch (mask) {
    case VisibleBit:
        return m_objectVisible != that->m_objectVisible;
    case HorAlignmentBit:
        return m_horAlignment != that->m_horAlignment;
    case KeepTogetherBit:
        return m_keepObjectTogether != that->m_keepObjectTogether;
    case CloseAtPageBreakBit:
        return m_closeAtPageBreak != that->m_closeAtPageBreak;
    case CanGrowBit:
        return m_canGrow != that->m_canGrow;
    case HyperlinkBit:
        // Text and kind share one bit: two hyperlinks with equal text but different kinds differ
        // as a whole.
        return m_hyperlinkText != that->m_hyperlinkText || m_hyperlinkKind != that->m_hyperlinkKind;
    case RotationBit:
        return m_rotation != that->m_rotation;
    case CssClassBit:
        return m_cssClass != that->m_cssClass;
    case SizeLockedBit:
        return m_sizeLocked != that->m_sizeLocked;
    case RepositoryLockedBit:
        return m_repositoryLocked != that->m_repositoryLocked;
    case ToolTipTextBit:
        return m_toolTipText != that->m_toolTipText;
    case SpareFlagCBit:
        return m_spareFlagC != that->m_spareFlagC;
    default:
        return false;
    }
}

// The table decides which options take part and isOptionDifferent what counts as a difference; an
// option whose bit is missing from the table cannot be dropped here.
void RDReportObjectFormatInstance::intersectWith(const RDReportObjectFormatInstance& other)
{
    dropDifferentOptions(ObjectOptionMasks, static_cast<int32_t>(std::size(ObjectOptionMasks)), other);
}

// Uses the same table as mergeFrom, so the question and the merge cover the same options.
bool RDReportObjectFormatInstance::wouldChange(const RDReportObjectFormatInstance& other) const
{
    return wouldChangeAnyOption(ObjectOptionMasks, static_cast<int32_t>(std::size(ObjectOptionMasks)), other);
}

// Takes over just the options the other format carries; the others keep both their value and their
// bit in the set mask.
void RDReportObjectFormatInstance::mergeFrom(const RDReportObjectFormatInstance& other)
{
    for (uint32_t mask : ObjectOptionMasks) {
        if (!other.carries(mask))
            continue;
        switch (mask) {
        case VisibleBit:
            setVisible(other.m_objectVisible);
            break;
        case HorAlignmentBit:
            setHorAlignment(other.m_horAlignment);
            break;
        case KeepTogetherBit:
            setKeepObjectTogether(other.m_keepObjectTogether);
            break;
        case CloseAtPageBreakBit:
            setCloseAtPageBreak(other.m_closeAtPageBreak);
            break;
        case CanGrowBit:
            setCanGrowFlag(other.m_canGrow);
            break;
        case HyperlinkBit:
            // The text is taken in any case, while a mixed kind (9) leaves the present kind. A
            // source with text "x" and kind 9 merged into kind 2 gives text "x" and kind 2.
            setHyperlinkTextValue(other.m_hyperlinkText);
            if (other.m_hyperlinkKind != HyperlinkMixed)
                setHyperlinkKindValue(other.m_hyperlinkKind);
            break;
        case RotationBit:
            setRotation(other.m_rotation);
            break;
        case CssClassBit:
            setCssClass(other.m_cssClass);
            break;
        case SizeLockedBit:
            setSizeLocked(other.m_sizeLocked);
            break;
        case RepositoryLockedBit:
            setRepositoryLockedFlag(other.m_repositoryLocked);
            break;
        case ToolTipTextBit:
            setToolTipTextValue(other.m_toolTipText);
            break;
        case SpareFlagCBit:
            setSpareFlagC(other.m_spareFlagC);
            break;
        }
        // From here on this format carries the option too, even if it had been dropped earlier.
        m_setMask |= mask;
    }
}

// Writes the fields in the order readInstanceRecord expects. The reader treats what follows the
// tool tip value as optional, tail first, so a field inserted in the middle would shift the
// meaning of all later ones. The two locked options are not part of this record.
uint32_t RDReportObjectFormatInstance::storeInstanceRecord(CSRecordArchive& archive) const
{
    if (uint32_t status = archive.beginRecord(RecordTag, RecordFormat::Version, 4))
        return status;
    // The tool tip value is the run-time one: it is written empty.
    uint32_t status = archive.writeShort(static_cast<int16_t>(m_objectVisible));
    // From here each write runs only while the status is 0, so the first failure is what the
    // method returns and the record is not closed.
    status = status ? status : archive.writePackedWord(m_horAlignment);
    status = status ? status : archive.writePackedWord(m_reservedKind);
    status = status ? status : archive.writeShort(static_cast<int16_t>(m_keepObjectTogether));
    status = status ? status : archive.writeShort(static_cast<int16_t>(m_closeAtPageBreak));
    status = status ? status : archive.writeShort(static_cast<int16_t>(m_canGrow));
    status = status ? status : archive.writeString(u"");
    status = status ? status : archive.writeString(m_hyperlinkText);
    // The sign survives the unsigned word: -90 is written as 65446 and cast back to -90 on
    // reading.
    status = status ? status : archive.writeWord(static_cast<uint16_t>(m_rotation));
    status = status ? status : archive.writeString(m_cssClass);
    status = status ? status : archive.writeShort(static_cast<int16_t>(m_spareFlagA));
    status = status ? status : archive.writeShort(static_cast<int16_t>(m_spareFlagB));
    status = status ? status : archive.writeString(m_toolTipText);
    status = status ? status : archive.writePackedWord(m_hyperlinkKind);
    status = status ? status : archive.writeDword(m_spareValue);
    status = status ? status : archive.writeShort(static_cast<int16_t>(m_spareFlagC));
    return status ? status : archive.endRecord();
}

// The fields up to the tool tip value must be present; those after it are read while the record
// has bytes left. A failure part way leaves the fields read so far in place.
uint32_t RDReportObjectFormatInstance::readInstanceRecord(CSRecordArchive& archive)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    int16_t word = 0;
    uint32_t packed = 0;
    uint32_t status = archive.readShort(word);
    if (!status)
        m_objectVisible = static_cast<uint16_t>(word);
    status = status ? status : archive.readPackedWord(packed);
    // The check on the status matters because packed would otherwise supply a stale value.
    if (!status)
        m_horAlignment = alignmentAsRead(static_cast<int32_t>(packed));
    status = status ? status : archive.readPackedWord(packed);
    // The stored word is read to move past it, but its value is dropped in favour of the fixed
    // kind.
    m_reservedKind = ReservedKind;
    status = status ? status : archive.readShort(word);
    if (!status)
        m_keepObjectTogether = static_cast<uint16_t>(word);
    status = status ? status : archive.readShort(word);
    if (!status)
        m_closeAtPageBreak = static_cast<uint16_t>(word);
    status = status ? status : archive.readShort(word);
    if (!status)
        m_canGrow = static_cast<uint16_t>(word);
    CString ignored;
    status = status ? status : archive.readString(ignored);
    // The string in the record is read and discarded, because the tool tip value belongs to a run
    // and not to the design.
    m_toolTipValue.Empty();
    // The optional part tests the bytes left, which tells nothing useful once a read has failed.
    if (status)
        return status;

    // Fields an older record lacks keep their values.
    auto more = [&] { return archive.bytesLeftInRecord() > 0; };
    if (more() && (status = archive.readString(m_hyperlinkText)))
        return status;
    if (more()) {
        uint16_t rotation = 0;
        if ((status = archive.readWord(rotation)))
            return status;
        m_rotation = static_cast<int16_t>(rotation);
    }
    if (more() && (status = archive.readString(m_cssClass)))
        return status;
    // A record may end between the two flags; then the second keeps its value.
    for (uint16_t* flag : {&m_spareFlagA, &m_spareFlagB}) {
        if (!more())
            break;
        if ((status = archive.readShort(word)))
            return status;
        *flag = static_cast<uint16_t>(word);
    }
    if (more() && (status = archive.readString(m_toolTipText)))
        return status;
    if (more()) {
        if ((status = archive.readPackedWord(packed)))
            return status;
        m_hyperlinkKind = packed;
    }
    if (more() && (status = archive.readDword(m_spareValue)))
        return status;
    if (more()) {
        if ((status = archive.readShort(word)))
            return status;
        m_spareFlagC = static_cast<uint16_t>(word);
    }
    // Reached with the record partly or fully consumed, so an older, shorter record ends here
    // normally.
    return archive.endRecordRead();
}

// A compact form for pages: the keep-together option, the hyperlink and the tool tip are not
// written.
uint32_t RDReportObjectFormatInstance::writePageRecord(CSRecordArchive& archive,
    const std::vector<CString>* pageStrings) const
{
    if (uint32_t status = archive.beginRecord(PageRecordTag, FormatRecords::PageVersion, 2))
        return status;
    // One bit per option in the order of the array, from bit 0 for visible to bit 4 for repository
    // locked. A visible object that can grow and has nothing else set gives 1 + 4 = 5. Reordering
    // the array changes the meaning of stored pages.
    uint8_t flags = 0;
    const uint16_t bits[] = {m_objectVisible, m_closeAtPageBreak, m_canGrow, m_sizeLocked, m_repositoryLocked};
    for (size_t bit = 0; bit < std::size(bits); ++bit) {
        if (bits[bit])
            flags |= static_cast<uint8_t>(1u << bit);
    }
    // The class name goes out as its position in the page's string list, 2 for the third string.
    // -1 means no list was given or the name is not in it.
    int16_t cssIndex = -1;
    if (pageStrings) {
        const auto found = std::find(pageStrings->begin(), pageStrings->end(), m_cssClass);
        if (found != pageStrings->end())
            cssIndex = static_cast<int16_t>(found - pageStrings->begin());
    }
    uint32_t status = archive.writeByte(flags);
    status = status ? status : archive.writePackedWord(m_horAlignment);
    status = status ? status : archive.writePackedWord(static_cast<int32_t>(m_rotation));
    status = status ? status : archive.writeShort(cssIndex);
    status = status ? status : archive.writeDword(m_changedMask);
    return status ? status : archive.endRecord();
}

// Loads the legacy layout: the base's part, a version word, then the values. The layout has no
// hyperlink, rotation or CSS class, so those members keep what they held.
uint32_t RDReportObjectFormatInstance::serialize(CSArchive& archive)
{
    uint16_t version = 0;
    if (uint32_t status = RecordFormat::beginLegacyLoad(
            archive, [&] { return RDFormatOptionsBase::serialize(archive); }, LegacyVersionWithToolTip, version))
        return status;
    int16_t value = 0;
    uint32_t status = archive.readWordSafe(m_objectVisible);
    status = status ? status : archive.readShortSafe(value);
    if (!status)
        m_horAlignment = alignmentAsRead(value);
    status = status ? status : archive.readShortSafe(value);
    // As in the record, the stored word is consumed and replaced by the fixed kind.
    m_reservedKind = ReservedKind;
    status = status ? status : archive.readWordSafe(m_keepObjectTogether);
    status = status ? status : archive.readWordSafe(m_closeAtPageBreak);
    status = status ? status : archive.readWordSafe(m_canGrow);
    // An earlier version has no string at this point; trying to read one would take bytes that
    // belong to what follows.
    if (!status && version == LegacyVersionWithToolTip)
        status = archive.readStringSafe(m_toolTipValue);
    return status;
}

// The writing side of serialize: the first version word is for the base's part, the second for
// this class. Options newer than the tool tip value are lost in this layout.
uint32_t RDReportObjectFormatInstance::storeLegacyInstance(CSArchive& archive) const
{
    uint32_t status = archive.writeWordSafe(RecordFormat::LegacyVersion);
    status = status ? status : archive.writeWordSafe(LegacyVersionWithToolTip);
    status = status ? status : archive.writeWordSafe(m_objectVisible);
    status = status ? status : archive.writeShortSafe(static_cast<int16_t>(m_horAlignment));
    status = status ? status : archive.writeShortSafe(static_cast<int16_t>(m_reservedKind));
    status = status ? status : archive.writeWordSafe(m_keepObjectTogether);
    status = status ? status : archive.writeWordSafe(m_closeAtPageBreak);
    status = status ? status : archive.writeWordSafe(m_canGrow);
    return status ? status : archive.writeStringSafe(m_toolTipValue);
}

// Writes a bare sequence with no version word or length, so readOptionValues must read the same
// fields in the same order. Unlike the record, it keeps the run-time tool tip value.
uint32_t RDReportObjectFormatInstance::writeOptionValues(CSArchive& archive)
{
    uint32_t status = archive.writeWordSafe(m_objectVisible);
    status = status ? status : archive.writeWordSafe(m_horAlignment);
    status = status ? status : archive.writeWordSafe(static_cast<int32_t>(m_reservedKind));
    status = status ? status : archive.writeWordSafe(m_keepObjectTogether);
    status = status ? status : archive.writeWordSafe(m_closeAtPageBreak);
    status = status ? status : archive.writeWordSafe(m_canGrow);
    status = status ? status : archive.writeStringSafe(m_toolTipValue);
    status = status ? status : archive.writeStringSafe(m_hyperlinkText);
    status = status ? status : archive.writeShortSafe(m_rotation);
    status = status ? status : archive.writeStringSafe(m_cssClass);
    status = status ? status : archive.writeWordSafe(m_spareFlagA);
    status = status ? status : archive.writeWordSafe(m_spareFlagB);
    status = status ? status : archive.writeStringSafe(m_toolTipText);
    status = status ? status : archive.writeWordSafe(static_cast<int32_t>(m_hyperlinkKind));
    status = status ? status : archive.writeDwordSafe(m_spareValue);
    return status ? status : archive.writeWordSafe(m_spareFlagC);
}

// The field manager is not needed for plain values; the outer format uses it for the formulas.
// Every field is required here, as nothing marks where an older form would end.
uint32_t RDReportObjectFormatInstance::readOptionValues(CSArchive& archive, RDFieldManager*)
{
    int32_t wide = 0;
    uint32_t status = archive.readWordSafe(m_objectVisible);
    status = status ? status : archive.readShortAsLongSafe(wide);
    // Not narrowed to 0 to 4 as in the record: an alignment of 7 stays 7 on this path.
    if (!status)
        m_horAlignment = wide;
    status = status ? status : archive.readShortAsLongSafe(wide);
    m_reservedKind = ReservedKind;
    status = status ? status : archive.readWordSafe(m_keepObjectTogether);
    status = status ? status : archive.readWordSafe(m_closeAtPageBreak);
    status = status ? status : archive.readWordSafe(m_canGrow);
    status = status ? status : archive.readStringSafe(m_toolTipValue);
    status = status ? status : archive.readStringSafe(m_hyperlinkText);
    status = status ? status : archive.readShortSafe(m_rotation);
    status = status ? status : archive.readStringSafe(m_cssClass);
    status = status ? status : archive.readWordSafe(m_spareFlagA);
    status = status ? status : archive.readWordSafe(m_spareFlagB);
    status = status ? status : archive.readStringSafe(m_toolTipText);
    status = status ? status : archive.readShortAsLongSafe(wide);
    // On a failed read, wide may still hold the reserved kind read earlier, which must not become
    // the hyperlink kind.
    if (!status)
        m_hyperlinkKind = static_cast<uint32_t>(wide);
    status = status ? status : archive.readDwordSafe(m_spareValue);
    return status ? status : archive.readWordSafe(m_spareFlagC);
}

// ---- the outer format ----

RDReportObjectFormat::RDReportObjectFormat() = default;

// The options come with the base's copy. The formulas are duplicated instead of shared, because a
// formula's default is bound to the members of the format that holds it.
RDReportObjectFormat::RDReportObjectFormat(const RDReportObjectFormat& other, bool deleteWhenUnused)
    : RDUseCountedFormat(), RDFormulaListFormat(other), RDReportObjectFormatInterface()
{
    setDeleteWhenUnused(deleteWhenUnused);
    attachDuplicatesOf(other);
}

RDReportObjectFormat& RDReportObjectFormat::operator=(const RDReportObjectFormat& other)
{
    RDFormulaListFormat::operator=(other);
    return *this;
}

// Flags and texts are bound by address, so their defaults follow later changes of the member.
// Alignment and rotation are bound as number copies, which is why their setters must renew them.
// The addresses are those of this object, so a bound default must not outlive it.
bool RDReportObjectFormat::bindDefault(int32_t slot)
{
    RDConditionFormula& held = m_formulas[slot];
    switch (slot) {
    case SuppressSlot:
        return BindDefaultReference(held.formula, &m_objectVisible, held.defaultValue);
    case HorAlignmentSlot:
        return BindDefaultNumber(held.formula, m_horAlignment, held.defaultValue);
    case KeepTogetherSlot:
        return BindDefaultReference(held.formula, &m_keepObjectTogether, held.defaultValue);
    case SplitSlot:
        return BindDefaultReference(held.formula, &m_closeAtPageBreak, held.defaultValue);
    case CanGrowSlot:
        return BindDefaultReference(held.formula, &m_canGrow, held.defaultValue);
    case ToolTipSlot:
        return BindDefaultReference(held.formula, &m_toolTipValue, held.defaultValue);
    case HyperlinkSlot:
        return BindDefaultReference(held.formula, &m_hyperlinkText, held.defaultValue);
    case RotationSlot:
        return BindDefaultNumber(held.formula, m_rotation, held.defaultValue);
    case CssClassSlot:
        return BindDefaultReference(held.formula, &m_cssClass, held.defaultValue);
    case DisplayStringSlot:
        return BindDefaultReference(held.formula, &m_displayString, held.defaultValue);
    default:
        // The vertical-alignment slot has no option behind it; having nothing to bind counts as
        // success.
        return true;
    }
}

// The common end of the record and legacy reads. The vertical-alignment formula still has to be
// read by the caller to keep its place in the data, and is let go here.
void RDReportObjectFormat::attachReadFormula(int32_t slot, RDFormulaFieldDefinition* formula)
{
    if (slot == VerticalAlignmentSlot) {
        letVerticalFormulaGo(formula);
        return;
    }
    attachFormula(slot, formula);
    // The name comes from the slot's row, whatever name the formula was stored under.
    NameConditionFormula(formula, ObjectFormulaRows[slot].nameId);
}

void RDReportObjectFormat::setHorAlignment(int32_t value)
{
    RDReportObjectFormatInstance::setHorAlignment(value);
    // Without this the formula's default would go on answering the previous alignment, since it
    // holds a copy of the number.
    SetDefaultNumber(m_horAlignment, m_formulas[HorAlignmentSlot].defaultValue);
}

void RDReportObjectFormat::setHyperlinkKindValue(uint32_t kind)
{
    RDReportObjectFormatInstance::setHyperlinkKindValue(kind);
    // Other kinds leave the text and the formula alone. Attaching null detaches the formula held
    // by the slot.
    if (kind == HyperlinkUndefined) {
        m_hyperlinkText.Empty();
        attachFormula(HyperlinkSlot, nullptr);
    }
}

void RDReportObjectFormat::setRotation(int16_t degrees)
{
    RDReportObjectFormatInstance::setRotation(degrees);
    // The rotation default is a copy too and would otherwise keep the old angle.
    SetDefaultNumber(m_rotation, m_formulas[RotationSlot].defaultValue);
}

// Fractions are cut, not rounded: 89.9 is stored as 89.
void RDReportObjectFormat::setRotationAngle(double degrees)
{
    setRotation(truncateRotationDegrees(degrees));
}

void RDReportObjectFormat::setConditionFormula(RDFieldDefinitionInterface* formula, int32_t id)
{
    auto* conditionFormula = dynamic_cast<RDFormulaFieldDefinition*>(formula);
    // Tells a field that is not a formula, which is ignored, from a null argument, which goes on
    // to the overload for formulas.
    if (formula && !conditionFormula)
        return;
    setConditionFormula(conditionFormula, id);
}

// Brings the hyperlink kind along with a merged hyperlink formula. The cast is unchecked, so other
// must be an RDReportObjectFormat.
void RDReportObjectFormat::followMergedFormula(int32_t slot, const RDFormulaListFormat& other)
{
    const auto& format = static_cast<const RDReportObjectFormat&>(other);
    // The instance's setter is called on purpose: the outer one would, for kind 6, clear the text
    // and detach the hyperlink formula.
    if (slot == HyperlinkSlot && format.m_hyperlinkKind != HyperlinkMixed)
        RDReportObjectFormatInstance::setHyperlinkKindValue(format.m_hyperlinkKind);
}

// The vertical-alignment slot can hold a formula after readOptionValues, but it is never
// evaluated, so it must not cause an evaluation. Null and empty formulas do not count either.
bool RDReportObjectFormat::hasAnyConditionFormula() const
{
    for (int32_t slot = 0; slot < SlotCount; ++slot) {
        if (slot != VerticalAlignmentSlot && !IsNullOrEmptyFormula(m_formulas[slot].formula))
            return true;
    }
    return false;
}

void RDReportObjectFormat::visitConditionFormulas(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly,
    bool passOn, bool includeFormatFormulas) const
{
    // The traversal only reads the formulas.
    const_cast<RDReportObjectFormat*>(this)->RDFormulaListFormat::visitConditionFormulas(
        visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
}

// With no context or no formula, out is this format itself and not a new object, so a caller must
// compare before letting the result go. Otherwise out is a new plain instance, or null together
// with a failing status.
uint32_t RDReportObjectFormat::computeEffectiveFormat(FormulaDataSource* context, RDReportObjectFormatInstance*& out,
    uint32_t a, uint32_t b)
{
    out = this;
    if (!context || !hasAnyConditionFormula())
        return 0;
    out = nullptr;
    // The copy takes over the options that no slot covers, such as the spare flags and the locked
    // options.
    auto* instance = new (std::nothrow) RDReportObjectFormatInstance(*this);
    bool bound = instance && bindPresentDefaults();
    // The suppress and split formulas answer the negation of their options:
    // their defaults read negated copies, so the design stays as it is.
    uint16_t suppress = m_objectVisible ? 0 : 1;
    // An option value of 0 becomes a split default of 1, and any other value becomes 0.
    uint16_t split = m_closeAtPageBreak ? 0 : 1;
    RDFormatDefaultValue* negatedDefaults[2] = {};
    bound = bound && BindDefaultReference(m_formulas[SuppressSlot].formula, &suppress, negatedDefaults[0])
        && BindDefaultReference(m_formulas[SplitSlot].formula, &split, negatedDefaults[1]);
    // The negated defaults refer to the local variables above, so every way out of this method
    // must release them. Both pointers start as null because binding may stop before either is
    // made.
    auto releaseNegated = [&] {
        ReleaseDefaultValue(negatedDefaults[0]);
        ReleaseDefaultValue(negatedDefaults[1]);
    };
    if (!bound) {
        releaseNegated();
        delete instance;
        return ReportError(Status::MemoryFull);
    }

    // The working values start from the design, with suppress and split in their negated sense. A
    // slot without a formula therefore writes the design's value back below.
    uint16_t flags[SlotCount] = {};
    flags[SuppressSlot] = suppress;
    flags[KeepTogetherSlot] = m_keepObjectTogether;
    flags[SplitSlot] = split;
    flags[CanGrowSlot] = m_canGrow;
    int32_t alignment = m_horAlignment;
    // The working number is in hundredths of a degree: a rotation of 90 starts as 9000 and is
    // divided by 100 again at the end.
    double rotation = m_rotation * 100.0;
    CString texts[SlotCount];
    texts[ToolTipSlot] = m_toolTipValue;
    texts[HyperlinkSlot] = m_hyperlinkText;
    texts[CssClassSlot] = m_cssClass;
    texts[DisplayStringSlot] = m_displayString;

    for (int32_t slot = 0; slot < SlotCount; ++slot) {
        RDConditionFormula& held = m_formulas[slot];
        const SlotKind kind = ObjectFormulaRows[slot].kind;
        if (kind == SlotKind::None || IsNullOrEmptyFormula(held.formula))
            continue;
        // The defaults held by the slots read the options directly; suppress and split need the
        // negated ones instead.
        FormulaDefaultValue* defaultValue = held.defaultValue;
        if (slot == SuppressSlot)
            defaultValue = negatedDefaults[0];
        else if (slot == SplitSlot)
            defaultValue = negatedDefaults[1];
        uint32_t status = 0;
        switch (kind) {
        case SlotKind::Flag:
            status = evaluateAsFlag(*held.formula, context, flags[slot], defaultValue, a, b);
            break;
        case SlotKind::Alignment:
            status = evaluateAsIndex(*held.formula, context, AlignmentFormulaValues, alignment, defaultValue, a, b);
            break;
        case SlotKind::Text:
            status = evaluateAsString(*held.formula, context, texts[slot], defaultValue, a, b);
            break;
        case SlotKind::Number:
            status = evaluateAsNumber(*held.formula, context, rotation, defaultValue, a, b);
            break;
        case SlotKind::None:
            break;
        }
        // The first failing formula ends the evaluation. The partly evaluated copy is dropped and
        // out stays null.
        if (status) {
            releaseNegated();
            DropUnusedFormat(instance);
            return status;
        }
    }
    releaseNegated();

    // Turned back from the formula's sense: a suppress answer of 1 makes the object invisible, 0
    // makes it visible.
    instance->setVisible(flags[SuppressSlot] ? 0 : 1);
    instance->setHorAlignment(alignment);
    instance->setKeepObjectTogether(flags[KeepTogetherSlot]);
    instance->setCloseAtPageBreak(flags[SplitSlot] ? 0 : 1);
    instance->setCanGrowFlag(flags[CanGrowSlot]);
    instance->setToolTipValue(texts[ToolTipSlot]);
    instance->setHyperlinkTextValue(texts[HyperlinkSlot]);
    // An answer of 4575 is 45.75 degrees and is cut to 45.
    instance->setRotation(truncateRotationDegrees(rotation / 100.0));
    instance->setCssClass(texts[CssClassSlot]);
    instance->setDisplayString(texts[DisplayStringSlot]);
    // A rotated object never grows.
    if (instance->getRotation() != 0)
        instance->setCanGrowFlag(0);

    // Compared after the rotation rule, so can-grow may be marked without a formula of its own: a
    // design with rotation 90 and can-grow 1 ends with 0 and CanGrowChanged. Keep-together, the
    // tool tip, the hyperlink and the display string set no bit here.
    uint32_t changed = 0;
    if (instance->getVisible() != m_objectVisible)
        changed |= VisibleChanged;
    if (instance->getCloseAtPageBreak() != m_closeAtPageBreak)
        changed |= CloseAtPageBreakChanged;
    if (instance->getCanGrow() != m_canGrow)
        changed |= CanGrowChanged;
    if (instance->getHorAlignment() != m_horAlignment)
        changed |= HorAlignmentChanged;
    if (instance->getRotation() != m_rotation)
        changed |= RotationChanged;
    if (instance->getCssClass() != m_cssClass)
        changed |= CssClassChanged;
    instance->setChangedMask(changed);
    out = instance;
    return 0;
}

uint32_t RDReportObjectFormat::store(CSRecordArchive& archive)
{
    return storeFormulaRecord(archive, RecordTag, 4, RDReportObjectFormulaList::StorageOrder);
}

// Reads one formula reference per slot in slot order. After a failure the formulas attached so far
// stay, so the format is incomplete; loadObjectFormat deletes it in that case.
uint32_t RDReportObjectFormat::readRecord(CSRecordArchive& archive)
{
    if (uint32_t status = openFormulaRecord(archive, RecordTag))
        return status;
    for (int32_t slot = 0; slot < SlotCount; ++slot) {
        // Older records stop after some slot from the hyperlink on. The slots before it are read
        // without this test, so a record too short for them is not accepted as an older form.
        if (slot >= FirstOptionalRecordSlot && archive.bytesLeftInRecord() == 0)
            break;
        RDFormulaFieldDefinition* formula = nullptr;
        if (uint32_t status = LoadFormulaReference(archive, formula))
            return status;
        attachReadFormula(slot, formula);
    }
    return archive.endRecordRead();
}

// The outer part has a version word of its own after the instance's values, and that word alone
// decides how many formulas follow.
uint32_t RDReportObjectFormat::serialize(CSArchive& archive)
{
    if (uint32_t status = RDReportObjectFormatInstance::serialize(archive))
        return status;
    uint16_t version = 0;
    if (uint32_t status = RecordFormat::readLegacyVersionUpTo(archive, LegacyVersionWithToolTip, version))
        return status;
    // With 0x501 the tool tip formula is the last one; an earlier version stops at can-grow.
    const int32_t last = version == LegacyVersionWithToolTip ? ToolTipSlot : CanGrowSlot;
    for (int32_t slot = 0; slot <= last; ++slot) {
        RDFormulaFieldDefinition* formula = nullptr;
        if (uint32_t status = ReadArchivedFormula(archive, formula))
            return status;
        attachReadFormula(slot, formula);
    }
    return 0;
}

// Writes version 0x501 for both parts, so serialize reads back the formulas up to the tool tip.
// Formulas of later slots have no place in this layout.
uint32_t RDReportObjectFormat::storeLegacy(CSArchive& archive) const
{
    if (uint32_t status = storeLegacyInstance(archive))
        return status;
    if (uint32_t status = archive.writeWordSafe(LegacyVersionWithToolTip))
        return status;
    for (int32_t slot = 0; slot <= ToolTipSlot; ++slot) {
        // The vertical slot is written as a null object to keep its position; leaving it out would
        // make the reader attach each later formula one slot too early.
        const RDFormulaFieldDefinition* formula = slot == VerticalAlignmentSlot ? nullptr : m_formulas[slot].formula;
        if (uint32_t status = archive.writeObjectSafe(formula))
            return status;
    }
    return 0;
}

// The instance's values come first and the formulas follow, the order in which readOptionValues
// takes them.
uint32_t RDReportObjectFormat::writeOptionValues(CSArchive& archive)
{
    if (uint32_t status = RDReportObjectFormatInstance::writeOptionValues(archive))
        return status;
    return writeFormulaValues(archive, RDReportObjectFormulaList::StorageOrder, SlotCount);
}

uint32_t RDReportObjectFormat::readOptionValues(CSArchive& archive, RDFieldManager* fields)
{
    if (uint32_t status = RDReportObjectFormatInstance::readOptionValues(archive, fields))
        return status;
    // The one path by which the vertical-alignment slot holds a formula.
    return readFormulaValues(archive, fields, RDReportObjectFormulaList::StorageOrder, SlotCount);
}

// The copy is not set to delete itself when unused, so the caller has to delete it. Null when
// memory runs out.
RDReportObjectFormatInterface* RDReportObjectFormat::clone() const
{
    return new (std::nothrow) RDReportObjectFormat(*this, false);
}

uint32_t RDReportObjectFormat::assign(const RDReportObjectFormatInterface& other)
{
    // Another implementation of the interface cannot be copied from; it is refused with this
    // format left unchanged.
    const auto* that = dynamic_cast<const RDReportObjectFormat*>(&other);
    if (!that)
        return ReportError(Status::NotSupported);
    *this = *that;
    return 0;
}

void RDReportObjectFormat::setOwner(RDFieldDefinitionInterface* field, RDReportObject* object)
{
    // A formula that does not compile keeps its old code; the owner is set
    // regardless, and compiling again reports it.
    (void)bindConditionFormulasToOwner(object);
    // A null field, or one that is not an RDFieldDefinition, leaves the formulas' current field
    // alone.
    if (auto* definition = dynamic_cast<RDFieldDefinition*>(field))
        (void)setConditionFormulaCurrentField(definition);
}

RDFieldDefinitionInterface* RDReportObjectFormat::getHyperlinkConditionFormula() const
{
    return m_formulas[HyperlinkSlot].formula;
}

void RDReportObjectFormat::setHyperlinkConditionFormula(RDFieldDefinitionInterface* formula)
{
    // The slot must take its use before the caller's is released below, or the formula could go
    // away in between. A field that is not a formula empties the slot, and its use is released all
    // the same.
    attachFormula(HyperlinkSlot, dynamic_cast<RDFormulaFieldDefinition*>(formula));
    // The slot holds its own use; the one handed over goes.
    if (formula)
        formula->releaseUse();
}

// Asks about keep-together and can-grow alone; a rotation formula does not count here.
bool RDReportObjectFormat::hasGeometryConditionFormula() const
{
    return !IsNullOrEmptyFormula(m_formulas[KeepTogetherSlot].formula)
        || !IsNullOrEmptyFormula(m_formulas[CanGrowSlot].formula);
}

void RDReportObjectFormat::collectFormulaFields(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly,
    bool passOn, bool includeFormatFormulas) const
{
    visitConditionFormulas(visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
}

// Gives out a format only when it was read completely; the caller then owns it. On failure out is
// null and the status tells why.
uint32_t loadObjectFormat(CSRecordArchive& archive, RDReportObjectFormat*& out)
{
    out = nullptr;
    auto* format = new (std::nothrow) RDReportObjectFormat;
    if (!format)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = format->readRecord(archive)) {
        delete format;
        return status;
    }
    out = format;
    return 0;
}
