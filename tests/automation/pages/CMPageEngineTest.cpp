// The page engine as a host uses it without reading data: its three
// options with their accepted values and the report's print guard, two
// engines of one report sharing them, page generators made for a group
// path, its parent, the totaller requests it hands on, and its HTML
// translators over files it is given, each leaving no temporary file.
#include "automation/pages/CMPageEngine.h"

#include "automation/pages/CMPrintingSupervisor.h"
#include "automation/pages/CMTotallerRequest.h"
#include "automation/pages/ReadFileIntoByteArray.h"
#include "data/totals/DSTotalsAccess.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/TemporaryFiles.h"
#include "foundation/module/PEApp.h"
#include "platform/com/Bstr.h"
#include "platform/com/ComPtr.h"
#include "platform/com/SafeArray.h"
#include "report/document/RDReportDocument.h"
#include "tests/automation/AutomationTestReports.h"
#include "tests/automation/pages/RenderingFilesUnder.h"
#include "tests/support/TemporaryFolder.h"
#include "typelib/Lumora/IPageGenerator.h"
#include "typelib/Lumora/IReport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace page_engine_test {

namespace fs = std::filesystem;

// A VT_ARRAY of `type` holding `values`.
VARIANT arrayOf(VARTYPE type, const std::vector<LONG>& values)
{
    VARIANT made;
    VariantInit(&made);
    made.vt = VT_ARRAY | type;
    // With no values this is still a valid array, with no elements and an upper bound of -1; the
    // tests use it as the path of the whole tree.
    made.parray = SafeArrayCreateVector(type, 0, static_cast<ULONG>(values.size()));
    for (LONG i = 0; i < static_cast<LONG>(values.size()); ++i) {
        if (type == VT_I2) {
            // SafeArrayPutElement copies as many bytes as the element type has, so a VT_I2 array
            // must be given a SHORT.
            SHORT value = static_cast<SHORT>(values[static_cast<size_t>(i)]);
            EXPECT_EQ(SafeArrayPutElement(made.parray, &i, &value), S_OK);
        } else {
            LONG value = values[static_cast<size_t>(i)];
            EXPECT_EQ(SafeArrayPutElement(made.parray, &i, &value), S_OK);
        }
    }
    return made;
}

VARIANT missingArgument()
{
    // Stands for an optional argument the host left out. It owns nothing, so callers pass it
    // inline without clearing it.
    VARIANT made;
    VariantInit(&made);
    made.vt = VT_ERROR;
    return made;
}

// A tree of two countries, the first holding a name that needs escaping.
class EscapedTotals final : public DSTotalsAccess, public DSTotalsForwarder {
public:
    uint32_t getRecordCounter(uint16_t) const override { return 0; }
    uint32_t getLevelSize(uint16_t) const override { return 0; }
    uint32_t createGroupIterator(uint16_t, const GroupPath&, std::unique_ptr<DSTotalsGroupIterator>&) override
    {
        return ReportError(Status::NotSupported);
    }
    uint32_t getGroupIterator(const GroupPath&, std::unique_ptr<DSTotalsGroupIterator>&) override
    {
        return ReportError(Status::NotSupported);
    }
    uint32_t getGroupPathOfPosition(uint16_t, uint32_t, GroupPath&) override
    {
        return ReportError(Status::NotSupported);
    }
    uint32_t writeTotals(const GroupPath*, CSRecordArchive&) override { return ReportError(Status::NotSupported); }
    uint32_t getGroupSummaryInfo(const GroupPath& path, DSGroupSummaryInfo& info) override
    {
        static const char* const names[] = {"Fish & <Chips>", "Ale \"House\"", "Cider"};
        info = DSGroupSummaryInfo();
        // The empty path is the root: three children of ten records each make the 30.
        if (path.getCount() == 0) {
            info.childCount = 3;
            info.recordCount = 30;
            return Status::Ok;
        }
        // Levels count from 1 but their entries from 0, so the path {2} names "Cider". Anything
        // deeper, or an entry past 2, has no group here.
        if (path.getCount() > 1 || path.getEntry(1) > 2)
            return ReportError(Status::NotSupported);
        info.name = CString::FromUtf8(names[path.getEntry(1)]);
        info.recordCount = 10;
        return Status::Ok;
    }
    // Returning itself lets the object be passed where a forwarder is wanted.
    DSTotalsAccess* getTotaller() override { return this; }
    const GroupPath* getBaseGroupPath() const override { return nullptr; }
};

class PageEngineTest : public ::testing::Test {
protected:
    PageEngineTest()
    {
        InstallPrintingSupervisors();
        document = new RDReportDocument;
        // This gives the document its report definition; the test that skips it gets E_POINTER
        // from every call it makes on the engine.
        EXPECT_TRUE(document->OnNewDocument());
    }
    ~PageEngineTest() override { document->ExternalRelease(); }

    // The returned pointer adopts the reference taken by addRefAndLock. The raw pointer kept in
    // `engines` gives tests the translators, which they call on the class itself, and is valid
    // only while the returned pointer is held.
    ComPtr<IPageEngine> engineOf(RDReportDocument* owner)
    {
        auto* made = new CMPageEngine(owner);
        made->addRefAndLock();
        engines.push_back(made);
        return ComPtr<IPageEngine>::adopt(made->getPageEngine());
    }
    // The print test sets the progress on this object, and the engine of the same document then
    // refuses calls by it.
    CMPrintingSupervisor& supervisor()
    {
        CMPrintingSupervisor* made = nullptr;
        EXPECT_EQ(document->getPrintingSupervisor(&made), S_OK);
        return *made;
    }
    // A file holding `bytes` in the test's folder.
    CString fileOf(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        const fs::path path = folder.path() / name;
        // Binary mode keeps the bytes as given, and the temporary stream closes at the end of the
        // statement, so the file is complete before its path is returned.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
        return CString::FromUtf8(path.string());
    }
    std::string contentOf(const CString& path)
    {
        std::vector<uint8_t> bytes;
        EXPECT_EQ(ReadWholeFile(path, bytes), Status::Ok);
        return std::string(bytes.begin(), bytes.end());
    }

    PEApp m_module;
    AutomationTestReports m_reports;
    TemporaryFolder folder;
    // Kept apart from `folder`, which holds the input files, so whatever turns up here was written
    // by the code under test.
    TemporaryFolder scratch;
    // Has to follow `scratch`, whose path it uses.
    ScopedEnvironment tmpdir{"TMPDIR", scratch.path().c_str()};
    RDReportDocument* document = nullptr;
    std::vector<CMPageEngine*> engines;
};

TEST_F(PageEngineTest, OptionsTakeOnlyTheirAcceptedValuesAndAnImagePutKeepsTheHighByte)
{
    ComPtr<IPageEngine> engine = engineOf(document);
    LMImageType image = lmImageUnknown;
    ASSERT_EQ(engine->get_ImageOptions(&image), S_OK);
    // The low byte is the image type, here DIB with value 1; the high byte is 1 from the start.
    EXPECT_EQ(static_cast<uint32_t>(image), 0x101u);
    // Lets one table drive three different setters; the lambdas capture nothing and so convert to
    // the plain function pointer.
    struct Put {
        const char* what;
        HRESULT (*put)(IPageEngine&, uint32_t);
        uint32_t value;
        HRESULT result;
    };
    const auto putImage = [](IPageEngine& e, uint32_t v) { return e.put_ImageOptions(static_cast<LMImageType>(v)); };
    const auto putPlace
        = [](IPageEngine& e, uint32_t v) { return e.put_PlaceHolderOptions(static_cast<LMPlaceHolderType>(v)); };
    const auto putFormat
        = [](IPageEngine& e, uint32_t v) { return e.put_ValueFormatOptions(static_cast<LMValueFormatType>(v)); };
    // The order matters, since the values read back below are the last accepted ones: JPEG 2,
    // place holders 3 and value format 0. Value format 4 is accepted by itself, but 5, 6 and 7,
    // which add lower bits to it, are refused.
    const Put puts[] = {
        {"image unknown", putImage, 0, E_INVALIDARG},
        {"image DIB", putImage, 1, S_OK},
        {"image JPEG", putImage, 2, S_OK},
        {"image 3", putImage, 3, E_INVALIDARG},
        {"place holders 0", putPlace, 0, S_OK},
        {"place holders 3", putPlace, 3, S_OK},
        {"place holders 4", putPlace, 4, E_INVALIDARG},
        {"value format 4", putFormat, 4, S_OK},
        {"value format 5", putFormat, 5, E_INVALIDARG},
        {"value format 6", putFormat, 6, E_INVALIDARG},
        {"value format 7", putFormat, 7, E_INVALIDARG},
        {"value format 0", putFormat, 0, S_OK},
    };
    for (const Put& put : puts)
        EXPECT_EQ(put.put(*engine, put.value), put.result) << put.what;
    ASSERT_EQ(engine->get_ImageOptions(&image), S_OK);
    // The put of 2 replaced the low byte only: 0x101 became 0x102.
    EXPECT_EQ(static_cast<uint32_t>(image), 0x102u) << "the refused 3 left the JPEG put";
    LMPlaceHolderType placeHolders = lmAllowPlaceHolders;
    ASSERT_EQ(engine->get_PlaceHolderOptions(&placeHolders), S_OK);
    EXPECT_EQ(placeHolders, 3);
    LMValueFormatType format = lmIncludeFieldValues;
    ASSERT_EQ(engine->get_ValueFormatOptions(&format), S_OK);
    EXPECT_EQ(format, 0);
    EXPECT_EQ(engine->get_ImageOptions(nullptr), E_POINTER);
}

TEST_F(PageEngineTest, WhileTheReportPrintsOnlyTheImagePutAndTheTreeRenderingsAreRefused)
{
    ComPtr<IPageEngine> engine = engineOf(document);
    // No printing takes place; setting the state is enough to bring the guard into play.
    supervisor().setProgress(lmPrintingInProgress);
    EXPECT_EQ(engine->put_ImageOptions(lmDIBImageType), E_ACCESSDENIED);
    EXPECT_EQ(engine->put_PlaceHolderOptions(static_cast<LMPlaceHolderType>(3)), S_OK);
    EXPECT_EQ(engine->put_ValueFormatOptions(lmAllowComplexFieldFormatting), S_OK);
    // An empty array is a valid path, so the refusals below come from the guard and not from the
    // argument's type.
    VARIANT root = arrayOf(VT_I4, {});
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(engine->RenderTotallerETF(root, 1, 1, missingArgument(), lmUISafeArrayType, &result), E_ACCESSDENIED);
    EXPECT_EQ(engine->RenderTotallerHTML(root, 1, 1, missingArgument(), root, 0, nullptr, lmUISafeArrayType, &result),
        E_ACCESSDENIED);
    // A refused rendering leaves the caller's VARIANT as it was.
    EXPECT_EQ(result.vt, VT_EMPTY);
    // Once printing is completed, the put refused above is accepted again.
    supervisor().setProgress(lmPrintingCompleted);
    EXPECT_EQ(engine->put_ImageOptions(lmDIBImageType), S_OK);
    (void)VariantClear(&root);
}

TEST_F(PageEngineTest, EnginesTheReportHandsOutAreNewEachTimeAndShareTheOptions)
{
    ComPtr<IReport> report;
    ASSERT_EQ(document->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(report.out())), S_OK);
    ComPtr<IPageEngine> first;
    ComPtr<IPageEngine> second;
    ASSERT_EQ(report->get_PageEngine(first.out()), S_OK);
    ASSERT_EQ(report->get_PageEngine(second.out()), S_OK);
    EXPECT_NE(first.get(), second.get());
    // Set through the first engine and read through the second: the options belong to the report,
    // not to the engine object.
    ASSERT_EQ(first->put_ValueFormatOptions(lmIncludeHiddenFields), S_OK);
    ASSERT_EQ(first->put_ImageOptions(lmJPEGImageType), S_OK);
    LMValueFormatType format = lmIncludeFieldValues;
    LMImageType image = lmImageUnknown;
    ASSERT_EQ(second->get_ValueFormatOptions(&format), S_OK);
    ASSERT_EQ(second->get_ImageOptions(&image), S_OK);
    EXPECT_EQ(format, lmIncludeHiddenFields);
    EXPECT_EQ(static_cast<uint32_t>(image), 0x102u);
    ComPtr<IReport> parent;
    ASSERT_EQ(second->get_Parent(parent.out()), S_OK);
    // The parent is the very interface pointer the engines were fetched from, not merely an equal
    // report.
    EXPECT_EQ(parent.get(), report.get());
    EXPECT_EQ(report->get_PageEngine(nullptr), E_POINTER);
    ComPtr<ISupportErrorInfo> support;
    ASSERT_EQ(first->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(support.out())), S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IPageEngine), S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IReport), S_FALSE);
}

TEST_F(PageEngineTest, AGeneratorIsMadeForAnArrayPathAndAnIntegerOrOmittedLevelOnly)
{
    ComPtr<IPageEngine> engine = engineOf(document);
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    text.bstrVal = SysAllocString(u"1-2");
    VARIANT empty;
    VariantInit(&empty);
    VARIANT none = arrayOf(VT_I4, {});
    // Given as 16-bit integers but read back below as VT_I4, so the generator has widened them.
    VARIANT path = arrayOf(VT_I2, {2, 0});
    VARIANT level;
    VariantInit(&level);
    level.vt = VT_I4;
    level.lVal = 3;
    struct Case {
        const char* what;
        const VARIANT* path;
        VARIANT level;
        HRESULT result;
        std::vector<LONG> groups;
        SHORT drillDownLevel;
    };
    // The level is copied into each row as a plain struct, so the row with the string level shares
    // its BSTR with `text`. That is why only `text` is cleared at the end.
    const Case cases[] = {
        {"a string path", &text, missingArgument(), DISP_E_TYPEMISMATCH, {}, 0},
        {"an empty path", &empty, missingArgument(), DISP_E_TYPEMISMATCH, {}, 0},
        {"no groups", &none, missingArgument(), S_OK, {}, 0},
        {"no groups, level empty", &none, empty, S_OK, {}, 0},
        {"two levels at level 3", &path, level, S_OK, {2, 0}, 3},
        {"a string level", &path, text, DISP_E_TYPEMISMATCH, {}, 0},
    };
    for (const Case& c : cases) {
        // A new pointer for each case, so the null check after a failure cannot see the generator
        // of an earlier row.
        ComPtr<IPageGenerator> generator;
        ASSERT_EQ(engine->CreatePageGenerator(*c.path, c.level, generator.out()), c.result) << c.what;
        if (FAILED(c.result)) {
            EXPECT_EQ(generator.get(), nullptr) << c.what;
            continue;
        }
        // The -1 start shows that a level of 0 was really written by the getter.
        SHORT drillDownLevel = -1;
        ASSERT_EQ(generator->get_DrillDownLevel(&drillDownLevel), S_OK);
        EXPECT_EQ(drillDownLevel, c.drillDownLevel) << c.what;
        VARIANT groups;
        VariantInit(&groups);
        ASSERT_EQ(generator->get_GroupPath(&groups), S_OK);
        std::vector<LONG> read;
        // For a path without groups, `read` stays empty whatever the VARIANT's form; an empty
        // array has an upper bound of -1 and the loop does not run.
        if (groups.vt == (VT_ARRAY | VT_I4)) {
            LONG upper = -1;
            (void)SafeArrayGetUBound(groups.parray, 1, &upper);
            for (LONG i = 0; i <= upper; ++i) {
                LONG value = 0;
                (void)SafeArrayGetElement(groups.parray, &i, &value);
                read.push_back(value);
            }
        }
        EXPECT_EQ(read, c.groups) << c.what;
        (void)VariantClear(&groups);
        ComPtr<IPageEngine> parent;
        ASSERT_EQ(generator->get_Parent(parent.out()), S_OK);
        EXPECT_EQ(parent.get(), engine.get()) << c.what;
    }
    (void)VariantClear(&text);
    (void)VariantClear(&none);
    (void)VariantClear(&path);
}

TEST_F(PageEngineTest, WithoutAReportDefinitionEveryMemberAnswersEPointer)
{
    // OnNewDocument is left out on purpose, so this document has no report definition.
    auto* bare = new RDReportDocument;
    {
        ComPtr<IPageEngine> engine = engineOf(bare);
        LMImageType image = lmImageUnknown;
        EXPECT_EQ(engine->get_ImageOptions(&image), E_POINTER);
        EXPECT_EQ(engine->put_ImageOptions(lmDIBImageType), E_POINTER);
        EXPECT_EQ(engine->put_ValueFormatOptions(lmAllowComplexFieldFormatting), E_POINTER);
        // The path is a valid one, so E_POINTER can only come from the missing definition.
        VARIANT none = arrayOf(VT_I4, {});
        ComPtr<IPageGenerator> generator;
        EXPECT_EQ(engine->CreatePageGenerator(none, missingArgument(), generator.out()), E_POINTER);
        VARIANT result;
        VariantInit(&result);
        EXPECT_EQ(engine->RenderTotallerETF(none, 1, 1, missingArgument(), lmUISafeArrayType, &result), E_POINTER);
        ComPtr<IReport> parent;
        EXPECT_EQ(engine->get_Parent(parent.out()), E_POINTER);
        (void)VariantClear(&none);
    }
    // The inner block has ended by now, so the engine is released before the document it refers
    // to.
    bare->ExternalRelease();
}

TEST_F(PageEngineTest, ATotallerRequestTakesTheFirst25LimitsAndLevelsAndRefusesAnyOtherType)
{
    std::vector<LONG> thirty;
    for (LONG i = 1; i <= 30; ++i)
        thirty.push_back(i);
    std::vector<uint32_t> deepPath(30);
    // Entries start at 100 so that a level can be told from its value: level 25 is index 24 and
    // holds 124.
    for (uint32_t i = 0; i < 30; ++i)
        deepPath[i] = 100 + i;
    VARIANT limits = arrayOf(VT_I4, thirty);
    CMTotallerRequest request;
    // The first child is given counting from 1 and stored counting from 0, so 4 becomes 3. The
    // path of 30 levels and the 30 limits are both cut to 25 without an error.
    ASSERT_EQ(MakeTotallerRequest(deepPath, 4, 3, limits, request), S_OK);
    EXPECT_EQ(request.rootPath.depth, 25);
    EXPECT_EQ(request.rootPath.getLevel(25), 124u);
    EXPECT_EQ(request.firstChildIndex, 3u);
    EXPECT_EQ(request.pastRootLevels, 3);
    for (size_t i = 0; i < 25; ++i)
        EXPECT_EQ(request.limits[i], i + 1) << "level " << i + 1;

    VARIANT single;
    VariantInit(&single);
    single.vt = VT_I4;
    single.lVal = 5;
    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    text.bstrVal = SysAllocString(u"5");
    // A single integer is not taken as a list of one limit.
    EXPECT_EQ(MakeTotallerRequest({}, 1, 1, single, request), DISP_E_TYPEMISMATCH);
    EXPECT_EQ(MakeTotallerRequest({}, 1, 1, text, request), DISP_E_TYPEMISMATCH);

    VARIANT shorts = arrayOf(VT_I2, {7});
    // Negative numbers are raised to 0 rather than refused: -5 gives child index 0 and -1 gives no
    // levels. The request is reused, so limits[1] being 0 shows that the 2 from the first call was
    // cleared.
    ASSERT_EQ(MakeTotallerRequest({}, -5, -1, shorts, request), S_OK);
    EXPECT_EQ(request.limits[0], 7);
    EXPECT_EQ(request.limits[1], 0);
    EXPECT_EQ(request.firstChildIndex, 0u);
    EXPECT_EQ(request.pastRootLevels, 0);
    // Omitted limits mean all zeros, which also removes the 7 left by the call before.
    ASSERT_EQ(MakeTotallerRequest({}, 0, 2, missingArgument(), request), S_OK);
    EXPECT_EQ(request.limits, DSTotallerStream::NodeLimits{});
    (void)VariantClear(&limits);
    (void)VariantClear(&text);
    (void)VariantClear(&shorts);
}

TEST_F(PageEngineTest, AResultIsAByteArrayOnlyAndAFileThatCannotBeReadFails)
{
    const CString file = fileOf("bytes", {1, 2, 3});
    VARIANT result;
    VariantInit(&result);
    // The type is refused with the output still empty, although the file exists and can be read.
    EXPECT_EQ(CMPrintingSupervisor::resultFromFile(file, &result, CMPrintingSupervisor::StringResult), E_NOTIMPL);
    EXPECT_EQ(result.vt, VT_EMPTY);
    ASSERT_EQ(CMPrintingSupervisor::resultFromFile(file, &result, CMPrintingSupervisor::ByteArrayResult), S_OK);
    ASSERT_EQ(result.vt, VT_ARRAY | VT_UI1);
    LONG upper = -1;
    ASSERT_EQ(SafeArrayGetUBound(result.parray, 1, &upper), S_OK);
    // Three bytes give the bounds 0 to 2.
    EXPECT_EQ(upper, 2);
    (void)VariantClear(&result);
    const CString missing = CString::FromUtf8((folder.path() / "missing").string());
    EXPECT_TRUE(FAILED(CMPrintingSupervisor::resultFromFile(missing, &result, CMPrintingSupervisor::ByteArrayResult)));
    EXPECT_EQ(result.vt, VT_EMPTY);
    const CString empty = fileOf("empty", {});
    ASSERT_EQ(ReadFileIntoByteArray(empty, &result), S_OK);
    ASSERT_EQ(SafeArrayGetUBound(result.parray, 1, &upper), S_OK);
    // An empty file is no failure: it yields a valid array without elements, and `upper` drops
    // from 2 to -1.
    EXPECT_EQ(upper, -1);
    (void)VariantClear(&result);
}

TEST_F(PageEngineTest, TheTreeBecomesEscapedHtmlWithLinksUnderTheBaseAndTheOpenGroupMarked)
{
    EscapedTotals totals;
    DSTotallerStream::NodeLimits limits{};
    // Only two of the root's three children are written, which leaves "Cider" for the link checked
    // further down.
    limits[0] = 2;
    std::vector<uint8_t> etf;
    ASSERT_EQ(WriteTotallerStream(totals, DSGroupPath(), 0, 1, limits, etf), Status::Ok);
    const CString etfFile = fileOf("tree.etf", etf);
    CMPageEngine* engine = nullptr;
    ComPtr<IPageEngine> held = engineOf(document);
    // The translators are called on the class, so the raw pointer is needed, and `held` keeps the
    // engine alive meanwhile.
    engine = engines.back();
    CString html;
    // The arguments are the root path, the open group, the switch for drill-down links and the
    // base address. The base has a query, an ampersand and quotes so that both joining and
    // escaping are tested.
    ASSERT_EQ(engine->translateTotallerToHtml(etfFile, html, {}, {1}, 1, CString(u"view?x=1&y=\"2\"")), S_OK);
    const std::string page = contentOf(html);
    EXPECT_NE(page.find("Fish &amp; &lt;Chips&gt;"), std::string::npos) << page;
    EXPECT_NE(page.find("Ale &quot;House&quot;"), std::string::npos);
    EXPECT_EQ(page.find("<Chips>"), std::string::npos);
    // The base already contains a question mark, so the group is joined with an ampersand; the
    // base "v" below gets a question mark instead. Both the base's characters and the joining one
    // are escaped for the attribute.
    EXPECT_NE(page.find("href=\"view?x=1&amp;y=&quot;2&quot;&amp;group=1\""), std::string::npos) << page;
    EXPECT_NE(page.find("<li class=\"open\"><span class=\"name\"><a href=\"view?x=1&amp;y=&quot;2&quot;&amp;group=1\""),
        std::string::npos);
    // The third country is past the limit: a link asks for it.
    EXPECT_EQ(page.find("Cider"), std::string::npos);
    // The empty group stands for the root, and start counts from 1: two children were shown, so
    // the next is 3.
    EXPECT_NE(page.find("group=&amp;start=3"), std::string::npos) << page;
    EXPECT_EQ(RenderingFilesUnder(scratch.path()), std::vector<std::string>{html.ToUtf8()})
        << "the HTML file is the caller's, in the private folder under TMPDIR";
    // The caller removes each HTML file, or the check for an empty folder at the end would fail.
    RemoveFileWithoutAllocating(html);

    // A tree below a group links up to the group holding it.
    CString below;
    // The link upwards drops the last entry of the root path, so {4, 1} leads to group 4.
    ASSERT_EQ(engine->translateTotallerToHtml(etfFile, below, {4, 1}, {}, 1, CString(u"v")), S_OK);
    EXPECT_NE(contentOf(below).find("<p class=\"up\"><a href=\"v?group=4\""), std::string::npos);
    RemoveFileWithoutAllocating(below);

    CString plain;
    // The same stream with the links switched off and no base must give a page without a single
    // href.
    ASSERT_EQ(engine->translateTotallerToHtml(etfFile, plain, {}, {}, 0, CString()), S_OK);
    EXPECT_EQ(contentOf(plain).find("href="), std::string::npos) << "no links without drill-down links";
    RemoveFileWithoutAllocating(plain);
    EXPECT_TRUE(RenderingFilesUnder(scratch.path()).empty());
}

TEST_F(PageEngineTest, DamagedInputAndWrongStylesFailWithoutLeavingAnHtmlFile)
{
    ComPtr<IPageEngine> held = engineOf(document);
    CMPageEngine* engine = engines.back();
    // The content breaks off after six bytes, so both translators meet an incomplete stream.
    const CString damaged = fileOf("damaged", {'L', 'E', 'T', 'F', 1, 0});
    // Starts with text so that the checks below prove a failed call clears the output path.
    CString html(u"left over");
    EXPECT_TRUE(FAILED(engine->translateTotallerToHtml(damaged, html, {}, {}, 0, CString())));
    EXPECT_TRUE(html.IsEmpty());
    EXPECT_TRUE(FAILED(engine->translatePageToHtml(damaged, html, {}, 0, 1, 0, CString())));
    EXPECT_TRUE(html.IsEmpty());
    const CString missing = CString::FromUtf8((folder.path() / "missing").string());
    EXPECT_TRUE(FAILED(engine->translateTotallerToHtml(missing, html, {}, {}, 0, CString())));
    struct Styles {
        int32_t page;
        int32_t toolbar;
    };
    // Each pair sets one refused value beside an accepted 1: page styles 5 and -1, then toolbar
    // styles 0 and 4. The exact code is checked here because the damaged file would make the call
    // fail in any case.
    for (const Styles styles : {Styles{5, 1}, Styles{-1, 1}, Styles{1, 0}, Styles{1, 4}})
        EXPECT_EQ(engine->translatePageToHtml(damaged, html, {}, styles.page, styles.toolbar, 1, CString()),
            E_INVALIDARG)
            << styles.page << " " << styles.toolbar;
    // Covers all the failures above at once: none of them leaves a partly written file behind.
    EXPECT_TRUE(RenderingFilesUnder(scratch.path()).empty());
}

} // namespace page_engine_test
