// Subreports put into a section as a host puts them there, through
// ISection's AddSubreportObject and ImportSubreport on the customer-orders
// sample opened by the application: the sub-documents they leave, their
// names, their objects, and what a refused call leaves behind.
#include "automation/sections/RDSectionProxy.h"

#include "automation/sections/SectionsAutomation.h"
#include "objects/drawing/RDBoxObject.h"
#include "report/definition/RDReportDefinition.h"
#include "report/definition/RDReportReimportInfo.h"
#include "report/document/RDDesignerHostInterface.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"
#include "platform/com/ErrorInfo.h"
#include "tests/automation/report/ReportFileFixture.h"
#include "typelib/Lumora/IApplication.h"
#include "typelib/Lumora/IReport.h"
#include "typelib/Lumora/IReportObject.h"
#include "typelib/Lumora/ISection.h"
#include "typelib/Lumora/ISubreportObject.h"

#include <sys/stat.h>

#include <filesystem>
#include <vector>

namespace {

using reportfiles::Text;

// Gives each test the opened sample and its first details section, as the ISection a host calls
// and as the model object m_detail that shows what the call really did. m_document and m_detail
// are plain pointers, valid while the report is open.
class SubreportObjectsTest : public reportfiles::ReportFileFixture {
protected:
    void SetUp() override
    {
        ReportFileFixture::SetUp();
        InstallSectionAutomation();
        auto* factory = static_cast<IClassFactory*>(CMApplication::factory.GetInterface(IID_IClassFactory));
        ASSERT_EQ(factory->CreateInstance(nullptr, IID_IApplication, reinterpret_cast<void**>(m_application.out())),
            S_OK);
        VARIANT method;
        VariantInit(&method);
        // VT_ERROR is the type Automation gives an optional argument that is left out.
        method.vt = VT_ERROR;
        ASSERT_EQ(m_application->OpenReport(Text(m_sample), method, m_report.out()), S_OK);
        m_document = static_cast<CMApplication*>(CSDualObject::fromInterface(m_application.get()))
                         ->getReportDocument(0);
        ASSERT_NE(m_document, nullptr);
        m_detail = m_document->getReportDefinition()->getDetailArea()->getHeaderArea()->getSection(0);
        ASSERT_EQ(m_detail->queryProxyInterface(IID_ISection, reinterpret_cast<void**>(m_section.out())), S_OK);
    }
    void TearDown() override
    {
        // The section and the report are released before the application that opened them.
        // Subreports held in a test's own ComPtr locals are gone by now, because the test body has
        // ended.
        m_section.reset();
        m_report.reset();
        m_application.reset();
    }

    // Names are compared with exact case, and the count tells a missing name (0) from a doubled
    // one (2).
    int32_t subreportNameCount(const char16_t* name) const
    {
        int32_t count = 0;
        for (int32_t index = 0; index < m_document->getSubDocumentCount(); ++index)
            count += m_document->getSubDocument(index)->getSubreportName() == CString(name) ? 1 : 0;
        return count;
    }
    static CString subreportNameOf(ISubreportObject* subreport)
    {
        BSTR name = nullptr;
        EXPECT_EQ(subreport->get_SubreportName(&name), S_OK);
        // A null BSTR stands for an empty string, so it is turned into one; SysFreeString accepts
        // null too.
        const CString text(name ? name : u"");
        SysFreeString(name);
        return text;
    }
    RDSubreportObject* lastObjectOfDetail() const
    {
        const int32_t count = m_detail->getObjectCount();
        // Null means that the section is empty or that its last object is no subreport. New
        // objects are added at the end, so after a successful call this is the one just made.
        return count ? dynamic_cast<RDSubreportObject*>(m_detail->getObject(count - 1)) : nullptr;
    }

    ComPtr<IApplication> m_application;
    ComPtr<IReport> m_report;
    ComPtr<ISection> m_section;
    RDReportDocument* m_document = nullptr;
    RDSection* m_detail = nullptr;
};

TEST_F(SubreportObjectsTest, AddSubreportObjectMakesASubreportWithoutPagesShownAsWideAsItsWidestSection)
{
    // The sample brings subreports of its own, so counts are compared with the number before the
    // call.
    const int32_t documentsBefore = m_document->getSubDocumentCount();
    ComPtr<ISubreportObject> subreport;
    ASSERT_EQ(m_section->AddSubreportObject(Text(CString(u"Sub1")), 120, 60, subreport.out()), S_OK);
    ASSERT_NE(subreport.get(), nullptr);
    EXPECT_EQ(m_document->getSubDocumentCount(), documentsBefore + 1);

    RDSubreportObject* object = lastObjectOfDetail();
    ASSERT_NE(object, nullptr);
    RDReportDocument* child = object->getSubreportDocument();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->getSubreportName(), CString(u"Sub1"));
    EXPECT_EQ(subreportNameOf(subreport.get()), CString(u"Sub1"));
    RDReportDefinition* definition = child->getReportDefinition();
    ASSERT_NE(definition, nullptr);
    // The page header became a second report header; no page sections stay.
    EXPECT_EQ(definition->getPageAreaPair(), nullptr);
    EXPECT_EQ(definition->getReportAreaPair()->getHeaderArea()->getSectionCount(), 2);
    EXPECT_EQ(definition->getReportAreaPair()->getFooterArea()->getSectionCount(), 2);
    EXPECT_EQ(definition->getDetailArea()->getHeaderArea()->getSectionCount(), 1);
    // Two report headers, one details section and two report footers make the five.
    EXPECT_EQ(definition->getSections().getSize(), 5);
    EXPECT_NE(object->getLinkObject(), nullptr);

    // Height and kind start with values other than those expected, so a getter that answered S_OK
    // without writing would show up.
    LONG left = 0, top = 0, width = 0, height = 0;
    LMObjectKind kind = lmFieldObject;
    EXPECT_EQ(subreport->get_Left(&left), S_OK);
    EXPECT_EQ(subreport->get_Top(&top), S_OK);
    EXPECT_EQ(subreport->get_Width(&width), S_OK);
    EXPECT_EQ(subreport->get_Height(&height), S_OK);
    EXPECT_EQ(subreport->get_Kind(&kind), S_OK);
    // Placed at (120, 60); Left and Top are those of the outer rectangle,
    // which the subreport's border widens.
    EXPECT_EQ(object->getTopLeft().x, 120);
    EXPECT_EQ(object->getTopLeft().y, 60);
    EXPECT_EQ(left, object->getOuterBounds().left);
    EXPECT_EQ(top, object->getOuterBounds().top);
    EXPECT_GT(definition->getMaxSectionWidth(), 0);
    EXPECT_EQ(width, definition->getMaxSectionWidth());
    EXPECT_EQ(height, 720);
    EXPECT_EQ(kind, lmSubreportObject);
    // Also what every report object answers.
    ComPtr<IReportObject> plain;
    EXPECT_EQ(subreport->QueryInterface(IID_IReportObject, reinterpret_cast<void**>(plain.out())), S_OK);
    // The section must be tall enough to hold the whole object: its top at 60 plus its height of
    // 720 makes at least 780.
    EXPECT_GE(m_detail->getHeight(), 60 + 720);

    // Names are not compared: a second subreport of that name is made.
    ComPtr<ISubreportObject> second;
    EXPECT_EQ(m_section->AddSubreportObject(Text(CString(u"Sub1")), 0, 0, second.out()), S_OK);
    EXPECT_EQ(subreportNameCount(u"Sub1"), 2);
}

TEST_F(SubreportObjectsTest, AddSubreportObjectRefusalsLeaveNoSubDocumentAndNoObject)
{
    const int32_t documentsBefore = m_document->getSubDocumentCount();
    const int32_t objectsBefore = m_detail->getObjectCount();
    ComPtr<ISubreportObject> subreport;
    EXPECT_EQ(m_section->AddSubreportObject(Text(CString()), 0, 0, subreport.out()), E_INVALIDARG);
    EXPECT_EQ(subreport.get(), nullptr);
    EXPECT_EQ(m_section->AddSubreportObject(nullptr, 0, 0, subreport.out()), E_INVALIDARG);
    // The name is a good one here, so the refusal comes from the missing place for the answer.
    EXPECT_EQ(m_section->AddSubreportObject(Text(CString(u"Sub1")), 0, 0, nullptr), E_POINTER);
    // A section whose report prints takes no new subreport.
    m_detail->enterInstanceMode();
    m_detail->freezeInstanceValues();
    EXPECT_EQ(m_section->AddSubreportObject(Text(CString(u"Sub1")), 0, 0, subreport.out()), E_ACCESSDENIED);
    m_detail->leaveInstanceMode();
    // Compared after all the refusals, so a sub-document or object left by any one of them would
    // show.
    EXPECT_EQ(m_document->getSubDocumentCount(), documentsBefore);
    EXPECT_EQ(m_detail->getObjectCount(), objectsBefore);
}

TEST_F(SubreportObjectsTest, ImportSubreportNamesTheSubreportByItsFileThenNumbersTheName)
{
    const SampleReport* blank = FindSampleReport("blank.rpt");
    ASSERT_NE(blank, nullptr);
    std::filesystem::create_directories(file("copies"));
    const std::filesystem::path orders = file("copies") / "Orders.rpt";
    ASSERT_EQ(WriteSampleReport(*blank, CString::FromUtf8(orders.string())), 0u);

    // The same file is imported three times. The first takes the file name, extension included,
    // and the next ones get " - 01" and " - 02" because the names before them are taken.
    const char16_t* const expected[] = {u"Orders.rpt", u"Orders.rpt - 01", u"Orders.rpt - 02"};
    for (const char16_t* name : expected) {
        ComPtr<ISubreportObject> subreport;
        ASSERT_EQ(m_section->ImportSubreport(Text(orders), 0, 0, subreport.out()), S_OK) << CString(name).ToUtf8();
        EXPECT_EQ(subreportNameOf(subreport.get()), CString(name));
        RDSubreportObject* object = lastObjectOfDetail();
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(object->getSubreportDocument()->getReportDefinition()->getPageAreaPair(), nullptr);
        // Unlike AddSubreportObject, which accepts a name already in use, an import ends with a
        // name no other subreport has.
        EXPECT_EQ(subreportNameCount(name), 1);
    }
}

TEST_F(SubreportObjectsTest, ImportSubreportRefusesWhatIsNoReadableReportFileAndLeavesNoSubDocument)
{
    const std::filesystem::path folder = file("folder.rpt");
    std::filesystem::create_directories(folder);
    const std::filesystem::path fifo = file("fifo.rpt");
    // Opening a FIFO for reading waits for a writer, and none exists here. An import that opened
    // the path before looking at its kind would hang the test.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::filesystem::path text = file("text.rpt");
    reportfiles::WriteFileBytes(text, reportfiles::Bytes{'n', 'o', ' ', 'r', 'e', 'p', 'o', 'r', 't'});
    // The cases are a missing file, an endless device, a folder, a FIFO, a text file and an empty
    // path; each must be refused with E_INVALIDARG.
    const std::filesystem::path cases[] = {file("missing.rpt"), "/dev/zero", folder, fifo, text, ""};

    const int32_t documentsBefore = m_document->getSubDocumentCount();
    const int32_t objectsBefore = m_detail->getObjectCount();
    for (const std::filesystem::path& path : cases) {
        ComPtr<ISubreportObject> subreport;
        EXPECT_EQ(m_section->ImportSubreport(Text(path), 0, 0, subreport.out()), E_INVALIDARG) << path;
        EXPECT_EQ(subreport.get(), nullptr) << path;
        EXPECT_EQ(m_document->getSubDocumentCount(), documentsBefore) << path;
        EXPECT_EQ(m_detail->getObjectCount(), objectsBefore) << path;
    }
}

TEST_F(SubreportObjectsTest, ConvertingToASubreportMovesThePageSectionsAndTheirObjectsAfterTheReportSections)
{
    // The child is taken straight from the document, before any conversion, so it still has its
    // page header and footer.
    auto* child = static_cast<RDReportDocument*>(m_document->newSubDocument());
    ASSERT_NE(child, nullptr);
    RDReportDefinition* definition = child->getReportDefinition();
    ASSERT_NE(definition->getPageAreaPair(), nullptr);
    RDBoxObject* moved[2] = {};
    // Two different heights make it visible if the header and footer sections were exchanged.
    const int32_t heights[2] = {500, 300};
    for (const bool header : {true, false}) {
        RDSection* page = definition->getPageAreaPair()->getArea(header)->getSection(0);
        page->setHeight(heights[header ? 0 : 1]);
        // The pointers are kept in `moved`, header at 0 and footer at 1, to show later that the
        // same objects were moved and not copied.
        moved[header ? 0 : 1] = new RDBoxObject(page, 0, 0, page, 1000, 200, 0, 20, 0, false, 0xFFFFFF, false, false);
        page->addObject(moved[header ? 0 : 1]);
    }

    ASSERT_EQ(definition->convertToSubreport(), 0u);
    EXPECT_EQ(definition->getPageAreaPair(), nullptr);
    for (const bool header : {true, false}) {
        SCOPED_TRACE(header ? "header" : "footer");
        RDArea* area = definition->getReportAreaPair()->getArea(header);
        ASSERT_EQ(area->getSectionCount(), 2);
        // Section 0 is the report section that was there before; the former page section is
        // expected after it, at index 1, with its height and its box.
        RDSection* made = area->getSection(1);
        EXPECT_EQ(made->getHeight(), heights[header ? 0 : 1]);
        ASSERT_EQ(made->getObjectCount(), 1);
        EXPECT_EQ(made->getObject(0), moved[header ? 0 : 1]);
        // The box must also name its new section, or it would point at the page section that is
        // gone.
        EXPECT_EQ(moved[header ? 0 : 1]->getSection(), made);
        EXPECT_EQ(area->getSection(0)->getObjectCount(), 0);
    }
    // Report header, its new second section, details, report footer and
    // its second section, in that order.
    ASSERT_EQ(definition->getSections().getSize(), 5);
    // Counting from 0, index 1 is the second report header and index 4 the second report footer;
    // the details section lies between at 2.
    EXPECT_EQ(definition->getSections().section(1), definition->getReportAreaPair()->getHeaderArea()->getSection(1));
    EXPECT_EQ(definition->getSections().section(4), definition->getReportAreaPair()->getFooterArea()->getSection(1));
    // A report without pages is left as it is.
    EXPECT_EQ(definition->convertToSubreport(), 0u);
    EXPECT_EQ(definition->getSections().getSize(), 5);
    // The test made this sub-document itself, so it takes it out again.
    EXPECT_TRUE(m_document->removeSubDocument(child));
}

// 30464 + 0x200 is 30976, or 0x7900, which makes 0x80047900. That lies above the largest positive
// HRESULT, hence the cast from unsigned.
constexpr HRESULT SubreportNameRefused = static_cast<HRESULT>(0x80040000u | (30464 + 0x200));

TEST_F(SubreportObjectsTest, ASubreportIsRenamedOnlyToANameNoOtherSubreportHas)
{
    ComPtr<ISubreportObject> first;
    ComPtr<ISubreportObject> second;
    ASSERT_EQ(m_section->AddSubreportObject(Text(CString(u"Sub1")), 0, 0, first.out()), S_OK);
    // The second object starts at 800, below the first, which begins at 0 and is 720 high.
    ASSERT_EQ(m_section->AddSubreportObject(Text(CString(u"Sub2")), 0, 800, second.out()), S_OK);
    struct RenameCase {
        const char16_t* name;
        HRESULT result;
        const char16_t* kept;
    };
    // The cases run in order on one subreport and build on each other: `kept` is the name after
    // each step. "sub2" is accepted beside "Sub2", so the comparison heeds case.
    const RenameCase cases[] = {
        {u"Sub2", SubreportNameRefused, u"Sub1"},
        {u"", SubreportNameRefused, u"Sub1"},
        {u"sub2", S_OK, u"sub2"},
        // Its own name is no other subreport's.
        {u"sub2", S_OK, u"sub2"},
        {u"Monthly", S_OK, u"Monthly"},
    };
    for (const RenameCase& entry : cases) {
        SCOPED_TRACE(CString(entry.name).ToUtf8());
        // Clearing the flag before each call ties the check below to that call: an accepted name,
        // even an unchanged one, marks the report as modified, and a refused one does not.
        m_document->SetModifiedFlag(FALSE);
        EXPECT_EQ(first->put_SubreportName(Text(CString(entry.name))), entry.result);
        EXPECT_EQ(subreportNameOf(first.get()), CString(entry.kept));
        EXPECT_EQ(m_document->IsModified() != FALSE, entry.result == S_OK);
    }
    EXPECT_EQ(subreportNameOf(second.get()), CString(u"Sub2"));
    EXPECT_EQ(subreportNameCount(u"Monthly"), 1);
    // A null BSTR counts as the empty name and is refused in the same way.
    EXPECT_EQ(first->put_SubreportName(nullptr), SubreportNameRefused);
    // Not while its section's Format event runs.
    m_detail->enterInstanceMode();
    // Entering instance mode is enough to refuse a new name; the values need not be frozen for it.
    EXPECT_EQ(first->put_SubreportName(Text(CString(u"Later"))), E_ACCESSDENIED);
    m_detail->leaveInstanceMode();
    EXPECT_EQ(subreportNameOf(first.get()), CString(u"Monthly"));
}

TEST_F(SubreportObjectsTest, OpenSubreportGivesTheSameReportEachTimeAndListsItOnce)
{
    ComPtr<ISubreportObject> subreport;
    ASSERT_EQ(m_section->AddSubreportObject(Text(CString(u"Sub1")), 0, 0, subreport.out()), S_OK);
    auto* application = static_cast<CMApplication*>(CSDualObject::fromInterface(m_application.get()));
    const int32_t reportsBefore = application->getReportCount();
    ComPtr<IReport> opened;
    ASSERT_EQ(subreport->OpenSubreport(opened.out()), S_OK);
    ASSERT_NE(opened.get(), nullptr);
    const int32_t reportsAfterFirst = application->getReportCount();
    ComPtr<IReport> again;
    ASSERT_EQ(subreport->OpenSubreport(again.out()), S_OK);
    EXPECT_EQ(opened.get(), again.get());
    EXPECT_EQ(application->getReportCount(), reportsAfterFirst) << "listed once";
    RDSubreportObject* object = lastObjectOfDetail();
    ASSERT_NE(object, nullptr);
    EXPECT_NE(object->getSubreportDocument()->getApplication(), nullptr);
    EXPECT_GE(reportsAfterFirst, reportsBefore);
    // The report it answers is the subreport's own.
    IReport* direct = nullptr;
    // The document is asked directly for its IReport, so the equality below shows that
    // OpenSubreport made no separate report. The call adds a reference, which the test releases
    // itself.
    ASSERT_EQ(object->getSubreportDocument()->queryInterfaceAndActivate(IID_IReport,
                  reinterpret_cast<void**>(&direct)),
        S_OK);
    EXPECT_EQ(direct, opened.get());
    direct->Release();
    EXPECT_EQ(subreport->OpenSubreport(nullptr), E_POINTER);
}

TEST_F(SubreportObjectsTest, EnableOnDemandReadsTheObjectsFlag)
{
    ComPtr<ISubreportObject> subreport;
    ASSERT_EQ(m_section->AddSubreportObject(Text(CString(u"Sub1")), 0, 0, subreport.out()), S_OK);
    RDSubreportObject* object = lastObjectOfDetail();
    ASSERT_NE(object, nullptr);
    for (const bool onDemand : {false, true}) {
        object->setOnDemand(onDemand);
        // Seeded with the opposite of the expected value, so a call that wrote nothing would fail.
        VARIANT_BOOL read = onDemand ? VARIANT_FALSE : VARIANT_TRUE;
        ASSERT_EQ(subreport->get_EnableOnDemand(&read), S_OK);
        EXPECT_EQ(read, onDemand ? VARIANT_TRUE : VARIANT_FALSE);
    }
}

} // namespace

// Re-import from the subreport's source file and the subreport's own
// condition formulas.
namespace {

// Stands in for a designer: it gives each question the same answer and keeps the texts. Tests set
// it on the document and take it off again before it goes out of scope.
class ReimportingHost : public RDDesignerHostInterface {
public:
    explicit ReimportingHost(int answer) : m_answer(answer) {}
    void sectionRemoving(RDSection*) override {}
    int confirmIrreversibleStep(const CString& question) override
    {
        m_questions.push_back(question);
        return m_answer;
    }
    std::vector<CString> m_questions;

private:
    int m_answer;
};

// The names of the objects of the definition's first details section.
std::vector<CString> objectNamesOf(const RDReportDefinition* definition)
{
    std::vector<CString> names;
    const RDSection* details = definition->getDetailArea()->getHeaderArea()->getSection(0);
    // The names come in section order, so comparing two lists also compares the order of the
    // objects.
    for (int32_t index = 0; index < details->getObjectCount(); ++index)
        names.push_back(details->getObject(index)->getName());
    return names;
}

constexpr HRESULT cannotReimportResult = reportfiles::ReportedStatus(31440);

// Adds a subreport whose source file changed after the import. m_blankNames holds the object names
// it was imported with, m_sourceNames those the changed source has; comparing with one or the
// other tells whether a re-import took place.
class SubreportReimportTest : public SubreportObjectsTest {
protected:
    // Imports a copy of the blank sample from `copies/Source.rpt`, then
    // puts the customer-orders sample in its place as the changed source.
    void importChangingSource()
    {
        const SampleReport* blank = FindSampleReport("blank.rpt");
        ASSERT_NE(blank, nullptr);
        std::filesystem::create_directories(file("copies"));
        m_source = file("copies") / "Source.rpt";
        // The main report is the changed source's sample, before the import
        // adds the subreport to it.
        m_sourceNames = objectNamesOf(m_document->getReportDefinition());
        ASSERT_EQ(WriteSampleReport(*blank, CString::FromUtf8(m_source.string())), 0u);
        ASSERT_EQ(m_section->ImportSubreport(Text(m_source), 0, 0, m_subreport.out()), S_OK);
        m_object = lastObjectOfDetail();
        ASSERT_NE(m_object, nullptr);
        m_blankNames = objectNamesOf(m_object->getSubreportDefinition());
        // From here the file on disk differs from the imported definition. The existing file is
        // replaced just because overwrite_existing allows it; copy_file would fail otherwise.
        std::filesystem::copy_file(m_sample, m_source, std::filesystem::copy_options::overwrite_existing);
    }
    void TearDown() override
    {
        // This subreport is released first; the base class then lets go of the section, the report
        // and the application, in that order.
        m_subreport.reset();
        SubreportObjectsTest::TearDown();
    }

    std::filesystem::path m_source;
    ComPtr<ISubreportObject> m_subreport;
    RDSubreportObject* m_object = nullptr;
    std::vector<CString> m_blankNames;
    std::vector<CString> m_sourceNames;
};

} // namespace

TEST_F(SubreportReimportTest, ASubreportWithoutASourceCannotBeReimported)
{
    ComPtr<ISubreportObject> subreport;
    ASSERT_EQ(m_section->AddSubreportObject(Text(CString(u"Plain")), 0, 0, subreport.out()), S_OK);
    // Starting from true shows that the failing call itself sets the answer to false.
    VARIANT_BOOL reimported = VARIANT_TRUE;
    EXPECT_EQ(subreport->ReimportSubreport(&reimported), cannotReimportResult);
    EXPECT_EQ(reimported, VARIANT_FALSE);
}

TEST_F(SubreportReimportTest, AReimportReplacesTheDefinitionWithTheSourcesAndKeepsTheName)
{
    importChangingSource();
    const CString name = subreportNameOf(m_subreport.get());
    const std::vector<CString> expected = m_sourceNames;
    // If both definitions had the same object names, the comparison after the re-import could not
    // tell them apart.
    ASSERT_NE(expected, m_blankNames);

    VARIANT_BOOL reimported = VARIANT_FALSE;
    ASSERT_EQ(m_subreport->ReimportSubreport(&reimported), S_OK);
    EXPECT_EQ(reimported, VARIANT_TRUE);
    ASSERT_NE(m_object->getSubreportDocument(), nullptr);
    // The definition is asked for anew, because a re-import puts another one in place; m_object
    // itself stays.
    EXPECT_EQ(objectNamesOf(m_object->getSubreportDefinition()), expected);
    EXPECT_EQ(subreportNameOf(m_subreport.get()), name);
    EXPECT_EQ(subreportNameCount(name.GetString()), 1);
    // The new document must carry the source on, or a later re-import would have nothing to read.
    EXPECT_TRUE(m_object->getSubreportDocument()->getReimportInfo().hasSource());
}

TEST_F(SubreportReimportTest, AFailedOrRefusedReimportLeavesTheSubreportAsItWas)
{
    importChangingSource();
    RDReportDocument* before = m_object->getSubreportDocument();
    const int32_t documents = m_document->getSubDocumentCount();

    // The user declines under a designer host.
    ReimportingHost declining(IDNO);
    m_document->setDesignerHost(&declining);
    VARIANT_BOOL reimported = VARIANT_TRUE;
    EXPECT_EQ(m_subreport->ReimportSubreport(&reimported), E_ABORT);
    // The host is a local object, so the document must let go of it before it is destroyed.
    m_document->setDesignerHost(nullptr);
    EXPECT_EQ(declining.m_questions.size(), 1u);
    EXPECT_EQ(reimported, VARIANT_FALSE);
    EXPECT_EQ(m_object->getSubreportDocument(), before);
    EXPECT_EQ(objectNamesOf(before->getReportDefinition()), m_blankNames);

    // A source that is no report, then none at all, then a FIFO.
    reportfiles::WriteFileBytes(m_source, reportfiles::Bytes{'n', 'o', ' ', 'r', 'e', 'p', 'o', 'r', 't'});
    // The file exists but cannot be read as a report, which is an error. A missing file or a FIFO
    // in its place gives S_OK instead, as the next calls show.
    EXPECT_TRUE(FAILED(m_subreport->ReimportSubreport(&reimported)));
    std::filesystem::remove(m_source);
    EXPECT_EQ(m_subreport->ReimportSubreport(&reimported), S_OK);
    // Nothing writes to this FIFO, so a re-import that opened it would wait without end.
    ASSERT_EQ(mkfifo(m_source.c_str(), 0600), 0);
    EXPECT_EQ(m_subreport->ReimportSubreport(&reimported), S_OK);
    EXPECT_EQ(reimported, VARIANT_FALSE);
    EXPECT_EQ(m_object->getSubreportDocument(), before);
    EXPECT_EQ(objectNamesOf(before->getReportDefinition()), m_blankNames);
    EXPECT_EQ(m_document->getSubDocumentCount(), documents);
}

TEST_F(SubreportReimportTest, AConfirmedReimportUnderADesignerHostIsMade)
{
    importChangingSource();
    ReimportingHost confirming(IDYES);
    m_document->setDesignerHost(&confirming);
    VARIANT_BOOL reimported = VARIANT_FALSE;
    EXPECT_EQ(m_subreport->ReimportSubreport(&reimported), S_OK);
    m_document->setDesignerHost(nullptr);
    EXPECT_EQ(reimported, VARIANT_TRUE);
    ASSERT_EQ(confirming.m_questions.size(), 1u);
    EXPECT_EQ(confirming.m_questions[0],
        CString(u"This command cannot be undone. \nPerforming this action will cause all open subreport previews to be "
                u"closed.\nDo you wish to continue?"));
    EXPECT_NE(objectNamesOf(m_object->getSubreportDefinition()), m_blankNames);
}

TEST_F(SubreportObjectsTest, ASubreportAnswersItsOwnConditionFormulasByNumberAndByName)
{
    ComPtr<ISubreportObject> subreport;
    ASSERT_EQ(m_section->AddSubreportObject(Text(CString(u"Formulas")), 0, 0, subreport.out()), S_OK);
    const auto numberOf = [](int32_t kind) {
        VARIANT value;
        value.vt = VT_I4;
        value.lVal = kind;
        return value;
    };
    VARIANT caption;
    caption.vt = VT_BSTR;
    caption.bstrVal = SysAllocString(u"CaptionFormula");

    ASSERT_EQ(subreport->put_ConditionFormula(caption, Text(CString(u"\"Orders\""))), S_OK);
    BSTR text = nullptr;
    // The formula was set as CaptionFormula and is read as number 220; both name the same formula,
    // and the model's on-demand caption formula shows the text as well.
    ASSERT_EQ(subreport->get_ConditionFormula(numberOf(220), &text), S_OK);
    EXPECT_EQ(CString(text), CString(u"\"Orders\""));
    SysFreeString(text);
    EXPECT_EQ(lastObjectOfDetail()->getOnDemandCaptionFormula()->getFormulaText(), CString(u"\"Orders\""));

    ASSERT_EQ(subreport->put_ConditionFormula(numberOf(60), Text(CString(u"true"))), S_OK);
    text = nullptr;
    ASSERT_EQ(subreport->get_ConditionFormula(numberOf(60), &text), S_OK);
    EXPECT_EQ(CString(text), CString(u"true"));
    SysFreeString(text);

    // 48, 66, 67 and 68 are refused although numbers such as 60 and 220 are taken; reading and
    // writing must agree on this.
    for (const int32_t refused : {48, 66, 67, 68, 999}) {
        text = nullptr;
        EXPECT_EQ(subreport->get_ConditionFormula(numberOf(refused), &text), E_INVALIDARG) << refused;
        EXPECT_EQ(subreport->put_ConditionFormula(numberOf(refused), Text(CString(u"1"))), E_INVALIDARG)
            << refused;
    }
    VariantClear(&caption);
}

TEST_F(SubreportReimportTest, AReimportedSubreportIsSavedWithTheSourcesObjects)
{
    importChangingSource();
    const CString name = subreportNameOf(m_subreport.get());
    VARIANT_BOOL reimported = VARIANT_FALSE;
    ASSERT_EQ(m_subreport->ReimportSubreport(&reimported), S_OK);
    ASSERT_EQ(reimported, VARIANT_TRUE);
    const std::filesystem::path saved = file("reimported.rpt");
    ASSERT_EQ(m_report->SaveAs(Text(saved), lmDefaultFileFormat), S_OK);
    // Read from a copy: the report that saved the file holds it.
    const std::filesystem::path copy = file("reimported-copy.rpt");
    std::filesystem::copy_file(saved, copy);

    VARIANT method;
    VariantInit(&method);
    method.vt = VT_ERROR;
    ComPtr<IReport> reopened;
    ASSERT_EQ(m_application->OpenReport(Text(copy), method, reopened.out()), S_OK);
    // The first report stays open, so the reopened copy is at index 1.
    RDReportDocument* document
        = static_cast<CMApplication*>(CSDualObject::fromInterface(m_application.get()))->getReportDocument(1);
    ASSERT_NE(document, nullptr);
    RDReportDocument* subreport = document->findSubreportDocumentByName(name);
    ASSERT_NE(subreport, nullptr);
    // The names are read from a definition loaded from disk, so they show what was saved and not
    // what the first report has in memory.
    EXPECT_EQ(objectNamesOf(subreport->getReportDefinition()), m_sourceNames);
    EXPECT_TRUE(subreport->getReimportInfo().hasSource());
}

TEST_F(SubreportObjectsTest, ARefusedSubreportNameNamesTheReportsFileInItsMessage)
{
    ComPtr<ISubreportObject> subreport;
    ASSERT_EQ(m_section->AddSubreportObject(Text(CString(u"Named")), 0, 0, subreport.out()), S_OK);
    EXPECT_TRUE(FAILED(subreport->put_SubreportName(Text(CString()))));
    ComPtr<IErrorInfo> info;
    // GetErrorInfo hands over the thread's error object and clears it, so it has to follow the
    // failing call with no other Automation call between.
    ASSERT_EQ(GetErrorInfo(0, info.out()), S_OK);
    ASSERT_NE(info.get(), nullptr);
    BSTR text = nullptr;
    ASSERT_EQ(info->GetDescription(&text), S_OK);
    // The length is taken from the BSTR itself and not from a terminator.
    const CString description(std::u16string_view(text, SysStringLen(text)));
    SysFreeString(text);
    // %1s is the place for the file's path in the message; finding it would mean that the path was
    // not filled in.
    EXPECT_EQ(description.Find(u"%1s"), -1);
    CString expected(u"Error in File ");
    expected += m_document->GetPathName();
    expected += u":\nInvalid subreport name.";
    EXPECT_EQ(description, expected);
}
