# The Debian package: `cpack -G DEB` in a build folder (scripts/package.sh configures, builds
# and packages in one call) writes rutavo_<version>_amd64.deb with everything `cmake --install`
# puts under /usr.
#
# Menu entry, file type, icons and manual pages need no maintainer scripts: desktop-file-utils,
# shared-mime-info, hicolor-icon-theme and man-db watch their folders with dpkg file triggers,
# which run on install, upgrade and removal alike, so removing the package leaves nothing behind.
#
# lintian (scripts/package.sh --lintian, run by CI) reports no error and no warning. The tags
# that stay are of the level "info", and each has its reason:
#   - binary-has-unneeded-section .comment: CPack strips with a plain `strip`, which keeps the
#     compiler's version note; a few bytes, nothing else.
#   - package-contains-documentation-outside-usr-share-doc usr/share/rutavo/hilfe/*: the help
#     pages are what the program's help window shows; it looks for them beside its own
#     executable (../share/rutavo/hilfe), and /usr/share/doc may be left out of an installation.
#   - spelling-error-in-binary, spelling-error-in-description, typo-in-manual-page
#     ("Programm", "Programms"): German words, which lintian checks against English spelling.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rutavo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Rutavo)
set(CPACK_PACKAGE_CONTACT "Rutavo <rutavo@rutavo.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# rutavo_3.0.0_amd64.deb: the Debian file name from name, version and architecture.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Library dependencies come from the binaries themselves (dpkg-shlibdeps).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# They run the triggers that make the menu entry, the file type and the icons known.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "desktop-file-utils, shared-mime-info, hicolor-icon-theme")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "vehicle logbook for the tax office (German)")
# English first, as Debian's description is; the German text follows as a paragraph of its own.
# CPack puts the summary above it as the description's first line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Rutavo keeps the logbook of a vehicle the way the German tax office asks
for it: every trip with date, time, places, purpose and distance, marked as
business or private. It prints the logbook with a cover page and exports the
trips as CSV; a chain of check values shows whether trips were changed
outside the program. The command-line tool rutavo-cli checks, verifies and
exports logbook files without a display. The program speaks German.

Fahrtenbuch für das Finanzamt: Rutavo führt das Fahrtenbuch eines Fahrzeugs
mit Datum, Uhrzeit, Orten, Zweck und Entfernung jeder Fahrt, dienstlich oder
privat. Es druckt das Fahrtenbuch mit Deckblatt und exportiert die Fahrten
als CSV; eine Prüfkette zeigt, ob Fahrten außerhalb des Programms verändert
wurden. rutavo-cli prüft und exportiert Fahrtenbücher ohne Anzeige.")

# copyright and changelog, which every Debian package carries in its doc folder.
set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/rutavo)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/docs/changelog.gz
    COMMAND rutavo-docs changelog ${RUTAVO_RELEASE_DATE} "${CPACK_PACKAGE_CONTACT}"
        ${CMAKE_BINARY_DIR}/docs/changelog
    COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/docs/changelog
    DEPENDS rutavo-docs VERBATIM)
add_custom_target(rutavo_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/docs/changelog.gz)
install(FILES ${CMAKE_BINARY_DIR}/docs/changelog.gz ${CMAKE_SOURCE_DIR}/data/copyright
    DESTINATION ${doc_dir})

include(CPack)
