/*
 * Keeps texts in one process-wide map under a mutex: constructing a PageExportText enters its text
 * under a new handle, reset() erases it, and FindPageExportText() looks it up in between.
 */
#include "designer/format/PageExportTexts.h"

#include <map>
#include <mutex>
#include <utility>

namespace {

struct PageExportTextTable {
    std::mutex lock;
    std::map<uint32_t, std::string> texts;
    uint32_t lastHandle = 0;
};

PageExportTextTable& pageExportTextTable()
{
    static PageExportTextTable table;
    return table;
}

} // namespace

PageExportText::PageExportText(std::string text)
{
    PageExportTextTable& table = pageExportTextTable();
    const std::lock_guard<std::mutex> held(table.lock);
    // After 0xFFFFFFFF the counter wraps to 0, which is skipped because it means no text; handles
    // still entered are skipped too.
    do
        ++table.lastHandle;
    while (table.lastHandle == 0 || table.texts.count(table.lastHandle));
    table.texts.emplace(table.lastHandle, std::move(text));
    m_handle = table.lastHandle;
}

PageExportText& PageExportText::operator=(PageExportText&& other) noexcept
{
    if (this != &other) {
        // The old entry is erased before the handle is taken over; zeroing the source keeps its
        // destructor from erasing the moved text.
        reset();
        m_handle = other.m_handle;
        other.m_handle = 0;
    }
    return *this;
}

void PageExportText::reset()
{
    if (!m_handle)
        return;
    PageExportTextTable& table = pageExportTextTable();
    const std::lock_guard<std::mutex> held(table.lock);
    table.texts.erase(m_handle);
    m_handle = 0;
}

const std::string* FindPageExportText(uint32_t handle)
{
    if (!handle)
        return nullptr;
    PageExportTextTable& table = pageExportTextTable();
    const std::lock_guard<std::mutex> held(table.lock);
    const auto found = table.texts.find(handle);
    // Map nodes stay put, so the text lives until its owner removes it.
    return found == table.texts.end() ? nullptr : &found->second;
}
