# Project code is held to -Wall -Wextra -Werror; third-party code is not.
function(zelvato_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()
