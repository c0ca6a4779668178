# One warning set for every target of ours; system headers come in with -isystem and stay quiet.
function(lumen_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor
                                           -Woverloaded-virtual -Wimplicit-fallthrough)
  # clang spells some of these differently (-Wshadow=local); an unknown spelling is no error
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    target_compile_options(${target} PRIVATE -Wno-unknown-warning-option)
  endif()
  if(LUMEN_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
