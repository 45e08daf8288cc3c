// A table connection's properties through INameValuePairs and
// IConnectionProperty, as a host calls them, on the sample database through
// the SQLite driver; what the members changed is read back from the
// engine's bag. A password lives only in a secret property whose value no
// member hands out and the saved report does not hold.
#include "automation/database/CMConnectionProperties.h"

#include "engines/queryengine/QueryEngineResults.h"
#include "engines/queryengine/common/QEObject.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/IEnumVARIANT.h"
#include "platform/com/SafeArray.h"
#include "tests/automation/ConnectionPropertiesFixture.h"
#include "tests/platform/storage/ExternalTools.h"
#include "tests/support/MissingTool.h"
#include "tests/support/TemporaryFolder.h"
#include "typelib/Lumora/IConnectionProperty.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// A BSTR that frees itself.
class HostText {
public:
    // Used as a temporary argument, the text lives until the end of the full expression, which
    // covers the whole call it is passed to. Copying is deleted because two owners would free the
    // same BSTR.
    explicit HostText(const char16_t* text) : m_text(SysAllocString(text)) {}
    ~HostText() { SysFreeString(m_text); }
    HostText(const HostText&) = delete;
    HostText& operator=(const HostText&) = delete;
    operator BSTR() const { return m_text; }

private:
    BSTR m_text;
};

// The caller owns the string inside and has to pass the variant to VariantClear when done with it.
VARIANT hostString(const char16_t* text)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BSTR;
    value.bstrVal = SysAllocString(text);
    return value;
}

// A VT_I4 variant owns no memory, so the tests do not clear it.
VARIANT hostNumber(LONG number)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = number;
    return value;
}

// Takes the length from the BSTR itself, so embedded null characters survive. A null BSTR reads as
// an empty text, which is its meaning in Automation.
std::u16string textOf(BSTR text)
{
    return text ? std::u16string(text, SysStringLen(text)) : std::u16string();
}

class ConnectionPropertiesTest : public ConnectionPropertiesFixture {
protected:
    LONG count()
    {
        // Starts at a value no real count can have, so a call that fails without writing cannot
        // pass for an empty bag.
        LONG counted = -1;
        EXPECT_EQ(m_pairs->get_Count(&counted), S_OK);
        return counted;
    }
    // The property `name` through Item; null when Item fails.
    ComPtr<IConnectionProperty> item(const char16_t* name, HRESULT expected = S_OK)
    {
        VARIANT found;
        VariantInit(&found);
        const HRESULT result = m_pairs->get_Item(HostText(name), &found);
        EXPECT_EQ(result, expected);
        if (FAILED(result)) {
            // A failing Item must leave the caller's variant empty, with nothing in it to release.
            EXPECT_EQ(found.vt, VT_EMPTY);
            return {};
        }
        EXPECT_EQ(found.vt, VT_DISPATCH);
        // The query takes its own reference before VariantClear drops the variant's. In the other
        // order the property could be gone before it was asked for its interface.
        auto property = ComPtr<IConnectionProperty>::query(found.pdispVal, IID_IConnectionProperty);
        VariantClear(&found);
        return property;
    }
    std::u16string valueOf(IConnectionProperty* property)
    {
        VARIANT value;
        VariantInit(&value);
        EXPECT_EQ(property->get_Value(&value), S_OK);
        EXPECT_EQ(value.vt, VT_BSTR);
        // The substitute text differs from the empty one, so a value of the wrong type cannot pass
        // for a hidden password.
        const std::u16string text = value.vt == VT_BSTR ? textOf(value.bstrVal) : u"(not text)";
        VariantClear(&value);
        return text;
    }
    // The engine's own property of that name, behind the automation objects.
    ComPtr<IQEProperty> engineProperty(const char16_t* name)
    {
        // Asks the bag directly and not through m_pairs, so nothing is made by the lookup on the
        // automation side. A missing name gives null, which the tests use to prove that a property
        // was deleted or renamed.
        VARIANT key = hostString(name);
        ComPtr<IDispatch> found;
        const HRESULT result = m_bag->getItem(key, found.out());
        VariantClear(&key);
        return SUCCEEDED(result) ? ComPtr<IQEProperty>::query(found.get(), IID_IQEProperty) : ComPtr<IQEProperty>();
    }
    LONG engineAttributes(const char16_t* name)
    {
        ComPtr<IQEProperty> property = engineProperty(name);
        LONG attributes = -1;
        // A missing property is reported here, and the -1 returned then stands for no attributes
        // read.
        EXPECT_TRUE(property) << "no engine property " << ToUtf8(name);
        if (property) {
            EXPECT_EQ(property->getAttributes(&attributes), S_OK);
        }
        return attributes;
    }
    std::vector<std::u16string> nameIds()
    {
        VARIANT ids;
        VariantInit(&ids);
        EXPECT_EQ(m_pairs->get_NameIDs(&ids), S_OK);
        EXPECT_EQ(ids.vt, VT_ARRAY | VT_BSTR);
        std::vector<std::u16string> names;
        if (ids.vt != (VT_ARRAY | VT_BSTR))
            return names;
        // The starting bounds describe an empty range: if both calls fail, the loop below begins
        // at -1 with an end of -2 and does not run. A valid empty array has bounds 0 and -1 and
        // skips the loop as well.
        LONG lower = -1;
        LONG upper = -2;
        EXPECT_EQ(SafeArrayGetDim(ids.parray), 1u);
        EXPECT_EQ(SafeArrayGetLBound(ids.parray, 1, &lower), S_OK);
        EXPECT_EQ(SafeArrayGetUBound(ids.parray, 1, &upper), S_OK);
        EXPECT_EQ(lower, 0);
        for (LONG at = lower; at <= upper; ++at) {
            BSTR name = nullptr;
            // SafeArrayGetElement returns a copy of the string, so each one is freed here, apart
            // from the array's own strings that VariantClear frees later.
            EXPECT_EQ(SafeArrayGetElement(ids.parray, &at, &name), S_OK);
            names.push_back(textOf(name));
            SysFreeString(name);
        }
        VariantClear(&ids);
        return names;
    }
};

TEST_F(ConnectionPropertiesTest, ItemOfAMissingPasswordMakesItSecretAndEmptyAndNeverReadsTheSecretBack)
{
    // Mixed case and a prefix both count as a password name as long as the name ends in the word.
    const char16_t* names[] = {u"xPassword", u"DBpassWORD", u"password"};
    LONG before = count();
    for (const char16_t* name : names) {
        SCOPED_TRACE(ToUtf8(name));
        ComPtr<IConnectionProperty> made = item(name);
        ASSERT_TRUE(made);
        // The expected count goes up once per name, since asking for a missing password through
        // Item adds it to the bag. The second Item for the same name below must leave the count
        // where it is.
        EXPECT_EQ(count(), ++before) << "the new property stays in the bag";
        EXPECT_NE(engineAttributes(name) & QEPropertySecret, 0);
        EXPECT_EQ(valueOf(made.get()), u"");

        VARIANT secret = hostString(u"Zq7-secret");
        // S_OK from the put with an empty text read afterwards is the intended pair: the value is
        // accepted but not handed back.
        EXPECT_EQ(made->put_Value(secret), S_OK);
        VariantClear(&secret);
        EXPECT_EQ(valueOf(made.get()), u"") << "the value is write-only";
        ComPtr<IConnectionProperty> again = item(name);
        ASSERT_TRUE(again);
        EXPECT_EQ(valueOf(again.get()), u"");
        EXPECT_EQ(count(), before) << "found again, not made again";
    }
    for (const std::u16string& name : nameIds())
        EXPECT_EQ(name.find(u"Zq7"), std::u16string::npos);
}

TEST_F(ConnectionPropertiesTest, ItemOfAnyOtherMissingNameIsABadIndexAndAddsNothing)
{
    const LONG before = count();
    // The word has to be unbroken and at the end of the name. Item makes xPassword in the test
    // above, while Passwordx and Pass word are refused here, as is an empty name.
    for (const char16_t* name : {u"Server2", u"Passwordx", u"Pass word", u""}) {
        SCOPED_TRACE(ToUtf8(name));
        EXPECT_FALSE(item(name, DISP_E_BADINDEX));
        EXPECT_EQ(count(), before);
    }
}

TEST_F(ConnectionPropertiesTest, AddRefusesAPresentNameAndStoresAPasswordSecret)
{
    VARIANT port = hostNumber(5432);
    ASSERT_EQ(m_pairs->Add(HostText(u"Port"), port), S_OK);
    EXPECT_EQ(m_pairs->Add(HostText(u"PORT"), port), E_INVALIDARG) << "names are compared ignoring case";
    // Counted after the refused PORT, so the one step up below belongs to Password alone.
    const LONG afterPort = count();
    ComPtr<IQEProperty> stored = engineProperty(u"Port");
    ASSERT_TRUE(stored);
    VARIANT read;
    VariantInit(&read);
    // Read from the engine's property to show that the number kept its type and was not turned
    // into text.
    ASSERT_EQ(stored->getValue(&read), S_OK);
    EXPECT_EQ(read.vt, VT_I4);
    EXPECT_EQ(read.lVal, 5432);

    VARIANT password = hostString(u"Add-secret-41");
    ASSERT_EQ(m_pairs->Add(HostText(u"Password"), password), S_OK);
    VariantClear(&password);
    EXPECT_EQ(count(), afterPort + 1);
    EXPECT_NE(engineAttributes(u"Password") & QEPropertySecret, 0);
    ComPtr<IQEProperty> secret = engineProperty(u"Password");
    // Frees whatever the variant held from the earlier read before it is used as an output again.
    VariantClear(&read);
    EXPECT_EQ(secret->getValue(&read), E_ACCESSDENIED) << "the engine keeps it write-only too";
    ComPtr<IConnectionProperty> property = item(u"Password");
    ASSERT_TRUE(property);
    EXPECT_EQ(valueOf(property.get()), u"");
}

TEST_F(ConnectionPropertiesTest, DeleteTakesANameOrAPropertyObjectOnly)
{
    VARIANT value = hostString(u"on");
    ASSERT_EQ(m_pairs->Add(HostText(u"Trusted"), value), S_OK);
    ASSERT_EQ(m_pairs->Add(HostText(u"Timeout"), value), S_OK);
    VariantClear(&value);
    const LONG before = count();

    // A number is refused outright and is not taken as a position in the bag, even though the bag
    // has properties at this point.
    EXPECT_EQ(m_pairs->Delete(hostNumber(1)), E_INVALIDARG);
    VARIANT missing;
    VariantInit(&missing);
    // VT_ERROR is the type Automation uses for an argument the caller left out.
    missing.vt = VT_ERROR;
    EXPECT_EQ(m_pairs->Delete(missing), E_INVALIDARG);
    VARIANT empty = hostString(u"");
    EXPECT_EQ(m_pairs->Delete(empty), S_OK);
    VariantClear(&empty);
    EXPECT_EQ(count(), before) << "an empty name removes nothing";

    ComPtr<IConnectionProperty> trusted = item(u"Trusted");
    ASSERT_TRUE(trusted);
    VARIANT object;
    VariantInit(&object);
    object.vt = VT_DISPATCH;
    // Borrows the pointer that trusted holds without adding a reference. For that reason this
    // variant must not go through VariantClear, which would release a reference it does not own.
    object.pdispVal = trusted.get();
    EXPECT_EQ(m_pairs->Delete(object), S_OK);
    EXPECT_EQ(count(), before - 1);
    EXPECT_FALSE(engineProperty(u"Trusted"));

    BSTR byReference = SysAllocString(u"timeout");
    VARIANT name;
    VariantInit(&name);
    // The variant only points at the caller's BSTR, as script hosts pass variables, so the test
    // frees the string itself. The lower-case spelling also shows that Delete ignores case, since
    // the property was added as Timeout.
    name.vt = VT_BSTR | VT_BYREF;
    name.pbstrVal = &byReference;
    EXPECT_EQ(m_pairs->Delete(name), S_OK);
    SysFreeString(byReference);
    EXPECT_EQ(count(), before - 2);
    EXPECT_FALSE(engineProperty(u"Timeout"));
}

TEST_F(ConnectionPropertiesTest, NameIdsGivesTheNamesInOrderAndAnEmptyArrayForAnEmptyBag)
{
    VARIANT value = hostString(u"x");
    ASSERT_EQ(m_pairs->Add(HostText(u"Alpha"), value), S_OK);
    VariantClear(&value);
    std::vector<std::u16string> names = nameIds();
    ASSERT_EQ(static_cast<LONG>(names.size()), count());
    // A property that was just added comes last, so the names follow the order of the bag.
    EXPECT_EQ(names.back(), u"Alpha");

    // The enumerator walks the same properties.
    IUnknown* enumerator = nullptr;
    ASSERT_EQ(m_pairs->get__NewEnum(&enumerator), S_OK);
    auto items = ComPtr<IEnumVARIANT>::query(enumerator, IID_IEnumVARIANT);
    // The query holds its own reference, so the one get__NewEnum returned is given back at once.
    enumerator->Release();
    ASSERT_TRUE(items);
    std::vector<std::u16string> walked;
    VARIANT next;
    ULONG fetched = 0;
    while (items->Next(1, &next, &fetched) == S_OK && fetched == 1) {
        auto property = ComPtr<IConnectionProperty>::query(next.pdispVal, IID_IConnectionProperty);
        // The variant's reference is released on every round, before any ASSERT can leave the
        // loop, and property keeps the object alive by its own.
        VariantClear(&next);
        ASSERT_TRUE(property);
        BSTR name = nullptr;
        ASSERT_EQ(property->get_Name(&name), S_OK);
        walked.push_back(textOf(name));
        SysFreeString(name);
    }
    EXPECT_EQ(walked, names);

    ASSERT_EQ(m_pairs->DeleteAll(), S_OK);
    EXPECT_EQ(count(), 0);
    EXPECT_TRUE(nameIds().empty());
}

TEST_F(ConnectionPropertiesTest, APrintingReportRefusesChangesToTheBagButTakesAValue)
{
    // Item would have to add a missing password to the bag, so the property is made while the
    // document still accepts changes.
    ComPtr<IConnectionProperty> password = item(u"Password");
    ASSERT_TRUE(password);
    const LONG before = count();
    // With this edit mode Add, Delete and DeleteAll are refused and the count stays the same,
    // while a value can still be put into an existing property. Once the mode is set to 1 below,
    // the same Add succeeds.
    m_document->setEditModeWord(4);
    VARIANT value = hostString(u"v");
    EXPECT_EQ(m_pairs->Add(HostText(u"Other"), value), E_ACCESSDENIED);
    EXPECT_EQ(m_pairs->Delete(value), E_ACCESSDENIED);
    EXPECT_EQ(m_pairs->DeleteAll(), E_ACCESSDENIED);
    EXPECT_EQ(count(), before);
    EXPECT_EQ(password->put_Value(value), S_OK);
    VariantClear(&value);
    m_document->setEditModeWord(1);
    value = hostString(u"v");
    EXPECT_EQ(m_pairs->Add(HostText(u"Other"), value), S_OK);
    VariantClear(&value);
}

TEST_F(ConnectionPropertiesTest, CountWantsAReportDefinition)
{
    // Made without OnNewDocument, so it has no report definition, although the bag handed over
    // with it is a working one.
    RDReportDocument bare;
    ComPtr<INameValuePairs> orphan;
    ASSERT_EQ(CMConnectionProperties::create(&bare, m_bag.get(), orphan.out()), S_OK);
    LONG counted = 7;
    EXPECT_EQ(orphan->get_Count(&counted), E_POINTER);
    // The failing call must leave the caller's variable as it was, which the 7 set beforehand
    // shows.
    EXPECT_EQ(counted, 7);
}

TEST_F(ConnectionPropertiesTest, EachObjectSaysItsOwnInterfaceSetsErrorInformation)
{
    ComPtr<IConnectionProperty> property = item(u"Password");
    ASSERT_TRUE(property);
    // The two kinds of object are asked crosswise: each answers S_OK for the interface it
    // implements and S_FALSE for the other's, so a host does not credit error information to the
    // wrong interface.
    auto pairsErrors = ComPtr<ISupportErrorInfo>::query(m_pairs.get(), IID_ISupportErrorInfo);
    auto propertyErrors = ComPtr<ISupportErrorInfo>::query(property.get(), IID_ISupportErrorInfo);
    ASSERT_TRUE(pairsErrors);
    ASSERT_TRUE(propertyErrors);
    EXPECT_EQ(pairsErrors->InterfaceSupportsErrorInfo(IID_INameValuePairs), S_OK);
    EXPECT_EQ(pairsErrors->InterfaceSupportsErrorInfo(IID_IConnectionProperty), S_FALSE);
    EXPECT_EQ(propertyErrors->InterfaceSupportsErrorInfo(IID_IConnectionProperty), S_OK);
    EXPECT_EQ(propertyErrors->InterfaceSupportsErrorInfo(IID_INameValuePairs), S_FALSE);
}

TEST_F(ConnectionPropertiesTest, APropertysTextsAndChildrenGoToTheEngine)
{
    VARIANT value = hostString(u"db1");
    ASSERT_EQ(m_pairs->Add(HostText(u"Server"), value), S_OK);
    VariantClear(&value);
    ComPtr<IConnectionProperty> server = item(u"Server");
    ASSERT_TRUE(server);
    EXPECT_EQ(valueOf(server.get()), u"db1");
    ASSERT_EQ(server->put_LocalizedName(HostText(u"Serveur")), S_OK);
    ASSERT_EQ(server->put_Description(HostText(u"The database server")), S_OK);
    // Renames the engine's property itself. The server object stays bound to it and keeps working,
    // while a lookup in the bag now finds Host and no longer Server.
    ASSERT_EQ(server->put_Name(HostText(u"Host")), S_OK);
    BSTR text = nullptr;
    ASSERT_EQ(server->get_LocalizedName(&text), S_OK);
    EXPECT_EQ(textOf(text), u"Serveur");
    SysFreeString(text);
    ASSERT_EQ(server->get_Description(&text), S_OK);
    EXPECT_EQ(textOf(text), u"The database server");
    SysFreeString(text);
    EXPECT_TRUE(engineProperty(u"Host"));
    EXPECT_FALSE(engineProperty(u"Server"));

    // A value put gives the engine its type first.
    value = hostNumber(3);
    ASSERT_EQ(server->put_Value(value), S_OK);
    // Looked up under the new name. The property held the text db1 until now, so reading VT_I4
    // back proves that its type changed along with its value.
    ComPtr<IQEProperty> engine = engineProperty(u"Host");
    VARIANT read;
    VariantInit(&read);
    ASSERT_EQ(engine->getValue(&read), S_OK);
    EXPECT_EQ(read.vt, VT_I4);
    EXPECT_EQ(read.lVal, 3);

    // The child bag is the engine property's own, kept between requests.
    INameValuePairs* children = nullptr;
    ASSERT_EQ(server->get_ChildProperties(&children), S_OK);
    ASSERT_NE(children, nullptr);
    value = hostString(u"de");
    ASSERT_EQ(children->Add(HostText(u"Region"), value), S_OK);
    VariantClear(&value);
    // Released and then requested again, so the count of 1 below shows that Region is kept by the
    // engine's property and not just by this one automation object.
    children->Release();
    ASSERT_EQ(server->get_ChildProperties(&children), S_OK);
    LONG childCount = 0;
    ASSERT_EQ(children->get_Count(&childCount), S_OK);
    EXPECT_EQ(childCount, 1);
    children->Release();
    EXPECT_FALSE(engineProperty(u"Region")) << "a child is not in the parent's bag";
}

// The engine's failure to count or look up comes back as a failure with
// error information for INameValuePairs, never as success.
class RefusingBag final : public QEObject<ComInterface<IQECollection, IID_IQECollection, IID_IDispatch>> {
public:
    HRESULT clear() override { return E_FAIL; }
    HRESULT setItemValue(IDispatch*, const VARIANT&) override { return E_FAIL; }
    HRESULT getItem(const VARIANT&, IDispatch** item) override
    {
        *item = nullptr;
        // The output is nulled before failing, so a caller that looks at the pointer does not use
        // a stray value.
        return E_FAIL;
    }
    HRESULT getCount(LONG*) override { return E_FAIL; }
    HRESULT add(IDispatch*, VARIANT_BOOL) override { return E_FAIL; }
    HRESULT remove(const VARIANT&) override { return E_FAIL; }

private:
    // Private, so the object cannot be put on the stack or deleted directly. It lives on the heap
    // and goes with its last reference.
    ~RefusingBag() override = default;
};

TEST_F(ConnectionPropertiesTest, EngineFailuresAreReportedWithErrorInformation)
{
    // Adopt takes over the reference the new object starts with and adds none.
    auto bag = ComPtr<IQECollection>::adopt(new RefusingBag);
    ComPtr<INameValuePairs> refusing;
    ASSERT_EQ(CMConnectionProperties::create(m_document.get(), bag.get(), refusing.out()), S_OK);
    VARIANT value = hostString(u"x");
    // Pairs a name for the failure trace with a call. The lambdas capture refusing and value by
    // reference, so value may be cleared only after the loop has run them all.
    struct Case {
        const char* member;
        std::function<HRESULT()> call;
    };
    const Case cases[] = {
        {"Count", [&] { LONG n = 0; return refusing->get_Count(&n); }},
        {"Item", [&] { VARIANT v; VariantInit(&v); return refusing->get_Item(HostText(u"Server"), &v); }},
        {"NameIDs", [&] { VARIANT v; VariantInit(&v); return refusing->get_NameIDs(&v); }},
        {"Delete", [&] { return refusing->Delete(value); }},
        {"DeleteAll", [&] { return refusing->DeleteAll(); }},
        {"Add", [&] { return refusing->Add(HostText(u"Server"), value); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        // Empties the thread's error object first, so that information left by an earlier call
        // cannot satisfy the check after this one.
        SetErrorInfo(0, nullptr);
        const HRESULT result = c.call();
        EXPECT_TRUE(FAILED(result));
        IErrorInfo* info = nullptr;
        ASSERT_EQ(GetErrorInfo(0, &info), S_OK);
        ASSERT_NE(info, nullptr);
        GUID iid{};
        EXPECT_EQ(info->GetGUID(&iid), S_OK);
        // The information has to name the interface that was called, because hosts use it to tell
        // whose error they are reading.
        EXPECT_EQ(iid, IID_INameValuePairs);
        info->Release();
    }
    VariantClear(&value);
    // The enumerator of a bag that cannot count yields nothing.
    IUnknown* enumerator = nullptr;
    // Making the enumerator succeeds even though the bag refuses to count. The failure shows up as
    // an enumeration that ends at once.
    ASSERT_EQ(refusing->get__NewEnum(&enumerator), S_OK);
    auto items = ComPtr<IEnumVARIANT>::query(enumerator, IID_IEnumVARIANT);
    enumerator->Release();
    VARIANT next;
    // Starts at a number other than 0, so the check below proves that Next wrote the fetched count
    // even though it returned nothing.
    ULONG fetched = 9;
    EXPECT_EQ(items->Next(1, &next, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
}

TEST_F(ConnectionPropertiesTest, TheMembersAnswerThroughTheTypeLibrary)
{
    DISPPARAMS arguments{};
    VARIANT name = hostString(u"xPassword");
    arguments.rgvarg = &name;
    arguments.cArgs = 1;
    VARIANT result;
    VariantInit(&result);
    // Calls the default member by its DISPID, as a script does with a plain pairs(name). For the
    // bag that is Item with the name as its one argument, and it makes the missing password here
    // just as the direct call does.
    ASSERT_EQ(m_pairs->Invoke(DISPID_VALUE, GUID_NULL, 0x409, DISPATCH_PROPERTYGET, &arguments, &result, nullptr,
                  nullptr),
        S_OK);
    VariantClear(&name);
    ASSERT_EQ(result.vt, VT_DISPATCH);
    // The property's default member takes no arguments and gives its value, so the secret stays
    // hidden on this route too.
    DISPPARAMS none{};
    VARIANT value;
    VariantInit(&value);
    ASSERT_EQ(result.pdispVal->Invoke(DISPID_VALUE, GUID_NULL, 0x409, DISPATCH_PROPERTYGET, &none, &value, nullptr,
                  nullptr),
        S_OK);
    EXPECT_EQ(value.vt, VT_BSTR);
    EXPECT_EQ(textOf(value.bstrVal), u"");
    VariantClear(&value);
    // Releases the property object, and therefore comes after the last call through
    // result.pdispVal.
    VariantClear(&result);
    EXPECT_NE(engineAttributes(u"xPassword") & QEPropertySecret, 0);
}

// Prints the path of every stream of the file that holds the secret's
// bytes, in UTF-16 or in UTF-8, then "done".
constexpr const char* SecretFinder = R"(import sys, olefile
ole = olefile.OleFileIO(sys.argv[1])
secret = sys.argv[2]
forms = [secret.encode('utf-16-le'), secret.encode('utf-8')]
for entry in ole.listdir(streams=True, storages=False):
    data = ole.openstream(entry).read()
    if any(form in data for form in forms):
        print('/'.join(entry))
print('done')
)";

// Covers both ways a secret gets in, a value put into a property made by Item and one given to
// Add. Each has its own text, so a hit tells which way let it through. The User Id value is the
// counterpart that must be found, without which a search that finds nothing would prove nothing.
TEST_F(ConnectionPropertiesTest, ASavedReportHoldsNoSecretPutIntoItsProperties)
{
    const std::string python = storagetest::PythonWithOlefile();
    if (python.empty())
        SKIP_OR_FAIL_FOR_MISSING_TOOL("python3-olefile");
    ComPtr<IConnectionProperty> made = item(u"dbPASSWORD");
    ASSERT_TRUE(made);
    VARIANT secret = hostString(u"Zq7SecretOfItem");
    ASSERT_EQ(made->put_Value(secret), S_OK);
    VariantClear(&secret);
    secret = hostString(u"Zq7SecretOfAdd");
    ASSERT_EQ(m_pairs->Add(HostText(u"Password"), secret), S_OK);
    VariantClear(&secret);
    // A public property is saved: the finder sees what is there.
    VARIANT visible = hostString(u"Zq7VisibleUser");
    ASSERT_EQ(m_pairs->Add(HostText(u"User Id"), visible), S_OK);
    VariantClear(&visible);

    TemporaryFolder folder;
    const std::filesystem::path report = folder.path() / "secrets.rpt";
    ASSERT_TRUE(m_document->OnSaveDocument(CString::FromUtf8(report.string())));
    const std::filesystem::path script = folder.path() / "find-secret.py";
    // The stream is a temporary that closes at the end of this statement, so the script is fully
    // on disk before Python is started on it.
    std::ofstream(script) << SecretFinder;
    // Runs the finder on the saved report and returns what it printed: one stream path per hit and
    // then done. The closing word shows that the script reached its end, so a run that broke off
    // is not mistaken for one without hits.
    const auto streamsHolding = [&](const char* text) {
        return storagetest::RunCommand(python + " " + storagetest::Quoted(script.string()) + " " +
            storagetest::Quoted(report.string()) + " " + text);
    };
    for (const char* text : {"Zq7SecretOfItem", "Zq7SecretOfAdd"}) {
        SCOPED_TRACE(text);
        // The output must be exactly the closing word, meaning that no stream held the text in
        // either encoding.
        EXPECT_EQ(streamsHolding(text), std::optional<std::string>("done\n"));
    }
    const std::optional<std::string> visibleIn = streamsHolding("Zq7VisibleUser");
    ASSERT_TRUE(visibleIn);
    EXPECT_NE(*visibleIn, "done\n") << "the public value is in the saved session";
}

} // namespace
