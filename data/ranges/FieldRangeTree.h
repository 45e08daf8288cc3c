#pragma once
// A selection formula as a tree of field ranges: "and" and "or" nodes over
// leaves that each restrict one field (FieldRange.h). A condition that is
// no comparison of a field becomes a leaf that restricts nothing, and the
// tree then no longer expresses the formula fully. The tree is simplified,
// cut down to what the database server can do (DatabaseFieldRangeTree),
// and handed to the query engine as one selection object.
//
// A tree of mode 1 (a database tree) keeps only ranges of database and
// SQL-expression fields, since the server knows no other; a comparison of
// any other field restricts nothing there.
#include "data/ranges/FieldRange.h"
#include "platform/com/Variant.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class FLParseTreeNode;
struct IDispatch;

namespace FieldRangeNodeKind {
constexpr int32_t And = 1;
constexpr int32_t Or = 2;
constexpr int32_t Range = 3;
// A condition that cannot be a range (database trees), or an emptied node.
constexpr int32_t Unrestricted = 5;
// A condition that cannot be a range, in a general tree.
constexpr int32_t Unexpressed = 6;
// A second kind of range leaf, freed and reported like kind 3.
constexpr int32_t OtherRange = 7;
constexpr int32_t AlwaysTrue = 8;
constexpr int32_t AlwaysFalse = 9;
} // namespace FieldRangeNodeKind

struct FieldRangeNode {
    int32_t kind = 0;
    std::vector<std::unique_ptr<FieldRangeNode>> children;
    std::unique_ptr<FieldRange> range;

    bool isRangeLeaf() const
    {
        return (kind == FieldRangeNodeKind::Range || kind == FieldRangeNodeKind::OtherRange) && range;
    }
};
using FieldRangeNodePtr = std::unique_ptr<FieldRangeNode>;

// What the server can do, asked by the capability numbers of the data
// interface (3 "Can Push Down Selection", 4 "Can Push Down Or
// Selections", 5 "Can Push Down Select Is Null", ...).
class DSServerCapabilities {
public:
    virtual ~DSServerCapabilities() = default;
    // `flag` 0 or 1; a status when the server cannot be asked.
    [[nodiscard]] virtual uint32_t getServerCapability(int32_t number, uint16_t& flag) = 0;
    // Whether the report's tables and links keep the server from sorting
    // as the report does, though it can sort (tables the links do not join
    // into one query). No by default.
    [[nodiscard]] virtual uint32_t tablesPreventSorting(bool& prevent)
    {
        prevent = false;
        return 0;
    }
};

// The engine side of buildCondition: the query engine's objects for a
// tree. Made by the data interface (DBSelectionBuilder.h) or a test.
class DSSelectionFactory {
public:
    virtual ~DSSelectionFactory() = default;
    // A new selection term of `type` (1 and, 2 or, 3 field comparison, 4
    // nothing matches).
    [[nodiscard]] virtual uint32_t newSelection(int32_t type, IDispatch*& selection) = 0;
    // Adds `child` to the children of the and/or term `parent`.
    [[nodiscard]] virtual uint32_t addChild(IDispatch* parent, IDispatch* child) = 0;
    // The engine's field object for a report field, and its engine type
    // (15 date-time).
    [[nodiscard]] virtual uint32_t engineField(RDFieldDefinitionInterface* field, IDispatch*& engineField,
        int32_t& engineType) = 0;
    // Sets a comparison term's field, engine operator and values.
    [[nodiscard]] virtual uint32_t setComparison(IDispatch* selection, IDispatch* field, int32_t engineOperator,
        const VARIANT& values) = 0;
    // A range object with the given ends (VT_EMPTY: open) as a VT_DISPATCH.
    [[nodiscard]] virtual uint32_t newRange(const VARIANT& start, const VARIANT& end, bool startIncluded,
        bool endIncluded, VARIANT& range) = 0;
};

// The engine operator of a range operator (1 one of, 2 none of, 3 less,
// 4 less or equal, 5 greater, 6 greater or equal, 7 starts with one of, 8
// starts with none of, 9 like one of, 10 like none of, 11 null, 12 not
// null), and whether its values go over as single values (else as ranges;
// none for 26, 27 and codes without meaning).
int32_t EngineOperatorOf(int32_t rangeOperator);
enum class EngineValueShape { Singles, Ranges, None };
EngineValueShape EngineValueShapeOf(int32_t rangeOperator);
// A constant of a range as a VARIANT: numbers as VT_R8, texts as VT_BSTR,
// booleans as VT_BOOL, dates, times and date-times as VT_DATE (a time on
// day 0). 14594 when memory is short; 14596 for an open end or a field.
[[nodiscard]] uint32_t FieldRangeValueToVariant(const FieldRangeValue& value, VARIANT& out);

// A range written out: "{orders.a} in {2, 3}", "{orders.a} in {[1 to 5)}",
// "{orders.s} starts with "ab"", "{orders.a} is null".
std::string DescribeFieldRange(const FieldRange& range);

class FieldRangeTree {
public:
    static constexpr uint16_t GeneralMode = 0;
    static constexpr uint16_t DatabaseMode = 1;
    // Conditions nested deeper than this in "and" and "or" are taken as
    // conditions that cannot be ranges.
    static constexpr uint32_t MaxDepth = 200;

    explicit FieldRangeTree(uint16_t mode = GeneralMode) : m_mode(mode) {}
    virtual ~FieldRangeTree() = default;
    FieldRangeTree(const FieldRangeTree&) = delete;
    FieldRangeTree& operator=(const FieldRangeTree&) = delete;

    // Replaces the tree by the ranges of `root` (a selection formula's
    // parse tree; none: an empty tree), then simplifies. `expressesFully`
    // tells whether every condition became a range (a formula that is
    // always true expresses fully as the empty tree). 14594 when memory
    // is short.
    [[nodiscard]] virtual uint32_t buildFromParseTree(const FLParseTreeNode* root, bool& expressesFully);
    // Cuts the tree down to what the server can do; the base tree keeps
    // it, `reduced` false.
    [[nodiscard]] virtual uint32_t adaptToServer(DSServerCapabilities& server, bool& reduced);
    uint16_t getMode() const { return m_mode; }

    void clear() { m_root.reset(); }
    bool isEmpty() const { return !m_root; }
    // Not empty and a root of kind 9: no record can match.
    bool isAlwaysFalse() const { return m_root && m_root->kind == FieldRangeNodeKind::AlwaysFalse; }
    const FieldRangeNode* getRoot() const { return m_root.get(); }
    // Hands the root over, the tree left empty; false when there was none.
    bool detachRoot(FieldRangeNodePtr& root);
    // Adds a range leaf under "and".
    [[nodiscard]] uint32_t addRange(const FieldRange& range);
    // Combines the tree with `subtree` so that both must hold.
    [[nodiscard]] uint32_t mergeUnderAnd(FieldRangeNodePtr subtree);
    [[nodiscard]] uint32_t simplify();
    // Appends the field of every range leaf, each once, in tree order.
    void collectRangeFields(std::vector<RDFieldDefinitionInterface*>& fields) const;
    // The selection object of the tree, or none for an empty tree or a
    // root of kind 5 (nothing restricted). A root of kind 9 gives the term
    // that selects nothing, so that the engine is never left without a
    // condition for a selection no record passes. 14596 for a node of
    // another kind, 14594 when memory is short, and the factory's failures.
    [[nodiscard]] uint32_t buildCondition(DSSelectionFactory& factory, IDispatch*& condition) const;

    // The tree written out: "and(...)", "or(...)", "{field} op values",
    // "unrestricted", "true", "false"; "" for an empty tree.
    std::string describe() const;
    // Whether every record this tree lets through `other` lets through as
    // well (FieldRangeImplication.cpp): worked on the trees' shapes and on
    // the ranges of one field, it answers false wherever it cannot tell. An
    // empty tree restricts nothing.
    bool implies(const FieldRangeTree& other) const;

protected:
    FieldRangeNodePtr m_root;

private:
    uint16_t m_mode;
};

class DatabaseFieldRangeTree : public FieldRangeTree {
public:
    DatabaseFieldRangeTree() : FieldRangeTree(DatabaseMode) {}
    // Simplifies; without "Can Push Down Or Selections" drops an "or" root
    // or every "or" under an "and" root; without "Can Push Down Select Is
    // Null" takes every null test as unrestricted; simplifies again.
    // `reduced` tells whether anything was dropped.
    [[nodiscard]] uint32_t adaptToServer(DSServerCapabilities& server, bool& reduced) override;
};

// Adds `child` under the and/or `parent`, combining a range leaf with a
// leaf of the same field there (intersection under "and", union under
// "or"); a combination that is never or always true becomes a leaf of
// kind 9 or 8.
void AddFieldRangeChild(FieldRangeNode& parent, FieldRangeNodePtr child);
