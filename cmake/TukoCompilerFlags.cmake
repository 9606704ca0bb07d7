# Compiler settings for every target. g++ 12 and clang 14 (or newer) are supported; both build
# warning-free and must produce the same boards bit for bit, so both get the same
# floating-point settings.

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 12)
  message(FATAL_ERROR "TUKO needs g++ 12 or newer (found ${CMAKE_CXX_COMPILER_VERSION})")
elseif(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 14)
  message(FATAL_ERROR "TUKO needs clang 14 or newer (found ${CMAKE_CXX_COMPILER_VERSION})")
elseif(NOT CMAKE_CXX_COMPILER_ID MATCHES "^(GNU|Clang)$")
  message(WARNING "TUKO is built and tested with g++ and clang only; ${CMAKE_CXX_COMPILER_ID} may give other boards")
endif()

# Generation must be bit-exact on every machine: no contraction into fused multiply-adds (clang
# contracts by default), and none of the fast-math licences to reorder or drop rounding.
string(TOUPPER "${CMAKE_BUILD_TYPE}" tuko_build_type)
set(tuko_user_flags "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${tuko_build_type}}")
foreach(flag -ffast-math -Ofast -funsafe-math-optimizations -fassociative-math -freciprocal-math)
  string(FIND " ${tuko_user_flags} " " ${flag} " at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${flag} in the compiler flags would make levels differ between machines; remove it")
  endif()
endforeach()
add_compile_options(-ffp-contract=off)

add_compile_options(-Wall -Wextra -Wpedantic)
if(TUKO_WERROR)
  add_compile_options(-Werror)
endif()

if(TUKO_ASAN)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(TUKO_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
