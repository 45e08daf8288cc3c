// The search for the language resource library that replaces the module's
// own resources with translated ones.
#include "foundation/module/CSDLL.h"
#include "foundation/module/CSModule.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/kernel/Atoms.h"
#include "platform/kernel/Module.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/nls/Locale.h"
#include "platform/registry/Registry.h"

#include <new>
#include <vector>

namespace {

struct LanguageAtom {
    LANGID language;
    const char16_t* name;
};

// A host selects the resource language by adding one of these global atoms.
constexpr LanguageAtom languageAtoms[] = {
    {7, u"LMWLCID7"},   {9, u"LMWLCID9"},   {10, u"LMWLCID10"}, {12, u"LMWLCID12"},
    {16, u"LMWLCID16"}, {17, u"LMWLCID17"}, {22, u"LMWLCID22"},
};

constexpr LANGID EnglishUnitedStates = 0x0409;
constexpr const char16_t* DeveloperSettingsKey = u"Software\\Microsoft\\VisualStudio\\9.0\\General";
constexpr const char16_t* UILanguageValue = u"UILanguage";

// Where the module's own file lies, with its trailing separator; empty when
// the module's path cannot be had.
CString moduleFolder(HINSTANCE instance)
{
    std::vector<char16_t> buffer(4096);
    DWORD length = GetModuleFileNameW(instance, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0 || length >= buffer.size() - 1)
        return CString();
    std::u16string_view path(buffer.data(), length);
    size_t separator = path.find_last_of(u"/\\");
    if (separator == std::u16string_view::npos)
        return CString();
    return CString(path.substr(0, separator + 1));
}

// The per-user interface language of the developer environment, 0 when it
// is not set.
DWORD developerUILanguage()
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, DeveloperSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 0;
    DWORD value = 0;
    DWORD type = 0;
    DWORD size = sizeof(value);
    LONG result = RegQueryValueExW(key, UILanguageValue, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_DWORD || size != sizeof(value))
        return 0;
    return value;
}

// One search step: loads folder + prefix + abbreviation + ".dll" and, for a
// three-letter abbreviation that fails, the same with its first two letters.
class ResourceLibraryAttempt {
public:
    ResourceLibraryAttempt(const CString& folder, const CString& prefix, uint32_t requiredVersion)
        : m_folder(folder), m_prefix(prefix), m_requiredVersion(requiredVersion)
    {
    }

    uint32_t tryAbbreviation(const CString& abbreviation)
    {
        m_lastAbbreviation = abbreviation;
        uint32_t status = tryCandidate(abbreviation);
        if (status != Status::Ok && abbreviation.GetLength() == 3)
            status = tryCandidate(abbreviation.Left(2));
        return status;
    }

    const CString& lastAbbreviation() const { return m_lastAbbreviation; }
    // The library that loaded, owned by the module's library list.
    CSResourceDLL* loaded() const { return m_loaded; }

private:
    uint32_t tryCandidate(const CString& abbreviation)
    {
        CString name = abbreviation;
        name.MakeLower();
        auto* library = new (std::nothrow) CSResourceDLL(m_folder + m_prefix + name + u".dll", m_requiredVersion);
        if (!library)
            return ReportError(Status::MemoryFull);
        uint32_t status = library->load();
        if (status != Status::Ok) {
            delete library;
            return status;
        }
        m_loaded = library;
        return Status::Ok;
    }

    CString m_folder;
    CString m_prefix;
    uint32_t m_requiredVersion;
    CString m_lastAbbreviation;
    CSResourceDLL* m_loaded = nullptr;
};

} // namespace

LANGID GetAtomLanguage()
{
    for (const LanguageAtom& entry : languageAtoms)
        if (GlobalFindAtomW(entry.name) != 0)
            return entry.language;
    return 0;
}

uint32_t CSModule::loadResourceDLL(const CString& prefix, uint32_t requiredVersion, LANGID language)
{
    ResourceLibraryAttempt attempt(moduleFolder(m_hInstance ? m_hInstance : AfxGetInstanceHandle()), prefix, requiredVersion);
    uint32_t status = attempt.tryAbbreviation(u"xx");

    if (status != Status::Ok) {
        if (language == 0)
            language = GetAtomLanguage();
        CString abbreviation = language != 0 ? CString(AbbreviatedLanguageName(language)) : CString();
        if (!abbreviation.IsEmpty())
            status = attempt.tryAbbreviation(abbreviation);
    }

    bool searchEnded = status == Status::Ok;
    if (!searchEnded) {
        DWORD setting = developerUILanguage();
        CString abbreviation = setting != 0 ? CString(AbbreviatedLanguageName(setting)) : CString();
        if (!abbreviation.IsEmpty()) {
            status = attempt.tryAbbreviation(abbreviation);
            // The module's own resources are English, so an English setting
            // needs no library.
            if (status == Status::Ok || setting == EnglishUnitedStates) {
                language = static_cast<LANGID>(setting);
                searchEnded = true;
            }
        }
    }

    if (!searchEnded) {
        CString abbreviation = AbbreviatedLanguageName(LANG_USER_DEFAULT);
        if (abbreviation.IsEmpty())
            return ReportError(Status::DllUnusable);
        if (abbreviation.CompareNoCase(attempt.lastAbbreviation()) == 0)
            return status;
        language = GetUserDefaultLangID();
        status = attempt.tryAbbreviation(abbreviation);
    }

    if (status == Status::Ok) {
        AfxSetResourceHandle(attempt.loaded()->getHandle());
        m_resourceLanguage = language;
    }
    return status;
}
