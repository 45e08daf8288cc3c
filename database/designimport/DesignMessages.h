#pragma once
// The texts of the design import: string-table texts with numbered
// placeholders, formatted however long the paths and names in them are.
#include "foundation/strings/MessageFormatter.h"
#include "platform/mfc/core/CString.h"

#include <initializer_list>

namespace DesignMessages {

inline constexpr UINT Caption = 22702;
inline constexpr UINT CannotOpen = 22703;
inline constexpr UINT NotADataReport = 22704;
inline constexpr UINT NoDataEnvironment = 22705;
inline constexpr UINT MissingFile = 22706;
inline constexpr UINT NoDatabase = 22707;
inline constexpr UINT GraphicNotConverted = 22708;
inline constexpr UINT UnboundTextBox = 22709;
inline constexpr UINT InvalidField = 22710;
inline constexpr UINT FunctionUnbound = 22711;
inline constexpr UINT FunctionInvalid = 22712;
inline constexpr UINT FoundProblems = 22713;
inline constexpr UINT FinishedSuccessfully = 22714;
inline constexpr UINT NameOutsideFolder = 22715;
inline constexpr UINT NoDriver = 22716;
inline constexpr UINT NameRefused = 22717;
inline constexpr UINT CommandDeclined = 22718;
inline constexpr UINT CommandShown = 22719;

// The text `id` formatted with `arguments`; empty when the string is
// missing or the arguments do not fit it.
CString format(UINT id, std::initializer_list<MessageArgument> arguments = {});

} // namespace DesignMessages
