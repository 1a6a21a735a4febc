# The screen pictures and the screen map, built from their text sources into the machine
# folder: schermi/*.bld for every picture, lumo.asc from the machine's map layer.
# The help pages in English beside them (lumohlpN.en), shown when the user's language is
# English.
set(lumo_picture_names lumo lumomem lumohlp1 lumohlp2 lumohlp3 lumohlp4 lumohlp5 lumohlp6
    lumohlp7 lumohlp1.en lumohlp2.en lumohlp3.en lumohlp4.en lumohlp5.en lumohlp6.en lumohlp7.en)
set(lumo_picture_outputs)
foreach(name ${lumo_picture_names})
  set(source ${CMAKE_CURRENT_LIST_DIR}/pictures/${name}.pic)
  set(picture ${LUMO_MACHINE_DIR}/schermi/${name}.bld)
  set(outputs ${picture})
  set(arguments ${source} ${picture})
  if(name STREQUAL "lumo")
    list(APPEND outputs ${LUMO_MACHINE_DIR}/lumo.asc)
    list(APPEND arguments ${LUMO_MACHINE_DIR}/lumo.asc)
  endif()
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${LUMO_MACHINE_DIR}/schermi
    COMMAND mkpictures ${arguments}
    DEPENDS mkpictures ${source}
    COMMENT "Building picture ${name}"
    VERBATIM)
  list(APPEND lumo_picture_outputs ${outputs})
  lumo_template_file(schermi/${name}.bld ${picture} lumo_pictures)
endforeach()
add_custom_target(lumo_pictures ALL DEPENDS ${lumo_picture_outputs})
lumo_template_file(lumo.asc ${LUMO_MACHINE_DIR}/lumo.asc lumo_pictures)
