# The example cards (schede/lumocard.901 and up) and the card index schede/index, built from
# their sources in data/cards into the machine folder with tools/mkcards.
file(GLOB lumo_card_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/cards/*.card)
set(lumo_card_outputs)
foreach(source ${lumo_card_sources})
  get_filename_component(number ${source} NAME_WE)
  set(card ${LUMO_MACHINE_DIR}/schede/lumocard.${number})
  add_custom_command(OUTPUT ${card}
    COMMAND mkcards card ${source} ${card}
    DEPENDS mkcards ${source}
    COMMENT "Building card ${number}"
    VERBATIM)
  list(APPEND lumo_card_outputs ${card})
endforeach()
set(lumo_card_index ${LUMO_MACHINE_DIR}/schede/index)
add_custom_command(OUTPUT ${lumo_card_index}
  COMMAND mkcards text ${CMAKE_CURRENT_LIST_DIR}/cards/index.txt ${lumo_card_index}
  DEPENDS mkcards ${CMAKE_CURRENT_LIST_DIR}/cards/index.txt
  COMMENT "Building the card index"
  VERBATIM)
add_custom_target(lumo_example_cards ALL DEPENDS ${lumo_card_outputs} ${lumo_card_index})
