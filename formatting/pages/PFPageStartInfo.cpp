#include "formatting/pages/PFPageStartInfo.h"

#include "formatting/pages/PFFormattedReportObject.h"
#include "foundation/errors/ErrorReporting.h"

PFFormattedReportObjectState* PFPageStartInfo::findObjectState(const RDReportObject* object) const
{
    for (int32_t i = 0; i < m_states.getSize(); ++i) {
        auto* state = static_cast<PFFormattedReportObjectState*>(m_states.getAt(i));
        if (state->reportObject == object)
            return state;
    }
    return nullptr;
}

uint32_t PFPageStartInfo::addObjectState(PFFormattedReportObjectState* state)
{
    for (int32_t i = 0; i < m_states.getSize(); ++i)
        if (static_cast<PFFormattedReportObjectState*>(m_states.getAt(i))->reportObject == state->reportObject) {
            delete m_states.getAt(i);
            m_states.setAt(i, state);
            return 0;
        }
    if (!m_states.add(state)) {
        delete state;
        return ReportError(14594);
    }
    return 0;
}

PFPageStartInfo::~PFPageStartInfo()
{
    m_states.deleteAll();
}
