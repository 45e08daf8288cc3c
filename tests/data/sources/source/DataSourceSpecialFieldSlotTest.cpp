// A special field looked up at the slot where it was last found answers
// what a scan of the field list answers, whatever happened to the list or
// the field since: its use count read anew, another kind asked through the
// same slot, the list emptied and filled again.
#include "data/definition/DSReportDefinitionInterface.h"
#include "data/sources/source/DSDataSource.h"
#include "data/sources/source/DSSpecialFieldSlot.h"
#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "fields/manager/DSFieldManagerInterface.h"
#include "tests/data/state/ReportStateTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace statetest;

namespace {

using Kind = RDSpecialVarFieldDefinition;

class DataSourceSpecialFieldSlotTest : public statetest::ReportStateTest {
protected:
    void SetUp() override
    {
        statetest::ReportStateTest::SetUp();
        ASSERT_EQ(m_report.fields->getSpecialField(Kind::PageNumber, m_page), Status::Ok);
        ASSERT_EQ(m_report.fields->getSpecialField(Kind::RecordNumber, m_record), Status::Ok);
        ASSERT_EQ(m_report.fields->getSpecialField(Kind::GroupNumber, m_group), Status::Ok);
        m_view = new DSReportDefinitionInterface(m_report.definition);
        m_view->addUse();
        ASSERT_EQ(m_view->build(0, m_view->getDetailLevel(), true, true), Status::Ok);
        m_source = std::make_unique<DSDataSource>(DSDataSourceBase::KindDataSource, nullptr, nullptr);
        m_source->setDefinition(m_view);
    }
    void TearDown() override
    {
        m_source.reset();
        if (m_view)
            m_view->releaseUse();
        statetest::ReportStateTest::TearDown();
    }

    // The lookup through `slot` must give `expected`, as the scan does.
    void expectLookup(uint32_t kind, DSSpecialFieldSlot& slot, RDFieldDefinition* expected)
    {
        EXPECT_EQ(m_source->findUsedSpecialField(kind), expected) << "the scan";
        EXPECT_EQ(m_source->findUsedSpecialField(kind, slot), expected) << "the slot";
    }

    RDSpecialVarFieldDefinition* m_page = nullptr;
    RDSpecialVarFieldDefinition* m_record = nullptr;
    RDSpecialVarFieldDefinition* m_group = nullptr;
    DSReportDefinitionInterface* m_view = nullptr;
    std::unique_ptr<DSDataSource> m_source;
};

TEST_F(DataSourceSpecialFieldSlotTest, TheFieldAtItsSlotAnswersWhatTheScanFindsWhateverChangedSince)
{
    DSFieldManagerInterface* fields = m_view->getFieldManager();
    ASSERT_NE(fields, nullptr);
    ASSERT_GE(fields->getNFields(RDFieldDefinition::SpecialVarKind), 3);

    DSSpecialFieldSlot slot;
    expectLookup(Kind::RecordNumber, slot, nullptr);
    EXPECT_EQ(fields->getField(RDFieldDefinition::SpecialVarKind, slot.index), m_record)
        << "an unused field keeps its slot";

    m_record->addUse();
    expectLookup(Kind::RecordNumber, slot, m_record);
    m_record->releaseUse();
    expectLookup(Kind::RecordNumber, slot, nullptr);
    m_record->addUse();
    expectLookup(Kind::RecordNumber, slot, m_record);

    // The slot of another kind's field is not taken for this kind's.
    expectLookup(Kind::GroupNumber, slot, nullptr);
    m_group->addUse();
    expectLookup(Kind::GroupNumber, slot, m_group);
    expectLookup(Kind::RecordNumber, slot, m_record);

    // A slot past the list, and a list emptied and filled again.
    slot.index = fields->getNFields(RDFieldDefinition::SpecialVarKind);
    expectLookup(Kind::RecordNumber, slot, m_record);
    fields->clearWorkingSet();
    expectLookup(Kind::RecordNumber, slot, nullptr);
    EXPECT_EQ(slot.index, -1) << "no field, no slot";
    ASSERT_TRUE(fields->copySpecialVarsAndParameters());
    expectLookup(Kind::RecordNumber, slot, m_record);
    expectLookup(Kind::PageNumber, slot, nullptr);

    m_record->releaseUse();
    m_group->releaseUse();
}

} // namespace
