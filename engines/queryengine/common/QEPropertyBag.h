#pragma once
// A collection of properties alone, found by their names: the bag of a
// property's own properties.
#include "engines/queryengine/common/QEItemCollection.h"

class QEPropertyBag final : public QEItemCollection {
public:
    // Null when memory runs out.
    static QEPropertyBag* create();

private:
    QEPropertyBag() = default;
    ~QEPropertyBag() override = default;
    std::u16string nameOf(IDispatch* item) const override;
};
