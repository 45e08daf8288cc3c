#pragma once
// The designer's dialogs behind the Database, File and Report menus that
// the designer report interface (IDReport) opens: set location, the
// database explorer in its log-on mode, the database expert, the SQL query,
// the document properties, the report options, the designer's options
// sheet, the page margins and the set-report-date dialog. They belong to
// the designer's user interface, which installs itself here; without it the
// headless default records what it was asked and answers as Cancel would.
//
// Each dialog that edits the report (set location, the database expert,
// the document properties) changes it itself while it runs; the caller
// then tells the document what changed.
#include "platform/base/WinTypes.h"
#include "platform/mfc/core/CString.h"

#include <array>
#include <cstdint>
#include <vector>

class RDReportDefinition;
class RDReportDocument;
class VSetReportDateDialogModel;

// The set-location dialog's answer: the button, the status it reports and
// whether a table was pointed at another location.
struct SetLocationOutcome {
    int answer = 0;
    uint32_t status = 0;
    bool locationChanged = false;
};

// The report options dialog's answer.
struct ReportOptionsOutcome {
    bool changed = false;
    bool verifyDatabase = false;
    bool invalidateDataSources = false;
};

// The designer's options sheet: its caption id and its pages' class names,
// in order.
struct DesignerOptionsSheet {
    static constexpr uint32_t CaptionId = 17136;
    std::vector<CString> pages;
};

// What the page margin dialog is given and, after OK, gives back: margins
// in twips in the order left, right, top, bottom.
struct PageMarginSettings {
    uint16_t marginFlag = 0;
    std::array<int32_t, 4> margins{};
    std::array<int32_t, 4> minimumMargins{};
    CString paperDescription;
};

class IDatabaseOptionsDialogs {
public:
    // The database explorer's mode in which the user logs on and off.
    static constexpr int32_t ExplorerLogOnMode = 1;
    // The database expert's modes, and its set-up flag that opens it on
    // the links page.
    static constexpr int32_t DataExpertTablesMode = 0;
    static constexpr int32_t DataExpertAliasMode = 1;
    static constexpr int32_t DataExpertLinksSetup = 1;

    virtual ~IDatabaseOptionsDialogs() = default;
    // Set location for the report's tables.
    virtual SetLocationOutcome runSetLocationDialog(HWND parent, RDReportDefinition& definition) = 0;
    // The database explorer; 0 when the user closed it with OK, 14597 when
    // otherwise, or the status of a failure.
    virtual uint32_t runDatabaseExplorer(HWND parent, RDReportDocument& document, int32_t mode) = 0;
    // The database expert over the document; the button the user closed it
    // with.
    virtual int runDataExpertSheet(HWND parent, RDReportDocument& document, int32_t mode, int32_t setupFlag) = 0;
    // Shows the SQL text the report sends.
    virtual void runShowSQLQueryDialog(HWND parent, const CString& text) = 0;
    // The document properties over the document's summary information;
    // whether the user confirmed.
    virtual bool runDocumentPropertiesDialog(HWND parent, RDReportDocument& document) = 0;
    virtual ReportOptionsOutcome runReportOptionsDialog(HWND parent, RDReportDefinition& definition,
        RDReportDocument& document) = 0;
    // On OK every page has stored its settings into the designer options.
    virtual int runOptionsSheet(HWND parent, const DesignerOptionsSheet& sheet) = 0;
    // On OK `settings` holds the margins and the flag the user chose.
    virtual int runPageMarginDialog(HWND parent, PageMarginSettings& settings) = 0;
    // Shows the dialog (it has had onInitDialog); IDOK after its onOK.
    virtual int runSetReportDateDialog(VSetReportDateDialogModel& dialog) = 0;
};

class HeadlessDatabaseOptionsDialogs : public IDatabaseOptionsDialogs {
public:
    enum class Asked {
        SetLocation,
        DatabaseExplorer,
        DataExpert,
        ShowSQLQuery,
        DocumentProperties,
        ReportOptions,
        OptionsSheet,
        PageMargin,
        SetReportDate,
    };

    SetLocationOutcome runSetLocationDialog(HWND parent, RDReportDefinition& definition) override;
    uint32_t runDatabaseExplorer(HWND parent, RDReportDocument& document, int32_t mode) override;
    int runDataExpertSheet(HWND parent, RDReportDocument& document, int32_t mode, int32_t setupFlag) override;
    void runShowSQLQueryDialog(HWND parent, const CString& text) override;
    bool runDocumentPropertiesDialog(HWND parent, RDReportDocument& document) override;
    ReportOptionsOutcome runReportOptionsDialog(HWND parent, RDReportDefinition& definition,
        RDReportDocument& document) override;
    int runOptionsSheet(HWND parent, const DesignerOptionsSheet& sheet) override;
    int runPageMarginDialog(HWND parent, PageMarginSettings& settings) override;
    int runSetReportDateDialog(VSetReportDateDialogModel& dialog) override;

    const std::vector<Asked>& asked() const { return m_asked; }
    void clear() { m_asked.clear(); }

private:
    std::vector<Asked> m_asked;
};

// Installs the designer's dialogs (null restores the headless default) and
// returns the previous ones; they must stay alive while installed.
IDatabaseOptionsDialogs* SetDatabaseOptionsDialogs(IDatabaseOptionsDialogs* dialogs);
IDatabaseOptionsDialogs* GetDatabaseOptionsDialogs();
HeadlessDatabaseOptionsDialogs& GetHeadlessDatabaseOptionsDialogs();
