#include "formula/tree/ParseTreeWalkGuard.h"

#include "formula/tree/FormulaTreeLimits.h"

#include <pthread.h>
#include <sys/auxv.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstring>

extern "C" void* __libc_stack_end;

namespace {

// The guards alive on this thread and the frame of the outermost, and the
// bounds of the thread's stack, looked up once.
struct ThreadWalks {
    uint32_t guards = 0;
    uintptr_t stackBase = 0;
    bool boundsLooked = false;
    uintptr_t stackLow = 0;
    uintptr_t stackHigh = 0;
};

thread_local ThreadWalks t_walks;

// The main thread's stack as the C library's pthread_getattr_np gives it,
// without the process's memory map it reads for the top of the stack's
// mapping: the kernel ends that mapping right after the program's name it
// put there (AT_EXECFN) and a null pointer. The stack reaches from the page
// after the one of __libc_stack_end down by the stack limit less what lies
// above that page, in whole pages. False, for the thread library to be
// asked, without a finite limit or the name, or on another thread.
bool mainThreadStackBounds(uintptr_t& low, uintptr_t& high)
{
    if (getpid() != gettid())
        return false;
    rlimit limit{};
    if (getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return false;
    const auto* name = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    if (!name || page == 0 || !__libc_stack_end)
        return false;
    const uintptr_t mappingEnd =
        (reinterpret_cast<uintptr_t>(name) + std::strlen(name) + 1 + sizeof(void*) + page - 1) & ~(page - 1);
    const uintptr_t stackEnd = (reinterpret_cast<uintptr_t>(__libc_stack_end) & ~(page - 1)) + page;
    if (mappingEnd < stackEnd || limit.rlim_cur < mappingEnd - stackEnd)
        return false;
    const uintptr_t size = (static_cast<uintptr_t>(limit.rlim_cur) - (mappingEnd - stackEnd)) / page * page;
    if (size > stackEnd)
        return false;
    low = stackEnd - size;
    high = stackEnd;
    return true;
}

void lookUpStackBounds(ThreadWalks& walks)
{
    walks.boundsLooked = true;
    if (mainThreadStackBounds(walks.stackLow, walks.stackHigh))
        return;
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

bool ParseTreeWalkStackBounds(uintptr_t& low, uintptr_t& high)
{
    if (!t_walks.boundsLooked)
        lookUpStackBounds(t_walks);
    low = t_walks.stackLow;
    high = t_walks.stackHigh;
    return high > low;
}
