#pragma once
// "Data Explorer" (template 22743): the explorer tree with Add, Remove, the
// favorites buttons, Options and Close. Mode 0 adds tables to a report,
// mode 1 picks one table (Add reads "Set" and ends the dialog, Remove is
// hidden), mode 2 logs on to servers and off them (Add and Remove read
// "Log On" and "Log Off"). The buttons follow the tree's selection, which
// the tree reports to its owner.
#include "designer/database/DbTreeCtrl.h"
#include "widgets/dialogs/CSDialog.h"

#include <cstdint>

class DBDataInterface;

class DbExplorerDlg : public CSDialog, private DbTreeOwner {
    DECLARE_DYNAMIC(DbExplorerDlg)
public:
    static constexpr UINT TemplateId = 22743;
    static constexpr int TreeId = 18067;
    static constexpr int AddButton = 17174;
    static constexpr int RemoveButton = 17589;
    static constexpr int AddFavoriteButton = 17691;
    static constexpr int DeleteFavoriteButton = 17701;
    static constexpr int OptionsButton = 17653;
    static constexpr int HelpButton = 57670;
    static constexpr int CloseButton = 17644;
    static constexpr int DescriptionText = 17661;
    static constexpr int GroupBox = 17662;
    // How far the offset flag moves the dialog, and back when that leaves
    // the desktop.
    static constexpr int OffsetRight = 300;
    static constexpr int OffsetDown = 150;
    static constexpr int OffsetLeft = 200;
    static constexpr int OffsetUp = 100;

    DbExplorerDlg(DBDataInterface* dataInterface, CWnd* parent, int32_t mode, bool offset);
    ~DbExplorerDlg() override;
    DbExplorerDlg(const DbExplorerDlg&) = delete;
    DbExplorerDlg& operator=(const DbExplorerDlg&) = delete;

    int32_t getMode() const { return m_mode; }
    DbTreeCtrl& getTree() { return m_tree; }
    BOOL OnInitDialog() override;
    void updateButtons();
    // The dialog's place after the offset, from where it stands and the
    // desktop's rectangle.
    static RECT offsetPlace(const RECT& place, const RECT& desktop);

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    void itemsMarked() override { updateButtons(); }
    void onAdd();
    void onRemove();
    void onAddToFavorites();
    void onDeleteFavorite();
    void setModeTexts();

    DbTreeCtrl m_tree;
    uint16_t m_initialised = 0;
    int32_t m_mode;
    bool m_offset;
};

// The database layer's log-on-server operation: the explorer in mode 2,
// with no report and no parent; 14597 unless it ends with Close.
[[nodiscard]] uint32_t RunLogOnServerExplorer();
