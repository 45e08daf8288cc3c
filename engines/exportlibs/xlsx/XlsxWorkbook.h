#pragma once
// A workbook written with libxlsxwriter into a private temporary folder
// (0700, its own per workbook) and handed back as the file's bytes: the
// output of the XLSX format goes through the job's output item, not to a
// path of the library's choosing. Rows of a sheet are written in order
// (the writer keeps only the current row in memory).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct lxw_format;
struct lxw_workbook;
struct lxw_worksheet;

namespace lmxfxlsx {

// The sheet size a workbook takes.
constexpr uint32_t MaxRows = 1048576;
constexpr uint32_t MaxColumns = 16384;

class XlsxWorkbook {
public:
    XlsxWorkbook() = default;
    // A workbook not finished is dropped with its folder.
    ~XlsxWorkbook();
    XlsxWorkbook(const XlsxWorkbook&) = delete;
    XlsxWorkbook& operator=(const XlsxWorkbook&) = delete;

    // False with the reason when the folder or the workbook cannot be made.
    bool open(std::string& why);
    // A new sheet named `name` (UTF-8, at most 31 characters, none of
    // []:*?/\); its index, or -1 with the reason.
    int32_t addSheet(const std::string& name, std::string& why);
    // False with the reason past the sheet's size or when the writer
    // refuses (a row before one already written).
    bool writeText(int32_t sheet, uint32_t row, uint32_t column, const std::string& utf8, std::string& why);
    // `format` from addNumberFormat, -1 for the sheet's general format.
    bool writeNumber(int32_t sheet, uint32_t row, uint32_t column, double value, std::string& why, int32_t format = -1);
    bool writeBoolean(int32_t sheet, uint32_t row, uint32_t column, bool value, std::string& why);
    // The cell format that shows numbers by the format code `code` (the
    // same code gives the same format); -1 with the reason when the
    // workbook is not open or the format cannot be made.
    int32_t addNumberFormat(const std::string& code, std::string& why);
    // Closes the workbook and reads its file into `bytes`; the folder goes.
    bool finish(std::string& bytes, std::string& why);

private:
    void drop();
    bool checkPlace(int32_t sheet, uint32_t row, uint32_t column, std::string& why) const;

    std::string m_folder;
    std::string m_path;
    lxw_workbook* m_workbook = nullptr;
    std::vector<lxw_worksheet*> m_sheets;
    // The workbook's formats, each with its code.
    std::vector<std::pair<std::string, lxw_format*>> m_formats;
};

} // namespace lmxfxlsx
