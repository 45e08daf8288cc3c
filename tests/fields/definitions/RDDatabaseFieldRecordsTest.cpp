// Database field definitions against a database double: their records
// (115 with 114 nested, and the description record 600), and the field
// manager's side of the database: fields found or made by name, a field
// relinked to another column, parameter links checked and parameters kept
// in step with what the database declares.
#include "fields/definitions/RDDatabaseFieldDefinition.h"
#include "fields/manager/RDFieldDatabase.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "report/document/ReportStatus.h"
#include "tests/report/ReportTestSupport.h"

#include <memory>
#include <string>
#include <vector>

using namespace reporttest;

namespace {

// The double reports this for an unknown column. In lookups by formula name the field manager
// answers DatabaseFieldMissing for it, whereas the logon failure below becomes
// DatabaseFieldFailed.
constexpr uint32_t ColumnNotFound = 31811;
constexpr uint32_t LogonFailed = 31816;

// What the double database holds; reset for every test.
struct Catalog {
    // When false, a record 115 is read with its column given by name instead of by number.
    bool session = true;
    // The order is part of the test data: a column's position here is the number that the records
    // store for it.
    std::vector<RDDatabaseColumn> columns;
    // A non-zero code makes findColumn fail with it for every name, including columns that are in
    // the catalog.
    uint32_t findFailure = 0;
    std::vector<RDDatabaseParameter> tableParameters;
    std::vector<RDDatabaseParameter> connectionParameters;
    std::vector<CString> newConnectionFields;
};
// The maker is a plain function that receives just the report definition, so the double cannot be
// handed a catalog and reaches it through this pointer. It is null outside a running test, and a
// call on the double then would dereference null.
Catalog* g_catalog = nullptr;

RDDatabaseColumn column(const char16_t* table, const char16_t* name, int32_t type, uint32_t length,
    uint16_t before = 0, const char16_t* description = u"")
{
    RDDatabaseColumn made;
    made.tableAlias = table;
    made.name = name;
    made.valueType = type;
    made.length = length;
    made.knownBeforeReading = before;
    made.description = description;
    return made;
}

// Answers from the catalog at the moment of each call and caches nothing. A test can therefore
// change columns, parameters or failures halfway through and the next call sees it.
class FieldDatabaseDouble : public RDFieldDatabase {
public:
    using RDFieldDatabase::RDFieldDatabase;

    bool hasSession() const override { return g_catalog->session; }
    // Names match without regard to case, and the caller gets the column as the catalog spells it.
    // That is why a search for "ORDERS.NOTE" ends in a field named orders.note.
    uint32_t findColumn(const CString& name, RDDatabaseColumn& found) override
    {
        if (g_catalog->findFailure)
            return ReportError(g_catalog->findFailure);
        for (const RDDatabaseColumn& entry : g_catalog->columns) {
            if (entry.getQualifiedName().CompareNoCase(name) == 0) {
                found = entry;
                return 0;
            }
        }
        return ReportError(ColumnNotFound);
    }
    // Used when a field is stored. Unlike findColumn this comparison is exact, so a field must
    // carry the catalog's own spelling to get its number.
    uint32_t getColumnIndex(const RDDatabaseColumn& wanted, uint32_t& index) override
    {
        for (size_t i = 0; i < g_catalog->columns.size(); ++i) {
            if (g_catalog->columns[i].getQualifiedName() == wanted.getQualifiedName()) {
                index = static_cast<uint32_t>(i);
                return 0;
            }
        }
        return ReportError(ColumnNotFound);
    }
    // The reverse of getColumnIndex, used when a record is read. An index equal to the number of
    // columns is already too large.
    uint32_t getColumnAt(uint32_t index, RDDatabaseColumn& found) override
    {
        if (index >= g_catalog->columns.size())
            return ReportError(ColumnNotFound);
        found = g_catalog->columns[index];
        return 0;
    }
    // Any kind other than ConnectionParameters searches the table parameters. Finding nothing is a
    // success with an empty list, so the caller has to look at the list and not at the status.
    uint32_t findParameters(const CString& name, uint32_t kind, std::vector<RDDatabaseParameter>& found) override
    {
        found.clear();
        for (const RDDatabaseParameter& parameter :
            kind == ConnectionParameters ? g_catalog->connectionParameters : g_catalog->tableParameters) {
            if (parameter.name.CompareNoCase(name) == 0)
                found.push_back(parameter);
        }
        return 0;
    }
    uint32_t collectDeclaredParameters(std::vector<RDDatabaseParameter>& parameters) override
    {
        parameters = g_catalog->tableParameters;
        return 0;
    }
    // Hands over fields that belong to no manager yet, and the caller becomes their owner. The
    // name list is emptied at the end, so each name is delivered once and a second run does not
    // bring the same field again.
    void takeNewParameterFields(std::vector<std::unique_ptr<RDPromptingVarFieldDefinition>>& fields) override
    {
        fields.clear();
        for (const CString& name : g_catalog->newConnectionFields) {
            auto field = std::make_unique<RDPromptingVarFieldDefinition>(nullptr);
            field->setName(name);
            field->setCreationName(name);
            field->setParameterType(RDFieldDatabase::ConnectionParameters);
            field->setPromptText(u"from the connection");
            fields.push_back(std::move(field));
        }
        g_catalog->newConnectionFields.clear();
    }
};

std::unique_ptr<RDFieldDatabase> makeFieldDatabaseDouble(RDReportDefinition* definition)
{
    return std::make_unique<FieldDatabaseDouble>(definition);
}

// A dependent that notes each hint a field sends, together with the old value where the hint
// carries one.
class TypeHintRecorder : public CSObject {
public:
    void update(CSObject*, int32_t hint, void* data) override
    {
        // `data` points to a different type for each hint: a signed value type or an unsigned
        // length. For other hints it is not touched, so `oldValues` can be shorter than `hints`
        // and the two do not line up by position.
        hints.push_back(hint);
        if (hint == RDFieldDefinition::ValueTypeChangedHint)
            oldValues.push_back(*static_cast<int32_t*>(data));
        if (hint == RDFieldDefinition::ValueLengthChangedHint)
            oldValues.push_back(static_cast<int32_t>(*static_cast<uint32_t*>(data)));
    }
    std::vector<int32_t> hints;
    std::vector<int32_t> oldValues;
};

// The prompt is derived from the name, for example "Enter REGION", so a test can tell that a
// prompt came from the database.
RDDatabaseParameter parameter(const char16_t* name, int32_t type, const char16_t* vendor = u"")
{
    RDDatabaseParameter made;
    made.name = name;
    made.valueType = type;
    made.promptText = CString(u"Enter ") + name;
    made.vendorName = vendor;
    return made;
}

class DatabaseFieldsTest : public ReportTest {
protected:
    void SetUp() override
    {
        // The two reports are fixture members and already exist when this runs. The catalog and
        // the maker must be in place before either of them first needs its database.
        g_catalog = &m_catalog;
        // Sets the column numbers: orders.amount is 0, orders.note 1, orders.placed 2,
        // orders.stamp 3, customers.vip 4 and sales.total 5. Append new columns at the end,
        // because the record test expects these numbers in the stored bytes.
        m_catalog.columns = {column(u"orders", u"amount", 6, 8), column(u"orders", u"note", 11, 80, 0, u"Remark"),
            column(u"orders", u"placed", 9, 4, 1), column(u"orders", u"stamp", 15, 8),
            column(u"customers", u"vip", 8, 2), column(u"sales", u"total", 7, 8)};
        m_previous = RDFieldDatabase::setMaker(makeFieldDatabaseDouble);
    }
    void TearDown() override
    {
        // Puts the earlier maker back so that later tests do not get this double. The reports are
        // destroyed after this step, when the catalog pointer is already null, so destroying the
        // double must not need the catalog.
        RDFieldDatabase::setMaker(m_previous);
        g_catalog = nullptr;
        ClearCurrentError();
    }
    // Finds or makes the field and takes one use of it, since a field without a use is left out
    // when the manager is stored. A failed lookup returns null, so callers check before they go
    // on.
    RDDatabaseFieldDefinition* used(const char16_t* name)
    {
        RDFieldDefinition* field = nullptr;
        EXPECT_EQ(m_report.fields->findOrCreateDatabaseFieldByName(name, field), 0u);
        if (field)
            field->addUse();
        return static_cast<RDDatabaseFieldDefinition*>(field);
    }
    Bytes storeRecord(RDFieldDefinition& field)
    {
        // Goes through the virtual store, so each kind of field writes its full record. The write
        // status goes back to writeRecords, which runs the lambda.
        return writeRecords(ArchiveKind::plain, &m_report, [&](CSRecordArchive& archive) { return field.store(archive); });
    }
    // Record 115 read for the reading report's manager; none and the
    // status on a failure.
    std::unique_ptr<RDDatabaseFieldDefinition> readRecord(const Bytes& bytes, uint32_t& status)
    {
        // The bytes were written for one report and are read for the other, so the fields the
        // first report already holds cannot help the reading along.
        auto reader = readerOf(ArchiveKind::plain, &m_reading, bytes);
        RDDatabaseFieldDefinition* read = nullptr;
        uint32_t counter = 0;
        status = RDDatabaseFieldDefinition::createDatabaseFieldFromArchive(*reader, m_reading.fields, counter, read);
        // The caller owns the field that was read. On failure the pointer stays null and so does
        // the result.
        return std::unique_ptr<RDDatabaseFieldDefinition>(read);
    }
    // A record 115 of `field` as older writers wrote it: no keep-in-use word
    // when `keep` is negative.
    Bytes forgedRecord(RDDatabaseFieldDefinition& field, uint32_t index, int keep)
    {
        return writeRecords(ArchiveKind::plain, &m_report, [&](CSRecordArchive& archive) {
            // Each step runs only while the status is still 0, so the first failure is returned
            // and nothing more is written after it.
            uint32_t status = archive.beginRecord(RDDatabaseFieldDefinition::RecordTag, 0x700, 4);
            // The qualified call skips the override and writes just the nested base record. The
            // outer record is then built by hand, which allows forms that the current store does
            // not write.
            status = status ? status : field.RDDatabaseFieldDefinitionBase::store(archive);
            status = status ? status : archive.writeDword(index);
            if (keep >= 0)
                status = status ? status : archive.writeShort(static_cast<int16_t>(keep));
            return status ? status : archive.endRecord();
        });
    }

    Catalog m_catalog;
    RDFieldDatabase::Maker m_previous = nullptr;
    TestReport m_report;
    TestReport m_reading;
};

TEST_F(DatabaseFieldsTest, Record115KeepsTheColumnNumberAndReadsBackByteForByte)
{
    struct Case {
        const char16_t* name;
        uint32_t index;
        int32_t type;
        uint32_t length;
        uint16_t before;
        uint16_t keep;
    };
    const Case cases[] = {
        {u"orders.amount", 0, 6, 8, 0, 0},
        {u"orders.note", 1, 11, 80, 0, 1},
        {u"orders.placed", 2, 9, 4, 1, 0},
        {u"orders.stamp", 3, 15, 8, 0, 0},
        {u"customers.vip", 4, 8, 2, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index);
        RDDatabaseFieldDefinition* field = used(c.name);
        ASSERT_NE(field, nullptr);
        field->setKeepInUse(c.keep);
        const Bytes bytes = storeRecord(*field);
        // The record ends with the column number (u32, big-endian) and the
        // keep-in-use word (i16).
        ASSERT_GE(bytes.size(), 6u);
        // For orders.note, column 1 with the keep flag set, the six bytes are 0, 0, 0, 1, 0, 1.
        const Bytes tail(bytes.end() - 6, bytes.end());
        EXPECT_EQ(tail, (Bytes{0, 0, 0, static_cast<uint8_t>(c.index), 0, static_cast<uint8_t>(c.keep)}));

        uint32_t status = 0;
        std::unique_ptr<RDDatabaseFieldDefinition> read = readRecord(bytes, status);
        ASSERT_EQ(status, 0u);
        EXPECT_EQ(read->getFormulaName(), CString(c.name));
        EXPECT_EQ(read->getValueType(), c.type);
        EXPECT_EQ(read->getValueLength(), c.length);
        EXPECT_EQ(read->isBeforeReadingRecords(), c.before != 0);
        EXPECT_EQ(read->getKeepInUse(), c.keep);
        // A kept field takes a use of itself when it is read.
        EXPECT_EQ(read->getUseCount(), c.keep);
        EXPECT_EQ(read->getFieldManager(), m_reading.fields);
        // Storing the field that was read must give the same bytes again, which also catches parts
        // that the getters above do not show.
        EXPECT_EQ(storeRecord(*read), bytes);
    }
}

TEST_F(DatabaseFieldsTest, DescriptionRecordNamesTheTableAndFlagsUseAndReadingTime)
{
    struct Case {
        const char16_t* name;
        bool use;
        uint8_t flags;
    };
    // Bit 0 says the field is in use and bit 1 that it is known before records are read. A used
    // orders.placed therefore gives 1 + 2 = 3.
    const Case cases[] = {{u"orders.amount", false, 0}, {u"orders.amount", true, 0x01}, {u"orders.placed", true, 0x03},
        {u"orders.placed", false, 0x02}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(c.name)) + (c.use ? " used" : " unused"));
        RDFieldDefinition* field = nullptr;
        ASSERT_EQ(m_report.fields->findOrCreateDatabaseFieldByName(c.name, field), 0u);
        if (c.use)
            field->addUse();
        const Bytes bytes = writeRecords(
            ArchiveKind::plain, &m_report, [&](CSRecordArchive& archive) { return field->storeDescription(archive); });
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(bytes.back(), c.flags);
        // The table alias is the string before the flag byte.
        const Bytes aliasBytes = writeRecords(
            ArchiveKind::plain, &m_report, [](CSRecordArchive& archive) { return archive.writeString(u"orders"); });
        // The alias is written on its own to learn its stored form, so the test assumes nothing
        // about how strings are encoded. The size check keeps the iterator arithmetic below inside
        // the buffer.
        ASSERT_GT(bytes.size(), aliasBytes.size());
        EXPECT_EQ(Bytes(bytes.end() - 1 - static_cast<std::ptrdiff_t>(aliasBytes.size()), bytes.end() - 1), aliasBytes);
        // Cases share the field within one report. Without this release, orders.placed would still
        // be in use in the last case and give 3 instead of 2.
        if (c.use)
            field->releaseUse();
    }
}

TEST_F(DatabaseFieldsTest, OlderRecordsAndTheSecondReaderLeaveTheUseAlone)
{
    RDDatabaseFieldDefinition* field = used(u"orders.note");
    ASSERT_NE(field, nullptr);
    uint32_t status = 0;
    // With -1 the record ends after the column number. The missing word is read as 0, so the field
    // neither stays in use nor takes a use.
    std::unique_ptr<RDDatabaseFieldDefinition> older = readRecord(forgedRecord(*field, 1, -1), status);
    ASSERT_EQ(status, 0u);
    EXPECT_EQ(older->getKeepInUse(), 0);
    EXPECT_EQ(older->getUseCount(), 0);
    EXPECT_EQ(older->getFormulaName(), CString(u"orders.note"));

    // The kind's own reader finds the column but never takes the use.
    const Bytes kept = forgedRecord(*field, 1, 1);
    auto reader = readerOf(ArchiveKind::plain, &m_reading, kept);
    // This reader fills a field that already exists, while createDatabaseFieldFromArchive makes
    // one. The use of a kept field is taken in the second path alone.
    RDDatabaseFieldDefinition plain(m_reading.fields);
    uint32_t counter = 0;
    ASSERT_EQ(plain.loadRecord(*reader, counter), 0u);
    EXPECT_EQ(plain.getUseCount(), 0);
    EXPECT_EQ(plain.getFormulaName(), CString(u"orders.note"));
}

TEST_F(DatabaseFieldsTest, ColumnsTheDatabaseCannotNumberOrFindAreFailures)
{
    RDDatabaseFieldDefinition* field = used(u"orders.amount");
    ASSERT_NE(field, nullptr);
    // The catalog has six columns, so number 99 cannot be resolved. The database's own error must
    // reach the caller and no half-read field may come back.
    const Bytes pastTheEnd = forgedRecord(*field, 99, 0);
    uint32_t status = 0;
    EXPECT_EQ(readRecord(pastTheEnd, status), nullptr);
    EXPECT_EQ(status, ColumnNotFound);

    // Built directly with a column that the catalog lacks, which the manager's lookup would have
    // refused.
    RDDatabaseFieldDefinition stray(m_report.fields, column(u"gone", u"column", 6, 8));
    uint32_t written = 0;
    // The status is caught in `written` and the lambda returns 0, so the expected failure does not
    // count as a failure of writeRecords.
    writeRecords(ArchiveKind::plain, &m_report, [&](CSRecordArchive& archive) {
        written = stray.store(archive);
        return 0u;
    });
    EXPECT_EQ(written, ColumnNotFound);

    // An empty archive has no record header to read, so creation must fail and leave the output
    // null.
    auto reader = readerOf(ArchiveKind::plain, &m_reading, Bytes());
    RDDatabaseFieldDefinition* none = nullptr;
    EXPECT_NE(RDDatabaseFieldDefinition::createDatabaseFieldFromRecordHeader(*reader, m_reading.fields, none), 0u);
    EXPECT_EQ(none, nullptr);
}

TEST_F(DatabaseFieldsTest, WithoutASessionRecord115NamesItsColumnInTheOlderForm)
{
    struct Case {
        const char16_t* reference;
        uint32_t status;
        const char16_t* formulaName;
        // The record's value type and length stay, whatever the column says.
        bool descriptionKept;
    };
    // A known column takes the catalog's spelling. An unknown one is still accepted under the name
    // in the record. A name without a dot or with nothing before it cannot be split into table and
    // column and is refused.
    const Case cases[] = {
        {u"orders.note", 0, u"orders.note", true},
        {u"ORDERS.NOTE", 0, u"orders.note", true},
        {u"gone.column", 0, u"gone.column", false},
        {u"nodot", Status::NotSupported, nullptr, false},
        {u".column", Status::NotSupported, nullptr, false},
    };
    // Looked up while the session is still on. Its nested record then supplies type 6 and length 8
    // for every case, whichever column the reference names.
    RDDatabaseFieldDefinition* field = used(u"orders.amount");
    ASSERT_NE(field, nullptr);
    m_catalog.session = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(c.reference)));
        const Bytes bytes = writeRecords(ArchiveKind::plain, &m_report, [&](CSRecordArchive& archive) {
            uint32_t status = archive.beginRecord(RDDatabaseFieldDefinition::RecordTag, 0x700, 4);
            status = status ? status : field->RDDatabaseFieldDefinitionBase::store(archive);
            // The column name stands where the number would be in a record written with a session.
            // The keep word follows it as usual.
            status = status ? status : archive.writeString(c.reference);
            status = status ? status : archive.writeShort(1);
            return status ? status : archive.endRecord();
        });
        uint32_t status = 0;
        std::unique_ptr<RDDatabaseFieldDefinition> read = readRecord(bytes, status);
        EXPECT_EQ(status, c.status);
        if (c.status) {
            EXPECT_EQ(read, nullptr);
            ClearCurrentError();
            continue;
        }
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->getFormulaName(), CString(c.formulaName));
        // orders.note has type 11 and length 80 in the catalog, so 6 and 8 here show that the
        // record's own values win.
        EXPECT_EQ(read->getValueType(), 6);
        EXPECT_EQ(read->getValueLength(), 8u);
        EXPECT_EQ(read->getKeepInUse(), 1);
        EXPECT_EQ(read->getUseCount(), 1);
        // The description is not taken from the record's nested part: it is there exactly when the
        // column was found, as with "Remark" for orders.note. An unknown column leaves it empty.
        EXPECT_EQ(read->getColumn().description.IsEmpty(), !c.descriptionKept);
    }
    m_catalog.session = true;
}

TEST_F(DatabaseFieldsTest, AManagerWithUsedDatabaseFieldsStoresAndReadsThem)
{
    RDDatabaseFieldDefinition* amount = used(u"orders.amount");
    used(u"customers.vip");
    // An unused one stands between them and is left out.
    RDFieldDefinition* idle = nullptr;
    // Made between the used fields on purpose. If it were stored, orders.placed would come back at
    // index 3 instead of 2.
    ASSERT_EQ(m_report.fields->findOrCreateDatabaseFieldByName(u"orders.note", idle), 0u);
    RDDatabaseFieldDefinition* placed = used(u"orders.placed");
    ASSERT_NE(amount, nullptr);
    ASSERT_NE(placed, nullptr);
    ASSERT_FALSE(m_report.fields->holdsFieldsWithoutRecords());
    const Bytes bytes = writeRecords(
        ArchiveKind::reportFile, &m_report, [&](CSRecordArchive& archive) { return m_report.fields->store(archive); });

    auto reader = readerOf(ArchiveKind::reportFile, &m_reading, bytes);
    RDFieldManager* read = nullptr;
    ASSERT_EQ(RDFieldManager::createAndLoad(*reader, m_reading.definition, read), 0u);
    // The manager read from the archive is separate from the one in the reading report, so the
    // test has to delete it.
    std::unique_ptr<RDFieldManager> owned(read);
    ASSERT_EQ(read->getNDatabaseFields(), 3);
    // Until loading finishes each is held, so the numbers of references
    // read meanwhile count it.
    EXPECT_EQ(read->getFieldDefinition(RDFieldDefinition::DatabaseKind, 2)->getFormulaName(), CString(u"orders.placed"));
    // Ends the loading phase and drops the temporary holds. The loop below would find counts above
    // 0 if a field had been passed over.
    ASSERT_EQ(read->finishLoading(), 0u);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(read->getDatabaseField(i)->getHoldCount(), 0);
    RDFieldDefinition* found = nullptr;
    ASSERT_EQ(read->findOrCreateDatabaseFieldByName(u"Orders.Placed", found), 0u);
    // The lookup must return the field that was loaded, despite the different case, and not make a
    // second one for the same column.
    EXPECT_EQ(found, read->getDatabaseField(2));
    EXPECT_TRUE(found->isBeforeReadingRecords());
    EXPECT_EQ(found->getValueType(), 9);
}

TEST_F(DatabaseFieldsTest, FieldsAreFoundOrMadeByTheirFormulaNames)
{
    RDDatabaseFieldDefinition* amount = used(u"orders.amount");
    ASSERT_NE(amount, nullptr);
    struct Case {
        const char16_t* name;
        uint32_t status;
        uint32_t databaseFailure;
        const char16_t* found;
    };
    // Spaces around the name and differences in case are ignored. The last case names a column
    // that does exist, so its failure can come only from the logon error set for it.
    const Case cases[] = {
        {u"orders.amount", 0, 0, u"orders.amount"},
        {u"  ORDERS.Amount ", 0, 0, u"orders.amount"},
        {u"customers.vip", 0, 0, u"customers.vip"},
        {u"orders.missing", ReportStatus::DatabaseFieldMissing, 0, nullptr},
        {u"", ReportStatus::DatabaseFieldMissing, 0, nullptr},
        {u"sales.total", ReportStatus::DatabaseFieldFailed, LogonFailed, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << testing::PrintToString(std::u16string(c.name)));
        ClearCurrentError();
        m_catalog.findFailure = c.databaseFailure;
        RDFieldDefinition* field = nullptr;
        EXPECT_EQ(m_report.fields->findFieldByFormulaName(c.name, field), c.status);
        EXPECT_EQ(field ? field->getFormulaName() : CString(), CString(c.found ? c.found : u""));
    }
    // The last case leaves the logon failure set, and the lookup below would fail on it.
    m_catalog.findFailure = 0;
    RDFieldDefinition* vip = nullptr;
    ASSERT_EQ(m_report.fields->findFieldByFormulaName(u"customers.vip", vip), 0u);
    EXPECT_EQ(vip->getValueType(), 8);
    EXPECT_EQ(vip->getValueLength(), 2u);
    // orders.amount and customers.vip. Repeated lookups reuse a field, and the failed ones leave
    // nothing behind.
    EXPECT_EQ(m_report.fields->getNDatabaseFields(), 2);

    RDFormulaFieldDefinition* kept = m_report.addFormula(u"Kept", u"{orders.amount} * 2");
    RDFieldDefinition* formula = nullptr;
    ASSERT_EQ(m_report.fields->findFieldByFormulaName(u"@kept", formula), 0u);
    EXPECT_EQ(formula, kept);
    // A missing parameter is not an error: the status is 0 and the output null. Callers must test
    // the pointer here, whereas a missing database field is reported by status. `formula` still
    // holds the formula found before, so the null also shows that it was overwritten.
    ASSERT_EQ(m_report.fields->findFieldByFormulaName(u"?Nobody", formula), 0u);
    EXPECT_EQ(formula, nullptr);
}

TEST_F(DatabaseFieldsTest, ReferencesAreRewrittenOnlyWhereTheyAreWhole)
{
    struct Case {
        const char16_t* text;
        bool formulaNameMode;
        const char16_t* result;
    };
    // Spaces inside the braces survive the change. A longer name such as orders.amountDue, text in
    // quotes and the tail of a formula name are not references to the column and stay as they are.
    const Case cases[] = {
        {u"{orders.amount} + { Orders.AMOUNT }", true, u"{sales.total} + { sales.total }"},
        {u"{orders.amountDue} + {orders.amount}", true, u"{orders.amountDue} + {sales.total}"},
        {u"'orders.amount' & {orders.amount}", true, u"'orders.amount' & {sales.total}"},
        {u"{@x.orders.amount}", true, nullptr},
        {u"{t.amount} + {?t.amount} + {@t.amount}", false, u"{t.total} + {?t.amount} + {@t.amount}"},
        {u"", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::u16string(c.text)));
        CString result;
        // In formula name mode the old and new names include the table. Otherwise they are bare
        // column names, and a match after any table alias is changed, so {t.amount} becomes
        // {t.total}, while names that start with ? or @ are left alone.
        const CString oldName = c.formulaNameMode ? CString(u"orders.amount") : CString(u"amount");
        const CString newName = c.formulaNameMode ? CString(u"sales.total") : CString(u"total");
        const bool changed = RDFieldManager::replaceFieldReference(c.text, oldName, newName, result, true, c.formulaNameMode);
        EXPECT_EQ(changed, c.result != nullptr);
        // The result holds the full text even when nothing changed, so a caller may use it without
        // looking at the return value.
        EXPECT_EQ(result.str(), std::u16string(c.result ? c.result : c.text));
    }
    CString result;
    // With the fifth argument false this whole reference is not replaced. In the next call the old
    // and new names are equal, which does not count as a change either.
    EXPECT_FALSE(RDFieldManager::replaceFieldReference(u"{a.b}", u"a.b", u"c.d", result, false, true));
    EXPECT_FALSE(RDFieldManager::replaceFieldReference(u"{a.b}", u"a.b", u"a.b", result, true, true));
}

TEST_F(DatabaseFieldsTest, ARelinkedFieldMovesItsFormulasAndTellsWhatChanged)
{
    struct Case {
        RDDatabaseColumn target;
        std::vector<int32_t> hints;
        std::vector<int32_t> oldValues;
    };
    // The source column has type 6 and length 8. The same type and length send no hint, length 16
    // sends the length hint with the old 8, and type 7 sends the type hint with the old 6 and then
    // a hint that carries no recorded value.
    const Case cases[] = {
        {column(u"sales", u"total", 6, 8), {}, {}},
        {column(u"sales", u"total", 6, 16), {RDFieldDefinition::ValueLengthChangedHint}, {8}},
        {column(u"sales", u"total", 7, 8),
            {RDFieldDefinition::ValueTypeChangedHint, RDFieldDefinition::DescriptionChangedHint}, {6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.hints));
        // Relinking changes the field and the formula text, so each case needs a report of its
        // own.
        TestReport report;
        RDDatabaseFieldDefinition* field = nullptr;
        ASSERT_EQ(report.fields->findOrCreateDatabaseField(column(u"orders", u"amount", 6, 8), field), 0u);
        RDFormulaFieldDefinition* formula = report.addFormula(u"Doubled", u"{orders.amount} * 2 + {orders.amountDue}");
        TypeHintRecorder recorder;
        field->addDependent(&recorder);
        EXPECT_TRUE(report.fields->relinkDatabaseField(column(u"orders", u"amount", 6, 8), c.target, false));
        EXPECT_EQ(recorder.hints, c.hints);
        EXPECT_EQ(recorder.oldValues, c.oldValues);
        EXPECT_EQ(field->getFormulaName(), CString(u"sales.total"));
        // The reference to orders.amount follows the field to its new column, while
        // orders.amountDue merely begins with the same letters and must stay.
        EXPECT_EQ(formula->getFormulaText(), CString(u"{sales.total} * 2 + {orders.amountDue}"));
        RDDatabaseFieldDefinition* again = report.fields->findDatabaseField(u"sales", u"total");
        // The same object must turn up under its new name, so pointers held by formulas and
        // dependents remain valid.
        EXPECT_EQ(again, field);
        // The recorder is destroyed before the report, because it was declared later. Left
        // registered, it would be a dangling dependent of the field.
        field->removeDependent(&recorder);
        // No field stands for orders.amount any more, so repeating the relink finds nothing to
        // move and returns false.
        EXPECT_FALSE(report.fields->relinkDatabaseField(column(u"orders", u"amount", 6, 8), c.target, false));
    }
}

TEST_F(DatabaseFieldsTest, VendorTypesComeFromTheVendorName)
{
    // The whole vendor name has to match, apart from case. "PeopleSoft" alone gives 0, like any
    // unknown or empty name.
    const std::pair<const char16_t*, uint32_t> cases[] = {{u"PeopleSoft ODBC", 1}, {u"peoplesoft odbc", 1},
        {u"Unknown Vendor", 0}, {u"PeopleSoft", 0}, {u"", 0}, {u"SQLite", 0}};
    for (const auto& [vendor, code] : cases)
        EXPECT_EQ(RDFieldManager::getDatabaseVendorType(parameter(u"P", 11, vendor)), code) << testing::PrintToString(std::u16string(vendor));
}

TEST_F(DatabaseFieldsTest, ParameterLinksToColumnsTheDatabaseLacksAreDropped)
{
    RDFieldManager& fields = *m_report.fields;
    auto* linked = new RDPromptingVarFieldDefinition(&fields, u"Amount", 1, 6);
    // The link is held as a name, so nothing checks it against the database until
    // validateParameterLinks runs.
    linked->setBrowseFieldName(u"orders.amount");
    auto* broken = new RDPromptingVarFieldDefinition(&fields, u"Missing", 2, 11);
    broken->setBrowseFieldName(u"orders.gone");
    ASSERT_TRUE(fields.addField(linked));
    ASSERT_TRUE(fields.addField(broken));
    fields.validateParameterLinks();
    EXPECT_EQ(linked->getBrowseFieldName(), CString(u"orders.amount"));
    EXPECT_EQ(broken->getBrowseFieldName(), CString());
    ASSERT_NE(fields.findDatabaseField(u"orders", u"amount"), nullptr);
    // Checking the link makes the database field but takes no use of it, so the field would still
    // be left out when the manager is stored.
    EXPECT_EQ(fields.findDatabaseField(u"orders", u"amount")->getUseCount(), 0);
    // ClearCurrentError returns the code it clears. A 0 shows that the failed lookup of
    // orders.gone did not leave an error for the next caller to trip over.
    EXPECT_EQ(ClearCurrentError(), 0u);
}

TEST_F(DatabaseFieldsTest, ParametersFollowWhatTheDatabaseDeclares)
{
    RDFieldManager& fields = *m_report.fields;
    const auto addParameter = [&](const char16_t* name, uint32_t type, int32_t valueType) {
        auto* made = new RDPromptingVarFieldDefinition(&fields, name, 0, valueType);
        made->setParameterType(type);
        EXPECT_TRUE(fields.addField(made));
        return made;
    };
    // Starts with three parameters: one the database still declares, one it has dropped, and one
    // of the report's own that has the same name as a declared one.
    RDPromptingVarFieldDefinition* region = addParameter(u"Region", RDFieldDatabase::TableParameters, 11);
    RDPromptingVarFieldDefinition* gone = addParameter(u"Gone", RDFieldDatabase::TableParameters, 11);
    RDPromptingVarFieldDefinition* own = addParameter(u"Year", RDPromptingVarFieldDefinition::ReportParameter, 6);
    TypeHintRecorder goneRecorder;
    gone->addDependent(&goneRecorder);
    gone->addUse();
    // Differs from "Region" in case, type and null setting. The existing parameter has to be
    // updated in place and not joined by a second one.
    RDDatabaseParameter regionNow = parameter(u"REGION", 6);
    regionNow.nullValueEnabled = 0;
    m_catalog.tableParameters = {regionNow, parameter(u"Year", 250, u"PeopleSoft ODBC")};
    // The name must be in both lists: this one delivers the new field, and the list below lets the
    // connection search find it as declared.
    m_catalog.newConnectionFields = {u"Server"};
    m_catalog.connectionParameters = {parameter(u"Server", 11)};

    ASSERT_EQ(fields.refreshParameters(false), 0u);
    // Dependents of the dropped parameter are told even though it was still in use. `gone` is not
    // touched after this point because the refresh has taken it out of the manager.
    EXPECT_EQ(goneRecorder.hints, std::vector<int32_t>{2});
    // Three at the start, less Gone, plus Server and the declared Year, makes four. Those that
    // remain keep their order, and the new ones follow them.
    ASSERT_EQ(fields.getNFields(RDFieldDefinition::ParameterKind), 4);
    EXPECT_EQ(fields.getField(RDFieldDefinition::ParameterKind, 0), region);
    EXPECT_EQ(region->getValueType(), 6);
    EXPECT_EQ(region->getEnableNullValue(), 0);
    EXPECT_EQ(region->getPromptText(), CString(u"Enter REGION"));
    EXPECT_EQ(region->getUseCount(), 1);
    EXPECT_EQ(fields.getField(RDFieldDefinition::ParameterKind, 1), own);

    auto* server = static_cast<RDPromptingVarFieldDefinition*>(fields.getField(RDFieldDefinition::ParameterKind, 2));
    EXPECT_EQ(server->getName(), CString(u"Server"));
    // The double made this field without a manager, so the refresh has to enter its own.
    EXPECT_EQ(server->getFieldManager(), &fields);
    EXPECT_EQ(server->getUseCount(), 1);

    // The report's own "Year" keeps its name; the declared one gets its id.
    auto* year = static_cast<RDPromptingVarFieldDefinition*>(fields.getField(RDFieldDefinition::ParameterKind, 3));
    EXPECT_EQ(year->getCreationName(), CString(u"Year"));
    const std::string id = std::to_string(year->getNumber());
    // With number 5, for example, the name would be "Year5". The creation name stays "Year", so
    // the field can still be matched with its declaration after being renamed.
    EXPECT_EQ(year->getName(), CString(u"Year") + CString(std::u16string(id.begin(), id.end())));
    // Declared with type 250 by a vendor whose code is 1, the parameter ends up with value type
    // 11.
    EXPECT_EQ(year->getValueType(), 11);
    EXPECT_EQ(year->getParameterType(), RDPromptingVarFieldDefinition::StoredProcedureParameter);
    EXPECT_EQ(year->getVendorCode(), 1u);
    EXPECT_EQ(year->getUseCount(), 1);

    // A second run finds everything in step and adds nothing.
    ASSERT_EQ(fields.syncParametersWithDatabase(), 0u);
    // Server is not delivered again because the double emptied its list, and the renamed Year has
    // to be recognized as already present. A use count of 1 shows that a repeated run does not add
    // further uses.
    EXPECT_EQ(fields.getNFields(RDFieldDefinition::ParameterKind), 4);
    EXPECT_EQ(region->getUseCount(), 1);
}

} // namespace
