# What `cmake --install` puts under the prefix, laid out as a Linux game
# expects, and the Debian package that `cpack -G DEB` makes of it:
#   bin/kuangdong
#   share/kuangdong/{游戏布局,游戏图片,游戏音效}   (found as bin/../share/kuangdong)
#   share/applications/<id>.desktop, share/metainfo/<id>.metainfo.xml
#   share/icons/hicolor/NxN/apps/<id>.png         (tools/make-icons draws them)

set(KD_APP_ID "com.kuangdong.KuangDong" CACHE STRING "Reverse-DNS application id (launcher, icon, AppStream)")
set(KD_VERSION "0.1.0" CACHE STRING "Version of the game as packaged")
set(KD_RELEASE_DATE "2026-12-30" CACHE STRING "Date of that version (YYYY-MM-DD)")
set(KD_DEVELOPER_NAME "矿洞深处开发组" CACHE STRING "Who makes the game, as stores show it")
set(KD_PACKAGE_CONTACT "矿洞深处开发组 <dev@kuangdong.invalid>" CACHE STRING
    "Maintainer of the Debian package (name <mail>)")
string(REGEX REPLACE "\\.[^.]+$" "" KD_DEVELOPER_ID "${KD_APP_ID}")

set(kd_desktop_dir ${CMAKE_SOURCE_DIR}/cmake/desktop)
configure_file(${kd_desktop_dir}/kuangdong.desktop.in ${CMAKE_BINARY_DIR}/desktop/${KD_APP_ID}.desktop @ONLY)
configure_file(${kd_desktop_dir}/kuangdong.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/desktop/${KD_APP_ID}.metainfo.xml @ONLY)

install(TARGETS kuangdong RUNTIME DESTINATION bin)
# The binary looks for its data beside itself and in ../share/kuangdong.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/游戏布局 ${CMAKE_SOURCE_DIR}/游戏图片 ${CMAKE_SOURCE_DIR}/游戏音效
        DESTINATION share/kuangdong)
install(FILES ${CMAKE_BINARY_DIR}/desktop/${KD_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${CMAKE_BINARY_DIR}/desktop/${KD_APP_ID}.metainfo.xml DESTINATION share/metainfo)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${kd_desktop_dir}/icons/${size}.png DESTINATION share/icons/hicolor/${size}x${size}/apps
          RENAME ${KD_APP_ID}.png)
endforeach()

set(CPACK_PACKAGE_NAME kuangdong)
set(CPACK_PACKAGE_VERSION ${KD_VERSION})
set(CPACK_PACKAGE_VENDOR "${KD_DEVELOPER_NAME}")
set(CPACK_PACKAGE_CONTACT "${KD_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "矿洞深处 - idle mining game (tap rocks, collect coins, dig deeper)")
set(CPACK_PACKAGE_DESCRIPTION
    "A single-player idle mining game, played in portrait, all in Chinese.\nTap rocks until they crack and burst into coins; the coins buy ore levels,\ndeeper floors, a tech tree, dinosaur assistants and bombs.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# Shared libraries from dpkg-shlibdeps (SDL2, FreeType, HarfBuzz, libsodium,
# libcurl ...); the rest the binary only opens at run time: the font, and GL
# (SDL loads libGL/libEGL itself).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk, libgl1, libegl1")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_GENERATOR DEB)
include(CPack)
