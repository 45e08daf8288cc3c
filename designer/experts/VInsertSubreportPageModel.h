#pragma once
// What the Subreport page of the insert-subreport sheet edits: where the
// new subreport comes from (a report of the host's project or designers,
// an existing report file, or a new report from the report wizard),
// whether it shows on demand, and the documents opened along the way, each
// a sub-document of the container report's document while the page holds
// it. The page hands the chosen one to the sheet's caller; the others
// leave the container again.
#include "platform/mfc/core/CString.h"

#include <functional>
#include <vector>

class RDReportDocument;

// A report designer of the host: its name, and the writing of its report
// to a file (false when it cannot).
struct InsertSubreportDesigner {
    CString name;
    std::function<bool(const CString& path)> saveReport;
};

// Whether a sub-document of the container's top-level document other than
// `ignore` has that subreport name (exactly).
bool SubreportNameExists(const RDReportDocument& container, const CString& name, const RDReportDocument* ignore);
// The file name with its extension, then " - 01", " - 02" and on while
// another subreport has the name.
CString SubreportNameForPath(const RDReportDocument& container, const CString& path,
    const RDReportDocument* ignore);
// The project's report paths as the page lists them: without the part all
// of them share (the shortest folder, plus the last path's drive).
std::vector<CString> ProjectReportDisplayNames(const std::vector<CString>& paths);

class VInsertSubreportPageModel {
public:
    enum Choice : int32_t { ProjectReport = 0, ExistingFile = 1, WizardReport = 2 };
    // The control at fault in a refusal.
    enum class Focus { None, NameEdit, FileEdit, WizardButton, ReportList };
    struct Refusal {
        int32_t messageId = 0;
        CString argument;
        Focus focus = Focus::None;
        bool refused() const { return messageId != 0; }
    };

    static constexpr int32_t NoReportNameId = 17297;
    static constexpr int32_t NameTakenId = 17298;
    static constexpr int32_t NoWizardReportId = 17299;
    static constexpr int32_t NoReportFileId = 17300;
    static constexpr int32_t CannotOpenFileId = 17301;

    explicit VInsertSubreportPageModel(RDReportDocument& container);
    ~VInsertSubreportPageModel();
    VInsertSubreportPageModel(const VInsertSubreportPageModel&) = delete;
    VInsertSubreportPageModel& operator=(const VInsertSubreportPageModel&) = delete;

    // The host's designers, or its project's report paths; with none the
    // first choice cannot be made and the page starts on the wizard's.
    void setDesigners(std::vector<InsertSubreportDesigner> designers);
    void setProjectReports(std::vector<CString> paths);
    bool hasProjectEntries() const { return entryCount() > 0; }
    bool usesProjectReports() const { return m_usesReports; }
    std::vector<CString> entryNames() const;
    void chooseEntry(int32_t index) { m_entry = index; }
    int32_t getEntry() const { return m_entry; }

    Choice getChoice() const { return m_choice; }
    // A choice without entries keeps the one before.
    void setChoice(Choice choice);
    bool isOnDemand() const { return m_onDemand; }
    void setOnDemand(bool onDemand) { m_onDemand = onDemand; }
    const CString& getFileName() const { return m_fileName; }
    // Leading blanks dropped; another name lets the document of the old one go.
    void setFileName(const CString& text);
    const CString& getNewName() const { return m_newName; }
    void setNewName(const CString& text);
    RDReportDocument* getWizardDocument() const { return m_wizardDocument; }
    // The wizard's new report, named with the new name.
    void takeWizardDocument(RDReportDocument* document);

    // The sheet's OK is possible for the choice.
    bool isComplete() const;
    // The choice's checks before the Link tab (and OK): a refusal or none.
    // Choices 0 and 1 open their report.
    Refusal validate(bool requireWizardReport);
    // The document of the choice (opened when needed) after validate.
    RDReportDocument* chosenDocument() const;
    // OK: the chosen document stays, every other leaves the container.
    Refusal finish(RDReportDocument*& chosen);
    // Cancel: every document the page opened leaves the container.
    void releaseAll();

    // Opens the report file as a sub-document (nothing when it is the one
    // open): merged page sections, its subreport name and its re-import
    // source. 0, or a status.
    [[nodiscard]] uint32_t openReportFile(const CString& path);
    RDReportDocument* getOpenedDocument() const { return m_openedDocument; }
    // The report of the chosen designer, written to a file of a private
    // folder and opened; the file and folder go afterwards.
    [[nodiscard]] uint32_t openDesignerReport(const InsertSubreportDesigner& designer);

    // Told when a document the Link page may work on leaves.
    std::function<void(RDReportDocument* document)> onReleased;

private:
    int32_t entryCount() const;
    void release(RDReportDocument*& document);

    RDReportDocument& m_container;
    Choice m_choice = ProjectReport;
    bool m_onDemand = false;
    CString m_fileName;
    CString m_newName;
    RDReportDocument* m_openedDocument = nullptr;
    CString m_openedPath;
    RDReportDocument* m_wizardDocument = nullptr;
    std::vector<InsertSubreportDesigner> m_designers;
    std::vector<CString> m_reports;
    bool m_usesReports = false;
    int32_t m_entry = 0;
};
