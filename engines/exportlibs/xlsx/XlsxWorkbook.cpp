/*
 * Takes one libxlsxwriter workbook from an empty temporary folder to a string of bytes. open makes
 * the folder and the workbook, addSheet and addNumberFormat hand out indices into the object's own
 * lists, the write methods take those indices, and finish closes the workbook, loads its file and
 * clears up. open, finish and the destructor all go through drop, which returns the object to its
 * unopened state, so indices from before it mean nothing afterwards. Failures come back as a
 * result with the reason in `why`, which is left alone on success.
 */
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

// Can run in any state, since each step tests for its own resource. The order matters: closing
// writes the file, so it comes before unlink, and rmdir takes only an empty folder, so it comes
// last.
void XlsxWorkbook::drop()
{
    if (m_workbook) {
        (void)workbook_close(m_workbook);
        m_workbook = nullptr;
    }
    // The sheets and formats belong to the workbook and went with it, so their pointers must not
    // outlive the close.
    m_sheets.clear();
    m_formats.clear();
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
    // Set only once the folder exists, so that drop does not try to remove a folder that was never
    // made.
    m_folder = folder;
    m_path = m_folder + "/book.xlsx";
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = m_folder.data();
    // Zip64 lets the file grow past the 4 GiB bound of a plain zip.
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
    // Asked first for the sake of the reason: workbook_add_worksheet tells of a refusal only by a
    // null pointer.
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
    // Tested before the write methods narrow the column to lxw_col_t, which has 16 bits: column
    // 65536 would otherwise wrap to 0. The message counts rows and columns from 1, the code from
    // 0.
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

bool XlsxWorkbook::writeNumber(
    int32_t sheet, uint32_t row, uint32_t column, double value, std::string& why, int32_t format)
{
    if (!checkPlace(sheet, row, column, why))
        return false;
    // An index outside the list, the default -1 among them, means no format rather than an error.
    lxw_format* shown = format >= 0 && static_cast<size_t>(format) < m_formats.size()
        ? m_formats[static_cast<size_t>(format)].second
        : nullptr;
    const lxw_error error = worksheet_write_number(m_sheets[static_cast<size_t>(sheet)], row,
        static_cast<lxw_col_t>(column), value, shown);
    if (error != LXW_NO_ERROR) {
        why = std::string("a number cannot be written: ") + lxw_strerror(error);
        return false;
    }
    return true;
}

bool XlsxWorkbook::writeBoolean(int32_t sheet, uint32_t row, uint32_t column, bool value, std::string& why)
{
    if (!checkPlace(sheet, row, column, why))
        return false;
    const lxw_error error = worksheet_write_boolean(m_sheets[static_cast<size_t>(sheet)], row,
        static_cast<lxw_col_t>(column), value ? 1 : 0, nullptr);
    if (error != LXW_NO_ERROR) {
        why = std::string("a Boolean cannot be written: ") + lxw_strerror(error);
        return false;
    }
    return true;
}

int32_t XlsxWorkbook::addNumberFormat(const std::string& code, std::string& why)
{
    if (!m_workbook) {
        why = "the workbook is not open";
        return -1;
    }
    // One format is made for each distinct code, however many cells or fields ask for it.
    for (size_t i = 0; i < m_formats.size(); ++i) {
        if (m_formats[i].first == code)
            return static_cast<int32_t>(i);
    }
    lxw_format* format = workbook_add_format(m_workbook);
    if (!format) {
        why = "a cell format cannot be made";
        return -1;
    }
    format_set_num_format(format, code.c_str());
    m_formats.emplace_back(code, format);
    return static_cast<int32_t>(m_formats.size() - 1);
}

bool XlsxWorkbook::finish(std::string& bytes, std::string& why)
{
    bytes.clear();
    if (!m_workbook) {
        why = "the workbook is not open";
        return false;
    }
    const lxw_error error = workbook_close(m_workbook);
    // workbook_close frees the workbook even when it fails, so the pointer is cleared before drop
    // could close it a second time.
    m_workbook = nullptr;
    if (error != LXW_NO_ERROR) {
        why = std::string("the workbook cannot be written: ") + lxw_strerror(error);
        drop();
        return false;
    }
    // The file has to be read before drop, which deletes it.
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
