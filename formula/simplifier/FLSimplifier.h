#pragma once
// Rewrites a checked parse tree before it is encoded. Every subtree whose
// value cannot change while the formula runs (constants, operators over
// them, calls of functions without side effects, fields whose values are
// fixed for the evaluation) is encoded and run on an evaluator over the
// environment, so that folding has exactly the run-time semantics, and is
// replaced by constants of its value. Then a formula that only assigns its
// result variable becomes the assigned value, and branches and loops that
// constant conditions make dead are removed (a select on a constant keeps
// only the matching case).
//
// A subtree whose evaluation fails is tried once more part by part, so
// that `1 / 0` alone compiles (and fails when it runs) while `(1 / 0) + 2`
// does not compile: the division then fails as a part of its own.
//
// Every walk keeps its own stack, so trees of any depth and statement runs
// of any length are simplified without recursion.
#include "foundation/object/CSObject.h"
#include "formula/tree/FLParseTreeNode.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

class FLEncoder;
class FLFormulaInterface;
class NodeSlot;
class RDFieldDefinitionInterface;

// What the caller allows the simplifier to fold.
struct FLSimplifyFlags {
    // Parameter fields stay as they are: the formula recompiles for a
    // parameter's new options and must not keep the old value.
    bool noParameterFolding = false;
    // Calls of the clock and print-date functions, the date ranges that
    // count from today and custom functions may be folded.
    bool foldTimeDependent = true;
    // The formula's read-before-printing flag, handed to the environment's
    // canFoldParameters and canFoldReadTimeFields.
    bool readBeforePrinting = false;
};

class FLSimplifier : public CSObject {
    DECLARE_DYNAMIC(FLSimplifier)
public:
    // `environment` (none allowed: no field folds, and folded code reads
    // no report) answers the field tests and the case setting and is what
    // folded code runs against; `encoder` turns subtrees into code. Both
    // must outlive the simplifier.
    FLSimplifier(FLFormulaInterface* environment, FLEncoder* encoder);
    ~FLSimplifier() override;
    FLSimplifier(const FLSimplifier&) = delete;
    FLSimplifier& operator=(const FLSimplifier&) = delete;

    // Simplifies the checked tree in `root` of `formula` (none allowed) in
    // place; an empty tree is left empty. 0, or the first error, recorded
    // as the thread's current formula error: the evaluation error of a
    // part that fails on its own (at the failing operation), 14596 for a
    // value no constant can hold, 14594 without memory. On failure the
    // tree is whole but may be partly simplified.
    [[nodiscard]] uint32_t simplify(RDFieldDefinitionInterface* formula, const FLSimplifyFlags& flags,
                                    FLNodePtr& root);

private:
    // What the walks know of a node before folding: whether it could be
    // folded with every field test allowed, and whether it reads a field
    // (then it folds only on the first try).
    struct Foldability {
        bool foldable = false;
        bool readsField = false;
    };
    // How an attempt to fold ended.
    enum class FoldResult { Folded, Kept, EvaluationFailed, Failed };

    // Constant folding (FLSimplifier.cpp).
    bool simplifyNodes(FLNodePtr& root);
    // Fills m_foldability for every node of the subtree, children first.
    void analyse(FLParseTreeNode* subtree);
    Foldability analyseNode(const FLParseTreeNode& node) const;
    Foldability foldabilityOf(const FLParseTreeNode* node) const;
    bool isFieldFoldable(const FLParseTreeNode& field) const;
    bool isFoldable(const FLParseTreeNode& node, bool firstTry) const;
    bool needsNoWork(const FLParseTreeNode* node, bool firstTry) const;
    // Encodes and runs the node in `slot` and puts constants of its value
    // (of each item's value, for a list) in place; `status` is the error
    // of a failed evaluation.
    FoldResult fold(NodeSlot slot, uint32_t& status);
    bool makeEvaluator();

    // The rewrites after folding (DeadCodeFolding.cpp).
    void rewriteLocalResult(FLNodePtr& root);
    bool removeDeadCode(FLNodePtr& root);
    bool foldDeadNode(NodeSlot slot);
    bool foldFor(NodeSlot slot);
    // A select whose first case compares a constant selector with
    // constants: reduced to the statements of the case that matches.
    bool foldSelect(NodeSlot slot);
    bool becomeTrue(NodeSlot slot);

    // Records `id` as the call's error at `node` (no span for none) unless
    // one is recorded; always false.
    bool fail(uint32_t id, const FLParseTreeNode* node);

    FLFormulaInterface* m_environment;
    FLEncoder* m_encoder;
    RDFieldDefinitionInterface* m_formula = nullptr;
    FLSimplifyFlags m_flags;
    uint32_t m_error = 0;
    std::unordered_map<const FLParseTreeNode*, Foldability> m_foldability;
    class FoldingContext;
    std::unique_ptr<FoldingContext> m_folding;
};
