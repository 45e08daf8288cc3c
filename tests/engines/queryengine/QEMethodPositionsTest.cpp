/*
 * Compares a table of interface method positions with the virtual tables the compiler lays out,
 * and checks that the table does not contradict itself. Both rest on the slot reading, which the
 * last test checks on known methods.
 */
#include "engines/queryengine/QEMethodPositions.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

namespace {

TEST(QEMethodPositionsTest, EachNamedMethodSitsAtItsPositionInTheCompiledTable)
{
    for (const QEMethodPosition& entry : QEMethodPositions) {
        // An entry without a slot function has nothing to compare and is passed over.
        if (entry.slot) {
            EXPECT_EQ(entry.slot(), entry.position) << entry.interfaceName << "::" << entry.methodName;
        }
    }
}

TEST(QEMethodPositionsTest, NoPositionOfAnInterfaceIsNamedTwice)
{
    // Keyed by interface and position together, since different interfaces may use the same
    // number.
    std::set<std::pair<std::string, int>> seen;
    for (const QEMethodPosition& entry : QEMethodPositions)
        EXPECT_TRUE(seen.insert({entry.interfaceName, entry.position}).second)
            << entry.interfaceName << " " << entry.position;
}

// The slot reading itself: QueryInterface, AddRef and Release open every
// table, IDispatch's four methods follow.
TEST(QEMethodPositionsTest, TheSlotsOfTheBaseMethodsAreTheirKnownPositions)
{
    EXPECT_EQ(VirtualMethodSlot<&IUnknown::QueryInterface>(), 0);
    EXPECT_EQ(VirtualMethodSlot<&IUnknown::Release>(), 2);
    EXPECT_EQ(VirtualMethodSlot<&IDispatch::GetTypeInfoCount>(), 3);
    EXPECT_EQ(VirtualMethodSlot<&IDispatch::Invoke>(), 6);
    EXPECT_EQ(VirtualMethodSlot<&IQEEngine::getConnections>(), 7);
}

} // namespace
