#pragma once
// The wrapper of a dynamically loaded external library. A wrapper whose
// library was found but could not be used is failed and never tries again.
#include "foundation/object/CSObject.h"
#include "platform/mfc/core/CString.h"

class CSDLL : public CSObject {
    DECLARE_DYNAMIC(CSDLL)
public:
    explicit CSDLL(const CString& path);
    ~CSDLL() override;

    [[nodiscard]] virtual uint32_t load();
    virtual uint32_t unload();
    // Looks up and keeps the entry points; the base has none.
    [[nodiscard]] virtual uint32_t resolveEntryPoints();
    // Called just before the library is freed.
    virtual uint32_t onUnload();

    // The file name without folder and extension, in lower case.
    void getFileTitle(CString& title) const;
    const CString& getPath() const { return m_path; }
    HMODULE getHandle() const { return m_module; }
    bool isLoaded() const { return m_loaded != 0; }
    bool hasFailed() const { return m_failed != 0; }
    // An entry point of the loaded library, or null.
    void* getProcAddress(const char* name) const;

protected:
    CString m_path;
    HMODULE m_module = nullptr;
    uint16_t m_loaded = 0;
    uint16_t m_failed = 0;
};

// A language resource library: exports GetResDllVersion, which must answer
// the required version.
class CSResourceDLL : public CSDLL {
    DECLARE_DYNAMIC(CSResourceDLL)
public:
    CSResourceDLL(const CString& path, uint32_t requiredVersion);
    [[nodiscard]] uint32_t resolveEntryPoints() override;

private:
    using VersionFunction = uint32_t (*)();
    VersionFunction m_getResDllVersion = nullptr;
    uint32_t m_requiredVersion;
};
