#pragma once
// The narrow texts the page export records name. A record's text field is
// 32 bits wide, narrower than a pointer here, so it holds the handle of a
// text in this process-wide table (0: no text); the writer looks the
// handle up. A `PageExportText` owns its entry and removes it when it goes.
#include <cstdint>
#include <string>

class PageExportText {
public:
    PageExportText() = default;
    // Enters `text`; the handle is never 0.
    explicit PageExportText(std::string text);
    ~PageExportText() { reset(); }
    PageExportText(const PageExportText&) = delete;
    PageExportText& operator=(const PageExportText&) = delete;
    PageExportText(PageExportText&& other) noexcept : m_handle(other.m_handle) { other.m_handle = 0; }
    PageExportText& operator=(PageExportText&& other) noexcept;

    uint32_t handle() const { return m_handle; }
    // Removes the entry; the handle becomes 0.
    void reset();

private:
    uint32_t m_handle = 0;
};

// The text of `handle`; null for 0 or a handle no longer entered.
const std::string* FindPageExportText(uint32_t handle);
