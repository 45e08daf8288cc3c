// The explorer's ".NET Objects" and "ADO.NET DataSets" folders: one
// connection item of the ADO.NET driver per data set of the host's project,
// or else per data set the host handed over, keyed by its data-set handle.
#include "designer/database/DbTreeCtrl.h"

#include "database/devenv/HandedOverDataSets.h"
#include "database/explorer/DbItem.h"

#include <memory>
#include <vector>

namespace {

constexpr int32_t DotNetConnectionImage = 22744;
constexpr const char16_t* DotNetDriver = u"lmdb_adoplus.dll";
constexpr const char16_t* DotNetDatabaseDllProperty = u"Database DLL";
constexpr const char16_t* DotNetServerNameProperty = u"PreQEServerName";

// The handed-over list's entries; none when nothing usable was handed over.
void dotNetHandedOverEntries(std::vector<CString>& names, std::vector<CString>& keys)
{
    VARIANT handedOver;
    VariantInit(&handedOver);
    if (SUCCEEDED(CopyHandedOverDataSets(&handedOver)) && handedOver.vt != VT_EMPTY)
        (void)parseDataSetArray(handedOver, names, keys);
    VariantClear(&handedOver);
}

} // namespace

void DbTreeCtrl::fillDotNetSources(DbItem& item, int32_t dataSets)
{
    std::vector<CString> names;
    std::vector<CString> keys;
    if (!GetProjectDataSources(names, keys, dataSets != 0) || names.empty())
        dotNetHandedOverEntries(names, keys);
    for (size_t index = 0; index < names.size() && index < keys.size(); ++index) {
        if (item.findItem(false, names[index], 1))
            continue;
        auto source = std::make_unique<DbItem>(DbItem::SavedConnectionKind);
        source->setName(names[index]);
        source->setImage(DotNetConnectionImage);
        source->addProperty(DotNetDatabaseDllProperty, DotNetDriver);
        source->addProperty(DotNetServerNameProperty, keys[index]);
        item.addChild(std::move(source), true);
    }
}
