#pragma once
// The one measure of how deep a recursive walk over a parse tree, or a
// parser building one, has gone. A formula text comes from a report file
// that a hostile author may write, and the walks descend by recursion: each
// counts its levels in a ParseTreeWalk and enters a guard per level, which
// refuses past the level limit or once the stack used passes the stack
// limit, so that the walk stops with 29322 "The formula is too complex. Try
// simplifying it." instead of running out of stack.
//
// The stack is measured on each thread from the frame of the outermost
// guard alive there, so a walk that starts another (a formula compiled on
// demand while another is checked) shares the first one's room. A level
// costs several times more stack in an instrumented build than in a
// release one; the limits are chosen so that the level count decides in
// both and the stack measure only stops what the count did not foresee.
// Whatever the limits a guard is given, it also refuses once less than
// FormulaTreeLimits::stackReserveBytes of its thread's stack (its bounds
// as the thread library gives them) is left below it: neither measure
// above sees how deep the thread already was, nor a build whose frames
// are larger than the limits foresaw. On the main thread those bounds are
// the C library's, computed from the stack limit and the top of the stack
// without the memory map the library reads for them.
#include <cstdint>

// The levels one walk has entered.
class ParseTreeWalk {
public:
    uint32_t depth() const { return m_depth; }

private:
    friend class ParseTreeWalkGuard;
    uint32_t m_depth = 0;
};

class ParseTreeWalkGuard {
public:
    // Enters `levels` levels of `walk` while alive; `entered` is false when
    // that takes the walk past `maxDepth` levels or the thread's walks past
    // `maxStackBytes` of stack, or leaves less than the stack reserve in
    // force. The levels are entered even then, and left when the guard goes.
    ParseTreeWalkGuard(ParseTreeWalk& walk, uint32_t maxDepth, uint32_t maxStackBytes, uint32_t levels = 1);
    // The tree limits in force (FormulaTreeLimits).
    explicit ParseTreeWalkGuard(ParseTreeWalk& walk, uint32_t levels = 1);
    ~ParseTreeWalkGuard();
    ParseTreeWalkGuard(const ParseTreeWalkGuard&) = delete;
    ParseTreeWalkGuard& operator=(const ParseTreeWalkGuard&) = delete;

    bool entered() const { return m_entered; }
    // Leaves one of the levels still entered, if any: a walk that follows
    // a chain by a loop enters the chain's length at once and goes back up
    // it one node at a time.
    void leaveOne();

private:
    ParseTreeWalk& m_walk;
    uint32_t m_levels;
    bool m_entered;
};

// The bounds of the calling thread's stack that its guards measure
// against, looked up on the thread's first guard (or here); false when
// they are not known.
bool ParseTreeWalkStackBounds(uintptr_t& low, uintptr_t& high);
