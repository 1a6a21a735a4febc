# mkcards turns the example card sources of data/cards into card files, and the card index
# into the machine's text form; cards are composed by the same code the card dialog writes
# them with.
add_executable(mkcards ${CMAKE_CURRENT_LIST_DIR}/mkcards.cpp)
target_link_libraries(mkcards PRIVATE lumo_cards lumo_platform)
