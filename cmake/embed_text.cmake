# Writes a C++ source that holds a text file as one array of characters:
#   cmake -DINPUT=page.html -DOUTPUT=page.cpp -DNAME=serve_page_html -DNAMESPACE=panelhost -P embed_text.cmake
# The text goes into a raw string literal; a text that holds the literal's
# closing sequence is refused.
file(READ "${INPUT}" text)
set(delimiter "embedded_text")
string(FIND "${text}" ")${delimiter}\"" clash)
if(NOT clash EQUAL -1)
    message(FATAL_ERROR "${INPUT} holds )${delimiter}\" and cannot be embedded")
endif()
get_filename_component(input_name "${INPUT}" NAME)
file(WRITE "${OUTPUT}.tmp"
    "// Made by cmake/embed_text.cmake from ${input_name} at build time: edit that file, not this one.\n"
    "namespace ${NAMESPACE} {\n"
    "extern const char ${NAME}[];\n"
    "const char ${NAME}[] = R\"${delimiter}(${text})${delimiter}\";\n"
    "} // namespace ${NAMESPACE}\n")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
