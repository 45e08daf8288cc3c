// Which while-reading formulas the reading pass needs, and the set of those
// it does not need: those are evaluated at print time instead, so that
// nothing computes and saves them for every record.
#include "data/state/DSReportState.h"

#include "data/state/DSReportStateSupport.h"
#include "data/state/FormulaDependencyFlags.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDFieldDefinitionSet.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/fields/RDFieldReferenceVisitor.h"
#include "report/fields/RDSortField.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"

#include <new>
#include <unordered_set>
#include <vector>

namespace {

// Gathers fields once each, in the order met, and then everything they
// refer to: the formulas' referenced fields and what summaries, running
// totals and group names are made from.
class ReadingFieldCollector : public RDFieldReferenceVisitor {
public:
    void visitField(RDFieldDefinitionInterface* field) override
    {
        if (field && m_seen.insert(field).second)
            m_fields.push_back(field);
    }

    // Walks what the fields gathered so far refer to, and what those refer
    // to in turn.
    void close()
    {
        std::vector<RDFieldDefinitionInterface*> used;
        for (size_t next = 0; next < m_fields.size(); ++next) {
            RDFieldDefinitionInterface* field = m_fields[next];
            for (int32_t i = 0; i < field->getNReferencedFields(); ++i)
                visitField(field->getReferencedField(i));
            if (field->isSummaryField() || field->isRunningTotalField())
                field->visitFields(*this, false, true, false);
            used.clear();
            field->getUsedFormulas(used);
            for (RDFieldDefinitionInterface* formula : used)
                visitField(formula);
        }
    }

    const std::vector<RDFieldDefinitionInterface*>& fields() const { return m_fields; }

private:
    std::unordered_set<const RDFieldDefinitionInterface*> m_seen;
    std::vector<RDFieldDefinitionInterface*> m_fields;
};

constexpr uint32_t kReportLevelFormulaKinds[] = {RDFieldDefinitionInterface::RecordSelection,
    RDFieldDefinitionInterface::GroupSelection, RDFieldDefinitionInterface::RecordSearch,
    RDFieldDefinitionInterface::GroupSearch, RDFieldDefinitionInterface::ViewTimeSelection};

// Whether the reading pass evaluates the while-reading formula itself: a
// condition formula does, and a report formula whose value leaves a trace
// beyond itself (a variable shared beyond one evaluation).
bool isEvaluatedWhileReading(const RDFieldDefinitionInterface* formula)
{
    if (formula->getEvaluationTime() != DSReportState::WhileReading)
        return false;
    if (!ReportStateSupport::IsReportOrGroupNameFormula(formula))
        return true;
    return UsesNonLocalFormulaVariable(formula) || FormulaDependencyFlags::of(formula).readingPass();
}

} // namespace

uint32_t DSReportState::collectFieldsUsedWhileReading(RDFieldDefinitionSet& set) const
{
    if (!m_definition)
        return Status::Ok;
    try {
        ReadingFieldCollector collector;
        const RDSectionList& sections = m_definition->getSections();
        for (int32_t i = 0; i < sections.getSize(); ++i)
            sections.section(i)->visitFieldReferences(collector);
        const RDAreaPairList& pairs = m_definition->getAreaPairs();
        for (int32_t i = 0; i < pairs.getSize(); ++i) {
            if (RDAreaPair* pair = pairs.pair(i))
                pair->visitFieldReferences(collector, false);
        }
        for (uint32_t useKind : kReportLevelFormulaKinds)
            collector.visitField(m_definition->getSelectionFormula(useKind));
        for (int32_t i = 0; i < m_definition->getNRecordSortFields(); ++i) {
            if (RDSortField* sortField = m_definition->getRecordSortField(i))
                collector.visitField(sortField->getField());
        }
        for (int32_t i = 0; i < m_definition->getNGroupSortFields(); ++i) {
            if (RDSortField* sortField = m_definition->getGroupSortField(i))
                collector.visitField(sortField->getField());
        }
        if (RDFieldManagerInterface* manager = fieldManager()) {
            for (int32_t kind :
                {RDFieldDefinitionInterface::SummaryKind, RDFieldDefinitionInterface::RunningTotalKind}) {
                for (int32_t i = 0; i < manager->getNFields(kind); ++i) {
                    RDFieldDefinitionInterface* total = manager->getField(kind, i);
                    if (total && total->getUseCount() > 0)
                        collector.visitField(total);
                }
            }
            for (int32_t i = 0; i < manager->getNFormulaFields(false); ++i) {
                RDFieldDefinitionInterface* formula = manager->getFormulaField(i, false);
                if (formula && isEvaluatedWhileReading(formula))
                    collector.visitField(formula);
            }
        }
        collector.close();
        for (RDFieldDefinitionInterface* field : collector.fields()) {
            // A summary equal to one listed already counts as listed.
            if (!set.containsField(field) && !set.add(field) && !set.contains(field))
                return ReportError(Status::MemoryFull);
        }
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}

uint32_t DSReportState::buildPrintTimeFormulaSet()
{
    (void)m_printTimeFormulaSet.setSize(0);
    RDFieldManagerInterface* manager = fieldManager();
    if (!manager)
        return Status::Ok;
    RDFieldDefinitionSet used;
    if (const uint32_t status = collectFieldsUsedWhileReading(used))
        return status;
    for (int32_t i = 0; i < manager->getNFormulaFields(false); ++i) {
        RDFieldDefinitionInterface* field = manager->getFormulaField(i, false);
        if (!field || field->getEvaluationTime() != WhileReading || used.containsField(field))
            continue;
        if (!ReportStateSupport::IsReportOrGroupNameFormula(field))
            continue;
        auto* formula = dynamic_cast<RDFormulaFieldDefinition*>(field->asFieldDefinition());
        if (formula && !m_printTimeFormulaSet.addUnique(formula) && m_printTimeFormulaSet.find(formula) < 0) {
            (void)m_printTimeFormulaSet.setSize(0);
            return ReportError(Status::MemoryFull);
        }
    }
    return Status::Ok;
}
