// The user libraries a report uses: its formulas in use are counted by the
// report's user function manager, a saved report records the libraries
// they call in its report information, and a report opened where one of
// them is missing names it when a formula calls it.
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "formula/errors/FLFormulaErrorInfo.h"
#include "formula/services/FormulaLanguageServices.h"
#include "platform/storage/StorageApi.h"
#include "platform/storage/interfaces/IStorage.h"
#include "report/definition/RDReportInfo.h"
#include "report/document/RDReportDocument.h"
#include "report/formulas/RDReportFormulaInterface.h"
#include "report/statistics/RDReportDefPerformanceStats.h"
#include "tests/formula/userfunctions/UserFunctionTestSupport.h"

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace {

using userfunctiontest::RecordedLibrary;

// Libraries, each with the names of the functions used from it.
using Libraries = std::vector<std::pair<CString, std::vector<CString>>>;

// Copies the array into plain vectors so that two lists compare with ==. The order of libraries,
// and of functions within each, counts in that comparison, and an empty array gives a value equal
// to Libraries(). The result keeps names rather than entry pointers, so callers can return it
// after their own list is gone.
Libraries librariesOf(const UFUsedFunctionsInUFLArray& list)
{
    Libraries libraries;
    for (int32_t i = 0; i < list.getSize(); ++i) {
        const UFUsedFunctionsInUFL* entry = list.getEntry(i);
        std::vector<CString> names;
        for (int32_t k = 0; k < entry->getFunctionNames().getSize(); ++k)
            names.push_back(entry->getFunctionNames().getAt(k));
        libraries.emplace_back(entry->getLibraryName(), names);
    }
    return libraries;
}

RDFieldManager& fieldsOf(RDReportDocument& document)
{
    // The cast is unchecked: the document must already have a report definition, and its field
    // manager must be an RDFieldManager.
    return *static_cast<RDFieldManager*>(document.getReportDefinition()->getFieldManager());
}

// Creates a report formula and gives it its text, but neither compiles it nor puts it in use. A
// caller that wants its library calls counted must call addUse() on the result, which is null when
// no field was created.
RDFormulaFieldDefinition* addFormula(RDReportDocument& document, const char16_t* name, const char16_t* text)
{
    RDFormulaFieldDefinition* formula = nullptr;
    EXPECT_EQ(fieldsOf(document).createFormulaField(name, formula, RDFormulaFieldDefinition::ReportFormula), 0u);
    if (formula)
        formula->setFormulaText(text, 0);
    return formula;
}

// Adds to the base fixture the formula services that compiling needs and one report file path per
// test. Tests that only count uses take makeReport(); those that save and reopen build an
// RDReportDocument themselves and check the file through savedLibraries().
class UserLibrariesOfReportsTest : public userfunctiontest::UserFunctionTest {
protected:
    void SetUp() override
    {
        UserFunctionTest::SetUp();
        m_previous = SetFormulaServices(&m_services);
    }
    void TearDown() override
    {
        // m_services is a member of this fixture, so the earlier services must be back in place
        // before the fixture is destroyed.
        SetFormulaServices(m_previous);
        UserFunctionTest::TearDown();
    }

    // A report whose formula interface has its engines.
    static std::unique_ptr<reporttest::TestReport> makeReport()
    {
        auto report = std::make_unique<reporttest::TestReport>();
        EXPECT_EQ(report->document->createDefaultFormulaInterface(), 0u);
        EXPECT_EQ(report->document->getFormulaInterface()->init(0), 0u);
        report->definition->setChangingStructure(false);
        return report;
    }

    // Asks through one document's formula interface, though the answer covers other open reports
    // too. `usesFunctions` is purely a result, overwritten by the call.
    static Libraries usedLibraries(RDReportDocument& document, bool& usesFunctions)
    {
        UFUsedFunctionsInUFLArray list;
        EXPECT_EQ(document.getFormulaInterface()->collectUsedFunctions(list, usesFunctions), 0u);
        return librariesOf(list);
    }

    CString file() const { return CString::FromUtf8(m_path.string()); }

    // The libraries the report information of the file records.
    Libraries savedLibraries() const
    {
        // The file is opened for exclusive use, so a document that holds it must be closed first.
        // A failed open is reported with ADD_FAILURE because the ASSERT macros cannot be used in a
        // function that returns a value.
        IStorage* storage = nullptr;
        if (FAILED(StgOpenStorage(file(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, &storage))) {
            ADD_FAILURE() << "the report file does not open";
            return {};
        }
        RDReportInfo info;
        EXPECT_EQ(info.readFromStorage(storage), 0u);
        storage->Release();
        return librariesOf(info.getUsedFunctions());
    }

    // Replaces the file's report information by one naming `libraries`, as
    // a report saved where they were installed carries.
    void recordInFile(std::initializer_list<RecordedLibrary> libraries) const
    {
        // Starts from an empty RDReportInfo rather than the file's own, so whatever else the
        // report information held is not carried over.
        RDReportInfo info;
        userfunctiontest::AddRecordedLibraries(info.getUsedFunctions(), libraries);
        IStorage* storage = nullptr;
        ASSERT_EQ(StgOpenStorage(file(), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE, nullptr, 0, &storage), S_OK);
        EXPECT_EQ(info.writeToStorage(storage), 0u);
        // Releasing here ends the exclusive access; the test opens the same file as a document
        // next.
        storage->Release();
    }

    // Compiles `formula`, a text of "1 + " and a call, and expects 29157 at
    // the call naming `library`.
    static void expectMissingLibrary(RDFormulaFieldDefinition* formula, const char16_t* library)
    {
        ASSERT_NE(formula, nullptr);
        EXPECT_EQ(formula->compile(), 29157u);
        // `error` points at the current error without owning it, so every check on it comes before
        // ClearCurrentError(). Clearing also keeps this expected error from being mistaken for one
        // raised by a later step.
        const FLFormulaErrorInfo* error = AsFormulaErrorInfo(GetCurrentError().get());
        ASSERT_NE(error, nullptr);
        // Positions count from zero: "1 + " fills 0 to 3, so the call starts at 4.
        EXPECT_EQ(error->getStart(), 4u);
        ASSERT_EQ(error->getArguments().size(), 1u);
        EXPECT_EQ(error->getArguments()[0].text, CString(library));
        ClearCurrentError();
    }

    // The value of the report statistics' row of the libraries in use.
    static CString librariesInUseRow(RDReportDocument& document)
    {
        // Statistics are collected anew on each call, so the row reflects the document as it is
        // now. Without such a row the result is an empty string; several libraries are joined by a
        // comma and a space.
        RDReportDefPerformanceStats statistics(&document);
        EXPECT_EQ(statistics.collect(), 0u);
        const RDPerformanceStatsItemList& items = statistics.getItems();
        for (int32_t i = 0; i < items.getSize(); ++i) {
            if (items.item(i)->getName() == u"UFLs in use")
                return items.item(i)->getValue();
        }
        return CString();
    }

    FormulaLanguageServices m_services;
    FormulaServices* m_previous = nullptr;
    // m_folder belongs to a base class, so it is already constructed when this initializer uses
    // it.
    std::filesystem::path m_path = m_folder.path() / "libraries.rpt";
};

TEST_F(UserLibrariesOfReportsTest, FormulasInUseAreCountedForEachLibraryFunctionTheyCall)
{
    std::unique_ptr<reporttest::TestReport> report = makeReport();
    RDReportDocument& document = *report->document;
    const FLUserFunctionManager& manager = *document.getFormulaInterface()->getUserFunctionManager();
    const uint16_t echo1 = indexOf(manager, u"Echo1");
    const uint16_t echo7 = indexOf(manager, u"Echo7");
    RDFormulaFieldDefinition* first = addFormula(document, u"First", u"Echo1 (1) + Echo1 (2)");
    RDFormulaFieldDefinition* second = addFormula(document, u"Second", u"Echo1 (3)");
    RDFormulaFieldDefinition* plain = addFormula(document, u"Plain", u"1 + 2");
    // Starts as true so that the false expected below proves the call wrote it.
    bool usesFunctions = true;
    EXPECT_EQ(usedLibraries(document, usesFunctions), Libraries());
    EXPECT_FALSE(usesFunctions) << "nothing is counted before a formula is in use";

    // First calls Echo1 twice but adds one use, and Second adds another, which makes 2. Plain
    // calls no library function, so the formula count is 2, not 3.
    for (RDFormulaFieldDefinition* formula : {first, second, plain})
        formula->addUse();
    EXPECT_EQ(manager.getUseCount(echo1), 2u) << "once per formula";
    EXPECT_EQ(manager.getFormulaCount(), 2u);
    EXPECT_EQ(usedLibraries(document, usesFunctions), Libraries({{u"xpltest", {u"Echo1"}}}));
    EXPECT_TRUE(usesFunctions);

    // A new text gives back what the old one called.
    second->setFormulaText(u"Echo7 ('a')", 0);
    // Second moves its use from Echo1 to Echo7, leaving First as the one user of Echo1. The
    // formula count stays at 2, since Second still calls a library.
    ASSERT_EQ(second->compile(), 0u);
    EXPECT_EQ(manager.getUseCount(echo1), 1u);
    EXPECT_EQ(manager.getUseCount(echo7), 1u);
    EXPECT_EQ(manager.getFormulaCount(), 2u);

    // One release for each addUse() above brings every count back to zero.
    for (RDFormulaFieldDefinition* formula : {first, second, plain})
        formula->releaseUse();
    EXPECT_EQ(manager.getUseCount(echo1), 0u);
    EXPECT_EQ(manager.getUseCount(echo7), 0u);
    EXPECT_EQ(manager.getFormulaCount(), 0u);
    EXPECT_EQ(usedLibraries(document, usesFunctions), Libraries());
    EXPECT_FALSE(usesFunctions);
}

TEST_F(UserLibrariesOfReportsTest, AReportThatGoesGivesBackTheUsesOfItsFormulas)
{
    std::unique_ptr<reporttest::TestReport> closing = makeReport();
    std::unique_ptr<reporttest::TestReport> staying = makeReport();
    addFormula(*closing->document, u"Total", u"Echo1 (1)")->addUse();
    bool usesFunctions = false;
    // The libraries in use are the process's, shared by every report.
    EXPECT_EQ(usedLibraries(*staying->document, usesFunctions), Libraries({{u"xpltest", {u"Echo1"}}}));
    // Total was never released, so its use can only be given back by the report's destruction.
    closing.reset();
    EXPECT_EQ(usedLibraries(*staying->document, usesFunctions), Libraries());
}

TEST_F(UserLibrariesOfReportsTest, AReportSavedUsingALibraryNamesItWhenOpenedWhereTheLibraryIsMissing)
{
    {
        auto document = std::make_unique<RDReportDocument>();
        ASSERT_TRUE(document->OnNewDocument());
        RDFormulaFieldDefinition* formula = addFormula(*document, u"Total", u"1 + Echo1 (2)");
        formula->addUse();
        EXPECT_EQ(librariesInUseRow(*document), CString(u"xpltest"));
        ASSERT_TRUE(document->OnSaveDocument(file()));
    }
    EXPECT_EQ(savedLibraries(), Libraries({{u"xpltest", {u"Echo1"}}}));

    // Unloading comes before the removal so that the next document gets a manager loaded afresh,
    // which finds no xpltest. One still loaded would go on knowing Echo1, and the formula would
    // compile.
    UnloadUserFunctionManagerDLL();
    ASSERT_TRUE(std::filesystem::remove(userLibraryFolder() / "xpltest.so"));
    auto document = std::make_unique<RDReportDocument>();
    ASSERT_TRUE(document->OnOpenDocument(file()));
    // With the library gone, its name can only come from what the file recorded.
    expectMissingLibrary(fieldsOf(*document).findFormulaField(u"Total"), u"xpltest");
}

TEST_F(UserLibrariesOfReportsTest, ALibraryTheReportRecordsStaysRecordedWhenSavedWhereItIsMissing)
{
    {
        auto document = std::make_unique<RDReportDocument>();
        ASSERT_TRUE(document->OnNewDocument());
        addFormula(*document, u"Gone", u"1 + Vanished (2)");
        addFormula(*document, u"Here", u"1 + Echo1 (2)");
        ASSERT_TRUE(document->OnSaveDocument(file()));
    }
    EXPECT_EQ(savedLibraries(), Libraries()) << "no formula was in use";
    // Stands in for a save made where both libraries were installed: xplgone exists nowhere here,
    // while xpltest is in the user library folder. This covers a recorded library that is missing
    // beside one that is present.
    recordInFile({{u"xplgone", {u"Vanished"}}, {u"xpltest", {u"Echo1"}}});

    auto document = std::make_unique<RDReportDocument>();
    ASSERT_TRUE(document->OnOpenDocument(file()));
    expectMissingLibrary(fieldsOf(*document).findFormulaField(u"Gone"), u"xplgone");
    EXPECT_EQ(fieldsOf(*document).findFormulaField(u"Here")->compile(), 0u) << "the library is installed here";

    // No formula had addUse() called in this document, and xplgone is not installed, so its name
    // in the row comes from the record read with the file.
    EXPECT_EQ(librariesInUseRow(*document), CString(u"xplgone, xpltest"));
    ASSERT_TRUE(document->OnSaveDocument(file()));
    // The document must go before savedLibraries() opens the same file exclusively.
    document.reset();
    EXPECT_EQ(savedLibraries(), Libraries({{u"xplgone", {u"Vanished"}}, {u"xpltest", {u"Echo1"}}}));
}

} // namespace
