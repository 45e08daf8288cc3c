// Page generators and their pages over served sample reports, driven as a
// host drives them: the pages collection by item, count and enumerator,
// a page's last-page answer, text searches through SearchForText and
// FindText, the page of a group, the three drills, the pages of a
// drill-down view and of a subreport drilled on a containing page.
#include "automation/application/CMApplication.h"
#include "automation/export/CMExportOptionRecord.h"
#include "automation/pages/CMPage.h"
#include "automation/pages/CMPageEngine.h"
#include "automation/pages/CMPageGenerator.h"
#include "automation/pages/CMPrintingSupervisor.h"
#include "automation/pages/CMViewState.h"
#include "data/parameters/DSReportParameters.h"
#include "data/sources/manager/DSEngineDataSourceManager.h"
#include "data/sources/source/DSDataSource.h"
#include "foundation/errors/ErrorReporting.h"
#include "database/connections/DBConnectionRegistry.h"
#include "database/connections/QEEngineComponent.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "formatting/pages/PFFormattedPage.h"
#include "formatting/pages/PFFormattedReportObject.h"
#include "formatting/pages/PFFormattedSection.h"
#include "formatting/pages/PFGroupNodePath.h"
#include "formatting/subreport/PFFormattedInPlaceSubReportObject.h"
#include "formula/services/FormulaLanguageServices.h"
#include "objects/RDReportObjectsInstallation.h"
#include "platform/base/Utf.h"
#include "platform/com/Bstr.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ComPtr.h"
#include "platform/com/IEnumVARIANT.h"
#include "platform/com/SafeArray.h"
#include "platform/mfc/core/AfxState.h"
#include "report/datasources/DSDataSourceManager.h"
#include "report/document/RDReportDocument.h"
#include "report/formulas/FormulaServices.h"
#include "report/objects/RDReportObject.h"
#include "resources/ModuleResources.h"
#include "tests/foundation/module/TestModule.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tools/lumora/data/ReportRun.h"
#include "tools/lumora/pages/SupervisedReport.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"
#include "typelib/Lumora/IApplication.h"
#include "typelib/Lumora/IPage.h"
#include "typelib/Lumora/IPrintingStatus.h"
#include "typelib/Lumora/IReport.h"
#include "typelib/Lumora/IPageEngine.h"
#include "typelib/Lumora/IPages.h"
#include "typelib/Lumora/LMPlaceHolderType.h"
#include "typelib/Lumora/LMValueFormatType.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Turns a message number into the HRESULT a host gets, by adding it to 0x80040200; 30466 (0x7702),
// for example, gives 0x80047902.
constexpr HRESULT viewsMessageResult(uint32_t id)
{
    return MakeHResult(0x80040200u + id);
}

// Serves a sample report in this process and hands out the automation objects over it. The order
// of the members matters: they are destroyed from the last to the first, so the engine is released
// before the report it belongs to, and the folders and the module go after both.
class PageGeneratorViewsTest : public ::testing::Test {
protected:
    // `sample` written and run once through the command line, then run in
    // this process (with `parameter` when given) and served through its
    // document's supervisor.
    void serveSample(const char* sample, const char* parameter)
    {
        AfxSetInstanceHandle(ModuleInstanceHandle());
        installReportObjects();
        // m_services is a member of the fixture, so the former services must be back in place
        // before it is destroyed; TearDown sees to that.
        m_previousServices = SetFormulaServices(&m_services);
        // The command line installs the host's data engine for the whole
        // process; later tests make their reports with the makers of before.
        m_previousManagers = DSDataSourceManager::setMaker(nullptr);
        (void)DSDataSourceManager::setMaker(m_previousManagers);
        // The setter returns the maker it replaces, so the current one is read by setting null and
        // putting the result straight back.
        m_previousSources = SetDSDataSourceMaker(nullptr);
        (void)SetDSDataSourceMaker(m_previousSources);
        // Tells TearDown that both makers were read. Without it, a test that stopped earlier would
        // have them replaced by the initial nulls.
        m_makersKept = true;
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* found = FindSampleReport(sample);
        ASSERT_NE(found, nullptr);
        ASSERT_EQ(WriteSampleReport(*found, CString::FromUtf8(m_file.string())), 0u);
        ReleaseHostEngine();
        const CommandLineRun command = RunCommandLineCaptured({"lumora", "run", m_file.string(), "--dummy"});
        ASSERT_EQ(command.status, 0) << command.output;
        // What the command-line run left in the process is dropped, the connections first and then
        // the engine component, before the SQLite engine is installed for the run below.
        DBConnectionRegistry::instance().clear();
        ReleaseEngineComponent();
        InstallSqliteQueryEngine();
        ReportRunOptions options;
        if (parameter)
            options.parameters.push_back(parameter);
        // The run has to come first: it makes the document, which serve then puts behind a
        // supervisor. Both answer 0 on success.
        ASSERT_EQ(m_report.run.run(m_file.string(), options), 0);
        ASSERT_EQ(m_report.serve(m_file.string()), 0);
        ASSERT_NE(m_report.supervisor, nullptr);
    }
    // Runs before the members are destroyed, and also when a test stopped early, so each part is
    // put back just when it was saved.
    void TearDown() override
    {
        if (m_previousServices)
            SetFormulaServices(m_previousServices);
        if (m_makersKept) {
            (void)SetDSDataSourceMaker(m_previousSources);
            (void)DSDataSourceManager::setMaker(m_previousManagers);
        }
    }
    // Valid once serveSample has succeeded, since it dereferences the run's document.
    RDReportDocument& document() { return *m_report.run.document(); }
    // A page engine of the served document, held by the test.
    IPageEngine& engine()
    {
        // Made on first use and then kept, so the generators of a test share one engine and its
        // address can be compared with a generator's parent.
        if (!m_engine.get()) {
            auto* made = new CMPageEngine(&document());
            made->addRefAndLock();
            m_engine = ComPtr<IPageEngine>::adopt(made->getPageEngine());
        }
        return *m_engine;
    }
    // Makes a generator straight from a locator, without a drill. The engine is made first, as the
    // generator takes the implementation object behind the interface for its parent.
    ComPtr<IPageGenerator> viewOf(const CMPageLocator& locator)
    {
        (void)engine();
        auto* owner = dynamic_cast<CMPageEngine*>(CSDualObject::fromInterface(m_engine.get()));
        auto* made = new CMPageGenerator(&document(), owner, locator);
        made->addRefAndLock();
        return ComPtr<IPageGenerator>::adopt(made->getPageGenerator());
    }
    // The whole report's generator as a host gets it from the engine.
    ComPtr<IPageGenerator> wholeReport()
    {
        VARIANT path;
        VariantInit(&path);
        // An empty path of longs names no group, which stands for the whole report.
        path.vt = VT_ARRAY | VT_I4;
        path.parray = SafeArrayCreateVector(VT_I4, 0, 0);
        VARIANT omitted;
        VariantInit(&omitted);
        omitted.vt = VT_ERROR;
        // The automation convention for an optional argument that was left out: VT_ERROR with
        // DISP_E_PARAMNOTFOUND.
        omitted.scode = DISP_E_PARAMNOTFOUND;
        ComPtr<IPageGenerator> generator;
        EXPECT_EQ(engine().CreatePageGenerator(path, omitted, generator.out()), S_OK);
        // Frees the array inside; the omitted argument owns nothing.
        VariantClear(&path);
        return generator;
    }
    ComPtr<IPages> pagesOf(IPageGenerator& generator)
    {
        ComPtr<IPages> pages;
        EXPECT_EQ(generator.get_Pages(pages.out()), S_OK);
        return pages;
    }
    // Asking for the count formats pages, which is how some tests bring the supervisor's view
    // state into being.
    LONG countOf(IPageGenerator& generator)
    {
        LONG count = 0;
        EXPECT_EQ(pagesOf(generator)->get_Count(&count), S_OK);
        return count;
    }
    // The formatted page `number` of the view `locator` names.
    PFFormattedPage* formattedPage(const CMPageLocator* locator, uint32_t number)
    {
        // With a null locator the page is the main report's. The page stays with the supervisor:
        // it is returned as a plain pointer and not freed here.
        PFFormattedPage* page = nullptr;
        // The number goes in and out, so it is compared afterwards: a page other than the one
        // asked for must not pass.
        uint32_t asked = number;
        EXPECT_EQ(m_report.supervisor->getFormattedPage(locator, &asked, &page, IID_IUnknown), S_OK);
        EXPECT_EQ(asked, number);
        return page;
    }

    TestModule m_module;
    TemporaryFolder m_scratch;
    // The renderings' temporary files go below a folder of the test's own.
    ScopedEnvironment m_tmpdir{"TMPDIR", m_scratch.path().c_str()};
    FormulaLanguageServices m_services;
    FormulaServices* m_previousServices = nullptr;
    DSDataSourceManager::Maker m_previousManagers = nullptr;
    DSDataSourceMaker m_previousSources = nullptr;
    bool m_makersKept = false;
    TemporaryFolder m_folder;
    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
    fs::path m_file = m_folder.path() / "sample.rpt";
    SupervisedReport m_report;
    ComPtr<IPageEngine> m_engine;
};

// The rendering files (prefix "epf" or "htm") anywhere below `folder`.
std::vector<std::string> viewsRenderingFiles(const fs::path& folder)
{
    std::vector<std::string> files;
    // With the error_code form of the walk, a folder that cannot be opened gives an empty list
    // instead of an exception.
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(folder, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        // rfind with position 0 matches at the start alone, so "epf12.tmp" counts and "my.epf"
        // does not.
        if (it->is_regular_file() && (name.rfind("epf", 0) == 0 || name.rfind("htm", 0) == 0))
            files.push_back(it->path().string());
    }
    return files;
}

// A point inside the first object on `page` that `wanted` accepts, in the
// page's coordinates, with the object's section; false when there is none.
bool viewsPointOf(const PFFormattedPage& page,
    const std::function<bool(const PFFormattedSection&, const PFFormattedReportObjectBase&)>& wanted, POINT& point,
    const PFFormattedSection** section = nullptr)
{
    // Sections and objects are tried in page order and the first match wins. point and section are
    // written on success alone.
    for (int32_t i = 0; i < page.getSectionCount(); ++i) {
        const PFFormattedSection& held = *page.getSection(i);
        for (int32_t k = 0; k < held.getObjectCount(); ++k) {
            const PFFormattedReportObjectBase& object = *held.getObjects().object(k);
            if (!wanted(held, object))
                continue;
            const RECT bounds = object.getBounds();
            // Object bounds are relative to their section, so the section's position is added. The
            // 1 moves off the edge into the object: a section at 300, 2000 with an object at 50,
            // 20 gives the point 351, 2021.
            point = POINT{held.x + bounds.left + 1, held.y + bounds.top + 1};
            if (section)
                *section = &held;
            return true;
        }
    }
    return false;
}

// The view a generator behind `generator` names.
CMPageLocator viewsLocatorOf(IPageGenerator& generator)
{
    CMPageLocator locator;
    // Goes back from the interface to the implementation object, which can fill in its locator. If
    // the cast fails, the expectation reports it and the locator returned is a default one.
    auto* object = dynamic_cast<CMPageGenerator*>(CSDualObject::fromInterface(&generator));
    EXPECT_NE(object, nullptr);
    if (object)
        object->fillPageLocator(locator);
    return locator;
}

// The bytes of a byte-array VARIANT, which is cleared.
std::string viewsBytes(VARIANT& value)
{
    std::string text;
    EXPECT_EQ(value.vt, VT_ARRAY | VT_UI1);
    if (value.vt == (VT_ARRAY | VT_UI1)) {
        // The upper bound is the last index, so the length is one more; an empty array has -1 and
        // gives an empty string.
        LONG upper = -1;
        EXPECT_EQ(SafeArrayGetUBound(value.parray, 1, &upper), S_OK);
        void* data = nullptr;
        EXPECT_EQ(SafeArrayAccessData(value.parray, &data), S_OK);
        text.assign(static_cast<const char*>(data), static_cast<size_t>(upper + 1));
        // The array has to be unlocked before VariantClear, which cannot free a locked one.
        EXPECT_EQ(SafeArrayUnaccessData(value.parray), S_OK);
    }
    VariantClear(&value);
    return text;
}

// The bytes `generator` exports as `type` asks; empty on a failure.
std::string viewsExported(IPageGenerator& generator, LMRenderResultType type)
{
    VARIANT bytes;
    VariantInit(&bytes);
    EXPECT_EQ(generator.Export(type, &bytes), S_OK);
    return viewsBytes(bytes);
}

// VT_I2 and VT_I4 use different members of the union, so the value goes into the one the type
// names.
VARIANT viewsPage(VARTYPE type, LONG value)
{
    VARIANT page;
    VariantInit(&page);
    page.vt = type;
    if (type == VT_I2)
        page.iVal = static_cast<SHORT>(value);
    else
        page.lVal = value;
    return page;
}

TEST_F(PageGeneratorViewsTest, ThePagesAreNumberedFromOneToTheLastAndAPagePastItIsABadIndex)
{
    serveSample("orders-by-country.rpt", "Year=2021");
    ComPtr<IPageGenerator> generator = wholeReport();
    ComPtr<IPages> pages = pagesOf(*generator);

    // A negative index formats nothing: no job ran.
    IPage* page = nullptr;
    EXPECT_EQ(pages->get_Item(-1, &page), DISP_E_BADINDEX);
    EXPECT_EQ(page, nullptr);
    EXPECT_EQ(m_report.supervisor->getProgress(), lmPrintingNotStarted);

    LONG count = 0;
    ASSERT_EQ(pages->get_Count(&count), S_OK);
    uint32_t last = 0;
    // The supervisor's own answer for the whole report, as a check on the collection's count.
    ASSERT_EQ(m_report.supervisor->getLastPageNumber(nullptr, CString(), &last, IID_IUnknown), S_OK);
    // The cases below need at least three pages, so that page 1, the page before the last and the
    // last are all different.
    ASSERT_GE(count, 3);
    EXPECT_EQ(static_cast<uint32_t>(count), last);
    struct Case {
        LONG index;
        HRESULT result;
        VARIANT_BOOL last;
    };
    // There are two kinds of refusal: a number that fits 16 bits but has no page is a bad index,
    // and one from 65536 up is an invalid argument. Cut to 16 bits, 65536 would be 0 and 70000
    // would be 4464, so the range must be checked before the number is narrowed.
    const Case cases[] = {{1, S_OK, VARIANT_FALSE}, {count - 1, S_OK, VARIANT_FALSE}, {count, S_OK, VARIANT_TRUE},
        {count + 1, DISP_E_BADINDEX, 0}, {count + 100, DISP_E_BADINDEX, 0}, {65536, E_INVALIDARG, 0},
        {70000 + count, E_INVALIDARG, 0}};
    for (const Case& item : cases) {
        SCOPED_TRACE(item.index);
        // get_Item must write page on failure as well: after a good round it still holds the
        // previous pointer, whose reference has been given back.
        ASSERT_EQ(pages->get_Item(item.index, &page), item.result);
        if (FAILED(item.result)) {
            EXPECT_EQ(page, nullptr);
            continue;
        }
        ComPtr<IPage> held = ComPtr<IPage>::adopt(page);
        LONG number = 0;
        ASSERT_EQ(held->get_PageNumber(&number), S_OK);
        EXPECT_EQ(number, item.index);
        // Neither VARIANT_TRUE nor VARIANT_FALSE, so an unwritten answer shows.
        VARIANT_BOOL isLast = 7;
        ASSERT_EQ(held->get_IsLastPage(&isLast), S_OK);
        EXPECT_EQ(isLast, item.last);
    }
}

TEST_F(PageGeneratorViewsTest, ThePageAndTheCollectionHaveTheSameParentAndTheEnumeratorWalksEveryPage)
{
    serveSample("orders-by-country.rpt", "Year=2021");
    ComPtr<IPageGenerator> generator = wholeReport();
    ComPtr<IPages> pages = pagesOf(*generator);
    ComPtr<IPage> second;
    ASSERT_EQ(pages->get_Item(2, second.out()), S_OK);
    ComPtr<IPageGenerator> pageParent;
    ComPtr<IPageGenerator> pagesParent;
    ASSERT_EQ(second->get_Parent(pageParent.out()), S_OK);
    ASSERT_EQ(pages->get_Parent(pagesParent.out()), S_OK);
    // Compared by pointer: the page and the collection must hand back this very generator, not
    // another one of the same view.
    EXPECT_EQ(pageParent.get(), generator.get());
    EXPECT_EQ(pagesParent.get(), generator.get());

    ComPtr<IUnknown> unknown;
    ASSERT_EQ(pages->get__NewEnum(unknown.out()), S_OK);
    ComPtr<IEnumVARIANT> enumerator;
    // The collection gives its enumerator as IUnknown, so the host has to ask for IEnumVARIANT
    // itself.
    ASSERT_EQ(unknown->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(enumerator.out())), S_OK);
    std::vector<LONG> numbers;
    VARIANT item;
    VariantInit(&item);
    ULONG fetched = 0;
    // One item is fetched at a time; past the last one Next no longer answers S_OK, which ends the
    // walk.
    while (enumerator->Next(1, &item, &fetched) == S_OK && fetched == 1) {
        ComPtr<IPage> page;
        EXPECT_EQ(item.vt, VT_DISPATCH);
        ASSERT_EQ(item.pdispVal->QueryInterface(IID_IPage, reinterpret_cast<void**>(page.out())), S_OK);
        LONG number = 0;
        EXPECT_EQ(page->get_PageNumber(&number), S_OK);
        numbers.push_back(number);
        // Gives back the item's reference to the page, so the next round starts with an empty
        // VARIANT.
        VariantClear(&item);
    }
    std::vector<LONG> expected;
    for (LONG number = 1; number <= countOf(*generator); ++number)
        expected.push_back(number);
    EXPECT_EQ(numbers, expected);
}

TEST_F(PageGeneratorViewsTest, WhileTheReportPrintsAPageTellsItsNumberAndParentButNotWhetherItIsLast)
{
    serveSample("orders-by-country.rpt", "Year=2021");
    ComPtr<IPageGenerator> generator = wholeReport();
    ComPtr<IPages> pages = pagesOf(*generator);
    ComPtr<IPage> page;
    // Fetched before the lock, because the collection refuses get_Item once printing has begun.
    ASSERT_EQ(pages->get_Item(2, page.out()), S_OK);
    m_report.supervisor->setProgress(lmPrintingInProgress);
    LONG number = 0;
    EXPECT_EQ(page->get_PageNumber(&number), S_OK);
    EXPECT_EQ(number, 2);
    ComPtr<IPageGenerator> parent;
    EXPECT_EQ(page->get_Parent(parent.out()), S_OK);
    EXPECT_EQ(parent.get(), generator.get());
    VARIANT_BOOL flag = 7;
    // These two answers depend on what has been formatted and are refused during a job, while the
    // number and the parent above need no formatting.
    EXPECT_EQ(page->get_IsLastPage(&flag), E_ACCESSDENIED);
    EXPECT_EQ(page->get_IsMissingTotalPageCount(&flag), E_ACCESSDENIED);
    LONG count = 7;
    EXPECT_EQ(pages->get_Count(&count), E_ACCESSDENIED);
    EXPECT_EQ(count, 0);
    ComPtr<IPage> other;
    EXPECT_EQ(pages->get_Item(1, other.out()), E_ACCESSDENIED);
    // Lifts the lock again, so the objects are let go on a report that is not printing.
    m_report.supervisor->setProgress(lmPrintingCompleted);
}

TEST_F(PageGeneratorViewsTest, APageFormattedBeforeThePagesWereCountedMissesTheTotalUntilTheyAre)
{
    serveSample("orders-by-country.rpt", "Year=2021");
    ComPtr<IPageGenerator> generator = wholeReport();
    ComPtr<IPages> pages = pagesOf(*generator);
    // Page 2 rendered first with the total page count delayed: its
    // "Page N of M" lacks the total.
    ASSERT_EQ(m_report.supervisor->setPlaceHolderOptions(lmDelayTotalPageCountCalc), S_OK);
    ComPtr<IPage> second;
    ASSERT_EQ(pages->get_Item(2, second.out()), S_OK);
    VARIANT bytes;
    VariantInit(&bytes);
    // Rendered before a count was asked for, so the total is not known at this point. A BSTR is
    // asked for, but the bytes come as an array.
    ASSERT_EQ(second->RenderEPF(lmBSTRType, &bytes), S_OK);
    EXPECT_EQ(bytes.vt, VT_ARRAY | VT_UI1);
    VariantClear(&bytes);
    uint32_t valueFormat = 0;
    ASSERT_EQ(m_report.supervisor->getValueFormatOptions(&valueFormat), S_OK);
    // This test has not set the option, and a fresh supervisor has 0 here, so it was stored along
    // the way.
    EXPECT_EQ(valueFormat, static_cast<uint32_t>(lmAllowComplexFieldFormatting));
    VARIANT_BOOL missing = 7;
    ASSERT_EQ(second->get_IsMissingTotalPageCount(&missing), S_OK);
    EXPECT_EQ(missing, VARIANT_TRUE);
    EXPECT_EQ(m_report.supervisor->getProgress(), lmPrintingCompleted);

    LONG count = 0;
    // Counting goes through to the last page, so a page asked for from here on knows the total.
    ASSERT_EQ(pages->get_Count(&count), S_OK);
    ComPtr<IPage> last;
    ASSERT_EQ(pages->get_Item(count, last.out()), S_OK);
    ASSERT_EQ(last->get_IsMissingTotalPageCount(&missing), S_OK);
    EXPECT_EQ(missing, VARIANT_FALSE);
}

TEST_F(PageGeneratorViewsTest, AViewExportsAsAByteArrayWhateverTheResultType)
{
    serveSample("orders-by-country.rpt", "Year=2021");
    CMExportOptionRecord* record = nullptr;
    ASSERT_EQ(m_report.supervisor->getExportOptionRecord(record), S_OK);
    // Separated values: one line per record.
    record->FormatType = 5;
    ComPtr<IPageGenerator> generator = wholeReport();
    const std::string whole = viewsExported(*generator, lmBSTRType);
    // The requested type makes no difference, and exporting the unchanged report a second time
    // repeats the same bytes.
    EXPECT_EQ(viewsExported(*generator, lmUISafeArrayType), whole);
    ASSERT_FALSE(whole.empty());
    EXPECT_EQ(m_report.supervisor->getProgress(), lmPrintingCompleted);
}

TEST_F(PageGeneratorViewsTest, APageRendersAsHtmlForTheStylesItKnowsAndLeavesNoFileBehind)
{
    serveSample("orders-by-country.rpt", "Year=2021");
    ComPtr<IPageGenerator> generator = wholeReport();
    ComPtr<IPages> pages = pagesOf(*generator);
    ComPtr<IPage> page;
    ASSERT_EQ(pages->get_Item(2, page.out()), S_OK);
    BSTR base = SysAllocString(u"view");
    struct Case {
        LONG pageStyle;
        LONG toolbarStyle;
        LMRenderResultType type;
        HRESULT result;
    };
    // The first two rows succeed. The frame row is refused for its result type, as a BSTR is not
    // offered; the others for a style that is not accepted, toolbar styles 0 and 4 and page styles
    // 5 and -1.
    const Case cases[] = {
        {lmPlainPageStyle, lmToolbarRefreshButton, lmUISafeArrayType, S_OK},
        {lmToolbarAtBottomPageStyle, lmToolbarRefreshButton | lmToolbarSearchBox, lmUISafeArrayType, S_OK},
        {lmFramePageStyle, lmToolbarSearchBox, lmBSTRType, E_NOTIMPL},
        {lmPlainPageStyle, 0, lmUISafeArrayType, E_INVALIDARG},
        {lmPlainPageStyle, 4, lmUISafeArrayType, E_INVALIDARG},
        {5, lmToolbarRefreshButton, lmUISafeArrayType, E_INVALIDARG},
        {-1, lmToolbarRefreshButton, lmUISafeArrayType, E_INVALIDARG},
    };
    for (const Case& item : cases) {
        // The raw numbers name the row, since the styles are plain LONGs until the casts in the
        // call.
        SCOPED_TRACE(std::to_string(item.pageStyle) + "/" + std::to_string(item.toolbarStyle));
        VARIANT html;
        VariantInit(&html);
        EXPECT_EQ(page->RenderHTML(1, static_cast<LMHTMLPageStyle>(item.pageStyle),
                      static_cast<LMHTMLToolbarStyle>(item.toolbarStyle), base, item.type, &html),
            item.result);
        if (item.result == S_OK) {
            ASSERT_EQ(html.vt, VT_ARRAY | VT_UI1);
            LONG upper = -1;
            ASSERT_EQ(SafeArrayGetUBound(html.parray, 1, &upper), S_OK);
            void* data = nullptr;
            ASSERT_EQ(SafeArrayAccessData(html.parray, &data), S_OK);
            const std::string text(static_cast<const char*>(data), static_cast<size_t>(upper + 1));
            EXPECT_EQ(SafeArrayUnaccessData(html.parray), S_OK);
            EXPECT_NE(text.find("<html"), std::string::npos);
            // The page header's number proves that the rendering is of page 2 and not just of some
            // page.
            EXPECT_NE(text.find("Page 2 of"), std::string::npos);
        }
        // VariantClear accepts an empty VARIANT, so refused rows go the same way as good ones.
        VariantClear(&html);
        // Looked at after each row, so a file left behind by a refused rendering shows as well.
        EXPECT_EQ(viewsRenderingFiles(m_scratch.path()), std::vector<std::string>{});
    }
    SysFreeString(base);
}

TEST_F(PageGeneratorViewsTest, TheGroupTreeOfTheMainReportsGeneratorIsTheEnginesAndItsHtmlAByteArrayOnly)
{
    serveSample("orders-by-country.rpt", "Year=2021");
    ComPtr<IPageGenerator> generator = wholeReport();
    VARIANT root;
    VariantInit(&root);
    // An empty path, the root of the group tree. The same VARIANT is passed to the calls below and
    // freed at the end.
    root.vt = VT_ARRAY | VT_I4;
    root.parray = SafeArrayCreateVector(VT_I4, 0, 0);
    VARIANT none;
    VariantInit(&none);
    VARIANT tree;
    VariantInit(&tree);
    ASSERT_EQ(generator->RenderTotallerETF(root, 1, 2, none, lmBSTRType, &tree), S_OK);
    // viewsBytes clears the VARIANT it reads, so tree can be used again for the next call.
    const std::string own = viewsBytes(tree);
    ASSERT_EQ(engine().RenderTotallerETF(root, 1, 2, none, lmUISafeArrayType, &tree), S_OK);
    EXPECT_EQ(viewsBytes(tree), own);
    EXPECT_FALSE(own.empty());

    BSTR base = SysAllocString(u"tree");
    ASSERT_EQ(generator->RenderTotallerHTML(root, 1, 1, none, root, 1, base, lmUISafeArrayType, &tree), S_OK);
    EXPECT_NE(viewsBytes(tree).find("<html"), std::string::npos);
    // Unlike the ETF form above, the HTML form does not fall back to bytes when a BSTR is asked
    // for.
    EXPECT_EQ(generator->RenderTotallerHTML(root, 1, 1, none, root, 1, base, lmBSTRType, &tree), E_NOTIMPL);
    VariantClear(&tree);
    EXPECT_EQ(viewsRenderingFiles(m_scratch.path()), std::vector<std::string>{});

    // A drill-down view's tree is its group's part of the whole tree.
    SAFEARRAY* second = SafeArrayCreateVector(VT_I4, 0, 1);
    LONG index = 0;
    // Groups count from 0, so 1 is the second country.
    LONG group = 1;
    ASSERT_EQ(SafeArrayPutElement(second, &index, &group), S_OK);
    VARIANT secondPath;
    VariantInit(&secondPath);
    secondPath.vt = VT_ARRAY | VT_I4;
    secondPath.parray = second;
    ASSERT_EQ(generator->RenderTotallerETF(secondPath, 1, 1, none, lmUISafeArrayType, &tree), S_OK);
    const std::string fromWhole = viewsBytes(tree);
    CMPageLocator drilledView;
    drilledView.groupPath = {1};
    drilledView.drillDownLevel = 2;
    ComPtr<IPageGenerator> drilled = viewOf(drilledView);
    // The root path is relative to the view: for the drilled generator it means group 1, so the
    // tree equals the one the whole report gave for the path {1}.
    ASSERT_EQ(drilled->RenderTotallerETF(root, 1, 1, none, lmUISafeArrayType, &tree), S_OK);
    EXPECT_EQ(viewsBytes(tree), fromWhole);
    // Rules out that both calls simply gave the whole tree.
    EXPECT_NE(fromWhole, own);
    VariantClear(&secondPath);

    // A printing report refuses both.
    m_report.supervisor->setProgress(lmPrintingInProgress);
    EXPECT_EQ(generator->RenderTotallerETF(root, 1, 2, none, lmUISafeArrayType, &tree), E_ACCESSDENIED);
    EXPECT_EQ(generator->RenderTotallerHTML(root, 1, 1, none, root, 1, base, lmUISafeArrayType, &tree),
        E_ACCESSDENIED);
    m_report.supervisor->setProgress(lmPrintingCompleted);
    SysFreeString(base);
    VariantClear(&root);
}

TEST_F(PageGeneratorViewsTest, TheParentIsTheEngineTheGeneratorCameFromAndKeepsItAlive)
{
    serveSample("orders-by-country.rpt", "Year=2021");
    ComPtr<IPageGenerator> generator = wholeReport();
    ComPtr<IPageEngine> parent;
    ASSERT_EQ(generator->get_Parent(parent.out()), S_OK);
    // The same engine by address, since wholeReport made the generator through engine().
    EXPECT_EQ(parent.get(), &engine());
    // The host lets go of the engine: the generator's own reference keeps
    // it, and its parent still answers.
    parent.reset();
    // This was the fixture's own reference, so the generator's is the one left.
    m_engine.reset();
    ASSERT_EQ(generator->get_Parent(parent.out()), S_OK);
    LMValueFormatType options = static_cast<LMValueFormatType>(7);
    // A call through the parent, rather than a comparison of pointers, shows that the engine is
    // still alive.
    EXPECT_EQ(parent->get_ValueFormatOptions(&options), S_OK);
}

TEST_F(PageGeneratorViewsTest, SearchForTextStartsOnPageOneForAPageBelowOneAndFailsWithPageZero)
{
    serveSample("orders-by-country.rpt", "Year=2021");
    ComPtr<IPageGenerator> generator = wholeReport();
    // The search does not wrap round: "Page 1 of" sought from page 2 fails, although page 1 has
    // it. The start page itself can be a hit, as page 3 sought from 3 shows.
    struct Case {
        const char16_t* text;
        LONG start;
        HRESULT result;
        LONG page;
    };
    // Each page's header tells "Page N of M".
    const Case cases[] = {
        {u"Page 1 of", 0, S_OK, 1},
        {u"Page 1 of", -4, S_OK, 1},
        {u"Page 3 of", 1, S_OK, 3},
        {u"Page 3 of", 3, S_OK, 3},
        {u"Page 1 of", 2, viewsMessageResult(CMPrintingSupervisor::TextNotFoundMessage), 0},
        {u"no such text on any page", 1, viewsMessageResult(CMPrintingSupervisor::TextNotFoundMessage), 0},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(CString(item.text).ToUtf8() + " from " + std::to_string(item.start));
        BSTR text = SysAllocString(item.text);
        // One argument serves both ways: it goes in as the page to start on and comes back as the
        // page of the hit, or 0.
        LONG page = item.start;
        EXPECT_EQ(generator->SearchForText(text, lmSearchForward, &page), item.result);
        EXPECT_EQ(page, item.page);
        SysFreeString(text);
    }
}

TEST_F(PageGeneratorViewsTest, FindTextKeepsThePageTypeAndAnswersOkWhenNothingIsFound)
{
    serveSample("orders-by-country.rpt", "Year=2021");
    ComPtr<IPageGenerator> generator = wholeReport();
    struct Case {
        const char16_t* text;
        VARTYPE type;
        VARIANT_BOOL found;
        LONG page;
    };
    // A miss is an answer here and not an error: found is VARIANT_FALSE and the page keeps the 1
    // it came with, where SearchForText fails and gives 0.
    const Case cases[] = {
        {u"Page 3 of", VT_I2, VARIANT_TRUE, 3},
        {u"Page 3 of", VT_I4, VARIANT_TRUE, 3},
        {u"no such text on any page", VT_I2, VARIANT_FALSE, 1},
        {u"no such text on any page", VT_I4, VARIANT_FALSE, 1},
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(CString(item.text).ToUtf8() + (item.type == VT_I2 ? " short" : " long"));
        BSTR text = SysAllocString(item.text);
        VARIANT page = viewsPage(item.type, 1);
        VARIANT_BOOL found = 7;
        EXPECT_EQ(generator->FindText(text, lmSearchForward, &page, &found), S_OK);
        EXPECT_EQ(found, item.found);
        // A host that passed a short must read a short back; the union member compared on the next
        // line depends on it.
        EXPECT_EQ(page.vt, item.type);
        EXPECT_EQ(item.type == VT_I2 ? page.iVal : page.lVal, item.page);
        SysFreeString(text);
    }
}

TEST_F(PageGeneratorViewsTest, TheFirstGroupStartsOnPageOneAndAMissingGroupIsPageZero)
{
    serveSample("orders-by-country.rpt", "Year=2021");
    ComPtr<IPageGenerator> generator = wholeReport();
    SAFEARRAY* elements = SafeArrayCreateVector(VT_I4, 0, 1);
    VARIANT path;
    VariantInit(&path);
    path.vt = VT_ARRAY | VT_I4;
    path.parray = elements;
    // The same array is filled again for each round, as the path VARIANT points to it. Group 9999
    // is well formed but does not exist, which gives S_OK with page 0.
    for (const auto& [group, expected] : {std::pair<LONG, LONG>{0, 1}, {9999, 0}}) {
        LONG index = 0;
        LONG value = group;
        ASSERT_EQ(SafeArrayPutElement(elements, &index, &value), S_OK);
        LONG number = 7;
        EXPECT_EQ(generator->GetPageNumberForGroup(path, &number), S_OK);
        EXPECT_EQ(number, expected);
    }
    VARIANT empty;
    VariantInit(&empty);
    LONG number = 7;
    // An empty VARIANT is not the same as a path without groups: it is refused for its type.
    EXPECT_EQ(generator->GetPageNumberForGroup(empty, &number), DISP_E_TYPEMISMATCH);
    VariantClear(&path);
}

TEST_F(PageGeneratorViewsTest, TheThreeDrillsOpenTheSameViewAndAPointWithoutDataIsRefused)
{
    serveSample("customer-orders.rpt", nullptr);
    ComPtr<IPageGenerator> generator = wholeReport();
    const PFFormattedPage* page = formattedPage(nullptr, 1);
    ASSERT_NE(page, nullptr);
    // The first customer's subreport drills.
    POINT point{};
    // The page is formatted just to find a point on it; the drills below are given the page number
    // and the coordinates and look up the object themselves.
    ASSERT_TRUE(viewsPointOf(
        *page, [](const PFFormattedSection&, const PFFormattedReportObjectBase& object) { return object.canDrillDown(); },
        point));
    using Drill = HRESULT (IPageGenerator::*)(LONG, LONG, LONG, IPageGenerator**);
    std::vector<CMPageLocator> views;
    // Pointers to members let one loop call all three. Aimed at the same subreport, each must
    // describe the same view.
    for (Drill drill : {&IPageGenerator::DrillOnGraph, &IPageGenerator::DrillOnMap, &IPageGenerator::DrillOnSubreport}) {
        ComPtr<IPageGenerator> drilled;
        ASSERT_EQ(((*generator).*drill)(1, point.x, point.y, drilled.out()), S_OK);
        views.push_back(viewsLocatorOf(*drilled));
    }
    ASSERT_EQ(views.size(), 3u);
    EXPECT_EQ(views[0].containingPageNumber, 1u);
    // The point is kept in the locator as it was given, so the object can be found again on the
    // containing page.
    EXPECT_EQ(views[0].xOffset, point.x);
    EXPECT_EQ(views[0].yOffset, point.y);
    // The level is the length of the group path plus one; a path of one group gives 2.
    EXPECT_EQ(views[0].drillDownLevel, views[0].groupPath.size() + 1);
    for (size_t i = 1; i < views.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(views[i].groupPath, views[0].groupPath);
        EXPECT_EQ(views[i].groupName, views[0].groupName);
        EXPECT_EQ(views[i].drillDownLevel, views[0].drillDownLevel);
        EXPECT_EQ(views[i].reportName, views[0].reportName);
        EXPECT_EQ(views[i].containingPageNumber, views[0].containingPageNumber);
        EXPECT_EQ(views[i].containingGroupPath, views[0].containingGroupPath);
        EXPECT_EQ(views[i].xOffset, views[0].xOffset);
        EXPECT_EQ(views[i].yOffset, views[0].yOffset);
    }

    // One point left of the page, one above it and one far to the right, none of them on an object
    // with data.
    for (const POINT refused : {POINT{-5, point.y}, POINT{point.x, -1}, POINT{12000, 10}}) {
        SCOPED_TRACE(std::to_string(refused.x) + "," + std::to_string(refused.y));
        // An arbitrary non-null address that is not dereferenced; a refusal must replace it with
        // null.
        IPageGenerator* drilled = reinterpret_cast<IPageGenerator*>(&point);
        EXPECT_EQ(generator->DrillOnGraph(1, refused.x, refused.y, &drilled),
            viewsMessageResult(CMPrintingSupervisor::NoDetailDataMessage));
        EXPECT_EQ(drilled, nullptr);
    }
}

TEST_F(PageGeneratorViewsTest, ADrillDownViewShowsOnlyTheRecordsOfTheDrilledGroup)
{
    serveSample("orders-by-country.rpt", "Year=2021");
    ComPtr<IPageGenerator> generator = wholeReport();
    const LONG wholeCount = countOf(*generator);
    // The records of the second country, as the main report's pages show
    // them.
    uint32_t start = 0;
    ASSERT_EQ(m_report.supervisor->getPageNumberForGroup(nullptr, CString(), {1}, &start, IID_IUnknown), S_OK);
    ASSERT_GE(start, 1u);
    GroupPath second;
    second.setCount(1);
    // GroupPath counts its levels from 1 and the groups from 0: entry 1 is the first level, and
    // the value 1 its second group.
    second.setEntry(1, 1);
    uint32_t firstOfGroup = 0;
    uint32_t groupCount = 0;
    ASSERT_EQ(m_report.run.dataSource()->getGroupRecordRange(second, firstOfGroup, groupCount), 0u);
    ASSERT_GT(groupCount, 0u);
    // A group that held all the records would prove nothing about the view's filtering.
    ASSERT_LT(groupCount, m_report.run.dataSource()->getNumberOfSavedRecords());

    SAFEARRAY* elements = SafeArrayCreateVector(VT_I4, 0, 1);
    LONG index = 0;
    LONG group = 1;
    ASSERT_EQ(SafeArrayPutElement(elements, &index, &group), S_OK);
    VARIANT path;
    VariantInit(&path);
    path.vt = VT_ARRAY | VT_I4;
    path.parray = elements;
    VARIANT level;
    VariantInit(&level);
    level.vt = VT_I2;
    // Level 2 goes with a path of one group, the path's length plus one as in the drills.
    level.iVal = 2;
    ComPtr<IPageGenerator> drilled;
    ASSERT_EQ(generator->CreateSubreportPageGenerator(path, level, drilled.out()), S_OK);
    VariantClear(&path);
    ComPtr<IPages> pages = pagesOf(*drilled);
    LONG count = 0;
    ASSERT_EQ(pages->get_Count(&count), S_OK);
    EXPECT_GE(count, 1);
    EXPECT_LT(count, wholeCount);
    ComPtr<IPage> first;
    ASSERT_EQ(pages->get_Item(1, first.out()), S_OK);

    // Every record its pages show lies in the group, and each of the
    // group's records shows.
    const CMPageLocator view = viewsLocatorOf(*drilled);
    EXPECT_EQ(view.groupPath, (std::vector<uint32_t>{1}));
    std::vector<uint32_t> records;
    for (LONG number = 1; number <= count; ++number) {
        // The details are read from the formatted sections, which the supervisor gives for the
        // same locator the generator uses.
        const PFFormattedPage* shown = formattedPage(&view, static_cast<uint32_t>(number));
        ASSERT_NE(shown, nullptr);
        for (int32_t i = 0; i < shown->getSectionCount(); ++i) {
            const PFFormattedSection& section = *shown->getSection(i);
            // A section marked notPrinted is still among the page's sections, so it has to be left
            // out of the tally.
            if (!section.notPrinted && section.isDetailsArea())
                records.push_back(section.getRecordNumber());
        }
    }
    ASSERT_EQ(records.size(), groupCount);
    // Record numbers on sections count from 1 and firstOfGroup from 0. For a group starting at 40
    // the details must be 41, 42 and so on, without gaps, repeats or a change of order.
    for (size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(records[i], firstOfGroup + 1 + i) << "detail " << i;

    // Within the view its group starts on page 1, and the first country
    // is not there.
    for (const auto& [group, expected] : {std::pair<LONG, LONG>{1, 1}, {0, 0}}) {
        SCOPED_TRACE(group);
        SAFEARRAY* groups = SafeArrayCreateVector(VT_I4, 0, 1);
        LONG at = 0;
        LONG value = group;
        ASSERT_EQ(SafeArrayPutElement(groups, &at, &value), S_OK);
        VARIANT asked;
        VariantInit(&asked);
        asked.vt = VT_ARRAY | VT_I4;
        asked.parray = groups;
        LONG number = 7;
        EXPECT_EQ(drilled->GetPageNumberForGroup(asked, &number), S_OK);
        EXPECT_EQ(number, expected);
        VariantClear(&asked);
    }
    BSTR text = SysAllocString(u"Page 1 of");
    LONG found = 0;
    EXPECT_EQ(drilled->SearchForText(text, lmSearchForward, &found), S_OK);
    // The view numbers its own pages from 1, wherever its group lies in the main report.
    EXPECT_EQ(found, 1);
    SysFreeString(text);
}

// The lines of a text, without their line ends.
std::vector<std::string> viewsLines(const std::string& text)
{
    // Both \n and \r\n end a line. A last line without an end is kept, and an end at the very end
    // adds no empty line: "a\r\n\nb" gives "a", an empty line and "b".
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// The page objects of a PDF file's bytes ("/Type /Page", not "/Pages").
size_t viewsPdfPageCount(const std::string& pdf)
{
    size_t count = 0;
    for (size_t at = pdf.find("/Type"); at != std::string::npos; at = pdf.find("/Type", at + 1)) {
        // Steps past the five characters of "/Type" and then over blanks and line ends, so
        // "/Type/Page" and "/Type /Page" both count.
        size_t name = at + 5;
        while (name < pdf.size() && (pdf[name] == ' ' || pdf[name] == '\n' || pdf[name] == '\r'))
            ++name;
        // name is at most pdf.size(), a position compare accepts, and the length test keeps the
        // look at the next character inside the text.
        if (pdf.compare(name, 5, "/Page") == 0 && (name + 5 >= pdf.size() || pdf[name + 5] != 's'))
            ++count;
    }
    return count;
}

TEST_F(PageGeneratorViewsTest, ADrillDownViewExportsTheRecordsAndPagesOfItsGroupAlone)
{
    serveSample("orders-by-country.rpt", "Year=2021");
    ComPtr<IPageGenerator> generator = wholeReport();
    // The second country, drilled down to as a viewer does.
    GroupPath second;
    second.setCount(1);
    second.setEntry(1, 1);
    uint32_t firstOfGroup = 0;
    uint32_t groupCount = 0;
    ASSERT_EQ(m_report.run.dataSource()->getGroupRecordRange(second, firstOfGroup, groupCount), 0u);
    // With records both before and after the group, an export that began too early or ran on too
    // long would differ.
    ASSERT_GT(firstOfGroup, 0u);
    ASSERT_LT(firstOfGroup + groupCount, m_report.run.dataSource()->getNumberOfSavedRecords());
    SAFEARRAY* elements = SafeArrayCreateVector(VT_I4, 0, 1);
    LONG index = 0;
    LONG group = 1;
    ASSERT_EQ(SafeArrayPutElement(elements, &index, &group), S_OK);
    VARIANT path;
    VariantInit(&path);
    path.vt = VT_ARRAY | VT_I4;
    path.parray = elements;
    VARIANT level;
    VariantInit(&level);
    level.vt = VT_I2;
    level.iVal = 2;
    ComPtr<IPageGenerator> drilled;
    ASSERT_EQ(generator->CreateSubreportPageGenerator(path, level, drilled.out()), S_OK);
    VariantClear(&path);
    CMExportOptionRecord* record = nullptr;
    ASSERT_EQ(m_report.supervisor->getExportOptionRecord(record), S_OK);

    // Separated values: the heading, then exactly the group's records, each
    // line as the whole report's export has it.
    record->FormatType = 5;
    const std::vector<std::string> whole = viewsLines(viewsExported(*generator, lmBSTRType));
    const std::vector<std::string> view = viewsLines(viewsExported(*drilled, lmBSTRType));
    EXPECT_EQ(m_report.supervisor->getProgress(), lmPrintingCompleted);
    // One heading line and one line per saved record, which lets the loop below turn record
    // numbers into line numbers.
    ASSERT_EQ(whole.size(), m_report.run.dataSource()->getNumberOfSavedRecords() + 1);
    ASSERT_EQ(view.size(), groupCount + 1);
    EXPECT_EQ(view.front(), whole.front());
    for (uint32_t i = 0; i < groupCount; ++i)
        EXPECT_EQ(view[1 + i], whole[1 + firstOfGroup + i]) << "record " << firstOfGroup + i;

    // Text: the group's block of the whole report's lines, from its heading
    // to the line before the next country's.
    record->FormatType = 8;
    const std::vector<std::string> wholeText = viewsLines(viewsExported(*generator, lmBSTRType));
    const std::vector<std::string> viewText = viewsLines(viewsExported(*drilled, lmBSTRType));
    ASSERT_FALSE(viewText.empty());
    // The view's first line of text is its group's heading, so that line marks where the block
    // begins in the whole report.
    const auto heading = std::find(wholeText.begin(), wholeText.end(), viewText.front());
    ASSERT_NE(heading, wholeText.end()) << viewText.front();
    EXPECT_NE(heading, wholeText.begin()) << "the first country is not the view's";
    // The next country's heading is taken to be the first line that is not empty and starts with
    // neither a blank nor a digit; the lines within a block start with one of those.
    const auto next = std::find_if(heading + 1, wholeText.end(),
        [](const std::string& line) { return !line.empty() && line.front() != ' ' && !std::isdigit(line.front()); });
    ASSERT_NE(next, wholeText.end());
    const std::vector<std::string> block(heading, next);
    // The view may have more lines after the block, so just its beginning is compared; this check
    // keeps the iterator below inside viewText.
    ASSERT_GE(viewText.size(), block.size());
    EXPECT_EQ(std::vector<std::string>(viewText.begin(), viewText.begin() + block.size()), block);

    // PDF: as many pages as the view has.
    record->FormatType = 31;
    LONG viewPages = 0;
    // Taken from the view's page collection, so the number does not depend on the export it is
    // compared with.
    ASSERT_EQ(pagesOf(*drilled)->get_Count(&viewPages), S_OK);
    const std::string viewPdf = viewsExported(*drilled, lmBSTRType);
    // Makes sure the bytes are a PDF before pages are counted in them.
    ASSERT_EQ(viewPdf.rfind("%PDF", 0), 0u);
    EXPECT_EQ(viewsPdfPageCount(viewPdf), static_cast<size_t>(viewPages));
    const std::string wholePdf = viewsExported(*generator, lmBSTRType);
    EXPECT_EQ(viewsPdfPageCount(wholePdf), static_cast<size_t>(countOf(*generator)));
    // Equal counts would leave open whether the export had kept to the view.
    EXPECT_LT(viewPages, countOf(*generator));
}

TEST_F(PageGeneratorViewsTest, AReportWhosePagesWereCountedGoesWithTheHostsLastReference)
{
    serveSample("orders-by-country.rpt", "Year=2021");
    // The same file opened again, through the application object as a host
    // opens it, its records read through its query (its Year as the
    // parameter's default, 2021).
    InstallQueryReadings();
    // Puts the readings back when the test ends, also when an assertion returns early. Being
    // declared before the application and the report, it is destroyed after them.
    struct StoredReadingsAgain {
        ~StoredReadingsAgain() { InstallReadingDataSources(nullptr); }
    } storedAgain;
    // The application is made through its class factory, the way COM makes it for a host.
    auto* factory = static_cast<IClassFactory*>(CMApplication::factory.GetInterface(IID_IClassFactory));
    ComPtr<IApplication> application;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IApplication, reinterpret_cast<void**>(application.out())), S_OK);
    // The implementation behind the interface, needed for the report count. It takes no reference,
    // so application must stay alive while it is used.
    auto& owner = *static_cast<CMApplication*>(CSDualObject::fromInterface(application.get()));
    const std::u16string path = FromUtf8(m_file.string());
    BSTR name = SysAllocString(path.c_str());
    VARIANT method;
    // Left empty, so no open method is named.
    VariantInit(&method);
    ComPtr<IReport> report;
    ASSERT_EQ(application->OpenReport(name, method, report.out()), S_OK);
    SysFreeString(name);
    ComPtr<IPrintingStatus> printing;
    ASSERT_EQ(report->get_PrintingStatus(printing.out()), S_OK);
    LONG pages = 0;
    ASSERT_EQ(printing->get_NumberOfPages(&pages), S_OK);
    // The served copy of the same file is the measure; the opened report formats its own pages.
    EXPECT_EQ(pages, countOf(*wholeReport()));
    ASSERT_EQ(owner.getReportCount(), 1);
    // The view state that formatted the pages keeps them, and holds no
    // reference on the report of its own.
    const RDReportDocument* opened = owner.getReportDocument(0);
    ASSERT_NE(opened, nullptr);
    ASSERT_NE(opened->findPrintingSupervisor(), nullptr);
    // The view state is there because the pages were counted. Were it to hold a reference on the
    // report, the two would keep each other alive and the count below would stay at 1.
    EXPECT_NE(opened->findPrintingSupervisor()->getCurrentViewState(), nullptr);
    // The status is let go first and the report second, so that the second reset ends the host's
    // last reference.
    printing.reset();
    report.reset();
    EXPECT_EQ(owner.getReportCount(), 0) << "the report outlived the host's last reference";
}

TEST_F(PageGeneratorViewsTest, TheFirstAndTheLastGroupAndAGroupOfTheSecondLevelExportTheirOwnRecords)
{
    serveSample("orders-by-country.rpt", "Year=2021");
    CMExportOptionRecord* record = nullptr;
    ASSERT_EQ(m_report.supervisor->getExportOptionRecord(record), S_OK);
    record->FormatType = 5;
    // The whole export is the measure for all three views, so it is taken once.
    const std::vector<std::string> whole = viewsLines(viewsExported(*wholeReport(), lmBSTRType));
    const uint32_t saved = m_report.run.dataSource()->getNumberOfSavedRecords();
    ASSERT_EQ(whole.size(), saved + 1);
    // The twelve countries: the first from record 0, the last to the last
    // record; a company of the first country one level down.
    const std::vector<std::vector<uint32_t>> paths = {{0}, {11}, {0, 1}};
    for (const std::vector<uint32_t>& groups : paths) {
        SCOPED_TRACE(groups.size() == 1 ? std::to_string(groups[0]) : "0/1");
        GroupPath path;
        path.setCount(static_cast<uint16_t>(groups.size()));
        // setEntry counts the levels from 1, so groups[0] goes to entry 1.
        for (size_t i = 0; i < groups.size(); ++i)
            path.setEntry(static_cast<uint16_t>(i + 1), groups[i]);
        uint32_t first = 0;
        uint32_t count = 0;
        ASSERT_EQ(m_report.run.dataSource()->getGroupRecordRange(path, first, count), 0u);
        ASSERT_GT(count, 0u);
        CMPageLocator locator;
        locator.groupPath = groups;
        // 2 for a country and 3 for a company below it.
        locator.drillDownLevel = static_cast<uint16_t>(groups.size() + 1);
        const std::vector<std::string> view = viewsLines(viewsExported(*viewOf(locator), lmBSTRType));
        ASSERT_EQ(view.size(), count + 1);
        EXPECT_EQ(std::vector<std::string>(view.begin() + 1, view.end()),
            std::vector<std::string>(whole.begin() + 1 + first, whole.begin() + 1 + first + count));
        // Confirms that group 11 really is the last one, so the end of the data is covered.
        if (groups == std::vector<uint32_t>{11}) {
            EXPECT_EQ(first + count, saved);
        }
    }
}

TEST_F(PageGeneratorViewsTest, ADrillDownViewFormatsAndExportsTheInPlaceSubreportsOfItsRecords)
{
    serveSample("customer-orders-shared.rpt", nullptr);
    ComPtr<IPageGenerator> generator = wholeReport();
    // The second customer's group.
    GroupPath second;
    second.setCount(1);
    second.setEntry(1, 1);
    uint32_t firstOfGroup = 0;
    uint32_t groupCount = 0;
    ASSERT_EQ(m_report.run.dataSource()->getGroupRecordRange(second, firstOfGroup, groupCount), 0u);
    CMPageLocator locator;
    locator.groupPath = {1};
    locator.drillDownLevel = 2;
    ComPtr<IPageGenerator> drilled = viewOf(locator);
    LONG count = 0;
    ASSERT_EQ(pagesOf(*drilled)->get_Count(&count), S_OK);
    ASSERT_GE(count, 1);
    // Each detail of the view shows its record's subreport, formatted in
    // place as on the whole report's pages.
    const auto subPages = [](const PFFormattedPage& page, std::vector<uint32_t>& records) {
        // Counts the placed subreports whose own page has sections, while the record numbers of
        // the details are added to the caller's list.
        size_t shown = 0;
        for (int32_t i = 0; i < page.getSectionCount(); ++i) {
            const PFFormattedSection& section = *page.getSection(i);
            if (section.notPrinted || !section.isDetailsArea())
                continue;
            records.push_back(section.getRecordNumber());
            for (int32_t k = 0; k < section.getObjectCount(); ++k) {
                // Objects of other kinds give null here and are passed over.
                auto* placed = dynamic_cast<const PFFormattedInPlaceSubReportObject*>(section.getObjects().object(k));
                if (placed && placed->getSubPage() && placed->getSubPage()->getSectionCount() > 0)
                    ++shown;
            }
        }
        return shown;
    };
    std::vector<uint32_t> records;
    size_t shown = 0;
    for (LONG number = 1; number <= count; ++number) {
        const PFFormattedPage* page = formattedPage(&locator, static_cast<uint32_t>(number));
        ASSERT_NE(page, nullptr);
        shown += subPages(*page, records);
    }
    ASSERT_EQ(records.size(), groupCount);
    // The section's number is one higher than the start of the range, which counts from 0.
    EXPECT_EQ(records.front(), firstOfGroup + 1);
    // An empty subreport is not counted, so one that failed to format would lower the sum below
    // the number of records.
    EXPECT_EQ(shown, groupCount);

    // Its separated values: each record's line followed by its subreport's,
    // the same run of lines as in the whole report's export.
    CMExportOptionRecord* record = nullptr;
    ASSERT_EQ(m_report.supervisor->getExportOptionRecord(record), S_OK);
    record->FormatType = 5;
    const std::vector<std::string> whole = viewsLines(viewsExported(*generator, lmBSTRType));
    const std::vector<std::string> view = viewsLines(viewsExported(*drilled, lmBSTRType));
    // The heading and the group's records alone would make groupCount + 1 lines; more than that
    // means the subreports' lines are there.
    ASSERT_GT(view.size(), groupCount + 1) << "no subreport lines";
    ASSERT_LT(view.size(), whole.size());
    EXPECT_EQ(view.front(), whole.front());
    // With subreport lines in between, a record number no longer tells its line. The view's lines
    // after the heading are therefore sought in the whole export as one unbroken run.
    EXPECT_NE(std::search(whole.begin() + 1, whole.end(), view.begin() + 1, view.end()), whole.end());
}

TEST_F(PageGeneratorViewsTest, ASubreportDrilledOnItsContainingPageGivesTheSubreportsPages)
{
    serveSample("customer-orders.rpt", nullptr);
    ComPtr<IPageGenerator> generator = wholeReport();
    const PFFormattedPage* page = formattedPage(nullptr, 1);
    ASSERT_NE(page, nullptr);
    POINT point{};
    ASSERT_TRUE(viewsPointOf(
        *page,
        [](const PFFormattedSection&, const PFFormattedReportObjectBase& object) {
            // An object may have no report object behind it, so the pointer is tested first.
            return object.reportObject && object.reportObject->isSubreportObject();
        },
        point));
    ComPtr<IPageGenerator> subreport;
    ASSERT_EQ(generator->DrillOnSubreport(1, point.x, point.y, subreport.out()), S_OK);
    BSTR name = nullptr;
    ASSERT_EQ(subreport->get_ReportName(&name), S_OK);
    // SysStringLen gives 0 for a null BSTR, so an absent name fails here as an empty one does.
    EXPECT_NE(SysStringLen(name), 0u);
    SysFreeString(name);
    LONG containing = 0;
    ASSERT_EQ(subreport->get_ContainingPageNumber(&containing), S_OK);
    EXPECT_EQ(containing, 1);

    ComPtr<IPages> pages = pagesOf(*subreport);
    LONG count = 0;
    ASSERT_EQ(pages->get_Count(&count), S_OK);
    EXPECT_GE(count, 1);
    ComPtr<IPage> first;
    ASSERT_EQ(pages->get_Item(1, first.out()), S_OK);
    // The view is the subreport's own: its document is the main report's
    // subreport, and its first page shows the subreport's records.
    const CMPageLocator view = viewsLocatorOf(*subreport);
    // Formatting this page makes the subreport's view the supervisor's current one, which the view
    // state read below relies on.
    const PFFormattedPage* shown = formattedPage(&view, 1);
    ASSERT_NE(shown, nullptr);
    auto* state = dynamic_cast<CMViewState*>(m_report.supervisor->getCurrentViewState());
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->getKind(), CMViewState::Kind::Subreport);
    // The subreport is a document of its own below the main one, and the view state must point at
    // it rather than at the report that contains it.
    EXPECT_EQ(state->getReportDocument().getParentReportDocument(), &document());
    DSDataSourceBase* source = nullptr;
    ASSERT_EQ(state->getDataSource(source), 0u);
    auto* reading = dynamic_cast<DSDataSource*>(source);
    ASSERT_NE(reading, nullptr);
    uint32_t details = 0;
    for (int32_t i = 0; i < shown->getSectionCount(); ++i) {
        const PFFormattedSection& section = *shown->getSection(i);
        if (section.notPrinted || !section.isDetailsArea())
            continue;
        ++details;
        // The limit comes from the subreport's own data source, since the details on this page are
        // numbered by its records.
        EXPECT_LE(section.getRecordNumber(), reading->getNumberOfSavedRecords());
    }
    // Keeps the loop above from passing on a page that shows no details at all.
    EXPECT_GT(details, 0u);

    // Another generator of the same subreport view shows the same pages.
    VARIANT noGroups;
    VariantInit(&noGroups);
    noGroups.vt = VT_ARRAY | VT_I4;
    noGroups.parray = SafeArrayCreateVector(VT_I4, 0, 0);
    VARIANT omitted;
    // An empty VARIANT for the level, where wholeReport passes the error form; both leave the
    // level out.
    VariantInit(&omitted);
    ComPtr<IPageGenerator> again;
    // Asked of the subreport's generator without groups, so the report name and the containing
    // page carry over to the new view.
    ASSERT_EQ(subreport->CreateSubreportPageGenerator(noGroups, omitted, again.out()), S_OK);
    VariantClear(&noGroups);
    EXPECT_EQ(countOf(*again), count);
    const CMPageLocator againView = viewsLocatorOf(*again);
    EXPECT_EQ(againView.reportName, view.reportName);
    EXPECT_EQ(againView.containingPageNumber, view.containingPageNumber);

    // The same point without the subreport's name drills outside the
    // groups: the containing report as a whole.
    CMPageLocator outside = view;
    outside.reportName = CString();
    // The view still has the containing page and the point, but without a name they do not narrow
    // it.
    EXPECT_EQ(countOf(*viewOf(outside)), countOf(*generator));

    // Its export is the subreport's records, not the customers'.
    CMExportOptionRecord* record = nullptr;
    ASSERT_EQ(m_report.supervisor->getExportOptionRecord(record), S_OK);
    record->FormatType = 5;
    const std::string orders = viewsExported(*subreport, lmBSTRType);
    const std::string customers = viewsExported(*generator, lmBSTRType);
    ASSERT_FALSE(orders.empty());
    EXPECT_NE(orders, customers);
    // Counting line ends gives the number of lines because the last line has one too.
    const auto lines = [](const std::string& text) { return std::count(text.begin(), text.end(), '\n'); };
    // A line of column names, then one line per record.
    EXPECT_EQ(lines(orders), static_cast<std::ptrdiff_t>(reading->getNumberOfSavedRecords() + 1));
    EXPECT_GT(lines(customers), lines(orders));
}

TEST_F(PageGeneratorViewsTest, AViewMadeFromAStateForASubreportByNameReadsTheSubreportAndAnUnknownNameMakesNothing)
{
    serveSample("customer-orders.rpt", nullptr);
    ComPtr<IPageGenerator> generator = wholeReport();
    // Counting the pages makes the main report's view state, from which the views below are made.
    ASSERT_GT(countOf(*generator), 0);
    auto* main = dynamic_cast<CMViewState*>(m_report.supervisor->getCurrentViewState());
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(main->getKind(), CMViewState::Kind::MainReport);
    ASSERT_GT(document().getSubDocumentCount(), 0);
    auto* subreport = dynamic_cast<RDReportDocument*>(document().getSubDocument(0));
    ASSERT_NE(subreport, nullptr);
    // The subreport has a manager of its own; its count of data sources tells whether a call has
    // made one.
    auto* manager = dynamic_cast<DSEngineDataSourceManager*>(subreport->getDataSourceManager());
    ASSERT_NE(manager, nullptr);

    // A name no subreport has: refused, and no data source is left behind.
    const int32_t before = manager->getDataSourceCount();
    CMViewState* made = nullptr;
    // The result is an error number and not an HRESULT. The error it raised is cleared next, so
    // that it does not reach the calls that follow.
    EXPECT_EQ(CreateViewStateFromState(*main, CString(u"No such subreport"), made), 14596u);
    (void)ClearCurrentError();
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(manager->getDataSourceCount(), before);

    ASSERT_EQ(CreateViewStateFromState(*main, subreport->getSubreportName(), made), 0u);
    // The caller owns the state it is given, and unique_ptr deletes it at the end.
    std::unique_ptr<CMViewState> view(made);
    EXPECT_EQ(view->getKind(), CMViewState::Kind::Subreport);
    EXPECT_EQ(&view->getReportDocument(), subreport);
    auto* reading = dynamic_cast<DSDataSource*>(view->getDataSource());
    ASSERT_NE(reading, nullptr);
    // The data source's parameters are tied to the subreport, not to the main report whose state
    // the view was made from.
    EXPECT_EQ(reading->getParameters()->getDocument(), subreport);
    // The main view's parameter values came along.
    ASSERT_NE(view->getParameters(), nullptr);
    // Looked up by the main document, although the view is the subreport's.
    EXPECT_NE(view->getParameters()->find(&document()), nullptr);

    // A second view of the same subreport finds the data source made for
    // the first rather than making another.
    const int32_t afterFirst = manager->getDataSourceCount();
    // made still has the address of the first state, which view owns by now, so it can simply be
    // overwritten.
    ASSERT_EQ(CreateViewStateFromState(*main, subreport->getSubreportName(), made), 0u);
    std::unique_ptr<CMViewState> second(made);
    // Two states read one data source, so neither can be its sole owner.
    EXPECT_EQ(second->getDataSource(), view->getDataSource());
    EXPECT_EQ(manager->getDataSourceCount(), afterFirst);
}

TEST_F(PageGeneratorViewsTest, AViewStateForTheDocumentHoldsTheReportsDefaultValuesWithoutAsking)
{
    // No Year is given this time, so the report runs on the parameter's default.
    serveSample("orders-by-country.rpt", nullptr);
    CMViewState* made = nullptr;
    ASSERT_EQ(CreateViewStateForDocument(document(), made), 0u);
    std::unique_ptr<CMViewState> state(made);
    CMViewState* asked = nullptr;
    // The state made by CreateViewState is the measure: both ways have to arrive at equal
    // parameter values.
    ASSERT_EQ(CreateViewState(document(), asked, 0), 0u);
    std::unique_ptr<CMViewState> plain(asked);
    EXPECT_EQ(state->getKind(), CMViewState::Kind::MainReport);
    EXPECT_TRUE(state->isPlainView());
    ASSERT_NE(state->getParameters(), nullptr);
    EXPECT_TRUE(state->getParameters()->isEqualTo(plain->getParameters()));
}

} // namespace
