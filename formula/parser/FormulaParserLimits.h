#pragma once
// How deeply the formula parsers may nest. They descend by recursion, and a
// report file's formula text comes from outside: past either limit a parse
// stops with 29322 "The formula is too complex. Try simplifying it."
// instead of running out of stack (ParseTreeWalkGuard measures both). Each
// expression (a parenthesis, an argument, an index, an array's items), each
// loop statement of the default syntax and each Basic statement, and each
// chained "else if" entered counts one level; operators and their chains
// are read by loops and bound by the tree's depth (FormulaTreeLimits).
// A level costs up to 2.4 KB of stack (a Basic If, whose three tree
// levels the type check walks) in the g++ sanitizer build, 1.3 KB in the
// clang one (whose formula library is built with -O1) and 0.9 KB in a
// release build (formula_stack_bench measures them). The defaults let the
// level count decide in every build on a thread stack of one megabyte. A
// host or a test may change them.
#include <cstdint>

struct FormulaParserLimits {
    uint32_t maxNesting = 250;
    uint32_t maxStackBytes = 768 * 1024;
};

const FormulaParserLimits& GetFormulaParserLimits();
// Replaces the limits in force (a limit of 0 is raised to 1) and returns
// the previous ones.
FormulaParserLimits SetFormulaParserLimits(const FormulaParserLimits& limits);
