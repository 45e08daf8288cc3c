// The index of a special field in the constant record: the field number of
// its special-variable item, none without a state or an item.
#include "data/state/DSSpecialFieldOffset.h"
#include "data/state/ReportStateStatus.h"
#include "data/values/DataValueTypes.h"
#include "tests/data/state/ReportStateTestSupport.h"

using namespace statetest;

namespace {

class SpecialFieldOffsetTest : public ReportStateTest {};

TEST_F(SpecialFieldOffsetTest, ASpecialFieldIsFoundAtItsItemsFieldNumber)
{
    m_state->counts().constantDatabaseFields = 3;
    ASSERT_EQ(m_state->rebuildSpecialVariables(), Status::Ok);
    for (int32_t i = 0; i < m_state->getSpecialVariables().getSize(); ++i) {
        const DSSpecialVarFieldOffsetItem* item = m_state->getSpecialVariableItem(i);
        uint16_t index = 0;
        ASSERT_EQ(GetSpecialFieldOffset(m_state.get(), item->getFieldDefinition(), index), Status::Ok);
        // After the constant database fields' bits, rounded up to 8.
        EXPECT_EQ(index, 8 + i);
    }
}

TEST_F(SpecialFieldOffsetTest, WithoutAStateOrAnItemThereIsNoIndex)
{
    ASSERT_EQ(m_state->rebuildSpecialVariables(), Status::Ok);
    const RDFieldDefinition* field = m_state->getSpecialVariableItem(0)->getFieldDefinition();
    uint16_t index = 7;
    EXPECT_EQ(GetSpecialFieldOffset(nullptr, field, index), Status::NotSupported);
    EXPECT_EQ(index, 0);
    RDFieldDefinition* other = m_report.addDatabaseField(u"Orders", u"Amount", DSValueType::Number);
    EXPECT_EQ(GetSpecialFieldOffset(m_state.get(), other, index), ReportStateStatus::SpecialVariableMissing);
    EXPECT_EQ(GetSpecialFieldOffset(m_state.get(), nullptr, index), ReportStateStatus::SpecialVariableMissing);
}

} // namespace
