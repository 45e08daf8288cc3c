/*
 * Keeps the one installed maker of definition views in an atomic pointer, which
 * MakeValueGridDefinitionView loads once per call, so the maker tested is the maker called.
 */
#include "totals/chartgrids/DSValueGridDefinitionView.h"

#include <atomic>

namespace {

std::atomic<DSValueGridDefinitionViewMaker> installedViewMaker{nullptr};

} // namespace

DSValueGridDefinitionViewMaker SetDSValueGridDefinitionViewMaker(DSValueGridDefinitionViewMaker maker)
{
    return installedViewMaker.exchange(maker);
}

std::unique_ptr<DSValueGridDefinitionView> MakeValueGridDefinitionView(const CSObject& analysisObject)
{
    const DSValueGridDefinitionViewMaker maker = installedViewMaker.load();
    return maker ? maker(analysisObject) : nullptr;
}
