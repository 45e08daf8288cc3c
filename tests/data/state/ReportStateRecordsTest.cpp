// The report state's records: record 5's counts and lengths (the 13
// special variables and fixed length of 3090 kept for stored states, the
// 32-bit lengths of version 0x702, the optional trailing fields), the
// lists that follow it, the optional custom-function and SQL-expression
// lists, the selection items, and the change words handed to the data
// source.
#include "data/info/DSGroupInfoItem.h"
#include "data/state/DSStateChange.h"
#include "data/state/RecordSortInfoRecords.h"
#include "foundation/records/CSRecordArchive.h"
#include "tests/data/state/ReportStateTestSupport.h"

#include <functional>
#include <numeric>

using namespace statetest;

namespace {

// Checks that a report state survives being written to an archive and read back, and that older
// forms are still understood. The fixture writes a state into bytes followed by a sentinel, loads
// it into a new state of the same report, and can also read record 5 alone to see the stored
// numbers before loading corrects them. A derived fixture writes an older state record by record.
// The last tests cover the change words and the form that is read part by part, where a marker or
// a status shows whether the reader stayed in step.
class ReportStateRecordsTest : public ReportStateTest {
protected:
    Bytes written(const std::function<uint32_t(CSRecordArchive&)>& write)
    {
        return reporttest::writeRecords(reporttest::ArchiveKind::plain, &m_report, write);
    }
    std::unique_ptr<CSRecordArchive> reader(const Bytes& bytes)
    {
        return reporttest::readerOf(reporttest::ArchiveKind::plain, &m_report, bytes);
    }
    // The sentinel goes in behind the state, so that loaded() can tell whether reading stopped
    // exactly at the end of the state's records. A failed store() returns its status before the
    // sentinel is written.
    Bytes stored(DSReportState& state)
    {
        return written([&](CSRecordArchive& a) {
            const uint32_t status = state.store(a);
            return status ? status : reporttest::writeSentinel(a);
        });
    }
    // A state of the report read back from `bytes`, the sentinel right
    // after it.
    std::unique_ptr<DSReportState> loaded(const Bytes& bytes, uint32_t expected = Status::Ok)
    {
        // Made for the same report definition, so field references in the bytes lead back to the
        // very field objects the tests compare by pointer.
        auto state = std::make_unique<DSReportState>(m_report.definition);
        auto archive = reader(bytes);
        EXPECT_EQ(state->loadFromArchive(*archive), expected);
        // A refused state may stop anywhere in the bytes, so the sentinel is looked for after a
        // full read alone.
        if (expected == Status::Ok)
            reporttest::expectSentinel(*archive);
        return state;
    }

    // Record 5 as stored: the eight counts and the five lengths.
    struct Record5 {
        uint16_t version = 0;
        std::vector<uint16_t> counts;
        std::vector<uint32_t> lengths;
        uint8_t flags = 0;
    };
    // Reads the fields in the order they are stored: counts, lengths, then the flags. What follows
    // in the record is left unread. The checks are EXPECT and not ASSERT, because a fatal
    // assertion can't be used in a function that returns a value.
    Record5 record5Of(const Bytes& bytes)
    {
        Record5 record;
        auto archive = reader(bytes);
        // Goes in as the newest version this reader accepts and comes back as the version stored,
        // which then decides the width of the lengths.
        uint16_t version = 0x0702;
        uint32_t length = 0;
        EXPECT_EQ(archive->findRecord(DSReportState::StateTag, version, 2, length), Status::Ok);
        record.version = version;
        for (int32_t i = 0; i < 8; ++i) {
            uint16_t count = 0;
            EXPECT_EQ(archive->readWord(count), Status::Ok);
            record.counts.push_back(count);
        }
        for (int32_t i = 0; i < 5; ++i) {
            uint32_t value = 0;
            // One version covers the whole record: at 0x0702 the five lengths take 32 bits each,
            // below that 16 bits. Reading them at the wrong width would shift the flags byte as
            // well.
            if (version >= 0x0702) {
                EXPECT_EQ(archive->readDword(value), Status::Ok);
            } else {
                uint16_t narrow = 0;
                EXPECT_EQ(archive->readWord(narrow), Status::Ok);
                value = narrow;
            }
            record.lengths.push_back(value);
        }
        EXPECT_EQ(archive->readByte(record.flags), Status::Ok);
        return record;
    }

    uint32_t widthOf(uint32_t kind) { return specialField(kind)->getValueLength(); }
};

// A state holds 16 special variables, but its record has room for 13. The test follows both
// layouts: the real one built in memory, and the one after loading, where the last three are
// placed again behind the fixed length.
TEST_F(ReportStateRecordsTest, SixteenSpecialVariablesAreStoredAsThirteenAndTheRestAddedOnReading)
{
    // The special variables come after the constant database values, so the length of 13 set here
    // has to show up in each of their offsets.
    m_state->counts().constantDatabaseFields = 3;
    m_state->lengths().constantDatabase = 13;
    ASSERT_EQ(m_state->rebuildSpecialVariables(), Status::Ok);
    ASSERT_EQ(m_state->getSpecialVariables().getSize(), 16);
    // The real widths: each variable follows the one before it.
    uint32_t expectedLength = 2;
    for (int32_t i = 0; i < 16; ++i) {
        const DSSpecialVarFieldOffsetItem* item = m_state->getSpecialVariableItem(i);
        EXPECT_EQ(item->getRecordOffset(), 13 + expectedLength);
        EXPECT_EQ(item->getFieldNumber(), 8 + i);
        expectedLength += widthOf(DSReportState::MandatorySpecialVariables[static_cast<size_t>(i)]);
    }
    // The length counts the 2 leading bytes and the 16 widths, but not the 13 bytes in front of
    // the block.
    EXPECT_EQ(m_state->getLengths().specialVariable, expectedLength);

    const Bytes bytes = stored(*m_state);
    const Record5 record = record5Of(bytes);
    // Count 6 and length 4 belong to the special variables. They hold the fixed numbers, not the
    // 16 variables and the real length of the state being stored.
    EXPECT_EQ(record.counts[6], 13);
    EXPECT_EQ(record.lengths[4], 3090u);

    std::unique_ptr<DSReportState> state = loaded(bytes);
    ASSERT_EQ(state->getSpecialVariables().getSize(), 16);
    // The count in memory is raised again after loading; 13 exists in the record alone.
    EXPECT_EQ(state->getCounts().specialVariables, 16);
    for (int32_t i = 0; i < 13; ++i)
        EXPECT_EQ(state->getSpecialVariableItem(i)->getRecordOffset(), m_state->getSpecialVariableItem(i)->getRecordOffset());
    // The three that did not fit follow the fixed length.
    uint32_t offset = 13 + 3090;
    for (int32_t i = 13; i < 16; ++i) {
        const uint32_t kind = DSReportState::MandatorySpecialVariables[static_cast<size_t>(i)];
        const DSSpecialVarFieldOffsetItem* item = state->getSpecialVariableItem(i);
        EXPECT_EQ(item->getFieldDefinition(), specialField(kind));
        EXPECT_EQ(item->getRecordOffset(), offset);
        EXPECT_EQ(item->getFieldNumber(), 8 + i);
        offset += widthOf(kind);
    }
    // The widths of the three added variables count on top of 3090. Taking off the 13 turns the
    // end offset back into a length of the block.
    EXPECT_EQ(state->getLengths().specialVariable, offset - 13);
}

// A single length above 65535 is enough to store the whole record as 0x0702. The first case sits
// on the limit and the second one past it, so a comparison that is off by one fails in one of the
// two.
TEST_F(ReportStateRecordsTest, LengthsPastSixteenBitsWidenTheWholeRecord)
{
    struct Case {
        const char* what;
        std::function<void(DSReportState&)> set;
        uint16_t version;
    };
    const Case cases[] = {
        {"all within 16 bits", [](DSReportState& s) { s.lengths().databaseRecord = 65535; }, 0x0701},
        {"the database record", [](DSReportState& s) { s.lengths().databaseRecord = 65536; }, 0x0702},
        {"the constant database", [](DSReportState& s) { s.lengths().constantDatabase = 70000; }, 0x0702},
        {"the recurring formulas", [](DSReportState& s) { s.setFormulaLengths(4, 100000); }, 0x0702},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DSReportState state(m_report.definition);
        // The length of a block without variables: the 2 leading bytes.
        state.lengths().specialVariable = 2;
        c.set(state);
        const Bytes bytes = stored(state);
        const Record5 record = record5Of(bytes);
        EXPECT_EQ(record.version, c.version);
        // Fixes the order of the stored lengths: constant database first, database record second,
        // recurring formulas fourth.
        EXPECT_EQ(record.lengths[0], state.getLengths().constantDatabase);
        EXPECT_EQ(record.lengths[1], state.getLengths().databaseRecord);
        EXPECT_EQ(record.lengths[3], state.getRecurringFormulaLength());
        std::unique_ptr<DSReportState> back = loaded(bytes);
        EXPECT_EQ(back->getLengths().databaseRecord, state.getLengths().databaseRecord);
        EXPECT_EQ(back->getLengths().constantDatabase, state.getLengths().constantDatabase);
        EXPECT_EQ(back->getRecurringFormulaLength(), state.getRecurringFormulaLength());
    }
}

// Fills the state by hand instead of building it, so that each list and word has a known value,
// then stores it, loads it and compares. The numbers need not fit together; what counts is that
// they come back as they were set.
TEST_F(ReportStateRecordsTest, AStateReadsBackItsListsAndWords)
{
    addGroup();
    RDFormulaFieldDefinition* constant = formula(u"C", 0);
    RDFormulaFieldDefinition* recurring = formula(u"R", 1);
    auto* amountItem = new DSDataFieldOffsetItem(m_amount, 2, 0);
    ASSERT_TRUE(m_state->getDatabaseFields().add(amountItem));
    ASSERT_TRUE(m_state->getConstantFormulas().add(new DSFormulaFieldOffsetItem(constant, 1, 0, 0)));
    ASSERT_TRUE(m_state->getRecurringFormulas().add(new DSFormulaFieldOffsetItem(recurring, 1, 0, 1)));
    // Takes the group just added to the report into the state's grouping info, so that there is a
    // group item to store.
    ASSERT_EQ(m_state->compareGroups(), Status::Ok);
    m_state->tableNames() = {u"Orders", u"Customers"};
    auto key = std::make_unique<SRSortFieldInfo>();
    key->valueType = 11;
    key->offset = 2;
    key->length = 20;
    key->value = 1;
    key->direction = SRSortFieldInfo::Descending;
    // The sort info takes over the key, and `key` is null from here on.
    m_state->sortInfo().fields.push_back(std::move(key));
    ASSERT_TRUE(m_state->groupSortFields().add(new RDSortField(m_region, RDSortField::Descending)));
    m_state->setStoredText(u"kept as it was");
    // Sorting first, selection second. The -1 shows that the words are read back with their sign.
    m_state->setServerWork(1, -1);
    m_state->counts().constantDatabaseFields = 0;
    m_state->counts().recurringDatabaseFields = 1;
    m_state->counts().sqlExpressionFields = 0;
    // The count of 2 for the recurring formulas differs on purpose from the one item in their
    // list: the loaded count has to come from the record and not from the size of the list.
    m_state->setFormulaCounts(1, 2, 3);
    m_state->setOriginalOrderGroupCount(0);
    m_state->getPlatformInfo().setPlatform(4);

    std::unique_ptr<DSReportState> state = loaded(stored(*m_state));
    ASSERT_EQ(state->getDatabaseFields().getSize(), 1);
    // The same pointer and not just an equal field, because the reference is resolved in the
    // report both states share.
    EXPECT_EQ(state->getDatabaseFieldItem(0)->getFieldDefinition(), m_amount);
    // Not known before reading: among the other database items.
    EXPECT_EQ(state->getRecurringDatabaseItems().getSize(), 1);
    EXPECT_EQ(state->getConstantDatabaseItems().getSize(), 0);
    ASSERT_EQ(state->getConstantFormulas().getSize(), 1);
    EXPECT_EQ(state->getConstantFormulaItem(0)->getFieldDefinition(), constant);
    ASSERT_EQ(state->getRecurringFormulas().getSize(), 1);
    EXPECT_EQ(state->getRecurringFormulaItem(0)->getFieldDefinition(), recurring);
    // The loaded state never ran compareGroups(), so this item comes from the archive. It has to
    // point at the area pair of the report's group.
    ASSERT_EQ(state->getGroupingInfo().getSize(), 1);
    EXPECT_EQ(static_cast<DSGroupInfoItem*>(state->getGroupingInfo().getAt(0))->getAreaPair(),
        m_report.definition->getGroupAreaPair(0));
    EXPECT_EQ(state->getTableNames(), m_state->getTableNames());
    EXPECT_TRUE(state->getSortInfo().hasSameFields(m_state->getSortInfo()));
    ASSERT_EQ(state->getGroupSortFields().getSize(), 1);
    EXPECT_TRUE(state->getGroupSortFields().field(0)->isEqual(m_state->getGroupSortFields().field(0)));
    EXPECT_EQ(state->getStoredText(), CString(u"kept as it was"));
    EXPECT_EQ(state->getSortingOnServer(), 1);
    EXPECT_EQ(state->getSelectionOnServer(), -1);
    EXPECT_EQ(state->getRecurringFormulaCount(), 2);
    EXPECT_EQ(state->getPrintTimeFormulaCount(), 3);
    EXPECT_EQ(state->getPlatformInfo().getPlatform(), 4u);
    // The layout is made again from what was read.
    ASSERT_NE(state->getRecordLayout(), nullptr);
    EXPECT_NE(state->findPlacedItem(m_amount), nullptr);
}

// The state holds its items as second, first; after loading they come as first, second, the order
// in which the summaries were added to the report. A summary without an item leaves no gap and no
// empty entry, so two items come back and not three.
TEST_F(ReportStateRecordsTest, SummariesAreStoredInTheReportsOrder)
{
    RDSummaryFieldDefinition* first = addSummary(m_amount, m_report.definition->getReportAreaPair());
    RDSummaryFieldDefinition* second = addSummary(m_region, m_report.definition->getReportAreaPair());
    // Summarises the same field over the same area as `first`. An item matched by its summarised
    // field and not by its definition would be written for this one too.
    RDSummaryFieldDefinition* without = addSummary(m_amount, m_report.definition->getReportAreaPair());
    (void)without;
    // Held in another order, one of them without item.
    ASSERT_TRUE(m_state->getSummaryFields().add(new DSSummaryFieldOffsetItem(second)));
    ASSERT_TRUE(m_state->getSummaryFields().add(new DSSummaryFieldOffsetItem(first)));
    std::unique_ptr<DSReportState> state = loaded(stored(*m_state));
    ASSERT_EQ(state->getSummaryFields().getSize(), 2);
    EXPECT_EQ(state->getSummaryFields().item(0)->getFieldDefinition(), first);
    EXPECT_EQ(state->getSummaryFields().item(1)->getFieldDefinition(), second);
}

// Loading makes both selection items from the report's own formulas when the record holds none, so
// code that uses a loaded state finds them either way.
TEST_F(ReportStateRecordsTest, SelectionItemsAreStoredOnlyWhenHeldAndAlwaysComeBack)
{
    // Has to come before the formula is asked for, since the item built below is made from its
    // definition.
    ASSERT_EQ(m_report.definition->createSelectionFormulas(), Status::Ok);
    RDFieldDefinitionInterface* selection
        = m_report.definition->getSelectionFormula(RDFieldDefinitionInterface::RecordSelection);
    ASSERT_NE(selection, nullptr);
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held);
        DSReportState state(m_report.definition);
        if (held)
            state.setRecordSelectionItem(new DSFormulaFieldOffsetItem(
                const_cast<RDFieldDefinition*>(selection->asFieldDefinition()), 0, 0, 1));
        const Bytes bytes = stored(state);
        // With the record selection item held the flags read 1, otherwise 0. The group selection
        // item is not set in either round and adds nothing to the value.
        EXPECT_EQ(record5Of(bytes).flags, held ? 1 : 0);
        std::unique_ptr<DSReportState> back = loaded(bytes);
        ASSERT_NE(back->getRecordSelectionItem(), nullptr);
        // Was not stored in either round, so it must have been made while loading.
        ASSERT_NE(back->getGroupSelectionItem(), nullptr);
        EXPECT_EQ(back->getRecordSelectionItem()->getFieldDefinition(), selection->asFieldDefinition());
        // Read without its field, the item has no program to compare with.
        EXPECT_EQ(back->getRecordSelectionItem()->getCompiledSnapshot(), nullptr);
    }
}

// Writes the records of a state of an older writer by hand: record 5 with
// or without its trailing fields, and the lists without the custom
// functions and SQL expressions.
class OlderStateRecordsTest : public ReportStateRecordsTest {
protected:
    // Writes an empty list: a record with a count of 0, then an empty record with the end tag that
    // closes the list.
    static uint32_t list(CSRecordArchive& a, uint16_t tag, uint16_t end)
    {
        uint32_t status = a.beginRecord(tag, 0x0701, 1);
        // The pattern used throughout these writers: the first status other than 0 is kept and the
        // writes after it are skipped, so the caller sees the first failure.
        status = status ? status : a.writeWord(0);
        status = status ? status : a.endRecord();
        status = status ? status : a.beginRecord(end, 0x0701, 0);
        return status ? status : a.endRecord();
    }
    // The records must follow the order in which the state reads them. Both forms share everything
    // but the four fields at the end of record 5.
    Bytes olderState(bool trailing)
    {
        return written([&](CSRecordArchive& a) {
            // Version 0x0701 means that the lengths are words, which is why writeWord() is used
            // for them below.
            uint32_t status = a.beginRecord(5, 0x0701, 2);
            for (int32_t i = 0; i < 8; ++i)
                status = status ? status : a.writeWord(0);
            // The fifth length belongs to the special variables. It is 2, the leading bytes of a
            // block that holds none.
            for (int32_t i = 0; i < 5; ++i)
                status = status ? status : a.writeWord(i == 4 ? 2 : 0);
            // No selection flag is set, so no selection items follow among the lists.
            status = status ? status : a.writeByte(0);
            status = status ? status : a.writeString(u"");
            // The trailing fields are told apart from their absence by values other than 0: 5
            // becomes the count of SQL expressions, and a 1 the word for sorting on the server.
            if (trailing) {
                status = status ? status : a.writeWord(5);
                status = status ? status : a.writeWord(0);
                status = status ? status : a.writeShort(1);
                status = status ? status : a.writeShort(1);
            }
            status = status ? status : a.endRecord();
            // Each pair is the tag of a list and the tag of its end record. The tags have gaps, so
            // they are spelled out and not counted up.
            for (const auto& tags : {std::pair<uint16_t, uint16_t>{11, 12}, {13, 14}, {15, 16}, {17, 18}, {19, 21},
                     {22, 24}, {25, 26}, {30, 31}, {34, 36}})
                status = status ? status : list(a, tags.first, tags.second);
            SRRecordSortInfo none;
            status = status ? status : RecordSortInfoRecords::Store(a, none);
            // This list stands behind the sort info and can't join the loop above without breaking
            // the order.
            status = status ? status : list(a, 40, 42);
            DSDataSourcePlatformInfo platform;
            status = status ? status : platform.store(a);
            // An empty record 10 closes the state. The sentinel comes right after it, so a reader
            // that looks for the optional lists must not run past this record.
            status = status ? status : a.beginRecord(10, 0x0701, 0);
            status = status ? status : a.endRecord();
            return status ? status : reporttest::writeSentinel(a);
        });
    }
};

TEST_F(OlderStateRecordsTest, OptionalRecordsAndFieldsMayBeMissing)
{
    for (const bool trailing : {false, true}) {
        SCOPED_TRACE(trailing);
        std::unique_ptr<DSReportState> state = loaded(olderState(trailing));
        EXPECT_EQ(state->getCustomFunctions().getSize(), 0);
        EXPECT_EQ(state->getSQLExpressionFields().getSize(), 0);
        // The count is taken from the record even though the list is empty. Without the trailing
        // fields both this count and the server word keep their value of 0.
        EXPECT_EQ(state->getCounts().sqlExpressionFields, trailing ? 5 : 0);
        EXPECT_EQ(state->getSortingOnServer(), trailing ? 1 : 0);
        // The mandatory special variables a state lacks are added.
        EXPECT_EQ(state->getSpecialVariables().getSize(), 16);
    }
}

// Two ways for loading to fail: a version above the newest known one, and bytes that end too
// early.
TEST_F(ReportStateRecordsTest, ANewerStateOrACutOneIsRefused)
{
    const Bytes newer = written([](CSRecordArchive& a) {
        // One above 0x0702. The record is otherwise kept short, because the version is refused
        // before the missing fields matter.
        uint32_t status = a.beginRecord(5, 0x0703, 2);
        status = status ? status : a.writeWord(0);
        return status ? status : a.endRecord();
    });
    loaded(newer, Status::BadVersion);
    Bytes cut = stored(*m_state);
    // Half the bytes end somewhere inside the records. Which status that gives depends on where
    // the cut falls, so the test asks for any status but Ok.
    cut.resize(cut.size() / 2);
    auto state = std::make_unique<DSReportState>(m_report.definition);
    auto archive = reader(cut);
    EXPECT_NE(state->loadFromArchive(*archive), Status::Ok);
}

// Sets one word at a time and asks both questions. In this table, what changes the totals is a
// change as well, but not the other way round: sorting and the two record selection words leave
// the totals alone.
TEST_F(ReportStateRecordsTest, ChangeWordsAreClassifiedForTheDataSource)
{
    struct Case {
        DSStateChange::Word word;
        bool anyChange;
        bool totalsChange;
    };
    const Case cases[] = {
        {DSStateChange::DatabaseFields, true, false},
        {DSStateChange::SummaryFields, true, true},
        {DSStateChange::RecordSelection, true, false},
        {DSStateChange::Grouping, true, true},
        {DSStateChange::GroupingRequiresRefilter, false, false},
        {DSStateChange::GroupingRequiresRefresh, false, false},
        {DSStateChange::CrossTabGrouping, true, true},
        {DSStateChange::Sorting, true, false},
        {DSStateChange::GroupSorting, true, true},
        {DSStateChange::TopN, true, true},
        {DSStateChange::GroupNameFormula, true, true},
        {DSStateChange::FirstPassAnalysisObject, true, true},
        {DSStateChange::ViewTimeRecordSelection, true, false},
        {DSStateChange::TotallerInfoChanged, true, true},
    };
    const DSStateChange none;
    // A new object has this word at 1 before anything is set, and that must not pass for a change.
    EXPECT_EQ(none.get(DSStateChange::Unwritten), 1);
    EXPECT_FALSE(none.isAnyChange());
    EXPECT_FALSE(none.isTotalsChange());
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.word));
        DSStateChange change;
        change.set(c.word, 1);
        EXPECT_EQ(change.isAnyChange(), c.anyChange);
        EXPECT_EQ(change.isTotalsChange(), c.totalsChange);
        // The copy has to carry the word over, since it is read after copying.
        const DSStateChange copy(change);
        EXPECT_EQ(copy.get(c.word), 1);
    }
    // Each flag lands in its own word.
    m_state->changeFlags().topNChanged = 1;
    m_state->changeFlags().viewTimeRecordSelectionChanged = 1;
    DSStateChange change;
    // Sorting was not flagged and has to stay 0, so a flag that spills into another word is
    // noticed.
    m_state->getStateChange(change);
    EXPECT_EQ(change.get(DSStateChange::TopN), 1);
    EXPECT_EQ(change.get(DSStateChange::ViewTimeRecordSelection), 1);
    EXPECT_EQ(change.get(DSStateChange::Sorting), 0);
}

// The caller names the part to read and hands over the header it has already read. Parts 2, 8 and
// 9 take their value from the archive, part 12 takes everything from the header, and part 7 is
// answered with NotSupported.
TEST_F(ReportStateRecordsTest, TheOlderFormIsReadPartByPart)
{
    struct Case {
        const char* what;
        int32_t part;
        std::function<uint32_t(CSArchive&)> write;
        std::function<void(const DSReportState&)> check;
        uint32_t expected;
    };
    DSReportState::LegacyHeader header;
    // The values differ from one another, so a count or length taken from the wrong position shows
    // at once.
    header.counts = {1, 2, 3, 4, 5, 6};
    header.lengths = {10, 20, 30, 40, 50};
    const Case cases[] = {
        {"the print-time formula count", 2, [](CSArchive& a) { return a.writeWordSafe(uint16_t(7)); },
            [](const DSReportState& s) { EXPECT_EQ(s.getPrintTimeFormulaCount(), 7); }, Status::Ok},
        {"the stored text", 8, [](CSArchive& a) { return a.writeStringSafe(u"note"); },
            [](const DSReportState& s) { EXPECT_EQ(s.getStoredText(), CString(u"note")); }, Status::Ok},
        {"a table name", 9, [](CSArchive& a) { return a.writeStringSafe(u"Orders"); },
            [](const DSReportState& s) { EXPECT_EQ(s.getTableNames(), std::vector<CString>{u"Orders"}); },
            Status::Ok},
        {"the counts and lengths of the header", 12, [](CSArchive&) { return 0u; },
            [](const DSReportState& s) {
                // The third count, then the fifth and the sixth.
                EXPECT_EQ(s.getCounts().memoBlobFields, 3);
                EXPECT_EQ(s.getRecurringFormulaCount(), 5);
                EXPECT_EQ(s.getCounts().specialVariables, 6);
                EXPECT_EQ(s.getConstantFormulaLength(), 20u);
                // The fourth length here, while record 5 keeps the database record second. The two
                // orders must not be mixed up.
                EXPECT_EQ(s.getLengths().databaseRecord, 40u);
                EXPECT_EQ(s.getLengths().specialVariable, 50u);
            },
            Status::Ok},
        {"a part the older form never had", 7, [](CSArchive&) { return 0u; }, [](const DSReportState&) {},
            Status::NotSupported},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The part is read into an empty state, so the value checked can't come from another case.
        DSReportState state(m_report.definition);
        reporttest::LegacyBytes bytes(c.write);
        EXPECT_EQ(bytes.read([&](CSArchive& a) { return state.loadLegacy(a, c.part, header); }), c.expected);
        c.check(state);
    }
}

// The keep word changes what happens to an item after it was read, not whether it is read. Both
// settings run over the same bytes, and a marker behind the items shows that the same number of
// bytes was used.
TEST_F(ReportStateRecordsTest, TheLegacyKeepWordDecidesWhetherOlderItemsJoinTheState)
{
    RDFormulaFieldDefinition* rate = formula(u"rate", 0);
    RDFormulaFieldDefinition* share = formula(u"share", 1);
    RDFormulaFieldDefinition* note = formula(u"note", 2, RDFieldDefinition::StringType, 20);
    RDFormulaFieldDefinition* selection = formula(u"pick", 1);
    // One item of the older form: the field item's version and field, the
    // offset item's version, offset and field number, then the version of
    // the item's own kind.
    const auto item = [&](CSArchive& a, RDFieldDefinition* field, uint16_t offset, uint16_t number) {
        // Three version words surround the data. Leaving one out would make the reader take the
        // next word, such as an offset, for a version.
        uint32_t status = a.writeWordSafe(static_cast<uint16_t>(0x0500));
        status = status ? status : RDFieldManagerInterface::storeFieldDefinitionRef2(m_report.fields, field, a);
        status = status ? status : a.writeWordSafe(static_cast<uint16_t>(0x0500));
        status = status ? status : a.writeWordSafe(offset);
        status = status ? status : a.writeWordSafe(number);
        return status ? status : a.writeWordSafe(static_cast<uint16_t>(0x0500));
    };
    const auto count = [](CSArchive& a, uint16_t n) { return a.writeWordSafe(n); };
    // Written right behind the part and read back after it; any other value means that the reader
    // stopped too early or too late.
    constexpr uint16_t after = 0xBEEF;
    struct Case {
        const char* what;
        int32_t part;
        std::function<uint32_t(CSArchive&)> write;
        std::function<std::vector<std::vector<uint32_t>>(DSReportState&)> read;
        std::vector<std::vector<uint32_t>> kept;
    };
    // Each list read back as (offset, field number) pairs.
    const auto pairsOf = [](auto& list) {
        std::vector<uint32_t> pairs;
        for (int32_t i = 0; i < list.getSize(); ++i) {
            pairs.push_back(list.item(i)->getRecordOffset());
            pairs.push_back(list.item(i)->getFieldNumber());
        }
        return pairs;
    };
    const Case cases[] = {
        {"the four item lists", 3,
            [&](CSArchive& a) {
                // Each list has its count in front. The order is database fields, constant,
                // recurring, then print-time formulas, and the reader relies on it.
                uint32_t status = count(a, 2);
                status = status ? status : item(a, m_amount, 3, 0);
                status = status ? status : item(a, m_region, 11, 1);
                status = status ? status : count(a, 1);
                status = status ? status : item(a, rate, 1, 0);
                status = status ? status : count(a, 1);
                status = status ? status : item(a, share, 5, 1);
                status = status ? status : count(a, 1);
                return status ? status : item(a, note, 0, 2);
            },
            [&](DSReportState& s) {
                return std::vector<std::vector<uint32_t>>{pairsOf(s.getDatabaseFields()),
                    pairsOf(s.getConstantFormulas()), pairsOf(s.getRecurringFormulas()),
                    pairsOf(s.getPrintTimeFormulas())};
            },
            {{3, 0, 11, 1}, {1, 0}, {5, 1}, {0, 2}}},
        {"the selection items", 4,
            [&](CSArchive& a) {
                // No count is written here: the part consists of two items, record selection
                // first, then group selection. Both name the same formula, so the offsets 7 and 9
                // are what tells them apart.
                const uint32_t status = item(a, selection, 7, 4);
                return status ? status : item(a, selection, 9, 5);
            },
            [&](DSReportState& s) {
                std::vector<std::vector<uint32_t>> items;
                // An item that is not held is left out, so a state with neither answers an empty
                // outer vector.
                for (const DSFormulaFieldOffsetItem* held : {s.getRecordSelectionItem(), s.getGroupSelectionItem()}) {
                    if (held)
                        items.push_back({held->getRecordOffset(), held->getFieldNumber()});
                }
                return items;
            },
            {{7, 4}, {9, 5}}},
    };
    for (const Case& c : cases) {
        for (const bool keep : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (keep ? ", kept" : ", passed over"));
            DSReportState state(m_report.definition);
            // Has to be set before loadLegacy(), which acts on it while reading.
            state.setLegacyKeep(keep);
            reporttest::LegacyBytes bytes(
                [&](CSArchive& a) {
                    const uint32_t status = c.write(a);
                    return status ? status : a.writeWordSafe(after);
                },
                m_report.document);
            // Starts at 0 so that a marker that was not read can't pass for the right one.
            uint16_t next = 0;
            EXPECT_EQ(bytes.read(
                          [&](CSArchive& a) {
                              // The default header will do, because parts 3 and 4 are checked by
                              // their items and not by counts or lengths.
                              const uint32_t status = state.loadLegacy(a, c.part, DSReportState::LegacyHeader());
                              return status ? status : a.readWordSafe(next);
                          },
                          m_report.document),
                Status::Ok);
            // Passed over or not, every item is read: the archive stays in step.
            EXPECT_EQ(next, after);
            // A copy, because the same case runs twice and the second round must not find the
            // table changed by the first.
            std::vector<std::vector<uint32_t>> expected = c.kept;
            if (!keep) {
                // Nothing joins: the lists stay empty and no selection item is held.
                for (std::vector<uint32_t>& list : expected)
                    list.clear();
                // The lists exist even when empty, so part 3 expects four empty vectors. Selection
                // items are either held or not, so part 4 expects no vectors at all.
                if (c.part == 4)
                    expected.clear();
            }
            EXPECT_EQ(c.read(state), expected);
        }
    }
}

} // namespace
