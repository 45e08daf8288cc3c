#pragma once
// Expands tag-length-value items whose values are imploded streams, one item
// into memory or a run of items into a file, through the implode library.
// Each answers false when the library cannot be loaded, a buffer cannot be
// had ("Memory full." then is the current error), the item is not there or
// its stream is damaged, the output passes its room or the ImplodeLimits, or
// the file fails.
#include <cstdint>

class CSFileBase;
class CSStatusSink;
class TLVDescriptor;

// Expands the next item, which must carry `tag` (another item is not
// consumed), into `destination`: on entry `length` is its capacity, on
// success the bytes produced.
bool ExplodeItemToMemory(TLVDescriptor& descriptor, uint16_t tag, uint8_t* destination, uint32_t& length);

// Expands consecutive items of `tag` and appends their bytes to
// `destination`, until an item of another tag, the end of the data or an
// empty item: true when at least one item was expanded or an empty item
// ended the run. The sink (or null) receives the running count of item
// bytes read with `progressContext`, at most every 500 ms; `resetCounter`
// starts that count afresh.
bool ExplodeItemsToFile(TLVDescriptor& descriptor, uint16_t tag, CSFileBase& destination, CSStatusSink* statusSink,
    uint32_t progressContext, bool resetCounter);
