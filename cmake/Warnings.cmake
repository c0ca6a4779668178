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
    # GCC 12's -O3 -Wrestrict misfires on plain std::string building (GCC bug 105329): in a
    # Release build it stays a warning, so any new string concatenation cannot break a user's
    # build; the -O2 presets we develop with still treat it as an error.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-Wno-error=restrict>)
    endif()
  endif()
endfunction()
