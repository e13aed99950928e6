# Every file of the test builds parses the same heavy headers (the standard library, glm, fmt and,
# in the tests, googletest); compiling them once per target takes a large share off ./test. The
# release, play and browser builds go without, so a file that forgets an include still fails there.
set(oilsite_common_headers <algorithm> <array> <cmath> <cstdint> <functional> <memory> <optional> <string>
    <string_view> <vector> <glm/glm.hpp> <glm/gtc/matrix_transform.hpp> <glm/gtc/quaternion.hpp> <fmt/format.h>)

function(oilsite_precompile target)
  if(OILSITE_TESTS)
    target_precompile_headers(${target} PRIVATE ${oilsite_common_headers} ${ARGN})
  endif()
endfunction()
