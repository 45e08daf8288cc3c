/*
 * Lays out a field's value on a page, carries it over to further pages, draws it and writes its
 * record. The value is copied in first; format then resolves formats and font colour and calls the
 * derived kind's layoutContent, which makes the formatted value that drawing, searching and
 * writing read. A field that runs past the page leaves a state in the next page's start info, and
 * the object there finds it by the report object. Formats, font colours and formatted values are
 * shared by use counts, so each pointer held here stands for one use.
 */
#include "formatting/objects/PFFormattedFieldObject.h"

#include "data/values/DataValueTypes.h"
#include "data/values/ValueBuffers.h"
#include "fields/objects/RDFieldObject.h"
#include "formatting/objects/PFObjectRecordSettings.h"
#include "formatting/pages/PFFormattedSection.h"
#include "formatting/pages/PFHyperlinks.h"
#include "formatting/pages/PFPageModelBuilder.h"
#include "formatting/pages/PFPageStartInfo.h"
#include "formatting/values/PortTextSurface.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/fonts/LogicalFont.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/records/PFEncapsulatedPageArchive.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/objectformats/RDAdornmentTypeInstance.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "platform/mfc/gdi/CDC.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/formulas/FormulaFieldValueSource.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>

namespace {

constexpr uint32_t FieldMemoryFull = 14594;
constexpr uint16_t FieldRecordVersion = 0x550;
constexpr uint32_t HorizontalPageNumberKind = 18;

// The two types whose size is taken from the text itself and not from FixedValueSize.
bool isStringValueType(int32_t valueType)
{
    return valueType == 11 || valueType == 13;
}

} // namespace

// ---- the value copy ----

bool PFFieldValueCopy::assign(int32_t valueType, const void* value)
{
    // The copy is marked absent before anything can fail, so an early return leaves a null value
    // and never a half-filled one. `value` must not point into m_bytes, which is emptied before
    // the source is read.
    m_valueType = valueType;
    m_present = false;
    m_bytes.clear();
    if (!value)
        return true;
    size_t size = FixedValueSize(valueType);
    // The terminator is copied too: "abc" takes (3 + 1) * 2 = 8 bytes.
    if (isStringValueType(valueType)) {
        // A text in a record may lie at an odd byte.
        size = (StringValueLength(value) + 1) * sizeof(char16_t);
    }
    // A type without a fixed size that is not a string cannot be copied; it stays null and still
    // counts as success.
    if (size == 0)
        return true;
    // Small values go into the object itself and need no allocation, so they cannot fail for want
    // of memory.
    m_inPlace = size <= SmallValueBytes;
    if (m_inPlace) {
        std::memcpy(m_small, value, size);
        m_present = true;
        return true;
    }
    try {
        m_bytes.resize(size);
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::memcpy(m_bytes.data(), value, size);
    m_present = true;
    return true;
}

// ---- the shared base ----

PFFormattedFieldObjectBase::PFFormattedFieldObjectBase(RDReportObject* object, PFFormattedSection* section)
    : PFFormattedReportObjectBase(object, section)
{
}

// The clone shares the font colour and the field format with its source and adds a use for each,
// which its own destructor gives back. Leaving out either addUse would release the shared instance
// too early.
PFFormattedFieldObjectBase::PFFormattedFieldObjectBase(const PFFormattedFieldObjectBase& other)
    : PFFormattedReportObjectBase(other), PFFormattedFieldObject(), textRotation(other.textRotation),
      valueHolder(other.valueHolder), cloneWordA(other.cloneWordA), cloneWordB(other.cloneWordB)
{
    fontColour = other.fontColour;
    if (fontColour)
        fontColour->addUse();
    fieldFormat = other.fieldFormat;
    if (fieldFormat)
        fieldFormat->addUse();
}

PFFormattedFieldObjectBase::~PFFormattedFieldObjectBase()
{
    if (fieldFormat)
        fieldFormat->releaseUse();
    if (fontColour)
        fontColour->releaseUse();
}

// The new format gets its use and takes its place before the old one is released, so fieldFormat
// never points at a format this object has given up. Null is accepted and leaves the object
// without a format of its own.
void PFFormattedFieldObjectBase::setEffectiveFormat(RDUseCountedFormat* format)
{
    if (format == fieldFormat)
        return;
    if (format)
        format->addUse();
    RDUseCountedFormat* old = fieldFormat;
    fieldFormat = format;
    if (old)
        old->releaseUse();
}

void PFFormattedFieldObjectBase::setValue(int32_t valueType, const void* value)
{
    // A value that cannot be copied prints as null.
    if (!valueHolder.assign(valueType, value))
        valueHolder.clear();
}

RDFieldObject* PFFormattedFieldObjectBase::getFieldObject() const
{
    return dynamic_cast<RDFieldObject*>(reportObject);
}

RDFieldDefinitionInterface* PFFormattedFieldObjectBase::getField() const
{
    const RDFieldObject* object = getFieldObject();
    return object ? object->getFieldDefinition() : nullptr;
}

// The field definition's type wins over the type given to setValue. The held bytes are read by
// this type, so a value must be set in its field's own type; the copy's type counts only when
// there is no definition.
int32_t PFFormattedFieldObjectBase::getValueType() const
{
    const RDFieldDefinitionInterface* field = getField();
    return field ? field->getValueType() : valueHolder.valueType();
}

// The effective format may be a whole format or only an instance of one. Only a whole format is
// returned from here; for an instance the design format of the field object is taken, and
// getShownFormat lays the instance over it.
RDFieldFormat* PFFormattedFieldObjectBase::getFieldFormat() const
{
    if (auto* whole = dynamic_cast<RDFieldFormat*>(fieldFormat))
        return whole;
    const RDFieldObject* object = getFieldObject();
    return object ? dynamic_cast<RDFieldFormat*>(object->getFieldFormat()) : nullptr;
}

PFShownFieldFormat PFFormattedFieldObjectBase::getShownFormat(const RDFieldFormat& holder) const
{
    return PFShownFieldFormat(holder, dynamic_cast<const RDFieldFormatInstance*>(fieldFormat));
}

// Once evaluateFontColour has found a font colour, its font replaces the design font in both
// measuring and drawing.
LogicalFont* PFFormattedFieldObjectBase::getFont() const
{
    if (fontColour)
        return fontColour->getFont();
    const RDFieldObject* object = getFieldObject();
    return object ? object->getFieldFont() : nullptr;
}

// 0 without a font, so callers must not divide by it unchecked.
int32_t PFFormattedFieldObjectBase::lineHeight() const
{
    const LogicalFont* font = getFont();
    return font ? font->getHeight() + font->getExternalLeading() : 0;
}

// Works out the font colour for the current record and takes a use of it. Without a design font
// colour the present one is kept and the result is success. The comparison with the present
// instance saves a needless release and add.
uint32_t PFFormattedFieldObjectBase::evaluateFontColour(FormulaDataSource* context)
{
    const RDFieldObject* object = getFieldObject();
    auto* design = object ? dynamic_cast<RDFontColour*>(object->getFontColour()) : nullptr;
    if (!design)
        return 0;
    RDFontColourInstance* resolved = nullptr;
    if (const uint32_t status = design->computeEffectiveFontColour(context, resolved, 0, 0, {}))
        return ReportError(FieldNotFormatted, status);
    if (resolved == fontColour)
        return 0;
    if (resolved)
        resolved->addUse();
    RDFontColourInstance* old = fontColour;
    fontColour = resolved;
    if (old)
        old->releaseUse();
    return 0;
}

// A null value hides the field, with one exception: the total page count is still null while pages
// are being made, and must keep its place on the page. Without an object format nothing is
// visible.
bool PFFormattedFieldObjectBase::isVisible() const
{
    const RDReportObjectFormatInstance* format = getObjectFormat();
    if (!format || format->getVisible() == 0)
        return false;
    if (!valueHolder.isNull())
        return true;
    const RDFieldDefinitionInterface* field = getField();
    return field && field->isSpecialVarField()
        && field->getSpecialVarKind() == RDFieldDefinitionInterface::TotalPageCountSpecialKind;
}

// Beyond the hidden fields, an empty string counts as suppressed, unless its font is underlined or
// struck out. The null test has to come before the text is read, because a visible total page
// count may hold no value.
bool PFFormattedFieldObjectBase::isSuppressed() const
{
    if (!isVisible())
        return true;
    if (!isStringValueType(getValueType()) || valueHolder.isNull())
        return false;
    const auto* text = static_cast<const char16_t*>(valueHolder.data());
    if (text[0] != 0)
        return false;
    const LogicalFont* font = getFont();
    return !(font && (font->getUnderline() || font->getStrikeOut()));
}

PFFormattedFieldObjectState* PFFormattedFieldObjectBase::stateIn(PFPageStartInfo* page) const
{
    return page ? dynamic_cast<PFFormattedFieldObjectState*>(page->findObjectState(reportObject)) : nullptr;
}

// Makes an object that must stay whole taller than the limit itself: with a limit of 500 the
// height becomes 510, which cannot fit above the limit at any y from 0 up. A nonzero `mustSplit`
// turns this off, so the object may then be divided.
void PFFormattedFieldObjectBase::applyKeepTogether(uint16_t mustSplit, int32_t bottomLimit)
{
    const RDReportObjectFormatInstance* format = getObjectFormat();
    if (mustSplit == 0 && format && format->getKeepObjectTogether() != 0 && continuesOnNextPage)
        height = bottomLimit + 10;
}

// Runs the steps shared by the field kinds and leaves the text itself to layoutContent. The value
// must have been set before, since visibility and the format formulas depend on it. Geometry comes
// first, then formats, then layout, as each step reads what the one before it set.
uint32_t PFFormattedFieldObjectBase::format(uint16_t&, int32_t rightEdge, int32_t bottomLimit,
    PFPageStartInfo* thisPage, PFPageStartInfo* nextPage, FormulaDataSource* context, CSPort* measuringPort, uint32_t,
    void*, uint16_t mustSplit, uint16_t allowPlaceholders)
{
    formatted = 1;
    m_measuringPort = measuringPort;
    if (!reportObject)
        return ReportError(FieldNotFormatted, 14596);
    // 1. Geometry of the report object.
    const POINT topLeft = reportObject->getTopLeft();
    x = topLeft.x;
    y = topLeft.y;
    width = reportObject->getWidth();
    // 2, 3. Formats and font, whose formulas may read the value shown (a
    // grid's cell source already gives it).
    FormulaShownValueSource shown(context, valueHolder.valueType(), valueHolder.data());
    FormulaDataSource* formulas = isFieldObjectInGrid() ? context : &shown;
    if (const uint32_t status = computeEffectiveFormats(formulas, 0, 0))
        return ReportError(FieldNotFormatted, status);
    // The status goes back as it is, because evaluateFontColour has already reported it.
    if (const uint32_t status = evaluateFontColour(formulas))
        return status;
    // 4. A summary in a header before its totals are known stands in.
    if (allowPlaceholders) {
        const RDFieldObject* object = getFieldObject();
        const RDFieldDefinitionInterface* field = getField();
        if (object && field && field->isSummaryField() && object->isNonStringSummaryInHeader(0))
            placeholder = 1;
    }
    // A state is looked up only for a continued object; a first piece is laid out from the start.
    PFFormattedFieldObjectState* state = continuedFromPreviousPage ? stateIn(thisPage) : nullptr;
    // 5.
    if (!isVisible() || placeholder) {
        height = reportObject->getHeight();
        if (continuedFromPreviousPage && thisPage)
            if (const PFFormattedReportObjectState* shown = thisPage->findObjectState(reportObject))
                height -= shown->heightShown;
        return 0;
    }
    // 6. The content box and the space below the object's top.
    width = reportObject->getWidth();
    height = reportObject->getHeight();
    // The insets are the differences between the object's rectangle and its content. An object of
    // 1000 by 400 with 20 on each side has a content box of 960 by 360.
    const RECT bounds = getBounds();
    const RECT content = getContentRect();
    const int32_t left = content.left - bounds.left;
    const int32_t right = bounds.right - content.right;
    const int32_t top = content.top - bounds.top;
    const int32_t bottom = bounds.bottom - content.bottom;
    RECT contentBox{0, 0, width - left - right, height - top - bottom};
    // An object above the page top counts as starting at 0. With a limit of 500, y at 100 and
    // insets of 20 above and below, the space is 500 - 20 - 100 + 20 = 400.
    const int32_t offsetOnPage = std::max(0, y);
    const int32_t space = bottomLimit - top - offsetOnPage + (bounds.bottom - content.bottom);
    // 7. A fresh layout.
    if (!state || state->restart) {
        const RDReportObjectFormatInstance* objectFormat = getObjectFormat();
        textRotation = objectFormat ? static_cast<uint16_t>(objectFormat->getRotation()) : 0;
        // May lower or raise the box's bottom, set continuesOnNextPage and leave a state in
        // `nextPage`; the lines below rely on all three.
        if (const uint32_t status
            = layoutContent(state, measuringPort, rightEdge, space, contentBox, context, nextPage))
            return status;
        const int32_t boxHeight = contentBox.bottom - contentBox.top;
        const bool cannotGrow = objectFormat && objectFormat->getCanGrow() == 0;
        if (continuesOnNextPage || (cannotGrow && (continuedFromPreviousPage || height < boxHeight)))
            setSize(contentBox.right - contentBox.left, boxHeight);
        if (continuesOnNextPage) {
            uint16_t fits = 0;
            if (const uint32_t status
                = fitIntoSpaceLeft(fits, POINT{rightEdge, bottomLimit}, thisPage, nextPage, mustSplit, measuringPort))
                return status;
        }
        applyKeepTogether(mustSplit, bottomLimit);
    } else {
        // 8. Continued by height.
        const int32_t remaining = (contentBox.bottom - contentBox.top) - state->heightShown;
        if (remaining > space && nextPage && textRotation == 0) {
            height = space;
            if (const uint32_t status = saveState(nextPage, 0, 0, state->heightShown + space))
                return ReportError(FieldNotFormatted, status);
            continuesOnNextPage = 1;
            applyKeepTogether(mustSplit, bottomLimit);
        } else {
            height = remaining;
        }
    }
    // 9.
    if (continuedFromPreviousPage)
        y = topInset();
    return 0;
}

// Nothing is drawn for a hidden field or one without content, and that is no error. The origins
// are added here, so drawContent gets port coordinates.
uint32_t PFFormattedFieldObjectBase::draw(CSPort& port, const RECT*, int32_t xOrigin, int32_t yOrigin, uint16_t,
    uint16_t)
{
    if (!isVisible() || !hasContent())
        return 0;
    const RECT bounds = getBounds();
    const RECT content = getContentRect();
    // Without a border the content is the object's rectangle.
    const RECT inner{xOrigin + std::max(bounds.left, content.left), yOrigin + std::max(bounds.top, content.top),
        xOrigin + std::min(bounds.right, content.right), yOrigin + std::min(bounds.bottom, content.bottom)};
    drawContent(port, inner);
    return 0;
}

// Shrinks the object to the ink of its text and returns 1, or returns 0 and changes nothing. It
// needs the port that format stored, so format must have run and that port must still exist. With
// ink from 130 to 410, insets of 20 and a width of 600, x becomes 110 and the width 280 + 40 =
// 320.
uint16_t PFFormattedFieldObjectBase::applyTightHorizontal(uint32_t)
{
    const RDAdornmentTypeInstance* frame = getBorder();
    const RDReportObjectFormatInstance* objectFormat = getObjectFormat();
    if (!frame || frame->getTightHorizontal() == 0 || !isVisible() || !hasContent() || !objectFormat
        || objectFormat->getHorAlignment() == 4 || !m_measuringPort)
        return 0;
    const RECT bounds = getBounds();
    const RECT content = getContentRect();
    const int32_t left = std::max(0, content.left - bounds.left);
    const int32_t right = std::max(0, bounds.right - content.right);
    RECT ink{};
    measureContent(*m_measuringPort, bounds, ink);
    x = ink.left - left;
    const int32_t tight = (ink.right - ink.left) + left + right;
    // The width is only ever reduced; ink wider than the object leaves it as it was.
    if (tight < width)
        width = tight;
    y = ink.top;
    height = ink.bottom - ink.top;
    return 1;
}

// Two things must hold: the field is a database, formula, summary or group name field, and its
// section's area pair is hidden or hidden for drill-down. A missing section or area pair answers
// false.
bool PFFormattedFieldObjectBase::canDrillDown() const
{
    const RDFieldDefinitionInterface* field = getField();
    if (!field
        || !(field->isDatabaseField() || field->isFormulaField() || field->isSummaryField()
            || field->isGroupNameField()))
        return false;
    const PFFormattedSection* section = getFormattedSection();
    const RDAreaPair* pair = section && section->section ? section->section->getAreaPair() : nullptr;
    return pair && pair->isHiddenOrDrillDownHidden();
}

// Enters the same two pointers whose indexes writeFieldRecord writes. Without an index table there
// is nothing to enter, and the record then carries 0 for both.
void PFFormattedFieldObjectBase::registerSharedInstances()
{
    PFObjectRecordIndexes* indexes = CurrentObjectRecordSettings().indexes;
    if (!indexes)
        return;
    indexes->addFontColour(fontColour);
    indexes->addFieldFormat(fieldFormat);
}

// Ten empty strings, the same number the override writes, so the record keeps its layout when a
// field has no formatted value.
uint32_t PFFormattedFieldObjectBase::writeValueParts(CSRecordArchive& archive)
{
    for (int32_t i = 0; i < 10; ++i)
        if (const uint32_t status = archive.writeString(u""))
            return status;
    return 0;
}

uint32_t PFFormattedFieldObjectBase::writeCommonPart(CSRecordArchive& archive, int32_t xOffset, int32_t yOffset)
{
    return WriteObjectCommonRecord(archive, *this, xOffset, yOffset);
}

// Writes one field record, plain or with a grid place. The order of the steps is the record's
// layout and must not change. Each step runs only while the status is 0, so the first error falls
// through to the end and is returned.
uint32_t PFFormattedFieldObjectBase::writeFieldRecord(CSRecordArchive& archive, uint16_t tag,
    const uint32_t* gridPlace, int32_t xOffset, int32_t yOffset, bool switchCheck)
{
    const PFObjectRecordSettings& settings = CurrentObjectRecordSettings();
    const bool valuesIncluded = (settings.valueFormat & EPValueFormatType::lmIncludeFieldValues) != 0;
    const bool visible = isVisible();
    const uint16_t savedForm = archive.getWriteStringForm();
    const bool checkOff = switchCheck && (settings.valueFormat & EPValueFormatType::ArchiveCheckOff) != 0;
    if (checkOff)
        archive.setWriteStringForm(0);
    // Puts the archive's string form back on success and failure alike; a return that bypassed it
    // would leave the changed form to the records that follow.
    const auto finish = [&](uint32_t status) {
        if (checkOff)
            archive.setWriteStringForm(savedForm);
        return status;
    };
    uint32_t status = archive.beginRecord(tag, FieldRecordVersion, valuesIncluded ? 4 : 2);
    if (!status)
        status = writeCommonPart(archive, xOffset, yOffset);
    if (!status && gridPlace)
        status = WriteGridPlace(archive, gridPlace, tag);
    PFObjectRecordIndexes* indexes = settings.indexes;
    if (!status)
        status = archive.writePackedWord(indexes ? indexes->getFieldFormatIndex(fieldFormat) : 0u);
    if (!status)
        status = archive.writePackedWord(indexes ? indexes->getFontColourIndex(fontColour) : 0u);
    // A hidden field announces 0 lines and writes none. For a visible one the count must agree
    // with the strings writeLines puts out, one even when there are no lines.
    bool noLines = false;
    const int32_t lines = visible ? getLineCount(noLines) : 0;
    if (!status)
        status = archive.writeWord(static_cast<uint16_t>(lines));
    // The flags tell what follows: 0x04 the value parts, 0x08 the field value. The conditions on
    // the later writes must stay in step with computeRecordFlags.
    const uint8_t flags = computeRecordFlags(valuesIncluded);
    if (!status)
        status = archive.writeByte(flags);
    if (!status && (flags & 0x04))
        status = writeValueParts(archive);
    if (!status && visible)
        status = writeLines(archive);
    if (!status)
        status = archive.writeString(getToolTipTextForArchive().GetString());
    if (!status)
        status = archive.writeString(resolveHyperlinkText(settings.reportPath).GetString());
    if (!status && valuesIncluded && !valueHolder.isNull())
        status = PFEncapsulatedPageArchive::writeFieldValue(archive, getValueType(), valueHolder.data());
    if (!status)
        status = WriteObjectReportPartRecord(archive, reportObject, settings.links);
    if (!status)
        status = archive.endRecord();
    return finish(status);
}

uint32_t PFFormattedFieldObjectBase::writeToArchive(CSRecordArchive& archive, int32_t xOffset, int32_t yOffset)
{
    // A hidden field is skipped with success unless the options ask for hidden fields.
    const uint32_t options = CurrentObjectRecordSettings().valueFormat;
    if (!isVisible() && (options & EPValueFormatType::lmIncludeHiddenFields) == 0)
        return 0;
    return writeFieldRecord(archive, FieldRecord, nullptr, xOffset, yOffset, true);
}

// No test for visibility here: a hidden cell field still gets its record, with 0 lines.
uint32_t PFFormattedFieldObjectBase::writeInGridRecord(CSRecordArchive& archive, uint32_t row, uint32_t column,
    int32_t xOffset, int32_t yOffset)
{
    const uint32_t place[2] = {row, column};
    return writeFieldRecord(archive, FieldInGridRecord, place, xOffset, yOffset, true);
}

// ---- the other kind ----

PFFormattedOtherFieldObject::PFFormattedOtherFieldObject(const PFFormattedOtherFieldObject& other)
    : PFFormattedFieldObjectBase(other)
{
    setFormattedValue(other.formattedValue);
}

PFFormattedOtherFieldObject::~PFFormattedOtherFieldObject()
{
    setFormattedValue(nullptr);
}

// Takes a use of the new value before giving up the old one. The early return matters as well:
// setting the same value again must not change its count. Null drops the value, as the destructor
// does.
void PFFormattedOtherFieldObject::setFormattedValue(PFSharedFieldValue* value)
{
    if (value == formattedValue)
        return;
    if (value)
        value->addUse();
    PFSharedFieldValue* old = formattedValue;
    formattedValue = value;
    if (old)
        old->release();
}

// Null when memory runs short, so the caller has to check.
PFFormattedReportObjectBase* PFFormattedOtherFieldObject::clone() const
{
    return new (std::nothrow) PFFormattedOtherFieldObject(*this);
}

CString PFFormattedOtherFieldObject::getText() const
{
    if (!formattedValue)
        return CString();
    // Works on a copy, so the no-break spaces turned into plain ones here stay in the formatted
    // value.
    std::u16string text(formattedValue->getText().view());
    std::replace(text.begin(), text.end(), u'\u00A0', u' ');
    return CString(text.c_str());
}

// Only the request and the position count; the direction and the two numbers are not used.
bool PFFormattedOtherFieldObject::findText(const CString& request, uint32_t& found, uint16_t, int32_t, int32_t)
{
    if (!formattedValue)
        return false;
    return FindValueText(formattedValue->getText().view(), request.view(), found, false);
}

// Without lines the answer is 1 with `noLines` set, because the record then carries the value's
// first-line text as a single string. Callers that walk the lines must look at `noLines` first.
int32_t PFFormattedOtherFieldObject::getLineCount(bool& noLines) const
{
    noLines = false;
    const size_t count = formattedValue ? formattedValue->getLines().size() : 0;
    if (count == 0) {
        noLines = true;
        return 1;
    }
    return static_cast<int32_t>(count);
}

void PFFormattedOtherFieldObject::measureContent(CSPort& port, const RECT& rect, RECT& ink)
{
    // The whole rectangle stands as the answer when there is no value or no font to measure with.
    ink = rect;
    if (!formattedValue)
        return;
    PortTextSurface surface(port, getFont(), textRotation);
    if (!surface.selectFont())
        return;
    const int32_t box[4] = {rect.left, rect.top, rect.right, rect.bottom};
    int32_t bounds[4] = {};
    formattedValue->measure(surface, box, bounds, true, true);
    ink = RECT{bounds[0], bounds[1], bounds[2], bounds[3]};
}

void PFFormattedOtherFieldObject::drawContent(CSPort& port, const RECT& rect)
{
    if (!formattedValue)
        return;
    // The rotation is handed on before drawing, since the formatted value keeps its own copy of
    // it.
    formattedValue->setTextRotation(textRotation);
    // The port holds whatever font the object drawn before it chose.
    PortTextSurface surface(port, getFont(), textRotation);
    if (!surface.selectFont())
        return;
    const int32_t box[4] = {rect.left, rect.top, rect.right, rect.bottom};
    int32_t drawn[4] = {};
    // The value is drawn in the field's colour.
    CDC* dc = port.getDC();
    // The 0 is never put back into the port, as the same test guards the restore below.
    const COLORREF previous = dc && fontColour ? dc->SetTextColor(fontColour->getColour()) : 0;
    formattedValue->draw(surface, box, drawn);
    if (dc && fontColour)
        dc->SetTextColor(previous);
}

// Breaks the value into lines for this page and decides whether the field goes on. Two kinds of
// state can result: one with a character and line to resume at when text is left over, and one
// with height alone when the text is done but the box is not.
uint32_t PFFormattedOtherFieldObject::layoutContent(PFFormattedFieldObjectState* state, CSPort* port, int32_t,
    int32_t space, RECT& contentBox, FormulaDataSource*, PFPageStartInfo* nextPage)
{
    auto* value = new (std::nothrow) PFSharedFieldValue;
    if (!value)
        return ReportError(FieldNotFormatted, FieldMemoryFull);
    // This use belongs to the function. On failure its release frees the value and the old
    // formattedValue stays; on success setFormattedValue has added a use of its own before it is
    // given back.
    value->addUse();
    const auto* continued = dynamic_cast<const PFFormattedOtherFieldObjectState*>(state);
    LineBreaking breaking;
    // Resumes at the saved character and line. A state of another kind leaves `continued` null,
    // and the text then begins at its first character.
    if (continued) {
        breaking.startCharIndex = continued->start;
        breaking.firstLineNumber = continued->line;
        breaking.heightShown = continued->heightShown;
    }
    breaking.boxWidth = contentBox.right - contentBox.left;
    breaking.boxHeight = contentBox.bottom - contentBox.top;
    const RDReportObjectFormatInstance* objectFormat = getObjectFormat();
    breaking.canGrow = objectFormat ? objectFormat->getCanGrow() : 0;
    breaking.spaceLeft = space;
    const RDFieldFormat* holder = getFieldFormat();
    // Without a format there is nothing to lay the value out by, which is an error and not an
    // empty field.
    uint32_t status = holder ? 0u : ReportError(FieldNotFormatted, 14596);
    if (!status) {
        value->setTextRotation(textRotation);
        // On the stack: a page's every field is laid out through one.
        std::optional<PortTextSurface> surface;
        if (port) {
            surface.emplace(*port, getFont(), textRotation);
            // Lines are broken by the field's own font, not the port's last one.
            if (!surface->selectFont())
                surface.reset();
        }
        const uint32_t alignment = objectFormat ? static_cast<uint32_t>(objectFormat->getHorAlignment()) : 0;
        // A field without a value (the total page count before it is
        // known) prints nothing yet.
        if (valueHolder.isNull())
            value->setHasValue(0);
        else
            status = value->format(getValueType(), alignment, breaking.canGrow, valueHolder.data(),
                getShownFormat(*holder), 1, surface ? &*surface : nullptr, breaking);
        if (status)
            status = ReportError(FieldNotFormatted, status);
    }
    if (status) {
        value->release();
        return status;
    }
    // `breaking` goes in as the starting point and comes back updated, so these fields now
    // describe what this page took and where the next one begins.
    value->startCharIndex = breaking.startCharIndex;
    value->firstLineNumber = breaking.firstLineNumber;
    value->heightShown = breaking.heightShown;
    value->linesTruncated = breaking.linesTruncated;
    contentBox.bottom = contentBox.top + breaking.boxHeight;
    setFormattedValue(value);
    value->release();

    const int32_t shownBefore = state ? state->heightShown : 0;
    // Text is left over. Without a next page the mark is cleared and the field ends here; rotated
    // text is never continued and returns with the lines it has.
    if (formattedValue->linesTruncated) {
        if (!nextPage) {
            formattedValue->linesTruncated = 0;
        } else {
            if (textRotation == 0) {
                const auto line = static_cast<uint16_t>(
                    formattedValue->firstLineNumber + static_cast<uint16_t>(formattedValue->getLines().size()));
                auto* next = new (std::nothrow) PFFormattedOtherFieldObjectState(reportObject,
                    formattedValue->heightShown, formattedValue->startCharIndex, line);
                if (!next)
                    return ReportError(FieldNotFormatted, FieldMemoryFull);
                // No delete on failure, as the page disposes of a state it refuses.
                if (const uint32_t added = nextPage->addObjectState(next))
                    return ReportError(FieldNotFormatted, added);
                continuesOnNextPage = 1;
            }
            return 0;
        }
    }
    // The box is filled up to what is left of the object's height: 400 with 250 shown needs 150,
    // so text of 60 still gets a box of 150.
    const int32_t needed = height - shownBefore;
    if (contentBox.bottom - contentBox.top < needed)
        contentBox.bottom = contentBox.top + needed;
    if (contentBox.bottom - contentBox.top > space && textRotation == 0)
        continuesOnNextPage = 1;
    if (continuesOnNextPage && nextPage) {
        auto* next = new (std::nothrow) PFFormattedOtherFieldObjectState(reportObject,
            (contentBox.bottom - contentBox.top) + shownBefore, 0, 0);
        if (!next)
            return ReportError(FieldNotFormatted, FieldMemoryFull);
        // All the text has been shown, so the next page only continues the height and does not
        // break lines again.
        next->restart = 0;
        if (const uint32_t added = nextPage->addObjectState(next))
            return ReportError(FieldNotFormatted, added);
    }
    return 0;
}

// No next page means nothing to save, which is success. `restart` chooses between breaking text
// again on the next page and continuing by height.
uint32_t PFFormattedOtherFieldObject::saveStateWithFlag(PFPageStartInfo* nextPage, uint16_t start, uint16_t line,
    int32_t heightShown, uint16_t restart)
{
    if (!nextPage)
        return 0;
    auto* state = new (std::nothrow) PFFormattedOtherFieldObjectState(reportObject, heightShown, start, line);
    if (!state)
        return ReportError(FieldMemoryFull);
    state->restart = restart;
    // The page deletes a state it cannot take.
    return nextPage->addObjectState(state);
}

// The usual form: the next page lays the text out again from `start`.
uint32_t PFFormattedOtherFieldObject::saveState(PFPageStartInfo* nextPage, uint16_t start, uint16_t line,
    int32_t heightShown)
{
    return saveStateWithFlag(nextPage, start, line, heightShown, 1);
}

// Cuts the field at `limit.y` and leaves the rest to the next page. `fits` stays 0 when the field
// should move there whole, and no state is saved then. Rotated text may be cut but is never marked
// as continued.
uint32_t PFFormattedOtherFieldObject::fitIntoSpaceLeft(uint16_t& fits, POINT limit, PFPageStartInfo* thisPage,
    PFPageStartInfo* nextPage, uint16_t mustSplit, CSPort*)
{
    const int32_t bottomLimit = limit.y;
    int32_t shown = 0;
    if (continuedFromPreviousPage)
        if (const PFFormattedFieldObjectState* state = stateIn(thisPage))
            shown = state->heightShown;
    const bool rotated = textRotation != 0;
    // A hidden field has no lines to respect and is cut anywhere. With a height of 300, insets of
    // 10 and 10, nothing shown and a limit of 200, it takes 200 in all, so its height becomes 180.
    if (!isVisible()) {
        const int32_t r = std::min(height + topInset() + bottomInset() - shown, bottomLimit);
        height = r - topInset() - bottomInset();
        fits = 1;
        return nextPage ? saveState(nextPage, 0, 0, shown + r) : 0;
    }
    fits = 0;
    const int32_t line = lineHeight();
    const RECT bounds = getBounds();
    const RECT content = getContentRect();
    const int32_t reportTopInset = content.top - bounds.top;
    // The top of the text: a continued piece lies at its own inset, a first piece below the report
    // object's y.
    const int32_t top = continuedFromPreviousPage ? topInset() : y + reportTopInset;
    if (top > bottomLimit)
        return 0;
    // With the top at 100, a line height of 40 and a limit of 500, 400 is recorded as shown on
    // this page, on top of any earlier pages.
    if (top + line < bottomLimit) {
        // The first line fits: the object is cut by height.
        if (nextPage && !rotated)
            if (const uint32_t status = saveStateWithFlag(nextPage, 0, 0, shown + (bottomLimit - top), 0))
                return status;
        fits = 1;
        height = bottomLimit - top - bottomInset();
        if (!rotated)
            continuesOnNextPage = 1;
        return 0;
    }
    // A first line that ends exactly at the limit is taken as not fitting,
    // as a line that crosses it: the field moves whole to the next page.
    if (top + line == bottomLimit)
        return 0;
    int32_t n = line > 0 ? (bottomLimit - top - bottomInset()) / line : 0;
    if (n <= 0) {
        if (!mustSplit)
            return 0;
        n = 1;
    }
    uint16_t nextStart = 0;
    if (formattedValue && static_cast<size_t>(n) < formattedValue->getLines().size()) {
        // The start of the first line that moves on must be read before truncateLines removes it.
        // With n = 1 that is the second line; when no further line exists, the start stays 0.
        nextStart = formattedValue->getLines()[static_cast<size_t>(n)].startIndex;
        formattedValue->truncateLines(static_cast<size_t>(n));
    }
    if (nextPage && !rotated)
        if (const uint32_t status
            = saveState(nextPage, nextStart, static_cast<uint16_t>(n), n * line + shown))
            return status;
    fits = 1;
    if (!rotated)
        continuesOnNextPage = 1;
    // The height never grows in a cut; it is held to the room above the limit, less the bottom
    // inset.
    height = std::min(height, bottomLimit - top - bottomInset());
    return 0;
}

// Acts only on the special field that prints the horizontal page number, and only after layout has
// given it a formatted value. Other fields are left alone.
void PFFormattedOtherFieldObject::setHorizontalPageNumber(uint32_t number, uint32_t count, uint32_t)
{
    const RDFieldDefinitionInterface* field = getField();
    if (!formattedValue || !field || !field->isSpecialVarField()
        || field->getSpecialVarKind() != HorizontalPageNumberKind)
        return;
    const RDFieldFormat* holder = getFieldFormat();
    // With fewer than two horizontal pages, a format that suppresses zeros makes the number
    // disappear altogether.
    if (count < 2 && holder && holder->isComplete() && holder->getNumericFormat().getSuppressIfZero() != 0) {
        setFormattedValue(nullptr);
        return;
    }
    // Page 1 keeps the text it was laid out with.
    if (number <= 1 || !holder)
        return;
    // The formatted value may be shared with clones, so the number is changed in a copy. Changing
    // it in place would alter the number shown by each object that shares it.
    auto* copy = new (std::nothrow) PFSharedFieldValue(*formattedValue);
    if (!copy)
        return;
    copy->addUse();
    const int32_t page = static_cast<int32_t>(number);
    // Held value and formatted value are replaced together, and only on success. On failure the
    // release below frees the copy and the earlier number stays.
    if (copy->formatEmbeddedField(4, &page, *holder, 1) == 0) {
        valueHolder.assign(4, &page);
        setFormattedValue(copy);
    }
    copy->release();
}

// Collects the flag byte of the record. A visible field of type 7 with a value, values included,
// no fixed outside signs and zeros not suppressed gives 0x04 + 0x08 + 0x10 = 0x1C. addToPageModel
// also uses bit 0x04 to choose an alignment.
uint8_t PFFormattedOtherFieldObject::computeRecordFlags(bool valuesIncluded) const
{
    uint8_t flags = 0;
    if (formattedValue && formattedValue->getParts().fixedLeadingOutsideSign)
        flags |= 0x01;
    if (formattedValue && formattedValue->getParts().fixedTrailingOutsideSign)
        flags |= 0x02;
    const int32_t type = getValueType();
    const bool numeric = type >= 0 && type <= 7;
    if (numeric && isVisible())
        flags |= 0x04;
    if (valuesIncluded && !valueHolder.isNull())
        flags |= 0x08;
    if (numeric) {
        const RDFieldFormat* holder = getFieldFormat();
        if (holder && holder->isComplete()) {
            // Type 7 is judged by the currency format, types 0 to 6 by the numeric one.
            const RDNumericFieldFormat& numbers = type == 7 ? holder->getCurrencyFormat() : holder->getNumericFormat();
            if (numbers.getSuppressIfZero() == 0)
                flags |= 0x10;
        }
    }
    return flags;
}

uint32_t PFFormattedOtherFieldObject::writeValueParts(CSRecordArchive& archive)
{
    if (!formattedValue)
        return PFFormattedFieldObjectBase::writeValueParts(archive);
    const NumberTextParts& parts = formattedValue->getParts();
    // The order of this array is the order in the record; moving an entry would change what each
    // string means to a reader.
    const std::u16string* texts[8] = {&parts.floatingLeadingText, &parts.floatingLeadingReserve,
        &parts.floatingTrailingText, &parts.floatingTrailingReserve, &parts.fixedLeadingText,
        &parts.fixedLeadingReserve, &parts.fixedTrailingText, &parts.fixedTrailingReserve};
    for (const std::u16string* text : texts)
        if (const uint32_t status = archive.writeString(text->c_str()))
            return status;
    // Two empty strings bring the count to ten, as in the base's form.
    for (int32_t i = 0; i < 2; ++i)
        if (const uint32_t status = archive.writeString(u""))
            return status;
    return 0;
}

uint32_t PFFormattedOtherFieldObject::writeLines(CSRecordArchive& archive)
{
    bool noLines = false;
    getLineCount(noLines);
    // Writes the one string that getLineCount announced. Past this point formattedValue cannot be
    // null, since lines exist.
    if (noLines)
        return archive.writeString(formattedValue ? formattedValue->getFirstLineText().GetString() : u"");
    for (const PFFormattedLine& line : formattedValue->getLines())
        if (const uint32_t status = archive.writeString(line.text.c_str()))
            return status;
    return 0;
}

// Adds the field's text to the page model line by line. A hidden field or one without a value adds
// nothing and succeeds; false means that the frame, the font, the line count or a piece of text
// could not be taken.
bool PFFormattedOtherFieldObject::addToPageModel(PFPageModelBuilder& builder)
{
    if (!isVisible())
        return true;
    exportlibs::EpfRectangle frame;
    uint16_t font = 0;
    if (!builder.frameOf(*this, frame) || !builder.fontOf(getFontColour(), font))
        return false;
    uint16_t alignment = PFPageModelBuilder::alignmentOf(getObjectFormat());
    // Where the format names no alignment, visible numeric fields go to the right and the others
    // to the left.
    if (alignment == exportlibs::EpfAlign::Default)
        alignment = (computeRecordFlags(false) & 0x04) ? exportlibs::EpfAlign::Right : exportlibs::EpfAlign::Left;
    bool noLines = false;
    // More than 65535 lines are refused, the most a 16-bit count can hold.
    if (getLineCount(noLines) > 0xFFFF)
        return false;
    if (noLines) {
        // The value's main text, which its record carries as its one line.
        if (!formattedValue)
            return true;
        const std::u16string& text = formattedValue->getParts().mainText;
        return builder.addStackedText(text.data(), text.size(), frame, 0, font, alignment);
    }
    // A string field's definition tells the reader to take one piece.
    const bool onePiece = PFPageModelBuilder::namesStringField(*this);
    uint32_t number = 0;
    for (const PFFormattedLine& line : formattedValue->getLines()) {
        if (!builder.addStackedText(line.text.data(), line.text.size(), frame, number++, font, alignment))
            return false;
        // Stops after the first line, so a string field's further lines do not enter the model.
        if (onePiece)
            break;
    }
    return true;
}

// ---- in a grid ----

PFFormattedSection* PFFormattedOtherFieldObjectInGrid::getFormattedSection() const
{
    // A cell belongs to the section of its grid; its own section counts only while no grid is set.
    return gridObject ? gridObject->getFormattedSection() : formattedSection;
}

// The offset is relative to the grid, so the position follows when the grid moves: a grid at (100,
// 200) with an offset of (30, 40) gives (130, 240).
POINT PFFormattedOtherFieldObjectInGrid::getGridPosition() const
{
    if (!gridObject)
        return offset;
    const POINT grid = gridObject->getPosition();
    return POINT{grid.x + offset.x, grid.y + offset.y};
}

// With a border the rectangle is the border's outer one, otherwise the bare cell.
RECT PFFormattedOtherFieldObjectInGrid::getGridContentRect() const
{
    const POINT at = getGridPosition();
    const RECT bounds{at.x, at.y, at.x + width, at.y + height};
    const RDAdornmentTypeInstance* frame = getBorder();
    return frame ? frame->getOuterRect(bounds) : bounds;
}

uint32_t PFFormattedOtherFieldObjectInGrid::writeInGridRecord(CSRecordArchive& archive, uint32_t row,
    uint32_t column, int32_t xOffset, int32_t yOffset)
{
    const uint32_t place[2] = {row, column};
    // Unlike the base, this passes false, so the archive's string form stays as the caller set it.
    return writeFieldRecord(archive, FieldInGridRecord, place, xOffset, yOffset, false);
}
