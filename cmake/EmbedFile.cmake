# Writes a C++ source that holds a file's bytes, for data the program carries inside itself.
#   cmake -DINPUT=<file> -DOUTPUT=<source.cpp> -DSYMBOL=<name> -DHEADER=<include> -P EmbedFile.cmake
# The source defines `const unsigned char <name>[]` and `const unsigned int <name>Size` in
# namespace tessera, as declared by HEADER.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
get_filename_component(name "${INPUT}" NAME)
file(WRITE "${OUTPUT}.tmp"
"// Written by the build from ${name}; do not edit.
#include \"${HEADER}\"

namespace tessera {

const unsigned char ${SYMBOL}[] = {
    ${bytes}
};
const unsigned int ${SYMBOL}Size = ${size};

}  // namespace tessera
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
