#pragma once
// Deduces an upper bound of the length of every string a checked tree can
// produce, so that a formula with a string result can be stored like a
// string field of that length. The walk runs over the encoded tree,
// children first, with fixed rules per node kind and per built-in
// function, and follows the sizes of string variables through the
// formula's assignments: inside a loop anything but a constant makes a
// variable unbounded, inside a branch a variable keeps the larger size.
// Statement sequences are relinked first, as the encoder does, so a run of
// statements of any length is walked in a loop.
// Sizes are as StringSizes.h gives them.
#include "formula/tree/ParseTreeWalkGuard.h"
#include "foundation/object/CSObject.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

class FLFormulaInterface;
class FLFormulaVariable;
class FLFormulaVariableSet;
class FLParseTreeNode;
class FLStringSizeSources;
class RDFieldDefinitionInterface;

class FLDeducer : public CSObject {
    DECLARE_DYNAMIC(FLDeducer)
public:
    // `sources` (none: the defaults, which know nothing) must outlive the
    // deducer.
    explicit FLDeducer(FLStringSizeSources* sources = nullptr);
    ~FLDeducer() override;
    FLDeducer(const FLDeducer&) = delete;
    FLDeducer& operator=(const FLDeducer&) = delete;

    // Gives every string node (type 7 or 21) of the tree at `root` of
    // `formula` its size. `variables` (none allowed) are the formula's
    // variables: string ones start at 2 when local, unbounded otherwise.
    // `parameterSizes` (none allowed), when the formula is a custom
    // function called from another formula, are the sizes of that call's
    // arguments, which its string parameters take. Returns 0, or the first
    // error, recorded at its node: 29238 for a node or variable it cannot
    // size, 29322 past the tree limits, 14594 without memory. After it the
    // root's size is at least getFunctionResultSize().
    [[nodiscard]] uint32_t deduce(FLFormulaInterface* environment, RDFieldDefinitionInterface* formula,
                                  const FLFormulaVariableSet* variables, FLParseTreeNode* root,
                                  const std::vector<uint32_t>* parameterSizes);

    // The largest size given to the custom function's own name.
    uint32_t getFunctionResultSize() const { return m_functionResultSize; }

private:
    FLDeducer(FLStringSizeSources* sources, uint32_t nesting);

    uint32_t walk(FLParseTreeNode& node);
    uint32_t walkChildren(FLParseTreeNode& node);
    uint32_t walkChain(FLParseTreeNode& node);
    uint32_t walkSequence(FLParseTreeNode& node);
    uint32_t walkList(FLParseTreeNode& node);
    uint32_t walkFunctionDef(FLParseTreeNode& node);
    // The size of a node whose children are sized, by its kind.
    uint32_t sizeNode(FLParseTreeNode& node);
    uint32_t sizeVariable(FLParseTreeNode& node);
    uint32_t sizeAssignment(FLParseTreeNode& node, bool element);
    uint32_t sizeSubscript(FLParseTreeNode& node);
    uint32_t sizeCall(FLParseTreeNode& node);
    uint32_t sizeBuiltInCall(FLParseTreeNode& node, uint32_t functionId, std::vector<FLParseTreeNode*>& arguments);
    uint32_t sizeUserFunctionCall(FLParseTreeNode& node, const std::vector<FLParseTreeNode*>& arguments);
    uint32_t sizeCustomFunctionCall(FLParseTreeNode& node, const std::vector<FLParseTreeNode*>& arguments);

    // The variable `node` names and its size so far; 29238 when it has none.
    uint32_t findVariableSize(FLParseTreeNode& node, FLFormulaVariable*& variable, uint32_t& size);
    bool isOwnName(const FLFormulaVariable* variable) const;
    // Records `id` at `node` unless an error was already recorded, and
    // returns the first error.
    uint32_t fail(uint32_t id, const FLParseTreeNode& node);

    FLStringSizeSources& m_sources;
    // Custom functions sized inside custom functions, for the depth limit.
    uint32_t m_nesting = 0;
    FLFormulaInterface* m_environment = nullptr;
    RDFieldDefinitionInterface* m_formula = nullptr;
    uint32_t m_error = 0;
    ParseTreeWalk m_walk;
    std::unordered_map<const FLFormulaVariable*, uint32_t> m_variableSizes;
    uint16_t m_loopDepth = 0;
    uint16_t m_branchDepth = 0;
    uint32_t m_functionResultSize = 0;
    const std::vector<uint32_t>* m_parameterSizes = nullptr;
};
