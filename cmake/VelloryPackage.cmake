# The Debian package (cpack -G DEB, or `scripts/dev package`): everything `cmake --install`
# puts into the prefix, under /usr. The libraries it needs come from dpkg-shlibdeps; the
# packages it loads at run time without linking them (OpenGL and EGL through libepoxy, the
# Mesa drivers, the fonts) are named here.
set(VELLORY_MAINTAINER "The Vellory developers <dev@vellory.app>" CACHE STRING
  "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vellory)
set(CPACK_PACKAGE_VENDOR "The Vellory developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "animated portrait creator")
set(CPACK_PACKAGE_DESCRIPTION "Build a stylised face and bust from layered pictures, recolour and\n\
reshape every part, and watch it come alive: it turns towards your taps,\n\
wanders and blinks. Portraits are kept as saved slots, PNG pictures and\n\
looping GIFs.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VELLORY_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${VELLORY_WEBSITE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libcurl, SDL_image, libzip, giflib, libimagequant, libportal and libcrypto (libssl3) are
# opened at run time, so the library scan cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, libgl1-mesa-dri, libegl-mesa0, libcurl4, libsdl2-image-2.0-0, libzip4, libgif7, libimagequant0, libportal1, libssl3, fonts-noto-core, fonts-noto-cjk")
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
set(CPACK_OUTPUT_FILE_PREFIX ${CMAKE_BINARY_DIR}/packages)
include(CPack)
