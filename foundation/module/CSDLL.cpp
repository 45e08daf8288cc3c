/*
 * Loads a library, lets a derived class find its entry points, and frees the library again. load
 * lists a usable library with the current CSModule, if there is one, and unload takes it off.
 * resolveEntryPoints runs with m_module already set, so that getProcAddress works in it, and its
 * status decides whether the library is kept or freed and marked failed.
 */
#include "foundation/module/CSDLL.h"

#include "foundation/module/CSModule.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/kernel/Module.h"

IMPLEMENT_DYNAMIC(CSDLL, CSObject)
IMPLEMENT_DYNAMIC(CSResourceDLL, CSDLL)

CSDLL::CSDLL(const CString& path) : m_path(path) {}

CSDLL::~CSDLL()
{
    // The derived part is already destroyed here, so unload reaches the base's onUnload. A derived
    // class that needs its own must be unloaded before it is deleted.
    if (m_loaded || m_module)
        CSDLL::unload();
}

uint32_t CSDLL::load()
{
    if (m_failed)
        return ReportError(Status::DllFailedBefore, 0, m_path);
    if (m_loaded || m_module)
        return Status::Ok;

    // A missing library or dependency must fail quietly, never ask the user.
    UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    m_module = LoadLibraryW(m_path);
    // The second try looks for the library's dependencies in its own folder, given a full path.
    if (!m_module)
        m_module = LoadLibraryExW(m_path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    SetErrorMode(previousMode);
    // m_failed stays 0 here, so a library that did not load can be tried again, unlike one that
    // fails below.
    if (!m_module)
        return ReportError(Status::DllNotLoaded, 0, m_path);

    uint32_t status = resolveEntryPoints();
    if (status == Status::Ok) {
        m_loaded = 1;
        if (CSModule* module = CSModule::getModule())
            module->addDLL(this);
        return Status::Ok;
    }
    FreeLibrary(m_module);
    m_module = nullptr;
    m_failed = 1;
    if (status == Status::DllFailedBefore)
        return status;
    return ReportError(Status::DllUnusable, status, m_path);
}

uint32_t CSDLL::unload()
{
    (void)onUnload();
    if (m_module)
        FreeLibrary(m_module);
    m_module = nullptr;
    m_loaded = 0;
    if (CSModule* module = CSModule::getModule())
        module->removeDLL(this);
    return Status::Ok;
}

uint32_t CSDLL::resolveEntryPoints()
{
    return Status::Ok;
}

uint32_t CSDLL::onUnload()
{
    return Status::Ok;
}

void CSDLL::getFileTitle(CString& title) const
{
    const std::u16string& path = m_path.str();
    // Either slash ends the folder, and the dot is sought only after it, so dots in folder names
    // do not matter: "C:\v1.2\Foo.Bar.DLL" gives "foo.bar".
    size_t separator = path.find_last_of(u"/\\");
    std::u16string name = separator == std::u16string::npos ? path : path.substr(separator + 1);
    size_t dot = name.rfind(u'.');
    if (dot != std::u16string::npos)
        name.resize(dot);
    title = CString(std::move(name));
    title.MakeLower();
}

void* CSDLL::getProcAddress(const char* name) const
{
    return m_module ? GetProcAddress(m_module, name) : nullptr;
}

CSResourceDLL::CSResourceDLL(const CString& path, uint32_t requiredVersion) : CSDLL(path), m_requiredVersion(requiredVersion) {}

uint32_t CSResourceDLL::resolveEntryPoints()
{
    m_getResDllVersion = reinterpret_cast<VersionFunction>(getProcAddress("GetResDllVersion"));
    if (!m_getResDllVersion)
        return Status::NotSupported;
    if (m_getResDllVersion() != m_requiredVersion)
        return ReportError(Status::DllUnusable, 0, CString());
    return Status::Ok;
}
