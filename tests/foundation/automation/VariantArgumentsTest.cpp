// The arguments that name a field definition, and the advice of a
// property-change sink.
#include "foundation/automation/VariantHelpers.h"

#include "foundation/automation/CSProxy.h"
#include "foundation/automation/CSObjectWithProxy.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/ConnectionPoints.h"
#include "platform/com/IPropertyNotifySink.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/foundation/automation/AutomationTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// A proxy that serves IDispatch from its own nested part, so that a model in these tests can be
// passed around as an automation object.
class ModelProxy final : public CSProxy {
public:
    using CSProxy::CSProxy;

protected:
    void* GetInterfaceHook(REFIID iid) override
    {
        // Answered here because the part belongs to this class; other interfaces are left to the
        // base class.
        if (iid == IID_IDispatch)
            return static_cast<IDispatch*>(&m_xDispatch);
        return CSProxy::GetInterfaceHook(iid);
    }

private:
    // Adds nothing to IDispatch and merely gives the dual part an interface type to implement.
    struct IPlain : IDispatch {};
    struct XDispatch final : CSDualPart<ModelProxy, IPlain> {
        using CSDualPart::CSDualPart;
    };
    XDispatch m_xDispatch{this};
};

class Model : public CSObjectWithProxy {
    DECLARE_DYNAMIC(Model)
public:
    CSDoc* getDocument() const override { return nullptr; }
    // Made on the heap because a proxy can outlive its model, as the orphan case below requires.
    CSProxy* createProxy() override { return new ModelProxy(this); }
};
IMPLEMENT_DYNAMIC(Model, CSObjectWithProxy)

// The field definitions of the test: their own run-time class.
class FieldModel final : public Model {
    // A run-time class of its own is what lets the resolution tell a field definition from a plain
    // Model, which has a proxy too.
    DECLARE_DYNAMIC(FieldModel)
public:
    explicit FieldModel(const char* name) : name(name) {}
    std::string name;
};
IMPLEMENT_DYNAMIC(FieldModel, Model)

// A report document as the resolution sees it: formula texts and the
// fields they refer to, in order.
class FakeDocument final : public CSFieldDefinitionFinder {
public:
    // Returns 0 both when a field is found and when there is none, so a caller has to look at
    // `field` as well as at the status.
    uint32_t findFirstField(const CString& formulaText, CSObjectWithProxy*& field) override
    {
        field = nullptr;
        // Recorded before the failure check, so a search that fails is still counted.
        searched.push_back(formulaText);
        if (failure)
            return failure;
        auto found = references.find(formulaText.str());
        // An unknown text and a known formula without fields end alike, with a null field. The
        // tests use "not a known formula" for the first and "1 + 2" for the second.
        if (found != references.end() && !found->second.empty())
            field = found->second.front();
        return 0;
    }
    const CRuntimeClass* getFieldDefinitionClass() const override { return RUNTIME_CLASS(FieldModel); }

    std::map<std::u16string, std::vector<CSObjectWithProxy*>> references;
    std::vector<CString> searched;
    uint32_t failure = 0;
};

// Builds a borrowed object argument: no reference is added, so the result must not be cleared and
// the object must outlive it. IDispatch derives from IUnknown and the variant's pointers share
// storage, so punkVal serves both types.
VARIANT object(VARTYPE type, IUnknown* unknown)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = type;
    value.punkVal = unknown;
    return value;
}

// Holds a BSTR argument for the length of a scope; the string is allocated in the constructor and
// freed by VariantClear.
struct OwnedText {
    explicit OwnedText(const char16_t* text)
    {
        value.vt = VT_BSTR;
        value.bstrVal = SysAllocString(text);
    }
    ~OwnedText() { VariantClear(&value); }
    VARIANT value{};
};

class FieldArgumentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: m_amount comes first, so it is the field this formula must resolve
        // to, although the text refers to m_tax as well.
        m_document.references[u"{Orders.Amount} + {Orders.Tax}"] = {&m_amount, &m_tax};
        m_document.references[u"{Orders.Tax}"] = {&m_tax};
        m_document.references[u"1 + 2"] = {};
    }

    // Nothing obtained here is released by the tests. The orphan case passes TRUE instead and ends
    // with a matching Release.
    IDispatch* dispatchOf(Model& model) { return model.getProxyDispatch(FALSE); }

    struct Result {
        bool resolved;
        CSObjectWithProxy* field;
        int16_t foundByName;
    };
    Result resolve(const VARIANT& argument)
    {
        // The outputs start at values that no expected result contains, the document's address and
        // -1, so a resolution that leaves one unwritten fails the comparison.
        Result result{false, reinterpret_cast<CSObjectWithProxy*>(&m_document), -1};
        result.resolved = ResolveFieldDefinitionArgument(m_document, argument, result.field, result.foundByName);
        return result;
    }

    TestModule m_module;
    FakeDocument m_document;
    FieldModel m_amount{"Amount"};
    FieldModel m_tax{"Tax"};
    Model m_section;
};

TEST_F(FieldArgumentTest, ObjectsGiveTheirModelObject)
{
    automation_test::TestSink foreign;
    auto orphanModel = std::make_unique<FieldModel>("Gone");
    // This reference keeps the proxy alive when the model is destroyed on the next line, leaving a
    // dispatch object with no model behind it.
    IDispatch* orphan = orphanModel->getProxyDispatch(TRUE);
    orphanModel.reset();
    struct Case {
        const char* name;
        VARIANT argument;
        bool resolved;
        CSObjectWithProxy* field;
    };
    // A model object of the wrong class is not resolved, yet it still comes back in `field`, as
    // the m_section case shows. A non-null field therefore does not mean success; `resolved`
    // decides.
    const Case cases[] = {
        {"a field's dispatch", object(VT_DISPATCH, dispatchOf(m_amount)), true, &m_amount},
        {"a field as unknown", object(VT_UNKNOWN, dispatchOf(m_tax)), true, &m_tax},
        {"another model object", object(VT_DISPATCH, dispatchOf(m_section)), false, &m_section},
        {"an orphan", object(VT_DISPATCH, orphan), false, nullptr},
        {"another component", object(VT_UNKNOWN, &foreign), false, nullptr},
        {"no object", object(VT_DISPATCH, nullptr), false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result result = resolve(c.argument);
        EXPECT_EQ(result.resolved, c.resolved);
        EXPECT_EQ(result.field, c.field);
        // Zero also for the two objects that do resolve, since the flag reports a match by text.
        EXPECT_EQ(result.foundByName, 0);
    }
    // Object arguments are settled without a formula search, whether they resolve or not.
    EXPECT_TRUE(m_document.searched.empty());
    orphan->Release();
}

TEST_F(FieldArgumentTest, TextsGiveTheFirstFieldTheyReferTo)
{
    struct Case {
        const char16_t* formula;
        bool resolved;
        CSObjectWithProxy* field;
        int16_t foundByName;
    };
    const Case cases[] = {
        {u"{Orders.Amount} + {Orders.Tax}", true, &m_amount, 1},
        {u"{Orders.Tax}", true, &m_tax, 1},
        {u"1 + 2", false, nullptr, 0},
        {u"not a known formula", false, nullptr, 0},
    };
    for (const Case& c : cases) {
        // Copies each UTF-16 unit into one char, which is enough for the ASCII formulas of this
        // table.
        SCOPED_TRACE(std::string(c.formula, c.formula + std::char_traits<char16_t>::length(c.formula)));
        OwnedText text(c.formula);
        const Result result = resolve(text.value);
        EXPECT_EQ(result.resolved, c.resolved);
        EXPECT_EQ(result.field, c.field);
        EXPECT_EQ(result.foundByName, c.foundByName);
        EXPECT_EQ(m_document.searched.back(), c.formula);
    }
    OwnedText byReference(u"{Orders.Tax}");
    VARIANT reference;
    VariantInit(&reference);
    reference.vt = VT_BSTR | VT_BYREF;
    // Points at the string inside `byReference`, which remains its owner, so `reference` is not
    // cleared.
    reference.pbstrVal = &byReference.value.bstrVal;
    EXPECT_EQ(resolve(reference).field, &m_tax);
}

TEST_F(FieldArgumentTest, AFailingSearchOrAnotherTypeResolvesNothing)
{
    // The text is one that would resolve to m_tax, so only the reported failure can make this
    // resolution fail.
    m_document.failure = Status::MemoryFull;
    OwnedText text(u"{Orders.Tax}");
    Result result = resolve(text.value);
    EXPECT_FALSE(result.resolved);
    EXPECT_EQ(result.foundByName, 0);
    // Switched off again, so that the number below is turned down for its type and not for a
    // failing document.
    m_document.failure = 0;
    VARIANT number;
    VariantInit(&number);
    number.vt = VT_I4;
    number.lVal = 3;
    result = resolve(number);
    EXPECT_FALSE(result.resolved);
    EXPECT_EQ(result.field, nullptr);
    EXPECT_EQ(result.foundByName, 0);
    // The one search is that of the failing text; the I4 argument never reached the document.
    EXPECT_EQ(m_document.searched.size(), 1u);
}

// ---- property-change sinks ----

// A connection point that records what it is asked and answers as told.
class FakePoint final : public IConnectionPoint {
public:
    // Answers no interface at all, so code under test has to use the pointer that
    // FindConnectionPoint gave it.
    HRESULT QueryInterface(REFIID, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // Only counts and deletes nothing, since the point is a member of FakeSource. The count starts
    // at 0, so balanced use ends at 0.
    ULONG AddRef() override { return ++references; }
    ULONG Release() override { return --references; }
    HRESULT GetConnectionInterface(IID* iid) override
    {
        *iid = IID_IPropertyNotifySink;
        return S_OK;
    }
    HRESULT GetConnectionPointContainer(IConnectionPointContainer**) override { return E_NOTIMPL; }
    HRESULT Advise(IUnknown* sink, DWORD* cookie) override
    {
        advised = sink;
        // A refused Advise leaves the caller's cookie as it was.
        if (SUCCEEDED(answer))
            *cookie = 31;
        return answer;
    }
    // Takes whatever cookie it is given and shares `answer` with Advise, so one setting makes both
    // calls succeed or fail.
    HRESULT Unadvise(DWORD cookie) override
    {
        unadvised = cookie;
        return answer;
    }
    HRESULT EnumConnections(IEnumConnections**) override { return E_NOTIMPL; }

    ULONG references = 0;
    HRESULT answer = S_OK;
    IUnknown* advised = nullptr;
    DWORD unadvised = 0;
};

// An object with a connection-point container that offers the fake point
// for IPropertyNotifySink (when `offers` is set).
class FakeSource final : public IConnectionPointContainer {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        // IUnknown is answered even without a container, so switching `hasContainer` off removes
        // just that one interface.
        if (iid == IID_IUnknown || (hasContainer && iid == IID_IConnectionPointContainer)) {
            *object = static_cast<IConnectionPointContainer*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++references; }
    ULONG Release() override { return --references; }
    HRESULT EnumConnectionPoints(IEnumConnectionPoints**) override { return E_NOTIMPL; }
    HRESULT FindConnectionPoint(REFIID iid, IConnectionPoint** found) override
    {
        *found = nullptr;
        if (!offers || iid != IID_IPropertyNotifySink)
            return CONNECT_E_NOCONNECTION;
        // The caller receives a reference and must release it; the tests check that the count
        // returns to 0.
        point.AddRef();
        *found = &point;
        return S_OK;
    }

    ULONG references = 0;
    bool hasContainer = true;
    bool offers = true;
    FakePoint point;
};

TEST(PropertyNotifySink, IsAdvisedAndUnadvisedAtTheObjectsConnectionPoint)
{
    FakeSource source;
    automation_test::TestSink sink;
    DWORD cookie = 0;
    EXPECT_EQ(AdvisePropertyNotifySink(&source, &sink, &cookie), S_OK);
    // The value FakePoint writes in Advise; it must come through unchanged and reach Unadvise the
    // same way.
    EXPECT_EQ(cookie, 31u);
    EXPECT_EQ(source.point.advised, &sink);
    EXPECT_EQ(UnadvisePropertyNotifySink(&source, cookie), S_OK);
    EXPECT_EQ(source.point.unadvised, 31u);
    EXPECT_EQ(source.references, 0u);
    EXPECT_EQ(source.point.references, 0u);
}

TEST(PropertyNotifySink, EveryFailureComesBackAsItIs)
{
    struct Case {
        const char* name;
        bool hasContainer;
        bool offers;
        HRESULT pointAnswer;
        HRESULT result;
    };
    // Each row stops one step later: at the query for the container, at the search for the point,
    // then at the point itself. The settings for the other steps would succeed, so the result can
    // be traced to one step.
    const Case cases[] = {
        {"no container", false, true, S_OK, E_NOINTERFACE},
        {"no such connection point", true, false, S_OK, CONNECT_E_NOCONNECTION},
        {"the point refuses", true, true, CONNECT_E_ADVISELIMIT, CONNECT_E_ADVISELIMIT},
    };
    automation_test::TestSink sink;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSource source;
        source.hasContainer = c.hasContainer;
        source.offers = c.offers;
        source.point.answer = c.pointAnswer;
        DWORD cookie = 0;
        EXPECT_EQ(AdvisePropertyNotifySink(&source, &sink, &cookie), c.result);
        // The fake point checks no cookie, so 5 serves as well as a real one and the result
        // depends on the failing step alone.
        EXPECT_EQ(UnadvisePropertyNotifySink(&source, 5), c.result);
        // Whatever was acquired before the failure must be released too. When the point refuses,
        // both the container and the point have already been referenced.
        EXPECT_EQ(source.references, 0u);
        EXPECT_EQ(source.point.references, 0u);
    }
    DWORD cookie = 0;
    EXPECT_EQ(AdvisePropertyNotifySink(nullptr, &sink, &cookie), E_POINTER);
    EXPECT_EQ(UnadvisePropertyNotifySink(nullptr, 1), E_POINTER);
}

} // namespace
