#pragma once
// The OLAP cube location dialog's window over its model: the three
// read-only fields and "S&elect...", which runs the model's selection under
// the wait cursor and shows its texts again. The designer installs it as
// the location update's set-location dialog (install).
#include "designer/experts/VOlapGridSetLocationModel.h"
#include "widgets/dialogs/CSDialog.h"

class RDOlapCubeInfo;
class RDOlapGridObject;

class VOlapGridSetLocationDialog : public CSDialog {
    DECLARE_DYNAMIC(VOlapGridSetLocationDialog)
public:
    static constexpr UINT TemplateId = 16712;
    static constexpr int ServerTypeEdit = 1001;
    static constexpr int ServerEdit = 1002;
    static constexpr int CubeEdit = 1003;
    static constexpr int SelectButton = 1004;

    // The model must outlive the dialog.
    VOlapGridSetLocationDialog(VOlapGridSetLocationModel& model, CWnd* parent);

    BOOL OnInitDialog() override;
    void onSelect();

    // The location update's run of the dialog on `grid`: true after OK with
    // the chosen cube information (none when the location stayed empty).
    static bool chooseLocation(RDOlapGridObject& grid, HWND owner, RDOlapCubeInfo*& chosen);
    // Makes chooseLocation the location update's dialog.
    static void install();

protected:
    BOOL OnCmdMsg(UINT id, int code) override;

private:
    void showTexts();

    VOlapGridSetLocationModel& m_model;
};
