#pragma once
// The design surface's "Find" dialog: a text (with the texts searched for
// before, newest first), case and whole-word matching and a direction; Find
// Next selects the next object holding the text in reading order, Mark All
// every such object. The choices live in the process's FindTextOptions.
#include "widgets/dialogs/CSDialog.h"

class ReportTextSearcher;
class RDReportDocument;
class RDReportObject;

class VFindDialogdsr : public CSDialog {
    DECLARE_DYNAMIC(VFindDialogdsr)
public:
    static constexpr UINT TemplateId = 16596;
    static constexpr int FindTextCombo = 16672;
    static constexpr int MatchCaseBox = 17273;
    static constexpr int WholeWordBox = 17650;
    static constexpr int UpRadio = 17648;
    static constexpr int DownRadio = 17649;
    static constexpr int FindNextButton = 17643;
    static constexpr int MarkAllButton = 17644;
    static constexpr int CancelButton = 17645;
    static constexpr UINT PassedEndMessage = 17561;
    static constexpr UINT NotFoundMessage = 17439;
    static constexpr UINT ApplicationName = 1;

    // The searcher must outlive the dialog.
    VFindDialogdsr(ReportTextSearcher& searcher, CWnd* parent);

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    void enableButtons();
    // Enters the text into the history and the list unless empty or listed.
    void addToHistory(const CString& text);
    void findNext();
    void markAll();
    void showNotFound();

    ReportTextSearcher& m_searcher;
    CString m_findText;
    int m_matchCase = 0;
    int m_wholeWord = 0;
    // 0 up, 1 down.
    int m_direction = 1;
};

// The find dialog over the document's objects, starting after `object`
// (none: from the first); 14594 when it cannot be made, else 0.
uint32_t findTextInDesigner(RDReportDocument& document, RDReportObject* object, HWND window);
// Makes the designer host open this dialog for the report's find requests.
void InstallFindTextDialog();
