# Writes a C++ header holding SQL files as string constants, so the schema
# travels inside the binaries that create or open plant databases.
#
#   cmake -DOUTPUT=<header> -DINPUTS=<file>|<file>|... -P EmbedSql.cmake
#
# Each file becomes plantdb::sql::<file name without extension>.

string(REPLACE "|" ";" inputs "${INPUTS}")
set(text "// Generated from the plant database's .sql files; do not edit.\n")
string(APPEND text "#pragma once\n\nnamespace plantdb::sql {\n")
foreach(input ${inputs})
  get_filename_component(name ${input} NAME_WE)
  file(READ ${input} content)
  string(FIND "${content}" ")plantdb_sql\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${input} holds the raw-string delimiter")
  endif()
  string(APPEND text "\ninline constexpr char ${name}[] = R\"plantdb_sql(${content})plantdb_sql\";\n")
endforeach()
string(APPEND text "\n}  // namespace plantdb::sql\n")

file(WRITE ${OUTPUT} "${text}")
