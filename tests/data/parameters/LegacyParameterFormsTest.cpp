// The parameter classes in the older archive: a report's sets with their
// documents' parameters and drill-down written and read back, the older
// parameter form of one value, and the versions and kinds refused.
#include "tests/data/parameters/ParameterSetTestSupport.h"

using namespace paramtest;

namespace {

// The loaders are registered through static calls, so what one test installs would outlive it.
// SetUp installs them before a test reads sets back, and TearDown clears both again.
class LegacyParameterForms : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Error state left by earlier work would mix with the root cause codes read further down,
        // so each test starts from none.
        ClearCurrentError();
        DSReportParameters::installLoaders();
    }
    void TearDown() override { ReportParameterSet::setLoaders(nullptr, nullptr); }
    TestModule m_module;
};

// Fills a main set and a sub-document set, stores both, reads them into a new object and compares
// it with the one stored. Fields 1300 and 1301 belong to the main report and 1302 to its
// subreport, so the ids have to be resolved against the right document.
TEST_F(LegacyParameterForms, ASetOfEveryDocumentReadsBackEqual)
{
    Report report(1);
    Field* amount = report.parameter(nullptr, u"Amount", 1300, 6, Field::DiscreteKind, true);
    Field* region = report.parameter(nullptr, u"Region", 1301, 11);
    Field* zone = report.parameter(report.subs[0], u"Zone", 1302);
    DSReportParameters sets(report.main);
    GroupPath path;
    path.setCount(2);
    path.setEntry(1, 17);
    path.setEntry(2, 18);
    const Value north = text(u"North");
    // The drill-down carries one condition, Region equal to North, and a group path of two
    // entries. The second condition's field and value are null.
    auto* main = new DSDataSourceParameters(report.main,
        new DSDrillDownParameters(3, 4, 5, region, &north, nullptr, nullptr, path, 6));
    // Amount allows multiple values, so it takes 100 and then 200; the count of 2 read back shows
    // that neither replaced the other. Values given to addParameter are not deleted here.
    auto* amounts = new DSPromptingVarValue(amount);
    const Value one = number(100);
    const Value two = number(200);
    ASSERT_EQ(amounts->addValue(&one), Status::Ok);
    ASSERT_EQ(amounts->addValue(&two), Status::Ok);
    ASSERT_TRUE(main->addParameter(amounts));
    auto* name = new DSPromptingVarValue(region);
    ASSERT_EQ(name->setValue(&north), Status::Ok);
    ASSERT_TRUE(main->addParameter(name));
    ASSERT_EQ(sets.replaceDataSourceParameters(*main), Status::Ok);
    // The set is deleted while sets is still stored and compared below, so the test relies on
    // replaceDataSourceParameters having kept nothing that points into it.
    delete main;
    DSDataSourceParameters sub(report.subs[0], nullptr);
    auto* zones = new DSPromptingVarValue(zone);
    // A null value is still a value: after the round trip hasValue must be true for field 1302.
    ASSERT_EQ(zones->setValue(nullptr), Status::Ok);
    ASSERT_TRUE(sub.addParameter(zones));
    ASSERT_EQ(sets.replaceDataSourceParameters(sub), Status::Ok);
    // Set through getSet after both replacements, so that it reaches the sets that are stored and
    // not the local ones they came from.
    for (int32_t index = 0; index < sets.getNumberOfSets(); ++index)
        sets.getSet(index)->setFormulaStateComparison(1);

    LegacyArchiveBytes bytes(report.main, [&](CSArchive& archive) { return sets.storeLegacy(archive); });
    ReportParameterSet* loaded = nullptr;
    ASSERT_EQ(bytes.read([&](CSArchive& archive) { return ReportParameterSet::loadLegacy(archive, loaded); }),
        Status::Ok);
    ASSERT_NE(loaded, nullptr);
    auto* read = dynamic_cast<DSReportParameters*>(loaded);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getId(), sets.getId());
    EXPECT_TRUE(read->isEqualTo(&sets));
    const DSDataSourceParameters* readMain = read->find(report.main);
    ASSERT_NE(readMain, nullptr);
    EXPECT_EQ(readMain->findParameter(1300)->getNumberOfValues(), 2);
    ASSERT_NE(readMain->getDrillDownParameters(), nullptr);
    EXPECT_TRUE(readMain->getDrillDownParameters()->matches(sets.find(report.main)->getDrillDownParameters()));
    // The field is compared by pointer, since loading against the same document must find the
    // existing definition again; the condition's value is compared by content.
    EXPECT_EQ(readMain->getDrillDownParameters()->getConditionField(0), region);
    EXPECT_EQ(*readMain->getDrillDownParameters()->getConditionValue(0), north);
    ASSERT_NE(read->find(report.subs[0]), nullptr);
    EXPECT_TRUE(read->find(report.subs[0])->findParameter(1302)->hasValue());
    // read and loaded point to the same object, so it is deleted once.
    delete loaded;
}

TEST_F(LegacyParameterForms, TheOlderParameterFormHoldsOneValue)
{
    Report report;
    report.parameter(nullptr, u"Span", 1300, 6, Field::RangeKind);
    // The words are the version 0x0500, the field id 1300 and the type 6, followed directly by one
    // value with no count before it. Each write waits for a zero status, so the first failure is
    // the one returned.
    LegacyArchiveBytes bytes(report.main, [](CSArchive& archive) {
        uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(0x0500));
        if (status == 0)
            status = archive.writeWordSafe(static_cast<uint16_t>(1300));
        if (status == 0)
            status = archive.writeWordSafe(static_cast<uint16_t>(6));
        return status ? status : RDPromptingVarFieldDefinition::writeValueLegacy(archive, 6, number(700));
    });
    DSPromptingVarValue read;
    ASSERT_EQ(bytes.read([&](CSArchive& archive) { return read.loadLegacy(archive, fieldsOf(report.main)); }),
        Status::Ok);
    EXPECT_TRUE(read.hasValue());
    const Value* start = nullptr;
    const Value* end = nullptr;
    uint8_t flags = 0;
    // The field is of range kind, so the single 700 has to come back through getNthRange and not
    // as a discrete value.
    ASSERT_TRUE(read.getNthRange(0, start, end, flags)) << "a range parameter holds it as [value, value]";
    EXPECT_EQ(start->number, 700);
    EXPECT_EQ(flags, 3);
}

TEST_F(LegacyParameterForms, VersionsKindsAndFieldsNotKnownAreRefused)
{
    Report report;
    report.parameter(nullptr, u"Amount", 1300);
    // A cause of 0 means that the root cause is not compared for that case.
    struct Case {
        const char* what;
        std::function<uint32_t(CSArchive&)> write;
        std::function<uint32_t(CSArchive&)> read;
        uint32_t status;
        uint32_t cause;
    };
    // Both objects are captured by reference in the table's readers and shared by the cases, so
    // they must be declared before it and outlive the loop.
    DSPromptingVarValue parameter;
    DSReportParameters sets;
    // Makes a writer that puts the words out in order and stops at the first failure. The list is
    // captured by value because the parameter is gone when the writer runs.
    const auto words = [](std::vector<uint16_t> values) {
        return [values](CSArchive& archive) {
            for (const uint16_t value : values) {
                if (const uint32_t status = archive.writeWordSafe(value))
                    return status;
            }
            return Status::Ok;
        };
    };
    // Neighbouring cases differ in few words, so each isolates one refusal. The report holds field
    // 1300, so 1999 cannot be found. The two set cases differ first in their sixth word, 2 against
    // 1, and end in the same status with different causes. The cut archive stops after two words,
    // in the middle of what the sets expect.
    const Case cases[] = {
        {"a newer parameter", words({0x0502, 1300, 6}),
            [&](CSArchive& archive) { return parameter.loadLegacy(archive, fieldsOf(report.main)); },
            DSPromptingVarValue::LegacyFailed, Status::BadVersion},
        {"a parameter of a field the report lacks", words({0x0501, 1999, 6, 0, 0, 0}),
            [&](CSArchive& archive) { return parameter.loadLegacy(archive, fieldsOf(report.main)); },
            DSPromptingVarValue::LegacyFailed, Status::BadVersion},
        {"report parameters of another version", words({0x0501, 1, 1, 0}),
            [&](CSArchive& archive) { return sets.loadLegacy(archive); }, DSReportParameters::ReportParametersFailed,
            Status::BadVersion},
        {"a set of another kind", words({0x0500, 1, 1, 1, 0, 2}),
            [&](CSArchive& archive) { return sets.loadLegacy(archive); }, DSDataSourceParameters::SetFailed,
            Status::MemoryFull},
        {"a set of a sub-document that is not there", words({0x0500, 1, 1, 1, 0, 1, 0x0650, 0, 0, 0}),
            [&](CSArchive& archive) { return sets.loadLegacy(archive); }, DSDataSourceParameters::SetFailed,
            Status::BadVersion},
        {"a cut archive", words({0x0500, 1}), [&](CSArchive& archive) { return sets.loadLegacy(archive); },
            DSReportParameters::ReportParametersFailed, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Cleared for each case, so that the root cause compared below comes from this read and
        // not from the case before.
        ClearCurrentError();
        LegacyArchiveBytes bytes(report.main, test.write);
        EXPECT_EQ(bytes.read(test.read), test.status);
        if (test.cause) {
            EXPECT_EQ(GetRootCauseCode(GetCurrentError()), test.cause);
        }
    }
    ClearCurrentError();
}

} // namespace
