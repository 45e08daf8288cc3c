#pragma once
// Turns a checked parse tree into the byte code that the interpreter runs
// (FLOpcode.h). The tree is emitted twice through the same code: once to
// measure, then into a block of exactly that size, so jumps are patched
// in place and nothing is reallocated. Loops and their exits keep the
// value stack balanced: a `for` loop holds three values (counter, end,
// step) for its whole run, and every jump out of it pops them first.
#include "formula/tree/ParseTreeWalkGuard.h"
#include "foundation/object/CSObject.h"

#include <cstdint>
#include <vector>

class FLCodeBlock;
class FLCodeWriter;
class FLFormulaInterface;
class FLParseTreeNode;
class RDFieldDefinitionInterface;

class FLEncoder : public CSObject {
    DECLARE_DYNAMIC(FLEncoder)
public:
    // The variable manager of `environment` (none allowed: a formula
    // without variables) finds the variables that variable nodes name, by
    // name and scope, and local ones by the formula that owns them; it
    // must outlive the encoder.
    explicit FLEncoder(FLFormulaInterface* environment);
    ~FLEncoder() override;
    FLEncoder(const FLEncoder&) = delete;
    FLEncoder& operator=(const FLEncoder&) = delete;

    // Encodes the tree at `root` of `formula` (none allowed) into `code`:
    // 0 with the block handed over, or the first error id (recorded at its
    // node) with `code` empty. An empty tree gives 0 and an empty block.
    // Statement sequences of the tree are relinked first (SequenceRelinking.h).
    // Errors: 29301 for a node kind or operand type no instruction is
    // written for or a variable the manager does not have, 29302/29303 for an exit of a while or Do loop outside
    // one, 29304 for an exit of a `for` loop outside one, 29322 for a tree
    // deeper than the tree limits, 14594 without memory.
    [[nodiscard]] uint32_t encode(RDFieldDefinitionInterface* formula, FLParseTreeNode* root, FLCodeBlock& code);

private:
    // A `while` or `do` loop that `exit while` (Exit Do) may leave: its
    // pending exit jumps and the `for` loops opened inside it so far.
    struct LoopContext {
        std::vector<uint32_t> exits;
        uint32_t forLoops = 0;
    };
    struct ForContext {
        std::vector<uint32_t> exits;
    };

    uint32_t emitTree(FLCodeWriter& writer, FLParseTreeNode& root);
    uint32_t emit(const FLParseTreeNode* node, const FLParseTreeNode& parent);
    // The child of a child of `parent`, the node between counted as a
    // level of the walk.
    uint32_t emitGrandchild(const FLParseTreeNode* node, const FLParseTreeNode& parent);
    uint32_t emitNode(const FLParseTreeNode& node);
    uint32_t emitLeaf(const FLParseTreeNode& node);
    uint32_t emitSpecial(const FLParseTreeNode& node);
    uint32_t emitSequence(const FLParseTreeNode& node);
    uint32_t emitList(const FLParseTreeNode& node);
    // A statement whose value nobody reads: emitted and popped, and a bare
    // variable not emitted at all.
    uint32_t emitDiscarded(const FLParseTreeNode* statement, const FLParseTreeNode& parent);
    uint32_t emitIf(const FLParseTreeNode& node);
    uint32_t emitLogical(const FLParseTreeNode& node);
    uint32_t emitWhile(const FLParseTreeNode& node);
    uint32_t emitDoWhile(const FLParseTreeNode& node);
    uint32_t emitFor(const FLParseTreeNode& node);
    uint32_t emitExit(const FLParseTreeNode& node);
    uint32_t emitFunctionDef(const FLParseTreeNode& node);
    uint32_t emitStore(const FLParseTreeNode& node);
    uint32_t emitCall(const FLParseTreeNode& node);
    uint32_t emitArray(const FLParseTreeNode& node);
    uint32_t emitRange(const FLParseTreeNode& node, uint8_t flags, bool lower, bool upper);
    uint32_t emitSubscript(const FLParseTreeNode& node);
    uint32_t emitOperator(const FLParseTreeNode& node);

    // An instruction with one variable operand, the variable found for
    // `variable` (a declared-variable node, or a value node over one).
    uint32_t emitWithVariable(uint8_t opcode, const FLParseTreeNode& span, const FLParseTreeNode* variable);
    uint32_t findVariable(const FLParseTreeNode* node, const FLParseTreeNode& at, const void*& variable);
    // Pops `count` values, in as many instructions as the u8 count needs
    // (always at least one).
    void emitPopN(uint32_t count, const FLParseTreeNode& span);
    void emitPushTrue(const FLParseTreeNode& span);
    // A jump whose target is patched later: the offset of its target word.
    uint32_t emitForwardJump(uint8_t opcode, const FLParseTreeNode& span);
    void emitJumpTo(uint8_t opcode, const FLParseTreeNode& span, uint32_t target);
    void patchToHere(uint32_t targetWord);
    void patchAllToHere(const std::vector<uint32_t>& targetWords);
    uint32_t here() const;

    // Records `id` at `node` unless an error was already recorded, and
    // returns the first error.
    uint32_t fail(uint32_t id, const FLParseTreeNode& node);

    FLFormulaInterface* m_environment;
    RDFieldDefinitionInterface* m_formula = nullptr;
    uint32_t m_error = 0;
    ParseTreeWalk m_walk;
    FLCodeWriter* m_writer = nullptr;
    std::vector<LoopContext> m_loopContexts;
    std::vector<ForContext> m_forContexts;
    uint32_t m_forDepth = 0;
    uint32_t m_functionDepth = 0;
    std::vector<uint32_t> m_functionExits;
};
