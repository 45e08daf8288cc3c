#pragma once
// What every format library keeps between the engine's calls: its format
// instances by handle, and the tables of its one format and of its one
// output item, each built at its first call and kept for the library's
// life. Header only, so that each library module compiles it in itself.
#include "engines/exportlibs/ExportLibraryApi.h"
#include "engines/exportlibs/ExportRecordBytes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace exportlibs {

// A library's one format has index 0.
constexpr uint32_t LibraryFormatIndex = 0;

// The part of a format instance the entry points share: the library's own
// message of its last failure, in ASCII.
struct FormatInstanceBase {
    std::u16string errorText;

    int32_t fail(const std::string& text)
    {
        errorText.assign(text.begin(), text.end());
        return XR_FAILED;
    }
};

// `Instance` derives from FormatInstanceBase.
template <typename Instance>
class FormatLibraryState {
public:
    Instance* find(uint32_t handle)
    {
        std::lock_guard guard(m_lock);
        auto found = m_instances.find(handle);
        return found == m_instances.end() ? nullptr : found->second.get();
    }

    // The format list, built at the first call, and its table; 0 without
    // a place for the table. `printerUse` is the entry's XR_PRINTER_* flags.
    uint32_t formatList(const char16_t* name, uint32_t exportKind, const XRObjectTable** table, uint32_t printerUse = 0)
    {
        if (!table)
            return 0;
        std::lock_guard guard(m_lock);
        if (!m_formatList) {
            const uint32_t entry = m_formats.addRecord(XR_FORMAT_ENTRY_SIZE);
            m_formats.set(entry, XR_FormatEntry_name, 4, m_formats.addWideString(name));
            m_formats.set(entry, XR_FormatEntry_formatIndex, 4, LibraryFormatIndex);
            m_formats.set(entry, XR_FormatEntry_exportKind, 2, exportKind);
            m_formats.set(entry, XR_FormatEntry_printerUse, 2, printerUse);
            const uint32_t array = m_formats.addHandleArray({entry});
            m_formatList = m_formats.addRecord(XR_FORMAT_LIST_SIZE);
            m_formats.set(m_formatList, XR_FormatList_count, 2, 1);
            m_formats.set(m_formatList, XR_FormatList_entries, 4, array);
        }
        *table = m_formats.table();
        return m_formatList;
    }

    // Keeps the instance under a new handle, which it gives with the
    // output item list (built at the first call) and its table.
    uint32_t add(std::unique_ptr<Instance> instance, const char16_t* fileName, const char16_t* mediaType,
        const char16_t* extension, const XRObjectTable** itemTable, uint32_t* outputItems)
    {
        std::lock_guard guard(m_lock);
        if (!m_itemList) {
            const uint32_t item = m_items.addRecord(XR_OUTPUT_ITEM_SIZE);
            m_items.set(item, XR_OutputItem_fileName, 4, m_items.addWideString(fileName));
            m_items.set(item, XR_OutputItem_text1, 4, m_items.addWideString(mediaType));
            m_items.set(item, XR_OutputItem_extension, 4, m_items.addWideString(extension));
            const uint32_t array = m_items.addHandleArray({item});
            m_itemList = m_items.addRecord(XR_OUTPUT_ITEM_LIST_SIZE);
            m_items.set(m_itemList, XR_OutputItemList_count, 2, 1);
            m_items.set(m_itemList, XR_OutputItemList_items, 4, array);
        }
        const uint32_t handle = ++m_next;
        m_instances.emplace(handle, std::move(instance));
        *itemTable = m_items.table();
        *outputItems = m_itemList;
        return handle;
    }

    void erase(uint32_t handle)
    {
        std::lock_guard guard(m_lock);
        m_instances.erase(handle);
    }

    void clear()
    {
        std::lock_guard guard(m_lock);
        m_instances.clear();
    }

    // The instance's last failure message, null when it has none.
    const void* errorText(uint32_t handle)
    {
        const Instance* instance = find(handle);
        return instance && !instance->errorText.empty() ? instance->errorText.c_str() : nullptr;
    }

private:
    std::mutex m_lock;
    std::map<uint32_t, std::unique_ptr<Instance>> m_instances;
    uint32_t m_next = 0;
    TableBuilder m_formats;
    uint32_t m_formatList = 0;
    TableBuilder m_items;
    uint32_t m_itemList = 0;
};

} // namespace exportlibs

#define LMXF_EXPORTED extern "C" __attribute__((visibility("default")))

// The entry points every format library answers alike: the engine's
// version checked, no options of its own to encode or decode, the old
// record entry refused and the page number always 1.
#define LMXF_FIXED_ENTRY_POINTS \
    LMXF_EXPORTED int32_t XRFInitializeW(uint32_t engineVersion) \
    { \
        return engineVersion == XR_ENGINE_VERSION ? XR_OK : XR_BAD_ARGUMENT; \
    } \
    LMXF_EXPORTED uint32_t XRFGetVersionW(void) { return 0x0806; } \
    LMXF_EXPORTED int32_t XRFEncodeFormatOptionsW(uint32_t, void*, XRBytes*) { return XR_NOT_IMPLEMENTED; } \
    LMXF_EXPORTED int32_t XRFDecodeFormatOptionsW(const XRBlock*, void** options) \
    { \
        if (options) \
            *options = nullptr; \
        return XR_OK; \
    } \
    LMXF_EXPORTED int32_t XRFFreeFormatOptionsW(uint32_t, void*) { return XR_OK; } \
    LMXF_EXPORTED int32_t XRFProcessRecordW(uint32_t, uint32_t, uint32_t) { return XR_NOT_IMPLEMENTED; } \
    LMXF_EXPORTED uint32_t XRFGetPageNW(uint32_t) { return 1; }
