# Turns a string file into a C++ table: cmake -DINPUT=... -DOUTPUT=... -DFUNCTION=... -P
# Lines: `id "text"` with the text written as a C string literal; `#` starts a comment.
# Ids must rise strictly, so lookups can search the table.
#
# The texts are the members of one structure, each an array of its text and
# zero, so that the table names them by offset (the compiler's offsetof)
# and holds no pointer for a loader to relocate.
file(STRINGS "${INPUT}" lines ENCODING UTF-8)
set(members "")
set(texts "")
set(entries "")
set(previous -1)
set(first "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[ \t]*(#.*)?$")
    continue()
  endif()
  if(NOT line MATCHES "^([0-9]+)[ \t]+(\".*\")[ \t]*$")
    message(FATAL_ERROR "${INPUT}: not a string line: ${line}")
  endif()
  set(id ${CMAKE_MATCH_1})
  set(text ${CMAKE_MATCH_2})
  if(NOT id GREATER previous)
    message(FATAL_ERROR "${INPUT}: id ${id} does not follow ${previous}")
  endif()
  if(id GREATER 65535)
    message(FATAL_ERROR "${INPUT}: id ${id} is above 65535")
  endif()
  set(previous ${id})
  if(first STREQUAL "")
    set(first ${id})
  endif()
  string(APPEND members "    char16_t s${id}[sizeof(u${text}) / sizeof(char16_t)];\n")
  string(APPEND texts "    u${text},\n")
  string(APPEND entries "    {${id}, offsetof(Texts, s${id}) / sizeof(char16_t)},\n")
endforeach()
# The pool begins with the first member (a pointer to it is a constant).
if(first STREQUAL "")
  set(pool nullptr)
else()
  set(pool texts.s${first})
endif()
set(content "// Generated from ${INPUT}; edit that file instead.
#include \"platform/kernel/Module.h\"

#include <cstddef>

namespace {
// Every text of the table, member s<id> for string <id>.
struct Texts {
${members}};
constexpr Texts texts = {
${texts}};
const StringResource strings[] = {
${entries}};
const ResourceTable table = {strings, sizeof(strings) / sizeof(strings[0]), ${pool}};
} // namespace

${FUNCTION_DECLARATION}
{
    return &table;
}
")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
  if(old STREQUAL content)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${content}")
