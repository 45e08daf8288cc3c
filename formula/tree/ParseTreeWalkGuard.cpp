#include "formula/tree/ParseTreeWalkGuard.h"

#include "formula/tree/FormulaTreeLimits.h"

#include <pthread.h>

namespace {

// The guards alive on this thread and the frame of the outermost, and the
// bounds of the thread's stack, looked up once (on the main thread the
// lookup reads the process's memory map).
struct ThreadWalks {
    uint32_t guards = 0;
    uintptr_t stackBase = 0;
    bool boundsLooked = false;
    uintptr_t stackLow = 0;
    uintptr_t stackHigh = 0;
};

thread_local ThreadWalks t_walks;

void lookUpStackBounds(ThreadWalks& walks)
{
    walks.boundsLooked = true;
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0)
        return;
    void* low = nullptr;
    size_t size = 0;
    if (pthread_attr_getstack(&attributes, &low, &size) == 0) {
        walks.stackLow = reinterpret_cast<uintptr_t>(low);
        walks.stackHigh = walks.stackLow + size;
    }
    pthread_attr_destroy(&attributes);
}

// Whether at least `reserve` bytes of the thread's stack are left below
// `here`. A frame outside the bounds (a stack of the program's own making,
// or bounds not known) is not measured: the walk's own stack limit still
// holds there.
bool leavesReserve(const ThreadWalks& walks, uintptr_t here, uint32_t reserve)
{
    if (here <= walks.stackLow || here > walks.stackHigh)
        return true;
    return here - walks.stackLow >= reserve;
}

} // namespace

ParseTreeWalkGuard::ParseTreeWalkGuard(ParseTreeWalk& walk, uint32_t maxDepth, uint32_t maxStackBytes,
                                       uint32_t levels)
    : m_walk(walk), m_levels(levels)
{
    // The frame address, not a local's: an instrumented build may keep
    // locals off the stack.
    const auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    if (!t_walks.boundsLooked)
        lookUpStackBounds(t_walks);
    if (t_walks.guards++ == 0)
        t_walks.stackBase = here;
    const uintptr_t base = t_walks.stackBase;
    const uintptr_t used = base > here ? base - here : here - base;
    m_walk.m_depth += levels;
    m_entered = m_walk.m_depth <= maxDepth && used <= maxStackBytes
        && leavesReserve(t_walks, here, GetFormulaTreeLimits().stackReserveBytes);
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
