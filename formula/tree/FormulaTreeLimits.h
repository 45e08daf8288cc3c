#pragma once
// How deep the walks over a parse tree may go. A report file holds formula
// texts that a hostile author writes, and the trees parsed from them are
// copied and walked by recursion; past the limit a walk stops with 29322
// "The formula is too complex. Try simplifying it." instead of running out
// of stack. The default leaves room for real formulas on a small thread
// stack; a host or a test may change it.
#include <cstdint>

struct FormulaTreeLimits {
    // Nodes from the root to the deepest leaf, both counted.
    uint32_t maxDepth = 2000;
};

// The limits in force, for the whole process.
const FormulaTreeLimits& GetFormulaTreeLimits();
// Replaces the limits in force (a depth of 0 is raised to 1) and returns
// the previous ones.
FormulaTreeLimits SetFormulaTreeLimits(const FormulaTreeLimits& limits);
