#pragma once
// The operator tree of a formula editor: the operators of the formula's
// syntax, or those of SQL for the SQL expression editor. The custom
// function editor's tree leaves out what a custom function cannot hold:
// global and shared scope, the loop option and the formula statement.
#include "designer/formula/VOpItemSourceBase.h"

class VOpItemSource : public VOpItemSourceBase {
    DECLARE_DYNAMIC(VOpItemSource)
public:
    static constexpr uint32_t IconBitmap = 16739;

    VOpItemSource(bool forCustomFunction, bool forSQL);

    [[nodiscard]] uint32_t buildItems() override;
    // Marks the list dirty when the syntax changes.
    void setSyntax(int32_t syntax);
    int32_t getSyntax() const { return m_syntax; }

private:
    uint16_t m_forCustomFunction;
    uint16_t m_forSQL;
    int32_t m_syntax = 0;
};
