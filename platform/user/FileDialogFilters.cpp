/*
 * Turns file dialog filter strings into entries of description and patterns, matches names against
 * patterns, and shapes a chosen path for the caller's OPENFILENAMEW. Both filter forms are first
 * cut into a flat list of parts and then share one routine that pairs them, so limits, trimming
 * and dropped entries follow the same rules there. The path functions all rest on one helper that
 * finds where the file name starts, which keeps dots in folder names from passing for extensions.
 * Nothing here keeps state or touches the disk: whether a file exists is asked through a callback.
 */
#include "platform/user/FileDialogFilters.h"

#include "platform/user/FileDialogs.h"

#include <algorithm>

namespace {

// The entries of a list of parts, read as description and pattern list in turn.
std::vector<FileDialogFilter> fileDialogFiltersOfParts(const std::vector<std::u16string_view>& parts)
{
    std::vector<FileDialogFilter> filters;
    // Parts go in pairs, so a last description without patterns never enters the loop: "Reports",
    // "*.rpt", "All" gives one entry. The limit counts the entries kept, not the pairs read.
    for (size_t at = 0; at + 1 < parts.size() && filters.size() < MaxFileDialogFilters; at += 2) {
        FileDialogFilter filter{std::u16string(parts[at]), {}};
        std::u16string_view patterns = parts[at + 1];
        while (!patterns.empty() && filter.patterns.size() < MaxFileDialogFilterPatterns) {
            // find gives npos for the last pattern, which has no ';' after it; min turns that into
            // the rest of the text. For " *.rpt ; *.txt" the first end is 7, the trimmed pattern
            // is "*.rpt", and eight units are removed below.
            const size_t end = std::min(patterns.find(u';'), patterns.size());
            std::u16string_view pattern = patterns.substr(0, end);
            while (!pattern.empty() && pattern.front() == u' ')
                pattern.remove_prefix(1);
            while (!pattern.empty() && pattern.back() == u' ')
                pattern.remove_suffix(1);
            if (!pattern.empty())
                filter.patterns.emplace_back(pattern);
            patterns.remove_prefix(std::min(end + 1, patterns.size()));
        }
        // An entry whose pattern list held only separators and spaces goes as a whole, its
        // description included.
        if (!filter.patterns.empty())
            filters.push_back(std::move(filter));
    }
    return filters;
}

// Folds a to z alone to upper case ('a' 97 becomes 'A' 65); any other character compares as it
// stands, whatever the locale.
char16_t foldFileNameCase(char16_t c)
{
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
}

// Both slashes separate folders. "/home/a.rpt" gives 6; a bare name gives 0; a path that ends in a
// slash gives its own length, which means an empty name.
size_t fileDialogNameStart(std::u16string_view path)
{
    const size_t slash = path.find_last_of(u"/\\");
    return slash == std::u16string_view::npos ? 0 : slash + 1;
}

// Where the extension after the name's last dot starts; npos for none (a
// leading dot starts a hidden name, not an extension).
size_t fileDialogExtensionStart(std::u16string_view path)
{
    const size_t name = fileDialogNameStart(path);
    const size_t dot = path.rfind(u'.');
    // The last dot must lie inside the name and have something after it. "/home/a.rpt" gives 8,
    // while "/my.dir/file", ".hidden" and "a." have no extension.
    if (dot == std::u16string_view::npos || dot <= name || dot + 1 >= path.size())
        return std::u16string_view::npos;
    return dot + 1;
}

// The folder without its trailing slash: "/home/a.rpt" gives "/home". A bare name lies in ".", and
// "/a.rpt" keeps its slash, since cutting it would leave an empty path.
std::u16string fileDialogFolderOf(const std::u16string& path)
{
    const size_t name = fileDialogNameStart(path);
    if (name == 0)
        return u".";
    return name == 1 ? path.substr(0, 1) : path.substr(0, name - 1);
}

} // namespace

std::vector<FileDialogFilter> ParseFileDialogFilter(std::u16string_view filter)
{
    // The parts are views into the caller's text; the shared routine copies what it keeps before
    // this function returns.
    std::vector<std::u16string_view> parts;
    // An empty part ends the list; a last part without its '|' still counts.
    while (!filter.empty()) {
        const size_t end = std::min(filter.find(u'|'), filter.size());
        if (end == 0)
            break;
        parts.push_back(filter.substr(0, end));
        filter.remove_prefix(std::min(end + 1, filter.size()));
    }
    return fileDialogFiltersOfParts(parts);
}

std::vector<FileDialogFilter> ParseFileDialogFilterList(LPCWSTR filter)
{
    std::vector<std::u16string_view> parts;
    // The text must end with a second NUL, since each turn steps over one terminator and reads the
    // unit after it. The cap of 128 parts also counts pairs that yield no entry.
    for (const WCHAR* at = filter; at && *at && parts.size() < 2 * MaxFileDialogFilters;) {
        std::u16string_view part(at);
        parts.push_back(part);
        at += part.size() + 1;
    }
    return fileDialogFiltersOfParts(parts);
}

std::u16string FileDialogFilterText(LPCWSTR filter)
{
    // Built from the parsed entries, so trimming and dropping have already been done: "Reports",
    // "*.rpt; *.txt" becomes "Reports|*.rpt;*.txt||". The last '|' is the empty part that ends the
    // list; with no entries the text stays empty.
    std::u16string text;
    for (const FileDialogFilter& entry : ParseFileDialogFilterList(filter)) {
        text += entry.description + u'|';
        for (size_t i = 0; i < entry.patterns.size(); ++i)
            text += (i ? u";" : u"") + entry.patterns[i];
        text += u'|';
    }
    return text.empty() ? text : text + u'|';
}

bool FileDialogPatternMatches(std::u16string_view pattern, std::u16string_view name)
{
    // "*.*" needs its own case: matched character by character it would demand a dot and refuse
    // "README".
    if (pattern == u"*.*" || pattern == u"*")
        return true;
    // Backtracking over the last star alone: linear in practice, quadratic at worst.
    size_t p = 0;
    size_t n = 0;
    size_t star = std::u16string_view::npos;
    size_t resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || foldFileNameCase(pattern[p]) == foldFileNameCase(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            star = p++;
            resume = n;
        } else if (star != std::u16string_view::npos) {
            // A mismatch lets the last star take one more character and tries the rest of the
            // pattern again. "*.rpt" against "a.b.rpt" fails at the first dot, moves on, and
            // succeeds from the second.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    // Stars left over match an empty run, so "report*" accepts "report".
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

std::u16string WithDefaultExtension(const std::u16string& path, std::u16string_view extension)
{
    // Callers may give "rpt" or ".rpt"; both add the same extension.
    while (!extension.empty() && extension.front() == u'.')
        extension.remove_prefix(1);
    if (extension.empty() || path.empty() || fileDialogNameStart(path) == path.size()
        || fileDialogExtensionStart(path) != std::u16string::npos)
        return path;
    std::u16string extended = path;
    // A name that ends in a dot has no extension yet but needs no second dot: "report." becomes
    // "report.rpt". ".hidden" also gets one, as its leading dot does not count.
    if (extended.back() != u'.')
        extended += u'.';
    return extended += extension;
}

ChosenFileProblem CheckChosenFile(const std::u16string& path, DWORD flags, bool (*exists)(const std::u16string&))
{
    // A file that must exist needs its folder too; the folder is told first.
    if ((flags & (OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST)) && !exists(fileDialogFolderOf(path)))
        return ChosenFileProblem::FolderMissing;
    if ((flags & OFN_FILEMUSTEXIST) && !exists(path))
        return ChosenFileProblem::FileMissing;
    return ChosenFileProblem::None;
}

bool FillOpenFileName(OPENFILENAMEW& dialog, const std::u16string& path)
{
    if (!dialog.lpstrFile || dialog.nMaxFile == 0)
        return false;
    // The extra unit is the terminator. The second bound keeps both offsets below within a WORD.
    if (path.size() + 1 > dialog.nMaxFile || path.size() + 1 > 0xFFFF) {
        // The units needed, in the buffer's first two bytes, as the original platform tells them.
        if (dialog.nMaxFile >= 1)
            dialog.lpstrFile[0] = static_cast<WCHAR>(std::min<size_t>(path.size() + 1, 0xFFFF));
        return false;
    }
    std::copy(path.begin(), path.end(), dialog.lpstrFile);
    dialog.lpstrFile[path.size()] = 0;
    const size_t name = fileDialogNameStart(path);
    const size_t extension = fileDialogExtensionStart(path);
    // Both offsets count units from the start of the full path: "/home/a.rpt" gives 6 and 8.
    dialog.nFileOffset = static_cast<WORD>(name);
    dialog.nFileExtension = extension == std::u16string::npos ? 0 : static_cast<WORD>(extension);
    if (dialog.lpstrFileTitle && dialog.nMaxFileTitle > 0) {
        // A short title buffer cuts the name without failing the call: five units hold "a.rp" and
        // the terminator. The test above for a size over zero keeps the subtraction from wrapping.
        const size_t length = std::min<size_t>(path.size() - name, dialog.nMaxFileTitle - 1);
        std::copy_n(path.begin() + static_cast<std::ptrdiff_t>(name), length, dialog.lpstrFileTitle);
        dialog.lpstrFileTitle[length] = 0;
    }
    return true;
}
