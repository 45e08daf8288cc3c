/*
 * Decides which colour a chart's riser takes by comparing a field's value with one or two stored
 * values, and reads and writes such items. An item holds a counted use of its field, and
 * setChartField is the one place here where that use changes hands. Colouring runs from
 * getColourFor through comparesField to holdsFor, which knows the operators by number. There are
 * two stored forms, records and the legacy archive, and in each the reader must follow the
 * writer's order exactly. Items laid out for field objects are read as such and then converted. A
 * loaded item may have no field and is then bound later.
 */
#include "fields/objects/ChartHighlightingItem.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "fields/objects/HighlightingValue.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/object/CSFileBase.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/records/RecordFormat.h"

#include <memory>
#include <new>
#include <utility>

IMPLEMENT_DYNAMIC(ChartHighlightingItem, HighlightingItem)

namespace {

// Passed to beginRecord for the item's body record, giving that record a 4-byte length.
constexpr uint16_t ChartItemLengthSize = 4;
// The first byte of a record header with a 4-byte length: what follows
// the operator of the chart item's own record 191 (its first value record),
// where the older layout of a field object's item has a decimal text.
constexpr uint8_t ChartItemRecordHeaderBits = 0xC0;

// A summary of a chart's own value grid: no name finds it again.
bool isChartGridSummary(const RDFieldDefinitionInterface* field)
{
    // The cast gives null for a missing field and for fields that are not summaries, so both count
    // as no grid summary.
    const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(field);
    return summary && summary->getLocationKind() == RDSummaryFieldDefinition::ValueGridLocation;
}

// A chart item made from a field object's item of an earlier build's chart:
// its field (or none, bound later) and its font colour as the riser colour.
uint32_t chartItemFromFieldObjectItem(std::unique_ptr<HighlightingItem> read, ChartHighlightingItem*& item)
{
    // The constructor takes a use of the field, so the field stays in use when the item that was
    // read is destroyed at the end of this function.
    std::unique_ptr<ChartHighlightingItem> made(new (std::nothrow) ChartHighlightingItem(read->getFieldDefinition()));
    if (!made)
        return ReportError(Status::MemoryFull);
    made->operatorCode = read->operatorCode;
    made->riserColour = read->fontColour;
    // The values are cloned because the item that was read still owns its own and deletes them
    // with itself. A missing value stays missing.
    made->setFirstValue(read->getFirstValue() ? read->getFirstValue()->clone() : nullptr);
    made->setSecondValue(read->getSecondValue() ? read->getSecondValue()->clone() : nullptr);
    item = made.release();
    return 0;
}

} // namespace

ChartHighlightingItem::ChartHighlightingItem(RDFieldDefinitionInterface* field)
{
    // Goes through setChartField so that the use is counted; setting m_field directly would leave
    // the destructor releasing a use that was never taken.
    setChartField(field);
}

ChartHighlightingItem::~ChartHighlightingItem()
{
    // Setting no field gives back the use that the item holds.
    setChartField(nullptr);
}

void ChartHighlightingItem::setChartField(RDFieldDefinitionInterface* field)
{
    if (field == m_field)
        return;
    // The new field is used before the old one is released, so that a field
    // that is both never reaches a use count of 0 in between.
    if (field)
        field->addUse();
    RDFieldDefinitionInterface* old = m_field;
    // The member is switched before the old field is released, so the item no longer points to a
    // field whose last use may just have gone.
    m_field = field;
    if (old)
        old->releaseUse();
}

void ChartHighlightingItem::swapValues()
{
    swapValueSlots();
}

HighlightingItem* ChartHighlightingItem::clone() const
{
    // The copy shares the field but takes its own use of it. If the condition can't be copied, the
    // half-made copy is destroyed, its use is given back and the caller gets null.
    std::unique_ptr<ChartHighlightingItem> copy(new (std::nothrow) ChartHighlightingItem(m_field));
    if (!copy || !copy->copyConditionFrom(*this))
        return nullptr;
    copy->riserColour = riserColour;
    return copy.release();
}

CString ChartHighlightingItem::getSubjectFormula() const
{
    return m_field ? m_field->getFormulaForm() : CString();
}

CString ChartHighlightingItem::getSubjectName() const
{
    return m_field ? m_field->getFormulaName() : CString();
}

int32_t ChartHighlightingItem::findSubjectInList(const HighlightingSubjectList& list,
    RDFieldDefinitionInterface*& field) const
{
    const int32_t index = HighlightingItem::findSubjectInList(list, field);
    // The base class supplies the position, but the field handed out is the item's own and not
    // what the base class put into the slot. With a negative index the slot is null.
    field = index >= 0 ? m_field : nullptr;
    return index;
}

BOOL ChartHighlightingItem::isEqual(const CSObject* other) const
{
    if (other == this)
        return TRUE;
    const auto* item = dynamic_cast<const ChartHighlightingItem*>(other);
    if (!item || operatorCode != item->operatorCode || riserColour != item->riserColour)
        return FALSE;
    const RDFieldDefinitionInterface* mine = m_field;
    const RDFieldDefinitionInterface* theirs = item->m_field;
    // Two different field objects count as equal when their definitions are equal. Two missing
    // fields are equal as well, while a missing one never equals a present one; that test comes
    // first and keeps null from being dereferenced.
    if (mine != theirs && (!mine || !theirs || !mine->asFieldDefinition()->isEqual(theirs->asFieldDefinition())))
        return FALSE;
    const auto sameValue = [](const HighlightingValue* left, const HighlightingValue* right) {
        return left == right || (left && right && left->isEqual(*right));
    };
    if (!sameValue(getFirstValue(), item->getFirstValue()))
        return FALSE;
    return !getSecondValue() || sameValue(getSecondValue(), item->getSecondValue()) ? TRUE : FALSE;
}

bool ChartHighlightingItem::isEvaluableWhileReading() const
{
    const RDFieldDefinitionInterface* field = m_field;
    if (!field)
        return false;
    // A summary's own total always waits for the printing: what counts is
    // whether the fields it summarizes are known as records are read.
    const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(field);
    // Any other field is asked directly whether it waits for the printing.
    if (!summary)
        return !field->isWhilePrintingRecords();
    for (const RDFieldDefinition* part : {summary->getSummarizedField(), summary->getSecondField()}) {
        // A summary often has no second field, so null parts are skipped. One part that is known
        // only while printing is enough to rule out evaluation during reading: a sum of a plain
        // column passes, a sum of a formula evaluated while printing does not.
        if (part && part != field && part->isWhilePrintingRecords())
            return false;
    }
    return true;
}

bool ChartHighlightingItem::comparesField(const RDFieldDefinitionInterface* field) const
{
    const RDFieldDefinitionInterface* own = m_field;
    if (!field || !own)
        return false;
    if (field == own)
        return true;
    // A summary of a chart is often an equal copy of the one the item was
    // made on.
    const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(field);
    const auto* ownSummary = dynamic_cast<const RDSummaryFieldDefinition*>(own);
    // The group number has to match too: a sum with the same options for group 1 and for group 2
    // gives different values, so an item made on one must not colour the other.
    return summary && ownSummary && summary->hasSameSummaryOptions(*ownSummary)
        && summary->getGroupNumber() == ownSummary->getGroupNumber();
}

bool ChartHighlightingItem::holdsFor(const HighlightingValue& value) const
{
    const HighlightingValue* x = getFirstValue();
    const HighlightingValue* y = getSecondValue();
    // Operators 6 and 7 work with two bounds and read y without a further test, so they are turned
    // away here when the second value is missing. Without a first value no operator holds.
    if (!x || (operatorCode >= 6 && !y))
        return false;
    const auto less = [&value](const HighlightingValue* bound) { return value.isLessThan(*bound); };
    const auto equal = [&value](const HighlightingValue* bound) { return value.isEqual(*bound); };
    // Every operator is built from less and equal. In order, 0 to 5 are: equal, not equal, less,
    // less or equal, greater, greater or equal.
    switch (operatorCode) {
    case 0:
        return equal(x);
    case 1:
        return !equal(x);
    case 2:
        return less(x);
    case 3:
        return less(x) || equal(x);
    case 4:
        return !less(x) && !equal(x);
    case 5:
        return !less(x);
    case 6:
        // Both bounds belong to the range: with 10 and 20, the values 10, 15 and 20 hold and 25
        // does not. With the bounds the wrong way round, 20 and 10, no number holds.
        return !less(x) && (less(y) || equal(y));
    case 7:
        // The exact opposite of operator 6: with 10 and 20, the values 9 and 21 hold while 10 and
        // 20 themselves do not.
        return less(x) || (!less(y) && !equal(y));
    default:
        return false;
    }
}

uint32_t ChartHighlightingItem::getColourFor(const RDFieldDefinitionInterface* field, const void* rawValue,
    int32_t valueType, bool caseSensitive) const
{
    if (!comparesField(field))
        return NoRiserColour;
    // Case matters only for strings; for other value types the caller's wish is ignored.
    const bool textCase = caseSensitive && valueType == RDFieldDefinitionInterface::StringType;
    const std::unique_ptr<HighlightingValue> value(createHighlightingValue(valueType, rawValue, textCase, false));
    if (!value)
        return NoRiserColour;
    // An empty value has no place in an order, so it can only be tested for equal and not equal.
    // Without this test it could satisfy operators such as less than.
    if (value->hasEmptyDisplayText() && operatorCode != 0 && operatorCode != 1)
        return NoRiserColour;
    return holdsFor(*value) ? riserColour : NoRiserColour;
}

// ---- stored forms ----

uint32_t ChartHighlightingItem::storeRecord(CSRecordArchive& archive) const
{
    // Checked before the record is opened, because the form has no flag for a missing first value
    // and loadRecord expects one right after the operator.
    if (!getFirstValue())
        return ReportError(Status::NotSupported);
    if (uint32_t status = archive.beginRecord(BodyRecordTag, RecordFormat::Version, ChartItemLengthSize))
        return status;
    if (uint32_t status = archive.writePackedWord(static_cast<uint32_t>(operatorCode)))
        return status;
    if (uint32_t status = getFirstValue()->storeRecord(archive))
        return status;
    // The flag tells loadRecord whether a second value record follows; it reads one only when the
    // flag is exactly 1.
    if (uint32_t status = archive.writeWord(getSecondValue() ? 1 : 0))
        return status;
    if (getSecondValue()) {
        if (uint32_t status = getSecondValue()->storeRecord(archive))
            return status;
    }
    if (uint32_t status = archive.writeDword(riserColour))
        return status;
    // A 1 means that no reference follows. A summary of the chart's value grid is treated like a
    // missing field, since a stored reference could not lead back to it, and the loaded item comes
    // back unbound.
    const bool noField = !m_field || isChartGridSummary(m_field);
    if (uint32_t status = archive.writeWord(noField ? 1 : 0))
        return status;
    if (!noField) {
        if (uint32_t status = RDFieldManagerInterface::storeReference(m_field, archive))
            return status;
    }
    return archive.endRecord();
}

uint32_t ChartHighlightingItem::loadRecord(CSRecordArchive& archive, uint16_t, const RDFieldDefinitionInterface*)
{
    // The reads mirror storeRecord step by step. The record is not closed here;
    // loadChartHighlightingItemRecord does that once this has returned without an error.
    uint32_t word = 0;
    if (uint32_t status = archive.readPackedWord(word))
        return status;
    operatorCode = static_cast<int32_t>(word);
    HighlightingValue* value = nullptr;
    if (uint32_t status = loadHighlightingValueRecord(archive, value))
        return status;
    // The value is handed to the item at once, so it has an owner if a later read fails.
    setFirstValue(value);
    uint16_t hasSecond = 0;
    if (uint32_t status = archive.readWord(hasSecond))
        return status;
    if (hasSecond == 1) {
        if (uint32_t status = loadHighlightingValueRecord(archive, value))
            return status;
        setSecondValue(value);
    }
    if (uint32_t status = archive.readDword(riserColour))
        return status;
    uint16_t noField = 0;
    if (uint32_t status = archive.readWord(noField))
        return status;
    if (noField == 1)
        return 0;
    RDFieldDefinitionInterface* field = nullptr;
    if (uint32_t status = RDFieldManagerInterface::loadReference(archive, field))
        return status;
    setChartField(field);
    return 0;
}

uint32_t ChartHighlightingItem::storeLegacy(CSArchive& archive) const
{
    if (!getFirstValue())
        return ReportError(Status::NotSupported);
    // The class code goes first because loadChartHighlightingItemLegacy reads it to choose the
    // form, before loadLegacy starts at the operator.
    if (uint32_t status = archive.writeWordSafe(LegacyClassCode))
        return status;
    if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(operatorCode)))
        return status;
    if (uint32_t status = getFirstValue()->storeLegacy(archive))
        return status;
    if (uint32_t status = archive.writeWordSafe(getSecondValue() ? 1 : 0))
        return status;
    if (getSecondValue()) {
        if (uint32_t status = getSecondValue()->storeLegacy(archive))
            return status;
    }
    if (uint32_t status = archive.writeDwordSafe(riserColour))
        return status;
    const auto* summary = dynamic_cast<const RDSummaryFieldDefinition*>(m_field);
    if (uint32_t status = archive.writeWordSafe(summary ? 1 : 0))
        return status;
    if (summary) {
        const int32_t level = summary->getGroupNumber();
        // Negative levels are all stored as -1: a level of -3 is written as -1, and level 2 as 2.
        // After a negative level no identity is written, and loadChartItemFieldLegacy stops at the
        // same point.
        if (uint32_t status = archive.writeShortSafe(static_cast<int16_t>(level < 0 ? -1 : level)))
            return status;
        if (level < 0)
            return 0;
    }
    const RDFieldDefinition* field = m_field ? m_field->asFieldDefinition() : nullptr;
    // Unlike the record form, this one has no mark for a missing field, so an item without one
    // can't be stored in it.
    if (!field)
        return ReportError(Status::NotSupported);
    return field->writeIdentity(archive);
}

uint32_t ChartHighlightingItem::loadLegacy(CSArchive& archive, const RDFieldManagerInterface*)
{
    uint16_t word = 0;
    if (uint32_t status = archive.readWordSafe(word))
        return status;
    operatorCode = word;
    HighlightingValue* value = nullptr;
    if (uint32_t status = loadHighlightingValueLegacy(archive, value))
        return status;
    setFirstValue(value);
    uint16_t hasSecond = 0;
    if (uint32_t status = archive.readWordSafe(hasSecond))
        return status;
    if (hasSecond == 1) {
        if (uint32_t status = loadHighlightingValueLegacy(archive, value))
            return status;
        setSecondValue(value);
    }
    // Stops after the colour, although storeLegacy goes on. The field part needs a manager that
    // can make fields and the chart's sections, so loadChartItemFieldLegacy must be called next on
    // the same archive.
    return archive.readDwordSafe(riserColour);
}

uint32_t loadChartItemFieldLegacy(CSArchive& archive, ChartHighlightingItem& item, RDFieldManagerInterface* fields,
    const std::function<RDSection*(int32_t)>& sectionOfLevel)
{
    uint16_t isSummary = 0;
    if (uint32_t status = archive.readWordSafe(isSummary))
        return status;
    RDSection* section = nullptr;
    if (isSummary) {
        int16_t level = -1;
        if (uint32_t status = archive.readShortSafe(level))
            return status;
        // No identity follows a negative level. The item is left without a field, which is a
        // success and needs no field manager.
        if (level < 0)
            return 0;
        // The section tells the field manager which area pair the summary belongs to: level 2 asks
        // for sectionOfLevel(2). Without the callback, and for fields that are not summaries, the
        // section stays null.
        section = sectionOfLevel ? sectionOfLevel(level) : nullptr;
    }
    if (!fields)
        return ReportError(Status::NotSupported);
    RDFieldDefinitionInterface* field = nullptr;
    if (uint32_t status = fields->loadFieldDefinitionRef(archive, section, field))
        return status;
    item.setChartField(field);
    return 0;
}

uint32_t ChartHighlightingItem::loadChartHighlightingItemRecord(CSRecordArchive& archive,
    ChartHighlightingItem*& item)
{
    item = nullptr;
    uint16_t tag = 0;
    if (uint32_t status = findHighlightingItemRecord(archive, tag))
        return status;
    bool ownForm = false;
    if (tag == BodyRecordTag) {
        // The operator, then a value record (this form) or a decimal text
        // (the older layout of a field object's item).
        const uint32_t start = archive.getPosition();
        uint32_t word = 0;
        uint8_t next = 0;
        if (uint32_t status = archive.readPackedWord(word))
            return status;
        if (uint32_t status = archive.readByte(next))
            return status;
        // The operator and the byte after it were read only to look ahead. Going back to the start
        // lets either loader below read the body from its operator on.
        if (uint32_t status = archive.seek(static_cast<int32_t>(start), CSFileBase::begin))
            return status;
        // Both top bits must be set: 0xC4 masked gives 0xC0 and means the chart form, while 0x41
        // gives 0x40 and means the older layout.
        ownForm = (next & ChartItemRecordHeaderBits) == ChartItemRecordHeaderBits;
    }
    if (ownForm) {
        std::unique_ptr<ChartHighlightingItem> made(new (std::nothrow) ChartHighlightingItem);
        if (!made)
            return ReportError(Status::MemoryFull);
        if (uint32_t status = made->loadRecord(archive, tag, nullptr))
            return status;
        if (uint32_t status = archive.endRecordRead())
            return status;
        // The caller's slot is filled only after the record has been read and closed; an earlier
        // error leaves it null and destroys the item.
        item = made.release();
        return 0;
    }
    HighlightingItem* read = nullptr;
    if (uint32_t status = loadHighlightingItemContent(archive, tag, nullptr, read))
        return status;
    // The wrapper takes over the item that was read, so it is deleted after the conversion, also
    // when that fails.
    return chartItemFromFieldObjectItem(std::unique_ptr<HighlightingItem>(read), item);
}

uint32_t ChartHighlightingItem::loadChartHighlightingItemLegacy(CSArchive& archive, ChartHighlightingItem*& item,
    RDFieldManagerInterface* fields, const std::function<RDSection*(int32_t)>& sectionOfLevel)
{
    item = nullptr;
    uint16_t code = 0;
    if (uint32_t status = archive.readWordSafe(code))
        return status;
    if (code == LegacyClassCode) {
        std::unique_ptr<ChartHighlightingItem> made(new (std::nothrow) ChartHighlightingItem);
        if (!made)
            return ReportError(Status::MemoryFull);
        if (uint32_t status = made->loadLegacy(archive, fields))
            return status;
        // Picks up exactly where loadLegacy stopped; the order of these two calls can't be
        // changed.
        if (uint32_t status = loadChartItemFieldLegacy(archive, *made, fields, sectionOfLevel))
            return status;
        item = made.release();
        return 0;
    }
    std::unique_ptr<HighlightingItem> read;
    // The other known codes belong to items of field objects. Each is created as its own class so
    // that its own loadLegacy reads the rest, and an unknown code is refused because its length
    // can't be known.
    switch (code) {
    case CurrentFieldRecordTag: read.reset(new (std::nothrow) CurrentFieldHighlightingItem); break;
    case FieldRecordTag: read.reset(new (std::nothrow) FieldHighlightingItem(nullptr)); break;
    default: return ReportError(Status::NotSupported);
    }
    // One test serves both allocations above, since a failed one leaves the pointer null.
    if (!read)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = read->loadLegacy(archive, fields))
        return status;
    return chartItemFromFieldObjectItem(std::move(read), item);
}
