#include "engines/queryengine/common/QEPropertyBag.h"

#include <new>

QEPropertyBag* QEPropertyBag::create()
{
    return new (std::nothrow) QEPropertyBag;
}

std::u16string QEPropertyBag::nameOf(IDispatch* item) const
{
    BSTR name = nullptr;
    if (auto property = ComPtr<IQEProperty>::query(item, IID_IQEProperty); property && SUCCEEDED(property->getName(&name)))
        return TakeText(name);
    return {};
}
