/*
 * Keeps the installed maker of saved-data receivers in one function-local static, built on first
 * use, so that installing and asking reach the same slot.
 */
#include "report/convert4x/Convert4xSavedData.h"

#include "foundation/object/InstalledMaker.h"

namespace convert4x {

namespace {

InstalledMaker<SavedDataMaker>& installedSavedDataMaker()
{
    static InstalledMaker<SavedDataMaker> maker;
    return maker;
}

} // namespace

SavedDataMaker installSavedDataMaker(SavedDataMaker maker)
{
    return installedSavedDataMaker().exchange(maker);
}

SavedDataMaker getSavedDataMaker()
{
    return installedSavedDataMaker().get();
}

} // namespace convert4x
