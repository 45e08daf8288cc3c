#pragma once
// How deeply the formula parsers may nest. They descend by recursion, and a
// report file's formula text comes from outside: past either limit a parse
// stops with 29322 "The formula is too complex. Try simplifying it."
// instead of running out of stack. Each expression, prefix operator,
// statement and chained "else if" entered counts one level; the stack the
// parse has used is measured too, since a level costs much more stack in
// an instrumented build than in a release one. The defaults leave room for
// real formulas on a thread stack of one megabyte. A host or a test may
// change them.
#include <cstdint>

struct FormulaParserLimits {
    uint32_t maxNesting = 2000;
    uint32_t maxStackBytes = 384 * 1024;
};

const FormulaParserLimits& GetFormulaParserLimits();
// Replaces the limits in force (a limit of 0 is raised to 1) and returns
// the previous ones.
FormulaParserLimits SetFormulaParserLimits(const FormulaParserLimits& limits);
