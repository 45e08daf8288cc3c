/*
 * Lists compound files, writes one of their streams to the standard output, and builds a compound
 * file from a folder. Reading starts at a root storage and walks its children, either all of them
 * (listTree) or along one path (cat). Packing recurses over the folder into a file made beside the
 * target, commits it, and only then renames it into place. Failures travel as HRESULTs up to the
 * command function, which turns them into a message and an exit code; PackFailure carries along
 * what the HRESULT cannot say.
 */
#include "tools/lumora/host/StorageCommands.h"

#include "platform/base/BesideFiles.h"
#include "platform/base/RegularFiles.h"
#include "platform/base/Utf.h"
#include "platform/com/ComPtr.h"
#include "platform/com/TaskMemory.h"
#include "platform/mfc/files/AfxOwnedDescriptor.h"
#include "platform/mfc/files/AfxReplaceFile.h"
#include "platform/storage/StorageApi.h"
#include "platform/storage/format/CompoundFileFormat.h"
#include "platform/storage/format/ElementName.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/TerminalText.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr DWORD ReadShared = STGM_READ | STGM_SHARE_DENY_WRITE;
// Structured storage opens an element inside a storage only with exclusive sharing; other share
// modes are refused.
constexpr DWORD ChildRead = STGM_READ | STGM_SHARE_EXCLUSIVE;
constexpr DWORD ChildCreate = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr size_t CopyChunk = 1 << 20;

struct TaskMemoryFree {
    void operator()(char16_t* text) const { CoTaskMemFree(text); }
};

struct ResultText {
    HRESULT result;
    const char* text;
};

// Searched from the top by StorageResultText. The texts are worded for opening and packing files:
// STG_E_FILEALREADYEXISTS, for one, is what StgOpenStorage returns for a file that exists but is
// no compound file.
const ResultText resultTexts[] = {
    {STG_E_FILENOTFOUND, "not found"},
    {STG_E_PATHNOTFOUND, "the folder does not exist"},
    {STG_E_ACCESSDENIED, "access denied"},
    {STG_E_FILEALREADYEXISTS, "not a compound file"},
    {STG_E_INVALIDHEADER, "not a compound file of a known version"},
    {STG_E_DOCFILECORRUPT, "the compound file is damaged"},
    {STG_E_SHAREVIOLATION, "the file is in use by another process"},
    {STG_E_LOCKVIOLATION, "the file is in use by another process"},
    {STG_E_INUSE, "the file is in use by another process"},
    {STG_E_MEDIUMFULL, "the disk is full"},
    // Every error of a write but a full disk or a refusal, as the system
    // names the most of them.
    {STG_E_WRITEFAULT, "Input/output error"},
    {STG_E_READFAULT, "the disk could not be read"},
    {STG_E_DISKISWRITEPROTECTED, "the disk is write-protected"},
    {STG_E_TOOMANYOPENFILES, "too many files are open"},
    {STG_E_INVALIDNAME, "not a valid element name (1 to 31 characters, none of \\ / : !)"},
    {STG_E_DOCFILETOOLARGE, "too large for a compound file"},
    {STG_E_INSUFFICIENTMEMORY, "Memory full."},
    {E_OUTOFMEMORY, "Memory full."},
};

// The code is cast because an HRESULT is signed and %X takes an unsigned value: STG_E_FILENOTFOUND
// shows as 0x80030002.
void report(const std::string& what, HRESULT result)
{
    ReportCommandError("%s: %s (0x%08X)", TerminalSafe(what).c_str(), StorageResultText(result),
        static_cast<unsigned>(result));
}

// A compound file that would not open: what is wrong with it.
void reportOpen(const std::string& file, HRESULT result)
{
    if (!ReportFileProblem(file, result))
        report(file, result);
}

HRESULT openFile(const std::string& file, ComPtr<IStorage>& root)
{
    std::u16string name = FromUtf8(file);
    return StgOpenStorage(name.c_str(), nullptr, ReadShared, nullptr, 0, root.out());
}

struct Listed {
    std::u16string name;
    bool storage;
    uint64_t size;
};

HRESULT elementsOf(IStorage* storage, std::vector<Listed>& listed)
{
    ComPtr<IEnumSTATSTG> elements;
    HRESULT hr = storage->EnumElements(0, nullptr, 0, elements.out());
    if (FAILED(hr))
        return hr;
    STATSTG stat;
    // Next returns S_FALSE at the end, which SUCCEEDED would accept, so the loop compares with
    // S_OK.
    while (elements->Next(1, &stat, nullptr) == S_OK) {
        // The enumerator's names belong to the caller; owned before the copy is made, this one is
        // freed even when push_back runs out of memory.
        const std::unique_ptr<char16_t, TaskMemoryFree> name(stat.pwcsName);
        listed.push_back({name.get(), stat.type == STGTY_STORAGE, stat.cbSize.QuadPart});
    }
    return S_OK;
}

// Lists without recursion, so that a file nested however deep cannot
// exhaust the stack: each level keeps its storage and its place. The lines
// are appended to `text`, those before a failure too.
HRESULT listTree(IStorage* root, std::string& text)
{
    // One open storage on the way down: its elements, and the index of the one to show next, where
    // the listing resumes after a child is done.
    struct Level {
        ComPtr<IStorage> storage;
        std::vector<Listed> listed;
        size_t next;
    };
    std::vector<Level> levels;
    ComPtr<IStorage> top(root);
    levels.push_back({std::move(top), {}, 0});
    HRESULT hr = elementsOf(root, levels.back().listed);
    while (SUCCEEDED(hr) && !levels.empty()) {
        // This reference holds only until the push_back below, which may move the levels; each
        // turn of the loop takes it anew.
        Level& level = levels.back();
        if (level.next == level.listed.size()) {
            levels.pop_back();
            continue;
        }
        const Listed element = level.listed[level.next++];
        // Two spaces per open level: elements of the root get 2, those of a storage in the root
        // get 4.
        std::string indent(levels.size() * 2, ' ');
        // As paths spell it: the backslash doubled, so the name reads back.
        std::string name = TerminalSafe(element.name, Backslash::Doubled);
        if (!element.storage) {
            text += indent + name + " (" + std::to_string(element.size) + " bytes)\n";
            continue;
        }
        text += indent + name + "/\n";
        IStorage* child = nullptr;
        hr = level.storage->OpenStorage(element.name.c_str(), nullptr, ChildRead, nullptr, 0, &child);
        if (SUCCEEDED(hr)) {
            auto owned = ComPtr<IStorage>::adopt(child);
            levels.push_back({std::move(owned), {}, 0});
            hr = elementsOf(child, levels.back().listed);
        }
    }
    return hr;
}

int cat(const std::string& file, const std::string& path)
{
    // Checked before the file is touched: a path such as "" or "/" leaves no names, and returns 2,
    // where a failure to read returns 1.
    const std::vector<std::u16string> parts = SplitStreamPath(path);
    if (parts.empty()) {
        ReportCommandError("the stream path is empty");
        return 2;
    }
    ComPtr<IStorage> root;
    HRESULT hr = openFile(file, root);
    if (FAILED(hr)) {
        reportOpen(file, hr);
        return 1;
    }
    std::vector<ComPtr<IStorage>> opened;
    opened.reserve(parts.size());
    IStorage* storage = root.get();
    // Opens every name but the last: for "a/b/c" it opens a, then b inside it, and c is left for
    // OpenStream. A single name skips the loop and is sought in the root.
    for (size_t i = 0; i + 1 < parts.size() && SUCCEEDED(hr); ++i) {
        IStorage* child = nullptr;
        hr = storage->OpenStorage(parts[i].c_str(), nullptr, ChildRead, nullptr, 0, &child);
        if (SUCCEEDED(hr))
            opened.push_back(ComPtr<IStorage>::adopt(storage = child));
    }
    ComPtr<IStream> stream;
    if (SUCCEEDED(hr))
        hr = storage->OpenStream(parts.back().c_str(), nullptr, ChildRead, 0, stream.out());
    bool namesStorage = false;
    if (hr == STG_E_FILENOTFOUND) {
        // The name is tried as a storage just to choose the message; hr keeps its failure, so
        // nothing is copied.
        ComPtr<IStorage> folder;
        namesStorage =
            SUCCEEDED(storage->OpenStorage(parts.back().c_str(), nullptr, ChildRead, nullptr, 0, folder.out()));
    }
    std::vector<char> buffer(CopyChunk);
    bool written = true;
    while (SUCCEEDED(hr) && written) {
        ULONG read = 0;
        hr = stream->Read(buffer.data(), static_cast<ULONG>(buffer.size()), &read);
        if (FAILED(hr) || read == 0)
            break;
        // Flushed after every chunk, so a full disk or a closed output stops the copy at once
        // instead of after the whole stream was read.
        written = std::fwrite(buffer.data(), 1, read, stdout) == read && std::fflush(stdout) == 0;
    }
    while (!opened.empty())
        opened.pop_back();
    if (namesStorage) {
        ReportCommandError("%s: %s is a storage, not a stream", TerminalSafe(file).c_str(),
            TerminalSafe(path).c_str());
        return 1;
    }
    if (FAILED(hr)) {
        report(file + ": " + path, hr);
        return 1;
    }
    if (!written || std::fflush(stdout) != 0) {
        ReportCommandError("cannot write the standard output: %s", std::strerror(errno));
        return 1;
    }
    return 0;
}

HRESULT packFile(IStorage* storage, const std::u16string& name, const std::filesystem::path& source)
{
    std::ifstream in(source, std::ios::binary);
    if (!in)
        return STG_E_ACCESSDENIED;
    ComPtr<IStream> stream;
    HRESULT hr = storage->CreateStream(name.c_str(), ChildCreate, 0, 0, stream.out());
    std::vector<char> buffer(CopyChunk);
    // A read that falls short sets the end and fail bits but still counts its bytes: 2.5 MiB goes
    // over as 1, 1 and 0.5 MiB, and the short read ends the loop after its write.
    while (SUCCEEDED(hr) && in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        auto got = static_cast<ULONG>(in.gcount());
        if (got > 0)
            hr = stream->Write(buffer.data(), got, nullptr);
    }
    // Reaching the end sets the fail bit too, so just the bad bit tells a real read error from a
    // normal end.
    if (SUCCEEDED(hr) && in.bad())
        hr = STG_E_READFAULT;
    return hr;
}

// The entries of `folder`, read with the system's directory calls: the
// library's directory iterator allocates inside functions that may not
// throw, so running out of memory there would abort.
bool listFolder(const std::filesystem::path& folder, std::vector<std::filesystem::path>& entries)
{
    struct Closer {
        DIR* directory;
        ~Closer() { closedir(directory); }
    };
    DIR* directory = opendir(folder.c_str());
    if (!directory)
        return false;
    const Closer closer{directory};
    while (const dirent* entry = readdir(directory)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            entries.push_back(folder / entry->d_name);
    }
    return true;
}

// The files that pack writes, which it never packs into themselves.
struct Outputs {
    std::filesystem::path target;
    std::filesystem::path beside;
};

// What stopped a pack: the file or folder, and a message of its own when
// the result's text would not say what is wrong. A fault in writing the
// compound file names no source but the one being packed at the time.
struct PackFailure {
    // Where several levels of packFolder could fill these in, the innermost does: the outer ones
    // leave a field that is already set.
    std::string path;
    std::string message;
    std::string packing;
};

// Results that come from writing the compound file, not reading the folder.
bool isWriteFault(HRESULT result)
{
    return result == STG_E_MEDIUMFULL || result == STG_E_WRITEFAULT || result == STG_E_DISKISWRITEPROTECTED;
}

// Names that differ on the disk but would name one element (they differ
// only in case, or in bytes that are not UTF-8): packing both would lose one.
bool findClash(const std::vector<std::filesystem::path>& entries, PackFailure& failed)
{
    // The map points into entries, which must not change while it lives. Its order treats
    // Notes.txt and notes.txt as one key, so the second emplace adds nothing and hands back the
    // place of the first.
    std::map<std::u16string, const std::filesystem::path*, cfb::ElementNameLess> seen;
    for (const std::filesystem::path& entry : entries) {
        auto [place, added] = seen.emplace(FromUtf8(entry.filename().string()), &entry);
        if (added)
            continue;
        failed.path = entry.parent_path().string();
        failed.message = failed.path + ": '" + place->second->filename().string() + "' and '" +
                         entry.filename().string() +
                         "' would be one element of a compound file (their names differ only in case or in bytes "
                         "that are not UTF-8); rename one of them";
        return true;
    }
    return false;
}

// Links to folders are left out: following them could pack a folder into
// itself without end.
HRESULT packFolder(IStorage* storage, const std::filesystem::path& folder, const Outputs& outputs, PackFailure& failed)
{
    std::vector<std::filesystem::path> entries;
    if (!listFolder(folder, entries)) {
        failed.path = folder.string();
        return STG_E_ACCESSDENIED;
    }
    std::error_code error;
    std::sort(entries.begin(), entries.end());
    // Looked for before anything of this folder is written. The clash sets a message, which pack
    // prefers to the result's own text, here "not a compound file".
    if (findClash(entries, failed))
        return STG_E_FILEALREADYEXISTS;
    for (const std::filesystem::path& entry : entries) {
        // Compared by file identity, not by spelling, so ./out and out match, and a link to either
        // output is left out as well. With no target there yet, the answer is false.
        if (std::filesystem::equivalent(entry, outputs.target, error) ||
            std::filesystem::equivalent(entry, outputs.beside, error))
            continue;
        std::u16string name = FromUtf8(entry.filename().string());
        if (name.size() > cfb::MaxNameLength) {
            failed.path = entry.string();
            failed.message = failed.path + ": the name is too long for a compound file (" +
                             std::to_string(name.size()) + " characters; at most " +
                             std::to_string(cfb::MaxNameLength) + ")";
            return STG_E_INVALIDNAME;
        }
        HRESULT hr = S_OK;
        // is_symlink looks at the link, is_directory at what it leads to, so both hold for a link
        // to a folder. A link to a regular file passes the later test and is packed as that file's
        // contents.
        const bool isLink = std::filesystem::is_symlink(entry, error);
        if (std::filesystem::is_directory(entry, error) && isLink) {
            ReportCommandError("%s: a link to a folder, left out", TerminalSafe(entry.string()).c_str());
        } else if (std::filesystem::is_directory(entry, error)) {
            ComPtr<IStorage> child;
            hr = storage->CreateStorage(name.c_str(), ChildCreate, 0, 0, child.out());
            if (SUCCEEDED(hr))
                hr = packFolder(child.get(), entry, outputs, failed);
            // A failure deeper down has named its culprit already: for a/b/c.txt, c.txt stays and
            // neither b nor a replaces it. An empty field means that creating this storage itself
            // failed.
            if (FAILED(hr) && isWriteFault(hr) && failed.packing.empty())
                failed.packing = entry.string();
            else if (FAILED(hr) && !isWriteFault(hr) && failed.path.empty())
                failed.path = entry.string();
        } else if (std::filesystem::is_regular_file(entry, error)) {
            hr = packFile(storage, name, entry);
            if (FAILED(hr))
                (isWriteFault(hr) ? failed.packing : failed.path) = entry.string();
        } else {
            ReportCommandError("%s: neither a file nor a folder, left out",
                TerminalSafe(entry.string()).c_str());
        }
        if (FAILED(hr))
            return hr;
    }
    return S_OK;
}

// Packs into a file made beside `file`, which takes the name only once it
// is whole: a pack that fails or is killed leaves an existing file as it
// was, and a failed one leaves nothing beside it.
int pack(const std::string& folder, const std::string& file)
{
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        ReportCommandError("%s is not a folder", TerminalSafe(folder).c_str());
        return 1;
    }
    const CString target = CString::FromUtf8(file);
    int besideError = 0;
    // The file beside is written and renamed through the descriptor it was
    // made with: whatever is put at its name meanwhile takes no write, and
    // the rename refuses to move it over the target.
    AfxOwnedDescriptor made;
    const CString beside = AfxCreateFileBeside(target, &besideError, &made.value);
    if (beside.IsEmpty()) {
        ReportCommandError("%s: cannot make a file beside it: %s", TerminalSafe(file).c_str(),
            std::strerror(besideError));
        return 1;
    }
    const std::string besidePath = beside.ToUtf8();
    PackFailure failed;
    HRESULT hr = S_OK;
    {
        // The storage is released at the end of this block, before the file is renamed or removed;
        // the descriptor stays open for those steps.
        ComPtr<IStorage> root;
        const CString written = AfxDescriptorPath(made.value);
        hr = StgCreateDocfile(written, ChildCreate, 0, root.out());
        if (SUCCEEDED(hr))
            hr = packFolder(root.get(), folder, Outputs{file, written.ToUtf8()}, failed);
        if (SUCCEEDED(hr))
            hr = root->Commit(STGC_DEFAULT);
    }
    if (FAILED(hr)) {
        RemoveFileMade(made.value, besidePath.c_str());
        // The most telling text wins: a message made for the case, then a write fault, which names
        // the target and what was being packed, then the source path with the result's text. With
        // no path recorded, as when the docfile could not be created, the target is named.
        if (!failed.message.empty())
            ReportCommandError("%s", TerminalSafe(failed.message).c_str());
        else if (isWriteFault(hr))
            ReportCommandError("%s: cannot write it: %s (0x%08X)%s%s", TerminalSafe(file).c_str(),
                StorageResultText(hr), static_cast<unsigned>(hr), failed.packing.empty() ? "" : " while packing ",
                TerminalSafe(failed.packing).c_str());
        else
            report(failed.path.empty() ? file : failed.path, hr);
        return 1;
    }
    if (const int replaceError = AfxReplaceFile(beside, target, made.value)) {
        RemoveFileMade(made.value, besidePath.c_str());
        ReportCommandError("%s: cannot replace it: %s", TerminalSafe(file).c_str(),
            std::strerror(replaceError));
        return 1;
    }
    return 0;
}

} // namespace

// For "a//b" the pieces are "a", "" and "b", and the empty one is dropped; "/a/" gives just "a".
std::vector<std::u16string> SplitStreamPath(const std::string& path)
{
    std::vector<std::u16string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos)
            end = path.size();
        // Escapes are undone after the split, so a character they produce is never taken for a
        // separator.
        if (end > start)
            parts.push_back(FromUtf8(UndoTerminalEscapes(std::string_view(path).substr(start, end - start))));
        start = end + 1;
    }
    return parts;
}

std::string NonRegularFileText(const std::string& path)
{
    struct stat info = {};
    // stat follows links, so a link is judged by what it leads to. A path that cannot be looked up
    // gives no text, which leaves the explanation to the result the caller holds.
    if (::stat(path.c_str(), &info) != 0)
        return {};
    const char* kind = NonRegularFileKind(info.st_mode);
    if (!kind)
        return {};
    return S_ISDIR(info.st_mode) ? "is a folder" : std::string("not a regular file but ") + kind;
}

bool ReportFileProblem(const std::string& file, HRESULT result)
{
    if (const std::string kind = NonRegularFileText(file); !kind.empty()) {
        ReportCommandError("%s: %s", TerminalSafe(file).c_str(), kind.c_str());
        return true;
    }
    if (result == STG_E_SHAREVIOLATION || result == STG_E_LOCKVIOLATION) {
        ReportCommandError("%s is in use by another process (0x%08X)", TerminalSafe(file).c_str(),
            static_cast<unsigned>(result));
        return true;
    }
    return false;
}

const char* StorageResultText(HRESULT result)
{
    for (const ResultText& entry : resultTexts) {
        if (entry.result == result)
            return entry.text;
    }
    return "failed";
}

int ListCompoundFile(const std::string& file)
{
    ComPtr<IStorage> root;
    HRESULT hr = openFile(file, root);
    if (FAILED(hr)) {
        reportOpen(file, hr);
        return 1;
    }
    std::string text = TerminalSafe(file) + "\n";
    hr = listTree(root.get(), text);
    // Printed even after a failure, so the user sees how far the listing came before the error.
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (FAILED(hr)) {
        report(file, hr);
        return 1;
    }
    return 0;
}

bool ListHeldStorage(const std::string& file, IStorage* root)
{
    std::string text = TerminalSafe(file) + "\n";
    // The listing is gathered first and printed only when whole, unlike ListCompoundFile, which
    // shows a partial one.
    if (FAILED(listTree(root, text)))
        return false;
    std::fwrite(text.data(), 1, text.size(), stdout);
    return true;
}

const std::vector<HostCommand>& StorageCommands()
{
    // Built on the first call and kept to the end of the program, so the reference stays valid.
    // Each lambda picks its operands by position: for pack, 0 is the folder and 1 the file, the
    // same numbers its CommandOutput uses.
    static const std::vector<HostCommand> commands = {
        {"ls", "FILE", {}, "List every storage and stream of a compound file, as a tree.",
            [](const CommandArguments& arguments) { return ListCompoundFile(arguments.operand(0)); }},
        {"cat", "FILE PATH", {}, "Write the bytes of the stream PATH (names joined by '/').",
            [](const CommandArguments& arguments) { return cat(arguments.operand(0), arguments.operand(1)); }},
        {"pack", "DIR FILE", {}, "Make a compound file of DIR: folders become storages, files streams.",
            [](const CommandArguments& arguments) { return pack(arguments.operand(0), arguments.operand(1)); },
            CommandOutput{.operand = 1, .inputs = {0}}},
    };
    return commands;
}
