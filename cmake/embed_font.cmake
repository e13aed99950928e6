# Writes the bytes of INPUT, the label font's bake, as render::EmbeddedBakedFont() into OUTPUT (run
# with cmake -P).
file(READ ${INPUT} hex HEX)
string(LENGTH "${hex}" hexLength)
math(EXPR byteCount "${hexLength} / 2")
# Sixteen bytes a line keeps the generated file workable in an editor.
string(REPEAT "[0-9a-f]" 32 sixteenBytes)
string(REGEX REPLACE "(${sixteenBytes})" "\\1\n" hex "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUTPUT} "// Generated from ${INPUT}; do not edit.
#include \"render/baked_font.h\"

namespace render {
namespace {
const std::uint8_t kBakeBytes[${byteCount}] = {
${bytes}};
}  // namespace

std::span<const std::uint8_t> EmbeddedBakedFont() { return kBakeBytes; }

}  // namespace render
")
