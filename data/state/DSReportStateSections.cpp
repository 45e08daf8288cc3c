// Each section's print-time formulas: those whose evaluation leaves a trace
// beyond their own value (a variable, the records around them) must be
// evaluated where the section prints, in the order their references ask.
#include "data/state/DSReportState.h"

#include "data/state/FormulaDependencyFlags.h"
#include "data/state/ReportStateStatus.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/fields/RDFieldReferenceVisitor.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDSection.h"

#include <new>
#include <unordered_set>
#include <vector>

namespace {

// The formulas a section or an area uses, once each in the order met,
// with the formulas they refer to.
class SectionFormulaCollector : public RDFieldReferenceVisitor {
public:
    void visitField(RDFieldDefinitionInterface* field) override
    {
        // A null field or one already met is dropped. The set answers whether a field is new and
        // the vector keeps the order of first meeting, which walking an unordered set would not
        // give.
        if (field && m_seen.insert(field).second)
            m_fields.push_back(field);
    }

    // The area hands its condition formulas alone: their references are
    // walked here.
    class Walking : public RDFieldReferenceVisitor {
    public:
        explicit Walking(SectionFormulaCollector& collector) : m_collector(collector) {}
        void visitField(RDFieldDefinitionInterface* field) override
        {
            // The references go straight to the outer collector, so a formula reached both from
            // the section and from its area is still listed once.
            if (field)
                field->visitFields(m_collector, false, true, true);
        }

    private:
        // Held by reference: the collector has to outlive the walker, so it is declared first
        // where both are used.
        SectionFormulaCollector& m_collector;
    };

    void clear()
    {
        m_seen.clear();
        m_fields.clear();
    }
    const std::vector<RDFieldDefinitionInterface*>& fields() const { return m_fields; }

private:
    std::unordered_set<const RDFieldDefinitionInterface*> m_seen;
    std::vector<RDFieldDefinitionInterface*> m_fields;
};

} // namespace

// Fills `placed` with the print-time items this section has to evaluate. The section's own
// formulas are gathered before those of its area, and the area's are added only when `areaChanged`
// is true, so that they go with the first section of a run sharing that area.
void DSReportState::collectSectionFormulaItems(RDSection& section, bool areaChanged,
    const std::vector<DSFormulaFieldOffsetItem*>& printTimeItems, std::vector<DSFormulaFieldOffsetItem*>& placed) const
{
    SectionFormulaCollector collector;
    SectionFormulaCollector::Walking areaWalk(collector);
    section.visitFieldDefinitions(collector, false, true, true);
    if (areaChanged && section.getArea())
        section.getArea()->visitFieldReferences(areaWalk, false);
    // Each section draws from a fresh copy of the print-time list: a
    // formula two sections use is listed for both.
    std::vector<bool> taken(printTimeItems.size(), false);
    placed.clear();
    for (RDFieldDefinitionInterface* field : collector.fields()) {
        // All three tests must hold: a formula forced to print time but without any dependency
        // flag is not placed by this loop. The formula test comes first because the collector also
        // gathers fields of other kinds.
        if (!field->isFormulaField() || !isForcedToPrintTime(field) || !FormulaDependencyFlags::of(field).any())
            continue;
        if (DSFormulaFieldOffsetItem* item = m_printTimeFormulas.findItem(field->asFieldDefinition()))
            placeFormulaItems(printTimeItems, taken, item, true, placed);
    }
}

// Checks whether the lists made by buildSectionFormulas still fit the report. The answer is given
// through m_changeFlags, not through the status: Ok is returned with or without a difference, and
// an error means only that memory ran out.
uint32_t DSReportState::compareSectionFormulas()
{
    if (!m_definition)
        return Status::Ok;
    const RDSectionList& sections = m_definition->getSections();
    // Items and sections are paired by position below, so unequal counts end the comparison here,
    // under a different flag from the one used for a section that differs.
    if (sections.getSize() != m_sectionFormulas.getSize()) {
        m_changeFlags.printTimeFormulasChanged = 1;
        return Status::Ok;
    }
    try {
        std::vector<DSFormulaFieldOffsetItem*> printTimeItems;
        for (int32_t i = 0; i < m_printTimeFormulas.getSize(); ++i)
            printTimeItems.push_back(m_printTimeFormulas.item(i));
        std::vector<DSFormulaFieldOffsetItem*> placed;
        const RDArea* previousArea = nullptr;
        for (int32_t s = 0; s < sections.getSize(); ++s) {
            RDSection* section = sections.section(s);
            const DSSectionFormulasItem* item = m_sectionFormulas.item(s);
            // An item that has let go of its section holds null, and so differs from whichever
            // section stands at its position.
            bool differs = item->getSection() != section || item->isChanged();
            const DSFormulaFieldOffsets& listed = item->getFormulas();
            // The formulas already listed are tested first, because this needs no walk through the
            // section. One formula without a definition, or no longer bound to print time, settles
            // the matter.
            for (int32_t f = 0; !differs && f < listed.getSize(); ++f) {
                const RDFieldDefinition* field = listed.item(f)->getFieldDefinition();
                differs = !field || !isForcedToPrintTime(field) || !FormulaDependencyFlags::of(field).any();
            }
            if (!differs) {
                collectSectionFormulaItems(*section, section->getArea() != previousArea, printTimeItems, placed);
                // The sizes are compared as well as the members: with A, B and C listed and only A
                // and B placed now, both lookups would succeed and the loss of C would go
                // unnoticed.
                differs = static_cast<int32_t>(placed.size()) != listed.getSize();
                for (const DSFormulaFieldOffsetItem* formula : placed) {
                    int32_t index = -1;
                    if (!differs && !listed.findItem(formula->getFieldDefinition(), index))
                        differs = true;
                }
            }
            // Must follow each section compared, since it decides whether the next one brings in
            // its area. For sections in areas X, X, Y the area is walked for the first and the
            // third.
            previousArea = section->getArea();
            if (differs) {
                m_changeFlags.printTimeFormulaOrderChanged = 1;
                return Status::Ok;
            }
        }
    } catch (const std::bad_alloc&) {
        return ReportError(ReportStateStatus::SectionFormulasFailed, ReportError(Status::MemoryFull));
    }
    return Status::Ok;
}

// Rebuilds the lists from nothing, one item for each section in report order. A failure part way
// leaves the items added so far in m_sectionFormulas.
uint32_t DSReportState::buildSectionFormulas()
{
    // This and the reset below come before the definition test, so without a definition the
    // section list is empty and the print-time formulas are all marked early.
    m_sectionFormulas.deleteItems();
    // Being listed for a section is what makes a print-time formula late.
    for (int32_t i = 0; i < m_printTimeFormulas.getSize(); ++i)
        m_printTimeFormulas.item(i)->setEarly(true);
    if (!m_definition)
        return Status::Ok;
    try {
        std::vector<DSFormulaFieldOffsetItem*> printTimeItems;
        printTimeItems.reserve(static_cast<size_t>(m_printTimeFormulas.getSize()));
        for (int32_t i = 0; i < m_printTimeFormulas.getSize(); ++i)
            printTimeItems.push_back(m_printTimeFormulas.item(i));
        std::vector<DSFormulaFieldOffsetItem*> placed;
        placed.reserve(printTimeItems.size());
        const RDSectionList& sections = m_definition->getSections();
        const RDArea* previousArea = nullptr;
        for (int32_t s = 0; s < sections.getSize(); ++s) {
            RDSection* section = sections.section(s);
            collectSectionFormulaItems(*section, section->getArea() != previousArea, printTimeItems, placed);
            previousArea = section->getArea();

            // An item is made even if nothing was placed, because compareSectionFormulas relies on
            // item `s` belonging to section `s`.
            auto* sectionItem = new (std::nothrow) DSSectionFormulasItem(section);
            if (!sectionItem)
                return ReportError(ReportStateStatus::SectionFormulasFailed, ReportError(Status::MemoryFull));
            for (DSFormulaFieldOffsetItem* item : placed) {
                if (!sectionItem->addFormula(item)) {
                    // Until the list accepts it, the item is owned here. Deleting it also
                    // withdraws its registration with the section and with the formulas already
                    // added.
                    delete sectionItem;
                    return ReportError(ReportStateStatus::SectionFormulasFailed, ReportError(Status::MemoryFull));
                }
            }
            if (!m_sectionFormulas.add(sectionItem)) {
                delete sectionItem;
                return ReportError(ReportStateStatus::SectionFormulasFailed, ReportError(Status::MemoryFull));
            }
        }
    } catch (const std::bad_alloc&) {
        return ReportError(ReportStateStatus::SectionFormulasFailed, ReportError(Status::MemoryFull));
    }
    return Status::Ok;
}
