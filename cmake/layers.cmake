# The layers of the suite, held by the build.
#
# Every target exports only its own folder. The folder is reached through a
# link of its own in the build tree (include/<target>/<folder>), never through
# the project root, so a file that includes a layer its target does not link
# fails to compile. Includes are written from the root all the same:
# "console/text_screen.hpp", "terminals/curses/curses_terminal.hpp".
# tools/layers/check_layers.py checks the direction of every include besides.

# The compiler settings of every target of the suite: warnings, and the
# sanitizers when asked for. Linked by core and console, which every other
# target builds on; libraries built from other projects' sources (GoogleTest
# in the web edition) do not get them.
add_library(suite_flags INTERFACE)
target_compile_options(suite_flags INTERFACE -Wall -Wextra -Wpedantic $<$<BOOL:${SUITE_WERROR}>:-Werror>)
if(SUITE_SANITIZE)
  target_compile_options(suite_flags INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
  target_link_options(suite_flags INTERFACE -fsanitize=address,undefined)
endif()

# Makes `folder` (relative to the project root) includable for `target` and
# whatever links it, and for nothing else.
function(suite_export_headers target folder)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT EXISTS ${root}/${folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# A program of the suite: its code as the library `library` (so the tests can
# run it headless) and, as `name`, the executable that runs it in the
# terminal of this build: the real terminal natively, the console window on
# Windows, the page's terminal with emscripten. The program's folder names
# the program in program.cpp, which only the executable links.
function(suite_program name library)
  set(program_file ${CMAKE_CURRENT_SOURCE_DIR}/program.cpp)
  if(EMSCRIPTEN)
    add_executable(${name} ${PROJECT_SOURCE_DIR}/terminals/web/main.cpp ${program_file})
    target_link_libraries(${name} PRIVATE ${library} terminals_web build_settings)
    string(SUBSTRING ${name} 0 1 first)
    string(SUBSTRING ${name} 1 -1 rest)
    string(TOUPPER ${first} first)
    suite_web_program(${name} create${first}${rest} ${library})
    return()
  endif()
  if(WIN32)
    add_executable(${name} ${PROJECT_SOURCE_DIR}/terminals/windows/main.cpp ${program_file})
    target_link_libraries(${name} PRIVATE ${library} terminals_windows command_line build_settings)
    install(TARGETS ${name} RUNTIME DESTINATION .)
    return()
  endif()
  add_executable(${name} ${PROJECT_SOURCE_DIR}/terminals/curses/main.cpp ${program_file})
  target_link_libraries(${name} PRIVATE ${library} terminals_curses command_line build_settings)
  install(TARGETS ${name} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endfunction()
