// Feeds arbitrary bytes, read as UTF-8 text, to the object text loaders of
// both forms. Whatever loads is one of the closed set of types, holds no
// password, and saves to a text that loads again to the same properties.
#include "formatting/serializer/ObjectTextSerializer.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/core/CString.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

void check(const CString& text, int form)
{
    ComPtr<IUnknown> loaded;
    const HRESULT result = form == 1 ? loadObjectFromText(text.GetString(), loaded.out())
                                     : loadObjectFromTextForm2(text.GetString(), loaded.out());
    if (FAILED(result)) {
        if (loaded)
            __builtin_trap();
        return;
    }
    ComPtr<ISerializedObject> object;
    if (FAILED(loaded->QueryInterface(IID_ISerializedObject, reinterpret_cast<void**>(object.out()))))
        __builtin_trap();
    if (SerializedTypeName(object->type())[0] == 0)
        __builtin_trap();
    for (const auto& property : object->properties()) {
        if (IsSecretPropertyName(property.first))
            __builtin_trap();
    }
    BSTR saved = nullptr;
    if ((form == 1 ? saveObjectToText(object.get(), &saved) : saveObjectToTextForm2(object.get(), &saved)) != S_OK)
        __builtin_trap();
    ComPtr<IUnknown> again;
    const HRESULT reloaded =
        form == 1 ? loadObjectFromText(saved, again.out()) : loadObjectFromTextForm2(saved, again.out());
    SysFreeString(saved);
    ComPtr<ISerializedObject> copy;
    if (FAILED(reloaded) || FAILED(again->QueryInterface(IID_ISerializedObject, reinterpret_cast<void**>(copy.out()))))
        __builtin_trap();
    if (copy->type() != object->type() || copy->properties() != object->properties())
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const CString text = CString::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    check(text, 1);
    check(text, 2);
    return 0;
}
