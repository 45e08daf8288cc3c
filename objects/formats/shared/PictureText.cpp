/*
 * Both functions here walk a picture by the same quote rule, one to accept or refuse it, the other
 * to gather literal text. ReadPictureLiteral reports no errors: an unclosed quote would carry it
 * past the stops to the end of the picture, so CheckPicture belongs before it.
 */
#include "objects/formats/shared/PictureText.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/mfc/core/CString.h"

namespace {

bool isQuote(char16_t c)
{
    return c == u'\'' || c == u'"';
}

} // namespace

uint32_t CheckPicture(std::u16string_view picture)
{
    if (picture.size() > MaxPictureLength)
        return ReportError(Status::NotSupported, 0, CString(u"The picture is longer than 99 characters."));
    char16_t open = 0;
    for (size_t i = 0; i < picture.size(); ++i) {
        const char16_t c = picture[i];
        if (!isQuote(c) || (open && c != open))
            continue;
        // A doubled quote leaves the open state as it was: in 'o''clock' the pair in the middle is
        // skipped and the last quote closes the text.
        if (i + 1 < picture.size() && picture[i + 1] == c) {
            ++i;
            continue;
        }
        open = open ? 0 : c;
    }
    if (open)
        return ReportError(Status::NotSupported, 0, CString(u"The picture has a quote that is not closed."));
    return 0;
}

size_t ReadPictureLiteral(std::u16string_view picture, size_t position, std::u16string_view stops,
    std::u16string& text)
{
    char16_t open = 0;
    while (position < picture.size()) {
        const char16_t c = picture[position];
        // The stop itself is not consumed; the returned position points at it.
        if (!open && stops.find(c) != std::u16string_view::npos)
            break;
        if (isQuote(c) && (!open || c == open)) {
            if (position + 1 < picture.size() && picture[position + 1] == c) {
                text.push_back(c);
                position += 2;
                continue;
            }
            open = open ? 0 : c;
            ++position;
            continue;
        }
        text.push_back(c);
        ++position;
    }
    return position;
}
