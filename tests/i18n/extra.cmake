# The catalogues against the sources: every text extracted, every language complete.
add_test(NAME Catalogues.EveryLanguageCoversEveryText COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-catalogues.sh)
set_tests_properties(Catalogues.EveryLanguageCoversEveryText PROPERTIES LABELS i18n)
