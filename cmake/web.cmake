# The web edition: the programs compiled with emscripten, over the page's
# terminal, into a folder of static files (site/ in the build tree).

# Debian's emscripten runs node tools that live in Debian's node folder.
set(SUITE_NODE_PATH "/usr/share/nodejs" CACHE PATH "Folder of the node modules emscripten's tools need")
set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${SUITE_NODE_PATH})
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${SUITE_NODE_PATH})

# The programs end by throwing; emscripten's JavaScript-based exceptions are
# the kind that works together with Asyncify.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# A page's module is downloaded at every first visit: compiled for size
# (after the build type's -O3, so that it wins) and optimised across the
# whole program at the link, about a fifth smaller gzipped than -O3 alone.
# What the programs compute per key or per day is far below a frame either way.
add_compile_options(-Oz -flto)
add_link_options(-flto)
# Nothing of the code asks a type at run time (no dynamic_cast, no typeid):
# without RTTI the classes carry no type descriptors, and the exceptions
# still get theirs, which catching needs. With the code's classes hidden
# from outside the module, the link knows every override of a virtual
# function and calls one that has a single override directly, which Asyncify
# then no longer takes for a possible wait.
add_compile_options(-fno-rtti -fvisibility=hidden -fwhole-program-vtables)
add_link_options(-fwhole-program-vtables)

# The browser tests also run on a build with emscripten's runtime checks
# (.ci/web): a call into an import the glue lacks, or an unwind for a wait
# through a function that Asyncify left as it was, then stops the program
# with a message instead of going on wrongly.
option(SUITE_WEB_ASSERTIONS "Build the web edition with emscripten's runtime checks (-sASSERTIONS=1)" OFF)
if(SUITE_WEB_ASSERTIONS)
  add_link_options(-sASSERTIONS=1)
endif()

# Tests run under node. Its fetch would make emscripten's loader fetch the
# .wasm by URL, which node cannot.
find_program(SUITE_NODE node REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${SUITE_NODE};--no-experimental-fetch)

set(SUITE_WEB_SITE ${CMAKE_BINARY_DIR}/site)
# Each program's glue (NAME.js) and module (NAME.wasm) as linked; the site
# gets them under names that carry their digest (web/CMakeLists.txt).
set(SUITE_WEB_PROGRAMS ${CMAKE_BINARY_DIR}/programs)
# binaryen's optimiser, which emscripten itself runs (Debian's binaryen).
find_program(SUITE_WASM_OPT wasm-opt REQUIRED)

# The site's scripts, style and page are sent minified: about a third of
# what a first visit downloads, gzipped. terser is Debian's node-terser.
set(SUITE_MINIFIER ${PROJECT_SOURCE_DIR}/tools/web/minify.js)
set(SUITE_MINIFY ${CMAKE_COMMAND} -E env NODE_PATH=${SUITE_NODE_PATH} ${SUITE_NODE} ${SUITE_MINIFIER})
execute_process(COMMAND ${CMAKE_COMMAND} -E env NODE_PATH=${SUITE_NODE_PATH} ${SUITE_NODE} -e "require('terser')"
                RESULT_VARIABLE suite_terser_missing OUTPUT_QUIET ERROR_QUIET)
if(suite_terser_missing)
  message(FATAL_ERROR "terser is needed to minify the site (apt-get install node-terser)")
endif()

# A program of the web edition: one module that the page creates afresh for
# every run, by the factory function `factory`. A wait for a key unwinds to
# the browser through Asyncify; its stack takes a wide margin over the 1 KiB
# the programs were seen to need. The page reaches the module through the
# exports of the page's terminal (web_terminal.cpp), with their strings in
# memory from malloc: the C stack belongs to the program waiting for a key.
#
# For size: the programs open no files (-sFILESYSTEM=0 drops emscripten's
# file system, two thirds of the JavaScript; no_files.js makes every file
# call fail as for a missing file), emmalloc is smaller than the
# default allocator, -Oz has the WebAssembly optimised for size (the code
# itself is compiled as the build type says), the module reads only the
# settings the page gives it, and its strings are decoded by the browser's
# TextDecoder alone (-sTEXTDECODER=2: every browser that runs WebAssembly
# has it).
#
# Asyncify instruments every function that might be on the stack when a
# wait for a key yields: every function that calls one that waits, makes an
# indirect call or calls through an invoke_ function (a call that may throw,
# in the functions that catch). The functions below make indirect calls that
# never reach a wait, so they are left as they are: the screen's bell, its
# present, its file probe and its report of a refused answer go to the page's
# terminal, whose versions return at once (SUITE_NEVER_WAITS_PROGRAM, functions of the programs' code),
# and the C++ runtime's allocation failure, type checks and terminate wait
# for nothing (SUITE_NEVER_WAITS_RUNTIME). The build checks them against the
# code before each program's link (tools/web/never_waits.py): a function of
# the programs on the list that can reach a wait, a name that matches none,
# or a handler installed for the runtime's functions to call fails the build.
# With whole-program vtables the link may inline some of them (the file probe
# and the refusal report are): emscripten then warns that their names match
# no function, and they stay listed for a build whose link keeps them.
set(SUITE_NEVER_WAITS_PROGRAM
  "console::TextScreen::beep*" "console::TextScreen::present*" "console::TextScreen::programFiles*"
  "console::TextScreen::reportRefusal*")
set(SUITE_NEVER_WAITS_RUNTIME "operator new*" __dynamic_cast "__cxxabiv1::*" __cxa_can_catch "std::terminate*")
list(JOIN SUITE_NEVER_WAITS_PROGRAM "','" suite_never_waits)
list(JOIN SUITE_NEVER_WAITS_RUNTIME "','" suite_never_waits_runtime)
string(APPEND suite_never_waits "','${suite_never_waits_runtime}")
set(SUITE_NEVER_WAITS_CHECK ${PROJECT_SOURCE_DIR}/tools/web/never_waits.py)

# Every exception ends a program, in the few functions that catch it, report
# and end. Only they catch on the web: elsewhere a call is a plain call, not
# one through JavaScript that could throw (emscripten's exceptions pass every
# such call through an invoke_ function, which Asyncify must then take as a
# possible wait too). An exception skips the destructors of the functions it
# passes through; nothing is lost by it, since the page starts a new module
# for every run, as long as no destructor does more than free memory, which
# the build checks before each link (tools/web/destructors.py). The build
# finds the functions that catch in the program's bitcode
# (tools/web/catching_functions.py), so a new catch is never dropped.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(SUITE_LLVM_AR NAMES llvm-ar-14 llvm-ar REQUIRED)
find_program(SUITE_LLVM_DIS NAMES llvm-dis-14 llvm-dis REQUIRED)
find_program(SUITE_LLVM_CXXFILT NAMES llvm-cxxfilt-14 llvm-cxxfilt c++filt REQUIRED)
set(SUITE_CATCHING_FUNCTIONS ${PROJECT_SOURCE_DIR}/tools/web/catching_functions.py)
set(SUITE_DESTRUCTORS_CHECK ${PROJECT_SOURCE_DIR}/tools/web/destructors.py)
# The programs' code, whose destructors the check reads: its namespaces, and
# the folders of its headers.
set(SUITE_CODE_NAMESPACES console:: core:: dialogs:: monthchart:: singleday:: terminals::)
set(SUITE_CODE_FOLDERS core console dialogs monthchart singleday terminals/web)
list(TRANSFORM SUITE_CODE_FOLDERS PREPEND ${PROJECT_SOURCE_DIR}/)

function(suite_web_program target factory library)
  # SUITE_WEB_FACTORY: for the build steps that run the module (web/).
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SUITE_WEB_PROGRAMS}
                        SUITE_WEB_FACTORY ${factory})
  set(catching ${CMAKE_CURRENT_BINARY_DIR}/${target}_catching.txt)
  set(code "$<TARGET_OBJECTS:${target}>" $<TARGET_FILE:${library}> $<TARGET_FILE:console>
      $<TARGET_FILE:terminals_web> $<TARGET_FILE:browser_keys>)
  add_custom_command(TARGET ${target} PRE_LINK
    COMMAND ${Python3_EXECUTABLE} ${SUITE_CATCHING_FUNCTIONS} --ar ${SUITE_LLVM_AR} --dis ${SUITE_LLVM_DIS}
            ${catching} ${code}
    COMMAND ${Python3_EXECUTABLE} ${SUITE_NEVER_WAITS_CHECK} --ar ${SUITE_LLVM_AR} --dis ${SUITE_LLVM_DIS}
            --demangle ${SUITE_LLVM_CXXFILT} --output ${CMAKE_CURRENT_BINARY_DIR}/${target}_never_waits.txt
            --program ${SUITE_NEVER_WAITS_PROGRAM} --runtime ${SUITE_NEVER_WAITS_RUNTIME} -- ${code}
    COMMAND ${Python3_EXECUTABLE} ${SUITE_DESTRUCTORS_CHECK} --ar ${SUITE_LLVM_AR} --dis ${SUITE_LLVM_DIS}
            --demangle ${SUITE_LLVM_CXXFILT} --output ${CMAKE_CURRENT_BINARY_DIR}/${target}_destructors.txt
            --code ${SUITE_CODE_NAMESPACES} --headers ${SUITE_CODE_FOLDERS} -- ${code}
    COMMAND_EXPAND_LISTS
    VERBATIM)
  target_link_options(${target} PRIVATE "-sEXCEPTION_CATCHING_ALLOWED=@${catching}"
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 "-sASYNCIFY_REMOVE=['${suite_never_waits}']"
    -sMODULARIZE=1 -sEXPORT_NAME=${factory}
    -sENVIRONMENT=web -sINITIAL_MEMORY=4194304 -sTOTAL_STACK=1048576
    "-sEXPORTED_FUNCTIONS=_main,_malloc,_free,_suite_key_event,_suite_text_key"
    "-sEXPORTED_RUNTIME_METHODS=stringToUTF8"
    "-sINCOMING_MODULE_JS_API=onRuntimeInitialized,onAbort,instantiateWasm"
    -Oz -sFILESYSTEM=0 -sTEXTDECODER=2 "--js-library=${PROJECT_SOURCE_DIR}/terminals/web/no_files.js"
    -sMALLOC=emmalloc -sDYNAMIC_EXECUTION=0)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/terminals/web/no_files.js
               ${SUITE_CATCHING_FUNCTIONS} ${SUITE_NEVER_WAITS_CHECK} ${SUITE_DESTRUCTORS_CHECK} ${SUITE_MINIFIER})
  # emscripten's own minifying keeps the glue's names; terser shortens them.
  # emscripten optimises the module before Asyncify instruments it: a second
  # round after it takes another 200 bytes of the instrumented code.
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${SUITE_MINIFY} ${SUITE_WEB_PROGRAMS}/${target}.js ${SUITE_WEB_PROGRAMS}/${target}.js
    COMMAND ${SUITE_WASM_OPT} -Oz --converge --mvp-features ${SUITE_WEB_PROGRAMS}/${target}.wasm
            -o ${SUITE_WEB_PROGRAMS}/${target}.wasm
    COMMENT "Minifying ${target}.js, optimising ${target}.wasm again"
    VERBATIM)
endfunction()

# GoogleTest, built from source for the tests under node: no threads in this
# WebAssembly, nothing of it installed.
set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
