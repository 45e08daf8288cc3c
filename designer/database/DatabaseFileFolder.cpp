#include "designer/database/DatabaseFileFolder.h"

#include "database/engine/DBRegistryText.h"

namespace {

constexpr const char16_t* FolderOptionsKey = u"DatabaseOptions";
constexpr int FolderOptionLength = 1023;

CString& rememberedFolder()
{
    static CString folder;
    return folder;
}

CString folderOption(const char16_t* name, const char16_t* fallback)
{
    CString value;
    if (!ReadRegistryString(DBProductKey, FolderOptionsKey, name, value, FolderOptionLength) || value.IsEmpty())
        return CString(fallback);
    return value;
}

} // namespace

CString GetDatabaseFileFolder()
{
    if (!rememberedFolder().IsEmpty())
        return rememberedFolder();
    return folderOption(u"DataDirectory", u"");
}

void SetDatabaseFileFolder(const CString& folder)
{
    rememberedFolder() = folder;
}

CString DatabaseFileSelector()
{
    return folderOption(u"DatabaseSelector", u"*.mdb;*.xls;*.xlw;*.xml;*.xsd;*.ttx;*.db;*.dbf;*.ddf;*.udl");
}
