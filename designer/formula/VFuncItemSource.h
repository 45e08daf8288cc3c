#pragma once
// The function tree of the formula and custom function editors: the
// built-in functions of the formula's syntax; for a formatting formula the
// formatting functions and the constants of the formatted attribute's kind
// of value; for an ordinary formula the alert functions with the report's
// alerts; and the report's custom functions in folders by category. The
// custom function editor's tree has every constant table and leaves out
// what a custom function cannot call.
#include "designer/formula/VOpItemSourceBase.h"

#include <vector>

class RDFieldManagerInterface;

// The row and column names of the analysis grid that a formatting formula
// of a grid cell may name.
struct VFormatGridNames {
    std::vector<CString> rows;
    std::vector<CString> columns;
};

class VFuncItemSource : public VOpItemSourceBase {
    DECLARE_DYNAMIC(VFuncItemSource)
public:
    static constexpr uint32_t IconBitmap = 16738;
    // The grid names offered: all, the rows up to the grid index, the
    // columns up to the grid index.
    static constexpr int32_t AllGridNames = 0;
    static constexpr int32_t GridRowsOnly = 1;
    static constexpr int32_t GridColumnsOnly = 2;
    // Captions whose children are sorted when the tree itself is not.
    static constexpr uint32_t CustomFunctionsCaption = 18099;
    static constexpr uint32_t AlertNamesCaption = 25103;
    static constexpr uint32_t UserFunctionsCaption = 22503;

    explicit VFuncItemSource(bool forCustomFunction);

    [[nodiscard]] uint32_t buildItems() override;
    [[nodiscard]] uint32_t fillTree(CSTreeCtrl& tree, BOOL sort) override;

    // formatKind 0 is an ordinary formula, 1 to 36 the kind of value of the
    // formatted attribute. The grid and the field manager must outlive the
    // source; neither marks the list dirty.
    void setFormatContext(int32_t formatKind, bool allowCurrentFieldValue, const VFormatGridNames* grid,
                          int32_t gridMode, int32_t gridIndex);
    void setFieldManager(RDFieldManagerInterface* manager) { m_fieldManager = manager; }
    // Marks the list dirty when the syntax changes.
    void setSyntax(int32_t syntax);
    int32_t getSyntax() const { return m_syntax; }

private:
    [[nodiscard]] uint32_t addFormattingPart();
    [[nodiscard]] uint32_t addGridNames();
    [[nodiscard]] uint32_t addConstants(int32_t formatKind, uint16_t levelOffset);
    [[nodiscard]] uint32_t addFontNames(uint16_t level);
    [[nodiscard]] uint32_t addAlertPart();
    [[nodiscard]] uint32_t addUserFunctionPart();
    [[nodiscard]] uint32_t addCustomFunctionPart();

    uint16_t m_forCustomFunction;
    int32_t m_formatKind = 0;
    uint16_t m_allowCurrentFieldValue = 0;
    const VFormatGridNames* m_grid = nullptr;
    int32_t m_gridMode = AllGridNames;
    int32_t m_gridIndex = 0;
    int32_t m_syntax = 0;
    RDFieldManagerInterface* m_fieldManager = nullptr;
};
