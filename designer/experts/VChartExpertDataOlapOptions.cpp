/*
 * Connects the OLAP layout's check and two lists to a model that holds the choices and builds the
 * definition. Initializing loads the model and takes the availability and placement from it;
 * opening the dialog then fills the controls. User actions go to the model first, then dependent
 * controls are refreshed from it, and last the selection change is announced.
 */
#include "designer/experts/VChartExpertDataOlapOptions.h"

#include "analysis/olap/object/RDOlapGridObject.h"
#include "platform/controls/StandardControls.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(VAnalysisExpertDataOlapOptions, VAnalysisExpertDataOptionsBase)
IMPLEMENT_DYNAMIC(VChartExpertDataOlapOptions, VAnalysisExpertDataOlapOptions)

void VAnalysisExpertDataOlapOptions::initialize(RDReportObject* object, RDValueGridDefinitionBase* definition,
    RDReportDefinition* reportDefinition)
{
    setContext(reportDefinition, definition);
    m_model.initialize(object, definition, reportDefinition);
    // Availability and grid can be asked for only after the model has been initialized.
    m_available = m_model.isAvailable() ? 1 : 0;
    const RDOlapGridObject* grid = m_model.getGridObject();
    m_placementLevel = grid ? placementLevelOf(*grid) : 0;
}

uint16_t VAnalysisExpertDataOlapOptions::placementLevelOf(const RDOlapGridObject& grid)
{
    // Negative group numbers become 0 before the cast; without that, -1 would turn into 65535.
    return static_cast<uint16_t>(std::max(0, grid.getContainingGroupNumber()));
}

uint32_t VAnalysisExpertDataOlapOptions::buildDefinition(RDValueGridDefinitionBase*& out)
{
    return m_model.buildDefinition(out);
}

BOOL VAnalysisExpertDataOlapOptions::OnInitDialog()
{
    const BOOL focus = VAnalysisExpertDataOptionsBase::OnInitDialog();
    ::SendMessageW(GetDlgItem(EntireGridCheck), BM_SETCHECK, m_model.getChartOffEntireGrid() ? BST_CHECKED : 0, 0);
    // The model prepares its entries before the lists are filled from them.
    m_model.initControls();
    fillList(OnChangeCombo, m_model.getOnChangeEntries(), m_model.getOnChangeSelection());
    fillList(SubdividedCombo, m_model.getSubdividedEntries(), m_model.getSubdividedSelection());
    enableLists();
    return focus;
}

void VAnalysisExpertDataOlapOptions::fillList(int id, const std::vector<CString>& entries, int32_t selection)
{
    // The old entries are cleared first because the list is refilled whenever the other choice
    // changes. A selection of -1 leaves the list with nothing selected.
    HWND list = GetDlgItem(id);
    ::SendMessageW(list, CB_RESETCONTENT, 0, 0);
    for (const CString& entry : entries)
        ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.GetString()));
    ::SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(selection), 0);
}

void VAnalysisExpertDataOlapOptions::enableLists()
{
    // Charting off the entire grid makes the dimension choices pointless, so all three controls
    // follow that one check.
    for (int id : {OnChangeCombo, SubdividedCombo, OtherDimensionsButton})
        ::EnableWindow(GetDlgItem(id), m_model.listsEnabled());
}

BOOL VAnalysisExpertDataOlapOptions::OnCmdMsg(UINT id, int code)
{
    if (id == EntireGridCheck && code == BN_CLICKED) {
        // The model must have the new state before enableLists, which asks the model and not the
        // check.
        m_model.setChartOffEntireGridChecked(
            ::SendMessageW(GetDlgItem(EntireGridCheck), BM_GETCHECK, 0, 0) == BST_CHECKED);
        enableLists();
        notifySelectionChanged();
        return TRUE;
    }
    if (code == CBN_SELCHANGE && (id == OnChangeCombo || id == SubdividedCombo)) {
        // CB_GETCURSEL gives -1 when nothing is selected, and the model ignores such an index.
        const auto index = static_cast<int32_t>(::SendMessageW(GetDlgItem(static_cast<int>(id)), CB_GETCURSEL, 0, 0));
        if (id == OnChangeCombo) {
            m_model.chooseOnChange(index);
            // A new dimension resets the subdivision in the model, so the second list is filled
            // again. A choice in the second list leaves the first as it is.
            fillList(SubdividedCombo, m_model.getSubdividedEntries(), m_model.getSubdividedSelection());
        } else {
            m_model.chooseSubdivided(index);
        }
        // Announced once the model holds the new choice, so that a listener asking for the 'On
        // change of' count gets the current one.
        notifySelectionChanged();
        return TRUE;
    }
    if (id == OtherDimensionsButton && code == BN_CLICKED)
        return TRUE;
    return VAnalysisExpertDataOptionsBase::OnCmdMsg(id, code);
}
