#pragma once
// The values and rules of the "Create Alerts" list: the report's alerts in
// list order, each held while the list shows it, with the name, status and
// image of its item, and the commands that add, change, delete and rename
// alerts, run at once through the document's history.
#include "commands/parameters/RDAlertEditing.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class CSCommand;
class RDReportAlert;
class RDReportDocument;

class VReportAlertListDialogModel {
public:
    // "Delete Alert", the undo step of several deletions.
    static constexpr uint32_t DeleteAlertsNameId = 17141;
    static constexpr uint32_t EnabledText = 17469;
    static constexpr uint32_t DisabledText = 17525;
    static constexpr uint32_t NameColumnText = 17143;
    static constexpr uint32_t StatusColumnText = 18041;
    static constexpr uint32_t DuplicateNameText = 17288;
    static constexpr uint32_t AlertInUseText = 17319;
    // A deletion refused because something refers to the alert.
    static constexpr uint32_t UserCancelled = 14597;
    static constexpr int32_t MaximumNameLength = 255;

    enum class RenameResult { Unchanged, Duplicate, Renamed, Failed };

    explicit VReportAlertListDialogModel(RDReportDocument& document);
    ~VReportAlertListDialogModel();
    VReportAlertListDialogModel(const VReportAlertListDialogModel&) = delete;
    VReportAlertListDialogModel& operator=(const VReportAlertListDialogModel&) = delete;

    RDReportDocument& getDocument() const { return m_document; }
    int32_t getCount() const { return static_cast<int32_t>(m_alerts.size()); }
    RDReportAlert* getAlert(int32_t index) const;
    CString getName(int32_t index) const;
    CString getStatusText(int32_t index) const;
    // 1 enabled, 0 disabled.
    int32_t getImage(int32_t index) const;
    // An item of the list has `name`, compared ignoring case.
    bool nameExists(const CString& name) const;

    const std::vector<int32_t>& getSelection() const { return m_selection; }
    void setSelection(std::vector<int32_t> selection);
    // Edit wants exactly one selected item, Delete one or more.
    bool canEdit() const { return m_selection.size() == 1; }
    bool canDelete() const { return !m_selection.empty(); }
    // Whether a change succeeded since the list opened.
    bool isModified() const { return m_modified; }

    // Runs the create dialog's command (the model takes it; none: 14594);
    // the new alert, the report's last, becomes the only selected item.
    [[nodiscard]] uint32_t runNewCommand(CSCommand* command);
    // Runs the edit dialog's command for the selected item.
    [[nodiscard]] uint32_t runEditCommand(CSCommand* command);
    // Deletes the selected items: one command for one, one undo step
    // "Delete Alert" for several. The selection then stands at the same
    // place, or before it when the last item went; after a failed multiple
    // deletion the list is read again from the report.
    [[nodiscard]] uint32_t deleteSelected();
    // The in-place rename of item `index` to `text`: nothing for an empty
    // text or the same name; a duplicate only when the names differ beyond
    // case and the list holds it.
    RenameResult renameItem(int32_t index, const CString& text, uint32_t& status);
    // A deletion refused with 14597 shows "Alert is in use ..." instead of
    // the status.
    static bool isInUseRefusal(uint32_t status) { return status == UserCancelled; }
    // The alert's values as a change of it starts from.
    static RDAlertSettings currentSettings(const RDReportAlert& alert);

private:
    void fillFromReport();
    void releaseAll();

    RDReportDocument& m_document;
    std::vector<RDReportAlert*> m_alerts;
    std::vector<int32_t> m_selection;
    bool m_modified = false;
};
