// The definition's edits of formulas, named fields and vertical guidelines.
#include "report/definition/RDReportDefinition.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/document/RDReportDocument.h"
#include "report/editing/RDChangeData.h"
#include "report/editing/RDEditHints.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/sections/RDConnection.h"
#include "report/sections/RDGuideline.h"
#include "report/sections/RDRulerDefinition.h"
#include "report/sections/RDSection.h"

#include <memory>
#include <utility>
#include <vector>

// The text is set before it is compiled, and the views are told whatever the compile gives. A
// nonzero status therefore does not mean that the formula kept its old text.
uint32_t RDReportDefinition::changeFormulaText(RDFieldDefinitionInterface* formula, const CString& text,
    uint32_t syntax)
{
    if (!formula || formula->getFieldKind() != RDFieldDefinitionInterface::FormulaKind)
        return ReportError(Status::NotSupported);
    // Takes the old text and syntax, so it has to be built before setFormulaText replaces them.
    RDChangeFormulaTextData record(this, formula, formula->getFormulaText(), formula->getSyntax());
    formula->setFormulaText(text, syntax);
    uint32_t status = formula->compile();
    uint32_t useKind = formula->getUseKind();
    if (getParentDefinition()
        && (useKind == RDFieldDefinitionInterface::ViewTimeSelection
            || useKind == RDFieldDefinitionInterface::GroupSelection)) {
        // The subreport's prompting parameters follow its selections.
        record.setFlag(1);
        if (m_document)
            m_document->parametersChanged();
    }
    updateViews(RDEditHints::FormulaText, &record);
    markModified();
    return status;
}

uint32_t RDReportDefinition::changeCustomFunctionText(RDFieldDefinitionInterface* function, const CString& text,
    uint32_t syntax)
{
    if (!function || function->getFieldKind() != RDFieldDefinitionInterface::CustomFunctionKind)
        return ReportError(Status::NotSupported);
    // The same text in the same syntax ends here, without a compile, a hint or a modified mark; a
    // new syntax alone counts as a change.
    if (function->getFormulaText() == text && function->getSyntax() == syntax)
        return 0;
    RDChangeCustomFunctionTextData record(this, function, function->getFormulaText(), function->getSyntax());
    function->setFormulaText(text, syntax);
    uint32_t status = function->compile();
    updateViews(RDEditHints::CustomFunctionText, &record);
    markModified();
    return status;
}

// The expression keeps its syntax and is not compiled here, so 0 says only that the text was
// handed over, not that it is valid.
uint32_t RDReportDefinition::changeSQLExpressionText(RDFieldDefinitionInterface* expression, const CString& text)
{
    if (!expression || expression->getFieldKind() != RDFieldDefinitionInterface::SQLExpressionKind)
        return ReportError(Status::NotSupported);
    RDChangeSQLExpressionTextData record(this, expression, expression->getFormulaText());
    expression->setFormulaText(text, expression->getSyntax());
    updateViews(RDEditHints::SQLExpressionText, &record);
    markModified();
    return 0;
}

uint32_t RDReportDefinition::renameNamedField(RDFieldDefinitionInterface* field, const CString& name)
{
    if (!field)
        return ReportError(Status::NotSupported);
    // Held as a copy, because the references, the headings and the record need the old name, the
    // headings even after setName.
    CString oldName = field->getName();
    std::unique_ptr<RDChangeFieldNameData> record;
    int32_t hint = 0;
    // The kind picks the record and the hint together. Any other kind returns before
    // renameStarting, with nothing changed.
    switch (field->getFieldKind()) {
    case RDFieldDefinitionInterface::FormulaKind:
        record = std::make_unique<RDChangeFormulaNameData>(field, oldName);
        hint = RDEditHints::FormulaName;
        break;
    case RDFieldDefinitionInterface::CustomFunctionKind:
        record = std::make_unique<RDChangeCustomFunctionNameData>(field, oldName);
        hint = RDEditHints::CustomFunctionName;
        break;
    case RDFieldDefinitionInterface::RunningTotalKind:
        record = std::make_unique<RDChangeRunningTotalNameData>(field, oldName);
        hint = RDEditHints::RunningTotalName;
        break;
    case RDFieldDefinitionInterface::ParameterKind:
        record = std::make_unique<RDChangePromptVarNameData>(field, oldName);
        hint = RDEditHints::ParameterFieldName;
        break;
    case RDFieldDefinitionInterface::SQLExpressionKind:
        record = std::make_unique<RDChangeSQLExpressionNameData>(field, oldName);
        hint = RDEditHints::SQLExpressionName;
        break;
    default:
        return ReportError(Status::NotSupported);
    }
    // Paired with renameEnded below, with the view update inside the pair. No path returns between
    // the two; an early return added there would skip renameEnded.
    field->renameStarting();
    // Custom functions are renamed in formulas by the formula language.
    if (m_fieldManager && field->getFieldKind() != RDFieldDefinitionInterface::CustomFunctionKind)
        m_fieldManager->renameReferences(oldName, name, field->getFieldKind());
    field->setName(name);
    const uint32_t headings = renameFieldHeadings(field, oldName, name);
    updateViews(hint, record.get());
    markModified();
    field->renameEnded();
    // Returned only after the views are told and the rename is ended: a failure in the headings
    // does not take the new name back.
    return headings;
}

// Null when the ruler or the guideline cannot be made; the views are then not told and the report
// is not marked modified.
RDGuideline* RDReportDefinition::addVerticalGuideline(int32_t position)
{
    RDHorizontalRulerDefinition* ruler = ensureHorizontalRuler();
    RDGuideline* guideline = nullptr;
    if (!ruler || ruler->createGuideline(guideline) != 0)
        return nullptr;
    guideline->setPosition(position);
    updateViews(RDEditHints::VerticalGuidelines);
    markModified();
    return guideline;
}

bool RDReportDefinition::removeVerticalGuideline(RDGuideline* guideline)
{
    // Membership is checked before the delete, so a guideline that is not on this ruler is left
    // alone.
    if (!m_horizontalRuler || m_horizontalRuler->getGuidelineIndex(guideline) < 0)
        return false;
    delete guideline;
    // Read after the delete, so it relies on the deleted guideline no longer being counted. Once
    // the ruler is gone, getVerticalGuidelineIndex answers -1.
    if (m_horizontalRuler->getGuidelineCount() == 0)
        m_horizontalRuler.reset();
    updateViews(RDEditHints::VerticalGuidelines);
    markModified();
    return true;
}

uint32_t RDReportDefinition::moveHorizontalGuideline(RDGuideline* guideline, int32_t position)
{
    RDSection* section = guideline && guideline->isHorizontal() ? guideline->getSection() : nullptr;
    if (!section)
        return ReportError(Status::NotSupported);
    const int32_t delta = position - guideline->getPosition();
    // Where the objects on the guideline were: the shift below moves only
    // some of them, and all of them go with it.
    std::vector<std::pair<RDReportObject*, int32_t>> resting;
    for (int32_t i = 0; i < guideline->getConnectionCount(); ++i) {
        if (RDReportObject* object = guideline->getConnections().connection(i)->getObject())
            resting.emplace_back(object, object->getBounds().top);
    }
    // The move is made through the distance from the previous guideline: one at 1000 with a
    // distance of 300 gets 500 when asked to go to 1200.
    guideline->setDistanceFromPrevious(guideline->getDistanceFromPrevious() + delta, nullptr,
        RDGuidelinePositions::NotSet);
    for (const auto& [object, top] : resting) {
        RECT bounds = object->getBounds();
        // Already carried along by the shift; moving it again would take it too far.
        if (bounds.top == top + delta)
            continue;
        // The bottom goes first, as it needs the old top. With top 1000, bottom 1400 and a delta
        // of 200 it becomes 1600, then the top 1200, and the height stays 400.
        bounds.bottom += top + delta - bounds.top;
        bounds.top = top + delta;
        if (uint32_t status = changeObjectBounds(object, bounds, 0))
            return status;
    }
    updateViews(RDEditHints::VerticalGuidelines);
    markModified();
    return 0;
}

int32_t RDReportDefinition::getVerticalGuidelineIndex(const RDGuideline* guideline) const
{
    return m_horizontalRuler ? m_horizontalRuler->getGuidelineIndex(guideline) : -1;
}

RDGuideline* RDReportDefinition::getVerticalGuidelineAt(int32_t index) const
{
    // Any index out of range gives null, as does a missing ruler.
    if (!m_horizontalRuler || index < 0 || index >= m_horizontalRuler->getGuidelineCount())
        return nullptr;
    return m_horizontalRuler->getGuidelineAt(index);
}

namespace {

// Only an exact position counts: a guideline at 1001 does not match 1000. A null ruler has no
// match.
bool rulerHasGuidelineAt(const RDRulerDefinition* ruler, int32_t position)
{
    for (int32_t i = 0; ruler && i < ruler->getGuidelineCount(); ++i) {
        if (ruler->getGuidelineAt(i)->getPosition() == position)
            return true;
    }
    return false;
}

// The first candidate (entry, position) a guideline of the ruler lies on.
void snapFirst(const RDRulerDefinition* ruler, std::array<int32_t, 8>& points,
    std::initializer_list<std::pair<int32_t, int32_t>> candidates)
{
    for (const auto& [entry, position] : candidates) {
        if (rulerHasGuidelineAt(ruler, position)) {
            points[static_cast<size_t>(entry)] = position;
            return;
        }
    }
}

} // namespace

// Fills at most one entry from the definition's ruler and one from the section's; the rest stay
// NotSet.
std::array<int32_t, 8> RDReportDefinition::getSnapPoints(const RECT& rectangle, int32_t baseline,
    const RDSection* section) const
{
    std::array<int32_t, 8> points;
    points.fill(NotSet);
    // The order is the preference: with left 100, right 300 and guidelines at 200 and 300, entry 3
    // becomes 300 and the middle is not tried.
    snapFirst(m_horizontalRuler.get(), points,
        {{0, rectangle.left}, {3, rectangle.right}, {1, (rectangle.left + rectangle.right) / 2}});
    const RDRulerDefinition* sectionRuler = section ? section->getVerticalRuler() : nullptr;
    // The baseline is measured from the top: top 1000 and baseline 180 look for a guideline at
    // 1180. A match wins over the top, bottom and middle, which are then not tried.
    if (baseline != NotSet && rulerHasGuidelineAt(sectionRuler, rectangle.top + baseline)) {
        points[6] = rectangle.top + baseline;
        return points;
    }
    snapFirst(sectionRuler, points,
        {{4, rectangle.top}, {7, rectangle.bottom}, {5, (rectangle.top + rectangle.bottom) / 2}});
    return points;
}
