# Project code is held to -Wall -Wextra -Werror; third-party code is not.
# GCC 12 reports -Wrestrict inside libstdc++'s own string concatenation at -O2
# and above (a false positive of that release), so that one check is off.
function(zelvato_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror
    $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
endfunction()
