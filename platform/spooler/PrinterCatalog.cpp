/*
 * Builds the printer list and keeps one cached copy of it for the process, guarded by a mutex. The
 * lookups go through ListPrinters, so they share the same cache and the same reload rule. Callers
 * receive a copy of the list, whose shared pointers keep the old models alive when a reload
 * replaces them.
 */
#include "platform/spooler/PrinterCatalog.h"

#include "platform/nls/Locale.h"
#include "platform/spooler/BuiltInPrinter.h"
#include "platform/spooler/CupsPrinters.h"
#include "platform/spooler/PrinterNames.h"

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>

namespace {

// CUPS destinations come and go; a list older than this is read again.
constexpr std::chrono::seconds listLifetime{30};

std::string environmentText(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

struct CatalogKey {
    bool cups;
    std::string server;
    LCID locale;
    bool operator==(const CatalogKey&) const = default;
};

CatalogKey currentKey()
{
    return {CupsEnabled(), environmentText("CUPS_SERVER"), GetUserDefaultLCID()};
}

std::vector<PrinterModelRef> loadPrinters(bool cups)
{
    std::vector<PrinterModelRef> printers;
    if (cups)
        for (PrinterModel& model : LoadCupsPrinters())
            printers.push_back(std::make_shared<const PrinterModel>(std::move(model)));
    // This is reached with CUPS switched off and also when it reports no destination. The list is
    // therefore never empty, which DefaultPrinter relies on when it falls back to front().
    if (printers.empty())
        printers.push_back(std::make_shared<const PrinterModel>(BuiltInPrinterModel()));
    return printers;
}

class Catalog {
public:
    std::vector<PrinterModelRef> printers()
    {
        CatalogKey key = currentKey();
        auto now = std::chrono::steady_clock::now();
        std::lock_guard<std::mutex> lock(m_mutex);
        // A list exactly 30 seconds old is still served. The lock is held during the load, so
        // callers that arrive meanwhile wait for the new list instead of starting a load of their
        // own.
        if (!m_loaded || !(key == m_key) || now - m_loadedAt > listLifetime) {
            m_printers = loadPrinters(key.cups);
            m_key = key;
            m_loadedAt = now;
            m_loaded = true;
        }
        return m_printers;
    }

private:
    std::mutex m_mutex;
    bool m_loaded = false;
    CatalogKey m_key{};
    std::chrono::steady_clock::time_point m_loadedAt;
    std::vector<PrinterModelRef> m_printers;
};

Catalog& catalog()
{
    static Catalog instance;
    return instance;
}

} // namespace

bool CupsEnabled()
{
    std::string value = environmentText("LUMORA_CUPS");
    // Folding ASCII capitals lets "OFF" or "No" match as well; other text, such as "1", leaves
    // CUPS on.
    for (char& c : value)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return !(value == "off" || value == "0" || value == "no" || value == "false");
}

std::vector<PrinterModelRef> ListPrinters()
{
    return catalog().printers();
}

PrinterModelRef DefaultPrinter()
{
    std::vector<PrinterModelRef> printers = ListPrinters();
    for (const PrinterModelRef& printer : printers)
        if (printer->isDefault)
            return printer;
    return printers.front();
}

PrinterModelRef FindPrinter(std::u16string_view name)
{
    if (name.empty())
        return DefaultPrinter();
    for (const PrinterModelRef& printer : ListPrinters())
        if (SamePrinterName(printer->name, name))
            return printer;
    return nullptr;
}
