/*
 * Decides whether the files and the server named in a connection text may be reached, and gives
 * back the text with its files resolved. The text is cut at the first "#": the items before it are
 * examined one by one, and the cube path after it is carried over as it is. Files go through the
 * installed connection services; the server is looked up in the user's allow-list and, if it is
 * not there, put to the host as a question. The registry is read on each call, so a changed
 * setting counts at once.
 */
#include "report/olap/OlapServerAccess.h"

#include "foundation/errors/StatusCodes.h"
#include "platform/registry/Registry.h"
#include "platform/user/MessageBox.h"
#include "report/olap/OlapConnectionCredentials.h"
#include "report/olap/RDOlapConnectionServices.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

constexpr const char16_t* OptionsKey = u"Software\\Orvanta\\10.5\\Lumora Reports\\DatabaseOptions\\";
constexpr UINT ConfirmServerText = 46716;
constexpr size_t MaxAllowListCharacters = 4096;

// A string value of the options key into `buffer` of `bytes`; false when
// the key or value is missing, is no string or does not fit.
bool readOption(const char16_t* name, char16_t* buffer, DWORD bytes)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, OptionsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    DWORD type = 0;
    DWORD size = bytes;
    const LONG result = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || type != REG_SZ)
        return false;
    const size_t units = size / sizeof(char16_t);
    // Registry text may come without a closing zero, so one is put in here. "no" stored in 4 bytes
    // gives 2 units, the last of them not zero, and the zero goes to index 2. Stored in 6 bytes,
    // it has its zero at index 2 already, and that one is written again.
    buffer[units > 0 && buffer[units - 1] == 0 ? units - 1 : std::min<size_t>(units, bytes / sizeof(char16_t) - 1)] = 0;
    return true;
}

bool confirmedByHost(const CString& server)
{
    CString text;
    text.LoadString(ConfirmServerText);
    text.Replace(u"%1s", server.GetString());
    // No is the default button, and any answer but Yes, a box that could not be shown included,
    // refuses the server.
    return MessageBoxW(nullptr, text.GetString(), nullptr, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

bool isKey(std::u16string_view key, const char16_t* name) { return CString(TrimOlapConnectionText(key)).CompareNoCase(name) == 0; }

// The folder the report's file lies in, from its real path: a report named
// by a path relative to the working folder, or through a link, still has
// its own folder as its first data folder.
CString reportFolderOf(const CString& reportPath)
{
    if (reportPath.IsEmpty())
        return CString();
    std::error_code error;
    const std::filesystem::path real = std::filesystem::weakly_canonical(reportPath.ToUtf8(), error);
    if (!error && real.has_parent_path())
        return CString::FromUtf8(real.parent_path().string());
    const int slash = reportPath.ReverseFind(u'/');
    return slash >= 0 ? reportPath.Left(slash) : CString();
}

} // namespace

CString OlapServerNamed(const CString& plain)
{
    const std::u16string_view view = plain.view().substr(0, plain.view().find(u'#'));
    // The names form the outer loop, so their order decides and not the order in the text:
    // "ASHOST=a;SERVER=b" gives "b".
    for (const char16_t* name : {u"SERVER", u"OCASERVER", u"ASHOST"}) {
        for (const std::u16string_view item : SplitOlapConnectionItems(view)) {
            const size_t equals = item.find(u'=');
            if (equals != std::u16string_view::npos && isKey(item.substr(0, equals), name))
                return CString(UnquoteOlapConnectionValue(item.substr(equals + 1)));
        }
    }
    return CString();
}

bool ReadAlwaysAttemptOlapLogon()
{
    // 255 bytes, as the value has always been read.
    std::array<char16_t, 128> value{};
    if (!readOption(u"AlwaysAttemptOlapLogon", value.data(), 255))
        return true;
    return CString(value.data()).CompareNoCase(u"no") != 0;
}

bool IsOlapServerAllowListed(const CString& server)
{
    std::array<char16_t, MaxAllowListCharacters + 1> value{};
    // An empty name is refused before the list is read, because an empty entry, as in "a;;b",
    // would equal it. A list of more than 4096 characters does not fit the buffer; the read then
    // fails and nothing counts as listed.
    if (server.IsEmpty() ||
        !readOption(u"OlapAllowedServers", value.data(), static_cast<DWORD>(value.size() * sizeof(char16_t))))
        return false;
    std::u16string_view list(value.data());
    while (!list.empty()) {
        const size_t end = list.find(u';');
        if (CString(TrimOlapConnectionText(list.substr(0, end))).CompareNoCase(server.GetString()) == 0)
            return true;
        list = end == std::u16string_view::npos ? std::u16string_view() : list.substr(end + 1);
    }
    return false;
}

uint32_t MakeOlapTextReachable(const CString& plain, const CString& reportPath, CString& reachable, bool& allowed)
{
    // Set first, so that a return with an error status leaves it false.
    allowed = false;
    const std::u16string_view view = plain.view();
    const size_t hash = view.find(u'#');
    const std::u16string_view items = view.substr(0, hash);
    const CString folder = reportFolderOf(reportPath);
    std::u16string text;
    for (const std::u16string_view item : SplitOlapConnectionItems(items)) {
        const size_t equals = item.find(u'=');
        const std::u16string_view key = equals == std::u16string_view::npos ? std::u16string_view() : item.substr(0, equals);
        if (!text.empty())
            text += u';';
        if (isKey(key, u"DATASOURCE") || isKey(key, u"DATABASE")) {
            CString resolved;
            // A file that cannot be resolved ends the work here, before the user is asked about
            // any server.
            if (const uint32_t status = RDOlapConnectionServices::current().resolveReportFile(
                    folder, CString(UnquoteOlapConnectionValue(item.substr(equals + 1))), resolved))
                return status;
            text += std::u16string(key) + u"=\"" + std::u16string(resolved.view()) + u"\"";
            continue;
        }
        text += item;
    }
    if (hash != std::u16string_view::npos)
        text += view.substr(hash);
    const CString server = OlapServerNamed(plain);
    if (!server.IsEmpty() && !IsOlapServerAllowListed(server) && !confirmedByHost(server))
        return Status::Ok;
    // A refused server returns above this line, so `reachable` then still holds what the caller
    // passed in.
    reachable = CString(std::move(text));
    allowed = true;
    return Status::Ok;
}
