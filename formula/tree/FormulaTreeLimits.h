#pragma once
// How deep the walks over a parse tree may go. A report file holds formula
// texts that a hostile author writes, and the trees parsed from them are
// copied and walked by recursion; past either limit a walk stops with 29322
// "The formula is too complex. Try simplifying it." instead of running out
// of stack (ParseTreeWalkGuard). The parsers refuse a tree deeper than
// maxDepth as they build it. The defaults leave room for real formulas on
// a thread stack of one megabyte; a host or a test may change them.
//
// The levels and the stack a walk has used depend on the build only through
// the size of its frames, which a compiler or an instrumentation may make
// several times larger: stackReserveBytes bounds what is left of the
// thread's own stack instead, whatever the build and however deep the
// thread already was when the walk began.
#include <cstdint>

struct FormulaTreeLimits {
    // Nodes from the root to the deepest leaf, both counted.
    uint32_t maxDepth = 2000;
    // Stack the walks alive on a thread may use together.
    uint32_t maxStackBytes = 768 * 1024;
    // Stack every guard leaves free below itself on its thread, for the
    // frames of one level, the calls a level makes that no guard counts,
    // and the report of the refusal; applies to the parsers' guards too.
    uint32_t stackReserveBytes = 64 * 1024;
};

// The limits in force, for the whole process.
const FormulaTreeLimits& GetFormulaTreeLimits();
// Replaces the limits in force (a depth or stack limit of 0 is raised to 1;
// a reserve may be 0) and returns the previous ones.
FormulaTreeLimits SetFormulaTreeLimits(const FormulaTreeLimits& limits);
