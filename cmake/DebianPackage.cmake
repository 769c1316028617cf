# A Debian package of what is installed (scripts/package.sh): the program, the tools, the
# engine library they share, the desktop entry and the icons. The dependencies on shared
# libraries are read from the binaries by dpkg-shlibdeps (package dpkg-dev).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantrel)
set(CPACK_PACKAGE_VENDOR Vantrel)
set(VANTREL_PACKAGE_CONTACT "Vantrel developers <vantrel@localhost>" CACHE STRING
    "The package's Maintainer field")
set(CPACK_PACKAGE_CONTACT ${VANTREL_PACKAGE_CONTACT})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "run-time engine for desktop database applications")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "run-time engine for desktop database applications
 Vantrel turns a project folder made with a database-application designer (the schema,
 the forms, the pictures, the report templates and an SQLite database) into a working
 multi-form application: searches into result grids, edit forms, dictionary combo boxes,
 pictures and files in the database, reports and spreadsheet export.
 .
 Also the tools for project authors: graphicspack packs a project's pictures and
 formshots saves a picture of every form.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION database)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the program loads or starts by name rather than links: the picture formats beyond
# Qt's own (TIFF and others), Qt's Russian texts, the stand-ins for the Windows fonts the
# forms are laid out in, and the desktop's program for an exported file.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "qt6-image-formats-plugins, qt6-translations-l10n, fonts-wine, fonts-liberation, xdg-utils")
set(CPACK_STRIP_FILES ON)
include(CPack)
