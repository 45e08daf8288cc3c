#pragma once
// What the field item tests share: a report with the report area pair, two
// groups, database fields and formulas made through its field manager, and
// record archives over memory that belong to that report.
#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "fields/summaries/RDRTotalConditionRef.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "report/sections/RDAreaPair.h"
#include "tests/report/ReportTestSupport.h"

#include <functional>
#include <memory>
#include <vector>

namespace itemtest {

using reporttest::Bytes;

class FieldItemTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
        for (uint16_t index : {uint16_t(0), uint16_t(1)}) {
            auto* group = new RDGroupAreaPair(index, m_report.definition);
            ASSERT_TRUE(m_report.definition->insertGroupAreaPair(group));
        }
        m_amount = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        m_weight = m_report.addDatabaseField(u"Orders", u"Weight", RDFieldDefinition::NumberType);
        m_region = m_report.addDatabaseField(u"Orders", u"Region", RDFieldDefinition::StringType);
    }

    RDGroupAreaPair* group(int32_t index) const { return m_report.definition->getGroupAreaPair(index); }

    // A summary listed by the field manager and used once, so that the
    // holds of the items alone never delete it.
    RDSummaryFieldDefinition* addSummary(RDFieldDefinition* field, RDAreaPair* pair, int32_t operation = 0,
        RDFieldDefinition* secondField = nullptr)
    {
        auto* summary = new RDSummaryFieldDefinition(m_report.fields, u"s", field, pair);
        summary->setKey(operation, secondField, 0, -1, 0);
        EXPECT_TRUE(m_report.fields->addField(summary));
        summary->addUse();
        return summary;
    }

    // An activated condition (none for `kind` 0 without field or formula).
    RDRTotalConditionRef* condition(uint32_t kind, RDFieldDefinition* field, RDFormulaFieldDefinition* formula)
    {
        auto* made = new RDRTotalConditionRef(kind, field, nullptr, formula);
        made->activate();
        return made;
    }

    // A running total of the amount, listed by the field manager.
    RDRunningTotalFieldDefinition* addRunningTotal(RDRTotalConditionRef* evaluate, RDRTotalConditionRef* reset,
        const char16_t* name = u"Balance")
    {
        auto* total = new RDRunningTotalFieldDefinition(m_report.fields, m_amount, 0, nullptr, 0, name, evaluate,
            reset, 0);
        EXPECT_TRUE(m_report.fields->addField(total));
        return total;
    }

    RDSpecialVarFieldDefinition* specialField(uint32_t kind)
    {
        RDSpecialVarFieldDefinition* field = nullptr;
        EXPECT_EQ(m_report.fields->getSpecialField(kind, field), Status::Ok);
        return field;
    }

    // The formula in use with `code` as its compiled program (none: no
    // program).
    RDFormulaFieldDefinition* formulaWithCode(const CString& name, const CString& text,
        const std::vector<uint8_t>* code)
    {
        RDFormulaFieldDefinition* formula = m_report.addFormula(name, text);
        formula->addUse();
        setCode(formula, code);
        return formula;
    }

    static void setCode(RDFormulaFieldDefinition* formula, const std::vector<uint8_t>* code)
    {
        formula->setCode(code ? std::make_unique<std::vector<uint8_t>>(*code) : nullptr);
    }

    // The records `write` writes into an archive of the report.
    Bytes written(const std::function<uint32_t(CSRecordArchive&)>& write)
    {
        return reporttest::writeRecords(reporttest::ArchiveKind::plain, &m_report, write);
    }

    std::unique_ptr<CSRecordArchive> reader(const Bytes& bytes)
    {
        return reporttest::readerOf(reporttest::ArchiveKind::plain, &m_report, bytes);
    }

    reporttest::TestReport m_report;
    RDFieldDefinition* m_amount = nullptr;
    RDFieldDefinition* m_weight = nullptr;
    RDFieldDefinition* m_region = nullptr;
};

} // namespace itemtest
