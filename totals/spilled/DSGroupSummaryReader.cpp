/*
 * Finds the group that holds a record, takes one summary's value out of it and keeps the group's
 * object alive so that the pointer handed out stays good. The kind of totaller decides the path: a
 * tree node is asked directly, a spilled node first has its summaries copied into a union. Nodes
 * and unions pile up in two lists until release() empties both.
 */
#include "totals/spilled/DSGroupSummaryReader.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "totals/spilled/DSSpilledDataSourceTotaller.h"
#include "totals/spilled/DSSpilledTotaller.h"
#include "totals/spilled/DSSpilledTotallerNode.h"
#include "totals/summaries/DSSummaryUnion.h"
#include "totals/tree/DSDataSourceTotallerAdapter.h"
#include "totals/tree/DSTotaller.h"
#include "totals/tree/DSTotallerNode.h"

#include <new>

DSGroupSummaryReader::DSGroupSummaryReader() = default;

// Defaulted here and not in the header, which only forward declares the node and union types that
// the lists must delete.
DSGroupSummaryReader::~DSGroupSummaryReader() = default;

void DSGroupSummaryReader::release()
{
    m_nodes.clear();
    m_spilledSummaries.clear();
}

// A null totaller fails both casts and so ends as status Ok with a null value. Callers must
// therefore test the value as well as the status.
uint32_t DSGroupSummaryReader::read(DSDataSourceTotaller* totaller, uint16_t level, uint32_t position,
    const RDFieldDefinition* summary, const void*& value)
{
    value = nullptr;
    try {
        if (const auto* adapter = dynamic_cast<DSDataSourceTotallerAdapter*>(totaller)) {
            const DSTotaller* tree = adapter->getTotaller();
            std::unique_ptr<DSTotallerNode> node;
            if (!tree)
                return Status::Ok;
            if (const uint32_t status = tree->getNodeForRecord(level, position, node))
                return status;
            if (!node)
                return Status::Ok;
            if (const uint32_t status = node->getSummaryValue(summary, value))
                return status;
            // The value points into the node, so the node is kept. Growing the list moves only the
            // owning pointers, which leaves earlier values where they are.
            m_nodes.push_back(std::move(node));
            return Status::Ok;
        }
        // Spilled totals keep no groups in memory: the group's summaries
        // are read out of the image into a union of the reader's.
        const auto* spilledTotaller = dynamic_cast<DSSpilledDataSourceTotaller*>(totaller);
        DSSpilledTotaller* spilled = spilledTotaller ? spilledTotaller->getSpilledTotaller() : nullptr;
        if (!spilled)
            return Status::Ok;
        std::unique_ptr<DSSpilledTotallerNode> node;
        if (const uint32_t status = spilled->getNodeForRecord(level, position, node))
            return status;
        if (!node)
            return Status::Ok;
        std::unique_ptr<DSSummaryUnion> summaries;
        if (const uint32_t status = node->copySummaryUnion(summaries))
            return status;
        if (!summaries)
            return Status::Ok;
        (void)summaries->getResultPointer(summary, value);
        m_spilledSummaries.push_back(std::move(summaries));
    } catch (const std::bad_alloc&) {
        // When a list cannot grow, the node or union just read is destroyed on the way out, so the
        // pointer into it must not reach the caller.
        value = nullptr;
        return ReportError(Status::MemoryFull);
    }
    return Status::Ok;
}
