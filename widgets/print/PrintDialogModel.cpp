/*
 * Opens the print dialog's values from the settings, checks typed numbers and writes the answer
 * back. The readers parse into a 32-bit local and check the range before narrowing, so a refused
 * text leaves the caller's value unchanged.
 */
#include "widgets/print/PrintDialogModel.h"

namespace {

// A decimal number of at most six digits; false for anything else.
bool printDialogNumber(std::u16string_view text, uint32_t& value)
{
    size_t start = 0;
    size_t end = text.size();
    while (start < end && text[start] == u' ')
        ++start;
    while (end > start && text[end - 1] == u' ')
        --end;
    // Six digits cannot overflow 32 bits, and 70000 still gets through to be refused by the
    // callers' range checks. Blanks around a number are dropped, but blanks alone fail.
    if (start == end || end - start > 6)
        return false;
    value = 0;
    for (size_t i = start; i < end; ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return false;
        value = value * 10 + static_cast<uint32_t>(text[i] - u'0');
    }
    return true;
}

} // namespace

PrintDialogModel PrintDialogModel::fromSettings(const PrintSettings& settings, uint16_t minPage, uint16_t maxPage)
{
    PrintDialogModel model;
    model.minPage = minPage;
    model.maxPage = maxPage;
    model.fromPage = settings.firstPage;
    model.toPage = settings.lastPage;
    // Pages 1 to 65535 open on all pages; 1 to 10 or 5 to 65535 open on a range.
    model.pageNumbers = settings.lastPage < PrintSettings::ToTheEnd || settings.firstPage != 1;
    model.copies = settings.copies;
    model.collate = settings.collate;
    return model;
}

bool PrintDialogModel::readPage(std::u16string_view text, uint16_t& page) const
{
    uint32_t value = 0;
    if (!printDialogNumber(text, value) || value < minPage || value > maxPage)
        return false;
    page = static_cast<uint16_t>(value);
    return true;
}

bool PrintDialogModel::readCopies(std::u16string_view text, uint16_t& copies)
{
    uint32_t value = 0;
    if (!printDialogNumber(text, value) || value < 1 || value > HighestPage)
        return false;
    copies = static_cast<uint16_t>(value);
    return true;
}

void PrintDialogModel::toSettings(PrintSettings& settings, const DEVMODEW* returned) const
{
    settings.firstPage = pageNumbers ? fromPage : 1;
    settings.lastPage = pageNumbers ? toPage : PrintSettings::ToTheEnd;
    settings.collate = collate;
    settings.copies = copies;
    // With 1 copy answered and a dmCopies of 3 flagged by DM_COPIES the settings get 3; an answer
    // of 2 stays 2.
    if (copies == 1 && returned && (returned->dmFields & DM_COPIES) && returned->dmCopies > 0)
        settings.copies = static_cast<uint16_t>(returned->dmCopies);
}
