# Every file of the test and fuzz builds parses the same heavy headers (the standard library, glm,
# fmt and, in the tests, googletest); compiling them once takes a large share off ./test. The
# release, play and browser builds go without, so a file that forgets an include still fails there.
set(oilsite_common_headers <algorithm> <array> <cmath> <cstdint> <functional> <memory> <optional> <string>
    <string_view> <vector> <glm/glm.hpp> <glm/gtc/matrix_transform.hpp> <glm/gtc/quaternion.hpp> <fmt/format.h>)

# The common headers and those given, compiled for target.
function(oilsite_precompile target)
  if(OILSITE_TESTS OR OILSITE_FUZZ)
    target_precompile_headers(${target} PRIVATE ${oilsite_common_headers} ${ARGN})
    target_compile_options(${target} PRIVATE -Winvalid-pch)  # a compiled header the compiler skips is an error
  endif()
endfunction()

# target takes the headers compiled for another target: a library of a few files would spend more on
# compiling its own than they save it. The flags of both differ only in defines and include folders,
# which the compiled headers do not read.
function(oilsite_precompiled_from target from)
  if(OILSITE_TESTS OR OILSITE_FUZZ)
    target_precompile_headers(${target} REUSE_FROM ${from})
    target_compile_options(${target} PRIVATE -Winvalid-pch)
  endif()
endfunction()
