#pragma once
// What a test of the automation objects needs to make and open real
// reports without the module: the embedded SQLite engine as the process's
// engine component, the database layer's data interfaces and the report's
// IReport face, each put back as it was when the test ends.
#include "automation/report/CMReportFace.h"
#include "database/connections/QEEngineComponent.h"
#include "database/interface/DBDataInterface.h"
#include "engines/queryengine/sqlite/SqliteEngine.h"
#include "report/document/RDReportAutomationFace.h"

class AutomationTestReports {
public:
    AutomationTestReports()
    {
        ReleaseEngineComponent();
        InstallSqliteQueryEngine();
        m_previousDataMaker = RDDataInterfaceBase::setMaker(nullptr);
        DBDataInterface::installMaker();
        m_previousFaceMaker = RDReportAutomationFace::setMaker(nullptr);
        CMReportFace::install();
    }
    ~AutomationTestReports()
    {
        (void)RDReportAutomationFace::setMaker(m_previousFaceMaker);
        (void)RDDataInterfaceBase::setMaker(m_previousDataMaker);
        ReleaseEngineComponent();
    }
    AutomationTestReports(const AutomationTestReports&) = delete;
    AutomationTestReports& operator=(const AutomationTestReports&) = delete;

private:
    RDDataInterfaceBase::Maker m_previousDataMaker = nullptr;
    RDReportAutomationFace::Maker m_previousFaceMaker = nullptr;
};
