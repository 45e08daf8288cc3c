#include "platform/spooler/Spooler.h"

#include "platform/spooler/InfoPacker.h"
#include "platform/spooler/PrinterCatalog.h"
#include "platform/spooler/PrinterSettings.h"
#include "platform/spooler/SpoolerErrors.h"

#include <cstring>
#include <functional>
#include <mutex>
#include <set>
#include <string>

struct HPRINTER__ {
    PrinterModelRef printer;
};

namespace {

// What a settings dialog answers when it is closed with OK (IDOK).
constexpr LONG answeredOk = 1;

class HandleTable {
public:
    HPRINTER open(PrinterModelRef printer)
    {
        auto* handle = new HPRINTER__{std::move(printer)};
        std::lock_guard<std::mutex> lock(m_mutex);
        m_open.insert(handle);
        return handle;
    }

    bool close(HPRINTER handle)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_open.erase(handle))
                return false;
        }
        delete handle;
        return true;
    }

    PrinterModelRef printerOf(HPRINTER handle)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_open.count(handle) ? handle->printer : nullptr;
    }

private:
    std::mutex m_mutex;
    std::set<HPRINTER> m_open;
};

HandleTable& handles()
{
    static HandleTable table;
    return table;
}

template <typename Result> Result fail(DWORD error, Result result)
{
    SetLastError(error);
    return result;
}

// Runs `fill` once to measure and, when the buffer holds that, once to write.
BOOL packInto(BYTE* buffer, DWORD bufferSize, DWORD* needed, size_t fixedBytes,
              const std::function<void(InfoPacker&)>& fill)
{
    InfoPacker measure(nullptr, fixedBytes);
    fill(measure);
    if (measure.used() > 0xFFFFFFFFu)
        return fail(spooler::errorNotEnoughMemory, FALSE);
    if (needed)
        *needed = static_cast<DWORD>(measure.used());
    if (bufferSize < measure.used() || (!buffer && measure.used() > 0))
        return fail(spooler::errorInsufficientBuffer, FALSE);
    InfoPacker write(buffer, fixedBytes);
    fill(write);
    return TRUE;
}

std::u16string description(const PrinterModel& printer)
{
    return printer.name + u"," + printer.driver + u"," + printer.comment;
}

DWORD attributesOf(const PrinterModel& printer)
{
    return PRINTER_ATTRIBUTE_LOCAL | (printer.isDefault ? PRINTER_ATTRIBUTE_DEFAULT : 0);
}

void fillPrinterInfo(InfoPacker& packer, size_t index, const PrinterModel& printer, DWORD level)
{
    if (level == 1) {
        PRINTER_INFO_1W info{};
        info.Flags = PRINTER_ENUM_ICON8;
        info.pDescription = packer.text(description(printer));
        info.pName = packer.text(printer.name);
        info.pComment = packer.text(printer.comment);
        packer.fixed(index, &info, sizeof info);
    } else if (level == 2) {
        PrinterDevMode settings = DefaultSettings(printer);
        PRINTER_INFO_2W info{};
        info.pPrinterName = packer.text(printer.name);
        info.pShareName = packer.text(u"");
        info.pPortName = packer.text(printer.port);
        info.pDriverName = packer.text(printer.driver);
        info.pComment = packer.text(printer.comment);
        info.pLocation = packer.text(printer.location);
        info.pDevMode = static_cast<DEVMODEW*>(packer.block(&settings, sizeof settings));
        info.pSepFile = packer.text(u"");
        info.pPrintProcessor = packer.text(u"lumora");
        info.pDatatype = packer.text(u"RAW");
        info.pParameters = packer.text(u"");
        info.Attributes = attributesOf(printer);
        info.Priority = 1;
        packer.fixed(index, &info, sizeof info);
    } else {
        PRINTER_INFO_4W info{};
        info.pPrinterName = packer.text(printer.name);
        info.Attributes = attributesOf(printer);
        packer.fixed(index, &info, sizeof info);
    }
}

size_t printerInfoSize(DWORD level)
{
    switch (level) {
    case 1:
        return sizeof(PRINTER_INFO_1W);
    case 2:
        return sizeof(PRINTER_INFO_2W);
    case 4:
        return sizeof(PRINTER_INFO_4W);
    default:
        return 0;
    }
}

} // namespace

BOOL OpenPrinterW(LPCWSTR printerName, HPRINTER* printer, const PRINTER_DEFAULTSW*)
{
    if (!printer)
        return fail(spooler::errorInvalidParameter, FALSE);
    *printer = nullptr;
    if (!printerName || !*printerName)
        return fail(ERROR_INVALID_PRINTER_NAME, FALSE);
    PrinterModelRef model = FindPrinter(printerName);
    if (!model)
        return fail(ERROR_INVALID_PRINTER_NAME, FALSE);
    *printer = handles().open(std::move(model));
    return TRUE;
}

BOOL ClosePrinter(HPRINTER printer)
{
    return handles().close(printer) ? TRUE : fail(spooler::errorInvalidHandle, FALSE);
}

LONG DocumentPropertiesW(HWND, HPRINTER printer, LPCWSTR deviceName, DEVMODEW* output, const DEVMODEW* input,
                         DWORD mode)
{
    PrinterModelRef model;
    if (printer) {
        model = handles().printerOf(printer);
        if (!model)
            return fail(spooler::errorInvalidHandle, LONG{-1});
    } else {
        if (!deviceName || !*deviceName)
            return fail(ERROR_INVALID_PRINTER_NAME, LONG{-1});
        model = FindPrinter(deviceName);
        if (!model)
            return fail(ERROR_INVALID_PRINTER_NAME, LONG{-1});
    }
    if (mode == 0)
        return static_cast<LONG>(sizeof(PrinterDevMode));
    if ((mode & DM_OUT_BUFFER) && !output)
        return fail(spooler::errorInvalidParameter, LONG{-1});
    PrinterDevMode settings = DefaultSettings(*model);
    if ((mode & DM_IN_BUFFER) && input && !MergeSettings(*model, settings, *input))
        return fail(spooler::errorInvalidParameter, LONG{-1});
    if (mode & DM_OUT_BUFFER)
        std::memcpy(static_cast<void*>(output), &settings, sizeof settings);
    if (mode & DM_OUT_DEFAULT)
        SetDefaultSettings(*model, settings);
    return answeredOk;
}

BOOL GetPrinterDriverW(HPRINTER printer, LPWSTR, DWORD level, BYTE* buffer, DWORD bufferSize, DWORD* needed)
{
    PrinterModelRef model = handles().printerOf(printer);
    if (!model)
        return fail(spooler::errorInvalidHandle, FALSE);
    if (level == 1)
        return packInto(buffer, bufferSize, needed, sizeof(DRIVER_INFO_1W), [&](InfoPacker& packer) {
            DRIVER_INFO_1W info{};
            info.pName = packer.text(model->driver);
            packer.fixed(0, &info, sizeof info);
        });
    if (level == 2)
        return packInto(buffer, bufferSize, needed, sizeof(DRIVER_INFO_2W), [&](InfoPacker& packer) {
            DRIVER_INFO_2W info{};
            info.cVersion = 3;
            info.pName = packer.text(model->driver);
            info.pEnvironment = packer.text(u"Linux");
            info.pDriverPath = packer.text(u"");
            info.pDataFile = packer.text(u"");
            info.pConfigFile = packer.text(u"");
            packer.fixed(0, &info, sizeof info);
        });
    return fail(ERROR_INVALID_LEVEL, FALSE);
}

BOOL EnumPrintersW(DWORD flags, LPWSTR name, DWORD level, BYTE* buffer, DWORD bufferSize, DWORD* needed,
                   DWORD* returned)
{
    if (!needed || !returned)
        return fail(spooler::errorInvalidParameter, FALSE);
    *needed = 0;
    *returned = 0;
    size_t structure = printerInfoSize(level);
    if (structure == 0)
        return fail(ERROR_INVALID_LEVEL, FALSE);
    if ((flags & PRINTER_ENUM_NAME) && name && *name)
        return fail(ERROR_INVALID_PRINTER_NAME, FALSE);
    std::vector<PrinterModelRef> printers;
    if (flags & (PRINTER_ENUM_LOCAL | PRINTER_ENUM_NAME))
        printers = ListPrinters();
    else if (flags & PRINTER_ENUM_DEFAULT)
        printers = {DefaultPrinter()};
    BOOL written = packInto(buffer, bufferSize, needed, structure * printers.size(), [&](InfoPacker& packer) {
        for (size_t index = 0; index < printers.size(); ++index)
            fillPrinterInfo(packer, index, *printers[index], level);
    });
    if (written)
        *returned = static_cast<DWORD>(printers.size());
    return written;
}

BOOL GetDefaultPrinterW(LPWSTR buffer, DWORD* size)
{
    if (!size)
        return fail(spooler::errorInvalidParameter, FALSE);
    std::u16string name = DefaultPrinter()->name;
    DWORD wanted = static_cast<DWORD>(name.size() + 1);
    if (!buffer || *size < wanted) {
        *size = wanted;
        return fail(spooler::errorInsufficientBuffer, FALSE);
    }
    std::memcpy(buffer, name.c_str(), wanted * sizeof(WCHAR));
    *size = wanted;
    return TRUE;
}
