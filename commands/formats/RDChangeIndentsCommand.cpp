/*
 * Sets three indents on a field or text object and restores the earlier ones. Setup saves triples
 * in m_saved, in the order first line, left, right; perform passes apply a single triple of new
 * values, and undo passes it the saved ones. Setup has to run before perform for undo to have the
 * old values. An empty m_saved makes undo succeed without changing the object.
 */
#include "commands/formats/RDChangeIndentsCommand.h"

#include "fields/objects/RDFieldObject.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "objects/formats/fieldformats/RDFieldFormat.h"
#include "objects/formats/fieldformats/RDStringFieldFormat.h"
#include "objects/text/RDParagraph.h"
#include "objects/text/RDTextObject.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(RDChangeIndentsCommand, RDChangeObjectCommand)

namespace {

bool showsText(const RDFieldObject& object)
{
    const RDFieldDefinitionInterface* field = object.getFieldDefinition();
    // -1 marks a field without a definition, so that the value type is not read through a null
    // pointer.
    const int32_t type = field ? field->getValueType() : -1;
    return type == RDFieldDefinitionInterface::StringType || type == RDFieldDefinitionInterface::TransientMemoType
        || type == RDFieldDefinitionInterface::PersistentMemoType;
}

} // namespace

RDChangeIndentsCommand::RDChangeIndentsCommand(RDReportDocument* document, RDReportObject* object,
    int16_t firstLineIndent, int16_t leftIndent, int16_t rightIndent)
    : RDChangeObjectCommand(document, -1, object), m_firstLineIndent(firstLineIndent), m_leftIndent(leftIndent),
      m_rightIndent(rightIndent)
{
}

uint32_t RDChangeIndentsCommand::setup()
{
    RDReportObject* object = getTargetObject();
    if (!object)
        return ReportError(Status::NotSupported);
    // Cleared first so that a repeated setup does not append a second set of triples.
    m_saved.clear();
    if (auto* field = dynamic_cast<RDFieldObject*>(object)) {
        const auto* format = dynamic_cast<const RDFieldFormat*>(field->getFieldFormat());
        if (showsText(*field) && format && format->isComplete()) {
            const RDStringFieldFormat& text = format->getStringFormat();
            m_saved.push_back({text.getFirstLineIndent(), text.getLeftIndent(), text.getRightIndent()});
        }
    } else if (auto* text = dynamic_cast<RDTextObject*>(object)) {
        // One triple per paragraph, stored at the paragraph's own index, which is how apply finds
        // it again.
        for (int32_t i = 0; i < text->getParagraphCount(); ++i) {
            const RDParagraph* paragraph = text->getParagraph(i);
            m_saved.push_back(
                {paragraph->getFirstLineIndent(), paragraph->getLeftIndent(), paragraph->getRightIndent()});
        }
    }
    return Status::Ok;
}

uint32_t RDChangeIndentsCommand::apply(const std::vector<Indents>& indents)
{
    RDReportObject* object = getTargetObject();
    if (!object)
        return ReportError(Status::NotSupported);
    // Has to come before the indexing below: indents[0] and size() - 1 both need at least one
    // triple.
    if (indents.empty())
        return Status::Ok;
    if (auto* field = dynamic_cast<RDFieldObject*>(object)) {
        const auto* own = dynamic_cast<const RDFieldFormat*>(field->getFieldFormat());
        if (!own || !own->isComplete())
            return ReportError(Status::NotSupported);
        // The field's own format is const here, so the indents are set on a copy, and the whole
        // copy is given back to the field.
        RDFieldFormat changed(*own);
        RDStringFieldFormat& text = changed.getStringFormat();
        text.setFirstLineIndent(indents[0][0]);
        text.setLeftIndent(indents[0][1]);
        text.setRightIndent(indents[0][2]);
        return field->setFieldFormat(changed);
    }
    if (auto* text = dynamic_cast<RDTextObject*>(object)) {
        for (int32_t i = 0; i < text->getParagraphCount(); ++i) {
            // The index stops at the last triple. Perform passes one, so paragraphs 0, 1 and 2 all
            // use triple 0; with three saved, a paragraph at index 3 takes triple 2.
            const Indents& values = indents[std::min<size_t>(static_cast<size_t>(i), indents.size() - 1)];
            RDParagraph* paragraph = text->getParagraph(i);
            paragraph->setFirstLineIndent(values[0]);
            paragraph->setLeftIndent(values[1]);
            paragraph->setRightIndent(values[2]);
        }
        return text->updateLayout(false);
    }
    return Status::Ok;
}

uint32_t RDChangeIndentsCommand::perform()
{
    return apply({{m_firstLineIndent, m_leftIndent, m_rightIndent}});
}

uint32_t RDChangeIndentsCommand::undo()
{
    return apply(m_saved);
}
