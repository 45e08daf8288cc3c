#include "database/connections/QEEngineComponent.h"

#include "foundation/module/PEApp.h"

#include "database/connections/DatabaseGlobals.h"
#include "database/engine/DatabaseStatusCodes.h"
#include "database/engine/QEFailures.h"
#include "database/engine/QETexts.h"
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/QueryEngineClasses.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/module/CSModule.h"
#include "foundation/module/PEApp.h"
#include "foundation/module/ShutdownSteps.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/ErrorInfo.h"
#include "platform/com/RunnableObject.h"
#include "platform/nls/Locale.h"

namespace {

ComPtr<IQEEngine>& keptEngine()
{
    return GetDatabaseGlobals().engineComponent();
}

// The engine's tear-down empties the open-connection registry (without
// logging anything off: the engine goes with the process) and lets go of
// the component.
void clearDatabaseGlobals()
{
    GetDatabaseGlobals().clear();
}

const bool databaseGlobalsStepRegistered =
    (registerShutdownStep(ShutdownStep::ClearDatabaseGlobals, &clearDatabaseGlobals), true);

// The component made in any kind of server, running, as its engine
// interface; empty with the failing result otherwise.
HRESULT makeComponent(ComPtr<IQEEngine>& engine)
{
    ComPtr<IUnknown> made;
    HRESULT result = CreateQueryEngineInstance(CLSID_QEEngine, CLSCTX_ALL, IID_IUnknown, reinterpret_cast<void**>(made.out()));
    if (SUCCEEDED(result) && !made)
        result = E_UNEXPECTED;
    if (SUCCEEDED(result))
        result = OleRun(made.get());
    if (SUCCEEDED(result))
        result = made->QueryInterface(IID_IQEEngine, reinterpret_cast<void**>(engine.out()));
    if (SUCCEEDED(result) && !engine)
        result = E_NOINTERFACE;
    if (FAILED(result))
        engine.reset();
    return result;
}

} // namespace

uint32_t CreateEngineComponent(ComPtr<IQEEngine>& engine)
{
    engine.reset();
    (void)SetErrorInfo(0, nullptr);
    if (FAILED(makeComponent(engine)))
        return ReportError(Status::FailedToCreateQueryEngine);
    // The component works without them; their failures are only told.
    (void)SetEngineLocale(engine.get());
    (void)SetRuntimeLocation(engine.get(), 1);
    (void)SetThreadSafeMode(engine.get(), false);
    return Status::Ok;
}

uint32_t SetEngineProperty(IQEEngine* engine, const CString& name, const VARIANT& value)
{
    if (!engine)
        return ReportError(Status::InvalidArgument);
    ComPtr<IQECollection> properties;
    if (const uint32_t status = GetErrorInfoText(engine->getGlobalProperties(properties.out())))
        return status;
    if (!properties)
        return GetErrorInfoText(E_POINTER);
    ScopedVariant key;
    key.get() = NameKey(name);
    if (!key.get().bstrVal)
        return ReportError(Status::MemoryFull);
    ComPtr<IDispatch> item;
    ComPtr<IQEProperty> property;
    if (SUCCEEDED(properties->getItem(key.get(), item.out())))
        property = ComPtr<IQEProperty>::query(item.get(), IID_IQEProperty);
    if (!property) {
        // A name the component does not know yet: what the look-up left
        // behind is no failure of this call.
        (void)SetErrorInfo(0, nullptr);
        if (const uint32_t status = GetErrorInfoText(engine->newProperty(property.out())))
            return status;
        if (!property)
            return GetErrorInfoText(E_POINTER);
        if (const uint32_t status = GetErrorInfoText(property->setName(name.GetString())))
            return status;
        if (const uint32_t status = GetErrorInfoText(properties->add(property.get())))
            return status;
    }
    return GetErrorInfoText(property->setValue(value));
}

uint32_t SetRuntimeLocation(IQEEngine* engine, int32_t location)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    value.lVal = location;
    return SetEngineProperty(engine, u"Runtime Location", value);
}

uint32_t SetThreadSafeMode(IQEEngine* engine, bool threadSafe)
{
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_BOOL;
    value.boolVal = threadSafe ? VARIANT_TRUE : VARIANT_FALSE;
    return SetEngineProperty(engine, u"ThreadSafe Mode", value);
}

CString EngineLocaleText(LANGID language)
{
    char16_t abbreviation[16] = {};
    const int length = GetLocaleInfoW(language, LOCALE_SABBREVLANGNAME, abbreviation, 16);
    if (length <= 1)
        return CString(u"en");
    return CString(abbreviation, length - 1);
}

uint32_t SetEngineLocale(IQEEngine* engine)
{
    if (!engine)
        return ReportError(Status::InvalidArgument);
    LANGID language = GetAtomLanguage();
    if (language == 0)
        language = GetUserDefaultLangID();
    if (language == 0)
        language = LANG_USER_DEFAULT;
    const CString text = EngineLocaleText(language);
    BSTR locale = SysAllocStringLen(text.GetString(), static_cast<UINT>(text.GetLength()));
    if (!locale)
        return ReportError(Status::MemoryFull);
    const HRESULT result = engine->setLocale(locale);
    SysFreeString(locale);
    return GetErrorInfoText(result);
}

uint32_t GetEngineComponent(ComPtr<IQEEngine>& engine)
{
    ComPtr<IQEEngine>& kept = keptEngine();
    if (!kept)
        if (const uint32_t status = CreateEngineComponent(kept))
            return status;
    engine = kept;
    return Status::Ok;
}

uint32_t CreateEngineSession(IUnknown** session)
{
    *session = nullptr;
    ComPtr<IQEEngine> engine;
    if (const uint32_t status = GetEngineComponent(engine))
        return status;
    *session = engine.get();
    (*session)->AddRef();
    return Status::Ok;
}

void InstallEngineSession()
{
    (void)SetEngineSessionCreator(&CreateEngineSession);
}

void ReleaseEngineComponent()
{
    keptEngine().reset();
}
