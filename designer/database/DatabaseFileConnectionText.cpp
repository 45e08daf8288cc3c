#include "designer/database/DatabaseFileConnectionText.h"

#include "engines/queryengine/IQEConnection.h"
#include "engines/queryengine/QEConnectionText.h"
#include "engines/queryengine/QEDriverCatalog.h"

CString DatabaseFileProperty(const CString& dll)
{
    return CString(QEDriverCatalog::baseName(dll.GetString())).CompareNoCase(u"lmdb_sqlite") == 0 ? CString(u"Database")
                                                                                         : CString(u"Data File");
}

CString DatabaseFileConnectionText(IQEConnection& connection, const CString& path)
{
    BSTR driver = nullptr;
    if (FAILED(connection.getDriverName(&driver)))
        return CString();
    const CString dll = driver ? CString(std::u16string_view(driver, SysStringLen(driver))) : CString();
    SysFreeString(driver);
    const std::u16string value = ConnectionTextValue(std::u16string(path.GetString()));
    return DatabaseFileProperty(dll) + u"=" + CString(value);
}
