#pragma once
// What the report state tests share: a report with its default area pairs,
// database fields, formulas in use whose evaluation time, value and
// references a test sets, field objects that show a field, and the report
// state of the report.
#include "data/state/DSReportState.h"
#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "report/fields/RDFieldReferenceVisitor.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "tests/report/ReportTestSupport.h"

#include <initializer_list>
#include <memory>
#include <vector>

namespace statetest {

using reporttest::Bytes;

// A report object that shows a field, as a field object does, without the
// formats a real one needs; it may have a format formula, which the
// formula walk meets and the field references do not.
class ShownFieldObject : public RDReportObject {
public:
    ShownFieldObject(RDSection* section, RDFieldDefinition* field) : RDReportObject(section), m_field(field) {}

    bool isFieldObject() const override { return true; }
    RDFieldDefinition* getFieldDefinition() const override { return m_field; }
    void collectFormulaFields(RDFieldReferenceVisitor& visitor, bool printTimeFormulasOnly, bool passOn,
        bool includeFormatFormulas) const override
    {
        RDReportObject::collectFormulaFields(visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
        VisitFieldDefinition(m_formatFormula, visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
        VisitFieldDefinition(m_field, visitor, printTimeFormulasOnly, passOn, includeFormatFormulas);
    }
    void setFormatFormula(RDFieldDefinition* formula) { m_formatFormula = formula; }

private:
    RDFieldDefinition* m_field;
    RDFieldDefinition* m_formatFormula = nullptr;
};

// A compiled program of the form a formula item copies: its first word is
// a length n, n + 7 bytes in all.
inline std::unique_ptr<std::vector<uint8_t>> programOf(uint8_t tag)
{
    return std::make_unique<std::vector<uint8_t>>(std::vector<uint8_t>{0, 0, 0, 1, tag, 1, 2, 3});
}

class ReportStateTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
        m_amount = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        m_region = m_report.addDatabaseField(u"Orders", u"Region", RDFieldDefinition::StringType);
        m_state = std::make_unique<DSReportState>(m_report.definition);
    }

    void TearDown() override
    {
        m_state.reset();
        ReportTest::TearDown();
    }

    // A formula in use of use kind `useKind`, evaluated at `time` (0 before
    // reading, 1 while reading, 2 while printing), with a value of
    // `valueType` that takes `width` bytes and a program of its own.
    RDFormulaFieldDefinition* formula(const CString& name, int32_t time,
        int32_t valueType = RDFieldDefinition::NumberType, uint32_t width = 8,
        uint32_t useKind = RDFieldDefinition::ReportFormula)
    {
        RDFormulaFieldDefinition* made = nullptr;
        EXPECT_EQ(m_report.fields->createFormulaField(name, made, useKind), Status::Ok);
        made->setFormulaText(u"1", 0);
        made->addUse();
        made->setUsesRecordData(time == 1 ? 1 : 0);
        made->setUsesPrintTimeData(time == 2 ? 1 : 0);
        made->setUsesSummaries(0);
        made->setUsesRunningTotals(0);
        made->sharedOrGlobalVariableAssigned = 0;
        made->referencesSharedVariable = 0;
        made->referencesGlobalVariable = 0;
        made->compilerFlagB = 0;
        made->setValueType(valueType);
        made->setValueLength(width);
        made->setCode(programOf(static_cast<uint8_t>(++m_programs)));
        EXPECT_EQ(made->getEvaluationTime(), time);
        return made;
    }

    // `formula` refers to `fields`, in that order.
    static void refer(RDFormulaFieldDefinition* formula, std::initializer_list<RDFieldDefinition*> fields)
    {
        CSObjectArray list;
        for (RDFieldDefinition* field : fields)
            EXPECT_TRUE(list.add(field));
        EXPECT_TRUE(formula->setReferencedFields(list));
    }

    // A new group placed last, sorting in `direction`.
    RDGroupAreaPair* addGroup(int32_t direction = RDGroupOptions::Ascending)
    {
        auto* group = new RDGroupAreaPair(static_cast<uint16_t>(m_report.definition->getNGroups()),
            m_report.definition);
        EXPECT_TRUE(m_report.definition->insertGroupAreaPair(group));
        RDGroupOptions options(m_amount, 0, direction);
        group->setGroupOptions(options);
        return group;
    }

    RDSection* detail() const { return m_report.definition->getSection(RDAreaPairCode::DetailKind, 0, 0, true); }

    // A field object of `field` in `section` (the detail section when none).
    ShownFieldObject* show(RDFieldDefinition* field, RDSection* section = nullptr)
    {
        RDSection* target = section ? section : detail();
        auto* object = new ShownFieldObject(target, field);
        target->addObject(object);
        return object;
    }

    // A summary of `field` in use, on `pair`.
    RDSummaryFieldDefinition* addSummary(RDFieldDefinition* field, RDAreaPair* pair)
    {
        auto* summary = new RDSummaryFieldDefinition(m_report.fields, u"s", field, pair);
        summary->setKey(0, nullptr, 0, -1, 0);
        EXPECT_TRUE(m_report.fields->addField(summary));
        summary->addUse();
        return summary;
    }

    RDSpecialVarFieldDefinition* specialField(uint32_t kind)
    {
        RDSpecialVarFieldDefinition* field = nullptr;
        EXPECT_EQ(m_report.fields->getSpecialField(kind, field), Status::Ok);
        return field;
    }

    // The field numbers, respectively record offsets, of a formula list.
    static std::vector<uint32_t> numbersOf(const DSFormulaFieldOffsets& list)
    {
        std::vector<uint32_t> numbers;
        for (int32_t i = 0; i < list.getSize(); ++i)
            numbers.push_back(list.item(i)->getFieldNumber());
        return numbers;
    }
    static std::vector<uint32_t> offsetsOf(const DSFormulaFieldOffsets& list)
    {
        std::vector<uint32_t> offsets;
        for (int32_t i = 0; i < list.getSize(); ++i)
            offsets.push_back(list.item(i)->getRecordOffset());
        return offsets;
    }
    // The definitions of a formula list, in its order.
    static std::vector<const RDFieldDefinition*> definitionsOf(const DSFormulaFieldOffsets& list)
    {
        std::vector<const RDFieldDefinition*> definitions;
        for (int32_t i = 0; i < list.getSize(); ++i)
            definitions.push_back(list.item(i)->getFieldDefinition());
        return definitions;
    }

    reporttest::TestReport m_report;
    RDFieldDefinition* m_amount = nullptr;
    RDFieldDefinition* m_region = nullptr;
    std::unique_ptr<DSReportState> m_state;
    int32_t m_programs = 0;
};

} // namespace statetest
