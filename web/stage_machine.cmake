# cmake -DLIST=<template list> -DTO=<folder> -P stage_machine.cmake
# The machine folder as the page ships it: every file of the native build's template list
# (one "path<TAB>source" line a file), and nothing a run of the calculator left anywhere.
file(REMOVE_RECURSE ${TO})
file(MAKE_DIRECTORY ${TO}/schede)
file(STRINGS ${LIST} entries)
foreach(entry ${entries})
  string(FIND "${entry}" "\t" tab)
  if(tab LESS 1)
    continue()
  endif()
  string(SUBSTRING "${entry}" 0 ${tab} path)
  math(EXPR from "${tab} + 1")
  string(SUBSTRING "${entry}" ${from} -1 source)
  get_filename_component(folder ${path} DIRECTORY)
  get_filename_component(name ${path} NAME)
  file(MAKE_DIRECTORY ${TO}/${folder})
  configure_file(${source} ${TO}/${folder}/${name} COPYONLY)
endforeach()
