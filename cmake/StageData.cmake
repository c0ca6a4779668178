# Shipped stage documents: every data/stages/*.json becomes part of lumenshot_lib through one
# generated source, in file-name order (the catalogue order). Adding, removing or editing a
# document regenerates it; the manifest is rewritten only when the list changes, which is what
# makes a removal rebuild too.
file(GLOB lumen_stage_docs CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/stages/*.json)
list(SORT lumen_stage_docs COMPARE STRING)
set(lumen_stage_gen ${CMAKE_BINARY_DIR}/generated/stage)
file(CONFIGURE OUTPUT ${lumen_stage_gen}/manifest.txt CONTENT "${lumen_stage_docs}")
add_custom_command(
  OUTPUT ${lumen_stage_gen}/ShippedStageData.cpp
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${lumen_stage_gen}/manifest.txt
          -DOUT=${lumen_stage_gen}/ShippedStageData.cpp -P ${PROJECT_SOURCE_DIR}/cmake/EmbedStages.cmake
  DEPENDS ${lumen_stage_docs} ${lumen_stage_gen}/manifest.txt ${PROJECT_SOURCE_DIR}/cmake/EmbedStages.cmake
  COMMENT "Embedding stage documents from data/stages"
  VERBATIM)
target_sources(lumenshot_lib PRIVATE ${lumen_stage_gen}/ShippedStageData.cpp)
