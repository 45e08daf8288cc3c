#pragma once
// The new-object option "InsertGroupName": whether a new group gets a field
// showing its name in its header. Until the designer keeps its own options
// it is read from the DWORD value of that name under the user's
// "NewObject" key of the product; off when the value is missing.
bool IsInsertGroupNameOptionOn();
