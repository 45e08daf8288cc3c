/*
 * Checks how a help topic number becomes a help context and how that context reaches the host
 * application. showHelpTopic maps the topic and passes the result through the module, a PEApp
 * found by AfxGetApp, to the application object registered there. The last test covers the
 * reference count, which stops at zero and does not destroy the object.
 */
#include "report/olap/OlapHelpSupplier.h"

#include "foundation/module/PEApp.h"
#include "platform/mfc/app/CWinApp.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace {

// The help contexts the module hands on to its host.
class OlapHelpRecorder final : public PEApplicationObject {
public:
    int32_t getReportCount() const override { return 0; }
    uint32_t getReportPrintingProgress(int32_t, bool&, int32_t&) override { return 0; }
    // Keeps the contexts in call order, repeats included, so that a test can compare the whole
    // sequence.
    int32_t fireCommandHelp(DWORD helpContext) override
    {
        contexts.push_back(helpContext);
        return 1;
    }
    std::vector<DWORD> contexts;
};

// Several topics may share a context: 3, 15 and 27 all give 2010000010. A topic missing from the
// table, such as 0, 4 or 22, falls back to 2010000009. The loop runs past both ends of the table
// to cover this.
TEST(OlapHelpSupplier, EveryTopicOfTheTableHasItsContext)
{
    const std::map<LONG, DWORD> expected = {
        {16, 2010000000}, {17, 2010000001}, {20, 2010000002}, {1, 2010000008}, {3, 2010000010}, {15, 2010000010},
        {27, 2010000010}, {33, 2010000011}, {5, 2010000012}, {28, 2010000012}, {9, 2010000013}, {31, 2010000013},
        {32, 2010000013}, {2, 2010000014}, {30, 2010000014}, {25, 2010000015}, {23, 2010000016}, {24, 2010000017},
        {11, 2010000018}, {12, 2010000018}, {13, 2010000018}, {14, 2010000018}, {18, 2010000019}, {19, 2010000019},
        {26, 2010000020}, {29, 2010000021}, {21, 2010000022}};
    for (LONG topic = -3; topic <= 40; ++topic) {
        const auto found = expected.find(topic);
        const DWORD context = found == expected.end() ? 2010000009 : found->second;
        EXPECT_EQ(OlapHelpSupplier::mapOlapHelpTopic(topic), context) << "topic " << topic;
    }
    EXPECT_EQ(OlapHelpSupplier::mapOlapHelpTopic(0x7fffffff), 2010000009u);
}

TEST(OlapHelpSupplier, ContextsThreeToSevenAreNeverProduced)
{
    for (LONG topic = -100; topic <= 1000; ++topic) {
        const DWORD context = OlapHelpSupplier::mapOlapHelpTopic(topic);
        EXPECT_FALSE(context >= 2010000003 && context <= 2010000007) << "topic " << topic;
    }
}

TEST(OlapHelpSupplier, TopicsAreShownUnderTheirMappedContext)
{
    auto* module = dynamic_cast<PEApp*>(AfxGetApp());
    // Owns the module just when this test had to create it; one that already exists is reused and
    // left alive.
    std::unique_ptr<PEApp> own;
    if (!module) {
        own = std::make_unique<PEApp>();
        // The CWinApp constructor registers the new object as the current application, so the same
        // lookup now finds it.
        module = dynamic_cast<PEApp*>(AfxGetApp());
    }
    ASSERT_NE(module, nullptr);
    OlapHelpRecorder host;
    module->addApplication(&host);
    OlapHelpSupplier help;
    EXPECT_EQ(help.showHelpTopic(22, 5), S_OK);
    EXPECT_EQ(help.showHelpTopic(0, 0), S_OK);
    EXPECT_EQ(help.showHelpTopic(25, 0), S_OK);
    // The host lives on the stack, so it must be unregistered before the test ends, or the module
    // would keep a dangling pointer.
    module->removeApplication(&host);
    EXPECT_EQ(host.contexts, (std::vector<DWORD>{2010000009, 2010000009, 2010000015}));
}

// The supplier is a local variable, so a count of zero must not delete it. QueryInterface adds a
// reference of its own: the count goes from 1 to 2, and the two releases after it return 1 and 0.
TEST(OlapHelpSupplier, ReleasingMoreThanAddingStaysAtZero)
{
    OlapHelpSupplier help;
    EXPECT_EQ(help.Release(), 0u);
    EXPECT_EQ(help.AddRef(), 1u);
    EXPECT_EQ(help.Release(), 0u);
    EXPECT_EQ(help.Release(), 0u);
    EXPECT_EQ(help.AddRef(), 1u);
    void* object = nullptr;
    EXPECT_EQ(help.QueryInterface(IID_ISHelpSupplier, &object), S_OK);
    EXPECT_EQ(object, &help);
    EXPECT_EQ(help.Release(), 1u);
    EXPECT_EQ(help.Release(), 0u);
    // Still alive: a further call reaches the same object.
    EXPECT_EQ(help.AddRef(), 1u);
}

} // namespace
