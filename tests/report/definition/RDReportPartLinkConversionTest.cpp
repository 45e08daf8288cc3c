/*
 * Builds a report with two groups and places link objects in its detail area, then checks what
 * convertReportPartLinks does to each link's kind and to the data context held by its bookmark.
 * The conversion is guarded by a flag on the definition: a run resets it to 0, so a test that
 * wants a further run must set it again. Other tests cover which link kinds hold a bookmark, how a
 * section names its objects, and which definitions start with the flag set.
 */
#include "foundation/printers/Printer.h"
#include "report/sections/RDAreaPair.h"
#include "report/objects/RDReportPartBookmark.h"
#include "report/sections/RDSection.h"
#include "tests/report/ReportTestSupport.h"

using namespace reporttest;

namespace {

// An object kind with a base name of its own, named on demand.
class NamedKindObject : public RDReportObject {
public:
    explicit NamedKindObject(RDSection* section) : RDReportObject(section) {}
    void getBaseName(CSString& baseName) const override { baseName = u"Box"; }
};

// Groups on an integer quantity and then on a text region; links placed in
// the detail area.
class ReportPartLinkConversionTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        RDReportDefinition* definition = m_report.definition;
        ASSERT_EQ(definition->createDefaultAreaPairs(), Status::Ok);
        RDFieldDefinition* quantity = m_report.addDatabaseField(u"Orders", u"Quantity", 3);
        RDFieldDefinition* region = m_report.addDatabaseField(u"Customer", u"Region", RDFieldDefinition::StringType);
        for (uint16_t index : {0, 1}) {
            // The index decides which field a group gets: 0 the quantity, 1 the region. The
            // converted texts expected further down depend on this order.
            auto* group = new RDGroupAreaPair(index, definition);
            ASSERT_TRUE(definition->insertGroupAreaPair(group));
            group->setGroupOptions(RDGroupOptions(index == 0 ? quantity : region, 0, 0));
        }
        // Goes in the header of the page area pair, under a name that one link below targets.
        RDReportObject* title = place(definition->getPageAreaPair(), true);
        ASSERT_TRUE(title->setName(u"PageTitle"));
        // Outside a structure change, so that marks of the document count.
        definition->setChangingStructure(false);
        // Cleared last, because a mark left by the set-up would make the later IsModified checks
        // meaningless.
        m_report.document->setModified(FALSE, FALSE);
    }

    // Adds a plain object to the first section of the pair's header or footer area. Callers don't
    // delete the result; a test that wants it gone uses the section's deleteObject.
    RDReportObject* place(RDAreaPair* pair, bool header)
    {
        RDSection* section = pair->getArea(header)->getSection(0);
        auto* object = new RDReportObject(section);
        section->addObject(object);
        return object;
    }

    // A link of `kind` in the detail area to `target` with `context`.
    RDReportObject* link(uint32_t kind, const CString& target, const CString& context)
    {
        RDReportObject* object = place(m_report.definition->getDetailArea(), true);
        EXPECT_EQ(object->setHyperlinkKind(kind), Status::Ok);
        // The kind has to be set before this call. An object has no bookmark until its kind is one
        // that leads into a report, and the next lines use the pointer unchecked.
        RDReportPartBookmark* bookmark = object->getReportPartBookmark();
        bookmark->setReportObjectName(target);
        bookmark->setDataContext(context);
        return object;
    }

    TestReport m_report;
};

TEST_F(ReportPartLinkConversionTest, OnlyKindsLeadingIntoAReportKeepABookmark)
{
    RDReportObject* object = place(m_report.definition->getDetailArea(), true);
    EXPECT_EQ(object->getReportPartBookmark(), nullptr);
    // One object goes through all kinds in turn, so the loop also tests the transitions: going
    // from 8 to 9 drops the bookmark and going from 9 to 10 creates one.
    for (uint32_t kind = 0; kind <= 13; ++kind) {
        ASSERT_EQ(object->setHyperlinkKind(kind), Status::Ok);
        EXPECT_EQ(object->getHyperlinkKind(), kind);
        const bool leadsIntoReport = kind == 7 || kind == 8 || kind == 10 || kind == 11 || kind == 12;
        EXPECT_EQ(object->getReportPartBookmark() != nullptr, leadsIntoReport) << "kind " << kind;
        if (leadsIntoReport) {
            EXPECT_EQ(object->getReportPartBookmark()->getReportObject(), object);
        }
    }
}

TEST_F(ReportPartLinkConversionTest, ABookmarkSurvivesAChangeBetweenReportKinds)
{
    RDReportObject* object = link(8, u"Chart", u"{Orders.Quantity}");
    RDReportPartBookmark* bookmark = object->getReportPartBookmark();
    ASSERT_EQ(object->setHyperlinkKind(11), Status::Ok);
    // Compares pointers, so a new bookmark with the name copied over would fail here.
    EXPECT_EQ(object->getReportPartBookmark(), bookmark);
    EXPECT_EQ(object->getReportPartBookmark()->getReportObjectName(), CString(u"Chart"));
}

TEST_F(ReportPartLinkConversionTest, LinksToThePageAreasBecomeUndefined)
{
    // The target differs from "PageTitle" in case and still has to be found.
    RDReportObject* toPage = link(8, u"pagetitle", u"{Orders.Quantity}");
    // No object of this report is called "Chart", so this link must keep its kind.
    RDReportObject* elsewhere = link(8, u"Chart", u"");
    m_report.definition->convertReportPartLinks();
    EXPECT_EQ(toPage->getHyperlinkKind(), RDReportObject::HyperlinkUndefined);
    EXPECT_EQ(toPage->getReportPartBookmark(), nullptr);
    EXPECT_EQ(elsewhere->getHyperlinkKind(), RDReportObject::HyperlinkReportObject);
    // Turning a link undefined doesn't mark the document. The context of toPage goes away with its
    // bookmark, and the other context is empty.
    EXPECT_FALSE(m_report.document->IsModified()) << "no data context gained an index";
}

TEST_F(ReportPartLinkConversionTest, GroupValuesOfTheDataContextGainTheirIndex)
{
    struct Case {
        const char16_t* context;
        const char16_t* converted;
    };
    // The index ",0" goes right after the closing brace of the number group's field, and the
    // string group's field gets none. A field out of group order, in another case, without its
    // closing brace or among more fields than there are groups leaves the text as it was.
    const Case cases[] = {
        {u"{Orders.Quantity}/{Customer.Region}", u"{Orders.Quantity},0/{Customer.Region}"},
        {u"x{Orders.Quantity}y", u"x{Orders.Quantity},0y"},
        {u"{Customer.Region}{Orders.Quantity}", u"{Customer.Region}{Orders.Quantity}"},
        {u"{orders.quantity}", u"{orders.quantity}"},
        {u"{Orders.Quantity", u"{Orders.Quantity"},
        {u"{a}{b}{Orders.Quantity}", u"{a}{b}{Orders.Quantity}"},
        {u"plain text", u"plain text"},
    };
    for (const Case& entry : cases) {
        RDReportObject* object = link(8, u"Chart", entry.context);
        // The previous case's conversion reset the flag to 0, and without this line the later
        // cases would not be converted.
        m_report.definition->setConvertReportPartLinks(1);
        m_report.definition->convertReportPartLinks();
        EXPECT_EQ(object->getReportPartBookmark()->getDataContext(), CString(entry.converted))
            << CString(entry.context).ToUtf8();
        EXPECT_EQ(m_report.definition->getConvertReportPartLinks(), 0);
        // Removed so that the next case converts its own link and no leftover one.
        m_report.definition->getDetailArea()->getArea(true)->getSection(0)->deleteObject(object);
    }
}

TEST_F(ReportPartLinkConversionTest, TheConversionRunsOnceAndMarksTheDocument)
{
    RDReportObject* converted = link(8, u"Chart", u"{Orders.Quantity}");
    // Kind 7 has a bookmark too, but its data context must stay as written.
    RDReportObject* otherKind = link(7, u"Chart", u"{Orders.Quantity}");
    m_report.definition->convertReportPartLinks();
    EXPECT_EQ(converted->getReportPartBookmark()->getDataContext(), CString(u"{Orders.Quantity},0"));
    EXPECT_EQ(otherKind->getReportPartBookmark()->getDataContext(), CString(u"{Orders.Quantity}"));
    EXPECT_TRUE(m_report.document->IsModified());
    // The flag is now 0, so this call must not append a second ",0".
    m_report.definition->convertReportPartLinks();
    EXPECT_EQ(converted->getReportPartBookmark()->getDataContext(), CString(u"{Orders.Quantity},0"));
}

TEST_F(ReportPartLinkConversionTest, SectionsNameThemselvesAndTheirObjects)
{
    RDSection* section = m_report.definition->getDetailArea()->getArea(true)->getSection(0);
    auto* object = new NamedKindObject(section);
    section->addObject(object);
    // The object starts with an empty name; finishNaming on the section must replace it, and also
    // name the section itself.
    ASSERT_TRUE(object->hasName(CString()));
    section->finishNaming();
    EXPECT_FALSE(object->hasName(CString()));
    EXPECT_FALSE(section->hasName(CString()));
}

} // namespace

namespace {

TEST_F(ReportTest, ANewReportHasNoOldLinksToConvert)
{
    // Without initNew the definition keeps the flag at 1, while initNew clears it for a report
    // that has no earlier links.
    TestReport unread;
    EXPECT_EQ(unread.definition->getConvertReportPartLinks(), 1) << "a definition read from a file converts once";
    TestReport report;
    ASSERT_EQ(report.definition->initNew(nullptr, true, true), Status::Ok);
    EXPECT_EQ(report.definition->getConvertReportPartLinks(), 0);
}

} // namespace
