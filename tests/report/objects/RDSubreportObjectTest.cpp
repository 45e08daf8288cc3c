// Subreport objects: their caption and names, their records with the links,
// a sub-document shared by two objects, and the links that go.
#include "report/objects/RDSubreportObject.h"

#include "fields/manager/RDFieldManager.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "report/fields/RDPromptingVarLinkObject.h"
#include "report/objects/RDObjectClipboard.h"
#include "platform/base/Guid.h"
#include "report/sections/RDSection.h"
#include "tests/report/FormattingContextDouble.h"
#include "tests/report/ObjectFormatsDouble.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/foundation/drawing/PortTestSupport.h"
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "report/fields/RDFieldReferenceVisitor.h"

#include <algorithm>
#include <memory>
#include <vector>

using namespace reporttest;

namespace {

// Checks a subreport object against a small main report, from placing it through storing, reading,
// pasting, linking, formatting and deleting it. The fixture builds a fresh main report with one
// section to place objects in. Its helpers add a sub-document, place an object that refers to it
// by number, and put parameters into the sub-document's own field manager. The record tests store
// an object and a sentinel to bytes, then read them back into a second object that the test owns.
// A link joins a main-report field to a sub-document parameter, so both sides must exist before
// the links are handed over with setLinks.
class SubreportObjectTest : public ReportTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the steps below use the report it prepares. A failed
        // ASSERT here makes GoogleTest skip the test body, so the tests can use m_detail without
        // checking it for null.
        ReportTest::SetUp();
        // The area pairs must exist before getSection can find the section that the tests place
        // their objects in.
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
        m_detail = m_report.definition->getSection(4, 0, 0, true);
        ASSERT_NE(m_detail, nullptr);
    }

    // A sub-document with a definition and fields, named `name`.
    RDReportDocument* addSubDocument(const char16_t* name)
    {
        // The child document, its definition and the field manager are handed on as they are made
        // and are not deleted by the tests. The order matters: the definition needs the child as
        // its parent, and the field manager needs the definition. Each call makes a new
        // sub-document, even when the name is already in use.
        auto* child = new RDReportDocument(m_report.document, 0);
        auto* definition = new RDReportDefinition(child);
        child->setReportDefinition(definition);
        definition->setFieldManager(new RDFieldManager(definition));
        child->setSubreportName(name);
        return child;
    }
    static RDFieldManager* fieldsOf(RDReportDocument* document)
    {
        // The cast is valid because addSubDocument installs an RDFieldManager. It would not be for
        // a document given another implementation of the interface.
        return static_cast<RDFieldManager*>(document->getReportDefinition()->getFieldManager());
    }
    RDSubreportObject* placeSubreport(RDReportDocument* child)
    {
        // The object is given the sub-document's number, not a pointer, so two objects made from
        // one child share it. The last argument is the caption colour that several tests look for
        // later, down to the drawn pixels.
        auto* subreport = new RDSubreportObject(m_detail, child->getNumber(), nullptr, 0x00112233);
        m_detail->addObject(subreport);
        return subreport;
    }
    // A parameter of the sub-document, made for a link when asked.
    static RDPromptingVarFieldDefinition* addParameter(RDReportDocument* child, const char16_t* name, uint16_t number,
        int32_t valueType, bool forLink)
    {
        // The number is what a stored link carries, so it must be unique among the parameters of
        // one sub-document. It is also the key that getParameterField looks up.
        auto* parameter = new RDPromptingVarFieldDefinition(fieldsOf(child), name, number, valueType);
        // The mark decides what happens to the parameter when its link is removed: a parameter
        // made for the link goes with it, and any other stays in the sub-document.
        parameter->setLinkCreated(forLink ? 1 : 0);
        // EXPECT is used because the helper returns a value, and GoogleTest's ASSERT macros
        // compile only in functions that return void.
        EXPECT_TRUE(fieldsOf(child)->addField(parameter));
        return parameter;
    }
    static RDSubreportPromptingVarLinkObject* newLinks() { return new RDSubreportPromptingVarLinkObject; }

    TestReport m_report;
    RDSection* m_detail = nullptr;
};

TEST_F(SubreportObjectTest, ANewSubreportHasItsCaptionGrowsIsNamedAndIsListed)
{
    RDReportDocument* child = addSubDocument(u"Orders");
    RDSubreportObject* subreport = placeSubreport(child);
    ASSERT_NE(subreport->getCaptionFontColour(), nullptr);
    EXPECT_EQ(subreport->getCaptionFontColour()->getColour(), 0x00112233u);
    const auto* format = subreport->getObjectFormat();
    ASSERT_NE(format, nullptr);
    EXPECT_TRUE(format->canGrow());
    EXPECT_EQ(format->getHorizontalAlignment(), RDReportObjectFormatInterface::LeftAlignment);
    // The name is generated when the object is placed, since nothing here sets one. It is the
    // object's own name and is separate from the sub-document's name, Orders.
    EXPECT_EQ(subreport->getName(), CString(u"Subreport1"));
    // Placing the object also enters it in the main definition's list of subreport objects, where
    // it can be found by its sub-document.
    EXPECT_EQ(m_report.definition->findSubreportObject(child), subreport);
    EXPECT_EQ(m_report.definition->getSubreportObjects().getSize(), 1);
    EXPECT_TRUE(subreport->isGrowable());
    EXPECT_FALSE(subreport->isFreeStanding());
    EXPECT_EQ(subreport->getSubreportDefinition(), child->getReportDefinition());
}

TEST_F(SubreportObjectTest, TheToolTipNamesTheSubreportAndWhetherItIsOnDemand)
{
    RDSubreportObject* subreport = placeSubreport(addSubDocument(u"Orders"));
    CString tip;
    EXPECT_TRUE(subreport->getToolTipText(tip));
    EXPECT_EQ(tip, CString(u"Subreport:Orders"));
    // The same string is passed again, so the second comparison also shows that the text is
    // replaced and not appended to.
    subreport->setOnDemand(true);
    EXPECT_TRUE(subreport->getToolTipText(tip));
    EXPECT_EQ(tip, CString(u"On-Demand Subreport:Orders"));
}

TEST_F(SubreportObjectTest, SuppressBlankSubreportIsSavedInTheSecondOptionWord)
{
    for (bool suppress : {true, false}) {
        SCOPED_TRACE(suppress);
        // The objects of both rounds stay in the section, and each has its own sub-document. The
        // option word therefore starts fresh in the second round and is not left over from the
        // first.
        RDSubreportObject* subreport = placeSubreport(addSubDocument(u"Orders"));
        subreport->setSuppressBlankSubreport(suppress);
        // Starting from an untouched option word, the setter yields 1 for true and 0 for false.
        // The value is checked before storing, so a failure shows whether the setter or the record
        // is at fault.
        EXPECT_EQ(subreport->getSubreportOption2(), suppress ? 1u : 0u);
        Bytes bytes = writeRecords(ArchiveKind::reportFile, &m_report, [&](CSRecordArchive& archive) {
            uint32_t status = subreport->store(archive);
            return status ? status : writeSentinel(archive);
        });
        auto reader = readerOf(ArchiveKind::reportFile, &m_report, bytes);
        RDReportObject* made = nullptr;
        ASSERT_EQ(createObjectFromRecord(*reader, m_detail, made), Status::Ok);
        // The object read is not added to the section by this test, so the unique_ptr owns it and
        // frees it at the end of the round.
        std::unique_ptr<RDReportObject> read(made);
        auto* readSubreport = dynamic_cast<RDSubreportObject*>(read.get());
        ASSERT_NE(readSubreport, nullptr);
        EXPECT_EQ(readSubreport->suppressesBlankSubreport(), suppress);
    }
}

TEST_F(SubreportObjectTest, ItsRecordsReadBackWithTheLinksAndTheOptions)
{
    RDReportDocument* child = addSubDocument(u"Orders");
    RDSubreportObject* subreport = placeSubreport(child);
    subreport->setOnDemand(true);
    // The value 3 is neither the default 0 nor the 1 that the suppress flag gives, so it shows
    // that the word is stored whole and not reduced to that flag.
    subreport->setSubreportOption2(3);
    RDDatabaseFieldDefinition* region = m_report.addDatabaseField(u"Customer", u"Region", 11);
    RDPromptingVarFieldDefinition* parameter = addParameter(child, u"Pm-Customer.Region", 1, 11, true);
    RDSubreportPromptingVarLinkObject* links = newLinks();
    // A link needs a parameter from the sub-document and a field from the main report. The two
    // live in different field managers, which is why they are made through different helpers.
    ASSERT_NE(links->addLink(parameter, region, nullptr, -1), nullptr);
    subreport->setLinks(links);
    RDFormulaFieldDefinition* caption = m_report.addFormula(u"Caption", u"'Orders'");
    // Just one of the two captions is set. Reading back a formula for this one and null for the
    // other shows that the two references are not swapped in the record.
    subreport->setOnDemandCaptionFormula(caption);

    // The sentinel follows the object directly, so expectSentinel later fails if reading takes too
    // few or too many bytes. A failing store returns its status at once and leaves the sentinel
    // out.
    Bytes bytes = writeRecords(ArchiveKind::reportFile, &m_report, [&](CSRecordArchive& archive) {
        uint32_t status = subreport->store(archive);
        return status ? status : writeSentinel(archive);
    });
    auto reader = readerOf(ArchiveKind::reportFile, &m_report, bytes);
    RDReportObject* made = nullptr;
    ASSERT_EQ(createObjectFromRecord(*reader, m_detail, made), Status::Ok);
    std::unique_ptr<RDReportObject> read(made);
    expectSentinel(*reader);
    auto* readSubreport = dynamic_cast<RDSubreportObject*>(read.get());
    ASSERT_NE(readSubreport, nullptr);
    EXPECT_EQ(readSubreport->getSubreportId(), child->getNumber());
    EXPECT_TRUE(readSubreport->isOnDemand());
    EXPECT_EQ(readSubreport->getSubreportOption2(), 3u);
    // The formula read is the very one already in the report, not a copy, because the record holds
    // a reference that is resolved against the report's fields.
    EXPECT_EQ(readSubreport->getOnDemandCaptionFormula(), caption);
    EXPECT_EQ(readSubreport->getPreviewCaptionFormula(), nullptr);
    ASSERT_NE(readSubreport->getCaptionFontColour(), nullptr);
    EXPECT_EQ(readSubreport->getCaptionFontColour()->getColour(), 0x00112233u);
    ASSERT_EQ(readSubreport->getLinkCount(), 1);
    const RDPromptingVarLinkItem* link = readSubreport->getLinkObject()->getLinks().item(0);
    EXPECT_EQ(link->getMainField(), region);
    EXPECT_EQ(link->getParameterNumber(), 1);
    // After reading, the link knows its parameter by number alone. resolveLinks looks up number 1
    // in the given sub-document and fills in the pointer, so getParameterField is checked after
    // this call.
    readSubreport->getLinkObject()->resolveLinks(child);
    EXPECT_EQ(link->getParameterField(), parameter);
    EXPECT_TRUE(readSubreport->hasLinkedFields());
    EXPECT_EQ(m_report.definition->getSubreportObjects().getSize(), 2) << "the read object joins the list";
}

// Record 163 as files written before the second option existed hold it.
class OlderSubreport : public RDSubreportObject {
public:
    using RDSubreportObject::RDSubreportObject;
    uint32_t storeRecord(CSRecordArchive& archive) override
    {
        // Writes the record by hand in the order the reader expects: the base object's record, the
        // sub-document's id, two words and two field references. Nothing follows them, so the
        // second option word is absent and the reader meets the end of the record in its place.
        if (uint32_t status = archive.beginRecord(RecordTag, 0x700, 4))
            return status;
        if (uint32_t status = RDReportObject::storeRecord(archive))
            return status;
        if (uint32_t status = archive.writeDword(getSubreportId()))
            return status;
        // The reader takes the first word, 0, as having no links and the second, 1, as being on
        // demand. The test below checks both results, so swapping the words would break it.
        for (int16_t word : {int16_t{0}, int16_t{1}})
            if (uint32_t status = archive.writeShort(word))
                return status;
        // The two null references take the places of the on-demand and preview caption formulas.
        // They must be written even when empty to keep the layout.
        for (int i = 0; i < 2; ++i)
            if (uint32_t status = RDFieldManagerInterface::storeReference(nullptr, archive))
                return status;
        return archive.endRecord();
    }
};

TEST_F(SubreportObjectTest, ARecordWithoutTheSecondOptionReadsItAsZero)
{
    RDReportDocument* child = addSubDocument(u"Orders");
    auto* older = new OlderSubreport(m_detail, child->getNumber());
    m_detail->addObject(older);
    // The 9 is set in memory but never written by storeRecord above. Reading 0 afterwards shows
    // that the value comes from the reader's default and not from the stored object.
    older->setSubreportOption2(9);
    Bytes bytes = writeRecords(ArchiveKind::reportFile, &m_report, [&](CSRecordArchive& archive) {
        uint32_t status = older->store(archive);
        return status ? status : writeSentinel(archive);
    });
    auto reader = readerOf(ArchiveKind::reportFile, &m_report, bytes);
    RDReportObject* made = nullptr;
    ASSERT_EQ(createObjectFromRecord(*reader, m_detail, made), Status::Ok);
    std::unique_ptr<RDReportObject> read(made);
    expectSentinel(*reader);
    auto* subreport = dynamic_cast<RDSubreportObject*>(read.get());
    ASSERT_NE(subreport, nullptr);
    EXPECT_EQ(subreport->getSubreportOption2(), 0u);
    EXPECT_TRUE(subreport->isOnDemand());
    EXPECT_EQ(subreport->getLinkObject(), nullptr);
}

TEST_F(SubreportObjectTest, APastedSubreportKeepsItsSubDocumentCaptionOptionsAndLinks)
{
    RDReportDocument* child = addSubDocument(u"Orders");
    RDSubreportObject* subreport = placeSubreport(child);
    subreport->setOnDemand(true);
    subreport->setSubreportOption2(5);
    RDFormulaFieldDefinition* caption = m_report.addFormula(u"Caption", u"'Orders'");
    // Here the preview caption is set and the on-demand one left empty, the reverse of the record
    // test, so both positions are covered between the two.
    subreport->setPreviewCaptionFormula(caption);
    RDDatabaseFieldDefinition* region = m_report.addDatabaseField(u"Customer", u"Region", 11);
    RDSubreportPromptingVarLinkObject* links = newLinks();
    // Parameter number 4 is used although it is the first parameter, so the check on the pasted
    // link cannot pass through a number that was counted afresh from 1.
    ASSERT_NE(links->addLink(addParameter(child, u"Pm-Customer.Region", 4, 11, true), region, nullptr, -1), nullptr);
    subreport->setLinks(links);
    RDClipboardData copied;
    ASSERT_EQ(RDObjectClipboard::copyToDataSource(*subreport, copied, nullptr), Status::Ok);

    // The paste goes to another section than the one copied from, which shows that the object
    // takes its new section from the call and not from the clipboard data.
    RDSection* pageHeader = m_report.definition->getSection(1, 0, 0, true);
    RDReportObject* object = nullptr;
    ASSERT_EQ(RDObjectClipboard::pasteObject(copied, pageHeader, object), Status::Ok);
    // pasteObject makes the object but leaves placing it to the caller. Once added, it belongs to
    // the section, so the test holds no unique_ptr for it.
    pageHeader->addObject(object);
    auto* pasted = dynamic_cast<RDSubreportObject*>(object);
    ASSERT_NE(pasted, nullptr);
    // Pasting within the report refers to the same sub-document and does not duplicate it, so the
    // report now has two objects for one child.
    EXPECT_EQ(pasted->getSubreportDocument(), child);
    EXPECT_TRUE(pasted->isOnDemand());
    EXPECT_EQ(pasted->getSubreportOption2(), 5u);
    EXPECT_EQ(pasted->getPreviewCaptionFormula(), caption);
    EXPECT_EQ(pasted->getOnDemandCaptionFormula(), nullptr);
    ASSERT_NE(pasted->getCaptionFontColour(), nullptr);
    EXPECT_EQ(pasted->getCaptionFontColour()->getColour(), 0x00112233u);
    ASSERT_EQ(pasted->getLinkCount(), 1);
    EXPECT_EQ(pasted->getLinkObject()->getLinks().item(0)->getMainField(), region);
    EXPECT_EQ(pasted->getLinkObject()->getLinks().item(0)->getParameterNumber(), 4);
    // With two objects showing the same child, the lookup still returns the one placed first.
    EXPECT_EQ(m_report.definition->findSubreportObject(child), subreport);
    EXPECT_EQ(m_report.definition->getSubreportObjects().getSize(), 2);
}

TEST_F(SubreportObjectTest, TwoObjectsShowingOneSubDocumentKeepItUntilTheLastGoes)
{
    RDReportDocument* child = addSubDocument(u"Shared");
    RDSubreportObject* first = placeSubreport(child);
    RDSubreportObject* second = placeSubreport(child);
    // The number is kept because the child is destroyed with the last object that shows it. After
    // that the pointer must not be used, and the lookup by number is the way to see that it has
    // gone.
    const uint32_t number = child->getNumber();
    EXPECT_EQ(first->getSubreportDocument(), second->getSubreportDocument());
    ASSERT_EQ(m_detail->deleteObject(first), 0);
    ASSERT_EQ(m_report.document->findSubDocument(number), child) << "the other object still shows it";
    EXPECT_EQ(second->getSubreportDefinition(), child->getReportDefinition());
    ASSERT_EQ(m_detail->deleteObject(second), 0);
    EXPECT_EQ(m_report.document->findSubDocument(number), nullptr) << "the last one discards it";
    EXPECT_EQ(m_report.definition->getSubreportObjects().getSize(), 0);
}

TEST_F(SubreportObjectTest, AnIdNamingNoSubDocumentFindsNothing)
{
    // No sub-document was added, so the id 77 matches nothing. The constructor accepts such an id,
    // and the getters below answer with null or an empty name.
    RDSubreportObject* subreport = new RDSubreportObject(m_detail, 77);
    m_detail->addObject(subreport);
    EXPECT_EQ(subreport->getSubreportDocument(), nullptr);
    EXPECT_EQ(subreport->getSubreportDefinition(), nullptr);
    EXPECT_EQ(subreport->getSubreportName(), CString());
    EXPECT_TRUE(subreport->deleteExternalData());
}

TEST_F(SubreportObjectTest, ReadingRecordsDependsOnLinkedFieldsAndConditionalSuppression)
{
    RDReportDocument* child = addSubDocument(u"Orders");
    RDSubreportObject* subreport = placeSubreport(child);
    EXPECT_FALSE(subreport->isDataDependent());
    // The cast relies on the test report supplying ObjectFormatDouble as its formats. The double
    // lets a test set visibility and condition formulas directly.
    auto& format = static_cast<ObjectFormatDouble&>(*subreport->getDesignObjectFormat());
    RDFormulaFieldDefinition* hidden = m_report.addFormula(u"Hidden", u"");
    format.setConditionFormula(hidden, RDSubreportObject::VisibilityFormulaId);
    EXPECT_FALSE(subreport->isConditionallySuppressed()) << "an empty visibility formula";
    // A visibility formula counts once it has text. The same formula object stays attached, and
    // changing its text alone turns the answer from false to true.
    hidden->setFormulaText(u"PageNumber > 1", 0);
    EXPECT_TRUE(subreport->isConditionallySuppressed());
    EXPECT_TRUE(subreport->isDataDependent());
    // The formula is taken off again so that the last checks depend on the link alone. Otherwise
    // isDataDependent would be true whatever the link did.
    format.setConditionFormula(nullptr, RDSubreportObject::VisibilityFormulaId);

    RDDatabaseFieldDefinition* region = m_report.addDatabaseField(u"Customer", u"Region", 11);
    RDSubreportPromptingVarLinkObject* links = newLinks();
    ASSERT_NE(links->addLink(addParameter(child, u"Pm-Customer.Region", 1, 11, true), region, nullptr, -1), nullptr);
    subreport->setLinks(links);
    EXPECT_TRUE(subreport->hasLinkedFields());
    EXPECT_TRUE(subreport->hasRecordLevelLink()) << "a database field is read with the records";
    EXPECT_TRUE(subreport->isDataDependent());
}

TEST_F(SubreportObjectTest, ReadingRecordsDependsOnASubreportFormulaInUseWithASharedVariable)
{
    RDReportDocument* child = addSubDocument(u"Orders");
    RDSubreportObject* subreport = placeSubreport(child);
    RDFormulaFieldDefinition* shared = nullptr;
    ASSERT_EQ(fieldsOf(child)->createFormulaField(u"Shared", shared, RDFormulaFieldDefinition::ReportFormula),
        Status::Ok);
    // Referring to a shared variable is not enough by itself: the formula must also be in use. The
    // checks switch the two conditions one at a time, and the object is data dependent just while
    // both hold.
    shared->referencesSharedVariable = 1;
    EXPECT_FALSE(subreport->isDataDependent()) << "a formula nobody uses";
    shared->addUse();
    EXPECT_TRUE(subreport->isDataDependent());
    shared->referencesSharedVariable = 0;
    EXPECT_FALSE(subreport->isDataDependent());
    // Balances the addUse above, so the formula is left with the use count it started with.
    shared->releaseUse();
}

TEST_F(SubreportObjectTest, WhetherItsDataCanBeLeftUnreadFollowsVisibilityOnDemandAndRecordLinks)
{
    RDReportDocument* child = addSubDocument(u"Orders");
    RDSubreportObject* subreport = placeSubreport(child);
    auto& format = static_cast<ObjectFormatDouble&>(*subreport->getDesignObjectFormat());
    RDFormulaFieldDefinition* shown = m_report.addFormula(u"Shown", u"PageNumber > 1");
    RDDatabaseFieldDefinition* region = m_report.addDatabaseField(u"Customer", u"Region", 11);
    RDPromptingVarFieldDefinition* parameter = addParameter(child, u"Pm-Customer.Region", 1, 11, true);
    formattingtest::FormattingContextDouble context;

    struct Case {
        const char* what;
        bool sectionVisible;
        bool objectVisible;
        bool visibilityFormula;
        bool onDemand;
        bool linked;
        bool subreportTest;
        bool withContext;
        bool hidden;
    };
    // Visibility is judged first: a hidden section or object lets the data go unread, unless a
    // visibility formula might still show the object. An on-demand subreport is hidden with or
    // without a context. A record link makes a difference just when a context is given and its
    // subreport test is on, so "without a context" gives false although both the link and the test
    // are set.
    const Case cases[] = {
        {"shown, not on demand, no links", true, true, false, false, false, true, true, false},
        {"a hidden section", false, true, false, false, false, false, true, true},
        {"a hidden object", true, false, false, false, false, false, true, true},
        {"a hidden object a formula may show", true, false, true, false, false, false, true, false},
        {"on demand", true, true, false, true, false, false, true, true},
        {"on demand without a context", true, true, false, true, false, false, false, true},
        {"without a context", true, true, false, false, true, true, false, false},
        {"a record link and the subreport test", true, true, false, false, true, true, true, true},
        {"a record link without the subreport test", true, true, false, false, true, false, true, false},
        {"the subreport test without a record link", true, true, false, false, false, true, true, false},
    };
    for (const Case& c : cases) {
        // Each round sets all the inputs anew, because the section, format, subreport and context
        // are shared by the cases and would otherwise carry over the settings of the one before.
        m_detail->getDesignOptions().setVisible(c.sectionVisible ? 1 : 0);
        format.visible = c.objectVisible;
        format.setConditionFormula(c.visibilityFormula ? shown : nullptr, RDSubreportObject::VisibilityFormulaId);
        subreport->setOnDemand(c.onDemand);
        RDSubreportPromptingVarLinkObject* links = nullptr;
        if (c.linked) {
            // Each linked case gets a new link object, since setLinks hands the previous one over
            // to the subreport. The parameter is reused, so replacing the links has to leave it in
            // the sub-document, unlike removeLink, which drops a parameter made for its link.
            links = newLinks();
            ASSERT_NE(links->addLink(parameter, region, nullptr, -1), nullptr);
        }
        subreport->setLinks(links);
        context.subreportTest = c.subreportTest;
        EXPECT_EQ(subreport->isHiddenForData(c.withContext ? &context : nullptr), c.hidden) << c.what;
    }
}

// An object of the subreport that says whether it assigns a shared
// variable and counts its refreshes.
class SubreportContent : public RDReportObject {
public:
    explicit SubreportContent(RDSection* section) : RDReportObject(section) {}
    bool assignsSharedVariables() const override { return sharing; }
    void firstRefresh() override { ++firstRefreshes; }
    void secondRefresh() override { ++secondRefreshes; }
    bool sharing = false;
    int firstRefreshes = 0;
    int secondRefreshes = 0;
};

TEST_F(SubreportObjectTest, ItAnswersForItsSubreportsVariablesAndPassesRefreshesOn)
{
    RDReportDocument* child = addSubDocument(u"Orders");
    RDReportDefinition* definition = child->getReportDefinition();
    // The sub-document's definition starts without sections, so it needs its own area pairs before
    // the content can be placed in it.
    ASSERT_EQ(definition->createDefaultAreaPairs(), Status::Ok);
    RDSection* detail = definition->getSection(4, 0, 0, true);
    ASSERT_NE(detail, nullptr);
    auto* content = new SubreportContent(detail);
    detail->addObject(content);
    RDSubreportObject* subreport = placeSubreport(child);

    EXPECT_FALSE(subreport->assignsSharedVariables());
    EXPECT_FALSE(subreport->assignsPrintTimeVariables());
    content->sharing = true;
    EXPECT_TRUE(subreport->assignsSharedVariables());
    // The content overrides just assignsSharedVariables, yet this answer turns true as well:
    // assigning a shared variable counts as assigning a print-time one.
    EXPECT_TRUE(subreport->assignsPrintTimeVariables());

    // The broadcast starts at the main report, and the subreport object passes it on to the
    // objects of its sub-document. The content is reached once for each pass, and the two passes
    // are kept apart.
    m_report.definition->broadcastFirstObjectRefresh();
    EXPECT_EQ(content->firstRefreshes, 1);
    EXPECT_EQ(content->secondRefreshes, 0);
    m_report.definition->broadcastSecondObjectRefresh();
    EXPECT_EQ(content->firstRefreshes, 1);
    EXPECT_EQ(content->secondRefreshes, 1);

    // The id 4711 has no sub-document, so the refresh calls below have nothing to pass on and must
    // return quietly. The object lives on the stack, so it is taken off with removeObject and not
    // with deleteObject, which is for objects made with new.
    RDSubreportObject orphan(m_detail, 4711);
    EXPECT_FALSE(orphan.assignsSharedVariables()) << "no sub-document has its id";
    orphan.firstRefresh();
    orphan.secondRefresh();
    m_detail->removeObject(&orphan);
}

TEST_F(SubreportObjectTest, ItNamesTheSubreportCoclass)
{
    RDSubreportObject subreport;
    CLSID classId{};
    ASSERT_TRUE(subreport.getClassId(classId));
    EXPECT_EQ(GuidToString(classId), u"{2177EC55-B44A-484B-B5E2-6A244F0F371F}");
}

TEST_F(SubreportObjectTest, OutsideASectionItsDataIsNeverLeftUnread)
{
    RDSubreportObject loose;
    formattingtest::FormattingContextDouble context;
    // On demand would be enough to leave the data unread in a section, as the case table above
    // shows. Without a section the answer stays false, with or without a context.
    loose.setOnDemand(true);
    EXPECT_FALSE(loose.isHiddenForData(&context));
    EXPECT_FALSE(loose.isHiddenForData(nullptr));
}

TEST_F(SubreportObjectTest, ItsFormattedObjectLearnsOfARecordLevelLinkWhenTheContextAsks)
{
    RDReportDocument* child = addSubDocument(u"Orders");
    RDSubreportObject* subreport = placeSubreport(child);
    formattingtest::FormattingContextDouble context;
    // Makes one formatted object and reports its flag through the parameter and its status as the
    // result. When nothing is made the flag is false, so it means something just after the status
    // was found to be Ok. EXPECT is used inside because the lambda returns a value.
    const auto format = [&](bool& firstFlag) {
        PFFormattedReportObject* out = nullptr;
        const uint32_t status = subreport->createFormattedObject(out, context);
        // The caller owns the formatted object, so it is freed here after its fields have been
        // read. The cast is valid because the double context makes FormattedObjectDouble objects.
        std::unique_ptr<formattingtest::FormattedObjectDouble> made(
            static_cast<formattingtest::FormattedObjectDouble*>(out));
        firstFlag = made && made->firstFlag;
        if (made) {
            EXPECT_EQ(made->kind, formattingtest::FormattedObjectDouble::Kind::Subreport);
            EXPECT_EQ(made->object, subreport);
        }
        return status;
    };
    bool firstFlag = false;
    // The flag is false in one combination alone: the context asks about record-level links and
    // the subreport has one. No link, or a context that does not ask, leaves it true.
    context.recordLevelLinks = true;
    ASSERT_EQ(format(firstFlag), Status::Ok);
    EXPECT_TRUE(firstFlag) << "no link";

    RDSubreportPromptingVarLinkObject* links = newLinks();
    ASSERT_NE(links->addLink(addParameter(child, u"Pm-Customer.Region", 1, 11, true),
                  m_report.addDatabaseField(u"Customer", u"Region", 11), nullptr, -1),
        nullptr);
    subreport->setLinks(links);
    ASSERT_EQ(format(firstFlag), Status::Ok);
    EXPECT_FALSE(firstFlag) << "a database field is read with the records";
    context.recordLevelLinks = false;
    ASSERT_EQ(format(firstFlag), Status::Ok);
    EXPECT_TRUE(firstFlag) << "the context does not ask";

    // The context now declines to make an object. The null result has to come back as MemoryFull
    // and not as success with nothing made.
    context.makes = false;
    EXPECT_EQ(format(firstFlag), Status::MemoryFull);
}

TEST_F(SubreportObjectTest, ItsNameIsDrawnWhereTheAlignmentPutsIt)
{
    RDSubreportObject* subreport = placeSubreport(addSubDocument(u"Orders"));
    // Pixels 10 to 110 across, 10 to 30 down.
    subreport->setBounds(RECT{150, 150, 1650, 450});
    auto& format = static_cast<ObjectFormatDouble&>(*subreport->getDesignObjectFormat());
    struct Inked {
        int32_t alignment;
        RECT ink;
    };
    std::vector<Inked> drawn;
    // The order fixes the indexes used after the loop: drawn[0] is left, drawn[1] justified,
    // drawn[2] right and drawn[3] centred. Changing the list means changing those checks too.
    for (int32_t alignment : {1, 4, 3, 2}) {
        // A new canvas for each alignment keeps the ink of one drawing out of the bounds measured
        // for the next.
        porttest::Canvas canvas(120, 40);
        ASSERT_TRUE(canvas.ready());
        CSPort port(&canvas.dc());
        format.setHorizontalAlignment(alignment);
        subreport->drawContent(port, 0, 0, RDSubreportObject::NoColour);
        const RECT ink = canvas.inkBounds({0, 0, 120, 40});
        ASSERT_GT(canvas.inkCount({0, 0, 120, 40}), 0) << alignment;
        EXPECT_GE(ink.top, 10) << "from the top of the bounds, " << alignment;
        // Counts exact matches of the caption colour. One such pixel is enough, so edge pixels
        // blended with the background do no harm.
        int32_t inCaptionColour = 0;
        for (int32_t y = 0; y < 40; ++y)
            for (int32_t x = 0; x < 120; ++x)
                inCaptionColour += canvas.pixel(x, y) == 0x00112233 ? 1 : 0;
        EXPECT_GT(inCaptionColour, 0) << "in the caption's colour, " << alignment;
        drawn.push_back({alignment, ink});
    }
    const RECT left = drawn[0].ink;
    EXPECT_LE(left.left, 12) << "left aligned from the left edge";
    EXPECT_EQ(drawn[1].ink.left, left.left) << "justified draws from the left edge too";
    EXPECT_GE(drawn[2].ink.right, 107) << "right aligned against the right edge";
    // Equal widths show that right alignment moves the text without stretching or cutting it.
    EXPECT_EQ(drawn[2].ink.right - drawn[2].ink.left, left.right - left.left);
    const int32_t centre = (drawn[3].ink.left + drawn[3].ink.right) / 2;
    EXPECT_NEAR(centre, 60, 2) << "centred otherwise";
}

TEST_F(SubreportObjectTest, InvalidLinksGoAndValidOnesStay)
{
    RDReportDocument* child = addSubDocument(u"Orders");
    RDSubreportObject* subreport = placeSubreport(child);
    struct Case {
        const char* what;
        int32_t mainType;
        int32_t parameterType;
        bool withMain;
        bool kept;
    };
    // What counts is whether the types can be compared, not whether they are equal: numbers of
    // different widths and currency go together, while a boolean or a date does not match a number
    // or a string. A link without a main field is invalid even though the types given for it
    // agree.
    const Case cases[] = {
        {"same string type", 11, 11, true, true},
        {"two numbers of other widths", 2, 6, true, true},
        {"number and currency", 6, 7, true, true},
        {"number and boolean", 6, 8, true, false},
        {"string and date", 11, 9, true, false},
        {"no main field", 11, 11, false, false},
    };
    RDSubreportPromptingVarLinkObject* links = newLinks();
    uint16_t number = 1;
    for (const Case& c : cases) {
        RDDatabaseFieldDefinition* main
            = c.withMain ? m_report.addDatabaseField(u"Table", CString::FromUtf8(c.what), c.mainType) : nullptr;
        // Parameters are numbered from 1 in the order of the cases, so case i has number i + 1.
        // None is marked as made for its link, which is why all six remain after the invalid links
        // go.
        RDPromptingVarFieldDefinition* parameter
            = addParameter(child, CString::FromUtf8(std::string("P") + c.what), number++, c.parameterType, false);
        ASSERT_NE(links->addLink(parameter, main, nullptr, -1), nullptr);
    }
    subreport->setLinks(links);
    ASSERT_EQ(subreport->removeInvalidLinks(), Status::Ok);
    std::vector<uint16_t> kept;
    for (int32_t i = 0; i < subreport->getLinkCount(); ++i)
        kept.push_back(subreport->getLinkObject()->getLinks().item(i)->getParameterField()->getParameterNumber());
    std::vector<uint16_t> expected;
    // The kept cases are the first three, so the expected numbers are 1, 2 and 3. Comparing whole
    // lists also checks that removal from the middle or end leaves the order of the others
    // unchanged.
    for (size_t i = 0; i < std::size(cases); ++i)
        if (cases[i].kept)
            expected.push_back(static_cast<uint16_t>(i + 1));
    EXPECT_EQ(kept, expected);
    EXPECT_EQ(fieldsOf(child)->getNFields(RDFieldDefinitionInterface::ParameterKind), 6)
        << "parameters not made for their links stay";
}

TEST_F(SubreportObjectTest, RemovingALinkMadeWithItsParameterDropsItsSelectionTermAndTheParameter)
{
    RDReportDocument* child = addSubDocument(u"Orders");
    RDSubreportObject* subreport = placeSubreport(child);
    RDDatabaseFieldDefinition* region = m_report.addDatabaseField(u"Customer", u"Region", 11);
    RDDatabaseFieldDefinition* country = m_report.addDatabaseField(u"Customer", u"Country", 11);
    RDPromptingVarFieldDefinition* byRegion = addParameter(child, u"Pm-Customer.Region", 1, 11, true);
    RDPromptingVarFieldDefinition* byCountry = addParameter(child, u"Pm-Customer.Country", 2, 11, true);
    RDSubreportPromptingVarLinkObject* links = newLinks();
    ASSERT_NE(links->addLink(byRegion, region, nullptr, -1), nullptr);
    ASSERT_NE(links->addLink(byCountry, country, nullptr, -1), nullptr);
    subreport->setLinks(links);
    RDReportDefinition* subDefinition = child->getReportDefinition();
    RDFieldManager* subFields = fieldsOf(child);
    auto* record = new RDFormulaFieldDefinition(subFields, CString(), RDFormulaFieldDefinition::RecordSelection);
    ASSERT_TRUE(subFields->addField(record));
    // The link's term stands between two others, so removing it must also take one "and" with its
    // line break. The last term has the word "and" inside a string literal, which must not be
    // taken for a joining word.
    record->setFormulaText(u"{Orders.Amount} > 10 and\r\n{?Pm-Customer.Region} = {Customer.Region} and\r\n"
                           u"{Orders.Note} = 'and so on'", 0);
    subDefinition->setSelectionFormula(RDFieldDefinitionInterface::RecordSelection, record);
    auto* group = new RDFormulaFieldDefinition(subFields, CString(), RDFormulaFieldDefinition::GroupSelection);
    ASSERT_TRUE(subFields->addField(group));
    // The same term is written with its sides swapped and without spaces. It must still be
    // recognised as belonging to the link.
    group->setFormulaText(u"{Customer.Region}={?Pm-Customer.Region}", 0);
    subDefinition->setSelectionFormula(RDFieldDefinitionInterface::GroupSelection, group);

    // Removing the first link edits both selection formulas of the sub-document, takes the link
    // out and drops the parameter marked as made for it. The second link moves to index 0, and its
    // parameter 2 stays.
    ASSERT_EQ(subreport->removeLink(0), Status::Ok);
    EXPECT_EQ(record->getFormulaText(), CString(u"{Orders.Amount} > 10 and\r\n{Orders.Note} = 'and so on'"));
    EXPECT_EQ(group->getFormulaText(), CString(u"")) << "a formula of that term alone becomes empty";
    ASSERT_EQ(subreport->getLinkCount(), 1);
    EXPECT_EQ(subreport->getLinkObject()->getLinks().item(0)->getMainField(), country);
    EXPECT_EQ(subFields->getParameterField(1), nullptr) << "the parameter made for the link goes with it";
    EXPECT_EQ(subFields->getParameterField(2), byCountry);
    // One link is left, so index 5 is out of range and is refused with a status. The refusal
    // leaves an error set, which is cleared so that it does not reach later tests.
    EXPECT_EQ(subreport->removeLink(5), Status::NotSupported);
    ClearCurrentError();
}

} // namespace

namespace {

// An older file's subreport object: the base's legacy form (no container,
// connections or formats), then `version`, the id, no archived caption
// format and no links, and from 0x501 on the on-demand word and two absent
// caption formulas.
uint32_t writeLegacySubreport(CSArchive& archive, uint16_t version, uint32_t id)
{
    // Each step runs just while the status is still zero, so the first failure is returned and
    // nothing is written after it. The order of the writes is the file layout, and a reader takes
    // the values in the same sequence.
    uint32_t status = archive.writeStringSafe(u"OldSubreport");
    status = status ? status : archive.writeLongSafe(7);
    status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(0x500));
    status = status ? status : archive.writeObjectSafe(nullptr);
    status = status ? status : archive.writeLongSafe(0);
    status = status ? status : archive.writeLongSafe(0);
    status = status ? status : archive.writePairSafe(2000, 400);
    status = status ? status : archive.writeRectSafe(RECT{0, 0, 0, 0});
    status = status ? status : archive.writeObjectSafe(nullptr);
    status = status ? status : archive.writeObjectSafe(nullptr);
    // The base part ends here and the subreport's own part begins with its version. This is
    // separate from the 0x500 written above, which belongs to the base and stays the same in all
    // the cases.
    status = status ? status : archive.writeWordSafe(version);
    status = status ? status : archive.writeDwordSafe(id);
    status = status ? status : archive.writeObjectSafe(nullptr);
    status = status ? status : archive.writeObjectSafe(nullptr);
    // Version 0x500 ends before the on-demand word, so a reader must not look for it there. From
    // 0x501 on the word is 1, which is why the cases expect on demand to be true for 0x501 and
    // 0x601 and false for 0x500.
    if (version > 0x500) {
        status = status ? status : archive.writeShortSafe(1);
        status = status ? status : archive.writeObjectSafe(nullptr);
        status = status ? status : archive.writeObjectSafe(nullptr);
    }
    return status;
}

TEST_F(SubreportObjectTest, TheOlderArchiveFormReadsVersionsFrom0x500To0x601)
{
    struct Case {
        uint16_t version;
        uint32_t status;
        bool onDemand;
    };
    // The cases take both ends of the accepted range and the values just outside: 0x4FF is one
    // below 0x500, and 0x602 is one above 0x601.
    for (const Case& c : {Case{0x500, Status::Ok, false}, Case{0x501, Status::Ok, true},
             Case{0x601, Status::Ok, true}, Case{0x602, Status::BadVersion, false},
             Case{0x4FF, Status::BadVersion, false}}) {
        SCOPED_TRACE(c.version);
        LegacyBytes stored([&](CSArchive& archive) { return writeLegacySubreport(archive, c.version, 9); });
        RDSubreportObject object;
        ASSERT_EQ(stored.read([&](CSArchive& archive) { return object.serialize(archive); }), c.status);
        // Clears the error that a refused version leaves behind, so the next round starts without
        // one.
        ClearCurrentError();
        // After a refused version the object may be partly read, so its contents are not checked.
        if (c.status != Status::Ok)
            continue;
        EXPECT_EQ(object.getName(), CString(u"OldSubreport"));
        EXPECT_EQ(object.getSubreportId(), 9u);
        EXPECT_EQ(object.isOnDemand(), c.onDemand);
        EXPECT_EQ(object.getLinkCount(), 0);
        EXPECT_EQ(object.getOnDemandCaptionFormula(), nullptr);
    }
}

TEST_F(SubreportObjectTest, TheOlderArchiveFormIsNeverWritten)
{
    RDSubreportObject object;
    CSMemFile file;
    CSArchive archive(&file, CArchive::store, 4096);
    EXPECT_EQ(object.serialize(archive), Status::NotSupported);
    // The store was refused, so the archive is abandoned instead of being closed in the normal
    // way, which would write out its buffer.
    archive.Abort();
    ClearCurrentError();
}

TEST_F(SubreportObjectTest, ItsFormulaFieldsAreTheLinkedFieldsAndBothCaptions)
{
    RDReportDocument* child = addSubDocument(u"Orders");
    RDSubreportObject* subreport = placeSubreport(child);
    RDDatabaseFieldDefinition* region = m_report.addDatabaseField(u"Customer", u"Region", 11);
    RDSubreportPromptingVarLinkObject* links = newLinks();
    ASSERT_NE(links->addLink(addParameter(child, u"Pm-Customer.Region", 1, 11, true), region, nullptr, -1), nullptr);
    subreport->setLinks(links);
    RDFormulaFieldDefinition* onDemand = m_report.addFormula(u"OnDemandCaption", u"'Orders'");
    RDFormulaFieldDefinition* preview = m_report.addFormula(u"PreviewCaption", u"'Preview'");
    subreport->setOnDemandCaptionFormula(onDemand);
    subreport->setPreviewCaptionFormula(preview);
    RDFormulaFieldDefinition* captionColour = m_report.addFormula(u"CaptionColour", u"255");
    ASSERT_NE(subreport->getCaptionFontColour(), nullptr);
    // A formula can also hang on the caption's colour and not on the object itself, so collecting
    // has to go through the font colour as well. The same index is used below to take it off
    // again.
    subreport->getCaptionFontColour()->setConditionFormula(captionColour, 1);

    struct Collector : RDFieldReferenceVisitor {
        std::vector<RDFieldDefinitionInterface*> fields;
        void visitField(RDFieldDefinitionInterface* field) override { fields.push_back(field); }
    } collector;
    subreport->collectFormulaFields(collector, false, false, true);
    auto visited = [&](RDFieldDefinitionInterface* field) {
        return std::find(collector.fields.begin(), collector.fields.end(), field) != collector.fields.end();
    };
    EXPECT_TRUE(visited(region)) << "the link's main-report field";
    EXPECT_TRUE(visited(onDemand));
    EXPECT_TRUE(visited(preview));
    EXPECT_TRUE(visited(captionColour)) << "the caption colour's condition formula";

    subreport->getCaptionFontColour()->setConditionFormula(nullptr, 1);
    subreport->setOnDemandCaptionFormula(nullptr);
    subreport->setPreviewCaptionFormula(nullptr);
    subreport->setLinks(nullptr);
    // The collector appends to its list, so it must be emptied here. Otherwise the fields of the
    // first pass would still be found and the second set of checks would fail.
    collector.fields.clear();
    subreport->collectFormulaFields(collector, false, false, true);
    EXPECT_FALSE(visited(region));
    EXPECT_FALSE(visited(onDemand));
    EXPECT_FALSE(visited(preview));
    EXPECT_FALSE(visited(captionColour));
}

} // namespace

namespace {

TEST_F(SubreportObjectTest, CaptionFormulasReadBackCarryTheNamesOfTheirIds)
{
    RDReportDocument* child = addSubDocument(u"Orders");
    RDSubreportObject* subreport = placeSubreport(child);
    // The names First and Second are deliberately unlike the ones expected after reading, so the
    // final checks cannot pass by keeping the original names.
    subreport->setOnDemandCaptionFormula(m_report.addFormula(u"First", u"'Orders'"));
    subreport->setPreviewCaptionFormula(m_report.addFormula(u"Second", u"'Preview'"));
    Bytes bytes = writeRecords(ArchiveKind::reportFile, &m_report, [&](CSRecordArchive& archive) {
        uint32_t status = subreport->store(archive);
        return status ? status : writeSentinel(archive);
    });
    auto reader = readerOf(ArchiveKind::reportFile, &m_report, bytes);
    RDReportObject* made = nullptr;
    ASSERT_EQ(createObjectFromRecord(*reader, m_detail, made), Status::Ok);
    std::unique_ptr<RDReportObject> read(made);
    auto* back = dynamic_cast<RDSubreportObject*>(read.get());
    ASSERT_NE(back, nullptr);
    ASSERT_NE(back->getOnDemandCaptionFormula(), nullptr);
    ASSERT_NE(back->getPreviewCaptionFormula(), nullptr);
    // Reading gives each caption formula a fixed name that follows from its role, so First becomes
    // On_Demand_Subreport and Second becomes Subreport_Tab_Text. Code that looks up a caption
    // formula after loading cannot count on the name it was created with.
    EXPECT_EQ(back->getOnDemandCaptionFormula()->getName(), CString(u"On_Demand_Subreport"));
    EXPECT_EQ(back->getPreviewCaptionFormula()->getName(), CString(u"Subreport_Tab_Text"));
}

} // namespace
