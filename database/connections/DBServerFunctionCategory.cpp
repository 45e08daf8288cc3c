#include "database/connections/DBServerFunctionCategory.h"

#include "database/engine/QEFailures.h"
#include "engines/queryengine/IQECollection.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/Bstr.h"
#include "platform/com/Variant.h"

#include <new>

IMPLEMENT_DYNAMIC(DBServerFunctionCategory, CSObject)
IMPLEMENT_DYNAMIC(DBServerFunction, CSObject)
IMPLEMENT_DYNAMIC(DBServerFunctionList, CSObjectArray)

namespace {

VARIANT functionIndex(LONG index)
{
    VARIANT key;
    VariantInit(&key);
    key.vt = VT_I4;
    key.lVal = index;
    return key;
}

template <class Interface> CString nameOf(Interface* object)
{
    BSTR name = nullptr;
    if (!object || FAILED(object->getName(&name)))
        return CString();
    CString text(name ? name : u"");
    SysFreeString(name);
    return text;
}

ComPtr<IQECollection> argumentsOf(IDispatch* function)
{
    ComPtr<IQECollection> arguments;
    auto engine = ComPtr<IQEServerFunction>::query(function, IID_IQEServerFunction);
    if (!engine || FAILED(engine->getArguments(arguments.out())))
        arguments.reset();
    return arguments;
}

} // namespace

DBServerFunction* DBServerFunctionList::getFunction(int32_t index) const
{
    return static_cast<DBServerFunction*>(getAt(index));
}

CString DBServerFunctionCategory::getName() const
{
    return nameOf(ComPtr<IQEServerFunctionCategory>::query(m_category.get(), IID_IQEServerFunctionCategory).get());
}

uint32_t DBServerFunctionCategory::getFunctions(DBServerFunctionList& list) const
{
    auto category = ComPtr<IQEServerFunctionCategory>::query(m_category.get(), IID_IQEServerFunctionCategory);
    ComPtr<IQECollection> functions;
    const HRESULT result = category ? category->getFunctions(functions.out()) : E_POINTER;
    if (FAILED(result))
        return GetErrorInfoText(result);
    if (!functions)
        return GetErrorInfoText(E_POINTER);
    LONG count = 0;
    if (FAILED(functions->getCount(&count)))
        count = 0;
    for (LONG index = 0; index < count; ++index) {
        ComPtr<IDispatch> item;
        if (const HRESULT lookup = functions->getItem(functionIndex(index), item.out()); FAILED(lookup))
            return GetErrorInfoText(lookup);
        auto* function = new (std::nothrow) DBServerFunction(item.get());
        if (!function || !list.add(function)) {
            delete function;
            return ReportError(Status::MemoryFull);
        }
    }
    return Status::Ok;
}

CString DBServerFunction::getName() const
{
    return nameOf(ComPtr<IQEServerFunction>::query(m_function.get(), IID_IQEServerFunction).get());
}

uint32_t DBServerFunction::getFlags() const
{
    auto function = ComPtr<IQEServerFunction>::query(m_function.get(), IID_IQEServerFunction);
    LONG flags = 0;
    if (!function || FAILED(function->getFlags(&flags)))
        return 0;
    return static_cast<uint32_t>(flags);
}

int32_t DBServerFunction::getArgumentCount() const
{
    const ComPtr<IQECollection> arguments = argumentsOf(m_function.get());
    LONG count = 0;
    if (!arguments || FAILED(arguments->getCount(&count)) || count < 0)
        return 0;
    return count;
}

CString DBServerFunction::getArgumentName(int32_t index) const
{
    const ComPtr<IQECollection> arguments = argumentsOf(m_function.get());
    ComPtr<IDispatch> item;
    if (!arguments || FAILED(arguments->getItem(functionIndex(index), item.out())))
        return CString();
    return nameOf(ComPtr<IQEServerFunctionArgument>::query(item.get(), IID_IQEServerFunctionArgument).get());
}
