#pragma once
// How deep the walks over a parse tree may go. A report file holds formula
// texts that a hostile author writes, and the trees parsed from them are
// copied and walked by recursion; past either limit a walk stops with 29322
// "The formula is too complex. Try simplifying it." instead of running out
// of stack (ParseTreeWalkGuard). The parsers refuse a tree deeper than
// maxDepth as they build it. The defaults leave room for real formulas on
// a thread stack of one megabyte; a host or a test may change them.
#include <cstdint>

struct FormulaTreeLimits {
    // Nodes from the root to the deepest leaf, both counted.
    uint32_t maxDepth = 2000;
    // Stack the walks alive on a thread may use together.
    uint32_t maxStackBytes = 768 * 1024;
};

// The limits in force, for the whole process.
const FormulaTreeLimits& GetFormulaTreeLimits();
// Replaces the limits in force (a limit of 0 is raised to 1) and returns
// the previous ones.
FormulaTreeLimits SetFormulaTreeLimits(const FormulaTreeLimits& limits);
