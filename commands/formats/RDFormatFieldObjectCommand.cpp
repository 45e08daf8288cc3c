/*
 * Formats one field object as a single undoable step. The constructor merges the caller's options
 * onto the object's own formats and adds up to three child commands, with the object format last.
 * Before that last child is made, applyFieldValueHyperlink works on the merged object format, so a
 * link that shows the field's value carries a matching formula. The merged formats live only
 * inside the constructor, so a child must take over what it needs while it is being constructed.
 */
#include "commands/formats/RDFormatFieldObjectCommand.h"

#include "commands/formats/FormatCompositeOptions.h"
#include "commands/formats/FormatOptionMerges.h"
#include "commands/formats/RDChangeFieldFormatCommand.h"
#include "commands/formats/RDChangeFontColourFormulaCommand.h"
#include "commands/formats/RDFormatObjectCommand.h"
#include "fields/definitions/RDGroupNameFieldDefinition.h"
#include "fields/objects/RDFieldObject.h"
#include "fields/objects/RDFieldObjectFormats.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/objects/RDAdornmentTypeInterface.h"
#include "report/objects/RDReportObjectFormatInterface.h"
#include "report/objects/RDReportPartBookmark.h"

#include <new>

IMPLEMENT_DYNAMIC(RDFormatFieldObjectCommand, RDMultipleCommandSetupPerformTogetherCommand)

namespace {

// The field whose value a field-value hyperlink shows.
RDFieldDefinitionInterface* hyperlinkValueField(const RDFieldObject& object)
{
    // An object without a field gives null here; both casts then give null too, and the caller has
    // to test the result.
    RDFieldDefinition* field = object.getField();
    if (auto* summary = dynamic_cast<RDSummaryFieldDefinition*>(field))
        return summary->getSummarizedField();
    if (auto* group = dynamic_cast<RDGroupNameFieldDefinition*>(field))
        return group->getGroupField();
    return field;
}

// The font and colour format the options give the object: its own with
// the options' formulas, and the options' font and colour.
std::unique_ptr<RDFieldFontColourInterface> fontColourFor(const RDFieldObject& object,
    const RDFontColourInterface& options)
{
    std::unique_ptr<RDFieldFontColourInterface> fontColour =
        MergeFontColourOptions(object.getDesignFontColour(), options);
    // A failed merge is passed on as null, and the constructor then leaves the font and colour
    // child out.
    if (fontColour) {
        // Without a font in the options the merged format keeps its font. The colour has no such
        // test: it is set each time, so the options must already hold the colour the object is to
        // have.
        if (LogicalFont* font = options.getFont())
            fontColour->setFont(font);
        fontColour->setColour(options.getColour());
    }
    return fontColour;
}

} // namespace

// Leaves the format as it is for other hyperlink kinds, for an object without a field and when no
// formula field can be made.
void RDFormatFieldObjectCommand::applyFieldValueHyperlink(RDReportObjectFormatInterface& format,
    const RDFieldObject& object)
{
    const uint32_t kind = format.getHyperlinkKind();
    if (kind != RDHyperlinkWebsiteFieldValue && kind != RDHyperlinkEmailFieldValue)
        return;
    RDFieldDefinitionInterface* field = hyperlinkValueField(object);
    if (!field)
        return;
    // For a field whose formula form is {T.A}, an e-mail link gets "mailto:" & {T.A}, a website
    // link gets {T.A} when the values are text and ToText ({T.A}) when they are not.
    CString text = field->getFormulaForm();
    using Types = RDFieldDefinitionInterface;
    // The type is read from the field the formula names, not from the object's own: a count of a
    // text field is judged by the text field.
    const int32_t type = field->getValueType();
    const bool textual =
        type == Types::StringType || type == Types::TransientMemoType || type == Types::PersistentMemoType;
    if (kind == RDHyperlinkEmailFieldValue)
        text = CString(u"\"mailto:\" & ") + text;
    else if (!textual)
        // A hyperlink is text: a formula of a number or a date would stop
        // the report's formatting at the object's first value.
        text = CString(u"ToText (") + text + CString(u")");
    // A formula the format already has is given the new text; one is made only when there is none.
    RDFieldDefinitionInterface* formula = format.getHyperlinkConditionFormula();
    if (!formula) {
        RDReportDefinition* definition = object.getReportDefinition();
        RDFieldManagerInterface* fields = definition ? definition->getFieldManager() : nullptr;
        formula = fields ? fields->newUnnamedFormulaField(RDFieldDefinitionInterface::FormatFormula) : nullptr;
        if (!formula)
            return;
        // The format takes a use of its own; the one handed over goes.
        formula->addUse();
        format.setHyperlinkConditionFormula(formula);
    }
    // An equal text is not set again, so applying the same link twice leaves the formula
    // untouched.
    if (formula->getFormulaText() != text)
        formula->setFormulaText(text, 0);
}

RDFormatFieldObjectCommand::RDFormatFieldObjectCommand(RDReportDocument* document, RDFieldObject* object,
    const RDReportObjectFormatInterface& formatOptions, const RDAdornmentTypeInterface& adornmentOptions,
    const RDFieldFormatInterface& fieldFormatOptions, const RDFontColourInterface& fontColourOptions,
    const RDReportPartBookmark* bookmark)
    : RDMultipleCommandSetupPerformTogetherCommand(document, RDFormatObjectCommand::NameId)
{
    // The merges below dereference the object, so without one the command stays empty.
    if (!object)
        return;
    if (std::unique_ptr<RDFieldFormatInterface> fieldFormat =
            MergeFieldFormatOptions(object->getDesignFieldFormat(), fieldFormatOptions))
        addCommand(new (std::nothrow) RDChangeFieldFormatCommand(document, object, *fieldFormat));
    if (std::unique_ptr<RDFieldFontColourInterface> fontColour = fontColourFor(*object, fontColourOptions))
        addCommand(new (std::nothrow) RDChangeFontColourFormulaCommand(document, object, *fontColour));
    std::unique_ptr<RDReportObjectFormatInterface> format =
        MergeObjectFormatOptions(object->getObjectFormat(), formatOptions);
    std::unique_ptr<RDAdornmentTypeInterface> adornment =
        MergeAdornmentOptions(object->getAdornmentType(), adornmentOptions);
    // The last child takes the format and the adornment together, so if either merge fails neither
    // is applied.
    if (format && adornment) {
        // Must follow the merge, as the kind may come from the options or from the object, and
        // must precede the child, which is built from this format.
        applyFieldValueHyperlink(*format, *object);
        addCommand(new (std::nothrow) RDFormatObjectCommand(document, object, *format, *adornment, bookmark));
    }
}
