# Writes a C++ source whose function returns a file's bytes, so that a
# file of the repository is built into a library and an edit of it
# rebuilds the library.
# Run as: cmake -DINPUT=file -DOUTPUT=source.cpp -DHEADER=folder/Name.h -DFUNCTION=Name -P EmbedText.cmake
file(READ "${INPUT}" hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
# A line of source for every 16 bytes, for a readable generated file.
string(REGEX REPLACE "(('[^']+',){16})" "\\1\n    " bytes "${bytes}")
get_filename_component(name "${INPUT}" NAME)
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${name} at build time; edit that file, not this one.
#include \"${HEADER}\"

namespace {

// The file's bytes and a NUL, so that an empty file is an array too.
constexpr char Bytes[] = {
    ${bytes}'\\0'};

}  // namespace

std::string_view ${FUNCTION}() { return {Bytes, sizeof Bytes - 1}; }
")
# Only a change of the text touches the source, so that nothing else is rebuilt.
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
