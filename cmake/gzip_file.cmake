# suite_gzip_file(TARGET SOURCE OUTPUT): OUTPUT is SOURCE compressed the way
# Debian wants installed manual pages and changelogs (gzip -9n: best
# compression, no name or time stamp, so the same source gives the same
# bytes), made by TARGET as part of the default build.
find_program(SUITE_GZIP gzip)

function(suite_gzip_file target source output)
  if(NOT SUITE_GZIP)
    message(FATAL_ERROR "gzip is needed to compress ${source}")
  endif()
  get_filename_component(output_dir ${output} DIRECTORY)
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${output_dir}
    COMMAND ${SUITE_GZIP} -9n -c ${source} > ${output}
    DEPENDS ${source}
    COMMENT "Compressing ${source}")
  add_custom_target(${target} ALL DEPENDS ${output})
endfunction()
