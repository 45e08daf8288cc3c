/*
 * Writes the fields of one report's field manager as records into an archive held in memory, loads
 * them into a manager for a second report, and compares the two. The round-trip tests also store
 * the loaded manager again and expect the same bytes, which catches differences no single check
 * looks at. Other tests feed the loader records put together by hand, cut short or with bytes
 * overwritten, and look at the status it returns. The fixture carries the shared steps: store()
 * gives the bytes, load() turns bytes into a manager, and forged() builds bytes without a manager.
 */
#include "fields/definitions/RDFieldDefinitionReference.h"
#include "fields/definitions/RDGroupNameFieldDefinition.h"
#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "fields/summaries/RDRTotalConditionRef.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "tests/report/ReportTestSupport.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace reporttest;

namespace {

// The kinds of special variables in the order a new report lists them.
const std::vector<uint32_t> kNewReportSpecialKinds = {
    0, 1, 2, 3, 4, 5, 10, 11, 12, 13, 14, 15, 16, 6, 8, 9, 17, 7, 18, 19, 20};

// A field of a kind whose class is not at hand, told apart only by its
// kind tests.
class KindOnlyField : public RDFieldDefinition {
public:
    // The base class gets only the manager; the kind stays in this class and is consulted by the
    // one override below.
    KindOnlyField(RDFieldManager* manager, int32_t kind) : RDFieldDefinition(manager), m_kind(kind) {}
    bool isOlapDimensionField() const override { return m_kind == OlapDimensionKind; }

private:
    int32_t m_kind;
};

// Walks the special variables by index, so the result shows the order in which the manager holds
// them as well as which ones are there. The cast relies on every field listed under SpecialVarKind
// being an RDSpecialVarFieldDefinition.
std::vector<uint32_t> specialKinds(const RDFieldManager& manager)
{
    std::vector<uint32_t> kinds;
    for (int32_t i = 0; i < manager.getNFields(RDFieldDefinition::SpecialVarKind); ++i) {
        kinds.push_back(
            static_cast<RDSpecialVarFieldDefinition*>(manager.getField(RDFieldDefinition::SpecialVarKind, i))
                ->getSpecialKind());
    }
    return kinds;
}

// Keeps the writing and the reading report apart, so a field that turns up in a loaded manager has
// to come from the records or from the loader, not from the report that was stored.
class FieldManagerRecordsTest : public ReportTest {
protected:
    // The manager's records; the store's status in `status`.
    Bytes store(RDFieldManager& manager, uint32_t& status)
    {
        auto* file = new CSMemFile(1 << 12);
        auto archive = makeArchive(ArchiveKind::reportFile, file);
        archive->setDocument(&m_report.document->getArchiveState());
        // The status goes back to the caller unchecked, because the test of refused kinds needs to
        // see a failure here.
        status = manager.store(*archive);
        EXPECT_EQ(archive->flush(), Status::Ok);
        const BYTE* data = file->data();
        // A file without a buffer becomes an empty Bytes. The test of refused kinds takes an empty
        // result as proof that nothing was written.
        return data ? Bytes(data, data + file->getLength()) : Bytes();
    }

    Bytes store(RDFieldManager& manager)
    {
        uint32_t status = 0;
        Bytes bytes = store(manager, status);
        // EXPECT rather than ASSERT: the function returns a value, and a fatal assertion can only
        // be used in a function returning void.
        EXPECT_EQ(status, Status::Ok);
        return bytes;
    }

    // A manager for the reading report, or none with the status.
    std::unique_ptr<RDFieldManager> load(const Bytes& bytes, uint32_t& status)
    {
        auto reader = readerOf(ArchiveKind::reportFile, &m_reading, bytes);
        RDFieldManager* manager = nullptr;
        status = RDFieldManager::createAndLoad(*reader, m_reading.definition, manager);
        // Checked on each load in these tests, the damaged ones included: a manager comes back
        // exactly when the status is Ok, so callers may test either one.
        EXPECT_EQ(manager != nullptr, status == Status::Ok);
        // The caller owns the loaded manager. It still points at the definition of m_reading, so
        // it must not outlive the fixture; the tests keep it in a local variable.
        return std::unique_ptr<RDFieldManager>(manager);
    }

    // Hand-made records 111 (with a record 110 of the given version and
    // words) and 112.
    Bytes forged(uint16_t outerVersion, uint16_t countsVersion, const std::vector<uint16_t>& counts,
        const std::vector<uint16_t>& olap, bool withEnd)
    {
        return writeRecords(ArchiveKind::reportFile, &m_report, [&](CSRecordArchive& archive) {
            // The first status that is not zero is carried through to the return, and the
            // remaining archive calls are skipped. The counts record is opened inside the outer
            // record and closed before the OLAP words, which therefore belong to the outer record.
            uint32_t status = archive.beginRecord(RDFieldManager::RecordTag, outerVersion, 4);
            status = status ? status : archive.beginRecord(RDFieldManager::CountsRecordTag, countsVersion, 2);
            for (uint16_t word : counts)
                status = status ? status : archive.writeWord(word);
            status = status ? status : archive.endRecord();
            for (uint16_t word : olap)
                status = status ? status : archive.writeWord(word);
            status = status ? status : archive.endRecord();
            // The end record follows the closed outer record instead of being nested in it.
            // Leaving it out gives a stream whose outer record is whole but which stops too early.
            if (withEnd) {
                status = status ? status : archive.beginRecord(RDFieldManager::EndRecordTag, 0x700, 0);
                status = status ? status : archive.endRecord();
            }
            return status;
        });
    }

    TestReport m_report;
    TestReport m_reading;
};

TEST_F(FieldManagerRecordsTest, FormulasSpecialVariablesAndGroupNamesTravelWithTheirReferences)
{
    RDFieldManager& fields = *m_report.fields;
    fields.setSortPromptingVarFields(1);
    // The loader fills in missing special variables, so the stored manager must have the full set
    // too, or the bytes compared at the end would differ.
    ASSERT_EQ(fields.initSpecialVarFields(), Status::Ok);
    RDGroupNameFieldDefinition* region = nullptr;
    // Asking for a group name creates it when it is not there yet: the loaded manager is later
    // expected to hold exactly the two requested here.
    ASSERT_EQ(fields.getGroupNameField(0, 2, region), Status::Ok);
    region->setStoredText(u"kept");
    RDGroupNameFieldDefinition* column = nullptr;
    ASSERT_EQ(fields.getGroupNameField(1, 0, column), Status::Ok);
    RDSpecialVarFieldDefinition* page = nullptr;
    ASSERT_EQ(fields.getSpecialField(RDSpecialVarFieldDefinition::PageNumber, page), Status::Ok);
    // The first formula refers to one that is only read after it.
    RDFormulaFieldDefinition* first = m_report.addFormula(u"First", u"{@Second} + {Page N}");
    RDFormulaFieldDefinition* second = m_report.addFormula(u"Second", u"{@Third}");
    RDFormulaFieldDefinition* third = m_report.addFormula(u"Third", u"3");
    struct Refers {
        RDFormulaFieldDefinition* formula;
        std::vector<RDFieldDefinition*> fields;
    };
    // The lists deliberately hold more than the formula texts mention: the text of First does not
    // name region, and that of Second does not name column. Finding them after loading shows that
    // references come from the records and are not worked out again from the text.
    const Refers refers[] = {
        {first, {second, page, region}},
        {second, {third, column}},
        {third, {}},
    };
    for (const Refers& r : refers) {
        CSObjectArray list;
        for (RDFieldDefinition* field : r.fields)
            ASSERT_TRUE(list.add(field));
        ASSERT_TRUE(r.formula->setReferencedFields(list));
        // Emptying the list drops its pointers without deleting the fields, which the manager goes
        // on using in the store below.
        list.setSize(0);
    }
    Bytes bytes = store(fields);

    uint32_t status = 0;
    std::unique_ptr<RDFieldManager> read = load(bytes, status);
    ASSERT_EQ(status, Status::Ok);
    EXPECT_EQ(read->getReportDefinition(), m_reading.definition);
    EXPECT_EQ(read->getSortPromptingVarFields(), 1);
    EXPECT_EQ(specialKinds(*read), kNewReportSpecialKinds);
    ASSERT_EQ(read->getNFormulaFields(false), 3);
    for (int32_t i = 0; i < 3; ++i) {
        // Formulas are matched by index, so this also requires that loading keeps their order,
        // even though First refers forward to Second and Second to Third.
        const RDFormulaFieldDefinition* stored = refers[i].formula;
        RDFormulaFieldDefinition* formula = read->getFormulaField(i, false);
        SCOPED_TRACE(stored->getName().ToUtf8());
        EXPECT_EQ(formula->getName(), stored->getName());
        EXPECT_EQ(formula->getFormulaText(), stored->getFormulaText());
        EXPECT_EQ(formula->getFieldManager(), read.get());
        // Must be fatal: the loop below uses the same index on the stored formula, which would run
        // past its references if the counts differed.
        ASSERT_EQ(formula->getNReferencedFields(), stored->getNReferencedFields());
        for (int32_t j = 0; j < formula->getNReferencedFields(); ++j) {
            RDFieldDefinition* referenced = formula->getReferencedField(j);
            // A reference has to lead to the field in the loaded manager. One that still pointed
            // into the stored report would match by kind and name but fail here.
            EXPECT_EQ(referenced->getFieldManager(), read.get());
            EXPECT_EQ(referenced->getFieldKind(), stored->getReferencedField(j)->getFieldKind());
            EXPECT_EQ(referenced->getFormulaName(), stored->getReferencedField(j)->getFormulaName());
        }
    }
    ASSERT_EQ(read->getNGroupNameFields(), 2);
    const RDGroupNameFieldDefinition* storedNames[] = {region, column};
    for (int32_t i = 0; i < 2; ++i) {
        auto* name = static_cast<RDGroupNameFieldDefinition*>(read->getGroupNameFieldAt(i));
        EXPECT_EQ(name->getGridKind(), storedNames[i]->getGridKind());
        EXPECT_EQ(name->getGroupNumber(), storedNames[i]->getGroupNumber());
        EXPECT_EQ(name->getStoredText(), storedNames[i]->getStoredText());
        EXPECT_EQ(name->getFieldManager(), read.get());
    }
    EXPECT_EQ(store(*read), bytes);
}

TEST_F(FieldManagerRecordsTest, SpecialVariablesComeBackAsTheFullSet)
{
    struct Case {
        const char* what;
        std::vector<uint32_t> stored;
        // A newer kind in use makes every special variable written.
        int32_t usedNewerKind;
        std::vector<uint32_t> read;
    };
    // Stored variables come first in their stored order, and the missing ones follow in the order
    // of a new report. For 10 and 0 that gives 10, 0, 1, 2, 3, 4, 5, 11, 12 and so on up to 20, 21
    // kinds in all.
    std::vector<uint32_t> tenZeroFirst = {10, 0};
    for (uint32_t kind : kNewReportSpecialKinds) {
        if (kind != 10 && kind != 0)
            tenZeroFirst.push_back(kind);
    }
    const Case cases[] = {
        {"none stored", {}, -1, kNewReportSpecialKinds},
        {"some stored, out of order", {10, 0}, -1, tenZeroFirst},
        {"all, none of the newer in use", kNewReportSpecialKinds, -1, kNewReportSpecialKinds},
        {"all, a newer one in use", kNewReportSpecialKinds, 19, kNewReportSpecialKinds},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestReport report;
        for (uint32_t kind : c.stored) {
            RDSpecialVarFieldDefinition* field = nullptr;
            ASSERT_EQ(report.fields->getSpecialField(kind, field), Status::Ok);
            // The value -1 matches no kind, so those cases leave every variable without an added
            // use. With 19, only that one variable gets a use.
            if (static_cast<int32_t>(kind) == c.usedNewerKind)
                field->addUse();
        }
        uint32_t status = 0;
        Bytes bytes = store(*report.fields, status);
        ASSERT_EQ(status, Status::Ok);
        std::unique_ptr<RDFieldManager> read = load(bytes, status);
        ASSERT_EQ(status, Status::Ok);
        EXPECT_EQ(specialKinds(*read), c.read);
        RDSpecialVarFieldDefinition* field = nullptr;
        ASSERT_EQ(read->getSpecialField(RDSpecialVarFieldDefinition::ReportTitle, field), Status::Ok);
        // The expected name comes from a variable built on the spot without a manager, so the test
        // need not spell it out. It shows that variables added by the loader are named like the
        // stored ones.
        const RDSpecialVarFieldDefinition fresh(nullptr, RDSpecialVarFieldDefinition::ReportTitle);
        EXPECT_EQ(field->getName(), fresh.getName());
        EXPECT_EQ(field->getFieldManager(), read.get());
    }
}

TEST_F(FieldManagerRecordsTest, TheCountsRecordIsReadWithAndWithoutItsLastCount)
{
    struct Case {
        const char* what;
        uint16_t outerVersion;
        uint16_t countsVersion;
        std::vector<uint16_t> counts;
        std::vector<uint16_t> olap;
        bool withEnd;
        uint32_t status;
    };
    // Nine words, but eight counts: the first word is the setting for sorting parameters, here 3,
    // which the successful cases read back below. The longer list adds the custom function count
    // as its tenth word.
    const std::vector<uint16_t> eight = {3, 0, 0, 0, 0, 0, 0, 0, 0};
    std::vector<uint16_t> nine = eight;
    nine.push_back(0);
    const std::vector<uint16_t> noOlap = {0, 0, 0};
    // Since word 0 is the setting, position 1 is the first count. For example, withCount(4) gives
    // 3, 0, 0, 0, 1, 0, 0, 0, 0, 0, which promises one summary although no summary record follows.
    auto withCount = [&nine](size_t position) {
        std::vector<uint16_t> words = nine;
        words[position] = 1;
        return words;
    };
    // The two records have separate version limits: the counts record is accepted up to 0x950 and
    // refused at 0x951, while the outer one is already refused at 0x701. A count without its
    // record must end in EndOfFile even though the end record is present.
    const Case cases[] = {
        {"without the custom function count", 0x700, 0x700, eight, noOlap, true, Status::Ok},
        {"with it", 0x700, 0x700, nine, noOlap, true, Status::Ok},
        {"counts record of the newest version", 0x700, 0x950, nine, noOlap, true, Status::Ok},
        {"counts record too new", 0x700, 0x951, nine, noOlap, true, Status::BadVersion},
        {"outer record too new", 0x701, 0x700, nine, noOlap, true, Status::BadVersion},
        {"a database field that is not there", 0x700, 0x700, withCount(1), noOlap, true, Status::EndOfFile},
        {"a summary that is not there", 0x700, 0x700, withCount(4), noOlap, true, Status::EndOfFile},
        {"a parameter that is not there", 0x700, 0x700, withCount(6), noOlap, true, Status::EndOfFile},
        {"a running total that is not there", 0x700, 0x700, withCount(7), noOlap, true, Status::EndOfFile},
        {"an SQL expression that is not there", 0x700, 0x700, withCount(8), noOlap, true, Status::EndOfFile},
        {"a custom function that is not there", 0x700, 0x700, withCount(9), noOlap, true, Status::EndOfFile},
        {"an OLAP dimension that is not there", 0x700, 0x700, nine, {1, 0, 0}, true, Status::EndOfFile},
        {"an OLAP generation that is not there", 0x700, 0x700, nine, {0, 1, 0}, true, Status::EndOfFile},
        {"an OLAP grid summary that is not there", 0x700, 0x700, nine, {0, 0, 1}, true, Status::EndOfFile},
        {"a formula that is not there", 0x700, 0x700, withCount(2), noOlap, true, Status::EndOfFile},
        {"no end record", 0x700, 0x700, nine, noOlap, false, Status::EndOfFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The current error is not tied to a report, so the failure of one case could otherwise
        // still be set when the next one starts.
        ClearCurrentError();
        Bytes bytes = forged(c.outerVersion, c.countsVersion, c.counts, c.olap, c.withEnd);
        uint32_t status = 0;
        std::unique_ptr<RDFieldManager> read = load(bytes, status);
        EXPECT_EQ(status, c.status);
        if (!read)
            continue;
        EXPECT_EQ(read->getSortPromptingVarFields(), 3);
        // Holds for the short counts record as well: a missing custom function count is taken as
        // zero.
        EXPECT_EQ(read->getNFields(RDFieldDefinition::CustomFunctionKind), 0);
        EXPECT_EQ(specialKinds(*read), kNewReportSpecialKinds);
    }
}

TEST_F(FieldManagerRecordsTest, KindsWithoutRecordsAreRefusedBeforeAnythingIsWritten)
{
    struct Case {
        const char* what;
        // A fatal assertion inside such a function leaves only that function, not the test. The
        // ASSERT on holdsFieldsWithoutRecords() after the call stops the test if the field was not
        // added.
        std::function<void(TestReport&)> add;
    };
    const Case cases[] = {
        {"an OLAP dimension without a cube list",
            [](TestReport& report) {
                // The missing cube list is what this case is about, so it is cleared before the
                // dimension is added.
                report.fields->setOlapCubeIndex(nullptr);
                ASSERT_TRUE(
                    report.fields->addField(new KindOnlyField(report.fields, RDFieldDefinition::OlapDimensionKind)));
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearCurrentError();
        TestReport report;
        // An ordinary formula that does have a record. Without it, empty output could simply mean
        // that there was nothing to write.
        report.addFormula(u"Kept", u"1");
        c.add(report);
        ASSERT_TRUE(report.fields->holdsFieldsWithoutRecords());
        uint32_t status = 0;
        Bytes bytes = store(*report.fields, status);
        EXPECT_EQ(status, Status::NotSupported);
        EXPECT_TRUE(bytes.empty());
        // The definition has to give the same answer as its manager, so that a caller can ask at
        // report level before storing.
        EXPECT_TRUE(report.definition->holdsFieldsWithoutRecords());
    }
}

TEST_F(FieldManagerRecordsTest, RunningTotalsSQLExpressionsAndCustomFunctionsTravelWithTheManager)
{
    RDFieldManager& fields = *m_report.fields;
    // A manager read back always holds every special variable.
    ASSERT_EQ(fields.initSpecialVarFields(), Status::Ok);
    RDFormulaFieldDefinition* amount = m_report.addFormula(u"Amount", u"12");
    RDFormulaFieldDefinition* bigOrder = m_report.addFormula(u"BigOrder", u"{@Amount} > 10");
    auto* always = new RDRTotalConditionRef(RDRTotalConditionRef::NoCondition, nullptr, nullptr, nullptr);
    auto* onFormula = new RDRTotalConditionRef(RDRTotalConditionRef::OnFormula, nullptr, nullptr, bigOrder);
    always->activate();
    onFormula->activate();
    // The first condition decides when the total is evaluated and the second when it is reset. The
    // checks after loading rely on this order: OnFormula for evaluating, NoCondition for
    // resetting.
    ASSERT_TRUE(fields.addField(
        new RDRunningTotalFieldDefinition(&fields, amount, 0, nullptr, 0, u"Balance", onFormula, always, 0)));
    auto* margin = new RDSQLExpressionFieldDefinition(&fields, u"Margin");
    ASSERT_TRUE(fields.addField(margin));
    margin->setText(u"Price - Cost");
    RDCustomFunctionFieldDefinition* twice = nullptr;
    ASSERT_EQ(fields.createCustomFunctionField(u"Twice", twice), Status::Ok);
    twice->setFormulaText(u"Function (x As Number) x * 2", 1);
    // The properties are changed in a local copy, which takes effect only once it is handed back
    // with setProperties().
    CustomFunctionProperties properties = twice->getProperties();
    properties.category = u"Math";
    twice->setProperties(properties);
    // A precondition for the store: a manager holding a field without a record is refused with
    // NotSupported and writes nothing.
    ASSERT_FALSE(fields.holdsFieldsWithoutRecords());
    Bytes bytes = store(fields);

    uint32_t status = 0;
    std::unique_ptr<RDFieldManager> read = load(bytes, status);
    ASSERT_EQ(status, Status::Ok);
    // Comes before the running total's summarized field and conditions are looked at, since those
    // lead to other fields of the manager.
    ASSERT_EQ(read->finishLoading(), Status::Ok);
    ASSERT_EQ(read->getNFields(RDFieldDefinition::RunningTotalKind), 1);
    auto* balance = static_cast<RDRunningTotalFieldDefinition*>(read->getField(RDFieldDefinition::RunningTotalKind, 0));
    // The formula name puts a mark for the kind before the plain name: # for a running total, @
    // for a formula and % for an SQL expression. The custom function below is compared by its
    // plain name.
    EXPECT_EQ(balance->getFormulaName(), CString(u"#Balance"));
    ASSERT_NE(balance->getSummarizedField(), nullptr);
    EXPECT_EQ(balance->getSummarizedField()->getFormulaName(), CString(u"@Amount"));
    EXPECT_EQ(balance->getSummarizedField()->getFieldManager(), read.get());
    ASSERT_NE(balance->getEvaluateCondition(), nullptr);
    EXPECT_EQ(balance->getEvaluateCondition()->getConditionKind(), RDRTotalConditionRef::OnFormula);
    ASSERT_NE(balance->getEvaluateCondition()->getFormula(), nullptr);
    EXPECT_EQ(balance->getEvaluateCondition()->getFormula()->getFormulaText(), CString(u"{@Amount} > 10"));
    EXPECT_EQ(balance->getResetCondition()->getConditionKind(), RDRTotalConditionRef::NoCondition);

    ASSERT_EQ(read->getNFields(RDFieldDefinition::SQLExpressionKind), 1);
    auto* expression = static_cast<RDSQLExpressionFieldDefinition*>(read->getField(RDFieldDefinition::SQLExpressionKind, 0));
    EXPECT_EQ(expression->getFormulaName(), CString(u"%Margin"));
    EXPECT_EQ(expression->getText(), CString(u"Price - Cost"));

    ASSERT_EQ(read->getNFields(RDFieldDefinition::CustomFunctionKind), 1);
    auto* function = static_cast<RDCustomFunctionFieldDefinition*>(read->getField(RDFieldDefinition::CustomFunctionKind, 0));
    EXPECT_EQ(function->getName(), CString(u"Twice"));
    EXPECT_EQ(function->getFormulaText(), CString(u"Function (x As Number) x * 2"));
    EXPECT_EQ(function->getSyntax(), 1u);
    EXPECT_EQ(function->getProperties().category, CString(u"Math"));
    EXPECT_EQ(store(*read), bytes);
}

TEST_F(FieldManagerRecordsTest, ADatabaseFieldWithoutUseOrHoldIsLeftOut)
{
    // Nothing refers to this field and no use is added, so the store may drop it.
    auto* unused = new RDDatabaseFieldDefinition(m_report.fields, u"Orders", u"Id", 6);
    ASSERT_TRUE(m_report.fields->addField(unused));
    m_report.addFormula(u"Kept", u"1");
    // Leaving a field out is not the same as refusing it: the unused field does not count as one
    // without a record, and the store still succeeds.
    EXPECT_FALSE(m_report.fields->holdsFieldsWithoutRecords());
    uint32_t status = 0;
    std::unique_ptr<RDFieldManager> read = load(store(*m_report.fields), status);
    ASSERT_EQ(status, Status::Ok);
    EXPECT_EQ(read->getNFields(RDFieldDefinition::DatabaseKind), 0);
    ASSERT_EQ(read->getNFormulaFields(false), 1);
    EXPECT_EQ(read->getFormulaField(0, false)->getName(), CString(u"Kept"));
}

TEST_F(FieldManagerRecordsTest, DamagedRecordsGiveAStatus)
{
    RDFieldManager& fields = *m_report.fields;
    RDSpecialVarFieldDefinition* special = nullptr;
    ASSERT_EQ(fields.getSpecialField(RDSpecialVarFieldDefinition::PageNumber, special), Status::Ok);
    RDGroupNameFieldDefinition* name = nullptr;
    ASSERT_EQ(fields.getGroupNameField(0, 1, name), Status::Ok);
    RDFormulaFieldDefinition* first = m_report.addFormula(u"First", u"{@Second}");
    RDFormulaFieldDefinition* second = m_report.addFormula(u"Second", u"2");
    auto* parameter = new RDPromptingVarFieldDefinition(&fields, u"Region", 7, RDFieldDefinition::StringType);
    ASSERT_TRUE(fields.addField(parameter));
    RDPromptingVarFieldDefinition::Value value;
    value.isNull = false;
    value.text = u"East";
    parameter->addDefaultValue(value, u"Eastern");
    // Refers to the second formula by name, while the list below refers by pointer, so the damaged
    // streams contain both ways of pointing at another field.
    parameter->setBrowseFieldName(u"@Second");
    CSObjectArray list;
    ASSERT_TRUE(list.add(second));
    ASSERT_TRUE(list.add(parameter));
    ASSERT_TRUE(first->setReferencedFields(list));
    list.setSize(0);
    const Bytes whole = store(fields);
    // Every prefix lacks at least the end record.
    for (size_t size = 0; size < whole.size(); ++size) {
        ClearCurrentError();
        uint32_t status = 0;
        // Sizes run from 0, the empty stream, to one byte less than the whole, so the complete
        // stream is never among them.
        const Bytes prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        std::unique_ptr<RDFieldManager> read = load(prefix, status);
        EXPECT_NE(status, Status::Ok) << size;
    }
    // Forged bytes over the whole stream: a status or a manager, never a
    // crash.
    for (size_t position = 0; position < whole.size(); ++position) {
        for (uint8_t value : {uint8_t{0x00}, uint8_t{0xFF}}) {
            ClearCurrentError();
            Bytes damaged = whole;
            // The byte is replaced, not flipped. Where it already had the value, the copy equals
            // the whole stream and loads normally, which is why no particular status is expected.
            // A stream of 100 bytes would be loaded 200 times.
            damaged[position] = value;
            uint32_t status = 0;
            // The manager is destroyed at the end of each pass, so taking down one built from
            // damaged records is exercised too.
            std::unique_ptr<RDFieldManager> read = load(damaged, status);
            if (read) {
                EXPECT_EQ(read->getReportDefinition(), m_reading.definition);
            }
        }
    }
}

} // namespace
