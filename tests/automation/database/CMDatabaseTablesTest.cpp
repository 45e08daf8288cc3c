// The tables collection of a report's database, driven through
// IDatabaseTables against the sample SQLite database, then checked on the
// report's data interface.
#include "automation/database/CMDatabaseTables.h"

#include "automation/parameters/CMParameterValue.h"
#include "automation/parameters/CMParameterValueInfo.h"
#include "automation/parameters/CMParameterValueInfos.h"
#include "automation/parameters/CMParameterValues.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/IEnumVARIANT.h"
#include "report/document/RDPrintingProgress.h"
#include "tests/automation/database/DatabaseAutomationFixture.h"
#include "typelib/Lumora/IParameterValue.h"
#include "typelib/Lumora/IParameterValueInfo.h"
#include "typelib/Lumora/IParameterValueInfos.h"
#include "typelib/Lumora/IParameterValues.h"

#include <memory>

namespace {

// Adds, deletes, counts and walks the tables of a report's database through the collection object,
// then looks at the aliases, the hints sent to the view, the modified flag and the error
// description. Positions start at 1 and shift on a deletion, while a table object already handed
// out stays tied to its own table. A refused call must leave the tables and the modified flag
// alone, so tests call forgetChanges before the step they examine. Optional arguments are
// VARIANTs: dbArgMissing marks one as left out, and the tests clear the text ones they make.
constexpr HRESULT automationFailure(uint32_t code)
{
    // For example 31812 is 0x7C44, the sum with 0x200 is 0x7E44, and the result is 0x80047E44.
    return static_cast<HRESULT>(0x80040000u | (code + 0x200u));
}

class DatabaseTablesTest : public DatabaseAutomationTest {
protected:
    // Add with only a table type given, every other optional argument left
    // out but the sample database's file and table.
    HRESULT addWithTableType(const VARIANT& tableType)
    {
        // Without connection information the location is the data file, and the sub-location names
        // the table inside it.
        DbHostString location(samplePath().c_str());
        VARIANT subLocation = dbArgText(u"customers");
        const HRESULT result = tables->Add(location.text, subLocation, dbArgMissing(), tableType, dbArgMissing(),
            dbArgMissing(), dbArgMissing(), dbArgMissing(), dbArgMissing(), dbArgMissing());
        // Frees the text made in this helper. The table type stays the caller's to clear.
        VariantClear(&subLocation);
        return result;
    }
};

TEST_F(DatabaseTablesTest, AddMakesAFileTableNamedByItsDataFile)
{
    ASSERT_EQ(addSampleTable(u"customers"), S_OK);
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(aliases(), std::vector<std::u16string>{u"customers"});
    EXPECT_EQ(view.hints, std::vector<int32_t>{HintDatabaseChanged});
    EXPECT_TRUE(document->IsModified());

    ComPtr<IDatabaseTable> table = item(1);
    DbHostString location;
    ASSERT_EQ(table->get_Location(&location.text), S_OK);
    // The location reads back as the table's name. The path of the file is found in the connection
    // string instead, as checked below.
    EXPECT_EQ(location.str(), u"customers");
    DbHostString driver;
    ASSERT_EQ(table->get_DllName(&driver.text), S_OK);
    EXPECT_EQ(driver.str(), u"lmdb_sqlite.dll");
    DbHostString buffer;
    ASSERT_EQ(table->get_ConnectBufferString(&buffer.text), S_OK);
    EXPECT_NE(buffer.str().find(u"Data File=" + samplePath()), std::u16string::npos) << ToUtf8(buffer.str());
}

TEST_F(DatabaseTablesTest, AddWithConnectionInformationMakesAServerTableOfTheLocation)
{
    DbHostString location(u"orders");
    // With connection information the location is the table's name, and the database is given
    // here, its path enclosed in braces.
    const std::u16string text = u"Database={" + samplePath() + u"}";
    VARIANT connectInfo = dbArgText(text.c_str());
    // The driver is accepted without its extension, although get_DllName reads back a name that
    // ends in .dll.
    VARIANT driver = dbArgText(u"lmdb_sqlite");
    ASSERT_EQ(tables->Add(location.text, dbArgMissing(), connectInfo, dbArgMissing(), driver, dbArgMissing(),
                  dbArgMissing(), dbArgMissing(), dbArgMissing(), dbArgMissing()),
        S_OK);
    VariantClear(&connectInfo);
    VariantClear(&driver);
    EXPECT_EQ(aliases(), std::vector<std::u16string>{u"orders"});
    DbHostString buffer;
    ASSERT_EQ(item(1)->get_ConnectBufferString(&buffer.text), S_OK);
    EXPECT_EQ(buffer.str().find(u"Data File"), std::u16string::npos) << "not the file form";
}

TEST_F(DatabaseTablesTest, ATableTypeOutsideItsRangeOrOfTheWrongTypeAddsNothing)
{
    // Each row pairs a table type with the result it must give. 65537 is 0x10001, whose low 16
    // bits are 1, so it is accepted as 1. The text 1 is not converted to a number but refused as
    // the wrong type.
    const struct {
        const char* name;
        VARIANT tableType;
        HRESULT expected;
    } cases[] = {
        {"3", dbArgShort(3), E_INVALIDARG},
        {"-1", dbArgLong(-1), E_INVALIDARG},
        {"the text 1", dbArgText(u"1"), DISP_E_TYPEMISMATCH},
        {"65537, 1 as 16 bits", dbArgLong(65537), S_OK},
    };
    // Rises only for a row that succeeds, so it stays 0 through the three refusals and ends at 1.
    LONG expectedCount = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The modified flag has to be clear at the start of each row, or a change made earlier
        // would pass for this row's.
        forgetChanges();
        EXPECT_EQ(addWithTableType(c.tableType), c.expected);
        expectedCount += c.expected == S_OK ? 1 : 0;
        EXPECT_EQ(count(), expectedCount);
        // The comparison with FALSE turns the BOOL into a bool, to match the type on the other
        // side.
        EXPECT_EQ(document->IsModified() != FALSE, c.expected == S_OK);
        // The rows are const, so a plain copy is cleared in their place. It shares the row's text,
        // which is freed here once and not used again.
        VARIANT copy = c.tableType;
        VariantClear(&copy);
    }
}

TEST_F(DatabaseTablesTest, ItemsOutsideOneToCountAreBadIndexesWithANullResult)
{
    ASSERT_EQ(addSampleTable(u"customers"), S_OK);
    // With one table in the report, 0 lies just below the valid range and 2 just above it.
    for (const LONG index : {0L, 2L, -1L}) {
        SCOPED_TRACE(index);
        // A non-null value that is never followed, so the null check below shows that get_Item
        // wrote the result itself. Starting from null would prove nothing.
        auto* table = reinterpret_cast<IDatabaseTable*>(this);
        EXPECT_EQ(tables->get_Item(index, &table), DISP_E_BADINDEX);
        EXPECT_EQ(table, nullptr);
        forgetChanges();
        EXPECT_EQ(tables->Delete(index), DISP_E_BADINDEX);
        EXPECT_EQ(count(), 1);
        EXPECT_FALSE(document->IsModified());
    }
}

TEST_F(DatabaseTablesTest, DeleteRenumbersAndAHeldObjectOfTheDeletedTableFailsCleanly)
{
    for (const char16_t* name : {u"customers", u"orders", u"products"})
        ASSERT_EQ(addSampleTable(name), S_OK);
    // Both objects are taken before the deletion: one is left without a table, the other with a
    // table whose position goes from 3 to 2.
    ComPtr<IDatabaseTable> orders = item(2);
    ComPtr<IDatabaseTable> products = item(3);
    forgetChanges();

    ASSERT_EQ(tables->Delete(2), S_OK);
    EXPECT_EQ(aliases(), (std::vector<std::u16string>{u"customers", u"products"}));
    EXPECT_EQ(view.hints, std::vector<int32_t>{HintDatabaseChanged});
    EXPECT_TRUE(document->IsModified());
    EXPECT_EQ(nameOf(item(2).get()), u"products") << "the later table moved down";
    EXPECT_EQ(nameOf(products.get()), u"products") << "a held object keeps its table";

    DbHostString name;
    // The object still knows the alias it stands for, as the message below shows, but finds no
    // such table. Had it gone by position 2, it would have answered with products.
    EXPECT_EQ(orders->get_Name(&name.text), automationFailure(31812));
    EXPECT_EQ(name.text, nullptr);
    EXPECT_EQ(takeDbErrorDescription(), u"The table 'orders' could not be found.");
    DbHostString renamed(u"gone");
    // A rename is refused with the same code, and the aliases show that products, now second, was
    // not renamed in its place.
    EXPECT_EQ(orders->put_Name(renamed.text), automationFailure(31812));
    EXPECT_EQ(aliases(), (std::vector<std::u16string>{u"customers", u"products"}));
}

TEST_F(DatabaseTablesTest, DeleteOnAPrintingReportIsRefusedBeforeTheIndexIsLookedAt)
{
    ASSERT_EQ(addSampleTable(u"customers"), S_OK);
    forgetChanges();
    {
        // The report counts as printing while this object lives. The closing brace ends that, and
        // the last deletion then succeeds.
        const RDPrintingInProgress printing(*document);
        // There is only one table, so 7 would be a bad index. Getting E_ACCESSDENIED instead shows
        // which check comes first.
        EXPECT_EQ(tables->Delete(7), E_ACCESSDENIED);
        EXPECT_EQ(tables->Delete(1), E_ACCESSDENIED);
        EXPECT_EQ(addSampleTable(u"orders"), E_ACCESSDENIED);
    }
    EXPECT_EQ(count(), 1);
    EXPECT_FALSE(document->IsModified());
    EXPECT_EQ(tables->Delete(1), S_OK) << "allowed again once printing ended";
    EXPECT_EQ(count(), 0);
}

TEST_F(DatabaseTablesTest, AnOrphanedCollectionCountsNothingToItsEnumeratorButRefusesCount)
{
    ASSERT_EQ(addSampleTable(u"customers"), S_OK);
    ComPtr<IUnknown> enumeration;
    // The enumerator is made while the database is still there, so its first read below is what
    // meets the loss.
    ASSERT_EQ(tables->get__NewEnum(enumeration.out()), S_OK);
    auto enumerator = ComPtr<IEnumVARIANT>::query(enumeration.get(), IID_IEnumVARIANT);
    ASSERT_TRUE(enumerator);

    // The report's database goes with its definition.
    document->setReportDefinition(nullptr);
    LONG counted = 5;
    // The collection reports the lost database as E_POINTER for a count or an item, whereas the
    // enumerator simply comes to its end.
    EXPECT_EQ(tables->get_Count(&counted), E_POINTER);
    ComPtr<IDatabaseTable> table;
    EXPECT_EQ(tables->get_Item(1, table.out()), E_POINTER);
    VARIANT next;
    VariantInit(&next);
    // Preset to 9, so the zero below shows that Next wrote the number itself.
    ULONG fetched = 9;
    EXPECT_EQ(enumerator->Next(1, &next, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 0u);
    ComPtr<IUnknown> again;
    EXPECT_EQ(tables->get__NewEnum(again.out()), S_OK) << "an enumerator even for an orphan";
}

TEST_F(DatabaseTablesTest, TheEnumeratorWalksTheTablesInReportOrder)
{
    for (const char16_t* name : {u"customers", u"orders"})
        ASSERT_EQ(addSampleTable(name), S_OK);
    ComPtr<IUnknown> enumeration;
    ASSERT_EQ(tables->get__NewEnum(enumeration.out()), S_OK);
    auto enumerator = ComPtr<IEnumVARIANT>::query(enumeration.get(), IID_IEnumVARIANT);
    ASSERT_TRUE(enumerator);
    std::vector<std::u16string> walked;
    VARIANT next;
    VariantInit(&next);
    // COM allows a null fetched count when one element is asked for.
    while (enumerator->Next(1, &next, nullptr) == S_OK) {
        // An object without the table interface is recorded as a question mark, so the comparison
        // at the end fails and no null pointer is used.
        auto table = ComPtr<IDatabaseTable>::query(next.pdispVal, IID_IDatabaseTable);
        walked.push_back(table ? nameOf(table.get()) : u"?");
        // Releases the reference that Next handed out before the variant is filled again.
        VariantClear(&next);
    }
    EXPECT_EQ(walked, (std::vector<std::u16string>{u"customers", u"orders"}));
}

// A host's parameter value infos, built as a host builds them through the
// objects' interfaces; each object lives by the references taken on it.
ComPtr<IParameterValueInfos> threeParameterInfos()
{
    auto* infos = new CMParameterValueInfos;
    // The interface comes back with a reference already taken, and adopt takes that over without
    // adding another. One more would keep the object alive after its last user had let go.
    auto infosFace = ComPtr<IParameterValueInfos>::adopt(
        static_cast<IParameterValueInfos*>(infos->getInterfaceAndLock(IID_IParameterValueInfos, TRUE)));
    for (const char16_t* name : {u"@Region", u"@From", u"@Until"}) {
        auto* info = new CMParameterValueInfo;
        auto infoFace = ComPtr<IParameterValueInfo>::adopt(
            static_cast<IParameterValueInfo*>(info->getInterfaceAndLock(IID_IParameterValueInfo, TRUE)));
        DbHostString text(name);
        EXPECT_EQ(infoFace->put_parameterName(text.text), S_OK);
        // Built from the inside out: the value goes into its list, the list into the info and the
        // info into the collection. The local references end with each pass, so from then on an
        // info lives by what the collection holds.
        auto* values = new CMParameterValues;
        auto valuesFace = ComPtr<IParameterValues>::adopt(
            static_cast<IParameterValues*>(values->getInterfaceAndLock(IID_IParameterValues, TRUE)));
        auto* value = new CMParameterValue;
        auto valueFace = ComPtr<IParameterValue>::adopt(
            static_cast<IParameterValue*>(value->getInterfaceAndLock(IID_IParameterValue, TRUE)));
        EXPECT_EQ(valueFace->put_StartValue(dbArgLong(7)), S_OK);
        EXPECT_EQ(valuesFace->Add(valueFace.get()), S_OK);
        EXPECT_EQ(infoFace->put_ParameterValues(valuesFace.get()), S_OK);
        EXPECT_EQ(infosFace->Add(infoFace.get()), S_OK);
    }
    return infosFace;
}

TEST_F(DatabaseTablesTest, AStoredProcedureWithParameterValuesIsAddedWithoutPrompting)
{
    ASSERT_EQ(addSampleTable(u"customers"), S_OK);
    ComPtr<IParameterValueInfos> infos = threeParameterInfos();
    LONG infoCount = 0;
    ASSERT_EQ(infos->get_Count(&infoCount), S_OK);
    // Makes sure that values really are passed below. An empty collection would leave open what
    // kept the engine from asking.
    ASSERT_EQ(infoCount, 3);

    // The same table again: with prompting allowed the user would be asked
    // about the second alias.
    DbHostString location(u"customers");
    const std::u16string text = u"Database={" + samplePath() + u"}";
    VARIANT connectInfo = dbArgText(text.c_str());
    VARIANT driver = dbArgText(u"lmdb_sqlite");
    VARIANT given = dbArgObject(infos.get());
    ASSERT_EQ(tables->AddStoredProcedure(location.text, dbArgMissing(), connectInfo, dbArgMissing(), driver,
                  dbArgMissing(), dbArgMissing(), dbArgMissing(), dbArgMissing(), dbArgMissing(), given),
        S_OK);
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(aliases(), (std::vector<std::u16string>{u"customers", u"customers_1"}))
        << "the second alias was made without asking";

    // Without values the report's switch (on) lets the engine ask, and a
    // question nobody answers declines it. The host is told the deepest
    // cause with a message: the log-on that the question would have mended.
    VARIANT none = dbArgMissing();
    const HRESULT declined = tables->AddStoredProcedure(location.text, dbArgMissing(), connectInfo, dbArgMissing(),
        driver, dbArgMissing(), dbArgMissing(), dbArgMissing(), dbArgMissing(), dbArgMissing(), none);
    EXPECT_NE(declined, S_OK);
    // The cancelled question is still among the recorded errors, although the description the host
    // reads is that of the failed log-on.
    EXPECT_TRUE(GetCurrentError()->hasCode(Status::UserCancelled));
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // beginning of the message and leaves the rest free.
    EXPECT_EQ(takeDbErrorDescription().rfind(u"Logon failed.", 0), 0u);
    // The declined call left no table behind: the two from before are still the only ones.
    EXPECT_EQ(count(), 2);
    // Both calls use these two texts, so they are freed only after the second.
    VariantClear(&connectInfo);
    VariantClear(&driver);
}

TEST_F(DatabaseTablesTest, MonitorDriversNeedAnObjectAsConnectionInformation)
{
    // Lower, upper and mixed case show that the driver's name is recognised whatever its case.
    for (const char16_t* name : {u"q2smon.dll", u"QDSMON.DLL", u"Q2SMon.dll"}) {
        SCOPED_TRACE(ToUtf8(name));
        DbHostString location(u"procedure");
        VARIANT connectInfo = dbArgText(u"Server=monitor");
        VARIANT driver = dbArgText(name);
        // Connection information as text is what the SQLite driver takes in the tests above. For
        // these drivers the same kind of argument is a type mismatch.
        EXPECT_EQ(tables->AddStoredProcedure(location.text, dbArgMissing(), connectInfo, dbArgMissing(), driver,
                      dbArgMissing(), dbArgMissing(), dbArgMissing(), dbArgMissing(), dbArgMissing(), dbArgMissing()),
            DISP_E_TYPEMISMATCH);
        EXPECT_EQ(tables->AddStoredProcedure(location.text, dbArgMissing(), dbArgMissing(), dbArgMissing(), driver,
                      dbArgMissing(), dbArgMissing(), dbArgMissing(), dbArgMissing(), dbArgMissing(), dbArgMissing()),
            DISP_E_TYPEMISMATCH)
            << "a missing object is refused too";
        VariantClear(&connectInfo);
        VariantClear(&driver);
    }
    // Two refused calls for each of the three names, and none of them left a table.
    EXPECT_EQ(count(), 0);
}

TEST_F(DatabaseTablesTest, TheCollectionSupportsErrorInfoForItsOwnInterfaceAlone)
{
    auto support = ComPtr<ISupportErrorInfo>::query(tables.get(), IID_ISupportErrorInfo);
    ASSERT_TRUE(support);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IDatabaseTables), S_OK);
    // The parent's interface serves as the counterexample. S_FALSE is how ISupportErrorInfo says
    // no without reporting a failure.
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IDatabase), S_FALSE);
    ComPtr<IDatabase> parent;
    ASSERT_EQ(tables->get_Parent(parent.out()), S_OK);
    // Both pointers are cast to IUnknown to compare as one type. The parent must be the very
    // object the fixture already holds, not a second one for the same database.
    EXPECT_EQ(static_cast<IUnknown*>(parent.get()), static_cast<IUnknown*>(database.get()));
}

} // namespace
