# The Debian package: cpack -G DEB in a release build (preset "release") makes
# quillmere_<version>_<arch>.deb, stripped, installed under /usr.
set(CPACK_PACKAGE_NAME quillmere)
set(CPACK_PACKAGE_VENDOR Ostrelle)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "real-time editor for the KORG 05R/W and X5/X5DR")
set(CPACK_PACKAGE_HOMEPAGE_URL https://github.com/ostrelle/quillmere)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The release the package is built for, in its version where it is not the first one the
# program was released for: "~deb13" for Debian 13 (scripts/test-package.sh sets it).
set(QUILLMERE_PACKAGE_SUFFIX "" CACHE STRING "Appended to the Debian package's version")
set(CPACK_DEBIAN_PACKAGE_VERSION "${PROJECT_VERSION}${QUILLMERE_PACKAGE_SUFFIX}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QUILLMERE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Below the summary, which CPack puts first.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Quillmere sets up the 16-part multi-timbral setup and the two effects of a
KORG 05R/W or X5/X5DR sound module in real time: every move of a control goes
out at once as a KORG System Exclusive message on the chosen MIDI output.
Up to 99 parameter changes can be recorded with tick values and exported as a
Standard MIDI File or an RCM98 ver2.0 PRT file, so that a sequencer can replay
the setup.")
# The libraries the executable links, as dpkg-shlibdeps finds them, and what it cannot see:
# the SVG image plugin that draws the icon.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS libqt6svg6)
# The Japanese interface's font, and Qt's own texts in Japanese.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-ipafont-gothic, qt6-translations-l10n")
include(CPack)
