#include "fields/objects/HighlightingItemList.h"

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

IMPLEMENT_DYNAMIC(RDHighlightingItem, CSObject)
IMPLEMENT_DYNAMIC(HighlightingItemList, CSObjectArray)

namespace {

constexpr uint16_t ItemRecordLength = 4;
constexpr int32_t SubjectGoneHint = 2;
constexpr int32_t DeleteIfPossibleHint = 15;
constexpr int32_t PromptingOptionsChangedHint = 1065;
constexpr int32_t GroupOptionsReplacedHint = 12;

bool isValueTag(uint16_t tag)
{
    return tag >= RDHighlightingValue::StringTag && tag <= RDHighlightingValue::BooleanTag;
}

// A value's content after its kind, by kind; a kind outside the table is
// refused both ways, so that a value never comes back as another kind.
template <typename Io, typename Value> uint32_t walkValueContent(Io& io, Value& value)
{
    switch (value.kind) {
    case RDHighlightingValue::StringTag:
        return io.field(value.text);
    case RDHighlightingValue::CurrencyTag:
        return io.field(value.number);
    case RDHighlightingValue::NumberTag:
        if (uint32_t status = io.field(value.integerFlag))
            return status;
        return io.field(value.number);
    case RDHighlightingValue::DateTag:
        return io.field(value.date);
    case RDHighlightingValue::DateTimeTag:
        if (uint32_t status = io.field(value.date))
            return status;
        return io.field(value.time);
    case RDHighlightingValue::TimeTag:
        return io.field(value.time);
    case RDHighlightingValue::BooleanTag:
        return io.field(value.truth);
    default:
        return ReportError(Status::NotSupported);
    }
}

// Reads the header of the next record, a value record whose tag is its
// kind. A record of another tag stands where a value of a kind outside the
// table would: it is refused, as the writer refuses such a kind, so that
// neither it nor the values after it are passed over or read as another.
uint32_t openValueRecord(CSRecordArchive& archive, RDHighlightingValue& value)
{
    uint16_t tag = 0;
    uint16_t version = 0;
    uint32_t length = 0;
    if (uint32_t status = archive.readRecordHeader(tag, version, length))
        return status;
    if (tag == RecordFormat::StopTag)
        return ReportError(Status::TslvRecordNotFound);
    if (!isValueTag(tag))
        return ReportError(Status::NotSupported);
    if (version > RecordFormat::Version)
        return ReportError(Status::BadVersion);
    value = RDHighlightingValue{};
    value.kind = tag;
    return 0;
}

// A value record: its kind as the tag, an empty opening record 343, the
// content.
template <typename Io, typename Value> uint32_t walkValueRecord(Io& io, Value& value)
{
    if constexpr (Io::reads) {
        if (uint32_t status = openValueRecord(io.archive, value))
            return status;
        uint16_t openingVersion = RecordFormat::Version;
        uint32_t openingLength = 0;
        if (uint32_t status = io.archive.findRecord(RDHighlightingItem::ValueOpeningRecordTag, openingVersion,
                RecordFormat::StopTag, openingLength))
            return status;
        if (uint32_t status = io.archive.endRecordRead())
            return status;
    } else {
        if (uint32_t status = io.archive.beginRecord(value.kind, RecordFormat::Version, ItemRecordLength))
            return status;
        if (uint32_t status = io.archive.beginRecord(RDHighlightingItem::ValueOpeningRecordTag, RecordFormat::Version, 0))
            return status;
        if (uint32_t status = io.archive.endRecord())
            return status;
    }
    if (uint32_t status = walkValueContent(io, value))
        return status;
    if constexpr (Io::reads)
        return io.archive.endRecordRead();
    else
        return io.archive.endRecord();
}

// A legacy value: its kind as a word, then the content.
template <typename Io, typename Value> uint32_t walkLegacyValue(Io& io, Value& value)
{
    if constexpr (Io::reads)
        value = RDHighlightingValue{};
    if (uint32_t status = io.field(value.kind))
        return status;
    return walkValueContent(io, value);
}

// A number of an item: a packed word in the records, a word in the legacy
// form.
template <typename Io, typename Number> uint32_t walkItemNumber(Io& io, Number& value)
{
    if constexpr (Io::record) {
        uint32_t word = static_cast<uint32_t>(value);
        if (uint32_t status = io.packedWord(word))
            return status;
        if constexpr (Io::reads)
            value = static_cast<int32_t>(word);
    } else {
        uint16_t word = static_cast<uint16_t>(value);
        if (uint32_t status = io.field(word))
            return status;
        if constexpr (Io::reads)
            value = word;
    }
    return 0;
}

// A value in the form of the archive kind.
template <typename Io, typename Value> uint32_t walkValue(Io& io, Value& value)
{
    if constexpr (Io::record)
        return walkValueRecord(io, value);
    else
        return walkLegacyValue(io, value);
}

// An item's border and its font and background colours.
template <typename Io, typename Item> uint32_t walkItemLook(Io& io, Item& item)
{
    if (uint32_t status = walkItemNumber(io, item.borderKind))
        return status;
    if (uint32_t status = io.field(item.fontColour))
        return status;
    return io.field(item.backgroundColour);
}

// An item's content: the operator, border, colours and font style, with
// the two values last in the records (record 191) and after the operator
// in the legacy form.
template <typename Io, typename Item> uint32_t walkItemContent(Io& io, Item& item)
{
    if (uint32_t status = walkItemNumber(io, item.operatorCode))
        return status;
    if constexpr (!Io::record) {
        if (uint32_t status = walkValue(io, item.firstValue))
            return status;
        if (uint32_t status = walkValue(io, item.secondValue))
            return status;
    }
    if (uint32_t status = walkItemLook(io, item))
        return status;
    if constexpr (Io::reads && !Io::record) {
        // Older data ends before the font style: the object's own style.
        if (walkItemNumber(io, item.fontStyle))
            item.fontStyle = 0;
    } else if (uint32_t status = walkItemNumber(io, item.fontStyle)) {
        return status;
    }
    if constexpr (Io::record) {
        if (uint32_t status = walkValue(io, item.firstValue))
            return status;
        if (uint32_t status = walkValue(io, item.secondValue))
            return status;
    }
    return 0;
}

// A stored number (times 100) as the decimal text of the older layout, in
// its shortest form with "." as the separator.
CString decimalText(double stored)
{
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, stored / 100);
    return CString::FromUtf8(std::string(buffer, written.ec == std::errc() ? written.ptr : buffer));
}

// The older layout's text back as a stored number; 0 for a text that is
// no number.
double storedNumber(const CString& text)
{
    const std::string narrow = text.ToUtf8();
    double value = 0;
    const auto read = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
    return read.ec == std::errc() ? value * 100 : 0;
}

// A value of the older layout: the number as decimal text, read back as a
// number, a currency or a whole number as the object's field (of
// `valueType`) is.
template <typename Io, typename Value> uint32_t walkOlderValue(Io& io, Value& value, int32_t valueType)
{
    CString text;
    if constexpr (!Io::reads)
        text = decimalText(value.number);
    if (uint32_t status = io.field(text))
        return status;
    if constexpr (Io::reads) {
        value = RDHighlightingValue{};
        value.number = storedNumber(text);
        if (valueType == RDFieldDefinitionInterface::CurrencyType) {
            value.kind = RDHighlightingValue::CurrencyTag;
        } else {
            value.kind = RDHighlightingValue::NumberTag;
            value.integerFlag = valueType == RDFieldDefinitionInterface::NumberType ? 0 : 1;
        }
    }
    return 0;
}

// The older layout of an item with numeric values (record 191 alone): the
// operator, the two values, border, colours and the font style, which
// older data ends before.
template <typename Io, typename Item> uint32_t walkOlderLayout(Io& io, Item& item, int32_t valueType)
{
    if (uint32_t status = walkItemNumber(io, item.operatorCode))
        return status;
    if (uint32_t status = walkOlderValue(io, item.firstValue, valueType))
        return status;
    if (uint32_t status = walkOlderValue(io, item.secondValue, valueType))
        return status;
    if (uint32_t status = walkItemLook(io, item))
        return status;
    if constexpr (Io::reads)
        item.fontStyle = 0;
    return io.more() ? walkItemNumber(io, item.fontStyle) : 0;
}

} // namespace

RDHighlightingValue RDHighlightingValue::ofNumber(double value)
{
    RDHighlightingValue made;
    made.kind = NumberTag;
    made.number = value * 100;
    return made;
}

RDHighlightingValue RDHighlightingValue::ofText(const CString& value)
{
    RDHighlightingValue made;
    made.kind = StringTag;
    made.text = value;
    return made;
}

bool RDHighlightingValue::createHighlightingValue(int32_t valueType, const void* rawValue, bool caseSensitive,
    bool rawIsScaled, RDHighlightingValue& value)
{
    using F = RDFieldDefinitionInterface;
    value = RDHighlightingValue{};
    const auto raw = [rawValue]<typename T>(T fallback) {
        return rawValue ? *static_cast<const T*>(rawValue) : fallback;
    };
    switch (valueType) {
    case 0:
        value.number = rawIsScaled ? raw(0.0) : raw(int8_t{0}) * 100.0;
        break;
    case 1:
        value.number = rawIsScaled ? raw(0.0) : raw(uint8_t{0}) * 100.0;
        break;
    case 2:
        value.number = rawIsScaled ? raw(0.0) : raw(int16_t{0}) * 100.0;
        break;
    case 3:
        value.number = rawIsScaled ? raw(0.0) : raw(uint16_t{0}) * 100.0;
        break;
    case 4:
        value.number = rawIsScaled ? raw(0.0) : raw(int32_t{0}) * 100.0;
        break;
    case 5:
        value.number = rawIsScaled ? raw(0.0) : raw(uint32_t{0}) * 100.0;
        break;
    case F::NumberType:
        value.integerFlag = 0;
        value.number = raw(0.0);
        return true;
    case F::CurrencyType:
        value.kind = CurrencyTag;
        value.number = raw(0.0);
        return true;
    case F::BooleanType:
        value.kind = BooleanTag;
        value.truth = raw(uint16_t{0});
        return true;
    case F::DateType:
        value.kind = DateTag;
        value.date = raw(EmptyDate);
        return true;
    case F::TimeType:
        value.kind = TimeTag;
        value.time = raw(uint32_t{0});
        return true;
    case F::StringType:
        value.kind = StringTag;
        value.text = rawValue ? CString(static_cast<const char16_t*>(rawValue)) : CString();
        value.caseSensitive = caseSensitive ? 1 : 0;
        return true;
    case F::DateTimeType: {
        value.kind = DateTimeTag;
        value.date = EmptyDate;
        if (rawValue) {
            const auto* pair = static_cast<const uint32_t*>(rawValue);
            value.date = pair[0];
            value.time = pair[1];
        }
        return true;
    }
    default:
        return false;
    }
    value.integerFlag = 1;
    return true;
}

int32_t RDHighlightingValue::getValueType() const
{
    using F = RDFieldDefinitionInterface;
    switch (kind) {
    case StringTag:
        return F::StringType;
    case NumberTag:
        return integerFlag ? WholeNumberType : F::NumberType;
    case CurrencyTag:
        return F::CurrencyType;
    case BooleanTag:
        return F::BooleanType;
    case DateTag:
        return F::DateType;
    case TimeTag:
        return F::TimeType;
    default:
        return F::DateTimeType;
    }
}

bool RDHighlightingValue::hasEmptyDisplayText() const
{
    switch (kind) {
    case StringTag:
        return text.IsEmpty();
    case DateTag:
    case DateTimeTag:
        return date == EmptyDate;
    default:
        return false;
    }
}

bool RDHighlightingValue::acceptsValueType(int32_t valueType) const
{
    switch (kind) {
    case StringTag:
        return valueType >= RDFieldDefinitionInterface::StringType
            && valueType <= RDFieldDefinitionInterface::PersistentMemoType;
    case NumberTag:
    case CurrencyTag:
        return valueType >= 0 && valueType <= RDFieldDefinitionInterface::CurrencyType;
    case DateTag:
    case DateTimeTag:
        return valueType == RDFieldDefinitionInterface::DateType
            || valueType == RDFieldDefinitionInterface::DateTimeType;
    case TimeTag:
        return valueType == RDFieldDefinitionInterface::TimeType;
    case BooleanTag:
        return valueType == RDFieldDefinitionInterface::BooleanType;
    default:
        return false;
    }
}

bool RDHighlightingValue::convertToValueType(int32_t valueType)
{
    using F = RDFieldDefinitionInterface;
    if (getValueType() == valueType)
        return true;
    if (!acceptsValueType(valueType) || valueType < 0 || valueType == F::BooleanType)
        return false;
    if (valueType <= WholeNumberRangeEnd || valueType == F::NumberType) {
        kind = NumberTag;
        integerFlag = valueType == F::NumberType ? 0 : 1;
    } else if (valueType == F::CurrencyType) {
        kind = CurrencyTag;
        integerFlag = 0;
    } else if (valueType == F::DateType && kind == DateTimeTag) {
        kind = DateTag;
        time = 0;
    } else if (valueType == F::DateTimeType && kind == DateTag) {
        kind = DateTimeTag;
        time = 0;
    }
    return true;
}

bool RDHighlightingValue::operator==(const RDHighlightingValue& other) const
{
    return kind == other.kind && text == other.text && number == other.number && integerFlag == other.integerFlag
        && date == other.date && time == other.time && truth == other.truth;
}

RDHighlightingItem::RDHighlightingItem(RDFieldDefinitionInterface* subject)
{
    AssignFieldDefinitionRef(m_subject, subject, nullptr, 1);
}

RDHighlightingItem::~RDHighlightingItem()
{
    AssignFieldDefinitionRef(m_subject, nullptr, nullptr, 1);
}

RDHighlightingItem* RDHighlightingItem::clone() const
{
    auto* copy = new (std::nothrow) RDHighlightingItem(m_subject);
    if (!copy)
        return nullptr;
    copy->operatorCode = operatorCode;
    copy->firstValue = firstValue;
    copy->secondValue = secondValue;
    copy->borderKind = borderKind;
    copy->fontColour = fontColour;
    copy->backgroundColour = backgroundColour;
    copy->fontStyle = fontStyle;
    copy->m_groupName = m_groupName;
    return copy;
}

bool RDHighlightingItem::canTakeValueType(int32_t valueType) const
{
    return firstValue.acceptsValueType(valueType) && secondValue.acceptsValueType(valueType);
}

bool RDHighlightingItem::convertToValueType(int32_t valueType)
{
    if (!canTakeValueType(valueType))
        return false;
    return firstValue.convertToValueType(valueType) && secondValue.convertToValueType(valueType);
}

void RDHighlightingItem::convertValuesTo(int32_t valueType)
{
    if (convertToValueType(valueType))
        return;
    RDHighlightingValue fresh;
    if (!RDHighlightingValue::createHighlightingValue(valueType, nullptr, false, false, fresh))
        fresh = RDHighlightingValue{};
    firstValue = fresh;
    secondValue = fresh;
}

RDFieldDefinitionInterface* RDHighlightingItem::getSubjectField(RDFieldDefinitionInterface* objectField) const
{
    return m_subject ? m_subject : objectField;
}

int32_t RDHighlightingItem::reactToFieldChange(const RDFieldDefinitionInterface* field, int32_t hint,
    RDFieldDefinitionInterface* objectField)
{
    const RDFieldDefinitionInterface* subject = getSubjectField(objectField);
    if (!field || field != subject)
        return Keep;
    switch (hint) {
    case SubjectGoneHint:
    case DeleteIfPossibleHint:
        // The object's own field going takes the object with it; only a
        // compared field's going concerns the item alone.
        return m_subject ? Delete : Keep;
    case PromptingOptionsChangedHint:
        return m_subject ? Delete : Keep;
    case RDFieldDefinitionInterface::ValueTypeChangedHint: {
        return convertToValueType(subject->getValueType()) ? Keep : Delete;
    }
    case GroupOptionsReplacedHint:
        return Changed;
    default:
        return Keep;
    }
}

uint32_t RDHighlightingItem::storeOlderLayout(CSRecordArchive& archive) const
{
    if (uint32_t status = archive.beginRecord(BodyRecordTag, RecordFormat::Version, ItemRecordLength))
        return status;
    RecordFieldWriter io{archive};
    if (uint32_t status = walkOlderLayout(io, *this, RDFieldDefinitionInterface::NumberType))
        return status;
    return archive.endRecord();
}

uint32_t RDHighlightingItem::readOlderLayout(CSRecordArchive& archive, const RDFieldDefinitionInterface* objectField)
{
    RecordFieldReader io{archive};
    return walkOlderLayout(
        io, *this, objectField ? objectField->getValueType() : RDFieldDefinitionInterface::NumberType);
}

uint32_t RDHighlightingItem::store(CSRecordArchive& archive)
{
    if (isCurrentFieldItem() && firstValue.isNumeric() && secondValue.isNumeric())
        return storeOlderLayout(archive);
    const uint16_t tag = m_subject ? FieldRecordTag : CurrentFieldRecordTag;
    if (uint32_t status = archive.beginRecord(tag, RecordFormat::Version, ItemRecordLength))
        return status;
    if (uint32_t status = archive.beginRecord(BodyRecordTag, RecordFormat::Version, ItemRecordLength))
        return status;
    RecordFieldWriter io{archive};
    if (uint32_t status = walkItemContent(io, *this))
        return status;
    if (uint32_t status = archive.endRecord())
        return status;
    if (m_subject) {
        if (uint32_t status = RDFieldManagerInterface::storeReference(m_subject, archive))
            return status;
    } else if (isGroupNameItem()) {
        if (uint32_t status = archive.writeString(m_groupName.GetString()))
            return status;
    }
    return archive.endRecord();
}

uint32_t RDHighlightingItem::readBody(CSRecordArchive& archive)
{
    uint16_t version = RecordFormat::Version;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(BodyRecordTag, version, RecordFormat::StopTag, length))
        return status;
    RecordFieldReader io{archive};
    if (uint32_t status = walkItemContent(io, *this))
        return status;
    return archive.endRecordRead();
}

uint32_t RDHighlightingItem::loadRecord(CSRecordArchive& archive, const RDFieldDefinitionInterface* objectField,
    RDHighlightingItem*& item)
{
    item = nullptr;
    uint16_t tag = 0;
    uint16_t version = 0;
    uint32_t length = 0;
    for (;;) {
        if (uint32_t status = archive.readRecordHeader(tag, version, length))
            return status;
        if (tag == RecordFormat::StopTag)
            return ReportError(Status::TslvRecordNotFound);
        if (tag == CurrentFieldRecordTag || tag == FieldRecordTag || tag == BodyRecordTag)
            break;
        if (uint32_t status = archive.skipRestOfRecord())
            return status;
    }
    if (version > RecordFormat::Version)
        return ReportError(Status::BadVersion);
    std::unique_ptr<RDHighlightingItem> made(new (std::nothrow) RDHighlightingItem);
    if (!made)
        return ReportError(Status::MemoryFull);
    if (tag == BodyRecordTag) {
        if (uint32_t status = made->readOlderLayout(archive, objectField))
            return status;
    } else if (uint32_t status = made->readBody(archive)) {
        return status;
    }
    if (tag == FieldRecordTag) {
        RDFieldDefinitionInterface* subject = nullptr;
        if (uint32_t status = RDFieldManagerInterface::loadReference(archive, subject))
            return status;
        AssignFieldDefinitionRef(made->m_subject, subject, nullptr, 1);
    } else if (tag == CurrentFieldRecordTag && archive.bytesLeftInRecord() > 0) {
        if (uint32_t status = archive.readString(made->m_groupName))
            return status;
    }
    if (uint32_t status = archive.endRecordRead())
        return status;
    item = made.release();
    return 0;
}

uint32_t RDHighlightingItem::storeLegacy(CSArchive& archive) const
{
    const uint16_t kind = m_subject ? FieldRecordTag : (isGroupNameItem() ? GroupNameLegacyKind : CurrentFieldRecordTag);
    if (uint32_t status = archive.writeWordSafe(kind))
        return status;
    LegacyFieldWriter io{archive};
    if (uint32_t status = walkItemContent(io, *this))
        return status;
    if (isGroupNameItem())
        return archive.writeStringSafe(m_groupName);
    if (!m_subject)
        return 0;
    return RDFieldManagerInterface::storeFieldDefinitionRef2(m_subject->getFieldManagerInterface(), m_subject,
        archive);
}

uint32_t RDHighlightingItem::loadLegacy(CSArchive& archive, const RDFieldManagerInterface* fields,
    RDHighlightingItem*& item)
{
    item = nullptr;
    uint16_t kind = 0;
    if (uint32_t status = archive.readWordSafe(kind))
        return status;
    if (kind != CurrentFieldRecordTag && kind != FieldRecordTag && kind != GroupNameLegacyKind)
        return ReportError(Status::NotSupported);
    std::unique_ptr<RDHighlightingItem> made(new (std::nothrow) RDHighlightingItem);
    if (!made)
        return ReportError(Status::MemoryFull);
    LegacyFieldReader io{archive};
    if (uint32_t status = walkItemContent(io, *made))
        return status;
    if (kind == FieldRecordTag) {
        RDFieldDefinitionInterface* subject = nullptr;
        if (uint32_t status = RDFieldManagerInterface::loadFieldDefinitionRef2(fields, subject, archive))
            return status;
        AssignFieldDefinitionRef(made->m_subject, subject, nullptr, 1);
    } else if (kind == GroupNameLegacyKind) {
        if (uint32_t status = archive.readStringSafe(made->m_groupName))
            return status;
    }
    item = made.release();
    return 0;
}

RDHighlightingItem* HighlightingItemList::item(int32_t index) const
{
    return static_cast<RDHighlightingItem*>(getAt(index));
}
