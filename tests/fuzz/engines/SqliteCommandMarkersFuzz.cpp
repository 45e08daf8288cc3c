// Reads arbitrary bytes as the UTF-16 text of a command table's SELECT and
// looks for its parameter markers. Every input must give markers that lie
// inside the text, in order and without overlapping, each naming one of the
// parameters found; putting a text in each marker's place must keep the
// text between them, and the text described to the driver must differ from
// a text that has markers.
#include "engines/queryengine/sqlite/SqliteParameter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::u16string command(size / 2, u'\0');
    if (!command.empty())
        std::memcpy(command.data(), data, command.size() * 2);
    const SqliteCommandMarkers found = FindCommandMarkers(command);
    if (found.names.size() != found.takesRange.size())
        std::abort();
    size_t end = 0;
    size_t markedLength = 0;
    for (const SqliteParameterMarker& marker : found.markers) {
        if (marker.start < end || marker.length == 0 || marker.start + marker.length > command.size()
            || marker.parameter >= found.names.size())
            std::abort();
        end = marker.start + marker.length;
        markedLength += marker.length;
    }
    const std::u16string replaced =
        ReplaceCommandMarkers(command, found, [](const SqliteParameterMarker&) { return std::u16string(u"#"); });
    if (replaced.size() != command.size() - markedLength + found.markers.size())
        std::abort();
    if (!found.markers.empty() && DescribedCommand(command) == command)
        std::abort();
    return 0;
}
