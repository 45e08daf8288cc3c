#pragma once
// The report wizard's Data page (template 19201): the database explorer
// of the database expert (mode 0) on the report's database, beside the
// report's tables. ">" (or activating a table in the explorer) adds the
// selected tables, ">>" every table under the selected connections; "<"
// and "<<" (and the explorer's Remove) take the selected table or all of
// them out, once the wizard's record has dropped what used them (it may
// refuse). The explorer marks the tables the report has. The page works
// on the report's database at once; a Cancel puts back what it took out.
#include "designer/database/DbTreeCtrl.h"
#include "designer/experts/VReportWizardPage.h"
#include "designer/experts/WizardTransferButtons.h"

class DBDataInterface;
class DBDatabaseTable;

class VRptWizTablesPage : public VReportWizardPage, private DbTreeOwner {
    DECLARE_DYNAMIC(VRptWizTablesPage)
public:
    static constexpr UINT TemplateId = 19201;
    // The frame the explorer is made over, and the explorer.
    static constexpr int ExplorerFrame = 17120;
    static constexpr int ExplorerTree = 17121;
    static constexpr int TableList = 17126;
    static constexpr int AddButton = 17127;
    static constexpr int AddAllButton = 17128;
    static constexpr int RemoveButton = 17129;
    static constexpr int RemoveAllButton = 17130;
    explicit VRptWizTablesPage(VReportWizardDlg& sheet);
    ~VRptWizTablesPage() override;

    // A database file the explorer opens as it is made, its connection
    // selected (a host's offer; empty: none). Returns the one before.
    static CString setOfferedDatabaseFile(const CString& path);

    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    // The buttons by the selection; for kind 6 Next with tables, Finish alone without.
    void updateButtons();
    // Takes the table out once the record has dropped what used it; false when it refused.
    bool removeReportTable(DBDatabaseTable& table);
    DbTreeCtrl& getExplorer() { return m_explorer; }

protected:
    BOOL OnCmdMsg(UINT id, int code) override;
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

private:
    void itemsMarked() override;
    // The explorer's menu removes a table as "<" does.
    bool removeTableFromReport(DBDatabaseTable& table) override;
    DBDataInterface* data() const;
    void fillTables();
    void tablesAdded();
    void addSelected();
    void addAllSelected();
    void removeSelected();
    void removeAll();

    DbTreeCtrl m_explorer;
    WizardTransferButtons m_transfer;
};
