/*
 * Edits the formats of one field object or a selection by keeping two sets of state: the members
 * hold the formats as last taken over, while the sample holds what the pages edit. createSample
 * builds the sample from the members and addPages binds the pages to it. buildFieldCommand then
 * compares sample and pages with the members, copies each difference into them and wraps the
 * result in one command. The paragraph and character spacing state sits in the base class and is
 * read from the string part of the field format.
 */
#include "designer/format/VFieldFormatSheet.h"

#include "commands/formats/RDFormatFieldObjectCommand.h"
#include "commands/formats/RDFormatMultipleFieldObjectCommand.h"
#include "designer/format/ReportObjectSample.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/objects/RDFieldObject.h"
#include "foundation/commands/CSCommand.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/fonts/LogicalFont.h"
#include "objects/formats/fieldformats/RDNumericFieldFormat.h"
#include "objects/formats/fieldformats/RDStringFieldFormat.h"
#include "report/objects/RDReportObject.h"

#include <memory>
#include <new>
#include <vector>

IMPLEMENT_DYNAMIC(VFieldFormatSheet, VFieldFormatSheetBase)

namespace {

// The sample kind of several field objects.
constexpr int32_t SeveralFieldsKind = 3;

// Two option sets differ when their set masks differ or when one of the 32 options does. The loop
// ends when the shift pushes the bit out of the 32-bit value and leaves 0.
bool fieldSheetOptionsDiffer(const RDFormatOptionsBase& a, const RDFormatOptionsBase& b)
{
    if (a.getSetMask() != b.getSetMask())
        return true;
    for (uint32_t bit = 1; bit != 0; bit <<= 1) {
        if (a.isOptionDifferent(bit, b))
            return true;
    }
    return false;
}

// Compares the mask of the parts first, then part by part. A part present on one side only counts
// as a difference, and two absent parts count as equal.
bool fieldFormatsDiffer(const RDFieldFormat& a, const RDFieldFormat& b)
{
    if (a.getSetMask() != b.getSetMask())
        return true;
    for (int32_t slot = 0; slot < RDFieldFormat::SlotCount; ++slot) {
        const RDFormatOptionsBase* left = a.getSubFormat(slot);
        const RDFormatOptionsBase* right = b.getSubFormat(slot);
        if ((left == nullptr) != (right == nullptr) || (left && fieldSheetOptionsDiffer(*left, *right)))
            return true;
    }
    return false;
}

bool fontColoursDiffer(const RDFontColour& a, const RDFontColour& b)
{
    return fieldSheetOptionsDiffer(a, b) || !a.hasSameValues(b);
}

// Keeps in `edited` only the options (and condition formulas) whose value
// or set state differs from `before`: what a selection's command applies.
void keepChangedOptions(RDFormatOptionsBase& edited, const RDFormatOptionsBase& before)
{
    uint32_t mask = 0;
    for (uint32_t bit = 1; bit != 0; bit <<= 1) {
        const bool set = edited.carries(bit);
        // An option stays when it is newly set or its value changed. If before carries 0x1 and
        // edited carries 0x5 with the same value for 0x1, the mask becomes 0x4. An option that
        // only before carries is not kept.
        if (set && (!before.carries(bit) || edited.isOptionDifferent(bit, before)))
            mask |= bit;
    }
    edited.setSetMask(mask);
}

// Trims each part that both formats have. The mask of the field format itself, which says which
// parts count, is left as it was.
void keepChangedFieldOptions(RDFieldFormat& edited, const RDFieldFormat& before)
{
    for (int32_t slot = 0; slot < RDFieldFormat::SlotCount; ++slot) {
        RDFormatOptionsBase* part = edited.getSubFormat(slot);
        const RDFormatOptionsBase* old = before.getSubFormat(slot);
        if (part && old)
            keepChangedOptions(*part, *old);
    }
}

} // namespace

VFieldFormatSheet::VFieldFormatSheet(CWnd* parent, RDFieldObject* object, int32_t valueType, uint32_t valueLength,
    UINT startPage)
    : VFieldFormatSheetBase(parent, object, valueType, startPage), m_valueLength(valueLength)
{
    takeFieldObject(object);
}

VFieldFormatSheet::VFieldFormatSheet(CWnd* parent, const std::vector<RDReportObject*>& objects, UINT startPage,
    int32_t valueType, uint16_t canGrow, const RDReportObjectFormat& objectFormat, const RDAdornmentType& border,
    const RDFieldFormat& fieldFormat, const RDFontColour& fontColour, const CSFontDescription& font, uint32_t colour)
    : VFieldFormatSheetBase(parent, objects, canGrow, objectFormat, border, valueType, startPage),
      m_fieldFormat(fieldFormat), m_fontColour(fontColour, false)
{
    m_font = font;
    m_colour = colour;
    const auto* first = dynamic_cast<const RDFieldObject*>(firstObject());
    // The length stays 0 when the first object is not a field object or has no field.
    if (first && first->getField())
        m_valueLength = first->getField()->getValueLength();
    readParagraphState(m_fieldFormat.getStringFormat());
}

// Loads the members from one field object. An object of another kind changes nothing, and a format
// or font colour of an unexpected type leaves the matching member as it was.
void VFieldFormatSheet::takeFieldObject(RDReportObject* object)
{
    const auto* field = dynamic_cast<const RDFieldObject*>(object);
    if (!field)
        return;
    if (const auto* format = dynamic_cast<const RDFieldFormat*>(field->getFieldFormat()))
        m_fieldFormat = *format;
    if (const auto* fontColour = dynamic_cast<const RDFontColour*>(field->getFontColour())) {
        m_fontColour = *fontColour;
        m_colour = fontColour->getColour();
        CSFontDescription font;
        // The description is read into a local first, so a failed read cannot leave m_font half
        // filled.
        if (const LogicalFont* logical = fontColour->getFont(); logical && logical->getFontDescription(font))
            m_font = font;
    }
    // Must follow the copy of the field format above, or the paragraph state would describe the
    // previous object.
    readParagraphState(m_fieldFormat.getStringFormat());
}

void VFieldFormatSheet::setObject(RDReportObject* object)
{
    VFieldFormatSheetBase::setObject(object);
    takeFieldObject(object);
}

bool VFieldFormatSheet::createSample()
{
    // A working copy, so the font and colour put in below reach the sample without altering
    // m_fontColour, which buildFieldCommand later compares against.
    RDFontColour fontColour(m_fontColour, false);
    if (m_fontManager && fontColour.getFont()) {
        // When no font can be made, the copy keeps the one it already has.
        if (LogicalFont* font = m_fontManager->getFontWithOverrides(m_font, *fontColour.getFont()))
            fontColour.setFont(font);
    }
    // The not-set marker is no real colour, so the sample is drawn with 0 instead.
    fontColour.setColour(m_colour == NotSetColour ? 0 : m_colour);
    m_sample.reset(ReportObjectSample::createForFieldObjectWithCanGrow(m_objectFormat, m_borderFormat, fontColour,
        m_fieldFormat, m_valueType, m_valueLength, m_canGrow));
    if (!m_sample)
        return false;
    if (m_multiple) {
        m_sample->setKind(SeveralFieldsKind);
        m_sample->setKindText(SeveralFieldsKind);
    } else if (m_targetObject && !m_targetObject->supportsCanGrow()) {
        // An object that does not support growing overrides the m_canGrow value passed to the
        // sample above.
        m_sample->setCanGrow(0);
    }
    return true;
}

bool VFieldFormatSheet::addPages()
{
    // The field goes with every condition formula the pages hand the workshop.
    for (VObjectFormatPage* page : {static_cast<VObjectFormatPage*>(&m_commonPage),
             static_cast<VObjectFormatPage*>(&m_borderPage), static_cast<VObjectFormatPage*>(&m_hyperlinkPage)})
        page->setFieldDefinition(editedField());
    // Pages are added in the order they are to appear: common, border, font, value type, then
    // hyperlink. The first one that cannot be bound ends the method with false.
    if (!addFormatPage(m_commonPage, CommonStartPage) || !addFormatPage(m_borderPage, BorderStartPage))
        return false;
    if (m_fontPage) {
        // The font page need not be a VObjectFormatPage; only one that is gets bound to the
        // sample.
        if (auto* page = dynamic_cast<VObjectFormatPage*>(m_fontPage.get()); page && !bindFormatPage(*page))
            return false;
        addOwnPage(*m_fontPage, FontStartPage);
        // Font, colour and spacing are handed over as values, and readFontPage fetches them back
        // the same way after editing.
        if (auto* access = dynamic_cast<FieldFontPageAccess*>(m_fontPage.get())) {
            FieldFontValues values;
            values.font = m_font;
            values.colour = m_colour;
            values.characterSpacing = m_characterSpacing;
            access->setFieldFontValues(editedField(), firstObject(), values);
        }
    }
    if (!addValueTypePage())
        return false;
    // A hyperlink page that is not wanted, or that is already in the sheet, leaves nothing more to
    // do and counts as success.
    if (!m_showHyperlinkPage || GetPageIndex(&m_hyperlinkPage) >= 0)
        return true;
    return prepareHyperlinkPage() && addFormatPage(m_hyperlinkPage, HyperlinkStartPage);
}

bool VFieldFormatSheet::clearSampleSetFlags()
{
    if (!VFieldFormatSheetBase::clearSampleSetFlags())
        return false;
    // A sample without a field format has no numeric parts to bring into step, which is still a
    // success.
    RDFieldFormat* format = m_sample->getFieldFormat();
    if (!format)
        return true;
    // The list format's merge: its options and then its formulas by set bit.
    if (m_valueType >= 0 && m_valueType <= 6)
        format->getCurrencyFormat().mergeFrom(format->getNumericFormat());
    else if (m_valueType == 7)
        format->getNumericFormat().mergeFrom(format->getCurrencyFormat());
    return true;
}

CSCommand* VFieldFormatSheet::applyToObject(RDReportDocument*)
{
    return nullptr;
}

CSCommand* VFieldFormatSheet::createFormatCommand(RDReportDocument* document, RDReportObject* object)
{
    return buildFieldCommand(document, object);
}

// Works in three stages: collect the page values, move the differences from the sample into the
// members, then build the command. Since the members are updated on the way, a second call with no
// further edits finds no format differences. A null result with status Ok means there was nothing
// to do; MemoryFull means that changes were found, or renames were needed, but no command came of
// it.
CSCommand* VFieldFormatSheet::buildFieldCommand(RDReportDocument* document, RDReportObject* target)
{
    m_commandStatus = Status::Ok;
    if (!m_sample)
        return nullptr;
    bool changed = false;
    std::vector<std::unique_ptr<CSCommand>> renames;
    // Given a target, the members are reloaded from it, so the sample is compared with that
    // object's formats. No name commands are made in that case and renames stays empty.
    if (target) {
        setObject(target);
    } else if (!makeNameCommands(document, renames)) {
        m_commandStatus = Status::MemoryFull;
        return nullptr;
    }
    // A rename alone is enough to need a command.
    changed = !renames.empty();

    uint32_t colour = NotSetColour;
    CSFontDescription font;
    int32_t spacing = NotSetSpacing;
    // Without a font page this returns the members themselves, so the comparisons below find no
    // change.
    readFontPage(colour, font, spacing);
    RDFieldFormat* sampleFieldFormat = m_sample->getFieldFormat();
    if (!CSFontDescription::equals(font, m_font)) {
        m_font = font;
        m_fontChanged = changed = true;
    }
    // The not-set marker means that no single colour was chosen, so the colour in m_colour stays.
    if (colour != NotSetColour && colour != m_colour) {
        m_colour = colour;
        m_fontChanged = changed = true;
    }
    if (sampleFieldFormat) {
        RDStringFieldFormat& string = sampleFieldFormat->getStringFormat();
        if (spacing != NotSetSpacing && spacing != m_characterSpacing) {
            string.setCharacterSpacing(spacing);
            string.setSetMask(string.getSetMask() | RDStringFieldFormat::CharacterSpacingBit);
            m_characterSpacing = spacing;
            changed = true;
        } else if (spacing == NotSetSpacing) {
            // Spacing that is not set must not be applied, so its bit is removed from the sample's
            // string part.
            string.setSetMask(string.getSetMask() & ~RDStringFieldFormat::CharacterSpacingBit);
        }
        if (const auto* access = dynamic_cast<const FieldParagraphPageAccess*>(m_paragraphPage.get())) {
            FieldParagraphValues values = access->readFieldParagraphValues();
            // Alignment takes no part in the comparison or the merge: writeParagraphState writes
            // only indents, line spacing and text interpretation to the string part.
            values.attributes.clearGroup(FormatAttributeSet::AlignmentGroup);
            if (values.attributes.anyDifferent(m_paragraph)
                || values.hasTextInterpretation != m_hasTextInterpretation
                || values.textInterpretation != m_textInterpretation) {
                m_paragraph.merge(values.attributes);
                m_hasTextInterpretation = values.hasTextInterpretation;
                m_textInterpretation = values.textInterpretation;
                m_paragraphChanged = changed = true;
                // Puts the merged state into the sample's string part, so the field format
                // comparison further down picks it up.
                writeParagraphState(string);
            }
            uint32_t mask = string.getSetMask();
            // Here -1 stands for no reading order, matching what addParagraphPage passes in when
            // the bit is not set. Clearing the bit keeps the option out of the command.
            if (values.readingOrder != -1) {
                string.setReadingOrder(values.readingOrder);
                mask |= RDStringFieldFormat::ReadingOrderBit;
            } else {
                mask &= ~RDStringFieldFormat::ReadingOrderBit;
            }
            string.setSetMask(mask);
            string.setFormula(RDStringFieldFormat::ReadingOrderFormula, values.readingOrderFormula);
            string.setFormula(RDStringFieldFormat::TextInterpretationFormula, values.textInterpretationFormula);
        }
    }

    // Copies taken before the members are overwritten. A selection's command needs them to work
    // out which options changed.
    const RDReportObjectFormat objectBefore(m_objectFormat);
    const RDAdornmentType borderBefore(m_borderFormat, false);
    const RDFieldFormat fieldBefore(m_fieldFormat);
    // Repeating on horizontal pages is compared separately, because it is read through its own
    // getter and not as one of the options in the mask.
    if (const RDReportObjectFormat* format = m_sample->getObjectFormat();
        format && (fieldSheetOptionsDiffer(*format, m_objectFormat)
            || format->getRepeatOnHorizontalPages() != m_objectFormat.getRepeatOnHorizontalPages())) {
        m_objectFormat = *format;
        changed = true;
    }
    if (const RDAdornmentType* border = m_sample->getBorderFormat();
        border && fieldSheetOptionsDiffer(*border, m_borderFormat)) {
        m_borderFormat.assign(*border);
        changed = true;
    }
    if (sampleFieldFormat) {
        RDFieldFormat edited(*sampleFieldFormat);
        // Limits the format to the parts that the value type uses. For value type 9 these are the
        // common and date parts.
        if (target)
            edited.setSetMask(fieldFormatMaskForValueType(m_valueType));
        // The command takes only the options that are set: a line limit the
        // page took away goes as the limit 0, none, or the object's limit
        // would stay.
        RDStringFieldFormat& lines = edited.getStringFormat();
        // For example, if the object had a limit of 3 and the page cleared the bit, the format
        // goes out with the bit set and a limit of 0. A selection is left out of this.
        if (!m_multiple && !lines.carries(RDStringFieldFormat::MaxNumberOfLinesBit)
            && m_fieldFormat.getStringFormat().carries(RDStringFieldFormat::MaxNumberOfLinesBit)) {
            lines.setMaxNumberOfLines(0);
            lines.setSetMask(lines.getSetMask() | RDStringFieldFormat::MaxNumberOfLinesBit);
        }
        if (fieldFormatsDiffer(edited, m_fieldFormat)) {
            m_fieldFormat = edited;
            changed = true;
        }
    }
    // Skipped for a selection, whose font and colour changes travel as a separate description and
    // colour.
    if (const RDFontColour* fontColour = m_sample->getFontColour();
        fontColour && !m_multiple && fontColoursDiffer(*fontColour, m_fontColour)) {
        m_fontColour = *fontColour;
        changed = true;
    }
    // A bookmark is passed on only when it was changed; otherwise the command gets null.
    const RDReportPartBookmark* bookmark = m_sample->isBookmarkChanged() ? m_sample->getBookmark() : nullptr;
    if (bookmark)
        changed = true;
    if (!changed)
        return nullptr;

    CSCommand* command = nullptr;
    if (m_multiple) {
        RDReportObjectFormat objectFormat(m_objectFormat);
        RDAdornmentType border(m_borderFormat, false);
        RDFieldFormat fieldFormat(m_fieldFormat);
        // Trims the local copies, so the members keep their full formats while the command carries
        // only the changes.
        keepChangedOptions(objectFormat, objectBefore);
        keepChangedOptions(border, borderBefore);
        keepChangedFieldOptions(fieldFormat, fieldBefore);
        CSFontDescription changedFont = m_font;
        // An empty mask and the not-set colour tell the command that neither was edited. One flag
        // covers both, so a change of either sends both.
        if (!m_fontChanged)
            changedFont.mask = 0;
        command = new (std::nothrow) RDFormatMultipleFieldObjectCommand(document, m_selection, objectFormat, border,
            fieldFormat, m_fontColour, changedFont, m_fontChanged ? m_colour : NotSetColour, bookmark);
    } else if (auto* field = dynamic_cast<RDFieldObject*>(target ? target : m_targetObject)) {
        // The font colour may just have been replaced by the sample's, so the edited font and
        // colour are put in afterwards, or they would be lost.
        if (m_fontManager && m_fontColour.getFont()) {
            if (LogicalFont* made = m_fontManager->getFontWithOverrides(m_font, *m_fontColour.getFont()))
                m_fontColour.setFont(made);
        }
        if (m_colour != NotSetColour)
            m_fontColour.setColour(m_colour);
        auto* single = new (std::nothrow) RDFormatFieldObjectCommand(document, field, m_objectFormat, m_borderFormat,
            m_fieldFormat, m_fontColour, bookmark);
        // The rename runs and undoes with the formats, as one step.
        for (std::unique_ptr<CSCommand>& step : renames) {
            // Ownership of a step leaves the vector only while there is a command to take it. Once
            // single is null, the remaining steps are freed with renames.
            if (single && !single->addCommand(step.release())) {
                delete single;
                single = nullptr;
            }
        }
        command = single;
    }
    // Something did change if this point is reached, so a missing command is reported as a
    // failure. This includes an object that is not a field object.
    if (!command)
        m_commandStatus = Status::MemoryFull;
    return command;
}
