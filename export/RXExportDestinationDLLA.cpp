#include "export/RXExportDestinationDLLA.h"

#include "export/ExportStatusCodes.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/base/Utf.h"

#include <new>

using exportlibs::RecordView;
using exportlibs::TableBuilder;

IMPLEMENT_DYNAMIC(RXExportDestinationDLLA, RXExportDestinationDLL)

namespace {

template <typename Function>
void lookUpNarrow(const CSDLL& library, Function& function, const char* name)
{
    function = reinterpret_cast<Function>(library.getProcAddress(name));
}

// A copy of a record's bytes (its own size) as a new block.
uint32_t copyRecord(const RecordView& view, TableBuilder& out)
{
    return out.addBytes(std::vector<uint8_t>(view.bytes(), view.bytes() + view.size()));
}

void copyEntries(const XRObjectTable* from, TableBuilder& out)
{
    for (uint32_t i = 0; from && from->entries && i < from->entryCount; ++i)
        out.addEntry(from->entries[i]);
}

bool narrowString(const XRObjectTable* wide, uint32_t handle, TableBuilder& out, uint32_t& converted)
{
    std::u16string text;
    bool present = false;
    if (!exportlibs::ResolveWideString(wide, handle, text, &present))
        return false;
    converted = present ? out.addNarrowString(ToUtf8(text)) : 0;
    return true;
}

bool widenString(const XRObjectTable* narrow, uint32_t handle, TableBuilder& out, uint32_t& converted)
{
    std::string text;
    bool present = false;
    if (!exportlibs::ResolveNarrowString(narrow, handle, text, &present))
        return false;
    converted = present ? out.addWideString(FromUtf8(text)) : 0;
    return true;
}

using Converter = bool (*)(const XRObjectTable*, uint32_t, TableBuilder&, uint32_t&);

// Converts the strings at `offsets` of the record copy `copy` (in `out`).
bool convertFields(const XRObjectTable* in, const RecordView& view, TableBuilder& out, uint32_t copy,
    std::initializer_list<uint32_t> offsets, Converter convert)
{
    for (uint32_t offset : offsets) {
        uint32_t converted = 0;
        if (!convert(in, view.u(offset, 4), out, converted))
            return false;
        out.set(copy, offset, 4, converted);
    }
    return true;
}

// Converts an array of `count` strings into a new array.
bool convertArray(const XRObjectTable* in, uint32_t array, uint32_t count, TableBuilder& out, uint32_t& converted,
    Converter convert)
{
    std::vector<uint32_t> handles;
    if (!exportlibs::ResolveHandleArray(in, array, count, handles))
        return false;
    for (uint32_t& handle : handles) {
        if (!convert(in, handle, out, handle))
            return false;
    }
    converted = array == 0 && count == 0 ? 0 : out.addHandleArray(handles);
    return true;
}

} // namespace

bool NarrowDestinationRecord(const XRObjectTable* wide, uint32_t record, TableBuilder& out, uint32_t& root)
{
    const RecordView view(exportlibs::ResolveBlock(wide, record));
    if (!view.valid() || view.size() < XR_DESTINATION_RECORD_SIZE)
        return false;
    std::vector<uint32_t> items;
    if (!exportlibs::ResolveHandleArray(
            wide, view.u(XR_ExportDestinationRecord_items, 4), view.u(XR_ExportDestinationRecord_itemCount, 2), items))
        return false;
    for (uint32_t& item : items) {
        const RecordView description(exportlibs::ResolveBlock(wide, item));
        if (!description.valid() || description.size() < XR_ITEM_DESCRIPTION_SIZE)
            return false;
        const uint32_t copy = copyRecord(description, out);
        if (!convertFields(wide, description, out, copy,
                {XR_ItemDescription_fileName, XR_ItemDescription_text1, XR_ItemDescription_text2,
                    XR_ItemDescription_text3, XR_ItemDescription_lastFolder, XR_ItemDescription_pattern,
                    XR_ItemDescription_extension},
                narrowString))
            return false;
        item = copy;
    }
    const uint32_t array = out.addHandleArray(items);
    root = copyRecord(view, out);
    out.set(root, XR_ExportDestinationRecord_items, 4, array);
    return convertFields(wide, view, out, root,
        {XR_ExportDestinationRecord_reportName, XR_ExportDestinationRecord_reportPath,
            XR_ExportDestinationRecord_comments},
        narrowString);
}

bool NarrowIntermediateFiles(const XRObjectTable* wide, uint32_t record, TableBuilder& out, uint32_t& root)
{
    const RecordView view(exportlibs::ResolveBlock(wide, record));
    if (!view.valid() || view.size() < XR_INTERMEDIATE_FILES_SIZE)
        return false;
    copyEntries(wide, out);
    uint32_t names = 0;
    if (!convertArray(wide, view.u(XR_ExportIntermediateFilesRecord_fileNames, 4),
            view.u(XR_ExportIntermediateFilesRecord_fileCount, 2), out, names, narrowString))
        return false;
    root = copyRecord(view, out);
    out.set(root, XR_ExportIntermediateFilesRecord_fileNames, 4, names);
    return true;
}

bool WidenDestinationInfo(const XRObjectTable* narrow, uint32_t record, TableBuilder& out, uint32_t& root)
{
    const RecordView view(exportlibs::ResolveBlock(narrow, record));
    if (!view.valid() || view.size() < XR_DESTINATION_INFO_SIZE)
        return false;
    copyEntries(narrow, out);
    uint32_t names = 0;
    if (!convertArray(narrow, view.u(XR_DestinationInfo_names, 4), view.u(XR_DestinationInfo_nameCount, 2), out, names,
            widenString))
        return false;
    root = copyRecord(view, out);
    out.set(root, XR_DestinationInfo_names, 4, names);
    return true;
}

bool WidenDestinationList(const XRObjectTable* narrow, uint32_t list, TableBuilder& out, uint32_t& root)
{
    const RecordView view(exportlibs::ResolveBlock(narrow, list));
    if (!view.valid() || view.size() < XR_DESTINATION_LIST_SIZE)
        return false;
    std::vector<uint32_t> entries;
    if (!exportlibs::ResolveHandleArray(
            narrow, view.u(XR_DestinationList_entries, 4), view.u(XR_DestinationList_count, 2), entries))
        return false;
    for (uint32_t& entry : entries) {
        const RecordView each(exportlibs::ResolveBlock(narrow, entry));
        if (!each.valid() || each.size() < XR_DESTINATION_ENTRY_SIZE)
            return false;
        const uint32_t copy = copyRecord(each, out);
        if (!convertFields(narrow, each, out, copy, {XR_DestinationEntry_name}, widenString))
            return false;
        entry = copy;
    }
    const uint32_t array = out.addHandleArray(entries);
    root = out.addRecord(XR_DESTINATION_LIST_SIZE);
    out.set(root, XR_DestinationList_count, 2, static_cast<uint32_t>(entries.size()));
    out.set(root, XR_DestinationList_entries, 4, array);
    return true;
}

RXExportDestinationDLLA::RXExportDestinationDLLA(const CString& path, uint32_t engineVersion)
    : RXExportDestinationDLL(path, engineVersion)
{
}

RXExportDestinationDLLA::~RXExportDestinationDLLA()
{
    if (m_loaded)
        unload();
}

uint32_t RXExportDestinationDLLA::resolveEntryPoints()
{
    lookUpNarrow(*this, m_initialize, "XRDInitialize");
    lookUpNarrow(*this, m_terminate, "XRDTerminate");
    lookUpNarrow(*this, m_getVersion, "XRDGetVersion");
    lookUpNarrow(*this, m_getExportDestinations, "XRDGetExportDestinations");
    lookUpNarrow(*this, m_initExportDestination, "XRDInitExportDestination");
    lookUpNarrow(*this, m_termExportDestination, "XRDTermExportDestination");
    lookUpNarrow(*this, m_encodeDestinationOptions, "XRDEncodeDestinationOptions");
    lookUpNarrow(*this, m_decodeDestinationOptions, "XRDDecodeDestinationOptions");
    lookUpNarrow(*this, m_freeDestinationOptions, "XRDFreeDestinationOptions");
    lookUpNarrow(*this, m_exportToDestination, "XRDExportToDestination");
    lookUpNarrow(*this, m_a2wDestinationOptions, "XRDA2WDestinationOptions");
    lookUpNarrow(*this, m_w2aDestinationOptions, "XRDDestinationOptionsW2A");
    lookUpNarrow(*this, m_getErrorText, "XRDGetErrorText");
    lookUpNarrow(*this, m_serializeOptions, "XRSerializeOptions");
    if (!m_initialize || !m_terminate || !m_getVersion || !m_getExportDestinations || !m_initExportDestination
        || !m_termExportDestination || !m_encodeDestinationOptions || !m_decodeDestinationOptions
        || !m_freeDestinationOptions || !m_exportToDestination || !m_getErrorText || !m_a2wDestinationOptions
        || !m_w2aDestinationOptions)
        return ReportError(Status::DllFailedBefore, 0, m_path);
    if (const int32_t result = m_initialize(m_engineVersion); result != XR_OK) {
        if (result == XR_NOT_IMPLEMENTED || result == XR_FAILED)
            return ReportError(Status::DllFailedBefore, 0, m_path);
        return ReportError(ExportStatus::DestinationInitFailed, 0, m_path);
    }
    const uint32_t version = m_getVersion() & 0xFFFF;
    if (version != 0x0100 && version != 0x0500) {
        m_terminate();
        return ReportError(ExportStatus::BadLibraryVersion, 0, m_path);
    }
    return Status::Ok;
}

RXExportDestinationDLLA::A2WConverter* RXExportDestinationDLLA::converterOf(uint32_t instance)
{
    const auto found = m_converters.find(instance ? instance : m_currentConverter);
    return found == m_converters.end() ? nullptr : found->second.get();
}

int32_t RXExportDestinationDLLA::initialize(uint32_t engineVersion)
{
    return m_initialize ? m_initialize(engineVersion) : XR_NOT_IMPLEMENTED;
}

int32_t RXExportDestinationDLLA::terminate()
{
    if (load() != Status::Ok)
        return XR_NOT_IMPLEMENTED;
    m_converters.clear();
    m_currentConverter = 0;
    m_destinationList.reset();
    return m_terminate();
}

uint32_t RXExportDestinationDLLA::getVersion()
{
    return load() == Status::Ok ? m_getVersion() : 0;
}

uint32_t RXExportDestinationDLLA::getExportDestinations(const XRObjectTable** table)
{
    if (table)
        *table = nullptr;
    if (load() != Status::Ok || !table)
        return 0;
    m_destinationList.reset();
    const XRObjectTable* narrow = nullptr;
    const uint32_t list = m_getExportDestinations(&narrow);
    if (list == 0)
        return 0;
    auto wide = std::unique_ptr<TableBuilder>(new (std::nothrow) TableBuilder());
    uint32_t root = 0;
    try {
        if (!wide || !WidenDestinationList(narrow, list, *wide, root))
            return 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
    m_destinationList = std::move(wide);
    *table = m_destinationList->table();
    return root;
}

int32_t RXExportDestinationDLLA::initExportDestination(uint32_t parentWindow, uint32_t destinationIndex,
    void* options, const XRObjectTable* recordTable, uint32_t destinationRecord, uint32_t* instance,
    const XRObjectTable** infoTable, uint32_t* destinationInfo)
{
    if (load() != Status::Ok)
        return XR_NOT_IMPLEMENTED;
    if (!instance || !infoTable || !destinationInfo)
        return XR_BAD_ARGUMENT;
    try {
        auto converter = std::make_unique<A2WConverter>();
        uint32_t narrowRoot = 0;
        if (!NarrowDestinationRecord(recordTable, destinationRecord, converter->narrowRecord, narrowRoot))
            return XR_BAD_ARGUMENT;
        const XRObjectTable* narrowInfo = nullptr;
        uint32_t narrowInfoRoot = 0;
        const int32_t result = m_initExportDestination(parentWindow, destinationIndex, options,
            converter->narrowRecord.table(), narrowRoot, &converter->libraryInstance, &narrowInfo, &narrowInfoRoot);
        if (result != XR_OK)
            return result;
        uint32_t wideRoot = 0;
        if (!WidenDestinationInfo(narrowInfo, narrowInfoRoot, converter->wideInfo, wideRoot)) {
            (void)m_termExportDestination(converter->libraryInstance, 1);
            return XR_BAD_ARGUMENT;
        }
        do {
            ++m_nextConverter;
        } while (m_nextConverter == 0 || m_converters.count(m_nextConverter));
        *instance = m_nextConverter;
        *infoTable = converter->wideInfo.table();
        *destinationInfo = wideRoot;
        m_converters[m_nextConverter] = std::move(converter);
        m_currentConverter = m_nextConverter;
        return XR_OK;
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
}

int32_t RXExportDestinationDLLA::termExportDestination(uint32_t instance, uint32_t cancelled)
{
    if (load() != Status::Ok)
        return XR_NOT_IMPLEMENTED;
    const uint32_t key = instance ? instance : m_currentConverter;
    A2WConverter* converter = converterOf(instance);
    if (!converter)
        return XR_NOT_IMPLEMENTED;
    const int32_t result = m_termExportDestination(converter->libraryInstance, cancelled);
    m_converters.erase(key);
    if (m_currentConverter == key)
        m_currentConverter = 0;
    return result;
}

int32_t RXExportDestinationDLLA::encodeDestinationOptions(uint32_t destinationIndex, void* options, XRBytes* encoded)
{
    return load() == Status::Ok ? m_encodeDestinationOptions(destinationIndex, options, encoded) : XR_NOT_IMPLEMENTED;
}

int32_t RXExportDestinationDLLA::decodeDestinationOptions(const XRBlock* encoded, void** options)
{
    return load() == Status::Ok ? m_decodeDestinationOptions(encoded, options) : XR_NOT_IMPLEMENTED;
}

int32_t RXExportDestinationDLLA::a2wDestinationOptions(void*, void** out)
{
    // The options are the library's own in both directions here.
    if (out)
        *out = nullptr;
    return 1;
}

int32_t RXExportDestinationDLLA::w2aDestinationOptions(void* in, void** out)
{
    if (load() != Status::Ok)
        return 0;
    uint32_t ignored = 0;
    return m_w2aDestinationOptions(in, out, &ignored) == 0 ? 1 : 0;
}

int32_t RXExportDestinationDLLA::freeDestinationOptions(uint32_t destinationIndex, void* options)
{
    return load() == Status::Ok ? m_freeDestinationOptions(destinationIndex, options) : XR_NOT_IMPLEMENTED;
}

int32_t RXExportDestinationDLLA::exportToDestination(uint32_t instance, const XRObjectTable* table, uint32_t filesRecord)
{
    if (load() != Status::Ok)
        return XR_NOT_IMPLEMENTED;
    A2WConverter* converter = converterOf(instance);
    if (!converter)
        return XR_NOT_IMPLEMENTED;
    try {
        auto narrow = std::make_unique<TableBuilder>();
        uint32_t root = 0;
        if (!NarrowIntermediateFiles(table, filesRecord, *narrow, root))
            return XR_BAD_ARGUMENT;
        converter->narrowFiles = std::move(narrow);
        return m_exportToDestination(converter->libraryInstance, converter->narrowFiles->table(), root);
    } catch (const std::bad_alloc&) {
        return XR_NO_MEMORY;
    }
}

std::u16string RXExportDestinationDLLA::getErrorText(uint32_t instance)
{
    if (load() != Status::Ok)
        return std::u16string();
    A2WConverter* converter = converterOf(instance);
    const void* text = m_getErrorText(converter ? converter->libraryInstance : 0);
    std::u16string wide = text ? FromUtf8(static_cast<const char*>(text)) : std::u16string();
    if (converter)
        converter->errorText = wide;
    return wide;
}
