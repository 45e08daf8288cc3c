#pragma once
// What the explorer's lists hold: an explorer item or a property line. The
// three queries tell them apart and whether a line may be edited.
#include "foundation/object/CSObject.h"

class DbItemBase : public CSObject {
public:
    virtual bool isDbItem() const = 0;
    virtual bool isPropertyItem() const = 0;
    virtual bool isReadOnly() const = 0;

protected:
    DbItemBase() = default;
};
