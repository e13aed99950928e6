# The label font travels inside the binary as a bake of distance-field glyphs, so a picture never
# depends on what fonts a machine has and starting the game costs no rasterising. Only the
# characters that labels can draw are baked (printable ASCII; anything else draws as '?'), from a cut
# of Debian's font made at build time.
#
#   oilsite_label_font_subset(OUTPUT UNICODES)   a cut of the font holding UNICODES (U+0020-007E)
#   oilsite_embed_label_font(TARGET BAKER)       render::EmbeddedBakedFont() in TARGET, baked by the
#                                                executable target BAKER (font_baker/bake_font_main.cpp)
find_file(OILSITE_FONT DejaVuSans-Bold.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED NO_DEFAULT_PATH
          NO_CMAKE_FIND_ROOT_PATH)
# Debian's own python, which python3-fonttools extends, whatever python a PATH puts first.
find_program(OILSITE_PYTHON python3 PATHS /usr/bin REQUIRED NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
set(OILSITE_LABEL_CHARACTERS U+0020-007E)

# Outlines, metrics and kerning stay as they are; hinting goes, as the rasteriser ignores it.
function(oilsite_label_font_subset output unicodes)
  add_custom_command(
    OUTPUT ${output}
    COMMAND ${OILSITE_PYTHON} -m fontTools.subset ${OILSITE_FONT} --unicodes=${unicodes} --no-hinting
            --output-file=${output}
    DEPENDS ${OILSITE_FONT}
    COMMENT "Cutting the label font down to ${unicodes}"
    VERBATIM)
endfunction()

# A baker built for the browser runs under node, the toolchain's emulator.
function(oilsite_embed_label_font target baker)
  set(subset ${CMAKE_CURRENT_BINARY_DIR}/label_font.ttf)
  set(bake ${CMAKE_CURRENT_BINARY_DIR}/label_font.bake)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/embedded_font_data.cpp)
  set(script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/embed_font.cmake)
  oilsite_label_font_subset(${subset} ${OILSITE_LABEL_CHARACTERS})
  add_custom_command(
    OUTPUT ${bake}
    COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${baker}> ${subset} ${bake}
    DEPENDS ${subset} ${baker}
    COMMENT "Baking the label font"
    VERBATIM)
  add_custom_command(
    OUTPUT ${source}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${bake} -DOUTPUT=${source} -P ${script}
    DEPENDS ${bake} ${script}
    COMMENT "Embedding the label font's bake"
    VERBATIM)
  target_sources(${target} PRIVATE ${source})
endfunction()
