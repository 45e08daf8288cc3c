// Feeds a selection formula's text (the input after its first byte, as
// UTF-8) over a report with a few fields to the field-range trees of both
// modes, cuts the database tree to a server whose capabilities the first
// byte gives, and builds the selection through a factory that counts what
// it makes. Whatever the text, the trees stay consistent: a tree no record
// passes gives a condition, an empty tree none, and every object made is
// given back.
#include "data/ranges/FieldRangeTree.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "formula/parser/FLTovrinParser.h"
#include "formula/services/FieldManagerFormulaInterface.h"
#include "foundation/errors/ErrorReporting.h"
#include "tests/fuzz/FuzzReportHost.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// Objects that count their references; every one must be gone at the end.
int g_liveObjects = 0;

// Each object starts with one reference, which belongs to whoever receives it from the factory.
// The destructor is private, so Release is the way an object ends, and g_liveObjects drops only
// then.
class Counted : public IDispatch {
public:
    Counted() { ++g_liveObjects; }
    HRESULT QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG AddRef() override { return ++m_references; }
    ULONG Release() override
    {
        // The new count is kept in a local because the object, and m_references with it, is gone
        // after delete this.
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }
    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

private:
    virtual ~Counted() { --g_liveObjects; }
    ULONG m_references = 1;
};

// Every object handed out carries a single reference that passes to the caller, and the factory
// keeps no pointer of its own. Whatever is still alive after a build was therefore not released by
// the code that asked for it.
class CountingFactory : public DSSelectionFactory {
public:
    uint32_t newSelection(int32_t, IDispatch*& selection) override
    {
        selection = new Counted;
        return 0;
    }
    uint32_t addChild(IDispatch*, IDispatch* child) override
    {
        // The pair leaves the count as it was but touches the child, so the child must still be
        // alive here. The parent takes no reference, and the caller still has to release its own.
        child->AddRef();
        child->Release();
        return 0;
    }
    uint32_t engineField(RDFieldDefinitionInterface*, IDispatch*& field, int32_t& type) override
    {
        field = new Counted;
        type = 15;
        return 0;
    }
    uint32_t setComparison(IDispatch*, IDispatch*, int32_t op, const VARIANT&) override
    {
        // Operators 1 to 12 succeed; 0 or 13 gives a non-zero status. A build that stops on it
        // must still release what it made so far.
        return op >= 1 && op <= 12 ? 0 : 14596;
    }
    uint32_t newRange(const VARIANT&, const VARIANT&, bool, bool, VARIANT& range) override
    {
        // The variant holds the new object's only reference, so clearing the variant is what frees
        // it.
        range.vt = VT_DISPATCH;
        range.pdispVal = new Counted;
        return 0;
    }
};

class FlagServer : public DSServerCapabilities {
public:
    explicit FlagServer(uint8_t flags) : m_flags(flags) {}
    uint32_t getServerCapability(int32_t number, uint16_t& flag) override
    {
        // The capability number picks a bit modulo 8, so numbers eight apart get the same answer.
        // With flags 0x05, numbers 0, 2, 8 and 10 are supported and 1 and 3 are not.
        flag = (m_flags >> (number % 8)) & 1;
        return 0;
    }

private:
    uint8_t m_flags;
};

// The tree is cut to the server first, so describing it, collecting its fields and building the
// condition all work on the reduced form.
void checkTree(FieldRangeTree& tree, uint8_t flags)
{
    FlagServer server(flags);
    bool reduced = false;
    if (tree.adaptToServer(server, reduced) != 0)
        __builtin_trap();
    (void)tree.describe();
    std::vector<RDFieldDefinitionInterface*> fields;
    tree.collectRangeFields(fields);
    CountingFactory factory;
    IDispatch* condition = nullptr;
    const uint32_t status = tree.buildCondition(factory, condition);
    // A missing condition counts as wrong only when the build succeeded; a failed build may leave
    // it null.
    if (status == 0 && tree.isAlwaysFalse() && !condition)
        __builtin_trap();
    if (tree.isEmpty() && condition)
        __builtin_trap();
    // This reference has to go before the live count is checked, or a correct build would trap.
    if (condition)
        condition->Release();
    ClearCurrentError();
    if (g_liveObjects != 0)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    fuzzhost::startHost();
    // Built on the first non-empty input and reused by all later ones, so nothing below may change
    // its fields.
    static std::unique_ptr<RDReportDocument> document = [] {
        auto made = fuzzhost::documentWithFields();
        auto* fields = static_cast<RDFieldManager*>(made->getReportDefinition()->getFieldManager());
        const struct {
            const char16_t* name;
            int32_t type;
        } columns[] = {{u"a", 6}, {u"b", 6}, {u"s", 11}, {u"d", 9}, {u"t", 10}, {u"dt", 15}, {u"f", 8}};
        for (const auto& column : columns) {
            auto* field = new RDDatabaseFieldDefinition(fields, u"orders", column.name, column.type);
            // After a successful add the field is left to the manager; a refused one is still
            // owned here and is deleted.
            if (fields->addField(field))
                field->addHold();
            else
                delete field;
        }
        return made;
    }();
    const RDFieldManagerInterface* fields = document->getReportDefinition()->getFieldManager();
    FieldManagerFormulaInterface environment(fields);
    FLFormulaParser parser(&environment);
    if (!parser.init())
        return 0;
    // The size is at least 1 here, so a one-byte input gives an empty text rather than a wrapped
    // length.
    const CString text = CString::FromUtf8(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    FLNodePtr parsed;
    // Bit 0 of the first byte serves twice: it is passed to the parser here and also answers
    // capabilities 0, 8, 16 and so on in checkTree.
    if (parser.parseText(text, data[0] & 1, nullptr, parsed) != 0 || !parsed) {
        ClearCurrentError();
        return 0;
    }
    for (const uint16_t mode : {FieldRangeTree::GeneralMode, FieldRangeTree::DatabaseMode}) {
        std::unique_ptr<FieldRangeTree> tree = mode == FieldRangeTree::DatabaseMode
            ? std::make_unique<DatabaseFieldRangeTree>()
            : std::make_unique<FieldRangeTree>();
        bool fully = false;
        // Both modes read the same parse tree, which parsed keeps alive. A text one mode refuses
        // is a valid outcome, so its error is cleared and the other mode still runs.
        if (tree->buildFromParseTree(parsed.get(), fully) != 0) {
            ClearCurrentError();
            continue;
        }
        checkTree(*tree, data[0]);
    }
    return 0;
}
