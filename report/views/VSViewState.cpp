/*
 * Moves a state from one data source to another and compares states. Showing, detaching and
 * destruction pass through showDataSource, which pairs each use taken with a release;
 * forgetDataSource alone drops the pointer without one. Both paths call dataSourceChanged.
 */
#include "report/views/VSViewState.h"

#include "report/datasources/ReportParameterSet.h"

IMPLEMENT_DYNAMIC(VSViewState, CSObjectWithDependencies)

VSViewState::~VSViewState()
{
    notifyDependents(2, nullptr);
    // Reaches only this class's empty dataSourceChanged, since the derived part is already
    // destroyed.
    detachDataSource();
}

void VSViewState::showDataSource(VSDataSourceUse* dataSource)
{
    if (dataSource == m_dataSource)
        return;
    if (dataSource)
        dataSource->addViewUse();
    // Shown no longer before its use goes: the release may end it, and
    // whoever ends it looks for the states that show it.
    VSDataSourceUse* previous = m_dataSource;
    m_dataSource = dataSource;
    dataSourceChanged();
    if (previous)
        previous->releaseViewUse();
}

void VSViewState::forgetDataSource()
{
    if (!m_dataSource)
        return;
    m_dataSource = nullptr;
    dataSourceChanged();
}

BOOL VSViewState::isEqual(const CSObject* other) const
{
    const auto* state = dynamic_cast<const VSViewState*>(other);
    if (!state || state->getDocument() != getDocument() || state->getDataSource() != getDataSource())
        return FALSE;
    const ReportParameterSet* mine = getReportParameters();
    const ReportParameterSet* theirs = state->getReportParameters();
    // When either set is missing, the states are equal only if both are.
    if (!mine || !theirs)
        return mine == theirs ? TRUE : FALSE;
    return mine->isEqual(theirs);
}
