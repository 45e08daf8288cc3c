#include "commands/sections/RDSectionObjectMoves.h"

#include "commands/framework/RDMoveObjectCommand.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <new>

RDSectionObjectMoves::RDSectionObjectMoves() = default;

RDSectionObjectMoves::~RDSectionObjectMoves() = default;

void RDSectionObjectMoves::clear()
{
    m_moves.clear();
}

uint32_t RDSectionObjectMoves::add(RDReportDocument* document, RDReportObject* object, RDSection* start,
    int32_t left, int32_t top, RDSection* end, int32_t endX, int32_t endY, bool setUp)
{
    std::unique_ptr<RDMoveObjectCommand> move(
        new (std::nothrow) RDMoveObjectCommand(document, object, start, left, top, end, endX, endY, 0, 0, 1));
    if (!move)
        return ReportError(Status::MemoryFull);
    if (setUp) {
        if (uint32_t status = move->setup())
            return status;
    }
    try {
        m_moves.push_back(std::move(move));
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    return 0;
}

uint32_t RDSectionObjectMoves::setupLastFirst()
{
    for (size_t i = m_moves.size(); i > 0; --i) {
        if (uint32_t status = m_moves[i - 1]->setup())
            return status;
    }
    return 0;
}

uint32_t RDSectionObjectMoves::perform(bool lastFirst)
{
    const size_t count = m_moves.size();
    for (size_t n = 0; n < count; ++n) {
        const size_t i = lastFirst ? count - 1 - n : n;
        if (uint32_t status = m_moves[i]->perform()) {
            for (size_t done = n; done > 0; --done)
                (void)m_moves[lastFirst ? count - done : done - 1]->undo();
            return status;
        }
    }
    return 0;
}

uint32_t RDSectionObjectMoves::undo()
{
    for (const auto& move : m_moves) {
        if (uint32_t status = move->undo())
            return status;
    }
    return 0;
}

uint32_t RDSectionObjectMoves::undoLastFirst()
{
    for (size_t i = m_moves.size(); i > 0; --i) {
        if (uint32_t status = m_moves[i - 1]->undo())
            return status;
    }
    return 0;
}
