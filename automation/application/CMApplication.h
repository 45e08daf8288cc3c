#pragma once
// The automation application object: the root object a host creates. The
// module keeps every live one in its list; the first makes the module
// create the query engine's session, the last one leaving tears the engine
// down. Each keeps the report documents it created and the command-help
// connection point through which a designer host receives help requests.
//
// Its faces: IApplication (dual, also its IDispatch), the designer's
// IDApplication, ISupportErrorInfo (S_OK for IApplication alone) and the
// connection-point container. Every member holds the automation mutex for
// its whole call. The members live in files by theme: CMApplicationReports
// (opening and creating reports), CMApplicationLogOn (server log-on) and
// CMApplicationMembers (the rest).
#include "automation/application/IDCommandHelp.h"
#include "foundation/automation/CSConnectionPoint.h"
#include "foundation/automation/CSDualWrapperObject.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "foundation/containers/CSPtrArray.h"
#include "foundation/module/PEApp.h"
#include "platform/mfc/com/COleObjectFactory.h"
#include "report/document/RDReportDocument.h"
#include "typelib/Lumora/IApplication.h"
#include "typelib/Lumora/IDApplication.h"

class RDDesignerHostInterface;

// The class factory of the application: a creation whose engine component
// could not be made fails with the engine's status as error information
// instead of handing out an application without an engine.
class CMApplicationFactory final : public COleObjectFactory {
public:
    using COleObjectFactory::COleObjectFactory;
    HRESULT OnCreatedObject(CCmdTarget* object) override;
};

class CMApplication : public CSDualWrapperObject, public PEApplicationObject, public RDReportApplication {
    DECLARE_DYNCREATE(CMApplication)
public:
    static CMApplicationFactory factory;
    static const CLSID guid;
    // The version GetVersion answers: 9.0.
    static constexpr SHORT Version = 2304;

    // Joins the module's list under its applications lock, holding one
    // reference (the creator's) and a lock on the module.
    CMApplication();
    // Leaves the module's list under the same lock.
    ~CMApplication() override;

    // Lets a report that its container made make its own application
    // (RDReportApplication's maker).
    static void install();
    // The host every report the applications open afterwards is given (the
    // designer installs its own); none leaves them without one. Returns the
    // one before.
    static RDDesignerHostInterface* setDesignerHost(RDDesignerHostInterface* host);

    GUID getDualIID() const override { return IID_IApplication; }
    // 0, or the status with which the first application of the module
    // failed to make the engine component (the creation then fails).
    uint32_t getCreationStatus() const { return m_creationStatus; }

    // The open reports, in the order they were added; not owned.
    void addDocument(RDReportDocument* document);
    void removeDocument(RDReportDocument* document);
    // Adds the document and gives it a reference on the application, which
    // it drops when it is destroyed, and the installed designer host when
    // the document has none.
    void attachDocument(RDReportDocument* document);
    void addOpenReport(RDReportDocument* document) override { addDocument(document); }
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

    // Opens the report at `path` for the designer (update mode); with a
    // stored name the document keeps it. The report's IReport without an
    // extra reference.
    HRESULT openReportWithName(BSTR path, BSTR storedName, IReport** report);
    // Passes a system settings change ("intl", "windows" or empty for both)
    // on to the open reports.
    HRESULT settingsChanged(BSTR section);

    // Whether a report of any application of the process prints (the
    // module's can-close walk): S_OK with `canClose`, or the failure of
    // asking a report.
    static HRESULT canCloseAll(bool& canClose);

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    class XCommandHelpConnPt final : public CSConnectionPoint {
    public:
        using CSConnectionPoint::CSConnectionPoint;
        GUID GetIID() const override { return IID_IDCommandHelp; }
    };
    struct XApplication final : CSDualPart<CMApplication, IApplication> {
        using CSDualPart::CSDualPart;
        HRESULT OpenReport(BSTR pFileName, VARIANT OpenMethod, IReport** ppReport) override;
        HRESULT CanClose(VARIANT_BOOL* pBool) override;
        HRESULT LogOnServer(BSTR pDllName, BSTR pServerName, VARIANT pDatabaseName, VARIANT pUserID,
            VARIANT pPassword) override;
        HRESULT LogOffServer(BSTR pDllName, BSTR pServerName, VARIANT pDatabaseName, VARIANT pUserID,
            VARIANT pPassword) override;
        HRESULT SetMorePrintEngineErrorMessages(VARIANT_BOOL bl) override;
        HRESULT SetMatchLogOnInfo(VARIANT_BOOL bl) override;
        HRESULT NewReport(IReport** ppReport) override;
        HRESULT GetVersion(SHORT* versionNumber) override;
        HRESULT LogOnServerEx(BSTR pDllName, BSTR pServerName, VARIANT pDatabaseName, VARIANT pUserID,
            VARIANT pPassword, VARIANT pServerType, VARIANT pConnectionString) override;
        HRESULT LogOnServerWithPrivateInfo(BSTR pDllName, VARIANT privateInfo) override;
        HRESULT RunReportWizard(IReport* pReport, VARIANT dataSource) override;
    };
    struct XDesignerApplication final : IDApplication, CInterfacePart<CMApplication> {
        using CInterfacePart::CInterfacePart;
        HRESULT QueryInterface(REFIID iid, void** object) override;
        ULONG AddRef() override;
        ULONG Release() override;
        HRESULT settingsChanged(BSTR section) override;
        HRESULT openReport(BSTR fileName, IReport** report) override;
        HRESULT openReportWithName(BSTR fileName, BSTR storedName, IReport** report) override;
    };

    // A new report document attached to this application and in its list;
    // null when memory runs out.
    RDReportDocument* createAttachedDocument();
    // The document's IReport without an extra reference; null without one.
    static IReport* reportOf(RDReportDocument* document);

    XCommandHelpConnPt m_xCommandHelpConnPt{static_cast<CSCOMObject*>(this)};
    XApplication m_xApplication{this};
    XDesignerApplication m_xDesignerApplication{this};
    CSSupportErrorInfoPart<CMApplication> m_xSupportErrorInfo{this};
    CSPtrArray m_reports;
    CSConnectionMap m_connectionMap;
    uint32_t m_creationStatus = 0;
};
