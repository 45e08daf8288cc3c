#pragma once
// What happens when a picture or an OLE object of a report cannot be read
// while the report file loads: the failure stays on the error chain and the
// host is told with a warning box through its message sink; loading goes
// on with the object shown blank.
#include <cstdint>

namespace PictureLoadWarning {

constexpr uint32_t OleCaption = 17202;
constexpr uint32_t OleText = 17203;
constexpr uint32_t PictureText = 17204;

// Puts `status` on the error chain (unless it is there already) and shows
// the warning of an OLE object replaced by a blank picture.
void oleObjectNotLoaded(uint32_t status);
// The same for a saved picture that could not be read.
void pictureNotLoaded(uint32_t status);

} // namespace PictureLoadWarning
