// The option properties of engine tables, copied from one table to another.
#include "database/interface/DBDataInterface.h"

#include "database/engine/QETexts.h"
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQETable.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

// Copies the option items of one engine table into another through their two option collections; a
// failed call ends the work and comes back as a report status. If either table is null, it is
// refused before anything is touched.
uint32_t DBDataInterface::copyTableOptions(IQETable* source, IQETable* target, bool clearFirst)
{
    if (!source || !target)
        return ReportError(Status::NotSupported);
    ComPtr<IQECollection> from;
    ComPtr<IQECollection> to;
    HRESULT result = source->getOptionProperties(from.out());
    if (SUCCEEDED(result))
        result = target->getOptionProperties(to.out());
    if (SUCCEEDED(result) && clearFirst)
        result = to->clear();
    LONG count = 0;
    if (SUCCEEDED(result))
        result = from->getCount(&count);
    // The loop condition carries a failure out. Items added before it stay in the target, since
    // nothing here undoes them or an earlier clear.
    for (LONG index = 0; SUCCEEDED(result) && index < count; ++index) {
        ComPtr<IDispatch> item;
        result = from->getItem(IndexKey(index), item.out());
        if (SUCCEEDED(result))
            result = to->add(item.get());
    }
    if (FAILED(result))
        return ReportComError(StatusFromOleResult(result));
    return Status::Ok;
}
