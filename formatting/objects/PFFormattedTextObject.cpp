/*
 * Formats, splits, draws and stores the text of a report's text object. format prepares a text
 * definition (embedded fields become plain text, overrides are applied), lays it out and fits
 * lines from startPosition. When the page is too short, fitIntoSpaceLeft cuts at a line and leaves
 * a state for the next page, whose format resumes from it. The definition and layout are shared
 * between the object, its clones and those states through HoldSharedText, so they are replaced
 * rather than edited in place. Drawing, the record writers and the page model read what format
 * left: startPosition, lineCount and the layout, so they belong after it.
 */
#include "formatting/objects/PFFormattedTextObject.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "formatting/objects/PFObjectRecordSettings.h"
#include "formatting/objects/PFSharedText.h"
#include "formatting/pages/PFPageModelBuilder.h"
#include "formatting/pages/PFPageStartInfo.h"
#include "formatting/textlayout/RDUniscribeFormatter.h"
#include "formatting/textlayout/RDUniscribeRenderer.h"
#include "formatting/textlayout/RDUniscribeTextLayout.h"
#include "formatting/values/PFFormattedFieldValue.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/records/CSRecordArchive.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/RDStringFieldFormat.h"
#include "objects/formats/objectformats/RDAdornmentTypeInstance.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "objects/text/RDFieldElement.h"
#include "objects/text/RDParagraph.h"
#include "objects/text/RDTabStop.h"
#include "objects/text/RDTagElement.h"
#include "objects/text/RDTextDefinition.h"
#include "objects/text/RDTextElement.h"
#include "objects/text/RDTextObject.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/objects/PFFormattingInterfaces.h"

#include <algorithm>
#include <new>

namespace {

// Reported when an allocation fails or when a new element or paragraph cannot be put in its place.
constexpr uint32_t TextMemoryFull = 14594;
constexpr uint32_t TextNoDevice = 14596;
constexpr uint16_t TextRecordVersion = 0x550;
constexpr uint32_t HorizontalPageNumberField = 18;

// A paragraph with the format of `from` and no elements; none when memory
// runs short.
RDParagraph* paragraphLike(const RDParagraph& from)
{
    auto* made = new (std::nothrow) RDParagraph(from.getReportDefinition());
    if (!made)
        return nullptr;
    made->setHorAlignment(from.getHorAlignment());
    made->setFirstLineIndent(from.getFirstLineIndent());
    made->setLeftIndent(from.getLeftIndent());
    made->setRightIndent(from.getRightIndent());
    made->setLineSpacing(from.getLineSpacing(), from.getLineSpacingKind());
    made->setReadingOrder(from.getReadingOrder());
    // A tab stop that cannot be inserted is passed over: the paragraph is still returned, without
    // that stop.
    for (int32_t i = 0; i < from.getTabStopCount(); ++i)
        if (const RDTabStop* stop = from.getTabStop(i))
            static_cast<void>(made->insertTabStop(stop->getAlignment(), stop->getPosition()));
    return made;
}

// Adds `text` at the end of `paragraph` with the look of `like`, except where `options` overrides
// it. Returns false when memory runs short or the insert is refused. The paragraph then owns no
// part of the new element.
bool appendTextLike(RDParagraph& paragraph, const CString& text, const RDParagraphElement& like,
    const PFTextOptions* options = nullptr)
{
    RDTextElement* element = nullptr;
    if (options && (options->flags & (PFTextOptions::Font | PFTextOptions::Colour))) {
        // Font and colour are overridden separately, so the half without a flag still comes from
        // `like`. With the Colour flag alone, the element keeps its own font and takes the colour
        // from the options.
        const RDFontColour& own = like.getFontColour();
        LogicalFont* font = (options->flags & PFTextOptions::Font) ? options->font : own.getFont();
        const uint32_t colour = (options->flags & PFTextOptions::Colour) ? options->colour : own.getColour();
        element = new (std::nothrow) RDTextElement(text, font, colour, like.getCharacterSpacing());
    } else {
        element = new (std::nothrow) RDTextElement(text, like.getFontColour(), like.getCharacterSpacing());
    }
    if (!element)
        return false;
    if (paragraph.insertElementAt(element, paragraph.getElementCount()))
        return true;
    // A refused insert leaves the element with this function, so it has to be freed here.
    delete element;
    return false;
}

bool isHorizontalPageNumber(const RDFieldDefinitionInterface* field)
{
    return field && field->isSpecialVarField() && field->getSpecialVarKind() == HorizontalPageNumberField;
}

// Puts `paragraph` at the end of `definition`; deletes it when it cannot.
bool appendParagraph(RDTextDefinition& definition, RDParagraph* paragraph)
{
    if (definition.insertParagraph(paragraph, definition.getParagraphCount()))
        return true;
    delete paragraph;
    return false;
}

// The alignment override replaces the copied alignment; the rest of the paragraph format still
// comes from `from`.
RDParagraph* paragraphLike(const RDParagraph& from, const PFTextOptions& options)
{
    RDParagraph* made = paragraphLike(from);
    if (made && (options.flags & PFTextOptions::Alignment))
        made->setHorAlignment(options.alignment);
    return made;
}

} // namespace

// Collects the values that the instance sets over the text definition. Font, colour and alignment
// are filled in whatever the flags say, because prepareText falls back on the font and colour when
// the text has no element to copy a look from. The string is fetched only with PlainText.
PFTextOptions PFTextOptions::of(const RDTextObject& object)
{
    PFTextOptions options;
    options.flags = object.getInstanceFlags() & (PlainText | Font | Colour | Alignment);
    if (options.flags & PlainText)
        object.getText(options.text, true);
    options.font = object.getFont();
    options.colour = object.getTextColour();
    options.alignment = object.getHorAlignment();
    return options;
}

// Both pointers start as null in the initialiser list, so HoldSharedText finds no earlier text to
// let go when it takes the hold for this state.
PFFormattedTextObjectState::PFFormattedTextObjectState(RDReportObject* object, int32_t shown, uint32_t at,
    uint16_t restartWord, RDTextDefinition* definition, RDUniscribeTextLayout* layout)
    : PFFormattedReportObjectState(object, shown), position(at), restart(restartWord), textDefinition(nullptr),
      textLayout(nullptr)
{
    HoldSharedText(textDefinition, textLayout, definition, layout);
}

// Passing nulls gives up the hold that the constructor took.
PFFormattedTextObjectState::~PFFormattedTextObjectState()
{
    HoldSharedText(textDefinition, textLayout, nullptr, nullptr);
}

PFFormattedTextObject::PFFormattedTextObject(RDReportObject* object, PFFormattedSection* section)
    : PFFormattedReportObjectBase(object, section)
{
}

// The copy shares the definition and layout instead of duplicating them, and shares the measuring
// port pointer too. That is why setHorizontalPageNumber builds a new definition: a change in place
// would show in the other copies.
PFFormattedTextObject::PFFormattedTextObject(const PFFormattedTextObject& other)
    : PFFormattedReportObjectBase(other), printable(other.printable), hasContent(other.hasContent),
      startPosition(other.startPosition), lineCount(other.lineCount), hasFieldText(other.hasFieldText),
      formattingContext(other.formattingContext), measuringPort(other.measuringPort),
      horizontalPageNumber(other.horizontalPageNumber)
{
    setShared(other.textDefinition, other.textLayout);
}

PFFormattedTextObject::~PFFormattedTextObject()
{
    setShared(nullptr, nullptr);
}

// The one place where this object changes its text or layout. It takes a hold of its own, so a
// caller that created either one still has to release its own use afterwards.
void PFFormattedTextObject::setShared(RDTextDefinition* definition, RDUniscribeTextLayout* layout)
{
    HoldSharedText(textDefinition, textLayout, definition, layout);
}

// Returns null when memory runs short.
PFFormattedReportObjectBase* PFFormattedTextObject::clone() const
{
    return new (std::nothrow) PFFormattedTextObject(*this);
}

RDTextObject* PFFormattedTextObject::getTextObject() const
{
    return dynamic_cast<RDTextObject*>(reportObject);
}

bool PFFormattedTextObject::isVisible() const
{
    return printable != 0 && PFFormattedReportObjectBase::isVisible();
}

int32_t PFFormattedTextObject::rotation() const
{
    const RDReportObjectFormatInstance* objectFormat = getObjectFormat();
    return objectFormat ? objectFormat->getRotation() : 0;
}

// Width lost between the bounds and the content rectangle. A side where the content reaches past
// the bounds counts as 0: bounds 0 to 100 with content 5 to 90 give 5 + 10 = 15, and content -5 to
// 90 gives 10.
int32_t PFFormattedTextObject::insetsAcross() const
{
    const RECT bounds = getBounds();
    const RECT content = getContentRect();
    return std::max(0, content.left - bounds.left) + std::max(0, bounds.right - content.right);
}

int32_t PFFormattedTextObject::insetsDown() const
{
    const RECT bounds = getBounds();
    const RECT content = getContentRect();
    return std::max(0, content.top - bounds.top) + std::max(0, bounds.bottom - content.bottom);
}

// Zero-based line of a text position. A missing layout or a failed lookup also gives 0, so callers
// cannot tell these from the first line.
int32_t PFFormattedTextObject::lineNumberOf(uint32_t position) const
{
    int32_t number = 0;
    if (!textLayout || textLayout->positionToLineNumber(position, number) != 0)
        return 0;
    return number;
}

// Appends the value of one embedded field to `paragraph`. `paragraph` is a reference because
// imported rich text can end the current paragraph and start another, and the caller must go on in
// the new one. `empty` tells prepareText whether the field showed anything. Without a field, a
// context or a value source, the text stays empty and an empty element is added.
uint32_t PFFormattedTextObject::appendFieldValue(RDTextDefinition& target, RDParagraph*& paragraph,
    const RDFieldElement& element, const PFTextOptions& options, bool& empty)
{
    empty = true;
    RDFieldDefinition* field = element.getFieldDefinition();
    RDFieldDefinitionInterface* typed = field;
    const RDFieldFormat& fieldFormat = element.getFieldFormat();
    CString text;
    if (field && formattingContext) {
        const int32_t valueType = typed->getValueType();
        PFFieldValueSource* source = nullptr;
        if (const uint32_t status = formattingContext->getValueSource(typed,
                formattingContext->getValueSourceSetting(), &fieldFormat, source))
            return ReportError(EmbeddedFieldNotFormatted, status);
        if (source) {
            if (const uint32_t status = source->lock())
                return ReportError(EmbeddedFieldNotFormatted, status);
            // The value is read and formatted while the source is locked, and the result is copied
            // to `text` before the unlock. The status is checked after the unlock, so a failed
            // read or format does not leave the source locked.
            const void* value = nullptr;
            uint32_t status = source->read(valueType, value);
            PFFormattedFieldValue formatted;
            if (!status && value) {
                status = formatted.formatEmbeddedField(valueType, value, fieldFormat, 1);
                text = formatted.getText();
            }
            source->unlock();
            if (status)
                return ReportError(EmbeddedFieldNotFormatted, status);
        }
        // Text interpretation applies to value types 11 and 13 with a complete format. In other
        // cases it is 0 and the value goes in as it is.
        const int32_t interpretation = (valueType == 11 || valueType == 13) && fieldFormat.isComplete()
            ? fieldFormat.getStringFormat().getTextInterpretation()
            : 0;
        const PFTextImporter importer = InstalledTextImporter();
        // Rich text needs an installed importer; without one, the value is inserted as ordinary
        // text.
        if (!text.IsEmpty() && importer
            && (interpretation == RDStringFieldFormatInstance::RtfText
                || interpretation == RDStringFieldFormatInstance::HtmlText)) {
            auto* imported = new (std::nothrow) RDTextDefinition;
            if (!imported)
                return ReportError(EmbeddedFieldNotFormatted, TextMemoryFull);
            imported->addUse();
            const RDFontColour& shown = element.getFontColour();
            if (importer(*imported, text, interpretation, shown.getFont(), shown.getColour()) == 0
                && imported->getParagraphCount() > 0) {
                // The imported paragraphs stand between the text before the
                // field and the text after it.
                RDParagraph* after = paragraphLike(*paragraph);
                bool placed = after != nullptr;
                while (placed && imported->getParagraphCount() > 0) {
                    // The pointer is fetched before the removal, because removing index 0 moves
                    // the next paragraph there. Taking from the front keeps the order of the
                    // import.
                    RDParagraph* moved = imported->getParagraph(0);
                    placed = imported->removeParagraph(0) && appendParagraph(target, moved);
                }
                imported->release();
                if (!placed || !appendParagraph(target, after))
                    return ReportError(EmbeddedFieldNotFormatted, TextMemoryFull);
                // The elements that prepareText still has to add for this source paragraph now go
                // behind the import.
                paragraph = after;
                empty = false;
                return 0;
            }
            // A failed import, or one without paragraphs, is not an error of the object. The
            // pending error is cleared and the unconverted string goes in below.
            static_cast<void>(ClearCurrentError());
            imported->release();
        }
    }
    empty = text.IsEmpty();
    // A horizontal page number changes after formatting, so its text is put between an opening and
    // a closing tag. setHorizontalPageNumber finds the text by these tags and reads the number
    // format from the element they name.
    const bool tagged = isHorizontalPageNumber(typed);
    auto* opening = tagged ? new (std::nothrow) RDTagElement(RDTagElement::Opening, const_cast<RDFieldElement*>(&element))
                           : nullptr;
    // The opening tag must go in before the text, since each insert is at the end of the
    // paragraph.
    if (tagged && (!opening || !paragraph->insertElementAt(opening, paragraph->getElementCount()))) {
        delete opening;
        return ReportError(EmbeddedFieldNotFormatted, TextMemoryFull);
    }
    if (!appendTextLike(*paragraph, text, element, &options))
        return ReportError(EmbeddedFieldNotFormatted, TextMemoryFull);
    if (tagged) {
        auto* closing = new (std::nothrow) RDTagElement(RDTagElement::Closing, const_cast<RDFieldElement*>(&element));
        if (!closing || !paragraph->insertElementAt(closing, paragraph->getElementCount())) {
            delete closing;
            return ReportError(EmbeddedFieldNotFormatted, TextMemoryFull);
        }
        // Without this flag setHorizontalPageNumber returns at once, so it is set when both tags
        // are in place.
        horizontalPageNumber = 1;
    }
    return 0;
}

// Builds the definition that is laid out. On success `prepared` is either null (no text at all) or
// carries one use that the caller must release, whether it is the source itself or a new
// definition. On failure it stays null.
uint32_t PFFormattedTextObject::prepareText(const PFTextOptions& options, const RDTextDefinition* source,
    bool dropEmptyFieldLines, RDTextDefinition*& prepared)
{
    prepared = nullptr;
    const bool overridden = (options.flags & (PFTextOptions::Font | PFTextOptions::Colour | PFTextOptions::Alignment)) != 0;
    if (!(options.flags & PFTextOptions::PlainText)) {
        if (!source)
            return 0;
        // Text without fields and overrides needs no change, so the source itself is shared. The
        // const_cast serves the use count.
        if (!source->hasFieldElements() && !overridden) {
            prepared = const_cast<RDTextDefinition*>(source);
            prepared->addUse();
            return 0;
        }
    }
    auto* made = new (std::nothrow) RDTextDefinition;
    if (!made)
        return ReportError(TextMemoryFull);
    made->addUse();
    // Error exits below go through here, so the half-built definition is released.
    const auto fail = [&](uint32_t status) {
        made->release();
        return status;
    };
    if (options.flags & PFTextOptions::PlainText) {
        // One paragraph per line of the string, in the look of the first
        // element of the text (or the overrides).
        const RDParagraph* first = source && source->getParagraphCount() > 0 ? source->getParagraph(0) : nullptr;
        const RDParagraphElement* look = first && first->getElementCount() > 0 ? first->getElement(0) : nullptr;
        // The view points into options.text, which stays unchanged for the whole loop.
        std::u16string_view rest = options.text.view();
        while (true) {
            // The string is cut at CR LF: "a\r\n\r\nb" gives the paragraphs "a", "" and "b", and a
            // CR LF at the end gives an empty last paragraph. An empty string still gives one
            // paragraph.
            const size_t end = rest.find(u"\r\n");
            // The view is not terminated at the end of a line, so the line is copied to get a
            // usable c_str.
            const std::u16string line(rest.substr(0, end));
            RDParagraph* paragraph = first ? paragraphLike(*first, options) : new (std::nothrow) RDParagraph;
            if (!paragraph || !appendParagraph(*made, paragraph))
                return fail(ReportError(TextMemoryFull));
            // With a source paragraph, paragraphLike has already applied the alignment; a
            // paragraph made from nothing needs it here.
            if (!first && (options.flags & PFTextOptions::Alignment))
                paragraph->setHorAlignment(options.alignment);
            bool added = false;
            if (look) {
                added = appendTextLike(*paragraph, CString(line.c_str()), *look, &options);
            } else {
                // With no element to copy a look from, the object's own font and colour are used,
                // whether or not their override flags are set.
                auto* element = new (std::nothrow) RDTextElement(CString(line.c_str()), options.font, options.colour, 0);
                added = element && paragraph->insertElementAt(element, 0);
                if (!added)
                    delete element;
            }
            if (!added)
                return fail(ReportError(TextMemoryFull));
            if (end == std::u16string_view::npos)
                break;
            rest = rest.substr(end + 2);
        }
        prepared = made;
        return 0;
    }
    // `source` cannot be null here: without PlainText a null source returned early, and with
    // PlainText the branch above has returned.
    const int32_t count = source->getParagraphCount();
    for (int32_t p = 0; p < count; ++p) {
        const RDParagraph& from = *source->getParagraph(p);
        RDParagraph* paragraph = paragraphLike(from, options);
        if (!paragraph || !appendParagraph(*made, paragraph))
            return fail(ReportError(TextMemoryFull));
        // Where this source paragraph starts in the result. The index is kept because the result
        // can hold fewer paragraphs than the source after drops, or more after imports.
        const int32_t firstOfThis = made->getParagraphCount() - 1;
        bool heldFields = false;
        bool allFieldsEmpty = true;
        for (int32_t e = 0; e < from.getElementCount(); ++e) {
            const RDParagraphElement& element = *from.getElement(e);
            if (element.isFieldElement()) {
                heldFields = true;
                bool empty = true;
                // `paragraph` may point to a different paragraph after this call; the later
                // elements then follow the imported text.
                if (const uint32_t status
                    = appendFieldValue(*made, paragraph, static_cast<const RDFieldElement&>(element), options, empty))
                    return fail(status);
                allFieldsEmpty = allFieldsEmpty && empty;
            } else if (element.isTextElement()) {
                if (!appendTextLike(*paragraph, element.getText(), element, &options))
                    return fail(ReportError(TextMemoryFull));
            }
        }
        // A line that only showed empty fields goes, unless it is the one
        // line of the text.
        if (dropEmptyFieldLines && heldFields && allFieldsEmpty && count >= 2)
            while (made->getParagraphCount() > firstOfThis)
                made->deleteParagraph(made->getParagraphCount() - 1);
    }
    // Kept for the writers, which choose the record kind by it. It is 0 when the text was rebuilt
    // for an override alone.
    hasFieldText = source->hasFieldElements() ? 1 : 0;
    prepared = made;
    return 0;
}

// Lays out `definition` with lines of length `extent` and stores the layout. A null definition is
// no error and leaves the present layout as it is. The extent is raised to at least 1, since
// insets can use up the whole box.
uint32_t PFFormattedTextObject::createLayout(CSPort* port, RDTextDefinition* definition, int32_t extent)
{
    if (!port)
        return ReportError(TextNoDevice);
    if (!definition)
        return 0;
    RDUniscribeFormatter formatter(definition, 0, 0, 1);
    if (const uint32_t status = formatter.format(*port, std::max(extent, 1)))
        return status;
    auto* layout = static_cast<RDUniscribeTextLayout*>(formatter.takeLayout());
    if (!layout)
        return ReportError(TextMemoryFull);
    // setShared takes its own hold, so the use that came from takeLayout is given back right after
    // it.
    setShared(textDefinition, layout);
    layout->release();
    return 0;
}

// Works out place, size and text for this page. The order matters: effective formats come first
// because visibility, rotation and insets depend on them, and a state from the page before is
// taken over before any text is prepared.
uint32_t PFFormattedTextObject::format(uint16_t&, int32_t, int32_t bottomLimit, PFPageStartInfo* thisPage,
    PFPageStartInfo*, FormulaDataSource* context, CSPort* port, uint32_t, void*, uint16_t, uint16_t)
{
    formatted = 1;
    measuringPort = port;
    if (!reportObject)
        return ReportError(FormatsNotResolved, TextNoDevice);
    if (const uint32_t status = computeEffectiveFormats(context, 0, 0))
        return ReportError(FormatsNotResolved, status);
    const POINT topLeft = reportObject->getTopLeft();
    x = topLeft.x;
    y = continuedFromPreviousPage ? topInset() : topLeft.y;
    width = reportObject->getWidth();
    // A continued object has just its remaining height: 1000 high with 400 shown before leaves
    // 600.
    height = reportObject->getHeight() - heightShownBefore;
    const auto* state
        = thisPage ? dynamic_cast<const PFFormattedTextObjectState*>(thisPage->findObjectState(reportObject)) : nullptr;
    // The state brings the definition and layout of the earlier page. Preparation is then skipped
    // below, so the fields are not evaluated again and the line breaks stay the same across pages.
    if (state) {
        startPosition = state->position;
        setShared(state->textDefinition, state->textLayout);
    }
    // Position and size are already set at this point; fitIntoSpaceLeft needs them for an
    // invisible object too.
    if (!isVisible())
        return 0;
    // A restart of 0 means that the text ended on an earlier page and the rest of the box goes on
    // without it. Clearing hasContent keeps draw from showing the lines again.
    if (state && state->restart == 0) {
        hasContent = 0;
        return 0;
    }
    const bool rotated = rotation() != 0;
    if (!textDefinition) {
        const RDTextObject* text = getTextObject();
        RDTextDefinition* prepared = nullptr;
        const PFTextOptions options = text ? PFTextOptions::of(*text) : PFTextOptions{};
        if (const uint32_t status = prepareText(options, text ? text->getTextDefinition() : nullptr,
                text && text->getSuppressBlankEmbeddedFieldLines() != 0, prepared))
            return status;
        // The object takes its hold before the use from prepareText is released, so the definition
        // is never without a holder in between.
        setShared(prepared, nullptr);
        if (prepared)
            prepared->release();
        // Rotated lines run along the height of the box, so the height limits their length and the
        // width becomes the room for stacking them.
        if (const uint32_t status
            = createLayout(port, textDefinition, rotated ? height - insetsDown() : width - insetsAcross()))
            return status;
    }
    if (!textLayout) {
        hasContent = 0;
        return 0;
    }
    const RDReportObjectFormatInstance* objectFormat = getObjectFormat();
    const bool canGrow = objectFormat && objectFormat->getCanGrow() != 0;
    // Shrinking needs Can Grow as well as the general setting; an object that cannot grow keeps
    // its height.
    const bool canShrink = canGrow && TextualObjectsCanShrink();
    int32_t room = rotated ? width - insetsAcross() : height - insetsDown();
    if (continuedFromPreviousPage) {
        int32_t before = 0;
        textLayout->getHeightBetween(before, nullptr, &startPosition, false);
        room -= before;
    }
    const RDTextObject* text = getTextObject();
    int32_t content = 0;
    bool single = false;
    textLayout->fitLines(room, canGrow ? 2 : 0, startPosition, text ? text->getMaxNumberOfLines() : 0, lineCount,
        content, single);
    // The height follows the text when it may. With insets of 20, room of 200 and content of 300,
    // a growing object becomes 320 high. Rotated text stacks across the width, so its height is
    // left alone.
    if (!rotated && ((canGrow && content > room) || (canShrink && content < room)))
        height = content + insetsDown();
    // A negative bottom inset is a border reaching below the box, and it counts towards the space
    // needed. With y 900, height 200 and a limit of 1000, 1100 exceeds the limit. This just marks
    // the object; the cut is made in fitIntoSpaceLeft.
    if (!rotated && std::max(0, -bottomInset()) + height + y > bottomLimit)
        continuesOnNextPage = 1;
    return 0;
}

// Leaves what the next page needs to resume: the text position, the height shown so far and
// whether text remains (`restart`). The state holds the definition and layout itself. Without a
// next page this does nothing and reports success.
uint32_t PFFormattedTextObject::addState(PFPageStartInfo* nextPage, uint32_t position, int32_t shown,
    uint16_t restart)
{
    if (!nextPage)
        return 0;
    auto* state = new (std::nothrow)
        PFFormattedTextObjectState(reportObject, shown, position, restart, textDefinition, textLayout);
    if (!state)
        return ReportError(StateNotKept, TextMemoryFull);
    if (const uint32_t status = nextPage->addObjectState(state))
        return ReportError(StateNotKept, status);
    return 0;
}

// Cuts the object at the bottom limit. `fits` is 1 when a part, or the whole, can stay on this
// page. A return of 0 with `fits` still 0 is no error: it says that nothing could be placed here.
uint32_t PFFormattedTextObject::fitIntoSpaceLeft(uint16_t& fits, POINT limit, PFPageStartInfo* thisPage,
    PFPageStartInfo* nextPage, uint16_t mustSplit, CSPort*)
{
    const int32_t bottomLimit = limit.y;
    const auto* state
        = thisPage ? dynamic_cast<const PFFormattedTextObjectState*>(thisPage->findObjectState(reportObject)) : nullptr;
    const int32_t shown = state ? state->heightShown : 0;
    const bool rotated = rotation() != 0;
    const int32_t below = std::max(0, -bottomInset());
    fits = 0;
    // An invisible object has no lines to respect, so it is cut by height alone, and restart 0
    // tells the next page that no text follows.
    if (!isVisible()) {
        const int32_t above = std::max(0, -topInset());
        height = std::min(height, bottomLimit - above - below);
        if (const uint32_t status = addState(nextPage, 0, shown + height, 0))
            return status;
        continuesOnNextPage = nextPage ? 1 : 0;
        fits = 1;
        return 0;
    }
    // The text is done: the rest of the box continues by height.
    const auto byHeight = [&]() -> uint32_t {
        if (!rotated) {
            // Height already shown plus the part on this page: with y 300, a limit of 1000, a
            // border of 10 below and 200 shown before, this page takes 690 and the state records
            // 890.
            if (const uint32_t status = addState(nextPage, 0, bottomLimit - y + shown - below, 0))
                return status;
            continuesOnNextPage = 1;
            height = bottomLimit - y - below;
        }
        fits = 1;
        return 0;
    };
    if (state && state->restart == 0)
        return byHeight();
    if (y > bottomLimit)
        return 0;
    if (!textLayout)
        return byHeight();
    int32_t rest = 0;
    textLayout->getHeightBetween(rest, &startPosition, nullptr, true);
    // The text left from startPosition ends above the limit, so just the empty rest of the box
    // crosses it and no line has to be split.
    if (below + rest + y <= bottomLimit)
        return byHeight();
    int32_t count = 0;
    int32_t used = 0;
    bool single = false;
    textLayout->fitLines(bottomLimit - y - below, 1, startPosition, 0, count, used, single);
    // Not even one line fits. The object is refused so that it can be tried elsewhere, unless a
    // split is demanded and it already stands at the top. There, one line is placed although it is
    // too high; otherwise the text would never advance.
    if (count == 0 || used == 0) {
        if (!(mustSplit && y == 0))
            return 0;
        count = 1;
        uint32_t after = 0;
        const int32_t first = lineNumberOf(startPosition);
        // The height of one line is measured up to the start of the next. The last line has no
        // next one, so it is measured to the end of the text.
        if (first + 1 < textLayout->getLineCount() && textLayout->lineNumberToPosition(first + 1, after) == 0)
            textLayout->getHeightBetween(used, &startPosition, &after, false);
        else
            textLayout->getHeightBetween(used, &startPosition, nullptr, true);
    }
    lineCount = count;
    uint32_t next = 0;
    const int32_t nextLine = lineNumberOf(startPosition) + count;
    if (nextLine < textLayout->getLineCount() && textLayout->lineNumberToPosition(nextLine, next) == 0 && !rotated) {
        // Restart 1 makes the next format fit lines from `next` instead of treating the text as
        // finished.
        if (const uint32_t status = addState(nextPage, next, used + shown, 1))
            return status;
        continuesOnNextPage = nextPage ? 1 : 0;
    }
    if (!rotated)
        height = used;
    fits = 1;
    return 0;
}

uint32_t PFFormattedTextObject::draw(CSPort& port, const RECT*, int32_t xOrigin, int32_t yOrigin, uint16_t, uint16_t)
{
    if (!hasContent || !textLayout || lineCount <= 0)
        return 0;
    const RECT bounds = getBounds();
    const RECT content = getContentRect();
    // The drawing area is the overlap of bounds and content rectangle, moved by the origin, so
    // text stays within both.
    const RECT inner{xOrigin + std::max(bounds.left, content.left), yOrigin + std::max(bounds.top, content.top),
        xOrigin + std::min(bounds.right, content.right), yOrigin + std::min(bounds.bottom, content.bottom)};
    // The layout can cover the text of several pages; the start position and line count pick out
    // the lines of this one.
    RDUniscribeRenderer lines(textLayout, &startPosition, lineCount, 0xFFFFFFFF);
    return lines.drawRotated(port, inner.left, inner.top, inner.right, inner.bottom, rotation());
}

// `found` is the position going in and, on success, the place of the match coming out. It is
// unchanged when there is no match.
bool PFFormattedTextObject::findText(const CString& request, uint32_t& found, uint16_t, int32_t, int32_t)
{
    if (!textDefinition)
        return false;
    auto position = static_cast<int32_t>(found);
    if (!textDefinition->findText(request, position, false))
        return false;
    found = static_cast<uint32_t>(position);
    return true;
}

// Puts a new number between the tags that appendFieldValue set, then lays the text out again. The
// definition is rebuilt because clones and states may share the present one. If the rebuild fails,
// the old text and layout stay.
void PFFormattedTextObject::setHorizontalPageNumber(uint32_t number, uint32_t count, uint32_t)
{
    // The first of several pages keeps the text made by format. Page 1 of 1 does go on, because
    // the number may have to disappear there: 1 of 3 returns, while 2 of 3 and 1 of 1 are rebuilt.
    if (!horizontalPageNumber || !textDefinition || (number <= 1 && count > 1))
        return;
    auto* made = new (std::nothrow) RDTextDefinition;
    if (!made)
        return;
    made->addUse();
    bool whole = true;
    for (int32_t p = 0; whole && p < textDefinition->getParagraphCount(); ++p) {
        const RDParagraph& from = *textDefinition->getParagraph(p);
        RDParagraph* paragraph = paragraphLike(from);
        whole = paragraph && appendParagraph(*made, paragraph);
        // Set between an opening and a closing tag, and null outside them. It tells the loop which
        // text is the old number.
        const RDFieldElement* numbered = nullptr;
        for (int32_t e = 0; whole && e < from.getElementCount(); ++e) {
            const RDParagraphElement& element = *from.getElement(e);
            if (element.isTagElement()) {
                const auto& tag = static_cast<const RDTagElement&>(element);
                // The tags are copied along with the text, so a later call can find and replace
                // the number again.
                auto* copy = new (std::nothrow) RDTagElement(tag.getKind(), tag.getElement());
                whole = copy && paragraph->insertElementAt(copy, paragraph->getElementCount());
                if (!whole)
                    delete copy;
                numbered = tag.getKind() == RDTagElement::Opening ? tag.getElement() : nullptr;
                continue;
            }
            if (!numbered) {
                whole = appendTextLike(*paragraph, element.getText(), element);
                continue;
            }
            // The number of this page in place of the one made before.
            const RDFieldFormat& numberFormat = numbered->getFieldFormat();
            CString text;
            // With fewer than two pages across, a number format that suppresses zero leaves the
            // number out. The empty text still goes in between the tags.
            const bool dropped = count < 2 && numberFormat.isComplete()
                && numberFormat.getNumericFormat().getSuppressIfZero() != 0;
            if (!dropped) {
                PFFormattedFieldValue value;
                const auto page = static_cast<int32_t>(number);
                // If formatting fails, the text stays empty and the old number is not kept.
                if (value.formatEmbeddedField(4, &page, numberFormat, 1) == 0)
                    text = value.getText();
            }
            whole = appendTextLike(*paragraph, text, element);
        }
    }
    if (!whole) {
        made->release();
        return;
    }
    // The old layout belongs to the old definition, so it is dropped together with it. If the new
    // layout cannot be made, textLayout stays null and draw shows nothing.
    setShared(made, nullptr);
    made->release();
    const bool rotated = rotation() != 0;
    // The extent is worked out as in format, with the port kept from there, so the new lines break
    // at the same length.
    static_cast<void>(
        createLayout(measuringPort, textDefinition, rotated ? height - insetsDown() : width - insetsAcross()));
    // A shorter number can take away a line; a lineCount beyond the layout would ask the renderer
    // for lines that do not exist.
    if (textLayout && lineCount > textLayout->getLineCount())
        lineCount = textLayout->getLineCount();
}

// Enters the font colours of the prepared text in the index tables, where writeTextRecord's
// Indexer looks them up when the lines are stored. Tag elements mark a place and show no text, so
// they are passed over.
void PFFormattedTextObject::registerSharedInstances()
{
    PFObjectRecordIndexes* indexes = CurrentObjectRecordSettings().indexes;
    if (!indexes || !textDefinition)
        return;
    for (int32_t p = 0; p < textDefinition->getParagraphCount(); ++p) {
        const RDParagraph* paragraph = textDefinition->getParagraph(p);
        for (int32_t e = 0; paragraph && e < paragraph->getElementCount(); ++e)
            if (!paragraph->getElement(e)->isTagElement())
                indexes->addFontColour(&paragraph->getElement(e)->getFontColour());
    }
}

// Writes the header record and, when `endTag` is not 0, the laid-out lines and a closing record.
// Each step runs only while `status` is 0, so the first failure skips the remaining writes and is
// returned. `gridPlace` is a row and column pair, or null outside a grid.
uint32_t PFFormattedTextObject::writeTextRecord(CSRecordArchive& archive, uint16_t tag, uint16_t endTag,
    const uint32_t* gridPlace, int32_t xOffset, int32_t yOffset)
{
    const PFObjectRecordSettings& settings = CurrentObjectRecordSettings();
    // The string form belongs to the archive, not to this record. It is restored at the end, and
    // the status chain has no early return that could skip that.
    const uint16_t savedForm = archive.getWriteStringForm();
    const bool checkOff = (settings.valueFormat & EPValueFormatType::ArchiveCheckOff) != 0;
    if (checkOff)
        archive.setWriteStringForm(0);
    PFObjectRecordIndexes* indexes = settings.indexes;
    uint8_t flags = PFCommonHeader::GeometryWritten | PFCommonHeader::Visible;
    if (continuedFromPreviousPage)
        flags |= PFCommonHeader::ContinuedFromPreviousPage;
    if (continuesOnNextPage)
        flags |= PFCommonHeader::ContinuesOnNextPage;
    const int32_t lineIndex = lineNumberOf(startPosition);
    const int32_t firstLine = tag == FieldTextRecord ? 1 : lineIndex + 1;
    uint32_t status = archive.beginRecord(tag, TextRecordVersion, 2);
    if (!status)
        status = WriteCommonRecord(archive, flags, indexes ? indexes->getObjectFormatIndex(getObjectFormat()) : 0,
            indexes ? indexes->getAdornmentIndex(getBorder()) : 0,
            indexes ? indexes->getDrawingObjectIndex(reportObject) : 0,
            RECT{x + xOffset, y + yOffset, x + xOffset + width, y + yOffset + height});
    // Line numbers follow the page's wide-number rule, as grid places do.
    if (!status)
        status = WriteRecordNumber(archive, static_cast<uint32_t>(firstLine), tag, u"first line");
    if (!status)
        status = WriteRecordNumber(archive, static_cast<uint32_t>(lineCount + firstLine - 1), tag, u"last line");
    if (!status && gridPlace)
        status = WriteGridPlace(archive, gridPlace, tag);
    if (!status)
        status = archive.writeString(getToolTipTextForArchive().GetString());
    if (!status)
        status = archive.writeString(resolveHyperlinkText(settings.reportPath).GetString());
    // The position is written once the start has moved past line index 0, or past index 1 in a
    // grid; before that a 0 stands in its place.
    if (!status)
        status = archive.writePackedLong(lineIndex > (gridPlace ? 1 : 0) ? static_cast<int32_t>(TextPositionLine(startPosition)) : 0);
    if (!status)
        status = archive.writeByte(0);
    if (!status)
        status = WriteObjectReportPartRecord(archive, reportObject, settings.links);
    if (!status)
        status = archive.endRecord();
    if (!status && endTag != 0) {
        if (textLayout && lineCount > 0) {
            RDUniscribeRenderer lines(textLayout, &startPosition, lineCount, 0xFFFFFFFF);
            class Indexer : public PFFontColourIndexer {
            public:
                // Gives the renderer the table index of a font colour while it stores the lines.
                // Without index tables it answers 0, in line with the header fields above.
                explicit Indexer(PFObjectRecordIndexes* given) : m_indexes(given) {}
                uint32_t getFontColourIndex(const RDFontColour& fontColour, uint16_t& index) override
                {
                    index = m_indexes ? static_cast<uint16_t>(m_indexes->getFontColourIndex(&fontColour)) : 0;
                    return 0;
                }

            private:
                PFObjectRecordIndexes* m_indexes;
            } indexer(indexes);
            status = lines.store(archive, indexer);
        }
        // The end record has no content of its own; it closes the lines stored just before, and is
        // written even when there are none.
        if (!status)
            status = archive.beginRecord(endTag, TextRecordVersion, 0);
        if (!status)
            status = archive.endRecord();
    }
    if (checkOff)
        archive.setWriteStringForm(savedForm);
    return status;
}

uint32_t PFFormattedTextObject::writeToArchive(CSRecordArchive& archive, int32_t xOffset, int32_t yOffset)
{
    if (!isVisible())
        return 0;
    const RDTextObject* text = getTextObject();
    // hasFieldText is checked besides the source definition, so text whose fields were resolved by
    // prepareText still counts as field text. Plain text is written without lines, just with their
    // numbers.
    const bool fields = (text && text->getTextDefinition() && text->getTextDefinition()->hasFieldElements())
        || hasFieldText != 0;
    return fields ? writeTextRecord(archive, FieldTextRecord, FieldTextEndRecord, nullptr, xOffset, yOffset)
                  : writeTextRecord(archive, PlainTextRecord, 0, nullptr, xOffset, yOffset);
}

bool PFFormattedTextObject::addToPageModel(PFPageModelBuilder& builder)
{
    // Having nothing to show counts as success; false is kept for a real failure.
    if (!isVisible())
        return true;
    exportlibs::EpfRectangle frame;
    if (!builder.frameOf(*this, frame))
        return false;
    const RDTextObject* text = getTextObject();
    const bool fields = (text && text->getTextDefinition() && text->getTextDefinition()->hasFieldElements())
        || hasFieldText != 0;
    const int32_t lineIndex = lineNumberOf(startPosition);
    const int32_t top = lineIndex > 0 ? static_cast<int32_t>(TextPositionLine(startPosition)) : 0;
    const uint16_t alignment = PFPageModelBuilder::alignmentOf(getObjectFormat());
    // Field values differ from one instance to the next, so the lines come from this object's own
    // layout. Plain text refers to the lines of its definition, which the builder supplies.
    if (fields) {
        // Record 49 carries this page's lines of the object's own layout.
        if (!textLayout || lineCount <= 0)
            return true;
        std::vector<exportlibs::EpfLayoutLine>& lines = builder.layoutRoom();
        RDUniscribeRenderer renderer(textLayout, &startPosition, lineCount, 0xFFFFFFFF);
        return renderer.addPageModelLines(lines, builder.layoutFonts()) == 0
            && builder.addLayoutLines(lines, 0, lines.size(), frame, top, alignment);
    }
    // Record 51 names lines of its definition's layout, which only a plain
    // text's definition record carries.
    if (!text || text->hasEmbeddedFields())
        return true;
    const std::vector<exportlibs::EpfLayoutLine>* lines = builder.definitionLines(*text);
    if (!lines)
        return false;
    const auto first = static_cast<size_t>(lineIndex);
    return builder.addLayoutLines(*lines, first, first + static_cast<size_t>(std::max(lineCount, 0)), frame, top,
        alignment);
}

// Always uses the grid record that carries its lines, whether or not the text has fields;
// writeCellRecord makes that choice.
uint32_t PFFormattedTextObject::writeInGridRecord(CSRecordArchive& archive, uint32_t row, uint32_t column,
    int32_t xOffset, int32_t yOffset)
{
    if (!isVisible())
        return 0;
    const uint32_t place[2] = {row, column};
    return writeTextRecord(archive, InGridRecord, InGridEndRecord, place, xOffset, yOffset);
}

// With a cell, section and origin come from the cell; without one, the object answers for itself
// as an ordinary text object does.
PFFormattedSection* PFFormattedTextObjectInGrid::getFormattedSection() const
{
    return cell ? cell->getFormattedSection() : formattedSection;
}

POINT PFFormattedTextObjectInGrid::getSectionOrigin() const
{
    return cell ? cell->getSectionOrigin() : PFFormattedTextObject::getSectionOrigin();
}

// The cell's position plus the offset within it. Without a cell just the offset remains.
POINT PFFormattedTextObjectInGrid::getCellPosition() const
{
    const POINT at = cell ? cell->getPosition() : POINT{0, 0};
    return POINT{at.x + cellOffsetX, at.y + cellOffsetY};
}

// The area including the border, if there is one. It is built from the cell position and not from
// x and y.
RECT PFFormattedTextObjectInGrid::getGridContentRect() const
{
    const POINT at = getCellPosition();
    const RECT bounds{at.x, at.y, at.x + width, at.y + height};
    const RDAdornmentTypeInstance* frame = getBorder();
    return frame ? frame->getOuterRect(bounds) : bounds;
}

// Plain text is written as a single record without lines, while text with fields also stores its
// lines and an end record. The choice rests on the source definition alone.
uint32_t PFFormattedTextObjectInGrid::writeCellRecord(CSRecordArchive& archive, uint32_t row, uint32_t column,
    int32_t xOffset, int32_t yOffset)
{
    if (!isVisible())
        return 0;
    const uint32_t place[2] = {row, column};
    const RDTextObject* text = getTextObject();
    const bool fields = text && text->getTextDefinition() && text->getTextDefinition()->hasFieldElements();
    return fields ? writeTextRecord(archive, InGridRecord, InGridEndRecord, place, xOffset, yOffset)
                  : writeTextRecord(archive, PlainInGridRecord, 0, place, xOffset, yOffset);
}
