/*
 * Binds the HTML Tidy functions at run time, so the program can start without the library.
 * LoadTidyLibrary owns the one table, and resolveTidyLibrary is the callback that fills its
 * pointers by name.
 */
#include "foundation/utilities/TidyLibrary.h"

#include "platform/kernel/SystemLibrary.h"

namespace {

// Each string must name the same function as its member, because calls use the member's type and
// the compiler cannot compare the two. A function added to TidyLibrary needs a line here too.
void resolveTidyLibrary(SystemLibrary& library, TidyLibrary& functions)
{
    library.resolve(functions.tidyAttrFirst, "tidyAttrFirst");
    library.resolve(functions.tidyAttrName, "tidyAttrName");
    library.resolve(functions.tidyAttrNext, "tidyAttrNext");
    library.resolve(functions.tidyAttrValue, "tidyAttrValue");
    library.resolve(functions.tidyBufFree, "tidyBufFree");
    library.resolve(functions.tidyBufInit, "tidyBufInit");
    library.resolve(functions.tidyCreate, "tidyCreate");
    library.resolve(functions.tidyGetChild, "tidyGetChild");
    library.resolve(functions.tidyGetNext, "tidyGetNext");
    library.resolve(functions.tidyGetRoot, "tidyGetRoot");
    library.resolve(functions.tidyInitSource, "tidyInitSource");
    library.resolve(functions.tidyNodeGetName, "tidyNodeGetName");
    library.resolve(functions.tidyNodeGetType, "tidyNodeGetType");
    library.resolve(functions.tidyNodeGetValue, "tidyNodeGetValue");
    library.resolve(functions.tidyOptSetBool, "tidyOptSetBool");
    library.resolve(functions.tidyOptSetInt, "tidyOptSetInt");
    library.resolve(functions.tidyParseSource, "tidyParseSource");
    library.resolve(functions.tidyRelease, "tidyRelease");
    library.resolve(functions.tidySetInCharEncoding, "tidySetInCharEncoding");
    library.resolve(functions.tidySetReportFilter, "tidySetReportFilter");
}

} // namespace

const TidyLibrary* LoadTidyLibrary()
{
    // Constructed on the first call, with concurrent first callers waiting for it; later calls
    // share the same table.
    static const SystemLibraryTable<TidyLibrary> table("libtidy.so.5deb1", resolveTidyLibrary);
    return table.functions();
}
