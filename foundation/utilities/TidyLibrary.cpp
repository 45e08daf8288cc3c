#include "foundation/utilities/TidyLibrary.h"

#include "platform/kernel/SystemLibrary.h"

namespace {

const TidyLibrary* openTidyLibrary()
{
    static SystemLibrary library("libtidy.so.5deb1");
    static TidyLibrary functions;
    library.resolve(functions.tidyCreate, "tidyCreate");
    library.resolve(functions.tidyGetRoot, "tidyGetRoot");
    library.resolve(functions.tidyInitSource, "tidyInitSource");
    library.resolve(functions.tidyOptSetBool, "tidyOptSetBool");
    library.resolve(functions.tidyOptSetInt, "tidyOptSetInt");
    library.resolve(functions.tidyParseSource, "tidyParseSource");
    library.resolve(functions.tidyRelease, "tidyRelease");
    library.resolve(functions.tidySetInCharEncoding, "tidySetInCharEncoding");
    library.resolve(functions.tidySetReportFilter, "tidySetReportFilter");
    return library.usable() ? &functions : nullptr;
}

} // namespace

const TidyLibrary* LoadTidyLibrary()
{
    static const TidyLibrary* loaded = openTidyLibrary();
    return loaded;
}
