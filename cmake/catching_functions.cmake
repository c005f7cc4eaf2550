# Writes the list of functions a web program may catch exceptions in, for
# emscripten's -sEXCEPTION_CATCHING_ALLOWED=@OUTPUT: the linker names of the
# functions NAMES gives as they read in C++, looked up in the LIBRARIES.
# Fails when one is not defined there, so that a renamed or re-declared
# function never loses its catch unnoticed.
#   cmake -DNM=llvm-nm -DLIBRARIES=a.a;b.a -DNAMES=ns::f(;... -DOUTPUT=file -P catching_functions.cmake
# A name is the start of the demangled signature up to its "(".
set(linker_names "\"main\"")
set(mangled "")
set(readable "")
foreach(library IN LISTS LIBRARIES)
  execute_process(COMMAND ${NM} --defined-only --format=just-symbols ${library}
                  OUTPUT_VARIABLE plain RESULT_VARIABLE failed ERROR_QUIET)
  if(failed)
    message(FATAL_ERROR "cannot read the symbols of ${library}")
  endif()
  execute_process(COMMAND ${NM} --defined-only --format=just-symbols --demangle ${library}
                  OUTPUT_VARIABLE demangled ERROR_QUIET)
  string(REPLACE ";" "\\;" plain "${plain}")
  string(REPLACE ";" "\\;" demangled "${demangled}")
  string(REPLACE "\n" ";" plain "${plain}")
  string(REPLACE "\n" ";" demangled "${demangled}")
  list(APPEND mangled ${plain})
  list(APPEND readable ${demangled})
endforeach()
list(LENGTH mangled count)
foreach(name IN LISTS NAMES)
  set(found "")
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(index RANGE ${last})
      list(GET readable ${index} symbol)
      string(FIND "${symbol}" "${name}" at)
      if(at EQUAL 0)
        list(GET mangled ${index} found)
        break()
      endif()
    endforeach()
  endif()
  if(found STREQUAL "")
    message(FATAL_ERROR "a function that catches exceptions is not defined: ${name}")
  endif()
  string(APPEND linker_names ",\"${found}\"")
endforeach()
file(WRITE ${OUTPUT} "[${linker_names}]\n")
