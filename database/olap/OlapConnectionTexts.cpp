#include "database/olap/OlapConnectionTexts.h"

#include "database/engine/QETexts.h"
#include "database/olap/OlapConnectionCipher.h"
#include "database/olap/OlapStatus.h"
#include "database/olap/OlapViewChain.h"
#include "engines/olap/IOlapCubeParameter.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/ClassFactory.h"

namespace {

constexpr LONG SkippedParameterType = 11;
constexpr UINT MandatoryDefaultText = 46715;

// The stored text deciphered into the parser.
uint32_t makeParser(const CString& stored, ComPtr<IOlapConnectionParser>& parser)
{
    CString plain;
    if (FAILED(CreateOlapComponentObject(CLSID_OlapConnectionParser, CLSCTX_INPROC_SERVER,
            IID_IOlapConnectionParser, reinterpret_cast<void**>(parser.out()))))
        return ReportError(OlapStatus::ConnectionFailed);
    if (DecipherOlapConnectionString(stored, plain, OlapFormScrambled) != Status::Ok ||
        FAILED(parser->setText(plain.GetString())))
        return ReportError(OlapStatus::ConnectionFailed);
    return Status::Ok;
}

uint32_t checkOneEmptyElement(const VARIANT& value)
{
    auto set = ComPtr<IOlapValueSet>::query(value.vt == VT_UNKNOWN || value.vt == VT_DISPATCH ? value.punkVal : nullptr,
        IID_IOlapValueSet);
    LONG count = 0;
    if (!set || FAILED(set->getCount(&count)))
        return ReportError(OlapStatus::CubeParametersFailed);
    if (count != 1)
        return Status::Ok;
    ComPtr<IOlapValueSetElement> element;
    ScopedVariant elementValue;
    if (FAILED(set->getItem(IndexKey(1), element.out())) || FAILED(element->getValue(elementValue.ptr())))
        return ReportError(OlapStatus::CubeParametersFailed);
    const VARIANT& text = elementValue.get();
    if (text.vt == VT_BSTR && SysStringLen(text.bstrVal) == 0) {
        CString detail;
        detail.LoadString(MandatoryDefaultText);
        return ReportError(OlapStatus::CubeParametersFailed, 0, detail);
    }
    return Status::Ok;
}

uint32_t applyParameter(IOlapCubeParameters* parameters, LONG number)
{
    ComPtr<IUnknown> item;
    LONG type = 0;
    LONG kind = 0;
    if (FAILED(parameters->getItem(IndexKey(number), item.out())))
        return ReportError(OlapStatus::CubeParametersFailed);
    auto parameter = ComPtr<IOlapCubeParameter>::query(item.get(), IID_IOlapCubeParameter);
    if (!parameter || FAILED(parameter->getType(&type)) || FAILED(parameter->getValueKind(&kind)))
        return ReportError(OlapStatus::CubeParametersFailed);
    if (type == SkippedParameterType)
        return Status::Ok;
    ScopedVariant value;
    if (FAILED(parameter->getValue(value.ptr())))
        return ReportError(OlapStatus::LoadFailed);
    if (kind == OlapValueKindSet)
        if (const uint32_t status = checkOneEmptyElement(value.get()))
            return status;
    if (FAILED(parameter->setValue(value.get())))
        return ReportError(OlapStatus::CubeParametersFailed);
    return Status::Ok;
}

} // namespace

uint32_t GetOlapConnectionPart(IOlapConnectionParser* parser, const CString& key, CString& value)
{
    ComPtr<IOlapConnectionParts> parts;
    ComPtr<IOlapConnectionPart> part;
    if (!parser || FAILED(parser->getParts(parts.out())))
        return ReportError(OlapStatus::MetaDataFailed);
    VARIANT name = NameKey(key);
    const HRESULT found = name.bstrVal ? parts->getPart(name, part.out()) : E_OUTOFMEMORY;
    VariantClear(&name);
    if (FAILED(found))
        return ReportError(OlapStatus::MetaDataFailed);
    BSTR text = nullptr;
    if (FAILED(part->getValue(&text))) {
        SysFreeString(text);
        return ReportError(OlapStatus::ConnectionFailed);
    }
    value = CString(text ? text : u"", static_cast<int>(SysStringLen(text)));
    SysFreeString(text);
    return Status::Ok;
}

uint32_t ParseOlapConnectionString(const CString& stored, CString& dataSource, CString& server, CString& cube,
    CString& user)
{
    ComPtr<IOlapConnectionParser> parser;
    if (const uint32_t status = makeParser(stored, parser))
        return status;
    user = CString();
    (void)GetOlapConnectionPart(parser.get(), u"USER", user);
    CString cubeName;
    if (const uint32_t status = GetOlapConnectionPart(parser.get(), u"CUBE", cubeName))
        return status;
    cube = cubeName;
    server = CString();
    for (const char16_t* key : {u"SERVER", u"OCASERVER", u"ASHOST", u"DATABASE"}) {
        if (GetOlapConnectionPart(parser.get(), key, server) == Status::Ok)
            break;
    }
    CString source;
    if (const uint32_t status = GetOlapConnectionPart(parser.get(), u"DATASOURCE", source))
        return status;
    dataSource = source;
    return Status::Ok;
}

void GetOlapConnectionServerType(const CString& stored, CString& type)
{
    CString plain;
    type = CString();
    if (DecipherOlapConnectionString(stored, plain, OlapFormScrambled) != Status::Ok)
        return;
    const int first = plain.Find(u':');
    const int second = first < 0 ? -1 : plain.Find(u':', first + 1);
    if (second >= 0)
        type = plain.Mid(first + 1, second - first - 1);
}

uint32_t EnsureOlapComponentInstalled()
{
    ComPtr<IOlapView> view;
    if (FAILED(CreateOlapComponentObject(CLSID_OlapQueryView, CLSCTX_INPROC_SERVER, IID_IOlapView,
            reinterpret_cast<void**>(view.out()))))
        return ReportComError(OlapStatus::ConnectionFailed);
    return Status::Ok;
}

uint32_t LoadOlapCubeParameters(IUnknown* cube)
{
    ComPtr<IOlapView> view;
    if (const uint32_t status = CreateOlapQueryView(view))
        return status;
    if (const uint32_t status = AttachOlapViewSource(cube, view.get()))
        return status;
    auto opened = ComPtr<IOlapCube>::query(cube, IID_IOlapCube);
    ComPtr<IOlapCubeParameters> parameters;
    LONG count = 0;
    if (!opened || FAILED(opened->getParameters(parameters.out())))
        return ReportError(OlapStatus::CubeParametersFailed);
    if (FAILED(parameters->getCount(&count)))
        return ReportError(OlapStatus::LoadFailed);
    for (LONG number = 1; number <= count; ++number)
        if (const uint32_t status = applyParameter(parameters.get(), number))
            return status;
    return Status::Ok;
}
