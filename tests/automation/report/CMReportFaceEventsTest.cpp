// A host's report-event sink calling back into the report while an event
// is raised inside an automation call: the automation lock is recursive,
// so the call comes through, and what it changes reaches the hosts.
#include "automation/report/CMReportFace.h"

#include "database/interface/DBDataInterface.h"
#include "database/verify/DBFieldMappingHost.h"
#include "foundation/automation/AutomationMutex.h"
#include "foundation/module/PEApp.h"
#include "platform/com/ComPtr.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/document/ReportEventInterfaces.h"
#include "tests/automation/AutomationTestReports.h"
#include "tests/foundation/automation/CountedSink.h"
#include "typelib/Lumora/IReportEvent.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Records the change kinds the designer host hears.
class ChangeKindSink : public sinktest::CountedSink<ICommandUpdateEvent> {
public:
    ChangeKindSink() : CountedSink(IID_ICommandUpdateEvent) {}
    HRESULT OnChange(int32_t kind, IUnknown*) override
    {
        // OnChange() is the one callback that records; the other two answer S_OK without a trace,
        // so the list holds change kinds alone, in the order they arrived.
        kinds.push_back(kind);
        return S_OK;
    }
    HRESULT OnHostRequest() override { return S_OK; }
    HRESULT OnCommandUpdate(int32_t, IUnknown*) override { return S_OK; }

    std::vector<int32_t> kinds;
};

// The constructor gives the document a definition, takes its IReport face and connects both sinks
// through that face, so a test body starts with everything wired. The sinks are members and
// nothing unadvises them, so they have to outlive the document.
class ReportFaceEventsTest : public ::testing::Test {
protected:
    ReportFaceEventsTest()
    {
        document = new RDReportDocument;
        EXPECT_TRUE(document->OnNewDocument());
        IReport* face = nullptr;
        EXPECT_EQ(document->queryInterfaceAndActivate(IID_IReport, reinterpret_cast<void**>(&face)), S_OK);
        report = ComPtr<IReport>::adopt(face);
        advise(IID_IReportEvent, &events);
        advise(IID_ICommandUpdateEvent, &changes);
    }
    ~ReportFaceEventsTest() override
    {
        // Both references go in the destructor's body, before any member is destroyed. The sinks
        // are therefore still valid if the document lets go of its connections while it ends.
        report.reset();
        document->ExternalRelease();
    }

    void advise(const IID& iid, IUnknown* sink)
    {
        // The connection is made as a host makes it: the container comes from the report's face,
        // and the container finds the point for the event interface. An ASSERT here leaves only
        // this helper, not the test that relies on it.
        const auto container = ComPtr<IConnectionPointContainer>::query(report.get(), IID_IConnectionPointContainer);
        ASSERT_TRUE(container);
        IConnectionPoint* point = nullptr;
        ASSERT_EQ(container->FindConnectionPoint(iid, &point), S_OK);
        DWORD cookie = 0;
        EXPECT_EQ(point->Advise(sink, &cookie), S_OK);
        // FindConnectionPoint() handed out a counted reference, which is given back here; the
        // connection itself does not depend on it.
        point->Release();
    }

    DBDataInterface* dataInterface()
    {
        return dynamic_cast<DBDataInterface*>(document->getReportDefinition()->getDataInterface());
    }

    PEApp m_module;
    AutomationTestReports m_reports;
    sinktest::RecordingDispatchSink events;
    ChangeKindSink changes;
    RDReportDocument* document = nullptr;
    ComPtr<IReport> report;
};

TEST_F(ReportFaceEventsTest, ASinkCallsBackIntoTheReportUnderTheAutomationLock)
{
    std::vector<HRESULT> answers;
    LMFieldMappingType read{};
    // Runs inside each event and reads before it writes. The first event reads the report's
    // initial type and writes lmEventFieldMapping; the second overwrites "read" with what it finds
    // and writes the same value again. Two events with two calls each give the four answers
    // checked below.
    events.during = [&](DISPPARAMS&) {
        answers.push_back(report->get_FieldMappingType(&read));
        answers.push_back(report->put_FieldMappingType(lmEventFieldMapping));
    };
    {
        // As an automation call that formats pages holds it.
        AutomationLock lock;
        uint16_t cancel = 0;
        document->fireNoData(cancel);
        document->fireBeforeFormatPage(1, nullptr);
    }
    EXPECT_EQ(events.dispids(), (std::vector<DISPID>{1, 2}));
    EXPECT_EQ(answers, (std::vector<HRESULT>{S_OK, S_OK, S_OK, S_OK}));
    EXPECT_EQ(read, lmEventFieldMapping) << "the second event read what the first one wrote";
    EXPECT_EQ(dataInterface()->getFieldMappingType(), DBEventFieldMapping);
    // Two puts but one entry: the second put finds the value already set and broadcasts nothing.
    EXPECT_EQ(changes.kinds, std::vector<int32_t>{CMReportFace::HintReportSettingsChanged})
        << "the change made in the event reached the hosts once; the same value again changed nothing";
}

} // namespace
