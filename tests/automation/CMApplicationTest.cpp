/*
 * Checks how automation applications join the module, pass on command help and hold reports. The
 * fixture's module lives as long as the test, and applications made on the heap count themselves
 * in it until their last external reference goes. Help requests travel from the module or an
 * application to sinks that were advised through the connection point, and the sinks write to a
 * common list so that the order of asking can be compared.
 */
#include "automation/application/CMApplication.h"

#include "foundation/module/ShutdownSteps.h"
#include "foundation/errors/StatusCodes.h"
#include "report/document/RDReportDocument.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A designer host's help sink: answers each request with its result and
// records the order in which the sinks were asked.
class HelpSink final : public IDCommandHelp {
public:
    HelpSink(HRESULT answer, std::vector<int>& order, int name) : m_answer(answer), m_order(order), m_name(name) {}

    // A successful query hands out a counted reference, as COM requires. Any other interface nulls
    // the output before failing.
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IUnknown || iid == IID_IDCommandHelp) {
            *object = static_cast<IDCommandHelp*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++references; }
    // Only counts and deletes nothing, because the tests keep their sinks on the stack.
    ULONG Release() override { return --references; }
    HRESULT commandHelp(DWORD helpData) override
    {
        m_order.push_back(m_name);
        received.push_back(helpData);
        return m_answer;
    }

    // Starts at one for the test's own hold, so a sink is back at 1 once every connection to it
    // has been released.
    ULONG references = 1;
    std::vector<DWORD> received;

private:
    HRESULT m_answer;
    // Refers to the test's vector, which has to be declared before the sinks so that it outlives
    // them.
    std::vector<int>& m_order;
    int m_name;
};

class ApplicationTest : public ::testing::Test {
protected:
    // Advises `sink` on the application's command-help connection point,
    // found the way a host finds it.
    static DWORD advise(CMApplication& application, IUnknown* sink)
    {
        IConnectionPointContainer* container = nullptr;
        EXPECT_EQ(application.queryInterfaceAndLock(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)), S_OK);
        IConnectionPoint* point = nullptr;
        EXPECT_EQ(container->FindConnectionPoint(IID_IDCommandHelp, &point), S_OK);
        DWORD cookie = 0;
        EXPECT_EQ(point->Advise(sink, &cookie), S_OK);
        // Point and container were needed only to find the place to advise. Both references are
        // given back here, so that they do not keep the application alive after its
        // ExternalRelease.
        point->Release();
        container->Release();
        return cookie;
    }

    PEApp m_module;
};

TEST_F(ApplicationTest, ApplicationsJoinTheModuleAndTheLastToLeaveTearsTheEngineDown)
{
    auto* first = new CMApplication;
    auto* second = new CMApplication;
    EXPECT_EQ(first->m_dwRef, 1) << "the creator's reference";
    EXPECT_EQ(m_module.getApplicationCount(), 2);
    EXPECT_EQ(AfxOleGetLockCount(), 2);
    // The module still has one application after this release, so its shutdown count stays 0. The
    // release of the first one brings the application count to 0 and the shutdown count to 1.
    second->ExternalRelease();
    EXPECT_EQ(m_module.getApplicationCount(), 1);
    EXPECT_EQ(m_module.getShutdownCount(), 0u);
    first->ExternalRelease();
    EXPECT_EQ(m_module.getApplicationCount(), 0);
    EXPECT_EQ(m_module.getShutdownCount(), 1u);
    EXPECT_EQ(AfxOleGetLockCount(), 0);
}

TEST_F(ApplicationTest, CommandHelpStopsAtTheFirstSinkThatAnswers)
{
    std::vector<int> order;
    // A sink returning S_OK counts as not having answered, and the search goes on to the next one.
    // A sink returning MakeHResult(7) ends it, and the caller gets the plain 7 back.
    HelpSink silent(S_OK, order, 1);
    HelpSink answering(MakeHResult(7), order, 2);
    HelpSink late(MakeHResult(9), order, 3);
    auto* application = new CMApplication;
    EXPECT_EQ(application->fireCommandHelp(5), 0) << "no sink connected";
    advise(*application, &silent);
    EXPECT_EQ(application->fireCommandHelp(6), 0) << "no sink answered";
    advise(*application, &answering);
    advise(*application, &late);
    EXPECT_EQ(application->fireCommandHelp(4711), 7);
    // Request 5 had no sink to ask, request 6 asked sink 1, and request 4711 asked sink 1 and then
    // sink 2. Sink 3 was advised too but comes after the answer.
    EXPECT_EQ(order, (std::vector<int>{1, 1, 2}));
    EXPECT_TRUE(late.received.empty());
    application->ExternalRelease();
    EXPECT_EQ(answering.references, 1u) << "the connection point released its sinks";
}

TEST_F(ApplicationTest, TheModulesHelpGoesToTheNewestApplication)
{
    std::vector<int> order;
    HelpSink olderSink(S_OK, order, 1);
    HelpSink newerSink(S_OK, order, 2);
    auto* older = new CMApplication;
    auto* newer = new CMApplication;
    advise(*older, &olderSink);
    advise(*newer, &newerSink);
    m_module.WinHelp(321, 0);
    EXPECT_EQ(newerSink.received, (std::vector<DWORD>{321}));
    EXPECT_TRUE(olderSink.received.empty());
    // With the newer application gone, the older one is the newest left, so request 322 reaches
    // its sink while 321 did not.
    newer->ExternalRelease();
    m_module.WinHelpInternal(322, 0);
    EXPECT_EQ(olderSink.received, (std::vector<DWORD>{322}));
    older->ExternalRelease();
}

TEST_F(ApplicationTest, ReportsWithoutADefinitionDoNotKeepTheModuleFromClosing)
{
    auto* application = new CMApplication;
    RDReportDocument first;
    RDReportDocument second;
    application->addDocument(&first);
    application->addDocument(&second);
    EXPECT_EQ(application->getReportCount(), 2);
    EXPECT_EQ(application->getReportDocument(1), &second);
    // Indexes start at 0, so with two reports the index 2 is just past the end and gives null
    // rather than an error.
    EXPECT_EQ(application->getReportDocument(2), nullptr);
    // Starts as the opposite of the expected answer, so the false below can only come from the
    // call.
    bool hasDefinition = true;
    int32_t progress = -1;
    EXPECT_EQ(application->getReportPrintingProgress(0, hasDefinition, progress), Status::Ok);
    EXPECT_FALSE(hasDefinition);
    int16_t canClose = 0;
    EXPECT_EQ(m_module.canCloseAllReports(canClose), Status::Ok);
    EXPECT_EQ(canClose, 1);
    application->removeDocument(&first);
    EXPECT_EQ(application->getReportCount(), 1);
    EXPECT_EQ(application->getReportDocument(0), &second);
    application->removeDocument(&second);
    application->ExternalRelease();
}

TEST_F(ApplicationTest, AnAttachedReportLeavesItsApplicationWhenDestroyed)
{
    auto* application = new CMApplication;
    auto* document = new RDReportDocument;
    application->attachDocument(document);
    EXPECT_EQ(document->getApplication(), application);
    EXPECT_EQ(application->getReportCount(), 1);
    // The document's reference keeps the application alive past the
    // creator's release.
    application->ExternalAddRef();
    // Three references are held before this release: the creator's, the document's and the one
    // just added. The release leaves 2, deleting the document drops its own, and the final release
    // reaches 0.
    EXPECT_EQ(application->ExternalRelease(), 2u);
    delete document;
    EXPECT_EQ(application->getReportCount(), 0);
    EXPECT_EQ(application->ExternalRelease(), 0u);
}

} // namespace
