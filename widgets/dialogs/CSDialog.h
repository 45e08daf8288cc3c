#pragma once
// The base of the designer's dialogs. Over the framework's dialog it adds:
// dialog font substitution (with a dialog font set for the process, the
// dialog runs from a copy of its template carrying that font); the Help
// button moved into the caption as its context-help button, which opens
// the dialog's help topic at once; and, where visual styles are active,
// controls on a tab control painted with the part of the tab pane under
// them (or transparent), as a subclass lists by id.
#include "platform/mfc/dialogs/CDialogTemplate.h"
#include "platform/mfc/windows/CDialog.h"

#include <cstdint>

class CBrush;
class CDC;

class CSDialog : public CDialog {
    DECLARE_DYNAMIC(CSDialog)
public:
    CSDialog(UINT templateId, CWnd* parent);
    // Deletes the brushes, unlocks and frees the template copy.
    ~CSDialog() override;

    // CDialog::DoModal without substitution; with it, the template copy
    // with the dialog font (and the template's RT_DLGINIT data, as the
    // unpatched run has it): -1, making no window, when the template is missing.
    INT_PTR DoModal() override;
    using CDialog::Create;
    // Modeless with substitution (the template's RT_DLGINIT data passed on);
    // the unpatched template when substitution is off or the copy cannot be made.
    BOOL Create(UINT templateId, CWnd* parent) override;
    BOOL Create(LPCWSTR templateName, CWnd* parent) override;
    // CDialog's, then the Help button into the caption and the tab
    // background brushes; TRUE.
    BOOL OnInitDialog() override;

    // The id of the tab control whose themed pane is copied; 0 (default) for none.
    virtual UINT getTabControlID();
    // Ids ending with 0 of the controls drawn transparent; null (default) for none.
    virtual const UINT* getTransparentControls();
    // Ids ending with 0 of the controls painted with the tab pane under them; null (default) for none.
    virtual const UINT* getTabBackgroundControls();

    // With an ID_HELP control: WS_EX_CONTEXTHELP, the Help button hidden and
    // OK and Cancel moved right so that the rightmost ends where Help ended.
    void moveHelpToCaption();

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    // Transparent controls get NULL_BRUSH and a TRANSPARENT background, tab
    // background controls their brush, while the themed background is on.
    HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT colourType) override;
    // SC_CONTEXTHELP sends WM_COMMANDHELP (never entering the question-mark
    // mode); every other command takes the default handling.
    virtual void OnSysCommand(UINT command, LPARAM lParam);

    // A null-terminated array parallel to getTabBackgroundControls (null
    // entries for missing controls); null when there is nothing to paint.
    CBrush** createTabBackgroundBrushes();
    // A pattern brush of the tab pane under the control; null unless all three are given.
    CBrush* createBackgroundBrush(CWnd* control, CWnd* tabControl, CDC* tabDc);

    BOOL themedBackground() const { return m_themedBackground; }
    CBrush* const* backgroundBrushes() const { return m_backgroundBrushes; }

private:
    // Unlocks the template copy when it is locked.
    void unlockTemplateCopy();
    // Loads the template into the copy and gives it the dialog font; false when it cannot be loaded.
    bool patchTemplateCopy(UINT templateId);
    // The RT_DLGINIT resource of the template id in the current resource module; false when there is none.
    static bool findDialogInit(UINT templateId, const void*& data, size_t& size);

    CBrush** m_backgroundBrushes = nullptr;
    // Entries of the array before its terminating null (entries may be null themselves).
    size_t m_backgroundBrushCount = 0;
    int16_t m_themedBackground = FALSE;
    UINT m_templateId;
    CDialogTemplate m_templateCopy;
    // The block of the copy locked for the dialog, null while none is.
    HGLOBAL m_lockedTemplate = nullptr;
};
