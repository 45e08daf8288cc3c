/*
 * Turns a string field's value into paragraphs, lays them out as lines, and shows a range of those
 * lines on each page. layoutContent either adopts the definition and layout kept in the previous
 * page's state or calls buildTextDefinition and then buildLayout. startPosition and charCount then
 * mark the lines that drawContent and writeComplexRecord use. When a page runs out of room,
 * fitIntoSpaceLeft narrows charCount and leaves a state naming the first line of the next page.
 * Copies and states share one definition and one layout by use count, so positions stay valid
 * across pages.
 */
#include "formatting/objects/PFFormattedStringFieldObject.h"

#include "fields/objects/RDFieldObject.h"
#include "formatting/objects/PFObjectRecordSettings.h"
#include "formatting/objects/PFSharedText.h"
#include "formatting/pages/PFFormattedSection.h"
#include "formatting/pages/PFPageModelBuilder.h"
#include "formatting/pages/PFPageStartInfo.h"
#include "formatting/textlayout/RDUniscribeFormatter.h"
#include "formatting/textlayout/RDUniscribeRenderer.h"
#include "formatting/textlayout/RDUniscribeTextLayout.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/fonts/LogicalFont.h"
#include "foundation/records/CSRecordArchive.h"
#include "foundation/records/PFEncapsulatedPageArchive.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDStringFieldFormat.h"
#include "objects/formats/objectformats/RDAdornmentTypeInstance.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "objects/formats/shared/RDConditionFormula.h"
#include "objects/text/RDParagraph.h"
#include "objects/text/RDTextDefinition.h"
#include "report/objects/RDReportObject.h"

#include <algorithm>
#include <new>

namespace {

constexpr uint32_t StringMemoryFull = 14594;
constexpr uint32_t StringNoDevice = 14596;
constexpr uint16_t StringRecordVersion = 0x550;

// The page's font-colour indexes as the stored layout asks for them.
class StringRunIndexer : public PFFontColourIndexer {
public:
    // Reports success in every case, so a lookup cannot stop the store; without an index table in
    // the current settings, each run gets index 0.
    uint32_t getFontColourIndex(const RDFontColour& fontColour, uint16_t& index) override
    {
        PFObjectRecordIndexes* indexes = CurrentObjectRecordSettings().indexes;
        index = indexes ? static_cast<uint16_t>(indexes->getFontColourIndex(&fontColour)) : 0;
        return 0;
    }
};

} // namespace

PFFormattedStringFieldObjectState::PFFormattedStringFieldObjectState(RDReportObject* object, int32_t shown,
    uint32_t at, RDTextDefinition* definition, RDUniscribeTextLayout* layout)
    : PFFormattedFieldObjectState(object, shown), position(at), textDefinition(nullptr), textLayout(nullptr)
{
    // Both members are null at this point because HoldSharedText receives them as the current
    // holdings to be replaced.
    HoldSharedText(textDefinition, textLayout, definition, layout);
}

PFFormattedStringFieldObjectState::~PFFormattedStringFieldObjectState()
{
    // Passing nulls gives up this state's uses; the object or a later state may still hold the
    // same definition and layout.
    HoldSharedText(textDefinition, textLayout, nullptr, nullptr);
}

PFFormattedStringFieldObject::PFFormattedStringFieldObject(const PFFormattedStringFieldObject& other)
    : PFFormattedFieldObjectBase(other), startPosition(other.startPosition), charCount(other.charCount)
{
    // The copy shares the text instead of duplicating it, with both members starting as null from
    // their initialisers in the class. A rebuild in one copy replaces only that copy's pointers.
    setShared(other.textDefinition, other.textLayout);
}

PFFormattedStringFieldObject::~PFFormattedStringFieldObject()
{
    setShared(nullptr, nullptr);
}

// Callers replace one half by passing the other half back in: buildTextDefinition hands over the
// current layout, and buildLayout the current definition. A pointer that is already held must
// therefore survive the exchange.
void PFFormattedStringFieldObject::setShared(RDTextDefinition* definition, RDUniscribeTextLayout* layout)
{
    HoldSharedText(textDefinition, textLayout, definition, layout);
}

PFFormattedReportObjectBase* PFFormattedStringFieldObject::clone() const
{
    return new (std::nothrow) PFFormattedStringFieldObject(*this);
}

CString PFFormattedStringFieldObject::getText() const
{
    CString text;
    if (textDefinition)
        textDefinition->getPlainText(text, true);
    return text;
}

bool PFFormattedStringFieldObject::findText(const CString& request, uint32_t& found, uint16_t, int32_t, int32_t)
{
    if (!textDefinition)
        return false;
    // The search works on a local copy, so found keeps the caller's value when nothing matches.
    auto position = static_cast<int32_t>(found);
    if (!textDefinition->findText(request, position, false))
        return false;
    found = static_cast<uint32_t>(position);
    return true;
}

int32_t PFFormattedStringFieldObject::getLineCount(bool& noLines) const
{
    noLines = false;
    // This is the number of lines shown on this page, not the number in the whole layout.
    return textLayout ? charCount : 0;
}

int32_t PFFormattedStringFieldObject::lineNumberOf(uint32_t position) const
{
    int32_t number = 0;
    if (!textLayout || textLayout->positionToLineNumber(position, number) != 0)
        return 0;
    return number;
}

// Picks the text, then imports it as RTF or HTML or inserts it as one plain paragraph with the
// field's settings. The new definition reaches the object only at the end, so a failure leaves the
// earlier one in place. With no text to show, the definition is still set but has no paragraphs,
// and hasContent then returns true.
uint32_t PFFormattedStringFieldObject::buildTextDefinition()
{
    auto* definition = new (std::nothrow) RDTextDefinition;
    if (!definition)
        return ReportError(StringMemoryFull);
    // This use belongs to the method itself; each way out below releases it.
    definition->addUse();
    const RDReportObjectFormatInstance* objectFormat = getObjectFormat();
    const auto* design = reportObject
        ? dynamic_cast<const RDReportObjectFormat*>(reportObject->getDesignObjectFormat())
        : nullptr;
    const RDFormulaFieldDefinition* display
        = design ? design->getSlotFormula(RDReportObjectFormat::DisplayStringSlot) : nullptr;
    bool hasText = false;
    CString text;
    // A display string formula wins over the value, even when the value is null or the object is
    // not visible. The design format only tells whether such a formula exists; the text comes from
    // the format instance.
    if (display && !IsNullOrEmptyFormula(display) && objectFormat) {
        text = objectFormat->getDisplayString();
        hasText = true;
    } else if (objectFormat && objectFormat->getVisible() != 0 && !valueHolder.isNull()) {
        // The value is read as UTF-16 text up to its terminating zero.
        text = CString(static_cast<const char16_t*>(valueHolder.data()));
        hasText = true;
    }
    const RDFieldFormat* holder = getFieldFormat();
    const RDStringFieldFormatInstance* strings
        = holder && holder->isComplete() ? &getShownFormat(*holder).getStringFormat() : nullptr;
    LogicalFont* font = getFont();
    const uint32_t colour = fontColour ? fontColour->getColour() : 0;
    if (hasText) {
        int32_t interpretation = strings ? strings->getTextInterpretation() : 0;
        if (interpretation == RDStringFieldFormatInstance::RtfText
            || interpretation == RDStringFieldFormatInstance::HtmlText) {
            const PFTextImporter importer = InstalledTextImporter();
            if (importer && importer(*definition, text, interpretation, font, colour) == 0) {
                // The value -1 makes the plain text step below pass over a definition that the
                // importer has already filled.
                interpretation = -1;
            } else {
                // A value the import cannot read is shown as it stands.
                static_cast<void>(ClearCurrentError());
                // A failed import may leave some paragraphs behind, and the plain text must start
                // from an empty definition. Removing from the end keeps the remaining indexes
                // valid.
                while (definition->getParagraphCount() > 0)
                    definition->deleteParagraph(definition->getParagraphCount() - 1);
                interpretation = RDStringFieldFormatInstance::StandardText;
            }
        }
        if (interpretation == RDStringFieldFormatInstance::StandardText) {
            auto* paragraph = new (std::nothrow) RDParagraph;
            if (!paragraph || !definition->insertParagraph(paragraph, 0)) {
                // A paragraph that was not inserted still belongs to this method; deleting null
                // does nothing when the allocation itself failed.
                delete paragraph;
                definition->release();
                return ReportError(StringMemoryFull);
            }
            const int32_t alignment = objectFormat ? objectFormat->getHorAlignment() : 0;
            // Alignment 0 becomes 1 and other values pass unchanged, so the paragraph is never
            // given 0.
            paragraph->setHorAlignment(alignment == 0 ? 1 : alignment);
            if (strings) {
                paragraph->setFirstLineIndent(strings->getFirstLineIndent());
                paragraph->setLeftIndent(strings->getLeftIndent());
                paragraph->setRightIndent(strings->getRightIndent());
                paragraph->setLineSpacing(strings->getLineSpacing(), strings->getLineSpacingType());
                paragraph->setReadingOrder(strings->getReadingOrder());
            }
            if (const uint32_t status = definition->appendTextWithFont(text, font, colour,
                    strings ? strings->getCharacterSpacing() : 0, false)) {
                definition->release();
                return status;
            }
        }
    }
    // Set before buildLayout runs, since that method chooses between width and height by this
    // value.
    if (objectFormat)
        textRotation = static_cast<uint16_t>(objectFormat->getRotation());
    setShared(definition, textLayout);
    // The object took its own use in setShared, so dropping the local one does not destroy the
    // definition.
    definition->release();
    return 0;
}

// Breaks the current definition into lines for the room inside the insets. The old layout stays in
// place until the new one has been made.
uint32_t PFFormattedStringFieldObject::buildLayout(CSPort* port)
{
    if (!port || !textDefinition)
        return ReportError(StringNoDevice);
    const RECT bounds = getBounds();
    const RECT content = getContentRect();
    // A content edge lying outside the bounds counts as 0 and does not widen the lines. With
    // bounds from 0 to 100 and content from 5 to 97, the insets are 5 + 3 = 8, which leaves 92 for
    // the text.
    const int32_t insetsAcross = std::max(0, content.left - bounds.left) + std::max(0, bounds.right - content.right);
    const int32_t insetsDown = std::max(0, content.top - bounds.top) + std::max(0, bounds.bottom - content.bottom);
    // Lines of rotated text run along the object's height, so the height limits their length.
    const int32_t extent = textRotation != 0 ? height - insetsDown : width - insetsAcross;
    RDUniscribeFormatter formatter(textDefinition, 0, 0, 1);
    // Insets larger than the object would give a zero or negative extent; the formatter gets at
    // least 1.
    if (const uint32_t status = formatter.format(*port, std::max(extent, 1)))
        return status;
    auto* layout = static_cast<RDUniscribeTextLayout*>(formatter.takeLayout());
    if (!layout)
        return ReportError(StringMemoryFull);
    setShared(textDefinition, layout);
    // takeLayout handed over a use, and setShared took another for the object.
    layout->release();
    return 0;
}

// Fixes the lines and the height of the object before page splitting. It sets startPosition,
// charCount and height, and fitIntoSpaceLeft relies on them. A state of another type is treated
// like no state, so the text then starts afresh.
uint32_t PFFormattedStringFieldObject::layoutContent(PFFormattedFieldObjectState* state, CSPort* port, int32_t,
    int32_t space, RECT& contentBox, FormulaDataSource*, PFPageStartInfo*)
{
    // 1. The definition and layout: those of the page before, or new ones.
    if (auto* continued = dynamic_cast<PFFormattedStringFieldObjectState*>(state)) {
        // Reusing the layout keeps the line breaks of the page before, and the saved position has
        // a meaning only in that layout. This path needs no port.
        startPosition = continued->position;
        setShared(continued->textDefinition, continued->textLayout);
    } else {
        if (!textDefinition)
            if (const uint32_t status = buildTextDefinition())
                return status;
        if (const uint32_t status = buildLayout(port))
            return status;
    }
    if (!textLayout)
        return ReportError(StringNoDevice);
    // 2. Growth.
    const RDReportObjectFormatInstance* objectFormat = getObjectFormat();
    const bool canGrow = objectFormat && objectFormat->getCanGrow() != 0;
    // Shrinking depends on growing: an object that may not grow keeps its height even when
    // shrinking is allowed in general.
    const bool canShrink = canGrow && TextualObjectsCanShrink();
    const RDFieldFormat* holder = getFieldFormat();
    const uint16_t maxLines
        = holder && holder->isComplete() ? getShownFormat(*holder).getStringFormat().getMaxNumberOfLines() : 0;
    // 3. The room, less what earlier pages showed.
    int32_t available = textRotation != 0 ? contentBox.right - contentBox.left : contentBox.bottom - contentBox.top;
    // Lines above startPosition were shown earlier and take no room here. With a height of 500 and
    // 200 of text already shown, the height becomes 300, and the available room also drops by 200.
    if (continuedFromPreviousPage) {
        int32_t before = 0;
        textLayout->getHeightBetween(before, nullptr, &startPosition, false);
        available -= before;
        height -= before;
    }
    // 4. The lines from startPosition that the room (or the growth) takes.
    int32_t count = 0;
    int32_t content = 0;
    bool single = false;
    // With growth the fitted content may come out taller than the available room, which is what
    // the height step below tests for.
    textLayout->fitLines(available, canGrow ? 2 : 0, startPosition, maxLines, count, content, single);
    charCount = count;
    // 5. The height follows the text.
    const RECT bounds = getBounds();
    const RECT inner = getContentRect();
    const int32_t insets = std::max(0, inner.top - bounds.top) + std::max(0, bounds.bottom - inner.bottom);
    // With insets of 10 and 200 available, 240 of text grows the height to 250, and 150 shrinks it
    // to 160 if shrinking is allowed. Rotated text keeps its height, because its lines do not
    // stack downwards.
    if (textRotation == 0 && ((canGrow && content > available) || (canShrink && content < available)))
        height = insets + content;
    contentBox.bottom = contentBox.top + height;
    // 6.
    if (height > space && textRotation == 0)
        continuesOnNextPage = 1;
    return 0;
}

// The state takes its own uses of the current definition and layout, so they outlive this object
// if need be.
uint32_t PFFormattedStringFieldObject::addState(PFPageStartInfo* nextPage, uint32_t position, int32_t shown,
    uint16_t restart)
{
    // Without a next page there is nothing to hand on, and that counts as success.
    if (!nextPage)
        return 0;
    auto* state = new (std::nothrow)
        PFFormattedStringFieldObjectState(reportObject, shown, position, textDefinition, textLayout);
    if (!state)
        return ReportError(StringMemoryFull);
    // With 1 the text resumes at the position; with 0 fitIntoSpaceLeft treats the next page's part
    // as height only.
    state->restart = restart;
    return nextPage->addObjectState(state);
}

uint32_t PFFormattedStringFieldObject::saveState(PFPageStartInfo* nextPage, uint16_t, uint16_t, int32_t heightShown)
{
    // Position 0 with restart 0 records only the height already shown; the start and line
    // arguments have no effect.
    return addState(nextPage, 0, heightShown, 0);
}

// Decides how much of the object stays above the limit. The return value reports errors only; the
// answer is in fits, where 0 with a successful return means that nothing was placed. The cases run
// in order: hidden object, height-only continuation, no room, text that ends in time, and last a
// split between lines.
uint32_t PFFormattedStringFieldObject::fitIntoSpaceLeft(uint16_t& fits, POINT limit, PFPageStartInfo* thisPage,
    PFPageStartInfo* nextPage, uint16_t mustSplit, CSPort*)
{
    const int32_t bottomLimit = limit.y;
    const PFFormattedFieldObjectState* state = stateIn(thisPage);
    // Height shown on earlier pages; it is added to each new state, so the total grows from page
    // to page.
    const int32_t shown = state ? state->heightShown : 0;
    const RDReportObjectFormatInstance* objectFormat = getObjectFormat();
    const bool rotated = objectFormat && objectFormat->getRotation() != 0;
    // Only a negative inset counts, and subtracting it extends the part on this page. With a limit
    // of 1000, y at 900 and an inset of -20, the cut height is 120.
    const int32_t below = std::min(0, bottomInset());
    // A hidden object has no lines to keep whole, so its height is worked out by arithmetic alone
    // and it is reported as fitting.
    if (!isVisible()) {
        const int32_t top = std::min(0, topInset());
        const int32_t r = std::min(height + top + below, bottomLimit);
        height = r - top - below;
        if (!rotated) {
            if (const uint32_t status = addState(nextPage, 0, shown + r, 1))
                return status;
            if (nextPage)
                continuesOnNextPage = 1;
        }
        fits = 1;
        return 0;
    }
    fits = 0;
    // The rest continues by height only: the text is done or ends above
    // the limit.
    const auto cutByHeight = [&]() -> uint32_t {
        // Rotated text is not divided by height: it is reported as fitting with its height
        // unchanged and no state for the next page.
        if (!rotated) {
            // With a limit of 1000, y at 900, 50 shown before and no inset, the next page is told
            // that 150 has been shown, and this part becomes 100 high.
            if (const uint32_t status = addState(nextPage, 0, bottomLimit - y + shown - below, 0))
                return ReportError(StateNotKept, status);
            continuesOnNextPage = 1;
            height = bottomLimit - y - below;
        }
        fits = 1;
        return 0;
    };
    // The previous page recorded that no lines are left to place, so the layout need not be
    // measured.
    if (state && state->restart == 0)
        return cutByHeight();
    // An object that starts below the limit, or has no layout, leaves with fits still 0.
    if (y > bottomLimit || !textLayout)
        return 0;
    const auto* continued = dynamic_cast<const PFFormattedStringFieldObjectState*>(state);
    // The state of this page names the first line if there is one; otherwise the position set by
    // layoutContent is used.
    const uint32_t start = continued ? continued->position : startPosition;
    int32_t rest = 0;
    textLayout->getHeightBetween(rest, &start, nullptr, true);
    // All remaining lines end above the limit, so no line has to move.
    if (y + rest + below <= bottomLimit)
        return cutByHeight();
    int32_t count = 0;
    int32_t used = 0;
    bool single = false;
    textLayout->fitLines(bottomLimit - y - below, 1, start, 0, count, used, single);
    if (count == 0 || used == 0) {
        // An object further down can still move to a page with more room, so it is left unplaced.
        // At y 0 with mustSplit set, moving would gain nothing, and one line has to be placed for
        // the text to advance.
        if (!(mustSplit && y == 0))
            return 0;
        // One line is forced onto a page that has room for none.
        count = 1;
        uint32_t after = 0;
        // The forced line's height is the distance to the next line's start; for the last line it
        // is the distance to the end of the text.
        if (lineNumberOf(start) + 1 < textLayout->getLineCount()
            && textLayout->lineNumberToPosition(lineNumberOf(start) + 1, after) == 0)
            textLayout->getHeightBetween(used, &start, &after, false);
        else
            textLayout->getHeightBetween(used, &start, nullptr, true);
    }
    // drawContent and writeComplexRecord read this count, so from here on they show only the lines
    // that fitted.
    charCount = count;
    uint32_t next = 0;
    const bool more = lineNumberOf(start) + count < textLayout->getLineCount()
        && textLayout->lineNumberToPosition(lineNumberOf(start) + count, next) == 0;
    if (!rotated) {
        // The state is kept before the height and the continuation flag change, so a failure here
        // leaves both as they were.
        if (more)
            if (const uint32_t status = addState(nextPage, next, used + shown, 1))
                return ReportError(StateNotKept, status);
        if (nextPage && more)
            continuesOnNextPage = 1;
        height = used;
    }
    fits = 1;
    return 0;
}

void PFFormattedStringFieldObject::measureContent(CSPort&, const RECT& rect, RECT& ink)
{
    // Without a layout, the given rectangle itself is reported as the ink.
    ink = rect;
    if (textLayout)
        textLayout->getBounds(rect.left, rect.top, rect.right, rect.bottom, ink, true, true, textRotation);
}

void PFFormattedStringFieldObject::drawContent(CSPort& port, const RECT& rect)
{
    // A page that shows only leftover height may have no lines to draw.
    if (!textLayout || charCount <= 0)
        return;
    const RDReportObjectFormatInstance* objectFormat = getObjectFormat();
    const int32_t rotation = objectFormat ? objectFormat->getRotation() : 0;
    RDUniscribeRenderer lines(textLayout, &startPosition, charCount, 0xFFFFFFFF);
    // The drawing status is dropped, since this method has no way to return it.
    static_cast<void>(lines.drawRotated(port, rect.left, rect.top, rect.right, rect.bottom, rotation));
}

uint32_t PFFormattedStringFieldObject::writeLines(CSRecordArchive& archive)
{
    // Writes the whole plain text, not just this page's lines, and an empty string when there is
    // no layout.
    CString text;
    if (textLayout && textLayout->getTextDefinition())
        textLayout->getTextDefinition()->getPlainText(text, true);
    return archive.writeString(text.GetString());
}

uint8_t PFFormattedStringFieldObject::computeRecordFlags(bool valuesIncluded) const
{
    return valuesIncluded && !valueHolder.isNull() ? 0x08 : 0x00;
}

// Tells whether the simple field record is enough for this text. Without a layout the answer is
// true, since there are no lines with formatting of their own.
bool PFFormattedStringFieldObject::isUniformInFieldFont() const
{
    if (!textLayout)
        return true;
    LogicalFont* runFont = nullptr;
    if (textLayout->getPlainSingleLineFont(runFont) != 1)
        return false;
    const RDFieldFormat* holder = getFieldFormat();
    const int32_t interpretation
        = holder && holder->isComplete() ? getShownFormat(*holder).getStringFormat().getTextInterpretation() : 0;
    // Text read as anything but interpretation 0 takes the complex record, even if it comes out as
    // one line in one font.
    if (interpretation != 0)
        return false;
    const LogicalFont* own = getFont();
    // The font manager shares one font per description.
    return runFont == own;
}

// Enters the fonts and colours in the index table that StringRunIndexer reads, so it has to run
// before writeComplexRecord stores the lines.
void PFFormattedStringFieldObject::registerSharedInstances()
{
    PFFormattedFieldObjectBase::registerSharedInstances();
    const PFObjectRecordSettings& settings = CurrentObjectRecordSettings();
    if (!settings.indexes || (settings.valueFormat & EPValueFormatType::lmAllowComplexFieldFormatting) == 0
        || !textDefinition)
        return;
    // Covers the whole definition, including paragraphs that this page does not show; a missing
    // paragraph is skipped.
    for (int32_t p = 0; p < textDefinition->getParagraphCount(); ++p) {
        const RDParagraph* paragraph = textDefinition->getParagraph(p);
        for (int32_t e = 0; paragraph && e < paragraph->getElementCount(); ++e)
            settings.indexes->addFontColour(&paragraph->getElement(e)->getFontColour());
    }
}

// Writes the head record, the shown lines and the closing record. The first failing step sets
// status, the later steps are then skipped, and that status is returned. The order of the writes
// is the layout of the record, so moving one changes the stored form.
uint32_t PFFormattedStringFieldObject::writeComplexRecord(CSRecordArchive& archive, uint16_t tag, uint16_t endTag,
    const uint32_t* gridPlace, int32_t xOffset, int32_t yOffset)
{
    const PFObjectRecordSettings& settings = CurrentObjectRecordSettings();
    const bool valuesIncluded = (settings.valueFormat & EPValueFormatType::lmIncludeFieldValues) != 0;
    uint32_t status = archive.beginRecord(tag, StringRecordVersion, valuesIncluded ? 4 : 2);
    if (!status)
        status = writeCommonPart(archive, xOffset, yOffset);
    if (!status)
        status = archive.writePackedWord(1u);
    // Only the low 16 bits are kept, so 65537 lines would be stored as 1.
    if (!status)
        status = archive.writePackedWord(static_cast<uint32_t>(charCount) & 0xFFFF);
    if (!status && gridPlace)
        status = WriteGridPlace(archive, gridPlace, tag);
    if (!status)
        status = archive.writeString(getToolTipTextForArchive().GetString());
    if (!status)
        status = archive.writeString(resolveHyperlinkText(settings.reportPath).GetString());
    const int32_t length = gridPlace || !textLayout ? 0 : textLayout->getLineCount() - lineNumberOf(startPosition);
    if (!status)
        status = archive.writePackedLong(length);
    const bool withValue = valuesIncluded && !valueHolder.isNull();
    // This byte announces whether a value follows, so it must use the same condition as the write
    // after it.
    if (!status)
        status = archive.writeByte(withValue ? 0x01 : 0x00);
    if (!status && withValue)
        status = PFEncapsulatedPageArchive::writeFieldValue(archive, getValueType(), valueHolder.data());
    if (!status)
        status = WriteObjectReportPartRecord(archive, reportObject, settings.links);
    if (!status)
        status = archive.endRecord();
    // The lines are separate records and come after the head record is closed. With no lines to
    // show, the closing record follows directly.
    if (!status && textLayout && charCount > 0) {
        auto* lines = new (std::nothrow) RDUniscribeRenderer(textLayout, &startPosition, charCount, 0xFFFFFFFF);
        if (!lines)
            return ReportError(StringMemoryFull);
        StringRunIndexer indexer;
        status = lines->store(archive, indexer);
        // The renderer is freed whether or not the store succeeded; its status is kept for the
        // steps below.
        delete lines;
    }
    if (!status)
        status = archive.beginRecord(endTag, StringRecordVersion, 4);
    if (!status)
        status = archive.endRecord();
    return status;
}

uint32_t PFFormattedStringFieldObject::writeToArchive(CSRecordArchive& archive, int32_t xOffset, int32_t yOffset)
{
    // A hidden string is never written, whatever the options say.
    if (!isVisible() || !hasContent())
        return 0;
    const uint32_t options = CurrentObjectRecordSettings().valueFormat;
    // The complex record needs both the option and text that the field's own font cannot describe;
    // everything else takes the plain field record.
    if ((options & EPValueFormatType::lmAllowComplexFieldFormatting) && !isUniformInFieldFont())
        return writeComplexRecord(archive, ComplexStringRecord, ComplexStringEndRecord, nullptr, xOffset, yOffset);
    return writeFieldRecord(archive, FieldRecord, nullptr, xOffset, yOffset, true);
}

// Returns true when the text was added or there is nothing to show, and false when the builder
// cannot take the object.
bool PFFormattedStringFieldObject::addToPageModel(PFPageModelBuilder& builder)
{
    if (!isVisible() || !hasContent())
        return true;
    // Its record holds one text, which only a string field's definition
    // has the reader take whole.
    exportlibs::EpfRectangle frame;
    uint16_t font = 0;
    // The checks stop at the first failure, so frame and font are used only after all three have
    // succeeded.
    if (!PFPageModelBuilder::namesStringField(*this) || !builder.frameOf(*this, frame)
        || !builder.fontOf(getFontColour(), font))
        return false;
    uint16_t alignment = PFPageModelBuilder::alignmentOf(getObjectFormat());
    if (alignment == exportlibs::EpfAlign::Default)
        alignment = exportlibs::EpfAlign::Left;
    CString text;
    if (textLayout && textLayout->getTextDefinition())
        textLayout->getTextDefinition()->getPlainText(text, true);
    return builder.addStackedText(text.GetString(), static_cast<size_t>(text.GetLength()), frame, 0, font, alignment);
}

uint32_t PFFormattedStringFieldObject::writeInGridRecord(CSRecordArchive& archive, uint32_t row, uint32_t column,
    int32_t xOffset, int32_t yOffset)
{
    if (!isVisible() || !hasContent())
        return 0;
    const uint32_t place[2] = {row, column};
    // In a grid the option alone selects the complex record; the text is not tested for a uniform
    // font here.
    if (CurrentObjectRecordSettings().valueFormat & EPValueFormatType::lmAllowComplexFieldFormatting)
        return writeComplexRecord(archive, ComplexStringInGridRecord, ComplexStringInGridEndRecord, place, xOffset,
            yOffset);
    return writeFieldRecord(archive, FieldInGridRecord, place, xOffset, yOffset, false);
}

PFFormattedSection* PFFormattedStringFieldObjectInGrid::getFormattedSection() const
{
    // A cell that belongs to a grid reports the grid's section; the object's own section serves
    // only until a grid is set.
    return gridObject ? gridObject->getFormattedSection() : formattedSection;
}

POINT PFFormattedStringFieldObjectInGrid::getGridPosition() const
{
    // Without a grid the offset itself is the position. With a grid at (100, 50) and an offset of
    // (20, 5), the result is (120, 55).
    if (!gridObject)
        return offset;
    const POINT grid = gridObject->getPosition();
    return POINT{grid.x + offset.x, grid.y + offset.y};
}

RECT PFFormattedStringFieldObjectInGrid::getGridContentRect() const
{
    const POINT at = getGridPosition();
    const RECT bounds{at.x, at.y, at.x + width, at.y + height};
    const RDAdornmentTypeInstance* frame = getBorder();
    return frame ? frame->getOuterRect(bounds) : bounds;
}

PFFormattedFieldObject* MakeFormattedFieldObject(PFFormattedFieldObject::Kind kind, RDReportObject& object,
    PFFormattedSection* section)
{
    // A kind not listed falls through to the general field object, so null is returned only when
    // memory runs short.
    switch (kind) {
    case PFFormattedFieldObject::Kind::StringField:
        return new (std::nothrow) PFFormattedStringFieldObject(&object, section);
    case PFFormattedFieldObject::Kind::StringFieldInGrid:
        return new (std::nothrow) PFFormattedStringFieldObjectInGrid(&object, section);
    case PFFormattedFieldObject::Kind::OtherFieldInGrid:
        return new (std::nothrow) PFFormattedOtherFieldObjectInGrid(&object, section);
    case PFFormattedFieldObject::Kind::OtherField:
    default:
        return new (std::nothrow) PFFormattedOtherFieldObject(&object, section);
    }
}
