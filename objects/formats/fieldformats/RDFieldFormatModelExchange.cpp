// The field format holder's exchange with the external object model.
#include "objects/formats/fieldformats/RDBooleanFieldFormat.h"
#include "objects/formats/fieldformats/RDCommonFieldFormat.h"
#include "objects/formats/fieldformats/RDDateFieldFormat.h"
#include "objects/formats/fieldformats/RDDateTimeFieldFormat.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/RDStringFieldFormat.h"
#include "objects/formats/fieldformats/RDTimeFieldFormat.h"
#include "report/objects/ExternalObjectModel.h"

#include <new>

namespace {

// Ties a sub-object's property number to the two ids createObject needs. The number counts within
// the object that holds it: 3 to 9 in the holder's own model, while ParagraphModel's 3 belongs to
// the string object.
struct ModelClass {
    uint32_t property;
    CLSID classId;
    IID interfaceId;
};

// The numbers from here to StringModel run without a gap from 3 to 9. importFromFormatModel loops
// over that range and takes whatever its comparisons leave over as the string object, so a new
// class in between needs its own branch there.
constexpr ModelClass CommonModel = {3, {0x4C0E3D09, 0x5F73, 0x4676, {0xA6, 0x3F, 0x07, 0x81, 0xBB, 0x46, 0x11, 0xA9}},
    {0xB9C313C3, 0x543F, 0x4D0B, {0xB4, 0xD0, 0xEB, 0x30, 0x41, 0x79, 0x60, 0xDB}}};
constexpr ModelClass BooleanModel = {4, {0x15F5B14A, 0x0A53, 0x4D84, {0xB0, 0x4B, 0x06, 0x21, 0xB4, 0x90, 0xF0, 0x10}},
    {0x89BECBAF, 0x128C, 0x4437, {0x8D, 0xDB, 0x3C, 0x46, 0x90, 0xD0, 0x2C, 0x92}}};
constexpr ModelClass NumericModel = {5, {0x9F7A81A5, 0xED42, 0x4C33, {0x8A, 0x6B, 0xCB, 0xE8, 0x29, 0x01, 0x63, 0x16}},
    {0xC8E6BA3E, 0x1A66, 0x4AC4, {0x8A, 0x19, 0x93, 0xB7, 0xCA, 0x02, 0xEB, 0x9B}}};
constexpr ModelClass DateModel = {6, {0xDED3B218, 0xC8B1, 0x4E40, {0xA8, 0x72, 0x7C, 0x80, 0x9A, 0x95, 0x8D, 0x0A}},
    {0x4D4A2D6C, 0x137E, 0x46AD, {0x9D, 0x0B, 0x2C, 0x3F, 0xD8, 0x14, 0xDC, 0x44}}};
constexpr ModelClass TimeModel = {7, {0x2844223B, 0xD53B, 0x47B2, {0x8C, 0x57, 0x0E, 0x79, 0x6C, 0x96, 0xEE, 0x68}},
    {0x187E3234, 0x4B65, 0x4562, {0x8A, 0x39, 0x92, 0xA0, 0xED, 0xA5, 0x9F, 0x4A}}};
constexpr ModelClass DateTimeModel = {8, {0xA54B7ECD, 0xBD89, 0x4ED0, {0x95, 0xBA, 0x2E, 0x00, 0xD6, 0xEA, 0x50, 0x33}},
    {0xC357EBE8, 0x0D51, 0x4458, {0xA9, 0xAB, 0x40, 0x1B, 0x63, 0xC2, 0xFF, 0xD5}}};
constexpr ModelClass StringModel = {9, {0x1289E967, 0x75FD, 0x4C53, {0x8F, 0xD0, 0x36, 0xAA, 0xC1, 0x89, 0xA0, 0xFA}},
    {0x19809023, 0x90AE, 0x4702, {0xB9, 0xCC, 0xE4, 0xD0, 0x8A, 0xEE, 0xB2, 0x99}}};
// The paragraph object the string object holds as its property 3.
constexpr ModelClass ParagraphModel = {3,
    {0xD2C2B81D, 0xECBB, 0x4415, {0xA0, 0x48, 0x94, 0x4F, 0x03, 0x03, 0xCD, 0xF0}},
    {0xE65819F7, 0x1A29, 0x4208, {0x82, 0x3B, 0xD0, 0x11, 0xE9, 0x74, 0x50, 0x64}}};
// Besides the spacing (property 7), the paragraph object takes its kind
// as property 6, so that the spacing comes back as the kind it went out.
constexpr uint32_t LineSpacingTypeProperty = 6;

// Puts each (property, value) pair; the first failure.
HRESULT putAll(ExternalModelObject& object, std::initializer_list<std::pair<uint32_t, ExternalModelValue>> values)
{
    for (const auto& [property, value] : values) {
        // Only negative results stop the loop; a success code such as S_FALSE is lost in the final
        // S_OK. Properties put before a failure stay put.
        if (HRESULT result = object.putProperty(property, value); result < 0)
            return result;
    }
    return S_OK;
}

// Each fill function numbers its properties within the object at hand, so this 3 is unrelated to
// the 3 CommonModel has in the holder. The matching import function must use the same numbers and
// kinds.
HRESULT fillCommon(ExternalModelObject& object, const RDCommonFieldFormat& format)
{
    return putAll(object, {{3, ModelFlag(format.getSuppressIfDuplicated())}, {4, ModelFlag(format.getUseSystemDefaults())}});
}

HRESULT fillBoolean(ExternalModelObject& object, const RDBooleanFieldFormat& format)
{
    return putAll(object, {{3, ModelNumber(format.getOutputType())}});
}

// Field clipping, the accounting flag and the extra flag and texts have no property here. As an
// import fills a new format, they come back as that format's defaults.
HRESULT fillNumeric(ExternalModelObject& object, const RDNumericFieldFormat& format)
{
    return putAll(object, {{3, ModelNumber(format.getDecimalPlaces())}, {4, ModelNumber(format.getRoundingType())},
        {5, ModelFlag(format.getUseLeadingZero())}, {6, ModelNumber(format.getNegativeType())},
        {7, ModelNumber(format.getCurrencySymbolType())}, {8, ModelFlag(format.getSuppressIfZero())},
        {9, ModelFlag(format.getUseThousandsSeparators())}, {10, ModelText(format.getThousandSymbol())},
        {11, ModelText(format.getDecimalSymbol())}, {12, ModelText(format.getCurrencySymbol())},
        {13, ModelFlag(format.getUseOneSymbolPerPage())}, {14, ModelNumber(format.getCurrencyPositionType())},
        {15, ModelFlag(format.getDisplayReverseSign())}, {16, ModelText(format.getZeroValueString())}});
}

// Properties 9, 11 and 12 are texts, the others numbers. importDate skips a property that arrives
// as the wrong kind, without an error.
HRESULT fillDate(ExternalModelObject& object, const RDDateFieldFormat& format)
{
    return putAll(object, {{3, ModelNumber(format.getYearType())}, {4, ModelNumber(format.getMonthType())},
        {5, ModelNumber(format.getDayType())}, {6, ModelNumber(format.getWindowsDefaultType())},
        {7, ModelNumber(format.getDateOrder())}, {8, ModelNumber(format.getDayOfWeekType())},
        {9, ModelText(format.getDayOfWeekSeparator())}, {10, ModelNumber(format.getDayOfWeekPosition())},
        {11, ModelText(format.getFirstSeparator())}, {12, ModelText(format.getSecondSeparator())},
        {13, ModelNumber(format.getEraType())}, {14, ModelNumber(format.getCalendarType())}});
}

HRESULT fillTime(ExternalModelObject& object, const RDTimeFieldFormat& format)
{
    return putAll(object, {{3, ModelNumber(format.getTimeBase())}, {4, ModelNumber(format.getAmPmType())},
        {5, ModelNumber(format.getHourType())}, {6, ModelNumber(format.getMinuteType())},
        {7, ModelNumber(format.getSecondType())}, {8, ModelText(format.getPmString())},
        {9, ModelText(format.getAmString())}, {10, ModelText(format.getMinuteSecondSeparator())},
        {11, ModelText(format.getHourMinuteSeparator())}});
}

HRESULT fillDateTime(ExternalModelObject& object, const RDDateTimeFieldFormat& format)
{
    return putAll(object, {{3, ModelNumber(format.getDateTimeOrder())}, {4, ModelText(format.getDateTimeSeparator())}});
}

// The indents and line spacing live on a separate paragraph object, made here and put into the
// string object as property 3. The character spacing and line limit go straight on the string
// object, once the paragraph has been accepted.
HRESULT fillString(ExternalModelObject& object, const RDStringFieldFormat& format)
{
    ExternalObjectModel* model = GetExternalObjectModel();
    ExternalModelObject* paragraph = nullptr;
    HRESULT result = model ? model->createObject(ParagraphModel.classId, ParagraphModel.interfaceId, paragraph)
                           : E_UNEXPECTED;
    // A creation that reports success but gives no object becomes E_UNEXPECTED, so the caller does
    // not take it for a filled string object.
    if (result < 0 || !paragraph)
        return result < 0 ? result : E_UNEXPECTED;
    // The line spacing is unsigned in the format and signed in the model; importString casts it
    // back, which restores the same bits.
    result = putAll(*paragraph, {{3, ModelNumber(format.getFirstLineIndent())},
        {4, ModelNumber(format.getLeftIndent())}, {5, ModelNumber(format.getRightIndent())},
        {LineSpacingTypeProperty, ModelNumber(format.getLineSpacingType())},
        {7, ModelNumber(static_cast<int32_t>(format.getLineSpacing()))}});
    if (result >= 0) {
        ExternalModelValue value;
        value.kind = ExternalModelValue::Kind::Object;
        value.object = paragraph;
        result = object.putProperty(ParagraphModel.property, value);
    }
    // Released before the result is looked at, so the reference from createObject is given up on
    // success and failure alike.
    paragraph->release();
    if (result < 0)
        return result;
    return putAll(object, {{4, ModelNumber(format.getCharacterSpacing())},
        {5, ModelNumber(format.getMaxNumberOfLines())}});
}

// Reads property `number` when the object answers it with the kind wanted;
// false otherwise.
bool readNumber(ExternalModelObject& object, uint32_t property, int32_t& number)
{
    // The output is written only when both result and kind fit. Callers count on that:
    // importNumeric and importString load the variable with a fallback before the call.
    ExternalModelValue value;
    if (object.getProperty(property, value) < 0 || value.kind != ExternalModelValue::Kind::Number)
        return false;
    number = value.number;
    return true;
}

bool readFlag(ExternalModelObject& object, uint32_t property, uint16_t& flag)
{
    ExternalModelValue value;
    if (object.getProperty(property, value) < 0 || value.kind != ExternalModelValue::Kind::Boolean)
        return false;
    // Converted rather than cast, because Automation's true is -1, which a plain cast would turn
    // into 65535.
    flag = FromAutomationBoolean(value.boolean);
    return true;
}

bool readText(ExternalModelObject& object, uint32_t property, CString& text)
{
    ExternalModelValue value;
    if (object.getProperty(property, value) < 0 || value.kind != ExternalModelValue::Kind::Text)
        return false;
    text = value.text;
    return true;
}

void importCommon(ExternalModelObject& object, RDCommonFieldFormat& format)
{
    // One variable serves both reads. A failed read also skips its setter, so a value left from an
    // earlier property cannot slip into a later one. The other import functions rely on the same
    // pattern.
    uint16_t flag = 0;
    if (readFlag(object, 3, flag))
        format.setSuppressIfDuplicated(flag);
    if (readFlag(object, 4, flag))
        format.setUseSystemDefaults(flag);
}

void importBoolean(ExternalModelObject& object, RDBooleanFieldFormat& format)
{
    int32_t number = 0;
    if (readNumber(object, 3, number))
        format.setOutputType(number);
}

void importNumeric(ExternalModelObject& object, RDNumericFieldFormat& format)
{
    int32_t number = 0;
    uint16_t flag = 0;
    CString text;
    // Rounding before decimals: the decimals have the last word.
    int32_t decimals = format.getDecimalPlaces();
    // When the property is missing, decimals still holds the format's own count, which the
    // rounding branch needs to put back after raising it.
    const bool hasDecimals = readNumber(object, 3, decimals);
    if (readNumber(object, 4, number)) {
        // The count is raised to 10, or to MaxDecimalPlaces if lower, so that setRoundingType does
        // not judge the rounding by the new format's default. With 4 decimals and rounding 7,
        // which keeps 4, a default of 2 would turn 7 into 9, and the later step to 4 decimals
        // would not bring it back.
        format.setDecimalPlaces(10);
        format.setRoundingType(number);
        // Setting the real count narrows a rounding that keeps more: 2 decimals with rounding 7
        // end as rounding 9. A negative count becomes 0 before the cast, since -1 would turn into
        // 65535 and be capped at MaxDecimalPlaces.
        format.setDecimalPlaces(static_cast<uint16_t>(decimals < 0 ? 0 : decimals));
    } else if (hasDecimals) {
        format.setDecimalPlaces(static_cast<uint16_t>(decimals < 0 ? 0 : decimals));
    }
    if (readFlag(object, 5, flag))
        format.setUseLeadingZero(flag);
    if (readNumber(object, 6, number))
        format.setNegativeType(number);
    if (readNumber(object, 7, number))
        format.setCurrencySymbolType(number);
    if (readFlag(object, 8, flag))
        format.setSuppressIfZero(flag);
    if (readFlag(object, 9, flag))
        format.setUseThousandsSeparators(flag);
    if (readText(object, 10, text))
        format.setThousandSymbol(text);
    if (readText(object, 11, text))
        format.setDecimalSymbol(text);
    if (readText(object, 12, text))
        format.setCurrencySymbol(text);
    if (readFlag(object, 13, flag))
        format.setUseOneSymbolPerPage(flag);
    if (readNumber(object, 14, number))
        format.setCurrencyPositionType(number);
    if (readFlag(object, 15, flag))
        format.setDisplayReverseSign(flag);
    if (readText(object, 16, text))
        format.setZeroValueString(text);
}

void importDate(ExternalModelObject& object, RDDateFieldFormat& format)
{
    int32_t number = 0;
    CString text;
    using Setter = void (RDDateFieldFormat::*)(int32_t);
    // These setters share one signature, so a table of member pointers drives them. Properties 9,
    // 11 and 12 are left out because they are texts, read after the loop.
    const std::pair<uint32_t, Setter> numbers[] = {{3, &RDDateFieldFormat::setYearType},
        {4, &RDDateFieldFormat::setMonthType}, {5, &RDDateFieldFormat::setDayType},
        {6, &RDDateFieldFormat::setWindowsDefaultType}, {7, &RDDateFieldFormat::setDateOrder},
        {8, &RDDateFieldFormat::setDayOfWeekType}, {10, &RDDateFieldFormat::setDayOfWeekPosition},
        {13, &RDDateFieldFormat::setEraType}, {14, &RDDateFieldFormat::setCalendarType}};
    for (const auto& [property, set] : numbers) {
        if (readNumber(object, property, number))
            (format.*set)(number);
    }
    if (readText(object, 9, text))
        format.setDayOfWeekSeparator(text);
    if (readText(object, 11, text))
        format.setFirstSeparator(text);
    if (readText(object, 12, text))
        format.setSecondSeparator(text);
}

void importTime(ExternalModelObject& object, RDTimeFieldFormat& format)
{
    int32_t number = 0;
    CString text;
    using Setter = void (RDTimeFieldFormat::*)(int32_t);
    const std::pair<uint32_t, Setter> numbers[] = {{3, &RDTimeFieldFormat::setTimeBase},
        {4, &RDTimeFieldFormat::setAmPmType}, {5, &RDTimeFieldFormat::setHourType},
        {6, &RDTimeFieldFormat::setMinuteType}, {7, &RDTimeFieldFormat::setSecondType}};
    for (const auto& [property, set] : numbers) {
        if (readNumber(object, property, number))
            (format.*set)(number);
    }
    if (readText(object, 8, text))
        format.setPmString(text);
    if (readText(object, 9, text))
        format.setAmString(text);
    if (readText(object, 10, text))
        format.setMinuteSecondSeparator(text);
    if (readText(object, 11, text))
        format.setHourMinuteSeparator(text);
}

void importDateTime(ExternalModelObject& object, RDDateTimeFieldFormat& format)
{
    int32_t number = 0;
    CString text;
    if (readNumber(object, 3, number))
        format.setDateTimeOrder(number);
    if (readText(object, 4, text))
        format.setDateTimeSeparator(text);
}

void importString(ExternalModelObject& object, RDStringFieldFormat& format)
{
    int32_t number = 0;
    ExternalModelValue paragraph;
    // The reference that comes with the paragraph is given back below, once its values are read.
    // Without a paragraph the indents and line spacing keep their defaults, and the string
    // object's own properties are still read.
    if (object.getProperty(ParagraphModel.property, paragraph) >= 0
        && paragraph.kind == ExternalModelValue::Kind::Object && paragraph.object) {
        ExternalModelObject& source = *paragraph.object;
        if (readNumber(source, 3, number))
            format.setFirstLineIndent(number);
        if (readNumber(source, 4, number))
            format.setLeftIndent(number);
        if (readNumber(source, 5, number))
            format.setRightIndent(number);
        // Spacing and kind are set by one call, so a kind without a spacing is not even read.
        if (readNumber(source, 7, number)) {
            // A model that does not give the kind has exact spacing.
            int32_t type = RDStringFieldFormat::ExactSpacing;
            // Only 0 and 1 are taken as kinds; a 2 or a -1 falls back to exact spacing.
            if (!readNumber(source, LineSpacingTypeProperty, type) || type < 0 || type > 1)
                type = RDStringFieldFormat::ExactSpacing;
            format.setLineSpacing(static_cast<uint32_t>(number), type);
        }
        paragraph.object->release();
    }
    if (readNumber(object, 4, number))
        format.setCharacterSpacing(number);
    if (readNumber(object, 5, number))
        format.setMaxNumberOfLines(static_cast<uint16_t>(number));
}

// A new default sub-format of class `Format`, filled from `object` and put
// into `slot`.
template <typename Format>
void importInto(RDFormatOptionsBase*& slot, ExternalModelObject& object, void (*fill)(ExternalModelObject&, Format&))
{
    // The format is filled before it enters the slot, so the holder does not show a half-read one.
    // It starts from defaults: a property the object lacks does not keep the value of the
    // sub-format being replaced. If memory runs out, the slot stays as it was.
    if (auto* format = new (std::nothrow) Format) {
        fill(object, *format);
        (void)ReplaceObjectPointer(slot, static_cast<RDFormatOptionsBase*>(format), 0);
    }
}

} // namespace

// Makes one external object per wanted sub-format, fills it and puts it into target under its
// property number. A failed creation only skips that object, while a failed fill or put ends the
// export, with the objects put earlier left in target.
HRESULT RDFieldFormat::exportToFormatModel(ExternalModelObject& target) const
{
    ExternalObjectModel* model = GetExternalObjectModel();
    if (!model)
        return S_FALSE;
    struct Export {
        const ModelClass& modelClass;
        bool wanted;
        HRESULT (*fill)(ExternalModelObject&, const RDFieldFormat&);
    };
    // A date goes out only when there is no time, and the other way round. With both slots filled,
    // neither property 6 nor 7 is put. Property 8 depends on the date-time slot alone.
    const bool hasDate = getSubFormat(DateSlot) != nullptr;
    const bool hasTime = getSubFormat(TimeSlot) != nullptr;
    const Export exports[] = {
        {CommonModel, true, [](ExternalModelObject& o, const RDFieldFormat& f) { return fillCommon(o, f.getCommonFormat()); }},
        {BooleanModel, true,
            [](ExternalModelObject& o, const RDFieldFormat& f) { return fillBoolean(o, f.getBooleanFormat()); }},
        {NumericModel, true,
            [](ExternalModelObject& o, const RDFieldFormat& f) { return fillNumeric(o, f.getNumericFormat()); }},
        {DateModel, hasDate && !hasTime,
            [](ExternalModelObject& o, const RDFieldFormat& f) { return fillDate(o, f.getDateFormat()); }},
        {TimeModel, hasTime && !hasDate,
            [](ExternalModelObject& o, const RDFieldFormat& f) { return fillTime(o, f.getTimeFormat()); }},
        {DateTimeModel, getSubFormat(DateTimeSlot) != nullptr,
            [](ExternalModelObject& o, const RDFieldFormat& f) { return fillDateTime(o, f.getDateTimeFormat()); }},
        {StringModel, getSubFormat(StringSlot) != nullptr,
            [](ExternalModelObject& o, const RDFieldFormat& f) { return fillString(o, f.getStringFormat()); }},
    };
    HRESULT created = S_OK;
    for (const Export& each : exports) {
        if (!each.wanted)
            continue;
        ExternalModelObject* object = nullptr;
        created = model->createObject(each.modelClass.classId, each.modelClass.interfaceId, object);
        if (created < 0 || !object)
            continue;
        HRESULT result = each.fill ? each.fill(*object, *this) : S_OK;
        if (result >= 0) {
            ExternalModelValue value;
            value.kind = ExternalModelValue::Kind::Object;
            value.object = object;
            result = target.putProperty(each.modelClass.property, value);
        }
        // The object must outlive the put, and the result is checked after the release so that a
        // failure drops the reference too.
        object->release();
        if (result < 0)
            return result;
    }
    // The status of the last creation attempted; a later one that works overwrites an earlier
    // failure.
    return created;
}

// Replaces a slot for each property from 3 to 9 that yields an object. The other slots keep what
// they had, so a date read into a holder that already has a time leaves both set, and
// exportToFormatModel then sends neither.
HRESULT RDFieldFormat::importFromFormatModel(ExternalModelObject& source)
{
    HRESULT last = S_OK;
    for (uint32_t property = CommonModel.property; property <= StringModel.property; ++property) {
        ExternalModelValue value;
        last = source.getProperty(property, value);
        if (last < 0 || value.kind != ExternalModelValue::Kind::Object || !value.object)
            continue;
        ExternalModelObject& object = *value.object;
        if (property == CommonModel.property) {
            if (auto* format = new (std::nothrow) RDCommonFieldFormat) {
                importCommon(object, *format);
                (void)ReplaceObjectPointer(m_slots[CommonSlot], static_cast<RDFormatOptionsBase*>(format), 0);
            }
        } else if (property == BooleanModel.property) {
            if (auto* format = new (std::nothrow) RDBooleanFieldFormat) {
                importBoolean(object, *format);
                (void)ReplaceObjectPointer(m_slots[BooleanSlot], static_cast<RDFormatOptionsBase*>(format), 0);
            }
        } else if (property == NumericModel.property) {
            if (auto* format = new (std::nothrow) RDNumericFieldFormat) {
                importNumeric(object, *format);
                (void)ReplaceObjectPointer(m_slots[NumericSlot], static_cast<RDFormatOptionsBase*>(format), 0);
            }
        } else if (property == DateModel.property) {
            importInto<RDDateFieldFormat>(m_slots[DateSlot], object, importDate);
        } else if (property == TimeModel.property) {
            importInto<RDTimeFieldFormat>(m_slots[TimeSlot], object, importTime);
        } else if (property == DateTimeModel.property) {
            importInto<RDDateTimeFieldFormat>(m_slots[DateTimeSlot], object, importDateTime);
        } else {
            importInto<RDStringFieldFormat>(m_slots[StringSlot], object, importString);
        }
        // Gives back the reference that came with the value; the import functions read from the
        // object and keep no pointer to it.
        value.object->release();
    }
    // The status of reading property 9. A source without a string object can thus give a failure
    // code although the sub-formats before it were taken over.
    return last;
}
