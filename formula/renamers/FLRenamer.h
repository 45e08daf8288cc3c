#pragma once
// The renamers: when a custom function, an alert or the alias of a grid
// group is renamed, every formula that names it is rewritten through its
// parse tree. Only the places where the old name is used in the sense that
// matters (a call of the function, the name argument of an alert function,
// the alias argument of the grid function) get the new text; comments,
// layout and other uses of the same word stay as written.
//
// Use: make a renamer, initParser, addFormula for each formula to rewrite,
// rename once, delete it. Own virtual operations, in this order: the
// destructor, rename, renameOne.
#include "formula/renamers/FormulaTextSplice.h"
#include "formula/tree/FLParseTreeNode.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class FLFormulaInterface;
class FLFormulaParser;
class RDFieldDefinitionInterface;

class FLRenamer {
public:
    // Releases the hold on every formula added.
    virtual ~FLRenamer();
    FLRenamer(const FLRenamer&) = delete;
    FLRenamer& operator=(const FLRenamer&) = delete;

    // Orders the formulas so that each comes before the formulas it refers
    // to (rewriting one drops the compiled form of those that refer to it,
    // and only compiled formulas are rewritten), then rewrites each.
    virtual void rename();
    // Rewrites the current formula.
    virtual void renameOne() = 0;

    // Makes the parser over the environment; false when it cannot be made.
    bool initParser();
    // Appends `formula` and holds it, compiling it first when it is not
    // compiled; a formula listed already is not added again (a formula that fails to compile stays, and is left alone);
    // 14594 "Memory full." when the list cannot grow.
    [[nodiscard]] uint32_t addFormula(RDFieldDefinitionInterface* formula);

    // A string literal of both syntaxes: `text` in double quotes, each
    // double quote in it doubled.
    static CString quoteString(const CString& text);

    const CString& getOldName() const { return m_oldName; }
    const CString& getReplacement() const { return m_replacement; }

protected:
    FLRenamer(const CString& oldName, const CString& replacement, FLFormulaInterface* environment);

    RDFieldDefinitionInterface* getCurrentFormula() const { return m_current; }
    // The current formula's tree; none when it does not parse.
    FLNodePtr parseCurrent();
    // Walks `tree` (the current formula's), letting `find` add the ranges
    // of each node to rewrite, then puts the new texts in and stores the
    // result with the formula's syntax when it differs. Nothing changes
    // when the walk runs out of memory.
    using RangeFinder = std::function<void(const FLParseTreeNode& node, std::vector<FLTextReplacement>& ranges)>;
    void spliceFound(const FLNodePtr& tree, const RangeFinder& find);
    // A replacement of the node's whole span by the replacement text.
    FLTextReplacement replacing(const FLParseTreeNode& node) const;
    // The string constant that is the first argument of a call of one of
    // the functions [firstId, lastId] when it equals the old name (without
    // regard to case); none otherwise.
    const FLParseTreeNode* nameArgument(const FLParseTreeNode& call, uint32_t firstId, uint32_t lastId) const;

private:
    void orderFormulas();

    std::unique_ptr<FLFormulaParser> m_parser;
    CString m_oldName;
    CString m_replacement;
    FLFormulaInterface* m_environment;
    std::vector<RDFieldDefinitionInterface*> m_formulas;
    RDFieldDefinitionInterface* m_current = nullptr;
};
