/*
 * Keeps the link between a grid and its summaries in step: the grid's list holds plain pointers,
 * and adding or removing one is paired with setGrid on the summary.
 */
#include "fields/summaries/RDSummaryGrid.h"

#include "fields/summaries/RDSummaryFieldDefinition.h"

#include <algorithm>
#include <new>

RDSummaryGrid::~RDSummaryGrid()
{
    for (RDSummaryFieldDefinition* summary : m_claimedSummaries)
        summary->setGrid(nullptr);
}

void RDSummaryGrid::claimSummary(RDSummaryFieldDefinition& summary)
{
    if (summary.getGrid())
        return;
    try {
        m_claimedSummaries.push_back(&summary);
    } catch (const std::bad_alloc&) {
        // Unclaimed, the summary is found again through the grid that shows it.
        return;
    }
    // The back link is set last, so a summary pointing here is also in the list the destructor
    // walks.
    summary.setGrid(this);
}

void RDSummaryGrid::releaseSummary(RDSummaryFieldDefinition& summary)
{
    const auto found = std::find(m_claimedSummaries.begin(), m_claimedSummaries.end(), &summary);
    if (found == m_claimedSummaries.end())
        return;
    m_claimedSummaries.erase(found);
    summary.setGrid(nullptr);
}
