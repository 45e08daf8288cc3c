/*
 * Clones formats into sample records and paints each record as a bordered preview. Most factories
 * go through createForObject, which copies the object format, border and font colour, and then add
 * a field format, text, kind or can grow value on top. createForFieldValue is the exception: it
 * calls the setters itself and holds neither an object format nor a border. When drawing, a field
 * format held together with a font colour selects a formatted sample value; without that pair the
 * text in m_text is printed, and the kind then decides how it is aligned.
 */
#include "designer/format/ReportObjectSample.h"

#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "fields/objects/RDFieldObject.h"
#include "formatting/values/DefaultValueTexts.h"
#include "formatting/values/PFFormattedFieldValue.h"
#include "formatting/values/PortTextSurface.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/strings/CSString.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDStringFieldFormat.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "objects/text/RDTextObject.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/mfc/gdi/CDC.h"
#include "platform/user/SystemColors.h"
#include "report/objects/RDReportPartBookmark.h"

#include <new>

namespace {

// The sample texts of the object kinds.
constexpr UINT TextObjectText = 17070;
constexpr UINT SubreportText = 17039;
constexpr UINT MultipleObjectsText = 25930;
constexpr UINT BlobFieldText = 17074;
constexpr UINT MapText = 17265;
constexpr UINT ChartText = 17072;
constexpr UINT OleObjectText = 17071;
constexpr UINT OlapGridText = 17131;
constexpr UINT OlapLabelsText = 17522;
constexpr UINT CrossTabText = 17073;

// The text of a kind number, 0 for the kinds that keep their text.
UINT kindTextId(int32_t kind)
{
    // Kinds 0, 9 and 15 fall to the default. Kind 9 stands for both cross-tabs and OLAP grids, so
    // the number alone cannot choose between their two texts; objectTextId tells them apart from
    // the object itself.
    switch (kind) {
    case 1: return TextObjectText;
    case 2: return SubreportText;
    case 3:
    case 4:
    case 13:
    case 14: return MultipleObjectsText;
    case 5: return BlobFieldText;
    case 6: return MapText;
    case 7: return ChartText;
    case 8: return OleObjectText;
    case 10: return OlapGridText;
    case 11: return OlapLabelsText;
    case 12: return CrossTabText;
    default: return 0;
    }
}

// The text of the object's kind, the first kind that matches winning.
UINT objectTextId(const RDReportObject& object)
{
    if (object.isTextObject())
        return TextObjectText;
    if (object.isSubreportObject())
        return SubreportText;
    if (object.isChartObject())
        return ChartText;
    if (object.isCrossTabObject())
        return CrossTabText;
    if (object.isOlapGridObject())
        return OlapGridText;
    if (object.isOlapGridSectionHeadingObject())
        return OlapLabelsText;
    if (object.isOleObject())
        return OleObjectText;
    if (object.isBlobFieldObject())
        return BlobFieldText;
    if (object.isMapObject())
        return MapText;
    return 0;
}

CString loadedText(UINT id)
{
    // The result of the load is dropped, so callers get no failure signal. If the text stays
    // empty, draw leaves it out and still reports Ok.
    CSString text;
    (void)text.loadStringSafe(id);
    return text;
}

// The kinds whose content sets its own size: Can Grow does not apply.
bool growsNever(const RDReportObject& object)
{
    // A text object inside a cross-tab counts here as well, so createForReportObject can give a
    // sample the text kind and can grow 0 together.
    return object.isCrossTabObject() || object.isOlapGridObject() || object.isChartObject() || object.isMapObject()
        || object.isOleObject() || object.isTextObjectInCrossTab() || object.isOlapGridSectionHeadingObject();
}

// A window background so dark that the sample's text would not show on it.
bool windowIsDark()
{
    const DWORD colour = GetSysColor(COLOR_WINDOW);
    // All three colour bytes must be below 10. 0x090909 counts as dark, while 0x000A00 does not,
    // because its green byte is 10.
    return (colour & 0xFF) < 10 && ((colour >> 8) & 0xFF) < 10 && ((colour >> 16) & 0xFF) < 10;
}

bool showsHorizontalPageNumber(const RDFieldDefinition* field)
{
    // The cast of a null field gives null, so a caller without a field definition gets false and
    // needs no check of its own.
    const auto* special = dynamic_cast<const RDSpecialVarFieldDefinition*>(field);
    return special && special->getSpecialKind() == RDSpecialVarFieldDefinition::HPageNumber;
}

} // namespace

ReportObjectSample::ReportObjectSample() = default;

ReportObjectSample::~ReportObjectSample() = default;

bool ReportObjectSample::takeFormats(const RDReportObjectFormat& objectFormat, const RDAdornmentType& borderFormat,
    const RDFontColour& fontColour)
{
    // The chain stops at the first copy that fails and may leave earlier ones in place, so callers
    // have to discard the sample on false.
    return setObjectFormat(objectFormat) && setBorderFormat(borderFormat) && setFontColour(fontColour);
}

ReportObjectSample* ReportObjectSample::createForObject(const RDReportObjectFormat& objectFormat,
    const RDAdornmentType& borderFormat, const RDFontColour& fontColour)
{
    // The nothrow form turns a failed allocation into null, and the unique_ptr deletes a partly
    // filled sample on the early return. release() then passes ownership to the caller.
    std::unique_ptr<ReportObjectSample> sample(new (std::nothrow) ReportObjectSample);
    if (!sample || !sample->takeFormats(objectFormat, borderFormat, fontColour))
        return nullptr;
    return sample.release();
}

ReportObjectSample* ReportObjectSample::createForFieldValue(const RDFontColour& fontColour,
    const RDFieldFormat& fieldFormat, int32_t valueType, uint32_t valueLength, const RDFieldDefinition* field)
{
    std::unique_ptr<ReportObjectSample> sample(new (std::nothrow) ReportObjectSample);
    // No object format is set on this path, so setAlignment has no effect on such a sample and
    // draw falls back to alignment 0. With no border format either, draw skips the border.
    if (!sample || !sample->setFontColour(fontColour) || !sample->setFieldFormat(fieldFormat, valueType, valueLength))
        return nullptr;
    sample->m_canGrow = 0;
    sample->m_kind = FieldValueKind;
    sample->setHorizontalPageNumber(showsHorizontalPageNumber(field));
    return sample.release();
}

ReportObjectSample* ReportObjectSample::createForFieldObject(const RDReportObjectFormat& objectFormat,
    const RDAdornmentType& borderFormat, const RDFontColour& fontColour, const RDFieldFormat& fieldFormat,
    int32_t valueType, uint32_t valueLength)
{
    std::unique_ptr<ReportObjectSample> sample(createForObject(objectFormat, borderFormat, fontColour));
    if (!sample || !sample->setFieldFormat(fieldFormat, valueType, valueLength))
        return nullptr;
    // The copied field format already makes draw show a value. The kind is set so that getKind
    // agrees, since createForObject leaves it at 15. Can grow keeps its default of 1 here.
    sample->m_kind = FieldValueKind;
    return sample.release();
}

ReportObjectSample* ReportObjectSample::createForFieldObjectWithCanGrow(const RDReportObjectFormat& objectFormat,
    const RDAdornmentType& borderFormat, const RDFontColour& fontColour, const RDFieldFormat& fieldFormat,
    int32_t valueType, uint32_t valueLength, uint16_t canGrow)
{
    // A null from the inner factory is passed on unchanged. Can grow is written last because
    // createForFieldObject has no parameter for it.
    ReportObjectSample* sample
        = createForFieldObject(objectFormat, borderFormat, fontColour, fieldFormat, valueType, valueLength);
    if (sample)
        sample->m_canGrow = canGrow;
    return sample;
}

ReportObjectSample* ReportObjectSample::createForTextField(const std::array<uint32_t, 2>& textOptions,
    const RDReportObjectFormat& objectFormat, const RDAdornmentType& borderFormat, const RDFontColour& fontColour,
    uint16_t canGrow, int32_t kind)
{
    std::unique_ptr<ReportObjectSample> sample(createForObject(objectFormat, borderFormat, fontColour));
    if (!sample)
        return nullptr;
    sample->m_textOptions.reset(new (std::nothrow) std::array<uint32_t, 2>(textOptions));
    // A sample without its option words is treated as a failed build, so a caller that gets a
    // sample back can rely on getTextOptions being non-null.
    if (!sample->m_textOptions)
        return nullptr;
    sample->m_canGrow = canGrow;
    sample->m_kind = kind;
    // For a kind without a text of its own, such as 9, m_text stays empty and the preview shows
    // just the border until setText is called.
    sample->setKindText(kind);
    return sample.release();
}

ReportObjectSample* ReportObjectSample::createForSelection(const RDReportObjectFormat& objectFormat,
    const RDAdornmentType& borderFormat, const RDFontColour& fontColour, int32_t kind, uint16_t canGrow)
{
    ReportObjectSample* sample = createForObject(objectFormat, borderFormat, fontColour);
    if (!sample)
        return nullptr;
    sample->m_canGrow = canGrow;
    sample->m_kind = kind;
    sample->setKindText(kind);
    return sample;
}

ReportObjectSample* ReportObjectSample::createForReportObject(const RDReportObject& object,
    const RDFontColour& fontColour)
{
    // The object hands out its formats through more general types. If either one is absent or of
    // another class there is nothing to copy, and the result is null.
    const auto* objectFormat = dynamic_cast<const RDReportObjectFormat*>(object.getObjectFormat());
    const auto* borderFormat = dynamic_cast<const RDAdornmentType*>(object.getAdornmentType());
    if (!objectFormat || !borderFormat)
        return nullptr;
    std::unique_ptr<ReportObjectSample> sample(createForObject(*objectFormat, *borderFormat, fontColour));
    if (!sample)
        return nullptr;
    // The text comes from the object and not from the kind number, because charts, maps, OLE
    // objects and OLAP labels get a text here yet keep the default kind 15 below.
    sample->setKindTextFromObject(object);
    if (growsNever(object))
        sample->m_canGrow = 0;
    if (const auto* text = dynamic_cast<const RDTextObject*>(&object)) {
        sample->m_kind = TextObjectKind;
        sample->m_suppressIfDuplicated = text->getSuppressIfDuplicated();
        // This changes the sample's own copy of the object format, so it has to follow
        // createForObject. The text object's alignment replaces the one copied from its format.
        sample->setAlignment(text->getHorAlignment());
        sample->m_suppressEmbeddedFieldBlankLines = text->getSuppressBlankEmbeddedFieldLines();
        sample->m_maxNumberOfLines = text->getMaxNumberOfLines();
    } else if (object.isSubreportObject()) {
        sample->m_kind = SubreportKind;
    } else if (object.isBlobFieldObject()) {
        sample->m_kind = BlobFieldKind;
    } else if (object.isCrossTabObject() || object.isOlapGridObject()) {
        sample->m_kind = GridKind;
    }
    return sample.release();
}

ReportObjectSample* ReportObjectSample::createForFieldReportObject(const RDReportObject& object)
{
    const auto* field = dynamic_cast<const RDFieldObject*>(&object);
    const auto* objectFormat = dynamic_cast<const RDReportObjectFormat*>(object.getObjectFormat());
    const auto* borderFormat = dynamic_cast<const RDAdornmentType*>(object.getAdornmentType());
    const auto* fontColour = field ? dynamic_cast<const RDFontColour*>(field->getFontColour()) : nullptr;
    const auto* fieldFormat = field ? dynamic_cast<const RDFieldFormat*>(field->getFieldFormat()) : nullptr;
    // The order of these tests matters: a null field makes fontColour null too, so the condition
    // ends before field is dereferenced. An object that is not a field object therefore returns
    // null.
    if (!objectFormat || !borderFormat || !fontColour || !fieldFormat || !field->getField())
        return nullptr;
    ReportObjectSample* sample = createForFieldObject(*objectFormat, *borderFormat, *fontColour, *fieldFormat,
        field->getField()->getValueType(), field->getField()->getValueLength());
    // Can grow is only ever lowered here. An object that supports it keeps the default of 1,
    // whatever its own setting is.
    if (sample && !object.supportsCanGrow())
        sample->m_canGrow = 0;
    return sample;
}

bool ReportObjectSample::setObjectFormat(const RDReportObjectFormat& format)
{
    // The copy is complete before reset deletes the old format, so passing in the format this
    // sample already holds works. Pointers obtained earlier from getObjectFormat dangle after a
    // success. The other format setters follow the same pattern.
    auto* copy = new (std::nothrow) RDReportObjectFormat(format, false);
    if (!copy)
        return false;
    m_objectFormat.reset(copy);
    return true;
}

bool ReportObjectSample::setBorderFormat(const RDAdornmentType& format)
{
    auto* copy = new (std::nothrow) RDAdornmentType(format, false);
    if (!copy)
        return false;
    m_borderFormat.reset(copy);
    return true;
}

bool ReportObjectSample::setFontColour(const RDFontColour& fontColour)
{
    auto* copy = new (std::nothrow) RDFontColour(fontColour, true);
    if (!copy)
        return false;
    m_fontColour.reset(copy);
    return true;
}

bool ReportObjectSample::setFieldFormat(const RDFieldFormat& format, int32_t valueType, uint32_t valueLength)
{
    auto* copy = new (std::nothrow) RDFieldFormat(format, false);
    if (!copy)
        return false;
    // From here on draw prefers the formatted value to m_text, provided a font colour is held.
    m_fieldFormat.reset(copy);
    m_valueType = valueType;
    m_valueLength = valueLength;
    // This overwrites an earlier setMaxNumberOfLines, so a caller with its own limit must set it
    // after the field format.
    m_maxNumberOfLines = copy->getStringFormat().getMaxNumberOfLines();
    return true;
}

void ReportObjectSample::setTextOptions(const std::array<uint32_t, 2>& options)
{
    // Words already held are overwritten in place, which keeps a pointer from getTextOptions
    // valid. If the first allocation fails, that getter goes on returning null.
    if (m_textOptions)
        *m_textOptions = options;
    else
        m_textOptions.reset(new (std::nothrow) std::array<uint32_t, 2>(options));
}

void ReportObjectSample::setAlignment(int32_t alignment)
{
    if (m_objectFormat)
        m_objectFormat->setHorAlignment(alignment);
}

void ReportObjectSample::setKindText(int32_t kind)
{
    if (const UINT id = kindTextId(kind))
        m_text = loadedText(id);
}

void ReportObjectSample::setKindTextFromObject(const RDReportObject& object)
{
    if (const UINT id = objectTextId(object))
        m_text = loadedText(id);
}

void ReportObjectSample::setBookmark(RDReportPartBookmark* bookmark)
{
    // The previous bookmark is deleted, so pointers from getBookmark must not outlive this call.
    // The changed flag is not touched; setBookmarkChanged has to be called separately.
    m_bookmark.reset(bookmark);
}

uint32_t ReportObjectSample::draw(CDC& dc, const RECT& rect, bool smallMargins) const
{
    CSPort port(&dc);
    RECT area = port.unmapRect(rect, false);
    // The fill covers the whole rectangle, margins included, and comes before the border and text
    // so that it does not paint over them.
    if (windowIsDark())
        dc.FillSolidRect(&rect, 0xFFFFFF);
    const int32_t margin = smallMargins ? SmallMargin : Margin;
    // The border is drawn on the reduced area too, so the margin lies outside it. With the normal
    // margin, an area from 0 to 3000 becomes 140 to 2860.
    area.left += margin;
    area.top += margin;
    area.right -= margin;
    area.bottom -= margin;
    if (m_borderFormat)
        m_borderFormat->drawBorder(area, port);
    const int32_t alignment = m_objectFormat ? m_objectFormat->getHorAlignment() : 0;
    if (m_fieldFormat && m_fontColour) {
        PFFormattedFieldValue value;
        // The formatter takes an unsigned alignment. Without this test, -1 would arrive as
        // 4294967295.
        const uint32_t shownAlignment = alignment > 0 ? static_cast<uint32_t>(alignment) : 0;
        if (const uint32_t status
            = FormatSampleValue(value, m_valueType, m_valueLength, shownAlignment, 0, *m_fieldFormat))
            return status;
        // Formatting and font selection can both fail, so they come before the colour and
        // background mode are changed. The early returns then leave those two settings of the
        // context as they were.
        PortTextSurface surface(port, m_fontColour->getFont());
        if (!surface.selectFont())
            return ReportError(Status::NoSystemResources);
        const COLORREF previousColour = dc.SetTextColor(m_fontColour->getColour());
        const int previousMode = dc.SetBkMode(TRANSPARENT);
        const int32_t box[4] = {area.left, area.top, area.right, area.bottom};
        int32_t drawn[4] = {};
        value.draw(surface, box, drawn);
        dc.SetBkMode(previousMode);
        dc.SetTextColor(previousColour);
        return Status::Ok;
    }
    // Having nothing to print is not an error: the border is already drawn and the result is Ok.
    if (!m_fontColour || m_text.IsEmpty())
        return Status::Ok;
    if (!port.selectFont(m_fontColour->getFont(), 0))
        return ReportError(Status::NoSystemResources);
    const int previousMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF previousColour = dc.SetTextColor(m_fontColour->getColour());
    // The extent depends on the selected font, so it is measured after selectFont.
    const int32_t width = port.getTextExtent(m_text).cx;
    int32_t x = area.left;
    const bool textKind = m_kind == TextObjectKind || m_kind == 3 || m_kind == 4 || m_kind == MultipleObjectsKind
        || m_kind == 14;
    // With an area from 140 to 2860 and a text 1000 wide, centring gives 140 + 1720 / 2 = 1000 and
    // right alignment gives 1860. A text wider than the area starts left of it and is clipped on
    // both sides when centred.
    if (textKind && alignment == 2)
        x = area.left + (area.right - width - area.left) / 2;
    else if (textKind && alignment == 3)
        x = area.right - width;
    else if (m_kind == SubreportKind && alignment == 3)
        x = area.right - width;
    else if (m_kind == SubreportKind && alignment != 1 && alignment != 4)
        x = area.left + (area.right - width - area.left) / 2;
    (void)port.drawText(x, area.top, ETO_CLIPPED, &area, m_text.GetString(), static_cast<uint32_t>(m_text.GetLength()),
        nullptr, 0, nullptr);
    dc.SetTextColor(previousColour);
    dc.SetBkMode(previousMode);
    return Status::Ok;
}
