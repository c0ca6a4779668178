# Library dependencies of lumenshot_lib, one block per subsystem (additive: others edit this too).

# stage: stage documents are read with simdjson; the shipped ones are embedded at build time.
find_package(simdjson CONFIG REQUIRED)
target_link_libraries(lumenshot_lib PUBLIC simdjson::simdjson)
include(${PROJECT_SOURCE_DIR}/cmake/StageData.cmake)

# services: the publisher's daily report posts over libcurl (HTTPS only) and hashes with libcrypto.
find_package(CURL REQUIRED)
find_package(OpenSSL REQUIRED)
target_link_libraries(lumenshot_lib PUBLIC CURL::libcurl OpenSSL::Crypto)
