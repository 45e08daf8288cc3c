#pragma once
// How deeply the formula parsers may nest. They descend by recursion, and a
// report file's formula text comes from outside: past either limit a parse
// stops with 29322 "The formula is too complex. Try simplifying it."
// instead of running out of stack (ParseTreeWalkGuard measures both). Each
// expression (a parenthesis, an argument, an index, an array's items), each
// loop statement of the default syntax and each Basic statement, and each
// chained "else if" entered counts one level; operators and their chains
// are read by loops and bound by the tree's depth (FormulaTreeLimits).
// A level costs about 1 KB of stack in the instrumented build (a Basic If
// 2 KB) and far less in a release one; the walks of the tree it makes take
// up to 2.3 KB more. The defaults let the level count decide in both builds
// on a thread stack of one megabyte. A host or a test may change them.
#include <cstdint>

struct FormulaParserLimits {
    uint32_t maxNesting = 250;
    uint32_t maxStackBytes = 768 * 1024;
};

const FormulaParserLimits& GetFormulaParserLimits();
// Replaces the limits in force (a limit of 0 is raised to 1) and returns
// the previous ones.
FormulaParserLimits SetFormulaParserLimits(const FormulaParserLimits& limits);
