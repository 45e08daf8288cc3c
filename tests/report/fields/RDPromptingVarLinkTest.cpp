/*
 * Checks the links that join a subreport's parameter to a main report field and, where there is
 * one, to a subreport field. A link is made from live field pointers, but one read back from
 * records knows its parameter and subreport field just by number, name or kind until it is
 * resolved against the subreport's document. The tests follow that path through adding, removing,
 * storing, reading and resolving, and check what happens when a field is destroyed or the input is
 * damaged. They share one fixture, which builds a main report and a subreport that have separate
 * field managers.
 */
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "report/fields/RDPromptingVarLinkObject.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "report/document/ReportStatus.h"
#include "tests/report/ReportTestSupport.h"

using namespace reporttest;

namespace {

// The main field belongs to the main report's manager, while the parameter and the database field
// belong to the subreport's. Resolving therefore has to be given the subreport's document to find
// the last two.
class LinkTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        m_subDocument = new RDReportDocument(m_main.document, 0);
        m_subDefinition = new RDReportDefinition(m_subDocument);
        m_subDocument->setReportDefinition(m_subDefinition);
        m_subFields = new RDFieldManager(m_subDefinition);
        // The manager must be set on the definition before fields are looked up through the
        // document, as the resolving tests do.
        m_subDefinition->setFieldManager(m_subFields);
        m_mainField = m_main.addDatabaseField(u"Customer", u"Id", RDFieldDefinition::NumberType);
        // After "Pm-" the name spells the table and field of m_subField, which is what finding a
        // field by name relies on. The number 3 is what the reading tests expect back.
        m_parameter = addParameter(u"Pm-Orders.CustomerId", 3);
        m_subField = new RDDatabaseFieldDefinition(m_subFields, u"Orders", u"CustomerId", RDFieldDefinition::NumberType);
        EXPECT_TRUE(m_subFields->addField(m_subField));
        // The fixture takes a hold of its own, apart from whatever the links count on this field.
        m_subField->addHold();
    }

    // Adds the parameter to the subreport's manager, not the main report's. Give a number that no
    // other parameter in the test has, because links read from records find their parameter by
    // number.
    RDPromptingVarFieldDefinition* addParameter(const CString& name, uint16_t number)
    {
        auto* parameter = new RDPromptingVarFieldDefinition(m_subFields, name, number, RDFieldDefinition::NumberType);
        EXPECT_TRUE(m_subFields->addField(parameter));
        return parameter;
    }

    TestReport m_main;
    RDReportDocument* m_subDocument = nullptr;
    RDReportDefinition* m_subDefinition = nullptr;
    RDFieldManager* m_subFields = nullptr;
    RDFieldDefinition* m_mainField = nullptr;
    RDPromptingVarFieldDefinition* m_parameter = nullptr;
    RDDatabaseFieldDefinition* m_subField = nullptr;
};

TEST_F(LinkTest, AddLinkInsertsAtAValidIndexAndAppendsOtherwise)
{
    RDSubreportPromptingVarLinkObject links;
    RDPromptingVarLinkItem* first = links.addLink(m_parameter, m_mainField, nullptr, -1);
    // Index 1 equals the size of the list at this moment, so the item lands behind the first one.
    RDPromptingVarLinkItem* second = links.addLink(m_parameter, m_mainField, nullptr, 1);
    RDPromptingVarLinkItem* front = links.addLink(m_parameter, m_mainField, nullptr, 0);
    // Index 40 lies far past the end and is treated like -1: the item is appended. The list grows
    // as first; first, second; front, first, second; front, first, second, last.
    RDPromptingVarLinkItem* last = links.addLink(m_parameter, m_mainField, nullptr, 40);
    ASSERT_EQ(links.getLinks().getSize(), 4);
    EXPECT_EQ(links.getLinks().item(0), front);
    EXPECT_EQ(links.getLinks().item(1), first);
    EXPECT_EQ(links.getLinks().item(2), second);
    EXPECT_EQ(links.getLinks().item(3), last);
    // Four links to the same field take four uses, one for each link.
    EXPECT_EQ(m_mainField->getUseCount(), 4);
}

// Completeness is a remembered state and not worked out from the list: a new empty object is
// complete, yet one emptied by removeLink is not. Adding or removing a link clears the state, and
// removeIncompleteLinks sets it again.
TEST_F(LinkTest, LinksAreCompleteOnlyAfterTheIncompleteOnesWereRemoved)
{
    RDSubreportPromptingVarLinkObject links;
    EXPECT_TRUE(links.areLinksComplete());
    links.addLink(m_parameter, m_mainField, nullptr, -1);
    EXPECT_FALSE(links.areLinksComplete());
    // This link has a parameter and a subreport field but no main field, which makes it the
    // incomplete one of the two.
    links.addLink(m_parameter, nullptr, m_subField, -1);
    EXPECT_EQ(links.removeIncompleteLinks(), Status::Ok);
    EXPECT_EQ(links.getLinks().getSize(), 1);
    EXPECT_TRUE(links.areLinksComplete());
    links.removeLink(links.getLinks().item(0));
    EXPECT_FALSE(links.areLinksComplete());
}

TEST_F(LinkTest, MainFieldGoingAwayDropsAllThreeFields)
{
    RDSubreportPromptingVarLinkObject links;
    RDPromptingVarLinkItem* item = links.addLink(m_parameter, m_mainField, m_subField, -1);
    // Brings the object to the complete state first; otherwise the areLinksComplete check below
    // would hold even if losing the field changed nothing.
    ASSERT_EQ(links.removeIncompleteLinks(), Status::Ok);
    // The field has to leave its manager before it is deleted here, so that the manager keeps no
    // pointer to it.
    ASSERT_TRUE(m_main.fields->removeField(m_mainField));
    delete m_mainField;
    m_mainField = nullptr;
    EXPECT_EQ(item->getMainField(), nullptr);
    EXPECT_EQ(item->getParameterField(), nullptr);
    EXPECT_EQ(item->getSubreportField(), nullptr);
    // The stored kind is reset along with the pointers, so the item does not go on describing a
    // field it has let go of.
    EXPECT_EQ(item->getSubreportFieldKind(), -1);
    EXPECT_FALSE(links.areLinksComplete());
    // The link gave back its use of the parameter although the parameter itself still exists.
    EXPECT_EQ(m_parameter->getUseCount(), 0);
}

TEST_F(LinkTest, LinkObjectRecordsRoundTripAndResolveInTheSubreport)
{
    RDSubreportPromptingVarLinkObject links;
    links.addLink(m_parameter, m_mainField, m_subField, -1);
    // No subreport field is called "nothing", so resolving by name finds none and this link covers
    // the case of a parameter alone.
    RDPromptingVarFieldDefinition* second = addParameter(u"Pm-nothing", 8);
    links.addLink(second, m_mainField, nullptr, -1);
    for (ArchiveKind kind : {ArchiveKind::plain, ArchiveKind::reportFile}) {
        SCOPED_TRACE(kindName(kind));
        Bytes bytes = writeRecords(kind, &m_main, [&](CSRecordArchive& archive) {
            if (uint32_t status = links.store(archive))
                return status;
            // The sentinel behind the records shows that the reader took exactly what store wrote:
            // reading too much or too little would miss it.
            return writeSentinel(archive);
        });
        auto reader = readerOf(kind, &m_main, bytes);
        RDSubreportPromptingVarLinkObject* read = nullptr;
        ASSERT_EQ(readLinkObject(*reader, read), Status::Ok);
        std::unique_ptr<RDSubreportPromptingVarLinkObject> owner(read);
        expectSentinel(*reader);
        ASSERT_EQ(read->getLinks().getSize(), 2);
        RDPromptingVarLinkItem* withField = read->getLinks().item(0);
        RDPromptingVarLinkItem* without = read->getLinks().item(1);
        EXPECT_EQ(withField->getParameterNumber(), 3);
        EXPECT_EQ(withField->getMainField(), m_mainField);
        // Main fields are found while reading, but the parameter is still null here and just its
        // number is known. It takes resolveLinks to fill it in.
        EXPECT_EQ(withField->getParameterField(), nullptr);
        EXPECT_EQ(withField->getSubreportFieldKind(), RDFieldDefinition::DatabaseKind);
        EXPECT_EQ(without->getSubreportFieldKind(), -1);
        read->resolveLinks(m_subDocument);
        EXPECT_EQ(withField->getParameterField(), m_parameter);
        EXPECT_EQ(withField->getSubreportField(), m_subField);
        EXPECT_EQ(without->getParameterField(), second);
        EXPECT_EQ(without->getSubreportField(), nullptr);
        uint16_t number = 8;
        int32_t index = -1;
        // The list is searched by parameter number, passed by address. Number 8 is the second
        // link, so the index goes from -1 to 1.
        EXPECT_EQ(read->getLinks().find(&number, index), without);
        EXPECT_EQ(index, 1);
    }
}

// Fixes the exact bytes of an object without links. The count is written even when it is zero, so
// a reader can rely on finding it.
TEST_F(LinkTest, EmptyLinkObjectStoresItsThreeRecordsAndReadsBackEmpty)
{
    RDSubreportPromptingVarLinkObject links;
    Bytes bytes = writeRecords(ArchiveKind::plain, &m_main, [&](CSRecordArchive& archive) { return links.store(archive); });
    // 260 holding 259 with the count 0, then 261.
    EXPECT_EQ(bytes, (Bytes{0x41, 0x04, 5, 0x41, 0x03, 2, 0, 0, 0x01, 0x05}));
    auto reader = readerOf(ArchiveKind::plain, &m_main, bytes);
    RDSubreportPromptingVarLinkObject* read = nullptr;
    ASSERT_EQ(readLinkObject(*reader, read), Status::Ok);
    std::unique_ptr<RDSubreportPromptingVarLinkObject> owner(read);
    EXPECT_EQ(read->getLinks().getSize(), 0);
}

TEST_F(LinkTest, IncompleteItemCannotBeStored)
{
    RDPromptingVarLinkItem item(m_parameter, nullptr, nullptr);
    Bytes bytes = writeRecords(ArchiveKind::plain, &m_main, [&](CSRecordArchive& archive) {
        // The failure is checked inside the lambda, which then returns Ok so that writeRecords
        // itself goes through and its output can be examined.
        EXPECT_EQ(item.store(archive), ReportStatus::FieldError);
        return Status::Ok;
    });
    // The missing main field is noticed before anything is written, so no half record is left in
    // the archive.
    EXPECT_TRUE(bytes.empty());
    CSErrorInfoRef error = GetCurrentError();
    EXPECT_EQ(error.getCode(), ReportStatus::FieldError);
}

TEST_F(LinkTest, LinkObjectPromisingMoreItemsThanFollowFails)
{
    Bytes bytes = writeRecords(ArchiveKind::plain, &m_main, [](CSRecordArchive& archive) {
        if (uint32_t status = archive.beginRecord(RDSubreportPromptingVarLinkObject::RecordTag, 0x700, 1))
            return status;
        if (uint32_t status = archive.beginRecord(RDPromptingVarLinkObject::CountRecordTag, 0x700, 1))
            return status;
        // Promises 65535 items, but both records end without one. Reading must give a failure and
        // no object rather than a shortened list.
        if (uint32_t status = archive.writeWord(65535))
            return status;
        if (uint32_t status = archive.endRecord())
            return status;
        return archive.endRecord();
    });
    auto reader = readerOf(ArchiveKind::plain, &m_main, bytes);
    RDSubreportPromptingVarLinkObject* read = nullptr;
    EXPECT_NE(readLinkObject(*reader, read), Status::Ok);
    EXPECT_EQ(read, nullptr);
}

TEST_F(LinkTest, SubreportFieldIsFoundByNameFromTheParameterName)
{
    RDFormulaFieldDefinition* formula = nullptr;
    ASSERT_EQ(m_subFields->createFormulaField(u"Total", formula, RDFormulaFieldDefinition::ReportFormula), Status::Ok);
    // A summary is named by its operation and field: "Sum of @Total".
    auto* summary = new RDSummaryFieldDefinition(m_subFields, CString(), formula, nullptr);
    ASSERT_TRUE(m_subFields->addField(summary));
    struct Case {
        const char* what;
        const char16_t* parameterName;
        RDFieldDefinition* expected;
    };
    const Case cases[] = {
        {"database field", u"Pm-Orders.CustomerId", m_subField},
        {"cut before ??", u"Pm-Orders.CustomerId??x", m_subField},
        {"summary by formula name", u"Pm-Sum of @Total", summary},
        {"a point makes it a database field name", u"Pm-Sum.Amount", nullptr},
        {"report formula", u"Pm-@Total", formula},
        {"missing table field", u"Pm-Orders.Missing", nullptr},
        {"name too short", u"Pm-", nullptr},
        {"contains the main field's name", u"Pm-Customer.Id", nullptr},
    };
    // Parameters are numbered from 21 upwards, clear of the fixture's number 3.
    uint16_t number = 20;
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.what);
        RDPromptingVarFieldDefinition* parameter = addParameter(entry.parameterName, ++number);
        RDPromptingVarLinkItem item;
        item.setMainField(m_mainField);
        item.setParameterField(parameter);
        Bytes bytes = writeRecords(ArchiveKind::plain, &m_main, [&](CSRecordArchive& archive) { return item.store(archive); });
        auto reader = readerOf(ArchiveKind::plain, &m_main, bytes);
        RDPromptingVarLinkItem* read = nullptr;
        ASSERT_EQ(readLinkItem(*reader, read), Status::Ok);
        std::unique_ptr<RDPromptingVarLinkItem> owner(read);
        read->resolve(m_subDocument);
        // In the first case the fixture's parameter has the very same name, so getting this one
        // back shows that the lookup goes by number.
        EXPECT_EQ(read->getParameterField(), parameter);
        EXPECT_EQ(read->getSubreportField(), entry.expected);
    }
}

TEST_F(LinkTest, SnapshotRoundTripsTheItems)
{
    RDSubreportPromptingVarLinkObject links;
    links.addLink(m_parameter, m_mainField, m_subField, -1);
    LegacyBytes stored([&](CSArchive& archive) { return links.storeSnapshot(archive); });
    RDSubreportPromptingVarLinkObject read;
    // A snapshot is loaded with the main report's field manager, which is enough to find the main
    // field. The subreport field comes back as kind and index; 0 is its place as the sole database
    // field there.
    ASSERT_EQ(stored.read([&](CSArchive& archive) { return read.loadSnapshot(archive, m_main.fields); }), Status::Ok);
    ASSERT_EQ(read.getLinks().getSize(), 1);
    EXPECT_EQ(read.getLinks().item(0)->getMainField(), m_mainField);
    EXPECT_EQ(read.getLinks().item(0)->getParameterNumber(), 3);
    EXPECT_EQ(read.getLinks().item(0)->getSubreportFieldKind(), RDFieldDefinition::DatabaseKind);
    EXPECT_EQ(read.getLinks().item(0)->getSubreportFieldIndex(), 0);
}

TEST_F(LinkTest, LegacyItemVersionsDecideTheSubreportField)
{
    struct Case {
        uint16_t version;
        uint32_t status;
        int32_t kind;
    };
    // Version 0x500 ends before the subreport field, 0x501 carries it, and 0x502 is refused, which
    // leaves the kind at -1.
    for (const Case& entry : {Case{0x500, Status::Ok, -1}, Case{0x501, Status::Ok, 9}, Case{0x502, Status::BadVersion, -1}}) {
        SCOPED_TRACE(entry.version);
        LegacyBytes stored([&](CSArchive& archive) {
            uint32_t status = archive.writeWordSafe(entry.version);
            if (status == 0)
                status = archive.writeWordSafe(static_cast<uint16_t>(4));
            if (status == 0)
                status = archive.writeObjectSafe(nullptr);
            // These three values exist in version 0x501 alone. The 9 written second is the kind
            // expected back.
            if (status == 0 && entry.version == 0x501) {
                status = archive.writeShortSafe(0);
                if (status == 0)
                    status = archive.writeShortSafe(9);
                if (status == 0)
                    status = archive.writeWordSafe(static_cast<uint16_t>(2));
            }
            return status;
        });
        RDPromptingVarLinkItem item;
        EXPECT_EQ(stored.read([&](CSArchive& archive) { return item.serialize(archive); }), entry.status);
        EXPECT_EQ(item.getSubreportFieldKind(), entry.kind);
    }
}

} // namespace
