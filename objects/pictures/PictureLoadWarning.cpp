#include "objects/pictures/PictureLoadWarning.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/ResourceMessageBox.h"
#include "platform/user/MessageBox.h"

namespace PictureLoadWarning {
namespace {

void warn(uint32_t status, uint32_t text)
{
    if (status && GetCurrentError().getCode() != status)
        (void)ReportError(status);
    // The box goes to the host's message sink: no box blocks a load.
    MessageBoxFromResources(OleCaption, text, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

void oleObjectNotLoaded(uint32_t status)
{
    warn(status, OleText);
}

void pictureNotLoaded(uint32_t status)
{
    warn(status, PictureText);
}

} // namespace PictureLoadWarning
