#include "designer/database/DatabaseFileFolder.h"

#include "automation/shared/DBManagerOptions.h"

namespace {

CString& rememberedFolder()
{
    static CString folder;
    return folder;
}

} // namespace

CString GetDatabaseFileFolder()
{
    if (!rememberedFolder().IsEmpty())
        return rememberedFolder();
    const DBManagerOptions* options = DBManagerOptions::getInstance();
    return options ? options->dataDirectory : CString();
}

void SetDatabaseFileFolder(const CString& folder)
{
    rememberedFolder() = folder;
}
