# The publisher tests talk to a local HTTPS server: Debian's cpp-httplib, a compiled library
# built with OpenSSL (its pkg-config flags carry the matching defines), and certificates made
# with libcrypto while the tests run.
find_package(PkgConfig REQUIRED)
pkg_check_modules(CPP_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
find_package(OpenSSL REQUIRED)
target_link_libraries(${exe} PRIVATE PkgConfig::CPP_HTTPLIB OpenSSL::SSL OpenSSL::Crypto)
