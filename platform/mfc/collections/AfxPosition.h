#pragma once
// An iteration position of the framework's collections; null ends it.
struct __POSITION;
using POSITION = __POSITION*;
