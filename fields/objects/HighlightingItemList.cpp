#include "fields/objects/HighlightingItemList.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "foundation/records/CSRecordArchive.h"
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

uint32_t storeValue(CSRecordArchive& archive, const RDHighlightingValue& value)
{
    if (uint32_t status = archive.beginRecord(value.kind, RecordFormat::Version, ItemRecordLength))
        return status;
    if (uint32_t status = archive.beginRecord(RDHighlightingItem::ValueOpeningRecordTag, RecordFormat::Version, 0))
        return status;
    if (uint32_t status = archive.endRecord())
        return status;
    uint32_t status = 0;
    switch (value.kind) {
    case RDHighlightingValue::StringTag:
        status = archive.writeString(value.text);
        break;
    case RDHighlightingValue::CurrencyTag:
        status = archive.writeDouble(value.number);
        break;
    case RDHighlightingValue::NumberTag:
        status = archive.writeWord(value.integerFlag);
        if (status == 0)
            status = archive.writeDouble(value.number);
        break;
    case RDHighlightingValue::DateTag:
        status = archive.writeDword(value.date);
        break;
    case RDHighlightingValue::DateTimeTag:
        status = archive.writeDword(value.date);
        if (status == 0)
            status = archive.writeDword(value.time);
        break;
    case RDHighlightingValue::TimeTag:
        status = archive.writeDword(value.time);
        break;
    case RDHighlightingValue::BooleanTag:
        status = archive.writeWord(value.truth);
        break;
    default:
        return ReportError(Status::NotSupported);
    }
    if (status)
        return status;
    return archive.endRecord();
}

// Finds the next value record, skipping records of other tags.
uint32_t readValue(CSRecordArchive& archive, RDHighlightingValue& value)
{
    uint16_t tag = 0;
    uint16_t version = 0;
    uint32_t length = 0;
    for (;;) {
        if (uint32_t status = archive.readRecordHeader(tag, version, length))
            return status;
        if (tag == RecordFormat::StopTag)
            return ReportError(Status::TslvRecordNotFound);
        if (isValueTag(tag))
            break;
        if (uint32_t status = archive.skipRestOfRecord())
            return status;
    }
    if (version > RecordFormat::Version)
        return ReportError(Status::BadVersion);
    uint16_t openingVersion = RecordFormat::Version;
    uint32_t openingLength = 0;
    if (uint32_t status = archive.findRecord(RDHighlightingItem::ValueOpeningRecordTag, openingVersion,
            RecordFormat::StopTag, openingLength))
        return status;
    if (uint32_t status = archive.endRecordRead())
        return status;
    value = RDHighlightingValue{};
    value.kind = tag;
    uint32_t status = 0;
    switch (tag) {
    case RDHighlightingValue::StringTag:
        status = archive.readString(value.text);
        break;
    case RDHighlightingValue::CurrencyTag:
        status = archive.readDouble(value.number);
        break;
    case RDHighlightingValue::NumberTag:
        status = archive.readWord(value.integerFlag);
        if (status == 0)
            status = archive.readDouble(value.number);
        break;
    case RDHighlightingValue::DateTag:
        status = archive.readDword(value.date);
        break;
    case RDHighlightingValue::DateTimeTag:
        status = archive.readDword(value.date);
        if (status == 0)
            status = archive.readDword(value.time);
        break;
    case RDHighlightingValue::TimeTag:
        status = archive.readDword(value.time);
        break;
    default:
        status = archive.readWord(value.truth);
        break;
    }
    if (status)
        return status;
    return archive.endRecordRead();
}

uint32_t storeValueLegacy(CSArchive& archive, const RDHighlightingValue& value)
{
    if (uint32_t status = archive.writeWordSafe(value.kind))
        return status;
    switch (value.kind) {
    case RDHighlightingValue::StringTag:
        return archive.writeStringSafe(value.text);
    case RDHighlightingValue::CurrencyTag:
        return archive.writeDoubleSafe(value.number);
    case RDHighlightingValue::NumberTag:
        if (uint32_t status = archive.writeWordSafe(value.integerFlag))
            return status;
        return archive.writeDoubleSafe(value.number);
    case RDHighlightingValue::DateTag:
        return archive.writeDwordSafe(value.date);
    case RDHighlightingValue::DateTimeTag:
        if (uint32_t status = archive.writeDwordSafe(value.date))
            return status;
        return archive.writeDwordSafe(value.time);
    case RDHighlightingValue::TimeTag:
        return archive.writeDwordSafe(value.time);
    case RDHighlightingValue::BooleanTag:
        return archive.writeWordSafe(value.truth);
    default:
        return ReportError(Status::NotSupported);
    }
}

uint32_t loadValueLegacy(CSArchive& archive, RDHighlightingValue& value)
{
    value = RDHighlightingValue{};
    if (uint32_t status = archive.readWordSafe(value.kind))
        return status;
    switch (value.kind) {
    case RDHighlightingValue::StringTag:
        return archive.readStringSafe(value.text);
    case RDHighlightingValue::CurrencyTag:
        return archive.readDoubleSafe(value.number);
    case RDHighlightingValue::NumberTag:
        if (uint32_t status = archive.readWordSafe(value.integerFlag))
            return status;
        return archive.readDoubleSafe(value.number);
    case RDHighlightingValue::DateTag:
        return archive.readDwordSafe(value.date);
    case RDHighlightingValue::DateTimeTag:
        if (uint32_t status = archive.readDwordSafe(value.date))
            return status;
        return archive.readDwordSafe(value.time);
    case RDHighlightingValue::TimeTag:
        return archive.readDwordSafe(value.time);
    case RDHighlightingValue::BooleanTag:
        return archive.readWordSafe(value.truth);
    default:
        return ReportError(Status::NotSupported);
    }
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
        return valueType == RDFieldDefinitionInterface::DateType
            || valueType == RDFieldDefinitionInterface::DateTimeType;
    case TimeTag:
        return valueType == RDFieldDefinitionInterface::TimeType
            || valueType == RDFieldDefinitionInterface::DateTimeType;
    case DateTimeTag:
        return valueType == RDFieldDefinitionInterface::DateTimeType;
    case BooleanTag:
        return valueType == RDFieldDefinitionInterface::BooleanType;
    default:
        return false;
    }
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

RDFieldDefinitionInterface* RDHighlightingItem::getSubjectField(RDFieldDefinitionInterface* objectField) const
{
    return m_subject ? m_subject : objectField;
}

int32_t RDHighlightingItem::reactToFieldChange(const RDFieldDefinitionInterface* field, int32_t hint,
    RDFieldDefinitionInterface* objectField) const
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
        const int32_t type = subject->getValueType();
        return firstValue.acceptsValueType(type) && secondValue.acceptsValueType(type) ? Keep : Delete;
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
    if (uint32_t status = archive.writePackedWord(operatorCode))
        return status;
    if (uint32_t status = archive.writeString(decimalText(firstValue.number)))
        return status;
    if (uint32_t status = archive.writeString(decimalText(secondValue.number)))
        return status;
    if (uint32_t status = archive.writePackedWord(borderKind))
        return status;
    if (uint32_t status = archive.writeDword(fontColour))
        return status;
    if (uint32_t status = archive.writeDword(backgroundColour))
        return status;
    if (uint32_t status = archive.writePackedWord(fontStyle))
        return status;
    return archive.endRecord();
}

uint32_t RDHighlightingItem::readOlderLayout(CSRecordArchive& archive, const RDFieldDefinitionInterface* objectField)
{
    uint16_t word = 0;
    if (uint32_t status = archive.readPackedWord(word))
        return status;
    operatorCode = word;
    const int32_t type = objectField ? objectField->getValueType() : RDFieldDefinitionInterface::NumberType;
    for (RDHighlightingValue* value : {&firstValue, &secondValue}) {
        CString text;
        if (uint32_t status = archive.readString(text))
            return status;
        *value = RDHighlightingValue{};
        value->number = storedNumber(text);
        if (type == RDFieldDefinitionInterface::CurrencyType) {
            value->kind = RDHighlightingValue::CurrencyTag;
        } else {
            value->kind = RDHighlightingValue::NumberTag;
            value->integerFlag = type == RDFieldDefinitionInterface::NumberType ? 0 : 1;
        }
    }
    if (uint32_t status = archive.readPackedWord(word))
        return status;
    borderKind = word;
    if (uint32_t status = archive.readDword(fontColour))
        return status;
    if (uint32_t status = archive.readDword(backgroundColour))
        return status;
    // Older data ends before the font style.
    fontStyle = 0;
    if (archive.bytesLeftInRecord() > 0) {
        if (uint32_t status = archive.readPackedWord(word))
            return status;
        fontStyle = word;
    }
    return 0;
}

uint32_t RDHighlightingItem::store(CSRecordArchive& archive)
{
    if (!m_subject && firstValue.isNumeric() && secondValue.isNumeric())
        return storeOlderLayout(archive);
    const uint16_t tag = m_subject ? FieldRecordTag : CurrentFieldRecordTag;
    if (uint32_t status = archive.beginRecord(tag, RecordFormat::Version, ItemRecordLength))
        return status;
    if (uint32_t status = archive.beginRecord(BodyRecordTag, RecordFormat::Version, ItemRecordLength))
        return status;
    if (uint32_t status = archive.writePackedWord(operatorCode))
        return status;
    if (uint32_t status = archive.writePackedWord(borderKind))
        return status;
    if (uint32_t status = archive.writeDword(fontColour))
        return status;
    if (uint32_t status = archive.writeDword(backgroundColour))
        return status;
    if (uint32_t status = archive.writePackedWord(fontStyle))
        return status;
    if (uint32_t status = storeValue(archive, firstValue))
        return status;
    if (uint32_t status = storeValue(archive, secondValue))
        return status;
    if (uint32_t status = archive.endRecord())
        return status;
    if (m_subject) {
        if (uint32_t status = RDFieldManagerInterface::storeReference(m_subject, archive))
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
    uint16_t word = 0;
    if (uint32_t status = archive.readPackedWord(word))
        return status;
    operatorCode = word;
    if (uint32_t status = archive.readPackedWord(word))
        return status;
    borderKind = word;
    if (uint32_t status = archive.readDword(fontColour))
        return status;
    if (uint32_t status = archive.readDword(backgroundColour))
        return status;
    if (uint32_t status = archive.readPackedWord(word))
        return status;
    fontStyle = word;
    if (uint32_t status = readValue(archive, firstValue))
        return status;
    if (uint32_t status = readValue(archive, secondValue))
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
    }
    if (uint32_t status = archive.endRecordRead())
        return status;
    item = made.release();
    return 0;
}

uint32_t RDHighlightingItem::storeLegacy(CSArchive& archive) const
{
    if (uint32_t status = archive.writeWordSafe(m_subject ? FieldRecordTag : CurrentFieldRecordTag))
        return status;
    if (uint32_t status = archive.writeWordSafe(operatorCode))
        return status;
    if (uint32_t status = storeValueLegacy(archive, firstValue))
        return status;
    if (uint32_t status = storeValueLegacy(archive, secondValue))
        return status;
    if (uint32_t status = archive.writeWordSafe(borderKind))
        return status;
    if (uint32_t status = archive.writeDwordSafe(fontColour))
        return status;
    if (uint32_t status = archive.writeDwordSafe(backgroundColour))
        return status;
    if (uint32_t status = archive.writeWordSafe(fontStyle))
        return status;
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
    if (kind != CurrentFieldRecordTag && kind != FieldRecordTag)
        return ReportError(Status::NotSupported);
    std::unique_ptr<RDHighlightingItem> made(new (std::nothrow) RDHighlightingItem);
    if (!made)
        return ReportError(Status::MemoryFull);
    uint16_t word = 0;
    if (uint32_t status = archive.readWordSafe(word))
        return status;
    made->operatorCode = word;
    if (uint32_t status = loadValueLegacy(archive, made->firstValue))
        return status;
    if (uint32_t status = loadValueLegacy(archive, made->secondValue))
        return status;
    if (uint32_t status = archive.readWordSafe(word))
        return status;
    made->borderKind = word;
    if (uint32_t status = archive.readDwordSafe(made->fontColour))
        return status;
    if (uint32_t status = archive.readDwordSafe(made->backgroundColour))
        return status;
    if (uint32_t status = archive.readWordSafe(word))
        return status;
    made->fontStyle = word;
    if (kind == FieldRecordTag) {
        RDFieldDefinitionInterface* subject = nullptr;
        if (uint32_t status = RDFieldManagerInterface::loadFieldDefinitionRef2(fields, subject, archive))
            return status;
        AssignFieldDefinitionRef(made->m_subject, subject, nullptr, 1);
    }
    item = made.release();
    return 0;
}

RDHighlightingItem* HighlightingItemList::item(int32_t index) const
{
    return static_cast<RDHighlightingItem*>(getAt(index));
}
