// One table of a report's database, driven through IDatabaseTable against
// the sample SQLite database, then checked on the report and its saved file.
#include "automation/database/CMDatabaseTable.h"

#include "platform/com/TypeInfo.h"
#include "report/document/RDPrintingProgress.h"
#include "tests/automation/database/DatabaseAutomationFixture.h"
#include "tests/support/TemporaryFolder.h"
#include "typelib/Lumora/IDDatabaseTable.h"
#include "typelib/Lumora/IDatabaseFieldDefinitions.h"
#include "typelib/Lumora/IConnectionProperty.h"
#include "typelib/Lumora/INameValuePairs.h"
#include "typelib/Lumora/LMTableDifferences.h"

#include <fstream>
#include <iterator>

namespace {

// Checks the members of a table's automation object by calling them as a host would and then
// reading the effect back from aliases, view hints, the modified flag or the saved file. The
// fixture adds customers as table 1 and orders as table 2, and clears the recorded changes, so
// whatever a test sees was caused by its own calls. Refusals are checked from both sides: the code
// returned, and where state could have moved, that it did not.
constexpr HRESULT tableFailure(uint32_t code)
{
    // Worked through for a taken alias: 31814 + 512 = 32326 = 0x7E46, so the host sees 0x80047E46.
    return static_cast<HRESULT>(0x80040000u | (code + 0x200u));
}

class DatabaseTableTest : public DatabaseAutomationTest {
protected:
    void SetUp() override
    {
        DatabaseAutomationTest::SetUp();
        ASSERT_EQ(addSampleTable(u"customers"), S_OK);
        ASSERT_EQ(addSampleTable(u"orders"), S_OK);
        // Adding the tables leaves changes behind; without this call the tests that expect no
        // hints and an unmodified document could not tell their own changes from these.
        forgetChanges();
    }
    // Takes the getter as a member pointer, so one helper can read any text property of the table.
    static std::u16string textOf(HRESULT (IDatabaseTable::*read)(BSTR*), IDatabaseTable* table)
    {
        DbHostString text;
        EXPECT_EQ((table->*read)(&text.text), S_OK);
        return text.str();
    }
};

TEST_F(DatabaseTableTest, ARenameOntoAnotherTablesAliasInAnyCaseIsRefused)
{
    ComPtr<IDatabaseTable> orders = item(2);
    // The existing alias is in lower case, so this clash is found only if the comparison ignores
    // case.
    DbHostString clash(u"CUSTOMERS");
    EXPECT_EQ(orders->put_Name(clash.text), tableFailure(31814));
    EXPECT_EQ(takeDbErrorDescription(), u"The table alias 'CUSTOMERS' is already in use in the report.");
    // A refused rename must leave no trace: aliases, hints and the modified flag are each checked
    // before the next attempt.
    EXPECT_EQ(aliases(), (std::vector<std::u16string>{u"customers", u"orders"}));
    EXPECT_TRUE(view.hints.empty());
    EXPECT_FALSE(document->IsModified());

    // A table's own alias does not clash with itself, so the check has to leave out the table
    // being renamed.
    DbHostString same(u"orders");
    EXPECT_EQ(orders->put_Name(same.text), S_OK);
    EXPECT_EQ(view.hints, std::vector<int32_t>{HintTableAliasChanged}) << "the same name is still announced";

    DbHostString fresh(u"sales");
    EXPECT_EQ(orders->put_Name(fresh.text), S_OK);
    EXPECT_EQ(aliases(), (std::vector<std::u16string>{u"customers", u"sales"}));
    EXPECT_EQ(nameOf(orders.get()), u"sales");
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(orders->put_Name(nullptr), E_POINTER);
}

TEST_F(DatabaseTableTest, AHostReadsAndRenamesTheTableByNamesThroughIDispatch)
{
    ComPtr<IDatabaseTable> orders = item(2);
    std::u16string member(u"Name");
    LPOLESTR names[] = {member.data()};
    DISPID id = 0;
    ASSERT_EQ(orders->GetIDsOfNames(GUID_NULL, names, 1, 0x409, &id), S_OK);
    EXPECT_EQ(id, -800);
    VARIANT renamed = dbArgText(u"sales");
    // A property put passes its value as an argument named DISPID_PROPERTYPUT; the two counts of 1
    // in the next line stand for one argument, and that one named.
    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS put{&renamed, &putId, 1, 1};
    ASSERT_EQ(orders->Invoke(id, GUID_NULL, 0x409, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr, nullptr), S_OK);
    VariantClear(&renamed);
    EXPECT_EQ(aliases(), (std::vector<std::u16string>{u"customers", u"sales"}));
    // 0x80010000 is dispatched as the name property.
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    VARIANT read;
    VariantInit(&read);
    // The id does not fit a signed 32-bit value as written, so the cast turns it into -2147418112,
    // the form in which a host passes it.
    ASSERT_EQ(orders->Invoke(static_cast<DISPID>(0x80010000), GUID_NULL, 0x409, DISPATCH_PROPERTYGET, &none, &read,
                  nullptr, nullptr),
        S_OK);
    ASSERT_EQ(read.vt, VT_BSTR);
    EXPECT_EQ(std::u16string(read.bstrVal), u"sales");
    VariantClear(&read);
}

TEST_F(DatabaseTableTest, ADriverNamedByAPathOrOffTheAllowListIsRefusedAndNothingChanges)
{
    ComPtr<IDatabaseTable> customers = item(1);
    // Both texts are read before the loop because a driver change could alter the connect buffer
    // as well as the name.
    const std::u16string driverBefore = textOf(&IDatabaseTable::get_DllName, customers.get());
    const std::u16string bufferBefore = textOf(&IDatabaseTable::get_ConnectBufferString, customers.get());
    // Paths are refused whatever file they end in: one of these ends in lmdb_sqlite.so and still
    // fails, although the bare lmdb_sqlite.dll is accepted below.
    for (const char16_t* name : {u"../lib/x.so", u"lmdb_other", u"/usr/lib/lmdb_sqlite.so", u"..\\lmdb_odbc",
             u""}) {
        // Adds the driver name to any failure inside the loop, where the line number alone would
        // not tell the passes apart.
        SCOPED_TRACE(ToUtf8(name));
        DbHostString driver(name);
        EXPECT_EQ(customers->put_DllName(driver.text), tableFailure(31853));
        // Searches within the description, so further text around this phrase does not matter.
        EXPECT_NE(takeDbErrorDescription().find(u"Invalid Argument provided."), std::u16string::npos);
        EXPECT_EQ(textOf(&IDatabaseTable::get_DllName, customers.get()), driverBefore);
        EXPECT_EQ(textOf(&IDatabaseTable::get_ConnectBufferString, customers.get()), bufferBefore);
        EXPECT_FALSE(document->IsModified());
        EXPECT_TRUE(view.hints.empty());
    }
    DbHostString allowed(u"lmdb_sqlite.dll");
    EXPECT_EQ(customers->put_DllName(allowed.text), S_OK);
    EXPECT_TRUE(document->IsModified());
}

TEST_F(DatabaseTableTest, PrivateDataOfAnotherKindOrRefusedByTheEngineIsReported)
{
    ComPtr<IDatabaseTable> customers = item(1);
    // A number is refused by kind, while the text below gets as far as the engine and comes back
    // with its failure; the two codes show which stage said no.
    EXPECT_EQ(customers->SetPrivateData(3, dbArgLong(5)), E_NOTIMPL);
    VARIANT text = dbArgText(u"not an object");
    EXPECT_EQ(customers->SetPrivateData(3, text), tableFailure(31853)) << "the engine's status, not S_OK";
    VARIANT tag = dbArgText(u"3");
    EXPECT_EQ(customers->SetDataSource(text, tag), DISP_E_TYPEMISMATCH);
    VariantClear(&tag);
    VariantClear(&text);
    EXPECT_FALSE(document->IsModified());
    // The document counts as printing while this object lives, so it is created last, after the
    // checks that need the ordinary state.
    const RDPrintingInProgress printing(*document);
    // The same call answered E_NOTIMPL above. Getting E_ACCESSDENIED now shows that the printing
    // check comes before the check of the argument's kind.
    EXPECT_EQ(customers->SetPrivateData(3, dbArgLong(5)), E_ACCESSDENIED);
}

TEST_F(DatabaseTableTest, CheckDifferencesClaimsNoResultItDidNotCompute)
{
    // Starts from a non-zero value so that the 0 below must have been written by the call, even
    // though it reports E_NOTIMPL.
    LONG differences = 77;
    EXPECT_EQ(item(1)->CheckDifferences(&differences, nullptr), E_NOTIMPL);
    EXPECT_EQ(differences, 0);
}

TEST_F(DatabaseTableTest, APasswordReachesNeitherTheConnectBufferNorTheSavedFile)
{
    ComPtr<IDatabaseTable> customers = item(1);
    DbHostString server(u"");
    VARIANT user = dbArgText(u"ann");
    VARIANT password = dbArgText(u"Zq7sEcret");
    // The second argument is passed as missing, which is accepted; an argument of the wrong type
    // is not, as a later test shows.
    ASSERT_EQ(customers->SetLogOnInfo(server.text, dbArgMissing(), user, password), S_OK);
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(textOf(&IDatabaseTable::get_ConnectBufferString, customers.get()).find(u"Zq7sEcret"),
        std::u16string::npos);

    TemporaryFolder folder;
    const std::string path = (folder.path() / "secret.rpt").string();
    ASSERT_TRUE(document->OnSaveDocument(CString::FromUtf8(path)));
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // An empty file would pass both searches below without proving anything.
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find("Zq7sEcret"), std::string::npos);
    const std::u16string wide = u"Zq7sEcret";
    // Searches again for the UTF-16 form. Nine characters make 18 bytes, and every second byte is
    // zero, so the length is given explicitly; otherwise the string would end after the first
    // character.
    EXPECT_EQ(bytes.find(std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * 2)),
        std::string::npos);
    VariantClear(&user);
    VariantClear(&password);
}

TEST_F(DatabaseTableTest, TheConnectionPropertiesNameTheTablesDatabaseFileButNoSecret)
{
    ComPtr<IDatabaseTable> customers = item(1);
    DbHostString server(u"");
    VARIANT password = dbArgText(u"Zq7sEcret");
    // Sets the password first, so that there is a secret the properties could give away.
    ASSERT_EQ(customers->SetLogOnInfo(server.text, dbArgMissing(), dbArgMissing(), password), S_OK);
    VariantClear(&password);
    ComPtr<INameValuePairs> properties;
    ASSERT_EQ(customers->get_ConnectionProperties(properties.out()), S_OK);
    ASSERT_TRUE(properties);
    LONG counted = 0;
    ASSERT_EQ(properties->get_Count(&counted), S_OK);
    EXPECT_GT(counted, 0);
    DbHostString key(u"Data File");
    VARIANT value;
    VariantInit(&value);
    ASSERT_EQ(properties->get_Item(key.text, &value), S_OK);
    ASSERT_EQ(value.vt, VT_DISPATCH);
    auto property = ComPtr<IConnectionProperty>::query(value.pdispVal, IID_IConnectionProperty);
    // The query took its own reference, so the variant can release the dispatch pointer while
    // `property` stays usable.
    VariantClear(&value);
    ASSERT_TRUE(property);
    VARIANT file;
    VariantInit(&file);
    ASSERT_EQ(property->get_Value(&file), S_OK);
    // Any type but text is turned into an empty string, so a wrong type fails as a mismatch and
    // bstrVal is not read from it.
    EXPECT_EQ(file.vt == VT_BSTR ? std::u16string(file.bstrVal) : std::u16string(), samplePath());
    VariantClear(&file);
    DbHostString secret(u"Password");
    VARIANT hidden;
    VariantInit(&hidden);
    // The property may be missing, may refuse, or may hold something else. The test fails only if
    // the password itself is shown.
    if (SUCCEEDED(properties->get_Item(secret.text, &hidden)) && hidden.vt == VT_DISPATCH)
        if (auto password = ComPtr<IConnectionProperty>::query(hidden.pdispVal, IID_IConnectionProperty)) {
            VARIANT shown;
            VariantInit(&shown);
            (void)password->get_Value(&shown);
            EXPECT_FALSE(shown.vt == VT_BSTR && std::u16string(shown.bstrVal) == u"Zq7sEcret");
            VariantClear(&shown);
        }
    VariantClear(&hidden);

    // A table that is gone has no properties to give.
    ASSERT_EQ(tables->Delete(1), S_OK);
    ComPtr<INameValuePairs> gone;
    EXPECT_EQ(customers->get_ConnectionProperties(gone.out()), tableFailure(31812));
    EXPECT_FALSE(gone);
}

TEST_F(DatabaseTableTest, LogOnArgumentsOfTheWrongTypeAreRefused)
{
    DbHostString server(u"");
    // A number stands where text or a missing argument would be taken. The modified flag below
    // shows that the refusal came before anything was stored.
    EXPECT_EQ(item(1)->SetLogOnInfo(server.text, dbArgLong(1), dbArgMissing(), dbArgMissing()), DISP_E_TYPEMISMATCH);
    EXPECT_FALSE(document->IsModified());
}

TEST_F(DatabaseTableTest, FieldsCountTheTablesDatabaseFieldsAndLeadBackToTheTable)
{
    ComPtr<IDatabaseTable> orders = item(2);
    ComPtr<IDatabaseFieldDefinitions> fields;
    ASSERT_EQ(orders->get_Fields(fields.out()), S_OK);
    LONG counted = 0;
    ASSERT_EQ(fields->get_Count(&counted), S_OK);
    // The engine counts tables from 0, so the host's table 2 is getTable(1).
    EXPECT_EQ(counted, dataInterface()->getTables().getTable(1)->getFieldCount());
    // Rules out the case in which both sides agree on zero.
    EXPECT_GT(counted, 0);
    ComPtr<IDatabaseTable> parent;
    ASSERT_EQ(fields->get_Parent(parent.out()), S_OK);
    EXPECT_EQ(nameOf(parent.get()), u"orders");
}

TEST_F(DatabaseTableTest, TheDesignerFaceFindsNoParentForATopLevelTable)
{
    // The designer interface is a separate one, reached by querying the same table object.
    auto designer = ComPtr<IDDatabaseTable>::query(item(2).get(), IID_IDDatabaseTable);
    ASSERT_TRUE(designer);
    // Starts at 9, so the 0 must come from the call: having no parent is reported as S_OK with 0,
    // not as a failure.
    LONG parent = 9;
    EXPECT_EQ(designer->getParentTable(&parent), S_OK);
    EXPECT_EQ(parent, 0);
}

TEST_F(DatabaseTableTest, TheTypeLibraryKeepsTheTwentyFourTableDifferences)
{
    ComPtr<ITypeInfo> tableInfo;
    // Reaches the type library through the table's own type info, so the library tested is the one
    // its automation objects use.
    ASSERT_EQ(item(1)->GetTypeInfo(0, 0x409, tableInfo.out()), S_OK);
    ComPtr<ITypeLib> library;
    UINT at = 0;
    ASSERT_EQ(tableInfo->GetContainingTypeLib(library.out(), &at), S_OK);
    ComPtr<ITypeInfo> differences;
    // The enum is looked up by name because its position in the library may shift when types are
    // added.
    for (UINT index = 0; index < library->GetTypeInfoCount() && !differences; ++index) {
        BSTR name = nullptr;
        if (SUCCEEDED(library->GetDocumentation(static_cast<INT>(index), &name, nullptr, nullptr, nullptr)) && name
            && std::u16string(name) == u"LMTableDifferences") {
            EXPECT_EQ(library->GetTypeInfo(index, differences.out()), S_OK);
        }
        // Each pass gets its own name string to free; SysFreeString accepts null, so a failed
        // lookup needs no branch.
        SysFreeString(name);
    }
    ASSERT_TRUE(differences);
    TYPEATTR* attributes = nullptr;
    ASSERT_EQ(differences->GetTypeAttr(&attributes), S_OK);
    EXPECT_EQ(attributes->cVars, 24);
    // Copied out because the attribute block is released before the loop that needs the number.
    const WORD members = attributes->cVars;
    differences->ReleaseTypeAttr(attributes);
    bool found = false;
    for (UINT index = 0; index < members; ++index) {
        VARDESC* member = nullptr;
        ASSERT_EQ(differences->GetVarDesc(index, &member), S_OK);
        BSTR name = nullptr;
        UINT names = 0;
        differences->GetNames(member->memid, &name, 1, &names);
        if (name && std::u16string(name) == u"lmTDFieldDecimalPlacesChanged") {
            found = true;
            // For a constant member the value sits behind lpvarValue, which has to be present
            // before it is converted.
            ASSERT_NE(member->lpvarValue, nullptr);
            VARIANT value;
            VariantInit(&value);
            // Converts first, so the comparison does not depend on the integer type in which the
            // library stores the constant.
            ASSERT_EQ(VariantChangeType(&value, member->lpvarValue, 0, VT_I4), S_OK);
            // This is -0x02000000, or 0xFE000000 as 32 bits, so it comes out right only when read
            // as a signed value.
            EXPECT_EQ(value.lVal, -33554432);
        }
        SysFreeString(name);
        differences->ReleaseVarDesc(member);
    }
    // Without this a missing member would slip through, as the value check runs only when the name
    // matches.
    EXPECT_TRUE(found);
    // The C++ header carries the same constant separately from the type library, so both are held
    // to one value.
    EXPECT_EQ(lmTDFieldDecimalPlacesChanged, -33554432);
}

} // namespace
