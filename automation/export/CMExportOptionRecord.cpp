#include "automation/export/CMExportOptionRecord.h"

namespace {

// Overwrites the characters through a volatile pointer, so that the stores
// are not dropped as dead before the text is emptied.
void wipeText(CString& text)
{
    const int length = text.GetLength();
    if (length == 0)
        return;
    volatile char16_t* characters = text.GetBuffer(length);
    for (int i = 0; i < length; ++i)
        characters[i] = 0;
    text.ReleaseBuffer(0);
}

} // namespace

CMExportOptionRecord::~CMExportOptionRecord()
{
    wipePasswords();
}

void CMExportOptionRecord::wipePasswords()
{
    wipeText(ODBCDataSourcePassword);
    wipeText(MailPassword);
    wipeText(ExchangePassword);
}

void CMExportOptionRecord::replacePassword(CString& field, std::u16string_view text)
{
    wipeText(field);
    if (text.empty())
        return;
    const int length = static_cast<int>(text.size());
    char16_t* characters = field.GetBuffer(length);
    text.copy(characters, text.size());
    field.ReleaseBuffer(length);
}

void CMExportOptionRecord::reset()
{
    wipePasswords();
    *this = CMExportOptionRecord();
}
