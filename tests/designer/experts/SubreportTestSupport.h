/*
 * Opens real sample reports for tests derived from SubreportTest, reading them through the
 * database layer with an SQLite engine. SetUp swaps process-wide hooks (formula services, field
 * and expression makers, the query engine class), keeps the earlier values of those that have one,
 * and then opens the main document. insertOrders builds on that document and on the file copied
 * beside it, and the field helpers reach either report through its field manager. TearDown runs
 * the other way: the document closes first, while its services are still in place, and the hooks
 * are put back afterwards.
 */
#pragma once
// What the subreport dialog tests share: a copy of the customer-orders
// sample opened as the designer opens it, and a new subreport placed in its
// report header from a copy of another sample named orders.rpt, whose
// orders.customer_id and a summary are fields the links can use.
#include "analysis/chart/RDChartObject.h"
#include "analysis/map/RDMapObject.h"
#include "commands/objects/RDInsertSubreportCommand.h"
#include "database/connections/DBConnectionRegistry.h"
#include "database/connections/QEEngineComponent.h"
#include "database/interface/DBDataInterface.h"
#include "engines/queryengine/QueryEngineClasses.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "designer/experts/VInsertSubreportPageModel.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/formulas/SQLExpressionDatabase.h"
#include "fields/manager/RDFieldDatabase.h"
#include "fields/manager/RDFieldManager.h"
#include "formula/services/FormulaLanguageServices.h"
#include "foundation/errors/CSErrorInfo.h"
#include "foundation/errors/ErrorReporting.h"
#include "objects/RDReportObjectsInstallation.h"
#include "report/definition/RDDataInterfaceBase.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/formulas/FormulaServices.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"
#include "tests/designer/format/FormatEditorTestSupport.h"
#include "tests/report/ViewStateDoubles.h"
#include "tests/support/TemporaryFolder.h"

#include <filesystem>
#include <memory>

namespace subreporttest {

class SubreportTest : public formateditortest::FormatEditorTest {
protected:
    SubreportTest()
    {
        // Object kinds are installed in the constructor because it runs before SetUp, which
        // already opens a report containing such objects.
        installReportObjects();
        // orders.rpt shows a chart and a map.
        installChartObjectKind();
        installMapObjectKind();
    }

    void SetUp() override
    {
        FormatEditorTest::SetUp();
        m_previousServices = SetFormulaServices(&m_services);
        // Reports read their database fields through the database layer,
        // for these tests only.
        m_previousData = RDDataInterfaceBase::setMaker(nullptr);
        m_previousFields = RDFieldDatabase::setMaker(nullptr);
        m_previousExpressions = SQLExpressionDatabase::setMaker(nullptr);
        // Installed only after the previous makers are saved; the other way round, TearDown would
        // restore this maker instead of the earlier one.
        DBDataInterface::installMaker();
        // The registry and the engine component outlive a single test, so whatever an earlier test
        // left is dropped before the SQLite engine goes in.
        DBConnectionRegistry::instance().clear();
        ReleaseEngineComponent();
        InstallSqliteQueryEngine();
        m_parameterSets = std::make_unique<reporttest::ScopedParameterSetServices>(nullptr);
        main = openCopy("customer-orders.rpt");
        // A fatal failure here ends SetUp and skips the test body, but TearDown still runs, which
        // is why it checks main for null.
        ASSERT_NE(main, nullptr);
        ordersPath = folder.path() / "orders.rpt";
        // Without an overwrite option copy_file throws when the target exists, so this copy can be
        // made once per folder, unlike the one in openCopy.
        std::filesystem::copy_file(std::filesystem::path(LUMORA_SAMPLE_REPORTS) / "orders-by-country.rpt",
            ordersPath);
    }
    void TearDown() override
    {
        if (main)
            main->OnCloseDocument();
        // The document is destroyed before the parameter services, connections and engine it was
        // opened with.
        main.reset();
        m_parameterSets.reset();
        DBConnectionRegistry::instance().clear();
        RegisterQueryEngineClass(CLSID_QEEngine, nullptr);
        ReleaseEngineComponent();
        RDDataInterfaceBase::setMaker(m_previousData);
        RDFieldDatabase::setMaker(m_previousFields);
        SQLExpressionDatabase::setMaker(m_previousExpressions);
        SetFormulaServices(m_previousServices);
        // The current error is shared state that openCopy prints on failure; one provoked on
        // purpose by a test must not turn up in a later report.
        ClearCurrentError();
        FormatEditorTest::TearDown();
    }

    // Works on a copy so that the sample itself is never changed; a second call with the same name
    // overwrites the first copy. On failure it records a test failure and returns null, so callers
    // must check the result.
    std::unique_ptr<RDReportDocument> openCopy(const char* name)
    {
        const std::filesystem::path copy = folder.path() / name;
        std::filesystem::copy_file(std::filesystem::path(LUMORA_SAMPLE_REPORTS) / name, copy,
            std::filesystem::copy_options::overwrite_existing);
        auto opened = std::make_unique<RDReportDocument>();
        // An MFC document deletes itself when closed unless this flag is off; the unique_ptr owns
        // it here, and both would free it.
        opened->m_bAutoDelete = FALSE;
        // The saved data would want a view to keep its parameters.
        if (opened->OpenDocumentFile(CString::FromUtf8(copy.string()).GetString(),
                RDReportDocument::AccessModeDiscardSavedData, 0)
            != 0) {
            std::string chain;
            // Walks from the outermost error to its root cause, adding a space, the code and the
            // detail for each, so the failure message shows the whole chain.
            for (const CSErrorInfo* error = GetCurrentError().get(); error; error = error->getCause())
                chain += " " + std::to_string(error->getCode()) + " " + error->getDetail().ToUtf8();
            ADD_FAILURE() << name << ": " << opened->getLastOpenOrSaveStatus() << chain;
            return nullptr;
        }
        return opened;
    }
    CString ordersFile() const { return CString::FromUtf8(ordersPath.string()); }

    // orders.rpt as a subreport of the main report, in its report header.
    RDSubreportObject* insertOrders()
    {
        // Takes the same path as the dialog: the page opens the file, finish hands over the opened
        // document, and a command places it in the header.
        VInsertSubreportPageModel page(*main);
        page.setChoice(VInsertSubreportPageModel::ExistingFile);
        page.setFileName(ordersFile());
        EXPECT_EQ(page.openReportFile(ordersFile()), 0u);
        RDReportDocument* chosen = nullptr;
        // The function returns a pointer, so the ASSERT macros, which return nothing, cannot be
        // used; the null check below stops the work instead.
        EXPECT_FALSE(page.finish(chosen).refused());
        if (!chosen)
            return nullptr;
        RDReportDefinition* definition = main->getReportDefinition();
        RDSection* header = definition->getReportAreaPair()->getArea(true)->getSection(0);
        // A RECT holds edges, not sizes: this one is 1900 wide and 200 high.
        const RECT bounds{100, 100, 2000, 300};
        EXPECT_EQ(main->executeCommand(new RDInsertSubreportCommand(main.get(), header, bounds, chosen, LOGFONTW{},
                      0, nullptr)),
            0u);
        // Looked up by its document, since the command does not hand back the object it made.
        return definition->findSubreportObject(chosen);
    }
    // The subreport's field of that table-qualified name, made when needed.
    static RDFieldDefinition* subreportField(RDSubreportObject& object, const char16_t* name)
    {
        // The cast is unchecked and relies on the definition's manager being an RDFieldManager.
        auto* fields = static_cast<RDFieldManager*>(object.getSubreportDefinition()->getFieldManager());
        RDFieldDefinition* field = nullptr;
        EXPECT_EQ(fields->findOrCreateDatabaseFieldByName(name, field), 0u) << CString(name).ToUtf8();
        return field;
    }
    // The counterpart of subreportField for the main report; a name that cannot be resolved
    // records a failure and normally leaves the result null.
    RDFieldDefinitionInterface* mainField(const char16_t* name) const
    {
        auto* fields = static_cast<RDFieldManager*>(main->getReportDefinition()->getFieldManager());
        RDFieldDefinition* field = nullptr;
        EXPECT_EQ(fields->findOrCreateDatabaseFieldByName(name, field), 0u) << CString(name).ToUtf8();
        return field;
    }
    static CString selectionText(RDSubreportObject& object, uint32_t useKind)
    {
        const RDFieldDefinitionInterface* formula = object.getSubreportDefinition()->getSelectionFormula(useKind);
        // A missing formula and one with empty text both read as an empty string, so a test that
        // must tell them apart has to ask the definition.
        return formula ? formula->getFormulaText() : CString();
    }

    // The samples' saved data keeps its parameters in views of their own.
    std::unique_ptr<reporttest::ScopedParameterSetServices> m_parameterSets;
    RDDataInterfaceBase::Maker m_previousData = nullptr;
    RDFieldDatabase::Maker m_previousFields = nullptr;
    SQLExpressionDatabase::Maker m_previousExpressions = nullptr;
    FormulaLanguageServices m_services;
    FormulaServices* m_previousServices = nullptr;
    TemporaryFolder folder;
    std::filesystem::path ordersPath;
    // Declared after the folder and the services, so it is destroyed before them if it still holds
    // a document.
    std::unique_ptr<RDReportDocument> main;
};

} // namespace subreporttest
