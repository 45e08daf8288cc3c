#include "engines/exportlibs/xlsx/XlsxWorkbook.h"

#include <xlsxwriter.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace lmxfxlsx {

namespace {

std::string temporaryRoot()
{
    const char* root = std::getenv("TMPDIR");
    return root && *root ? root : "/tmp";
}

} // namespace

XlsxWorkbook::~XlsxWorkbook()
{
    drop();
}

void XlsxWorkbook::drop()
{
    if (m_workbook) {
        (void)workbook_close(m_workbook);
        m_workbook = nullptr;
    }
    m_sheets.clear();
    if (!m_path.empty())
        (void)unlink(m_path.c_str());
    if (!m_folder.empty())
        (void)rmdir(m_folder.c_str());
    m_path.clear();
    m_folder.clear();
}

bool XlsxWorkbook::open(std::string& why)
{
    drop();
    std::string folder = temporaryRoot() + "/lumora-xlsx-XXXXXX";
    // mkdtemp makes the folder 0700 under a name no one else holds.
    if (!mkdtemp(folder.data())) {
        why = "no private folder can be made for the workbook";
        return false;
    }
    m_folder = folder;
    m_path = m_folder + "/book.xlsx";
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = m_folder.data();
    options.use_zip64 = LXW_TRUE;
    m_workbook = workbook_new_opt(m_path.c_str(), &options);
    if (!m_workbook) {
        why = "the workbook cannot be made";
        drop();
        return false;
    }
    return true;
}

int32_t XlsxWorkbook::addSheet(const std::string& name, std::string& why)
{
    if (!m_workbook) {
        why = "the workbook is not open";
        return -1;
    }
    if (const lxw_error refused = workbook_validate_sheet_name(m_workbook, name.c_str())) {
        why = std::string("the sheet name is refused: ") + lxw_strerror(refused);
        return -1;
    }
    lxw_worksheet* sheet = workbook_add_worksheet(m_workbook, name.c_str());
    if (!sheet) {
        why = "the sheet cannot be made";
        return -1;
    }
    m_sheets.push_back(sheet);
    return static_cast<int32_t>(m_sheets.size() - 1);
}

bool XlsxWorkbook::checkPlace(int32_t sheet, uint32_t row, uint32_t column, std::string& why) const
{
    if (sheet < 0 || static_cast<size_t>(sheet) >= m_sheets.size()) {
        why = "no such sheet";
        return false;
    }
    if (row >= MaxRows || column >= MaxColumns) {
        why = "the cell at row " + std::to_string(row + 1) + ", column " + std::to_string(column + 1)
            + " lies past the size of a sheet";
        return false;
    }
    return true;
}

bool XlsxWorkbook::writeText(int32_t sheet, uint32_t row, uint32_t column, const std::string& utf8, std::string& why)
{
    if (!checkPlace(sheet, row, column, why))
        return false;
    // An empty text leaves the cell blank.
    if (utf8.empty())
        return true;
    const lxw_error error = worksheet_write_string(m_sheets[static_cast<size_t>(sheet)], row,
        static_cast<lxw_col_t>(column), utf8.c_str(), nullptr);
    if (error != LXW_NO_ERROR) {
        why = std::string("a text cannot be written: ") + lxw_strerror(error);
        return false;
    }
    return true;
}

bool XlsxWorkbook::writeNumber(int32_t sheet, uint32_t row, uint32_t column, double value, std::string& why)
{
    if (!checkPlace(sheet, row, column, why))
        return false;
    const lxw_error error = worksheet_write_number(m_sheets[static_cast<size_t>(sheet)], row,
        static_cast<lxw_col_t>(column), value, nullptr);
    if (error != LXW_NO_ERROR) {
        why = std::string("a number cannot be written: ") + lxw_strerror(error);
        return false;
    }
    return true;
}

bool XlsxWorkbook::finish(std::string& bytes, std::string& why)
{
    bytes.clear();
    if (!m_workbook) {
        why = "the workbook is not open";
        return false;
    }
    const lxw_error error = workbook_close(m_workbook);
    m_workbook = nullptr;
    if (error != LXW_NO_ERROR) {
        why = std::string("the workbook cannot be written: ") + lxw_strerror(error);
        drop();
        return false;
    }
    std::ifstream file(m_path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    const bool read = !file.bad();
    drop();
    if (!read) {
        why = "the written workbook cannot be read back";
        bytes.clear();
        return false;
    }
    return true;
}

} // namespace lmxfxlsx
