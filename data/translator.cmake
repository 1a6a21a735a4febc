# The translator's table and its two library texts, copied into the machine folder where
# lumobas runs.
foreach(translator_file lumo.tbl lumolib.001 lumolib.002)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/${translator_file}
                 ${LUMO_MACHINE_DIR}/${translator_file} COPYONLY)
  lumo_template_file(${translator_file} ${CMAKE_CURRENT_LIST_DIR}/${translator_file})
endforeach()
