# embed_file(<input> <output header> <symbol>): writes a header holding the bytes of <input> as
# `inline constexpr unsigned char <symbol>[]`, regenerated when <input> changes.
function(embed_file input output symbol)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${input})
  file(READ ${input} hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n  " bytes "${bytes}")
  file(WRITE ${output}.tmp "// Generated from ${input} by cmake/EmbedFile.cmake: do not edit.\n#pragma once\n\ninline constexpr unsigned char ${symbol}[] = {\n  ${bytes}\n};\n")
  file(COPY_FILE ${output}.tmp ${output} ONLY_IF_DIFFERENT)
  file(REMOVE ${output}.tmp)
endfunction()
