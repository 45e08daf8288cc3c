/*
 * Builds the export records of a section from the report model. CreateSectionRecord makes the
 * options record and then one object record per object, and CreateObjectRecord nests format,
 * border, kind record and XML tags in each. ExportObjectKindOf picks the kind, and
 * attachKindRecord builds what it needs, down to paragraphs, elements and tab stops for text.
 * Nested records are moved into their parent, while font and field format info records come
 * through the context and are attached as shared. The creating functions clear `out` first and
 * fill it last, so a failure at a deeper level leaves no partial record.
 */
#include "export/records/ExportObjectRecords.h"

#include "analysis/chart/RDChartObject.h"
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "analysis/map/RDMapObject.h"
#include "analysis/olap/object/RDOlapGridObject.h"
#include "analysis/olap/object/RDOlapSectionHeading.h"
#include "engines/exportlibs/ExportReportRecordsApi.h"
#include "export/records/ExportFieldRecords.h"
#include "export/records/ExportFontRecord.h"
#include "export/records/ExportGridRecords.h"
#include "export/records/ExportOlapGridRecords.h"
#include "export/records/ExportRecordContext.h"
#include "export/records/ExportReportRecords.h"
#include "export/records/ExportXmlTagRecord.h"
#include "fields/objects/RDFieldObject.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/drawing/RDBoxObject.h"
#include "objects/drawing/RDLineObject.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "objects/pictures/RDBlobFieldObject.h"
#include "objects/pictures/RDOleObject.h"
#include "objects/text/RDFieldElement.h"
#include "objects/text/RDParagraph.h"
#include "objects/text/RDTextElement.h"
#include "objects/text/RDTextObject.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDSection.h"

#include <new>

namespace {

// Goes into every object-format record through constructObjectFormat; fillObjectFormat does not
// overwrite it, so a filled record and an empty one agree in this field.
constexpr uint32_t VerticalAlignment = 6;

// Styles 0 to 4 pass unchanged and everything else becomes 0: 4 gives 4, while 5 and -1 both give
// 0. The range is tested on the signed value, before the cast could turn -1 into a large unsigned
// number.
uint32_t styleOf(int32_t style)
{
    return style >= 0 && style <= 4 ? static_cast<uint32_t>(style) : 0;
}

uint32_t upToFive(int32_t value)
{
    return value >= 0 && value <= 5 ? static_cast<uint32_t>(value) : 0;
}

// A copy of a formula's text at `offset`; none for none.
uint32_t formulaText(ExportRecord& record, uint32_t offset, const RDFormulaFieldDefinition* formula)
{
    return formula ? record.setText(offset, formula->getFormulaText()) : Status::Ok;
}

// A text field: 0 for an empty text.
uint32_t optionalText(ExportRecord& record, uint32_t offset, const CString& text)
{
    return text.GetLength() > 0 ? record.setText(offset, text) : Status::Ok;
}

// Sets the values a format record holds before an object is looked at. They are final for
// CreateEmptyObjectFormatRecord and for an object without an RDReportObjectFormat; otherwise
// fillObjectFormat writes over the shown and keep-together fields.
void constructObjectFormat(ExportRecord& record)
{
    record.set(XR_ObjectFormat_shown, 4, 1);
    record.set(XR_ObjectFormat_verAlignment, 2, VerticalAlignment);
    record.set(XR_ObjectFormat_keepTogether, 4, 1);
}

uint32_t fillObjectFormat(ExportRecord& record, const RDReportObject& object)
{
    constructObjectFormat(record);
    const auto* format = dynamic_cast<const RDReportObjectFormat*>(object.getObjectFormat());
    if (!format)
        return Status::Ok;
    using Slot = RDReportObjectFormat::Slot;
    const auto* text = dynamic_cast<const RDTextObject*>(&object);
    // For a text object the first paragraph decides the horizontal alignment, and the object's
    // format counts only when there is no such paragraph. The paragraph records still carry their
    // own alignments from makeParagraph.
    const RDParagraph* first = text && text->getParagraphCount() > 0 ? text->getParagraph(0) : nullptr;
    record.set(XR_ObjectFormat_shown, 4, format->getVisible());
    record.set(XR_ObjectFormat_horAlignment, 2, Low16(first ? first->getHorAlignment() : format->getHorAlignment()));
    record.setSigned16(XR_ObjectFormat_keepTogether, format->getKeepObjectTogether());
    record.set(XR_ObjectFormat_closeBorder, 4, format->getCloseAtPageBreak());
    record.set(XR_ObjectFormat_canGrow, 4, format->getCanGrow());
    record.set(XR_ObjectFormat_rotation, 2, Low16(format->getRotation()));
    const struct {
        uint32_t offset;
        Slot slot;
    } formulas[] = {{XR_ObjectFormat_shownFormula, Slot::SuppressSlot},
        {XR_ObjectFormat_horAlignmentFormula, Slot::HorAlignmentSlot},
        {XR_ObjectFormat_keepTogetherFormula, Slot::KeepTogetherSlot},
        {XR_ObjectFormat_closeBorderFormula, Slot::SplitSlot}, {XR_ObjectFormat_canGrowFormula, Slot::CanGrowSlot},
        {XR_ObjectFormat_toolTipFormula, Slot::ToolTipSlot}, {XR_ObjectFormat_hyperlinkFormula, Slot::HyperlinkSlot},
        {XR_ObjectFormat_rotationFormula, Slot::RotationSlot},
        {XR_ObjectFormat_displayStringFormula, Slot::DisplayStringSlot}};
    // A slot without a formula returns Ok and leaves its field alone, so the loop ends early only
    // when a text could not be stored, which is passed on as XR_NO_MEMORY.
    for (const auto& each : formulas) {
        if (formulaText(record, each.offset, format->getSlotFormula(each.slot)) != Status::Ok)
            return XR_NO_MEMORY;
    }
    if (optionalText(record, XR_ObjectFormat_toolTip, format->getToolTipTextValue()) != Status::Ok
        || optionalText(record, XR_ObjectFormat_hyperlink, format->getHyperlinkTextValue()) != Status::Ok
        || optionalText(record, XR_ObjectFormat_displayString, format->getDisplayString()) != Status::Ok)
        return XR_NO_MEMORY;
    return Status::Ok;
}

// Sets no defaults, unlike fillObjectFormat: an object with no RDAdornmentType keeps the border
// record just as it was constructed, and the result is still Ok.
uint32_t fillBorder(ExportRecord& record, const RDReportObject& object)
{
    const auto* border = dynamic_cast<const RDAdornmentType*>(object.getAdornmentType());
    if (!border)
        return Status::Ok;
    using Slot = RDAdornmentType::Slot;
    record.set(XR_ExportBorderRecord_top, 2, styleOf(border->getTopLineStyle()));
    record.set(XR_ExportBorderRecord_left, 2, styleOf(border->getLeftLineStyle()));
    record.set(XR_ExportBorderRecord_right, 2, styleOf(border->getRightLineStyle()));
    record.set(XR_ExportBorderRecord_bottom, 2, styleOf(border->getBottomLineStyle()));
    record.set(XR_ExportBorderRecord_tightHorizontal, 4, border->getTightHorizontal());
    record.set(XR_ExportBorderRecord_dropShadow, 4, border->getHasDropShadow());
    record.set(XR_ExportBorderRecord_borderColour, 4, border->getBorderColor());
    // The colour is stored as it is, including a value that means no colour, because the OLAP grid
    // records compare this field with RDGridGroup::NoColour before putting a grouping's colour
    // there.
    record.set(XR_ExportBorderRecord_backColour, 4, border->getBackColor());
    const struct {
        uint32_t offset;
        Slot slot;
    } formulas[] = {{XR_ExportBorderRecord_topFormula, Slot::TopSlot},
        {XR_ExportBorderRecord_leftFormula, Slot::LeftSlot}, {XR_ExportBorderRecord_rightFormula, Slot::RightSlot},
        {XR_ExportBorderRecord_bottomFormula, Slot::BottomSlot},
        {XR_ExportBorderRecord_tightHorizontalFormula, Slot::TightHorizontalSlot},
        {XR_ExportBorderRecord_dropShadowFormula, Slot::DropShadowSlot},
        {XR_ExportBorderRecord_borderColourFormula, Slot::BorderColorSlot},
        {XR_ExportBorderRecord_backColourFormula, Slot::BackColorSlot}};
    for (const auto& each : formulas) {
        if (formulaText(record, each.offset, border->getFormula(each.slot)) != Status::Ok)
            return XR_NO_MEMORY;
    }
    return Status::Ok;
}

// A text run record of `text` in the font of `element` (or of the text
// object's default), appended to `elements` as an element record.
uint32_t appendRun(std::vector<std::unique_ptr<ExportRecord>>& elements, const RDParagraphElement* element,
    const RDTextObject& object, const CString& text, ExportRecordContext& context)
{
    auto run = std::make_unique<ExportRecord>(XR_TEXT_RUN_SIZE);
    ExportFontRecord* font = nullptr;
    if (GetTextElementFontRecord(font, element, &object, context) == XR_NO_MEMORY)
        return XR_NO_MEMORY;
    // The font record is attached as shared and is not moved into the run, whereas the run itself
    // is moved into the element record below, which then owns it.
    if (run->setShared(XR_TextRun_font, font) != Status::Ok || run->setText(XR_TextRun_text, text) != Status::Ok)
        return XR_NO_MEMORY;
    auto record = std::make_unique<ExportRecord>(XR_ELEMENT_SIZE);
    // Kind 0 marks an element that holds a text run; appendField writes 1 for one that holds a
    // field's format info. Both use XR_Element_record, so the kind is what tells them apart.
    record->set(XR_Element_kind, 2, 0);
    if (record->setRecord(XR_Element_record, std::move(run)) != Status::Ok)
        return XR_NO_MEMORY;
    elements.push_back(std::move(record));
    return Status::Ok;
}

// Appends one element for a field embedded in the text. The field element becomes the record's
// subject, which text runs do not get, and a failed lookup is passed on with its own status.
uint32_t appendField(
    std::vector<std::unique_ptr<ExportRecord>>& elements, const RDFieldElement& field, ExportRecordContext& context)
{
    ExportFieldFormatInfoRecord* info = nullptr;
    if (const uint32_t status = GetFieldElementFormatInfoRecord(info, &field, context))
        return status;
    auto record = std::make_unique<ExportRecord>(XR_ELEMENT_SIZE);
    record->setSubject(&field);
    record->set(XR_Element_kind, 2, 1);
    if (record->setShared(XR_Element_record, info) != Status::Ok)
        return XR_NO_MEMORY;
    elements.push_back(std::move(record));
    return Status::Ok;
}

// Converts the paragraph's elements in order, then its tab stops. Elements that are neither field
// nor text elements, null ones included, are passed over, which is why the count is taken from the
// vector and not from getElementCount.
uint32_t makeParagraph(std::unique_ptr<ExportRecord>& out, const RDParagraph& paragraph, bool last,
    const RDTextObject& object, ExportRecordContext& context)
{
    auto record = std::make_unique<ExportRecord>(XR_PARAGRAPH_SIZE);
    record->set(XR_Paragraph_alignment, 2, upToFive(paragraph.getHorAlignment()));
    record->set(XR_Paragraph_firstLineIndent, 2, Low16(paragraph.getFirstLineIndent()));
    record->set(XR_Paragraph_leftIndent, 2, Low16(paragraph.getLeftIndent()));
    record->set(XR_Paragraph_rightIndent, 2, Low16(paragraph.getRightIndent()));
    std::vector<std::unique_ptr<ExportRecord>> elements;
    const int32_t count = paragraph.getElementCount();
    for (int32_t i = 0; i < count; ++i) {
        const RDParagraphElement* element = paragraph.getElement(i);
        // True on the final element of a paragraph that has another one after it. With three
        // elements in such a paragraph, i = 2 gives 2 + 1 == 3 and the line feed is added there;
        // in the text's last paragraph it is never added.
        const bool closing = !last && i + 1 == count;
        uint32_t status = Status::Ok;
        if (const auto* field = dynamic_cast<const RDFieldElement*>(element)) {
            status = appendField(elements, *field, context);
            // The field's element holds only format info and has no text to extend, so the line
            // feed becomes a separate run after it. A paragraph of one text and one closing field
            // thus gives three elements: run, field and line-feed run.
            if (status == Status::Ok && closing)
                status = appendRun(elements, element, object, CString(u"\n"), context);
        } else if (dynamic_cast<const RDTextElement*>(element)) {
            CString text = element->getText();
            if (closing)
                text += u"\n";
            status = appendRun(elements, element, object, text, context);
        }
        if (status != Status::Ok)
            return status;
    }
    // The size must be read before the vector is moved away on the next line, after which it can
    // no longer be relied on. The tab stops below and the other arrays of these records keep the
    // same order.
    record->set(XR_Paragraph_elementCount, 2, static_cast<uint32_t>(elements.size()));
    if (record->setRecordArray(XR_Paragraph_elements, std::move(elements)) != Status::Ok)
        return XR_NO_MEMORY;
    std::vector<std::unique_ptr<ExportRecord>> tabs;
    for (int32_t i = 0; i < paragraph.getTabStopCount(); ++i) {
        const RDTabStop* stop = paragraph.getTabStop(i);
        auto tab = std::make_unique<ExportRecord>(XR_TAB_STOP_SIZE);
        tab->set(XR_TabStop_position, 2, Low16(stop->getPosition()));
        tab->set(XR_TabStop_alignment, 2, upToFive(stop->getAlignment()));
        tabs.push_back(std::move(tab));
    }
    record->set(XR_Paragraph_tabCount, 2, static_cast<uint32_t>(tabs.size()));
    if (record->setRecordArray(XR_Paragraph_tabs, std::move(tabs)) != Status::Ok)
        return XR_NO_MEMORY;
    out = std::move(record);
    return Status::Ok;
}

std::unique_ptr<ExportRecord> makePoint(const RDReportDefinition* definition, const RDSection* section, POINT at)
{
    auto point = std::make_unique<ExportRecord>(XR_POINT_SIZE);
    point->set(XR_Point_section, 2, definition && section ? Low16(definition->getSectionIndex(section)) : 0);
    point->set(XR_Point_left, 2, Low16(at.x));
    point->set(XR_Point_top, 2, Low16(at.y));
    return point;
}

// Serves lines and boxes alike through their RDDrawingObject side. The start point names the
// object's own section and the end point the section the drawing ends in. A missing definition or
// section is no error: makePoint then writes 0 as the section index.
uint32_t makeLine(std::unique_ptr<ExportRecord>& out, const RDReportObject& object)
{
    const auto* drawing = dynamic_cast<const RDDrawingObject*>(&object);
    const RDReportDefinition* definition = object.getReportDefinition();
    const POINT at = object.getTopLeft();
    auto record = std::make_unique<ExportRecord>(XR_LINE_SIZE);
    if (record->setRecord(XR_Line_start, makePoint(definition, object.getSection(), at)) != Status::Ok
        || record->setRecord(XR_Line_end, makePoint(definition, drawing ? drawing->getEndSection() : nullptr, at))
            != Status::Ok
        || record->setRecord(XR_Line_empty, std::make_unique<ExportRecord>(XR_EMPTY_SIZE)) != Status::Ok)
        return XR_NO_MEMORY;
    out = std::move(record);
    return Status::Ok;
}

// The kind record at offset 24 of the object record.
uint32_t attachKindRecord(
    ExportRecord& record, ExportObjectKind kind, const RDReportObject& object, ExportRecordContext& context)
{
    // Kinds that build their own record put it here, and the common exit moves it into the object
    // record. A field's info record is shared, so that case returns early and must not pass
    // through this owning pointer.
    std::unique_ptr<ExportRecord> kindRecord;
    uint32_t status = Status::Ok;
    switch (kind) {
    case ExportObjectKind::Field: {
        ExportFieldFormatInfoRecord* info = nullptr;
        if ((status = GetFieldFormatInfoRecord(info, &object, context)) != Status::Ok)
            return status;
        return record.setShared(XR_ExportObjectRecord_kindRecord, info);
    }
    case ExportObjectKind::Text:
        status = CreateTextRecord(kindRecord, dynamic_cast<const RDTextObject*>(&object), context);
        break;
    case ExportObjectKind::Line:
    case ExportObjectKind::Box:
        status = makeLine(kindRecord, object);
        break;
    case ExportObjectKind::Subreport:
        status = CreateSubreportRecord(kindRecord, dynamic_cast<const RDSubreportObject*>(&object), context);
        break;
    // One kind covers two classes. ExportObjectKindOf recognises them by type code, so the casts
    // here are needed to choose between the overload for cross-tabs and the one for OLAP grids.
    case ExportObjectKind::Grid:
        if (const auto* crossTab = dynamic_cast<const RDCrossTabObject*>(&object))
            status = CreateGridObjectRecord(kindRecord, *crossTab, context);
        else if (const auto* olapGrid = dynamic_cast<const RDOlapGridObject*>(&object))
            status = CreateGridObjectRecord(kindRecord, *olapGrid, context);
        break;
    case ExportObjectKind::OlapHeading:
        if (const auto* heading = dynamic_cast<const RDOlapGridSectionHeadingObject*>(&object))
            status = CreateOlapHeadingRecord(kindRecord, *heading);
        break;
    case ExportObjectKind::BlobField:
    case ExportObjectKind::Ole:
    case ExportObjectKind::Chart:
    case ExportObjectKind::Map:
        kindRecord = std::make_unique<ExportRecord>(XR_EMPTY_SIZE);
        break;
    default:
        break;
    }
    if (status != Status::Ok)
        return status;
    return record.setRecord(XR_ExportObjectRecord_kindRecord, std::move(kindRecord));
}

} // namespace

// Takes the first test that fits, so the order matters for an object that would pass more than
// one. Up to Subreport the class is tested by cast, from Grid on by type code. When nothing fits,
// `kind` is not touched.
bool ExportObjectKindOf(const RDReportObject& object, ExportObjectKind& kind)
{
    if (dynamic_cast<const RDFieldObject*>(&object))
        kind = ExportObjectKind::Field;
    else if (dynamic_cast<const RDBlobFieldObject*>(&object))
        kind = ExportObjectKind::BlobField;
    else if (dynamic_cast<const RDTextObject*>(&object))
        kind = ExportObjectKind::Text;
    else if (dynamic_cast<const RDLineObject*>(&object))
        kind = ExportObjectKind::Line;
    else if (dynamic_cast<const RDBoxObject*>(&object))
        kind = ExportObjectKind::Box;
    else if (dynamic_cast<const RDOleObject*>(&object))
        kind = ExportObjectKind::Ole;
    else if (dynamic_cast<const RDSubreportObject*>(&object))
        kind = ExportObjectKind::Subreport;
    else if (object.getObjectTypeCode() == RDCrossTabObject::TypeCode
             || object.getObjectTypeCode() == RDOlapGridObject::TypeCode)
        kind = ExportObjectKind::Grid;
    else if (object.getObjectTypeCode() == RDChartObject::TypeCode)
        kind = ExportObjectKind::Chart;
    else if (object.getObjectTypeCode() == RDMapObject::TypeCode)
        kind = ExportObjectKind::Map;
    else if (object.getObjectTypeCode() == RDOlapGridSectionHeadingObject::TypeCode)
        kind = ExportObjectKind::OlapHeading;
    else
        return false;
    return true;
}

// Builds in a local record and moves it to `out` last, so `out` is null on every failure. An
// allocation failure that arrives as an exception is turned into XR_NO_MEMORY, so callers need to
// check only the status.
uint32_t CreateObjectFormatRecord(std::unique_ptr<ExportRecord>& out, const RDReportObject* object)
{
    out.reset();
    if (!object)
        return XR_BAD_ARGUMENT;
    try {
        auto record = std::make_unique<ExportRecord>(XR_OBJECT_FORMAT_SIZE);
        if (const uint32_t status = fillObjectFormat(*record, *object))
            return status;
        out = std::move(record);
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
    return Status::Ok;
}

uint32_t CreateEmptyObjectFormatRecord(std::unique_ptr<ExportRecord>& out)
{
    out.reset();
    try {
        auto record = std::make_unique<ExportRecord>(XR_OBJECT_FORMAT_SIZE);
        constructObjectFormat(*record);
        out = std::move(record);
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
    return Status::Ok;
}

uint32_t CreateBorderRecord(std::unique_ptr<ExportRecord>& out, const RDReportObject* object)
{
    out.reset();
    if (!object)
        return XR_BAD_ARGUMENT;
    try {
        auto record = std::make_unique<ExportRecord>(XR_BORDER_SIZE);
        if (const uint32_t status = fillBorder(*record, *object))
            return status;
        out = std::move(record);
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
    return Status::Ok;
}

uint32_t CreateTextRecord(std::unique_ptr<ExportRecord>& out, const RDTextObject* text, ExportRecordContext& context)
{
    out.reset();
    if (!text)
        return XR_BAD_ARGUMENT;
    try {
        auto record = std::make_unique<ExportRecord>(XR_TEXT_SIZE);
        std::vector<std::unique_ptr<ExportRecord>> paragraphs;
        const int32_t count = text->getParagraphCount();
        for (int32_t i = 0; i < count; ++i) {
            const RDParagraph* paragraph = text->getParagraph(i);
            // A null paragraph is left out and not counted, so the stored count can be smaller
            // than getParagraphCount.
            if (!paragraph)
                continue;
            std::unique_ptr<ExportRecord> made;
            // The last paragraph is told by its index in the text object, not by the number of
            // records made: of three paragraphs only i = 2 is built without the closing line feed.
            if (const uint32_t status = makeParagraph(made, *paragraph, i + 1 == count, *text, context))
                return status;
            paragraphs.push_back(std::move(made));
        }
        record->set(XR_Text_paragraphCount, 2, static_cast<uint32_t>(paragraphs.size()));
        if (record->setRecordArray(XR_Text_paragraphs, std::move(paragraphs)) != Status::Ok)
            return XR_NO_MEMORY;
        RDTextObject::TextFormatOptions options;
        text->getTextFormatOptions(options);
        record->setSigned16(XR_Text_suppressIfDuplicated, text->getSuppressIfDuplicated());
        record->setSigned16(XR_Text_textOption, options.suppressBlankLines);
        out = std::move(record);
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
    return Status::Ok;
}

// Works in the order position and size, format and border, name, kind record, XML tags. It can be
// entered again through attachKindRecord, because an OLAP grid's kind record contains the object
// record of its section heading.
uint32_t CreateObjectRecord(std::unique_ptr<ExportRecord>& out, const RDReportObject* object, ExportRecordContext& context)
{
    out.reset();
    if (!object)
        return XR_BAD_ARGUMENT;
    try {
        auto record = std::make_unique<ExportRecord>(XR_OBJECT_SIZE);
        record->setSubject(object);
        const POINT at = object->getTopLeft();
        const int32_t width = object->getWidth();
        const int32_t height = object->getHeight();
        // Position and size are written twice, in 2-byte and in 4-byte fields. The 4-byte ones
        // keep the full value, a negative one as its two's complement: a top of -20 is stored as
        // 4294967276.
        record->set(XR_ExportObjectRecord_top16, 2, Low16(at.y));
        record->set(XR_ExportObjectRecord_left16, 2, Low16(at.x));
        record->set(XR_ExportObjectRecord_width16, 2, Low16(width));
        record->set(XR_ExportObjectRecord_height16, 2, Low16(height));
        record->set(XR_ExportObjectRecord_top, 4, static_cast<uint32_t>(at.y));
        record->set(XR_ExportObjectRecord_left, 4, static_cast<uint32_t>(at.x));
        record->set(XR_ExportObjectRecord_width, 4, static_cast<uint32_t>(width));
        record->set(XR_ExportObjectRecord_height, 4, static_cast<uint32_t>(height));
        std::unique_ptr<ExportRecord> format, border;
        // The chain stops at the first failure and reports it as XR_NO_MEMORY whatever the status
        // was. The null object, which would give XR_BAD_ARGUMENT here, has been ruled out above.
        if (CreateObjectFormatRecord(format, object) != Status::Ok || CreateBorderRecord(border, object) != Status::Ok
            || record->setRecord(XR_ExportObjectRecord_format, std::move(format)) != Status::Ok
            || record->setRecord(XR_ExportObjectRecord_border, std::move(border)) != Status::Ok)
            return XR_NO_MEMORY;
        const CString name = const_cast<RDReportObject*>(object)->getName();
        if (record->setText(XR_ExportObjectRecord_name, name) != Status::Ok)
            return XR_NO_MEMORY;
        // The starting value only initialises the variable. For an object of no known kind neither
        // the kind nor a kind record is written, and the object is still exported with its place,
        // format, border and name.
        ExportObjectKind kind = ExportObjectKind::Field;
        if (ExportObjectKindOf(*object, kind)) {
            record->set(XR_ExportObjectRecord_kind, 2, static_cast<uint32_t>(kind));
            if (const uint32_t status = attachKindRecord(*record, kind, *object, context))
                return status;
        }
        if (const uint32_t status
            = AttachXmlTagRecord(*record, XR_ExportObjectRecord_xmlTags, object->getXmlTag(), context))
            return status;
        out = std::move(record);
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
    return Status::Ok;
}

// Makes the options first and then the objects in list order; `place` is only handed on to the
// options record. An empty section is valid and gets a count of 0.
uint32_t CreateSectionRecord(std::unique_ptr<ExportRecord>& out, const RDSection* section,
    const ExportSectionPlace& place, ExportRecordContext& context)
{
    out.reset();
    if (!section)
        return XR_BAD_ARGUMENT;
    try {
        auto record = std::make_unique<ExportRecord>(XR_SECTION_SIZE);
        record->setSubject(section);
        record->set(XR_ExportSectionRecord_height, 2, Low16(section->getHeight()));
        std::unique_ptr<ExportRecord> options;
        if (const uint32_t status = CreateSectionOptionsRecord(options, &section->getSectionOptions(), place, context))
            return status;
        if (record->setRecord(XR_ExportSectionRecord_options, std::move(options)) != Status::Ok)
            return XR_NO_MEMORY;
        std::vector<std::unique_ptr<ExportRecord>> objects;
        // The first failing object fails the section. A null entry is not skipped, in contrast to
        // null paragraphs: CreateObjectRecord answers it with XR_BAD_ARGUMENT, which becomes the
        // section's status.
        for (int32_t i = 0; i < section->getObjectCount(); ++i) {
            std::unique_ptr<ExportRecord> made;
            if (const uint32_t status = CreateObjectRecord(made, section->getObject(i), context))
                return status;
            objects.push_back(std::move(made));
        }
        record->set(XR_ExportSectionRecord_objectCount, 2, static_cast<uint32_t>(objects.size()));
        if (record->setRecordArray(XR_ExportSectionRecord_objects, std::move(objects)) != Status::Ok)
            return XR_NO_MEMORY;
        if (const uint32_t status
            = AttachXmlTagRecord(*record, XR_ExportSectionRecord_xmlTags, section->getXmlTag(), context))
            return status;
        out = std::move(record);
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
    return Status::Ok;
}
