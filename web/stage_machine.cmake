# cmake -DFROM=<machine folder> -DTO=<folder> -P stage_machine.cmake
# The machine folder as the page ships it: a fresh copy of everything but what runs of the
# programs leave there (print files, the screen save).
file(REMOVE_RECURSE ${TO})
file(MAKE_DIRECTORY ${TO}/schede)
file(GLOB_RECURSE files RELATIVE ${FROM} ${FROM}/*)
foreach(file ${files})
  if(file MATCHES "(^|/)(lumo\\.prn|lumodbg\\.prn|lumo\\.[$][$][$])$")
    continue()
  endif()
  get_filename_component(dir ${file} DIRECTORY)
  file(COPY ${FROM}/${file} DESTINATION ${TO}/${dir})
endforeach()
