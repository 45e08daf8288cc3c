#pragma once
// What a server dimension's selection holds, kept as a stored member
// selection: value 0 when it shows every member (the server shows them all
// when nothing is selected, too), else value 1 and one entry per member to
// add, its member path (the level names joined by two backslashes) and its
// action: 1 (expand) for a member all of whose children are selected, which
// then stand for themselves no more, else 0.
#include <cstdint>

class RDOlapDimensionSelection;
struct IUnknown;

// A new selection (reference count 1) named by the dimension's text 1;
// 31779 when the object is no dimension or its members or selection cannot
// be read, 14594 when memory runs out.
[[nodiscard]] uint32_t ReadOlapViewSelection(IUnknown* dimension, RDOlapDimensionSelection*& selection);
