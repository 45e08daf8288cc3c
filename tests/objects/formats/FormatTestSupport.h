#pragma once
// What the format tests share: a report with a field manager, formula
// services whose evaluation the test scripts, a data context, condition
// formulas of the report, and record round trips through the archive.
#include "fields/formulas/ConditionFormulas.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "tests/report/FormulaServicesDouble.h"
#include "tests/report/ReportTestSupport.h"

#include <functional>
#include <string>

namespace objectstest {

using reporttest::ArchiveKind;
using reporttest::Bytes;

inline std::u16string text(const CString& value)
{
    return std::u16string(static_cast<const char16_t*>(value));
}

class FormatTest : public reporttest::ReportTest {
protected:
    // A new condition formula of the report for internal id `id` with
    // `formulaText`. The use it is made with stays with the fixture until
    // releaseCreationUses or the end of the test, so that the formats the
    // test gives it to hold their own.
    RDFormulaFieldDefinition* conditionFormula(const char16_t* formulaText, int32_t id, uint32_t valueKind = 22)
    {
        RDFormulaFieldDefinition* formula = nullptr;
        EXPECT_EQ(CreateConditionFormulaField(m_report.fields, CString(formulaText), valueKind, id, nullptr, formula),
            Status::Ok);
        m_created.push_back(formula);
        return formula;
    }

    // Drops the uses the formulas were made with, once formats hold them.
    void releaseCreationUses()
    {
        for (RDFormulaFieldDefinition* formula : m_created)
            formula->releaseUse();
        m_created.clear();
    }

    // `store` writes into a record archive of the report, followed by a
    // sentinel record; `read` then reads the bytes back and must stop
    // right before the sentinel.
    void roundTrip(ArchiveKind kind, const std::function<uint32_t(CSRecordArchive&)>& store,
        const std::function<uint32_t(CSRecordArchive&)>& read, uint32_t expected = 0)
    {
        Bytes bytes = reporttest::writeRecords(kind, &m_report, [&](CSRecordArchive& archive) {
            uint32_t status = store(archive);
            return status ? status : reporttest::writeSentinel(archive);
        });
        auto reader = reporttest::readerOf(kind, &m_report, bytes);
        ASSERT_EQ(read(*reader), expected);
        if (expected == 0)
            reporttest::expectSentinel(*reader);
    }

    void TearDown() override
    {
        releaseCreationUses();
        reporttest::ReportTest::TearDown();
    }

    reporttest::TestReport m_report;
    reporttest::FormulaServicesDouble m_services;
    reporttest::TestDataContext m_context;

private:
    std::vector<RDFormulaFieldDefinition*> m_created;
};

} // namespace objectstest
