// Whether the report's links join two tables in more than one way, on a
// table of link graphs: no link, one path, two paths, cycles beside and on
// the way, repeated links, and a walk too long to finish.
#include "database/interface/DBDataInterface.h"

#include "database/engine/DatabaseStatusCodes.h"
#include "database/tables/DBDatabaseTable.h"
#include "foundation/errors/StatusCodes.h"
#include "tests/database/MemoryEngineFixture.h"
#include "tests/support/memoryengine/MemoryField.h"
#include "tests/support/memoryengine/MemoryLink.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Names tables by letter and links them by letter, so that a graph can be written down as pairs.
// The letter's distance from A is the index both in m_keys and among the report's tables.
class LinkPaths : public MemoryEngineFixture {
protected:
    void SetUp() override
    {
        MemoryEngineFixture::SetUp();
        startReport();
    }
    // A new report without tables, on a new connection.
    void startReport()
    {
        m_report.reset();
        // The keys belong to tables of the former report; left here, they would shift the letters
        // of the new one.
        m_keys.clear();
        DBDataInterface* made = nullptr;
        ASSERT_EQ(DBDataInterface::createDataInterface(nullptr, made), Status::Ok);
        // createDataInterface hands over a raw pointer that the caller owns, so it goes into the
        // unique_ptr at once.
        m_report.reset(made);
        m_connection = makeConnection();
    }
    void TearDown() override
    {
        // The report refers to tables of the memory engine and therefore goes before the base
        // fixture takes the engine down.
        m_report.reset();
        MemoryEngineFixture::TearDown();
    }
    // Tables named A, B, C ... each with one field.
    void addTables(int32_t count)
    {
        for (int32_t index = 0; index < count; ++index) {
            const std::u16string name(1, static_cast<char16_t>(u'A' + index));
            MemoryTable* table = m_connection->addTableNamed(name);
            // One key per table, pushed in the order the tables are added: C is number 2 in both
            // lists.
            m_keys.push_back(table->addField(u"Id", 4, 4));
            ASSERT_EQ(m_report->addTable(table), 0u);
        }
    }
    void link(char from, char to)
    {
        // adopt takes over the reference that create returns instead of adding one, so the link is
        // released when this function ends unless the report holds it.
        auto made = ComPtr<MemoryLink>::adopt(MemoryLink::create());
        made->setFromField(static_cast<IQEField*>(m_keys[static_cast<size_t>(from - 'A')]));
        made->setToField(static_cast<IQEField*>(m_keys[static_cast<size_t>(to - 'A')]));
        ASSERT_EQ(m_report->addLink(made.get()), 0u);
    }
    // The table must have been added before, since the pointer is dereferenced without a check.
    const DBDatabaseTable& table(char name) const
    {
        return *m_report->getTables().getTable(static_cast<int32_t>(name - 'A'));
    }

    std::unique_ptr<DBDataInterface> m_report;
    MemoryConnection* m_connection = nullptr;
    std::vector<MemoryField*> m_keys;
};

TEST_F(LinkPaths, ATableOfLinkGraphs)
{
    struct Graph {
        const char* why;
        std::vector<std::pair<char, char>> links;
        char first;
        char second;
        bool several;
    };
    // Links count in both directions, a path visits no table twice, and repeated links between two
    // tables count as one. With a cycle on the way, A reaches D as A-B-D and as A-B-C-D; with the
    // cycle beyond B, the walk from A has already ended there.
    const Graph graphs[] = {
        {"no link at all", {}, 'A', 'B', false},
        {"one chain", {{'A', 'B'}, {'B', 'C'}, {'C', 'D'}}, 'A', 'D', false},
        {"two ways round a square", {{'A', 'B'}, {'B', 'D'}, {'A', 'C'}, {'C', 'D'}}, 'A', 'D', true},
        {"the links of a square taken either way", {{'B', 'A'}, {'D', 'B'}, {'C', 'A'}, {'D', 'C'}}, 'D', 'A', true},
        {"a cycle beyond the second table", {{'A', 'B'}, {'B', 'C'}, {'C', 'D'}, {'D', 'B'}}, 'A', 'B', false},
        {"a cycle on the way", {{'A', 'B'}, {'B', 'C'}, {'C', 'D'}, {'D', 'B'}}, 'A', 'D', true},
        {"a triangle", {{'A', 'B'}, {'B', 'C'}, {'C', 'A'}}, 'A', 'B', true},
        {"two links between the same tables", {{'A', 'B'}, {'B', 'A'}, {'A', 'B'}}, 'A', 'B', false},
        {"tables not joined", {{'A', 'B'}, {'C', 'D'}}, 'A', 'D', false},
        {"one table with itself", {{'A', 'B'}, {'B', 'A'}}, 'A', 'A', false},
    };
    for (const Graph& graph : graphs) {
        // Each graph gets a new report, or the links of the one before would add paths to it.
        startReport();
        addTables(5);
        for (const auto& [from, to] : graph.links)
            link(from, to);
        // Starts as the opposite of the expected answer, so a call that leaves it untouched fails.
        bool several = !graph.several;
        EXPECT_EQ(m_report->hasSeveralLinkPaths(table(graph.first), table(graph.second), several), 0u) << graph.why;
        EXPECT_EQ(several, graph.several) << graph.why;
    }
}

TEST_F(LinkPaths, AWalkTooLongToFinishCountsAsSeveral)
{
    // Eleven tables all linked to each other, and a twelfth apart: the way
    // to it is searched for over millions of paths.
    addTables(12);
    // Links each pair of the eleven once, 11 * 10 / 2 = 55 links. Almost ten million paths without
    // a repeated table start at A.
    for (char from = 'A'; from <= 'K'; ++from)
        for (char to = static_cast<char>(from + 1); to <= 'K'; ++to)
            link(from, to);
    bool several = false;
    ASSERT_EQ(m_report->hasSeveralLinkPaths(table('A'), table('L'), several), 0u);
    // No link leads to L, so a finished search would say false. The search gives up instead and
    // answers true, still with a status of success.
    EXPECT_TRUE(several);
}

TEST_F(LinkPaths, ATableOutsideTheReportIsNotFound)
{
    addTables(2);
    link('A', 'B');
    MemoryTable* elsewhere = m_connection->addTableNamed(u"Elsewhere");
    // Wrapping the table with this report as its owner does not add it to the report.
    const DBDatabaseTable outside(m_report.get(), elsewhere);
    // Starts as true to show that the answer is set to false even when the call fails.
    bool several = true;
    EXPECT_EQ(m_report->hasSeveralLinkPaths(table('A'), outside, several), Status::TableNotFound);
    EXPECT_FALSE(several);
}

} // namespace
