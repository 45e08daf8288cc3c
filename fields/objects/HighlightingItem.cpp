/*
 * Holds, copies, stores and loads conditional formats: an operator, two owned values to compare
 * with and the look to apply, where the value compared is the object's own, another field's or
 * that of a named grid group. The base class keeps the condition and reads and writes its body;
 * the derived items add what identifies their subject. Loading starts from a record tag or a
 * legacy class code, makes the matching item, lets its loadRecord or loadLegacy fill it and hands
 * it out only when everything succeeded. Writers and readers must keep the same field order, and
 * that order differs between the record and the legacy form. When a field changes, onFieldChange
 * answers whether the item stays, has changed or must be deleted.
 */
#include "fields/objects/HighlightingItem.h"

#include "fields/objects/HighlightingValue.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/fields/ArchiveFieldIo.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/records/RecordFormat.h"

#include <charconv>
#include <memory>
#include <new>
#include <string>

IMPLEMENT_DYNAMIC(HighlightingItem, CSObject)
IMPLEMENT_DYNAMIC(CurrentFieldHighlightingItem, HighlightingItem)
IMPLEMENT_DYNAMIC(FieldHighlightingItem, HighlightingItem)
IMPLEMENT_DYNAMIC(GroupNameHighlightingItem, HighlightingItem)

namespace {

constexpr uint16_t HighlightingItemLengthSize = 4;
// Change codes that the onFieldChange methods compare with. Both of the first two make an item on
// the changed field answer Delete.
constexpr int32_t HighlightingSubjectGoneCode = 2;
constexpr int32_t HighlightingDeletedCode = 15;
constexpr int32_t HighlightingPromptingOptionsCode = 1065;
constexpr int32_t HighlightingGroupOptionsCode = 12;
constexpr uint32_t HighlightingValueStringId = 17366;

// A number of an item: a packed word in the records, a word in the legacy
// form.
template <typename Io, typename Number> uint32_t walkHighlightingNumber(Io& io, Number& value)
{
    // The number goes through a 32-bit local because packedWord works on one, whatever the type of
    // the item's member.
    if constexpr (Io::record) {
        uint32_t word = static_cast<uint32_t>(value);
        if (uint32_t status = io.packedWord(word))
            return status;
        // Writers pass const items, so this assignment has to be compiled out for them; an
        // ordinary if would not compile.
        if constexpr (Io::reads)
            value = static_cast<Number>(word);
    } else {
        // The legacy word keeps the low 16 bits only: 65535 survives, 65536 would be written as 0.
        uint16_t word = static_cast<uint16_t>(value);
        if (uint32_t status = io.field(word))
            return status;
        if constexpr (Io::reads)
            value = static_cast<Number>(word);
    }
    return 0;
}

// Border, font colour and background.
template <typename Io, typename Item> uint32_t walkHighlightingLook(Io& io, Item& item)
{
    // The order border, font colour, background is shared by both forms and both directions, so a
    // change here alters the stored layout everywhere at once.
    if (uint32_t status = walkHighlightingNumber(io, item.borderKind))
        return status;
    if (uint32_t status = io.field(item.fontColour))
        return status;
    return io.field(item.backgroundColour);
}

// A stored number (times 100) as the decimal text of the older layout, in
// its shortest form with "." as the separator.
CString highlightingDecimalText(double stored)
{
    char buffer[64];
    // A stored 1250 becomes 12.5 and the text "12.5"; a stored 100 becomes "1". to_chars ignores
    // the locale, so the separator does not depend on the machine that saves. A failed conversion
    // gives an empty text, which highlightingStoredNumber reads as 0.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, stored / 100);
    return CString::FromUtf8(std::string(buffer, written.ec == std::errc() ? written.ptr : buffer));
}

// The older layout's text back as a stored number; 0 for a text that is
// no number.
double highlightingStoredNumber(const CString& text)
{
    const std::string narrow = text.ToUtf8();
    double value = 0;
    // "12.5" gives 12.5 and so 1250. Parsing stops at the first character that does not fit, so
    // "12.5x" gives 1250 too, while a leading space or plus sign, an empty text or a number out of
    // range gives 0.
    const auto read = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    return read.ec == std::errc() ? value * 100 : 0;
}

// The older layout's value: a number, a currency amount or a whole number
// as the object's field (of `valueType`) is.
HighlightingValue* makeOlderHighlightingValue(const CString& text, int32_t valueType)
{
    // The decimal text carries no type of its own, so the field's type decides the class of the
    // value. The result is null when memory runs out, which the caller has to check.
    const double number = highlightingStoredNumber(text);
    if (valueType == RDFieldDefinitionInterface::CurrencyType)
        return new (std::nothrow) HighlightingCurrencyValue(number);
    return new (std::nothrow)
        HighlightingNumberValue(number, valueType == RDFieldDefinitionInterface::NumberType ? 0 : 1);
}

// Writes the body: operator, the look, the style and the values (in the
// legacy form the values come right after the operator). An item that
// lost a value is not written.
template <typename Io, typename Item> uint32_t walkHighlightingBody(Io& io, Item& item,
    HighlightingValue* const (&values)[2])
{
    if (uint32_t status = walkHighlightingNumber(io, item.operatorCode))
        return status;
    // In the legacy form the values sit between the operator and the look; readLegacyBody expects
    // them there.
    if constexpr (!Io::record) {
        for (HighlightingValue* value : values) {
            // The check comes when the operator is already written, so a caller that gets this
            // status holds an incomplete output and must give up the save.
            if (!value)
                return ReportError(Status::NotSupported);
            if (uint32_t status = value->storeLegacy(io.archive))
                return status;
        }
    }
    if (uint32_t status = walkHighlightingLook(io, item))
        return status;
    if (uint32_t status = walkHighlightingNumber(io, item.fontStyle))
        return status;
    // In the record form the values are records of their own inside the body record, so they
    // follow the plain fields; readBody reads the fields first and then asks for two value
    // records.
    if constexpr (Io::record) {
        for (HighlightingValue* value : values) {
            if (!value)
                return ReportError(Status::NotSupported);
            if (uint32_t status = value->storeRecord(io.archive))
                return status;
        }
    }
    return 0;
}

} // namespace

// ---- the base ----

HighlightingItem::~HighlightingItem()
{
    // The item owns both values. They must be two separate heap objects, since one pointer given
    // to both setters would be deleted twice.
    delete m_firstValue;
    delete m_secondValue;
}

// Takes ownership of the value; null just drops the old one. Pointers taken earlier from the item
// are dead after a replacement.
void HighlightingItem::setFirstValue(HighlightingValue* value)
{
    // Setting the value already held must not delete it, or the item would keep a dangling
    // pointer.
    if (value != m_firstValue)
        delete m_firstValue;
    m_firstValue = value;
}

void HighlightingItem::setSecondValue(HighlightingValue* value)
{
    // Same ownership rule and same guard as for the first value.
    if (value != m_secondValue)
        delete m_secondValue;
    m_secondValue = value;
}

// Fills only the missing values with the number 0 and leaves present ones alone. An allocation
// that fails leaves a null, which the type checks and the writers test for.
void HighlightingItem::giveDefaultValues()
{
    if (!m_firstValue)
        m_firstValue = new (std::nothrow) HighlightingNumberValue(0, 0);
    if (!m_secondValue)
        m_secondValue = new (std::nothrow) HighlightingNumberValue(0, 0);
}

// Copies the condition and the look, but not the subject: a derived clone passes its field or
// group name to the constructor itself.
bool HighlightingItem::copyConditionFrom(const HighlightingItem& other)
{
    operatorCode = other.operatorCode;
    borderKind = other.borderKind;
    fontColour = other.fontColour;
    backgroundColour = other.backgroundColour;
    fontStyle = other.fontStyle;
    // Both clones are made before the setters delete anything, so copying an item from itself
    // works.
    HighlightingValue* first = other.m_firstValue ? other.m_firstValue->clone() : nullptr;
    HighlightingValue* second = other.m_secondValue ? other.m_secondValue->clone() : nullptr;
    setFirstValue(first);
    setSecondValue(second);
    // A null clone counts as a failure only where the source had a value. On false the item has
    // already taken the rest of the condition, so the clone methods throw the copy away.
    return (first || !other.m_firstValue) && (second || !other.m_secondValue);
}

// Makes a plain base item. A derived class has to override this, or its copy would lose the class
// and the subject.
HighlightingItem* HighlightingItem::clone() const
{
    std::unique_ptr<HighlightingItem> copy(new (std::nothrow) HighlightingItem);
    if (!copy || !copy->copyConditionFrom(*this))
        return nullptr;
    return copy.release();
}

// An item without a field of its own is about the object it formats, so the object's field stands
// in.
RDFieldDefinitionInterface* HighlightingItem::getSubjectField(RDFieldDefinitionInterface* objectField) const
{
    RDFieldDefinitionInterface* own = getFieldDefinition();
    return own ? own : objectField;
}

// Matches by displayed name, and the first of several equal names wins. A group-name item takes
// the field from the list entry, another item answers its own field; without a match the result is
// -1 and a null field.
int32_t HighlightingItem::findSubjectInList(const HighlightingSubjectList& list,
    RDFieldDefinitionInterface*& field) const
{
    field = nullptr;
    const CString name = getSubjectName();
    for (int32_t i = 0; i < list.getCount(); ++i) {
        if (list.getText(i) == name) {
            field = isGroupNameItem() ? list.getField(i) : getFieldDefinition();
            return i;
        }
    }
    return -1;
}

// The base depends on no field, so no change affects it.
int32_t HighlightingItem::onFieldChange(const RDFieldDefinitionInterface*, int32_t, RDFieldDefinitionInterface*)
{
    return Keep;
}

// Both values must exist and both must accept the type; a missing one answers false.
bool HighlightingItem::canTakeValueType(int32_t valueType) const
{
    return m_firstValue && m_secondValue && m_firstValue->acceptsValueType(valueType)
        && m_secondValue->acceptsValueType(valueType);
}

bool HighlightingItem::convertToValueType(int32_t valueType)
{
    // Both values are asked before either is converted, so a type that only one of them accepts
    // leaves the pair as it was.
    if (!canTakeValueType(valueType))
        return false;
    // If the second conversion fails, the first value may already have the new type. The callers
    // here cope with that: they answer Delete or replace both values.
    return convertHighlightingValue(valueType, m_firstValue) && convertHighlightingValue(valueType, m_secondValue);
}

// Keeps the item whatever its values were: when the pair cannot be converted, both are replaced by
// fresh values of the type and the old constants are lost. onFieldChange is stricter and answers
// Delete in that case.
void HighlightingItem::convertValuesTo(int32_t valueType)
{
    if (convertToValueType(valueType))
        return;
    setFirstValue(createHighlightingValue(valueType, nullptr, false, false));
    setSecondValue(createHighlightingValue(valueType, nullptr, false, false));
}

// Writes the body as a record of its own; the derived items call this between their own
// beginRecord and endRecord, which makes it a nested record.
uint32_t HighlightingItem::storeBody(CSRecordArchive& archive) const
{
    if (uint32_t status = archive.beginRecord(BodyRecordTag, RecordFormat::Version, HighlightingItemLengthSize))
        return status;
    RecordFieldWriter io{archive};
    HighlightingValue* const values[2] = {m_firstValue, m_secondValue};
    if (uint32_t status = walkHighlightingBody(io, *this, values))
        return status;
    return archive.endRecord();
}

uint32_t HighlightingItem::storeLegacyBody(CSArchive& archive) const
{
    LegacyFieldWriter io{archive};
    HighlightingValue* const values[2] = {m_firstValue, m_secondValue};
    return walkHighlightingBody(io, *this, values);
}

// Reads what storeBody wrote, in the same order. A failure part way leaves the item half filled,
// so the loaders discard it.
uint32_t HighlightingItem::readBody(CSRecordArchive& archive)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(BodyRecordTag, version, RecordFormat::StopTag, length))
        return status;
    RecordFieldReader io{archive};
    if (uint32_t status = walkHighlightingNumber(io, operatorCode))
        return status;
    if (uint32_t status = walkHighlightingLook(io, *this))
        return status;
    if (uint32_t status = walkHighlightingNumber(io, fontStyle))
        return status;
    for (int32_t n = 0; n < 2; ++n) {
        HighlightingValue* value = nullptr;
        if (uint32_t status = loadHighlightingValueRecord(archive, value))
            return status;
        // The setter takes ownership and deletes the default value that the constructor had put
        // there.
        n == 0 ? setFirstValue(value) : setSecondValue(value);
    }
    // This ends the body record only. The record around it stays open, so a derived item can read
    // its field or alias next.
    return archive.endRecordRead();
}

// Here the values come before the look, the reverse of readBody.
uint32_t HighlightingItem::readLegacyBody(CSArchive& archive)
{
    LegacyFieldReader io{archive};
    if (uint32_t status = walkHighlightingNumber(io, operatorCode))
        return status;
    for (int32_t n = 0; n < 2; ++n) {
        HighlightingValue* value = nullptr;
        if (uint32_t status = loadHighlightingValueLegacy(archive, value))
            return status;
        n == 0 ? setFirstValue(value) : setSecondValue(value);
    }
    if (uint32_t status = walkHighlightingLook(io, *this))
        return status;
    // Older data ends before the font style: the object's own style.
    if (walkHighlightingNumber(io, fontStyle))
        fontStyle = 0;
    return 0;
}

// The base has no subject to write, so these four methods refuse until a derived class overrides
// them.
uint32_t HighlightingItem::storeLegacy(CSArchive&) const
{
    return ReportError(Status::NotSupported);
}

uint32_t HighlightingItem::loadLegacy(CSArchive&, const RDFieldManagerInterface*)
{
    return ReportError(Status::NotSupported);
}

uint32_t HighlightingItem::storeRecord(CSRecordArchive&) const
{
    return ReportError(Status::NotSupported);
}

uint32_t HighlightingItem::loadRecord(CSRecordArchive&, uint16_t, const RDFieldDefinitionInterface*)
{
    return ReportError(Status::NotSupported);
}

// On success the header is consumed and the archive stands at the content of the record; the
// caller must read it and end the record.
uint32_t HighlightingItem::findHighlightingItemRecord(CSRecordArchive& archive, uint16_t& tag)
{
    uint16_t version = 0;
    uint32_t length = 0;
    for (;;) {
        if (uint32_t status = archive.readRecordHeader(tag, version, length))
            return status;
        // The stop tag ends the search, so an item missing from the data gives an error and is not
        // looked for beyond the enclosing data.
        if (tag == RecordFormat::StopTag)
            return ReportError(Status::TslvRecordNotFound);
        if (tag == CurrentFieldRecordTag || tag == GroupNameRecordTag || tag == FieldRecordTag
            || tag == BodyRecordTag)
            break;
        if (uint32_t status = archive.skipRestOfRecord())
            return status;
    }
    // Checked only once a known tag is found, so a newer record of an unrelated tag is skipped and
    // does not fail the load.
    if (version > RecordFormat::Version)
        return ReportError(Status::BadVersion);
    return 0;
}

uint32_t HighlightingItem::loadHighlightingItemRecord(CSRecordArchive& archive, HighlightingItem*& item,
    const RDFieldDefinitionInterface* objectField)
{
    item = nullptr;
    uint16_t tag = 0;
    if (uint32_t status = findHighlightingItemRecord(archive, tag))
        return status;
    return loadHighlightingItemContent(archive, tag, objectField, item);
}

// Expects the archive right after the header of a record with this tag. The item stays null on
// every failure, and on success the caller owns it.
uint32_t HighlightingItem::loadHighlightingItemContent(CSRecordArchive& archive, uint16_t tag,
    const RDFieldDefinitionInterface* objectField, HighlightingItem*& item)
{
    item = nullptr;
    std::unique_ptr<HighlightingItem> made;
    // A bare body tag falls into the last branch: it is the layout that
    // CurrentFieldHighlightingItem writes for numeric values.
    if (tag == FieldRecordTag)
        made.reset(new (std::nothrow) FieldHighlightingItem(nullptr));
    else if (tag == GroupNameRecordTag)
        made.reset(new (std::nothrow) GroupNameHighlightingItem);
    else
        made.reset(new (std::nothrow) CurrentFieldHighlightingItem);
    if (!made)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = made->loadRecord(archive, tag, objectField))
        return status;
    // Earlier builds wrote a group-name item as record 340 ending with the
    // alias.
    if (tag == CurrentFieldRecordTag && archive.bytesLeftInRecord() > 0) {
        // Bytes left after the body are the one sign that the record is about a group, and they
        // show only now. The condition is therefore copied into a new group item, which replaces
        // the first one.
        std::unique_ptr<GroupNameHighlightingItem> group(new (std::nothrow) GroupNameHighlightingItem);
        if (!group || !group->copyConditionFrom(*made))
            return ReportError(Status::MemoryFull);
        CString alias;
        if (uint32_t status = archive.readString(alias))
            return status;
        group->setGroupName(alias);
        made = std::move(group);
    }
    if (uint32_t status = archive.endRecordRead())
        return status;
    item = made.release();
    return 0;
}

// Reads the leading class code that each storeLegacy writes, so loadLegacy itself starts at the
// body. The body tag is not accepted here and gives NotSupported.
uint32_t HighlightingItem::loadHighlightingItemLegacy(CSArchive& archive, HighlightingItem*& item,
    const RDFieldManagerInterface* fields)
{
    item = nullptr;
    uint16_t code = 0;
    if (uint32_t status = archive.readWordSafe(code))
        return status;
    std::unique_ptr<HighlightingItem> made;
    switch (code) {
    case CurrentFieldRecordTag: made.reset(new (std::nothrow) CurrentFieldHighlightingItem); break;
    case GroupNameRecordTag: made.reset(new (std::nothrow) GroupNameHighlightingItem); break;
    case FieldRecordTag: made.reset(new (std::nothrow) FieldHighlightingItem(nullptr)); break;
    default: return ReportError(Status::NotSupported);
    }
    if (!made)
        return ReportError(Status::MemoryFull);
    if (uint32_t status = made->loadLegacy(archive, fields))
        return status;
    item = made.release();
    return 0;
}

// ---- the object's own value ----

CurrentFieldHighlightingItem::CurrentFieldHighlightingItem()
{
    fontColour = DefaultColour;
    backgroundColour = DefaultColour;
    // The loaders rely on both values existing from the start, as does canTakeValueType, which
    // refuses an item that lacks one.
    giveDefaultValues();
}

uint32_t CurrentFieldHighlightingItem::storeLegacy(CSArchive& archive) const
{
    if (uint32_t status = archive.writeWordSafe(CurrentFieldRecordTag))
        return status;
    return storeLegacyBody(archive);
}

uint32_t CurrentFieldHighlightingItem::loadLegacy(CSArchive& archive, const RDFieldManagerInterface*)
{
    return readLegacyBody(archive);
}

// Decides the layout in storeRecord: one value that is missing or not numeric is enough to choose
// the nested form.
bool CurrentFieldHighlightingItem::hasNumericValues() const
{
    return getFirstValue() && getSecondValue() && getFirstValue()->isNumeric() && getSecondValue()->isNumeric();
}

// The older layout of an item with numeric values (record 191 alone): the
// operator, the two values as decimal texts, border, colours and the font
// style, which older data ends before.
uint32_t CurrentFieldHighlightingItem::storeRecord(CSRecordArchive& archive) const
{
    // Values that are not numeric do not fit the decimal texts of the older layout, so they go out
    // as value records in a nested body.
    if (!hasNumericValues()) {
        if (uint32_t status = archive.beginRecord(CurrentFieldRecordTag, RecordFormat::Version,
                HighlightingItemLengthSize))
            return status;
        if (uint32_t status = storeBody(archive))
            return status;
        return archive.endRecord();
    }
    if (uint32_t status = archive.beginRecord(BodyRecordTag, RecordFormat::Version, HighlightingItemLengthSize))
        return status;
    RecordFieldWriter io{archive};
    if (uint32_t status = walkHighlightingNumber(io, operatorCode))
        return status;
    // The values precede the look here, unlike in storeBody. A stored 1250 is written as "12.5",
    // and its kind, number or currency, is not written at all.
    for (const HighlightingValue* value : {getFirstValue(), getSecondValue()}) {
        if (uint32_t status = io.field(highlightingDecimalText(GetHighlightingNumber(value))))
            return status;
    }
    if (uint32_t status = walkHighlightingLook(io, *this))
        return status;
    if (uint32_t status = walkHighlightingNumber(io, fontStyle))
        return status;
    return archive.endRecord();
}

uint32_t CurrentFieldHighlightingItem::loadRecord(CSRecordArchive& archive, uint16_t tag,
    const RDFieldDefinitionInterface* objectField)
{
    // The tag tells the layouts apart: the nested form has its own tag and keeps the body one
    // level down, while here the fields follow the header directly.
    if (tag != BodyRecordTag)
        return readBody(archive);
    // Because the texts hold no type, a currency value comes back as currency only when the
    // object's field is of currency type. Without a field a plain number is assumed.
    const int32_t valueType = objectField ? objectField->getValueType() : RDFieldDefinitionInterface::NumberType;
    RecordFieldReader io{archive};
    if (uint32_t status = walkHighlightingNumber(io, operatorCode))
        return status;
    for (int32_t n = 0; n < 2; ++n) {
        CString text;
        if (uint32_t status = io.field(text))
            return status;
        HighlightingValue* value = makeOlderHighlightingValue(text, valueType);
        if (!value)
            return ReportError(Status::MemoryFull);
        n == 0 ? setFirstValue(value) : setSecondValue(value);
    }
    if (uint32_t status = walkHighlightingLook(io, *this))
        return status;
    fontStyle = 0;
    // The end of the record is left to loadHighlightingItemContent, which closes it after this
    // returns.
    return io.more() ? walkHighlightingNumber(io, fontStyle) : 0;
}

CString CurrentFieldHighlightingItem::getSubjectFormula() const
{
    return CString(u"CurrentFieldValue");
}

CString CurrentFieldHighlightingItem::getSubjectName() const
{
    // Loaded on the first call and kept for the whole run, so a later change of the string
    // resources does not show.
    static const CString name = [] {
        CString text;
        text.LoadString(HighlightingValueStringId);
        return text;
    }();
    return name;
}

// Answers position 0 without looking at the list, even an empty one. Whoever builds the list must
// put the object's own value first.
int32_t CurrentFieldHighlightingItem::findSubjectInList(const HighlightingSubjectList&,
    RDFieldDefinitionInterface*& field) const
{
    field = nullptr;
    return 0;
}

// The item stores no field, so the caller passes the object's field as the last argument, and only
// changes sent by that field count.
int32_t CurrentFieldHighlightingItem::onFieldChange(const RDFieldDefinitionInterface* sender, int32_t code,
    RDFieldDefinitionInterface* field)
{
    if (!sender || sender != field)
        return Keep;
    if (code == HighlightingSubjectGoneCode || code == HighlightingDeletedCode)
        return Delete;
    // A new type of the field is followed when both values can be converted; otherwise the
    // condition has no meaning any more and the item goes.
    if (code == RDFieldDefinitionInterface::ValueTypeChangedHint)
        return convertToValueType(field->getValueType()) ? Keep : Delete;
    return Keep;
}

HighlightingItem* CurrentFieldHighlightingItem::clone() const
{
    std::unique_ptr<CurrentFieldHighlightingItem> copy(new (std::nothrow) CurrentFieldHighlightingItem);
    if (!copy || !copy->copyConditionFrom(*this))
        return nullptr;
    return copy.release();
}

// ---- another field ----

FieldHighlightingItem::FieldHighlightingItem(RDFieldDefinitionInterface* field)
{
    fontColour = DefaultColour;
    backgroundColour = DefaultColour;
    giveDefaultValues();
    setField(field);
}

FieldHighlightingItem::~FieldHighlightingItem()
{
    // Gives back the use that setField took.
    setField(nullptr);
}

// Changes of the field must go through here, so that the use count of 1 taken for the new field is
// matched by one released for the old. Null clears the field.
void FieldHighlightingItem::setField(RDFieldDefinitionInterface* field)
{
    AssignFieldDefinitionRef(m_field, field, nullptr, 1);
}

uint32_t FieldHighlightingItem::storeLegacy(CSArchive& archive) const
{
    if (uint32_t status = archive.writeWordSafe(FieldRecordTag))
        return status;
    if (uint32_t status = storeLegacyBody(archive))
        return status;
    // The field reference comes last, after the complete body. An item without a field has no
    // manager to ask, so null is passed for both.
    return RDFieldManagerInterface::storeFieldDefinitionRef2(m_field ? m_field->getFieldManagerInterface() : nullptr,
        m_field, archive);
}

uint32_t FieldHighlightingItem::loadLegacy(CSArchive& archive, const RDFieldManagerInterface* fields)
{
    if (uint32_t status = readLegacyBody(archive))
        return status;
    RDFieldDefinitionInterface* subject = nullptr;
    if (uint32_t status = RDFieldManagerInterface::loadFieldDefinitionRef2(fields, subject, archive))
        return status;
    setField(subject);
    return 0;
}

uint32_t FieldHighlightingItem::storeRecord(CSRecordArchive& archive) const
{
    if (uint32_t status = archive.beginRecord(FieldRecordTag, RecordFormat::Version, HighlightingItemLengthSize))
        return status;
    if (uint32_t status = storeBody(archive))
        return status;
    // Written after the nested body has ended and inside the item's own record, which is where
    // loadRecord reads it.
    if (uint32_t status = RDFieldManagerInterface::storeReference(m_field, archive))
        return status;
    return archive.endRecord();
}

uint32_t FieldHighlightingItem::loadRecord(CSRecordArchive& archive, uint16_t, const RDFieldDefinitionInterface*)
{
    if (uint32_t status = readBody(archive))
        return status;
    RDFieldDefinitionInterface* subject = nullptr;
    if (uint32_t status = RDFieldManagerInterface::loadReference(archive, subject))
        return status;
    // The field found replaces the old one only after the reference was read without error; a
    // reference that yields no field leaves the item without one.
    setField(subject);
    return 0;
}

// For a field whose formula form is {T.A} the text is "not isNull({T.A}) and {T.A}". It ends with
// the field, so that a comparison can follow, and the null test comes before it.
CString FieldHighlightingItem::getSubjectFormula() const
{
    const CString name = m_field ? m_field->getFormulaForm() : CString();
    return CString(u"not isNull(") + name + CString(u") and ") + name;
}

CString FieldHighlightingItem::getSubjectName() const
{
    return m_field ? m_field->getLongName() : CString();
}

// Compares the sender with the item's own field, not with the object's field passed last, which is
// ignored here.
int32_t FieldHighlightingItem::onFieldChange(const RDFieldDefinitionInterface* sender, int32_t code,
    RDFieldDefinitionInterface*)
{
    if (!sender || sender != m_field)
        return Keep;
    switch (code) {
    case HighlightingSubjectGoneCode:
    case HighlightingDeletedCode:
    case HighlightingPromptingOptionsCode:
        return Delete;
    case RDFieldDefinitionInterface::ValueTypeChangedHint:
        return convertToValueType(m_field->getValueType()) ? Keep : Delete;
    // The values still fit the field, so the item stays but reports that it changed.
    case HighlightingGroupOptionsCode:
        return Changed;
    default:
        return Keep;
    }
}

HighlightingItem* FieldHighlightingItem::clone() const
{
    // The constructor takes a separate use of the same field, so original and copy can be
    // destroyed in either order.
    std::unique_ptr<FieldHighlightingItem> copy(new (std::nothrow) FieldHighlightingItem(m_field));
    if (!copy || !copy->copyConditionFrom(*this))
        return nullptr;
    return copy.release();
}

// ---- a grid group's value ----

GroupNameHighlightingItem::GroupNameHighlightingItem(const CString& groupName) : m_groupName(groupName)
{
    fontColour = DefaultColour;
    backgroundColour = DefaultColour;
    giveDefaultValues();
}

uint32_t GroupNameHighlightingItem::storeLegacy(CSArchive& archive) const
{
    if (uint32_t status = archive.writeWordSafe(GroupNameRecordTag))
        return status;
    if (uint32_t status = storeLegacyBody(archive))
        return status;
    // The group name follows the body, and loadLegacy reads it at the same place.
    return archive.writeStringSafe(m_groupName);
}

uint32_t GroupNameHighlightingItem::loadLegacy(CSArchive& archive, const RDFieldManagerInterface*)
{
    if (uint32_t status = readLegacyBody(archive))
        return status;
    return archive.readStringSafe(m_groupName);
}

// Record 340 with the alias after the body, as earlier builds wrote it and
// read it back.
uint32_t GroupNameHighlightingItem::storeRecord(CSRecordArchive& archive) const
{
    // The tag is shared with CurrentFieldHighlightingItem, and the bytes after the body are what
    // makes the reader choose a group item. Nothing else may be appended to a record of this tag,
    // or it would be read as an alias.
    if (uint32_t status = archive.beginRecord(CurrentFieldRecordTag, RecordFormat::Version,
            HighlightingItemLengthSize))
        return status;
    if (uint32_t status = storeBody(archive))
        return status;
    if (uint32_t status = archive.writeString(m_groupName.GetString()))
        return status;
    return archive.endRecord();
}

uint32_t GroupNameHighlightingItem::loadRecord(CSRecordArchive& archive, uint16_t,
    const RDFieldDefinitionInterface*)
{
    if (uint32_t status = readBody(archive))
        return status;
    // A record that ends after the body is accepted and keeps the name the item already has.
    return archive.bytesLeftInRecord() > 0 ? archive.readString(m_groupName) : 0;
}

CString GroupNameHighlightingItem::getSubjectFormula() const
{
    // A temporary string value turns the name into formula text, so it is written just as a text
    // constant of a condition is.
    const HighlightingStringValue alias(m_groupName, 0);
    return CString(u"GridRowColumnValue (") + alias.getFormulaText() + CString(u")");
}

HighlightingItem* GroupNameHighlightingItem::clone() const
{
    std::unique_ptr<GroupNameHighlightingItem> copy(new (std::nothrow) GroupNameHighlightingItem(m_groupName));
    if (!copy || !copy->copyConditionFrom(*this))
        return nullptr;
    return copy.release();
}
