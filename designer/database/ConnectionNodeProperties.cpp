#include "designer/database/ConnectionNodeProperties.h"

#include "database/connections/DBDatabaseConnection.h"
#include "database/explorer/DbItem.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/Variant.h"

namespace {

constexpr UINT DatabaseTypeName = 22815;

CString valueText(const VARIANT& value)
{
    if (value.vt == VT_BOOL)
        return CString(value.boolVal != VARIANT_FALSE ? u"True" : u"False");
    VARIANT text;
    VariantInit(&text);
    CString shown;
    if (SUCCEEDED(VariantChangeType(&text, &value, 0, VT_BSTR)) && text.vt == VT_BSTR && text.bstrVal)
        shown = CString(text.bstrVal);
    VariantClear(&text);
    return shown;
}

} // namespace

bool IsShownConnectionProperty(const CString& name, int32_t attributes)
{
    if (attributes & (QEPropertySecret | QEPropertyHidden))
        return false;
    CString lower = name;
    lower.MakeLower();
    for (const char16_t* word : {u"password", u"pwd", u"secret", u"token", u"key", u"qeconnect"})
        if (lower.Find(word) >= 0)
            return false;
    return true;
}

uint32_t MakeConnectionNodeItem(const DBDatabaseConnection& connection, const CString& text,
    std::unique_ptr<DbItem>& item)
{
    auto made = std::make_unique<DbItem>(DbItem::FolderKind);
    made->setName(text);
    CString typeName;
    (void)typeName.LoadString(DatabaseTypeName);
    made->addProperty(typeName, connection.getServerTypeText());
    int32_t count = 0;
    if (const uint32_t status = connection.getVisiblePropertyCount(count))
        return status;
    for (int32_t index = 0; index < count; ++index) {
        CString name;
        VARIANT value;
        VariantInit(&value);
        int32_t attributes = 0;
        if (connection.getPropertyAt(index, name, value, attributes) == Status::Ok
            && IsShownConnectionProperty(name, attributes))
            made->addProperty(name, valueText(value));
        VariantClear(&value);
    }
    item = std::move(made);
    return Status::Ok;
}
