/*
 * Runs the installed chooser for one grid and turns its answer into IDOK or IDCANCEL.
 */
#include "commands/analysis/VOlapGridSetLocation.h"

#include "foundation/object/InstalledMaker.h"
#include "platform/user/MessageBox.h"

namespace {

InstalledMaker<VOlapGridSetLocation::Chooser> installedChooser;

} // namespace

int VOlapGridSetLocation::doModal()
{
    // Reset first, so a cancelled second run does not hand out the earlier choice.
    m_chosen = nullptr;
    Chooser chooser = installedChooser.get();
    RDOlapCubeInfo* chosen = nullptr;
    if (!chooser || !chooser(m_grid, m_owner, chosen) || !chosen)
        return IDCANCEL;
    m_chosen = chosen;
    return IDOK;
}

VOlapGridSetLocation::Chooser VOlapGridSetLocation::install(Chooser chooser)
{
    return installedChooser.exchange(chooser);
}
