# Shared compile settings and the helper every module uses to declare its library.

add_library(wakeflip_options INTERFACE)
target_compile_options(wakeflip_options INTERFACE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
target_include_directories(wakeflip_options INTERFACE ${PROJECT_SOURCE_DIR})
if(WAKEFLIP_SANITIZE)
  target_compile_options(wakeflip_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                         -fno-sanitize-recover=undefined)
  target_link_options(wakeflip_options INTERFACE -fsanitize=address,undefined)
endif()

# Every module library, so tests and executables can link "everything there is".
set_property(GLOBAL PROPERTY WAKEFLIP_MODULES "")

# wakeflip_module(NAME DEPENDS dep...)
# Builds every .cpp below the calling folder into a static library NAME.
function(wakeflip_module name)
  cmake_parse_arguments(ARG "" "" "DEPENDS;PRIVATE_DEPENDS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_link_libraries(${name} PUBLIC wakeflip_options ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE_DEPENDS})
  else()
    # A folder whose code has not arrived yet still offers its target to the folders above it.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE wakeflip_options ${ARG_DEPENDS})
  endif()
  set_property(GLOBAL APPEND PROPERTY WAKEFLIP_MODULES ${name})
endfunction()
