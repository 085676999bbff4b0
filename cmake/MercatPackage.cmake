# The Debian package of the program (scripts/package.sh): what `cmake --install` puts under the
# prefix, with the dependencies read from the shared libraries the program links.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mercat)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Mercat")
set(MERCAT_PACKAGE_CONTACT "Mercat developers <developers@mercat.example.org>" CACHE STRING
  "The maintainer of the Debian package")
set(CPACK_PACKAGE_CONTACT "${MERCAT_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Consignment shop bookkeeping")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "The books of a consignment shop: consignors and their receipts of goods,\n sales, returns, write-offs and repricing, payouts less the commission, and\n the printed receipts, invoices, registers, stock lists and barcode labels.\n Works on a local Firebird database or through a Firebird server.")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The embedded engine is loaded by the client library at run time, not linked; the fonts are
# what the printouts are measured with; Qt's own Russian texts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
  "firebird3.0-server-core, fonts-liberation, qt6-translations-l10n, qt6-qpa-plugins")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# A Debian package carries its changelog and copyright under /usr/share/doc/mercat.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(doc_dir ${PROJECT_BINARY_DIR}/package-doc)
file(MAKE_DIRECTORY ${doc_dir})
add_custom_command(OUTPUT ${doc_dir}/changelog.gz
  COMMAND ${GZIP_PROGRAM} -9nc ${PROJECT_SOURCE_DIR}/docs/help/changes.txt > ${doc_dir}/changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/docs/help/changes.txt VERBATIM)
add_custom_target(package_doc ALL DEPENDS ${doc_dir}/changelog.gz)
install(FILES ${doc_dir}/changelog.gz ${PROJECT_SOURCE_DIR}/cmake/copyright
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/mercat)
include(CPack)
