#pragma once
// An in-memory property: the engines' property, secret values write-only.
#include "engines/queryengine/common/QEPropertyValue.h"

class MemoryProperty final : public QEPropertyValue {
public:
    static MemoryProperty* create() { return new MemoryProperty; }

private:
    MemoryProperty() = default;
    ~MemoryProperty() override = default;
};
