#pragma once
// An in-memory collection, whose items are found by the name they answer: a
// property's, field's, parameter's or table's name, or a connection's
// server text.
#include "engines/queryengine/common/QEItemCollection.h"

class MemoryCollection final : public QEItemCollection {
public:
    static MemoryCollection* create() { return new MemoryCollection; }

private:
    MemoryCollection() = default;
    ~MemoryCollection() override = default;
    std::u16string nameOf(IDispatch* item) const override;
};

// The name an item of a collection answers, empty when it has none.
std::u16string NameOfItem(IDispatch* item);
