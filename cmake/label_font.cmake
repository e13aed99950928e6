# The label font travels inside the binary, so a picture never depends on what fonts a machine has.
# Only the characters that labels can draw go in (printable ASCII, the font atlas's set; anything
# else draws as '?'), cut from Debian's font at build time: about 11 KB instead of 700.
#
#   oilsite_embed_label_font(TARGET)                      render::EmbeddedFont() for TARGET
#   oilsite_label_font_subset(OUTPUT UNICODES)            another cut of the same font, for tests
find_file(OILSITE_FONT DejaVuSans-Bold.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH)
# Debian's own python, which python3-fonttools extends, whatever python a PATH puts first.
find_program(OILSITE_PYTHON python3 PATHS /usr/bin REQUIRED NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)

# Outlines, metrics and kerning stay as they are; hinting goes, as the atlas's rasteriser ignores it.
function(oilsite_label_font_subset output unicodes)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${OILSITE_PYTHON} -m fontTools.subset ${OILSITE_FONT} --unicodes=${unicodes} --no-hinting
            --output-file=${output}
    DEPENDS ${OILSITE_FONT}
    COMMENT "Cutting the label font down to ${unicodes}"
    VERBATIM)
endfunction()

function(oilsite_embed_label_font target)
  set(subset ${CMAKE_CURRENT_BINARY_DIR}/label_font.ttf)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/embedded_font_data.cpp)
  oilsite_label_font_subset(${subset} U+0020-007E)
  set(script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/embed_font.cmake)
  add_custom_command(
    OUTPUT ${source}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${subset} -DOUTPUT=${source} -P ${script}
    DEPENDS ${subset} ${script}
    COMMENT "Embedding the label font"
    VERBATIM)
  target_sources(${target} PRIVATE ${source})
endfunction()
