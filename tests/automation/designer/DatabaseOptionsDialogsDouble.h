/*
 * Replaces the designer's dialogs with preset answers, so that commands which would open them run
 * without a window or a person. A run method logs its call first, then lets the test's callback,
 * if there is one, work on the report or dialog, and returns the preset answer last. Tests set the
 * answers before running a command and read the records afterwards. Nothing is reset between
 * calls: the vectors grow in call order, while the shown sheet and margins hold just the latest
 * call.
 */
#pragma once
// The designer's database and options dialogs as a test drives them: each
// dialog records that it was shown and answers what the test set, doing to
// the report what a person would do in it (the set-report-date dialog is
// clicked and typed into through its handlers). Installed for the double's
// life.
#include "automation/designer/DatabaseOptionsDialogs.h"
#include "automation/designer/VSetReportDateDialogModel.h"
#include "platform/user/MessageBox.h"

#include <functional>
#include <utility>
#include <vector>

class DatabaseOptionsDialogsDouble final : public IDatabaseOptionsDialogs {
public:
    // SetDatabaseOptionsDialogs answers the dialogs it replaces, and the destructor puts those
    // back. Copying is ruled out because a second object would restore them twice.
    DatabaseOptionsDialogsDouble() : m_previous(SetDatabaseOptionsDialogs(this)) {}
    ~DatabaseOptionsDialogsDouble() override { SetDatabaseOptionsDialogs(m_previous); }
    DatabaseOptionsDialogsDouble(const DatabaseOptionsDialogsDouble&) = delete;
    DatabaseOptionsDialogsDouble& operator=(const DatabaseOptionsDialogsDouble&) = delete;

    using Asked = HeadlessDatabaseOptionsDialogs::Asked;

    // What the dialogs answer and do.
    SetLocationOutcome setLocation{IDCANCEL, 0, false};
    // Callbacks are empty unless a test sets them, and an empty one is skipped.
    std::function<void(RDReportDefinition&)> onSetLocation;
    uint32_t explorerStatus = 0;
    // Unlike the other button answers, which start as IDCANCEL, this one starts as IDOK, so a test
    // of a cancelled data expert has to set it.
    int dataExpertAnswer = IDOK;
    std::function<void(RDReportDocument&)> onDataExpert;
    bool documentPropertiesConfirmed = false;
    std::function<void(RDReportDocument&)> onDocumentProperties;
    ReportOptionsOutcome reportOptions;
    int optionsSheetAnswer = IDCANCEL;
    int pageMarginAnswer = IDCANCEL;
    PageMarginSettings chosenMargins;
    int setReportDateAnswer = IDCANCEL;
    std::function<void(VSetReportDateDialogModel&)> onSetReportDate;

    // What they were shown.
    std::vector<Asked> asked;
    std::vector<int32_t> explorerModes;
    std::vector<std::pair<int32_t, int32_t>> dataExpertModes;
    std::vector<CString> sqlTexts;
    DesignerOptionsSheet shownSheet;
    PageMarginSettings shownMargins;

    SetLocationOutcome runSetLocationDialog(HWND, RDReportDefinition& definition) override
    {
        asked.push_back(Asked::SetLocation);
        if (onSetLocation)
            onSetLocation(definition);
        // Read after the callback has run, so a callback may still change the outcome that the
        // caller receives.
        return setLocation;
    }
    uint32_t runDatabaseExplorer(HWND, RDReportDocument&, int32_t mode) override
    {
        asked.push_back(Asked::DatabaseExplorer);
        explorerModes.push_back(mode);
        return explorerStatus;
    }
    int runDataExpertSheet(HWND, RDReportDocument& document, int32_t mode, int32_t setupFlag) override
    {
        asked.push_back(Asked::DataExpert);
        // Each pair holds the mode first and the setup flag second.
        dataExpertModes.emplace_back(mode, setupFlag);
        if (onDataExpert)
            onDataExpert(document);
        return dataExpertAnswer;
    }
    void runShowSQLQueryDialog(HWND, const CString& text) override
    {
        asked.push_back(Asked::ShowSQLQuery);
        sqlTexts.push_back(text);
    }
    bool runDocumentPropertiesDialog(HWND, RDReportDocument& document) override
    {
        asked.push_back(Asked::DocumentProperties);
        if (onDocumentProperties)
            onDocumentProperties(document);
        return documentPropertiesConfirmed;
    }
    ReportOptionsOutcome runReportOptionsDialog(HWND, RDReportDefinition&, RDReportDocument&) override
    {
        asked.push_back(Asked::ReportOptions);
        return reportOptions;
    }
    int runOptionsSheet(HWND, const DesignerOptionsSheet& sheet) override
    {
        asked.push_back(Asked::OptionsSheet);
        shownSheet = sheet;
        return optionsSheetAnswer;
    }
    int runPageMarginDialog(HWND, PageMarginSettings& settings) override
    {
        asked.push_back(Asked::PageMargin);
        // Copied before the settings are overwritten, so the record keeps what the caller offered.
        // Only IDOK writes the chosen margins back; any other answer leaves the caller's settings
        // as they were.
        shownMargins = settings;
        if (pageMarginAnswer == IDOK)
            settings = chosenMargins;
        return pageMarginAnswer;
    }
    int runSetReportDateDialog(VSetReportDateDialogModel& dialog) override
    {
        asked.push_back(Asked::SetReportDate);
        if (onSetReportDate)
            onSetReportDate(dialog);
        // On IDOK the model's own OK handler runs after the callback, so it works on what the
        // callback entered. The preset answer is returned whatever the handler does.
        if (setReportDateAnswer == IDOK)
            dialog.onOK();
        return setReportDateAnswer;
    }

private:
    IDatabaseOptionsDialogs* m_previous;
};
