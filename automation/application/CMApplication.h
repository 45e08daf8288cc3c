#pragma once
// The automation application object: the root object a host creates. The
// module keeps every live one in its list; the first makes the module
// create the query engine's session, the last one leaving tears the engine
// down. Each keeps the report documents it created and the command-help
// connection point through which a designer host receives help requests.
#include "automation/application/IDCommandHelp.h"
#include "foundation/automation/CSConnectionPoint.h"
#include "foundation/automation/CSDualWrapperObject.h"
#include "foundation/containers/CSPtrArray.h"
#include "foundation/module/PEApp.h"
#include "platform/mfc/com/COleObjectFactory.h"
#include "report/document/RDReportDocument.h"

class CMApplication : public CSDualWrapperObject, public PEApplicationObject, public RDReportApplication {
    DECLARE_DYNCREATE(CMApplication)
    DECLARE_OLECREATE(CMApplication)
public:
    // Joins the module's list under its applications lock, holding one
    // reference (the creator's) and a lock on the module.
    CMApplication();
    // Leaves the module's list under the same lock.
    ~CMApplication() override;

    // The open reports, in the order they were added; not owned.
    void addDocument(RDReportDocument* document);
    void removeDocument(RDReportDocument* document);
    // Adds the document and gives it a reference on the application, which
    // it drops when it is destroyed.
    void attachDocument(RDReportDocument* document);
    void removeReportDocument(RDReportDocument* document) override { removeDocument(document); }
    void releaseApplication() override { ExternalRelease(); }
    HRESULT queryApplicationInterface(REFIID iid, void** object) override { return queryInterfaceAndLock(iid, object); }
    RDReportDocument* getReportDocument(int32_t index) const;

    int32_t getReportCount() const override;
    [[nodiscard]] uint32_t getReportPrintingProgress(int32_t index, bool& hasDefinition, int32_t& progress) override;
    // Calls commandHelp on each advised sink in order; the first result
    // other than 0, else 0.
    int32_t fireCommandHelp(DWORD helpData) override;

    const CSConnectionMap* getConnectionMap() const override;
    CSConnectionPoint& getCommandHelpConnectionPoint() { return m_xCommandHelpConnPt; }

private:
    class XCommandHelpConnPt final : public CSConnectionPoint {
    public:
        using CSConnectionPoint::CSConnectionPoint;
        GUID GetIID() const override { return IID_IDCommandHelp; }
    };

    XCommandHelpConnPt m_xCommandHelpConnPt{static_cast<CSCOMObject*>(this)};
    CSPtrArray m_reports;
    CSConnectionMap m_connectionMap;
};
