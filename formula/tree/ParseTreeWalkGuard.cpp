#include "formula/tree/ParseTreeWalkGuard.h"

#include "formula/tree/FormulaTreeLimits.h"

namespace {

// The guards alive on this thread and the frame of the outermost.
struct ThreadWalks {
    uint32_t guards = 0;
    uintptr_t stackBase = 0;
};

thread_local ThreadWalks t_walks;

} // namespace

ParseTreeWalkGuard::ParseTreeWalkGuard(ParseTreeWalk& walk, uint32_t maxDepth, uint32_t maxStackBytes,
                                       uint32_t levels)
    : m_walk(walk), m_levels(levels)
{
    // The frame address, not a local's: an instrumented build may keep
    // locals off the stack.
    const auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    if (t_walks.guards++ == 0)
        t_walks.stackBase = here;
    const uintptr_t base = t_walks.stackBase;
    const uintptr_t used = base > here ? base - here : here - base;
    m_walk.m_depth += levels;
    m_entered = m_walk.m_depth <= maxDepth && used <= maxStackBytes;
}

ParseTreeWalkGuard::ParseTreeWalkGuard(ParseTreeWalk& walk, uint32_t levels)
    : ParseTreeWalkGuard(walk, GetFormulaTreeLimits().maxDepth, GetFormulaTreeLimits().maxStackBytes, levels)
{
}

ParseTreeWalkGuard::~ParseTreeWalkGuard()
{
    m_walk.m_depth -= m_levels;
    --t_walks.guards;
}

void ParseTreeWalkGuard::leaveOne()
{
    if (m_levels == 0)
        return;
    --m_levels;
    --m_walk.m_depth;
}
