// How often an alert fired, asked of a data source with its sub-data
// sources: each of them counts its own firings, and the answer with
// recursion is the sum of all of them, the data source's own included.
#include "data/sources/source/DSDataSource.h"
#include "report/alerts/RDReportAlert.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::unique_ptr<DSDataSource> alertSumSource()
{
    return std::make_unique<DSDataSource>(DSDataSourceBase::KindDataSource, nullptr, nullptr);
}

TEST(AlertTriggerSumTest, TheCountWithRecursionAddsEverySubDataSourcesFiringsToTheOwn)
{
    TestModule module;
    RDReportAlert alert;
    RDReportAlert other;
    auto source = alertSumSource();
    auto child = alertSumSource();
    auto grandchild = alertSumSource();
    source->addChildDataSource(child.get());
    child->addChildDataSource(grandchild.get());
    const std::pair<DSDataSource*, int> firings[] = {{source.get(), 2}, {child.get(), 1}, {grandchild.get(), 3}};
    for (const auto& [fired, times] : firings)
        for (int i = 0; i < times; ++i)
            ASSERT_TRUE(fired->addTriggeredAlert(&alert));
    ASSERT_TRUE(child->addTriggeredAlert(&other));

    EXPECT_EQ(source->getAlertTriggerCount(&alert, true), 6u);
    EXPECT_EQ(source->getAlertTriggerCount(&alert, false), 2u);
    EXPECT_EQ(child->getAlertTriggerCount(&alert, true), 4u);
    EXPECT_EQ(source->getAlertTriggerCount(&other, true), 1u);
    EXPECT_EQ(source->getAlertTriggerCount(&other, false), 0u);
}

} // namespace
