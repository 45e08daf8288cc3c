#include "database/verify/DBStructureChange.h"

#include "report/definition/RDReportDefinition.h"

DBStructureChange::DBStructureChange(RDReportDefinition* definition) : m_definition(definition)
{
    if (m_definition && !m_definition->isChangingStructure()) {
        m_definition->beginChangingStructure();
        m_began = true;
    }
}

DBStructureChange::~DBStructureChange()
{
    // Only an operation that failed leaves the change open; its own failure
    // is the one to report.
    (void)end();
}

uint32_t DBStructureChange::end()
{
    if (!m_began)
        return 0;
    m_began = false;
    return m_definition->endChangingStructure(1);
}
