# The example cards (schede/lumocard.901 and up) and the card index schede/index, built from
# their sources in data/cards with tools/build/mkcards. Each is made in <build>/shipped/schede, where
# no run of the calculator writes, and copied into the machine folder; the template list
# names the shipped one, so a card written over in the build tree's folder reaches neither an
# install nor a test.
set(lumo_shipped_schede ${CMAKE_BINARY_DIR}/shipped/schede)
file(MAKE_DIRECTORY ${lumo_shipped_schede})
file(GLOB lumo_card_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/cards/*.card)
set(lumo_card_outputs)
foreach(source ${lumo_card_sources})
  get_filename_component(number ${source} NAME_WE)
  set(shipped ${lumo_shipped_schede}/lumocard.${number})
  set(card ${LUMO_MACHINE_DIR}/schede/lumocard.${number})
  add_custom_command(OUTPUT ${shipped} ${card}
    COMMAND mkcards card ${source} ${shipped}
    COMMAND ${CMAKE_COMMAND} -E copy ${shipped} ${card}
    DEPENDS mkcards ${source}
    COMMENT "Building card ${number}"
    VERBATIM)
  list(APPEND lumo_card_outputs ${shipped} ${card})
  lumo_template_file(schede/lumocard.${number} ${shipped} lumo_example_cards)
endforeach()
set(lumo_shipped_index ${lumo_shipped_schede}/index)
set(lumo_card_index ${LUMO_MACHINE_DIR}/schede/index)
add_custom_command(OUTPUT ${lumo_shipped_index} ${lumo_card_index}
  COMMAND mkcards text ${CMAKE_CURRENT_LIST_DIR}/cards/index.txt ${lumo_shipped_index}
  COMMAND ${CMAKE_COMMAND} -E copy ${lumo_shipped_index} ${lumo_card_index}
  DEPENDS mkcards ${CMAKE_CURRENT_LIST_DIR}/cards/index.txt
  COMMENT "Building the card index"
  VERBATIM)
lumo_template_file(schede/index ${lumo_shipped_index} lumo_example_cards)
# The same index in English (schede/index.en), opened when the user's language is English.
set(lumo_shipped_index_en ${lumo_shipped_schede}/index.en)
set(lumo_card_index_en ${LUMO_MACHINE_DIR}/schede/index.en)
add_custom_command(OUTPUT ${lumo_shipped_index_en} ${lumo_card_index_en}
  COMMAND mkcards text ${CMAKE_CURRENT_LIST_DIR}/cards/index.en.txt ${lumo_shipped_index_en}
  COMMAND ${CMAKE_COMMAND} -E copy ${lumo_shipped_index_en} ${lumo_card_index_en}
  DEPENDS mkcards ${CMAKE_CURRENT_LIST_DIR}/cards/index.en.txt
  COMMENT "Building the card index in English"
  VERBATIM)
lumo_template_file(schede/index.en ${lumo_shipped_index_en} lumo_example_cards)
add_custom_target(lumo_example_cards ALL
  DEPENDS ${lumo_card_outputs} ${lumo_shipped_index} ${lumo_card_index} ${lumo_shipped_index_en}
          ${lumo_card_index_en})
