#pragma once
// A print job of a printer context: its pages are drawn into a PDF written
// to a temporary file of our own, which the spooler receives when the job
// ends.
#include "platform/base/WinTypes.h"

#include <cstdio>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace gdi {

class DeviceContext;

class PrintJob {
public:
    PrintJob() = default;
    ~PrintJob();
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    // Creates the temporary file and the document; false when either fails.
    bool start(DeviceContext& dc, const std::u16string& title, const std::u16string& output);
    bool startPage(DeviceContext& dc);
    bool endPage();
    // Finishes the document and hands it over; false when it was not
    // delivered.
    bool finish(DeviceContext& dc);
    void abort();

    // The page being drawn, or null between pages.
    cairo_surface_t* page() const { return m_inPage ? m_surface : nullptr; }
    int32_t number() const { return m_number; }

private:
    void discard();

    cairo_surface_t* m_surface = nullptr;
    std::FILE* m_file = nullptr;
    std::string m_path;
    std::u16string m_title;
    std::u16string m_output;
    bool m_inPage = false;
    int32_t m_pages = 0;
    int32_t m_number = 0;
};

} // namespace gdi
