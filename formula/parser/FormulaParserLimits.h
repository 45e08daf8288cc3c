#pragma once
// How deeply the formula parsers may nest. They descend by recursion, and a
// report file's formula text comes from outside: past the limit a parse
// stops with 29322 "The formula is too complex. Try simplifying it."
// instead of running out of stack. Each expression, each prefix operator
// and each statement entered counts one level; the default leaves room for
// real formulas on a small thread stack. A host or a test may change it.
#include <cstdint>

struct FormulaParserLimits {
    uint32_t maxNesting = 600;
};

const FormulaParserLimits& GetFormulaParserLimits();
// Replaces the limits in force (a nesting of 0 is raised to 1) and returns
// the previous ones.
FormulaParserLimits SetFormulaParserLimits(const FormulaParserLimits& limits);
