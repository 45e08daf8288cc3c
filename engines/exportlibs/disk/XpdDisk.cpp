// The disk destination (xpddisk.so): delivers each intermediate file to
// the file named for its item, first written beside it under a temporary
// name and then renamed over it, so that a failed export never leaves a
// half-written file in the target's place.
#include "engines/exportlibs/ExportLibraryText.h"
#include "engines/exportlibs/FileCopy.h"
#include "engines/exportlibs/disk/DiskOptions.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <new>

using namespace exportlibs;

namespace {

// One opened destination. `targets` runs parallel to the items of the destination record, with an
// empty string for an item that gets no file, so XRDExportToDestinationW can match names and
// targets by index. `info` owns the record that `infoHandle` names, and the caller reads it
// through the table handed out at opening.
struct DiskInstance {
    std::vector<std::string> targets;
    TableBuilder info;
    uint32_t infoHandle = 0;
};

// Instances sit behind unique_ptr, so opening or closing others leaves an instance's address
// unchanged. A `destinationList` of 0 means that the destination table is not built yet.
struct DiskState {
    std::mutex lock;
    std::map<uint32_t, std::unique_ptr<DiskInstance>> instances;
    uint32_t next = 0;
    std::u16string errorText;
    TableBuilder destinations;
    uint32_t destinationList = 0;
};

DiskState& state()
{
    static DiskState s;
    return s;
}

// Keeps the text for XRDGetErrorTextW and gives back XR_FAILED, so that a caller can return the
// call itself. Callers already hold the lock, and it must not be taken here a second time, as
// std::mutex is not recursive.
int32_t fail(DiskState& s, const std::string& text)
{
    s.errorText.assign(text.begin(), text.end());
    return XR_FAILED;
}

std::string folderOf(const std::string& path)
{
    // "/out/a.html" gives "/out" and "a.html" gives ".". A file in the root, "/a.html", gives an
    // empty string, which still works because the callers add "/" and a name.
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string replaceStar(const std::u16string& pattern, const std::string& base)
{
    // Only the first star is replaced: "*.png" with the base "sales-2" becomes "sales-2.png". A
    // second star stays in the name, and safeFileName then refuses it.
    std::string out = Utf16ToUtf8(pattern);
    if (const size_t star = out.find('*'); star != std::string::npos)
        out.replace(star, 1, base);
    return out;
}

bool safeFileName(const std::string& name)
{
    // The name must be a single path component, because it is joined to the folder of the first
    // file and has to land there.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos
        && name.find('*') == std::string::npos;
}

// Copies `source` to `target` through a new file beside the target.
bool deliverFile(const std::string& source, const std::string& target, std::string& why)
{
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        why = "cannot read " + source + ": " + std::strerror(errno);
        return false;
    }
    // rename replaces a file in one step only within one file system, so the temporary file goes
    // into the target's own folder. mkstemp writes the name it chose over the Xs, so `beside`
    // holds the real name from then on.
    std::string beside = folderOf(target) + "/.xpddisk-XXXXXX";
    const int out = ::mkstemp(beside.data());
    if (out < 0) {
        // The message is built before the close, which could change errno.
        why = "cannot write beside " + target + ": " + std::strerror(errno);
        ::close(in);
        return false;
    }
    bool ok = CopyFileBytes(in, 0, UINT64_MAX, out) >= 0;
    ::close(in);
    // mkstemp creates the file for its owner alone, so the wider mode is set here. fsync comes
    // before the rename, so that the target's name is not given to bytes that have yet to reach
    // the disk.
    ok = ok && ::fchmod(out, 0644) == 0 && ::fsync(out) == 0;
    // The close stands first in the expression so that it runs even after an earlier failure. Its
    // own result counts too, since a file system may report a failed write only then.
    ok = ::close(out) == 0 && ok;
    if (ok && ::rename(beside.c_str(), target.c_str()) == 0)
        return true;
    why = "cannot write " + target + ": " + std::strerror(errno);
    ::unlink(beside.c_str());
    return false;
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int32_t XRDInitializeW(uint32_t)
{
    return XR_OK;
}

__attribute__((visibility("default"))) int32_t XRDTerminateW(void)
{
    // Drops the instances still open, with their info tables. The destination list stays built,
    // and `next` goes on counting instead of starting over.
    DiskState& s = state();
    std::lock_guard guard(s.lock);
    s.instances.clear();
    return XR_OK;
}

__attribute__((visibility("default"))) uint32_t XRDGetVersionW(void)
{
    return 0x0500;
}

__attribute__((visibility("default"))) uint32_t XRDGetExportDestinationsW(const XRObjectTable** table)
{
    DiskState& s = state();
    std::lock_guard guard(s.lock);
    // Built on the first call and handed out again afterwards. Records refer to each other by
    // handle, so the entry and the array must exist before the list record can name them.
    if (!s.destinationList) {
        const uint32_t entry = s.destinations.addRecord(XR_DESTINATION_ENTRY_SIZE);
        s.destinations.set(entry, XR_DestinationEntry_name, 4, s.destinations.addWideString(u"Disk file"));
        s.destinations.set(entry, XR_DestinationEntry_destinationIndex, 4, 0);
        const uint32_t array = s.destinations.addHandleArray({entry});
        s.destinationList = s.destinations.addRecord(XR_DESTINATION_LIST_SIZE);
        s.destinations.set(s.destinationList, XR_DestinationList_count, 2, 1);
        s.destinations.set(s.destinationList, XR_DestinationList_entries, 4, array);
    }
    if (table)
        *table = s.destinations.table();
    return s.destinationList;
}

__attribute__((visibility("default"))) int32_t XRDInitExportDestinationW(uint32_t, uint32_t destinationIndex,
    void* options, const XRObjectTable* recordTable, uint32_t destinationRecord, uint32_t* instance,
    const XRObjectTable** infoTable, uint32_t* destinationInfo)
{
    DiskState& s = state();
    std::lock_guard guard(s.lock);
    if (!instance || !infoTable || !destinationInfo || destinationIndex != 0)
        return XR_BAD_ARGUMENT;
    const auto* disk = static_cast<const XRDiskOptions*>(options);
    // The size is tested before the path, because a shorter record may not reach as far as its
    // path field. A larger size is accepted.
    if (!disk || disk->size < sizeof(XRDiskOptions) || !disk->path || !disk->path[0])
        return fail(s, "the disk destination needs the path of the file to write");
    uint32_t formatIndex = 0;
    std::u16string reportName;
    std::vector<ItemDescriptionView> items;
    if (!ReadDestinationRecord(recordTable, destinationRecord, formatIndex, reportName, items))
        return fail(s, "the destination record is damaged");
    try {
        auto made = std::make_unique<DiskInstance>();
        const std::string first = Utf16ToUtf8(disk->path);
        const std::string folder = folderOf(first);
        std::string base = first.substr(first.rfind('/') == std::string::npos ? 0 : first.rfind('/') + 1);
        // "/out/sales.html" gives the base "sales". A dot in first place is kept, so ".profile"
        // does not shrink to an empty base.
        if (const size_t dot = base.rfind('.'); dot != std::string::npos && dot > 0)
            base.resize(dot);
        for (size_t i = 0; i < items.size(); ++i) {
            // The first item takes the caller's path exactly as given; the others are named after
            // it, in the same folder.
            if (i == 0) {
                made->targets.push_back(first);
                continue;
            }
            // An item's own file name wins over its pattern. With the base "sales", item 2 and the
            // pattern "*.png" give "sales-2.png". A refused name still adds an empty entry, as
            // leaving it out would shift the targets of the items after it.
            std::string name = items[i].fileName.empty() ? replaceStar(items[i].pattern, base + "-" + std::to_string(i))
                                                          : Utf16ToUtf8(items[i].fileName);
            made->targets.push_back(safeFileName(name) ? folder + "/" + name : std::string());
        }
        // Every item goes to an intermediate file of the engine's, which
        // ExportToDestination delivers.
        const uint32_t names = made->info.addHandleArray(std::vector<uint32_t>(items.size(), 0));
        made->infoHandle = made->info.addRecord(XR_DESTINATION_INFO_SIZE);
        made->info.set(made->infoHandle, XR_DestinationInfo_nameCount, 2, static_cast<uint32_t>(items.size()));
        made->info.set(made->infoHandle, XR_DestinationInfo_names, 4, names);
        // Passes over 0 and handles still in use, which matters once the counter wraps: after
        // 0xFFFFFFFF comes 0, then 1 if it is free.
        do {
            ++s.next;
        } while (s.next == 0 || s.instances.count(s.next));
        *instance = s.next;
        *infoTable = made->info.table();
        *destinationInfo = made->infoHandle;
        // The move hands over ownership only; the instance keeps its address, so the table pointer
        // given out above is not affected.
        s.instances[s.next] = std::move(made);
        return XR_OK;
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
}

__attribute__((visibility("default"))) int32_t XRDTermExportDestinationW(uint32_t instance, uint32_t)
{
    DiskState& s = state();
    std::lock_guard guard(s.lock);
    // erase answers how many entries it removed, so closing a handle a second time gives
    // XR_BAD_ARGUMENT.
    return s.instances.erase(instance) ? XR_OK : XR_BAD_ARGUMENT;
}

__attribute__((visibility("default"))) int32_t XRDEncodeDestinationOptionsW(uint32_t, void* options, XRBytes* encoded)
{
    const auto* disk = static_cast<const XRDiskOptions*>(options);
    if (!encoded || !disk || disk->size < sizeof(XRDiskOptions) || !disk->path)
        return XR_BAD_ARGUMENT;
    const std::u16string path = disk->path;
    if (path.empty() || path.size() > MaxDiskPathUnits)
        return XR_BAD_ARGUMENT;
    const std::vector<uint8_t> bytes = EncodeDiskOptions(path);
    // The array comes from new[] and belongs to the caller on success. The size is set only once
    // the bytes are in place.
    encoded->bytes = new (std::nothrow) uint8_t[bytes.size()];
    if (!encoded->bytes)
        return XR_NO_MEMORY;
    std::memcpy(encoded->bytes, bytes.data(), bytes.size());
    encoded->size = static_cast<uint32_t>(bytes.size());
    return XR_OK;
}

namespace {
// `options.path` points into `path` of the same object, so the two must live and be freed
// together, and the object must not be copied or moved once it is filled.
struct DecodedDiskOptions {
    XRDiskOptions options;
    std::u16string path;
};
} // namespace

__attribute__((visibility("default"))) int32_t XRDDecodeDestinationOptionsW(const XRBlock* encoded, void** options)
{
    if (!encoded || !options)
        return XR_BAD_ARGUMENT;
    *options = nullptr;
    std::u16string path;
    if (!DecodeDiskOptions(encoded->bytes, encoded->size, path))
        return XR_BAD_ARGUMENT;
    auto* decoded = new (std::nothrow) DecodedDiskOptions();
    if (!decoded)
        return XR_NO_MEMORY;
    // The string is moved into place before its address is taken: a short string is stored inside
    // the string object itself, so a pointer taken earlier would name the wrong buffer.
    decoded->path = std::move(path);
    decoded->options = {static_cast<uint16_t>(sizeof(XRDiskOptions)), decoded->path.c_str()};
    *options = &decoded->options;
    return XR_OK;
}

// Frees options the decoder made (their record is the first member of the
// decoder's object).
__attribute__((visibility("default"))) int32_t XRDFreeDestinationOptionsW(uint32_t, void* options)
{
    delete reinterpret_cast<DecodedDiskOptions*>(options);
    return XR_OK;
}

__attribute__((visibility("default"))) int32_t XRDExportToDestinationW(
    uint32_t instance, const XRObjectTable* table, uint32_t filesRecord)
{
    DiskState& s = state();
    // The lock is held through the copying, so exports run one at a time and no instance can be
    // closed while its files are being delivered.
    std::lock_guard guard(s.lock);
    const auto found = s.instances.find(instance);
    if (found == s.instances.end())
        return XR_BAD_ARGUMENT;
    const RecordView record(ResolveBlock(table, filesRecord));
    if (!record.valid() || record.size() < XR_INTERMEDIATE_FILES_SIZE)
        return fail(s, "the intermediate-files record is damaged");
    std::vector<uint32_t> names;
    const uint32_t count = record.u(XR_ExportIntermediateFilesRecord_fileCount, 2);
    if (!ResolveHandleArray(table, record.u(XR_ExportIntermediateFilesRecord_fileNames, 4), count, names))
        return fail(s, "the intermediate-files record is damaged");
    const std::vector<std::string>& targets = found->second->targets;
    // Stops at the shorter of the two lists, so names beyond the known targets are ignored. The
    // first failure ends the call, and files delivered before it stay where they are.
    for (size_t i = 0; i < names.size() && i < targets.size(); ++i) {
        std::u16string name;
        bool present = false;
        if (!ResolveWideString(table, names[i], name, &present))
            return fail(s, "the intermediate-files record is damaged");
        if (!present || targets[i].empty())
            continue;
        std::string why;
        if (!deliverFile(Utf16ToUtf8(name), targets[i], why))
            return fail(s, why);
    }
    return XR_OK;
}

__attribute__((visibility("default"))) const void* XRDGetErrorTextW(uint32_t)
{
    return state().errorText.c_str();
}

} // extern "C"
