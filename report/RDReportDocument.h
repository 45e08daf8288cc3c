#pragma once
// The report document: the engine's document of one report. This is its
// least form, which the module's class factory creates: the report
// definition (none yet), the formula syntax members of its automation, and
// the three ways in which it tells others of changes: view updates with a
// hint, messages to its first view, and its four connection points.
#include "foundation/CSConnectionPoint.h"
#include "foundation/CSDoc.h"
#include "foundation/CSOleConnPtContainer.h"
#include "platform/mfc/COleObjectFactory.h"

class RDReportDefinition;

class RDReportDocument : public CSDoc {
    DECLARE_DYNCREATE(RDReportDocument)
    DECLARE_OLECREATE(RDReportDocument)
public:
    // View update hints of the document.
    static constexpr int32_t HintAllDataRefreshed = 1005;
    static constexpr int32_t HintBeforeSave = 1044;
    // The change record is an RDInvalidatePagesControl.
    static constexpr int32_t HintInvalidatePages = 1072;
    // The kind of the record of HintInvalidatePages.
    static constexpr uint16_t InvalidatePagesKind = 1;

    // Messages to the first view. wParam 1: store the view's information
    // now, 0: load it; a non-zero answer is an error.
    static constexpr UINT MessageViewInfo = 0x627;
    // Load the view's information of a legacy file.
    static constexpr UINT MessageLegacyViewInfo = 0x611;
    // wParam 1 before and 0 after saved data is refreshed by the check
    // before a save.
    static constexpr UINT MessageSavedDataRefresh = 0x628;

    RDReportDocument();
    // A sub-document of `parent` (a subreport's document) with `number` (0:
    // the parent's next free number).
    RDReportDocument(RDReportDocument* parent, uint32_t number);
    ~RDReportDocument() override;

    // The document's report definition; null while it has none.
    RDReportDefinition* getReportDefinition() const { return m_reportDefinition; }
    // Takes ownership of the definition, deleting the previous one.
    void setReportDefinition(RDReportDefinition* definition);
    // The definition whose records are being read, not owned: the readers
    // of its nested records resolve their references in it before it is
    // attached (a failed read never replaces the document's definition).
    RDReportDefinition* getDefinitionBeingRead() const { return m_definitionBeingRead; }
    void setDefinitionBeingRead(RDReportDefinition* definition) { m_definitionBeingRead = definition; }

    // The report kind: 0 columnar, 1 mailing label, 2 multi-column.
    int32_t getReportKind() const { return m_reportKind; }
    void setReportKind(int32_t kind) { m_reportKind = kind; }
    // The version that wrote the document's file (0.0 for a new report).
    uint16_t getWriterMajorVersion() const { return m_writerMajorVersion; }
    uint16_t getWriterMinorVersion() const { return m_writerMinorVersion; }
    uint8_t getWriterThirdVersion() const { return m_writerThirdVersion; }
    void setWriterVersion(uint16_t major, uint16_t minor, uint8_t third);
    // The number of group level ranges the document's data-source manager
    // holds; none while the document has no data source.
    virtual int32_t getGroupLevelRangeCount() const { return 0; }

    // The automation's FormulaSyntax: the syntax in which it sets formula
    // texts (LMFormulaSyntax, 0 after construction).
    uint32_t getFormulaSyntax() const { return m_formulaSyntax; }
    void setFormulaSyntax(uint32_t syntax) { m_formulaSyntax = syntax; }
    // The automation's LastGetFormulaSyntax: the syntax of the formula text
    // it gave out last.
    uint32_t getLastFormulaSyntax() const { return m_lastFormulaSyntax; }
    void setLastFormulaSyntax(uint32_t syntax) { m_lastFormulaSyntax = syntax; }

    // Tells the views that the pages must be invalidated (with `regenerate`,
    // made again): hint 1072 with an RDInvalidatePagesControl to this
    // document's views (and a parent's, as a child change) and to every
    // sub-document's views.
    void invalidatePages(bool regenerate);

    // Calls every command-update sink, in advise order, with the two
    // arguments: A through the sink's third method, B through its first.
    // The first non-zero answer stops the walk and is the result; 0 when
    // every sink answered 0 or none is connected.
    HRESULT fireCommandUpdateA(int32_t first, IUnknown* second);
    HRESULT fireCommandUpdateB(int32_t first, IUnknown* second);

    // Sends the message to the document's first view and returns its
    // answer; 0 without a view.
    LRESULT sendMessageToFirstView(UINT message, WPARAM wParam, LPARAM lParam = 0);

    // The connection points whose events the automation raises.
    CSConnectionPoint& getEventConnPt() { return m_xEventConnPt; }
    CSConnectionPoint& getReportSourceEventsConnPt() { return m_xLumoraReportSourceEventsCP; }
    CSConnectionPoint& getReportExportEventsConnPt() { return m_xLumoraReportExportEventsCP; }
    CSConnectionPoint& getCommandUpdateConnPt() { return m_xCommandUpdateConnPt; }

private:
    // The report events of the type library. A sink without that interface
    // is taken through its IDispatch, by which the events reach it anyway.
    class XEventConnPt final : public CSConnectionPoint {
    public:
        using CSConnectionPoint::CSConnectionPoint;
        GUID GetIID() const override;
        HRESULT QuerySinkInterface(IUnknown* sink, IUnknown** sinkInterface) override;
    };
    // The viewer component's report-source events.
    class XLumoraReportSourceEventsCP final : public CSConnectionPoint {
    public:
        using CSConnectionPoint::CSConnectionPoint;
        GUID GetIID() const override;
    };
    // The viewer component's export events.
    class XLumoraReportExportEventsCP final : public CSConnectionPoint {
    public:
        using CSConnectionPoint::CSConnectionPoint;
        GUID GetIID() const override;
    };
    // The designer host's command-update sinks.
    class XCommandUpdateConnPt final : public CSConnectionPoint {
    public:
        using CSConnectionPoint::CSConnectionPoint;
        GUID GetIID() const override;
    };

    // The connection map lists the four points and is handed to the
    // document base's container part.
    void initConnectionMap();
    // The command-update walk behind A and B; `third` picks the method.
    HRESULT fireCommandUpdate(bool third, int32_t first, IUnknown* second);

    // A live document keeps the module loaded.
    COleAppLock m_moduleLock;
    RDReportDefinition* m_reportDefinition = nullptr;
    RDReportDefinition* m_definitionBeingRead = nullptr;
    int32_t m_reportKind = 0;
    uint16_t m_writerMajorVersion = 0;
    uint16_t m_writerMinorVersion = 0;
    uint8_t m_writerThirdVersion = 0;
    XEventConnPt m_xEventConnPt{this};
    XLumoraReportSourceEventsCP m_xLumoraReportSourceEventsCP{this};
    XLumoraReportExportEventsCP m_xLumoraReportExportEventsCP{this};
    XCommandUpdateConnPt m_xCommandUpdateConnPt{this};
    CSConnectionMap m_connectionMap;
    uint32_t m_formulaSyntax = 0;
    uint32_t m_lastFormulaSyntax = 0;
};
