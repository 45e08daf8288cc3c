#pragma once
// The one node type of a parsed formula. A node owns its children; a leaf
// (a constant, a name, a declared variable) has none, and the leaves that
// point to report objects take a counted hold on them: a field reference on
// its field definition, a custom-function name on its definition, an alert
// reference on its alert. Freeing a node frees its whole subtree without
// recursion, so a tree of any depth can be freed.
#include "formula/tree/FLNodeKind.h"
#include "formula/types/FLValueType.h"
#include "foundation/object/CSObject.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <memory>
#include <vector>

class RDFieldDefinitionInterface;
class RDReportAlert;
class FLParseTreeNode;

using FLNodePtr = std::unique_ptr<FLParseTreeNode>;
// Nodes pointed to, not owned: the lexer's declared variables, for one,
// belong to the tree they were put in.
using FLParseTreeNodeList = std::vector<FLParseTreeNode*>;

// Scopes of declared variables.
namespace FLScope {
constexpr uint32_t Shared = 0;
constexpr uint32_t Global = 1;
constexpr uint32_t Local = 2;
} // namespace FLScope

class FLParseTreeNode : public CSObject {
    DECLARE_DYNAMIC(FLParseTreeNode)
public:
    // An empty node: every field zero.
    FLParseTreeNode() = default;
    ~FLParseTreeNode() override;
    FLParseTreeNode(const FLParseTreeNode&) = delete;
    FLParseTreeNode& operator=(const FLParseTreeNode&) = delete;

    // Makers: each allocates a node with the given span and returns 0, or
    // 14594 "Memory full." (recorded) with `node` empty.
    // A copy of a token or leaf: kind, type, size, span, texts and value;
    // a field, custom-function or alert hold is taken anew. Children are
    // not copied (a whole subtree is copied with DeepCopyNode).
    [[nodiscard]] static uint32_t makeCopy(const FLParseTreeNode& token, FLNodePtr& node);
    [[nodiscard]] static uint32_t makeEmpty(uint32_t start, uint32_t end, FLNodePtr& node);
    // An inner node of `kind` taking the two children (either may be none).
    [[nodiscard]] static uint32_t makeInner(uint32_t kind, uint32_t start, uint32_t end, FLNodePtr first,
                                            FLNodePtr second, FLNodePtr& node);
    // Kind 94 of type currency when `currency`, else kind 3 of type number;
    // `hundredths` is the amount times 100.
    [[nodiscard]] static uint32_t makeNumber(double hundredths, bool currency, uint32_t start, uint32_t end,
                                             FLNodePtr& node);
    [[nodiscard]] static uint32_t makeBoolean(uint16_t value, uint32_t start, uint32_t end, FLNodePtr& node);
    [[nodiscard]] static uint32_t makeString(const CString& text, uint32_t start, uint32_t end, FLNodePtr& node);
    // Kind 96 (a day number) when `isDate`, else kind 97 (seconds).
    [[nodiscard]] static uint32_t makeDateOrTime(uint32_t value, bool isDate, uint32_t start, uint32_t end,
                                                 FLNodePtr& node);
    [[nodiscard]] static uint32_t makeDateTime(uint32_t date, uint32_t time, uint32_t start, uint32_t end,
                                               FLNodePtr& node);
    // Takes a hold on `field`, which must outlive the node.
    [[nodiscard]] static uint32_t makeField(RDFieldDefinitionInterface* field, uint32_t start, uint32_t end,
                                            FLNodePtr& node);
    [[nodiscard]] static uint32_t makeVariable(const CString& name, FLValueType type, uint32_t scope, uint32_t start,
                                               uint32_t end, FLNodePtr& node);
    // Takes a reference on `alert`.
    [[nodiscard]] static uint32_t makeAlertRef(RDReportAlert* alert, uint32_t start, uint32_t end, FLNodePtr& node);

    uint32_t getKind() const { return m_kind; }
    void setKind(uint32_t kind) { m_kind = kind; }
    FLValueType getValueType() const { return m_valueType; }
    void setValueType(FLValueType type) { m_valueType = type; }
    // For strings the length in characters times 2 plus 2, else 0.
    uint32_t getValueSize() const { return m_valueSize; }
    void setValueSize(uint32_t size) { m_valueSize = size; }
    uint32_t getStart() const { return m_start; }
    uint32_t getEnd() const { return m_end; }
    void setSpan(uint32_t start, uint32_t end);
    void setEnd(uint32_t end) { m_end = end; }

    // A name, or the value of a string constant.
    const CString& getText() const { return m_text; }
    void setText(const CString& text) { m_text = text; }
    // String range constants: the two bounds and the bound byte.
    const CString& getLowText() const { return m_lowText; }
    const CString& getHighText() const { return m_highText; }
    void setStringRange(const CString& low, const CString& high, uint8_t boundByte);

    // Number and currency constants (times 100); the bounds of number and
    // currency ranges as indexes 0 and 1.
    double getNumber(int index = 0) const { return m_numbers[index]; }
    void setNumber(double hundredths, int index = 0) { m_numbers[index] = hundredths; }
    uint16_t getBoolean() const { return m_boolean; }
    // Whole numbers, day numbers and seconds in word 0; a date-time as
    // words 0 (date, 0xFFFFFFFF for none) and 1 (time); whole-number, date
    // and time ranges as words 0 and 1; date-time ranges as words 0-1 (low)
    // and 2-3 (high).
    uint32_t getWord(int index = 0) const { return m_words[index]; }
    void setWord(uint32_t value, int index = 0) { m_words[index] = value; }
    // Bit 3: no lower bound; bit 2: no upper bound; bit 1: lower included;
    // bit 0: upper included.
    uint8_t getBoundByte() const { return m_boundByte; }
    void setBoundByte(uint8_t boundByte) { m_boundByte = boundByte; }

    RDFieldDefinitionInterface* getField() const { return m_field; }
    // Function names: the id (344 a user-library function with its index,
    // 345 a custom function with its definition, held).
    uint32_t getFunctionId() const { return m_functionId; }
    uint16_t getUserFunctionIndex() const { return m_userFunctionIndex; }
    RDFieldDefinitionInterface* getCustomFunction() const { return m_customFunction; }
    void setFunction(uint32_t functionId, uint16_t userFunctionIndex, RDFieldDefinitionInterface* customFunction);
    uint32_t getScope() const { return m_scope; }
    RDReportAlert* getAlert() const { return m_alert; }

    // Nodes from this one down to its deepest leaf, both counted, as the
    // walks count them: a run of statements, or the cells of a list, is
    // one level however long, since they follow it by a loop. Measured from the children whenever
    // one is put in or taken out; the node's ancestors keep what they
    // measured when they took their own children.
    uint32_t getHeight() const { return m_height; }

    FLParseTreeNode* getFirst() const { return m_first; }
    FLParseTreeNode* getSecond() const { return m_second; }
    // Replace a child; the old one is freed.
    void setFirst(FLNodePtr child);
    void setSecond(FLNodePtr child);
    // Hand a child over to the caller.
    FLNodePtr takeFirst();
    FLNodePtr takeSecond();
    void swapChildren();
    // Frees both children.
    void freeChildren();

    // Turns the node into a constant of `kind` and `type` in place: frees
    // children, holds and texts and clears the value area, keeping the span.
    void becomeConstant(uint32_t kind, FLValueType type);

private:
    // Copies the value area (and holds) of `other`, children excepted.
    void copyLeafFields(const FLParseTreeNode& other);
    void releaseHolds();
    void measureHeight();
    static uint32_t allocate(uint32_t start, uint32_t end, FLNodePtr& node);

    uint32_t m_kind = 0;
    FLValueType m_valueType = 0;
    uint32_t m_valueSize = 0;
    uint32_t m_start = 0;
    uint32_t m_end = 0;
    CString m_text;
    CString m_lowText;
    CString m_highText;
    uint8_t m_boundByte = 0;
    double m_numbers[2] = {0, 0};
    uint32_t m_words[4] = {0, 0, 0, 0};
    uint16_t m_boolean = 0;
    RDFieldDefinitionInterface* m_field = nullptr;
    uint32_t m_functionId = 0;
    uint16_t m_userFunctionIndex = 0;
    RDFieldDefinitionInterface* m_customFunction = nullptr;
    uint32_t m_scope = 0;
    RDReportAlert* m_alert = nullptr;
    uint32_t m_height = 1;
    FLParseTreeNode* m_first = nullptr;
    FLParseTreeNode* m_second = nullptr;
};

// Frees a subtree without recursion; null is allowed.
void FreeParseTree(FLParseTreeNode* node);
