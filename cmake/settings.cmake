# Build settings: ids, addresses, switches and passphrases reach the code
# through generated headers, never through committed source: the engine's
# generic ones through kd_settings.h, the game's switches and its ad and store
# ids through kd_game_settings.h.
#
# Secrets (the save passphrase, the ad media key, the developer passphrase)
# can be given with -D, from a private -C cache file, or through environment
# variables of the same names. None is kept in the clear: the developer
# passphrase is reduced to a salted password hash, the other two are kept
# masked in the cache and in the header, and the clear -D entry is dropped
# from the cache as soon as it has been taken in. Nothing here prints them.
#
# Development defaults are placeholders. KD_SHIPPING=ON refuses to configure
# until every real value has been given.

option(KD_SHIPPING "Fail the configure unless every real secret and id is set" OFF)

set(KD_AD_MEDIA_ID "0" CACHE STRING "Ad network media id (7 digits)")
set(KD_AD_MEDIA_NAME "矿洞深处" CACHE STRING "Ad network media (app) name")
set(KD_AD_REWARD_SLOT "0" CACHE STRING "Rewarded-video slot id (7 digits)")
set(KD_STORE_GAME_ID "" CACHE STRING "Game id on the store")
set(KD_STORE_FORUM_ID "" CACHE STRING "Forum id on the store (a numeral)")
set(KD_STORE_FORUM_PAGE "" CACHE STRING "Web page of the forum (fallback when the store client is missing)")
set(KD_STORE_GAME_PAGE "" CACHE STRING "Web page of the game (fallback when the store client is missing)")
set(KD_CALIBRATION_URL "https://example.com/favicon.ico" CACHE STRING
    "HTTPS address whose Date header calibrates the clock")
option(KD_OFFLINE_EARNINGS "Offline earnings switch" OFF)
option(KD_RATING_PROMPT "Rating prompt switch" OFF)
option(KD_MUTATION "Mutation available switch" ON)

set(kd_save_placeholder "dev-placeholder-save-key26")
set(kd_dev_placeholder "开发者口令还没有配置")
set(kd_calibration_placeholder "https://example.com/favicon.ico")

# --- helpers -----------------------------------------------------------------

# Hex digits "a1b2..." -> "0xa1, 0xb2, ..." (with a trailing 0 so that a C
# array is never empty).
function(kd_hex_to_c hex out)
  string(LENGTH "${hex}" n)
  set(bytes "")
  set(i 0)
  while(i LESS n)
    string(SUBSTRING "${hex}" ${i} 2 b)
    list(APPEND bytes "0x${b}")
    math(EXPR i "${i} + 2")
  endwhile()
  list(APPEND bytes "0")
  list(JOIN bytes ", " joined)
  set(${out} "${joined}" PARENT_SCOPE)
endfunction()

# XOR of two hex strings of equal length, as hex.
function(kd_hex_xor a b out)
  string(LENGTH "${a}" n)
  set(r "")
  set(i 0)
  while(i LESS n)
    string(SUBSTRING "${a}" ${i} 2 x)
    string(SUBSTRING "${b}" ${i} 2 y)
    math(EXPR z "0x${x} ^ 0x${y}" OUTPUT_FORMAT HEXADECIMAL)
    string(SUBSTRING "${z}" 2 -1 z)
    string(LENGTH "${z}" zl)
    if(zl LESS 2)
      set(z "0${z}")
    endif()
    string(APPEND r "${z}")
    math(EXPR i "${i} + 2")
  endwhile()
  set(${out} "${r}" PARENT_SCOPE)
endfunction()

# Escapes a text for a C string literal.
function(kd_c_escape value out)
  string(REPLACE "\\" "\\\\" value "${value}")
  string(REPLACE "\"" "\\\"" value "${value}")
  string(REPLACE "\n" "\\n" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# The clear value of a secret given this run (-D or environment), then
# dropped from the cache so it is never written to CMakeCache.txt.
function(kd_take_clear name out)
  set(v "")
  if(NOT "${${name}}" STREQUAL "")
    set(v "${${name}}")
  elseif(NOT "$ENV{${name}}" STREQUAL "")
    set(v "$ENV{${name}}")
  endif()
  unset(${name} CACHE)
  set(${out} "${v}" PARENT_SCOPE)
endfunction()

# Keeps a secret masked in the cache: <name>_PAD (random) and <name>_MASKED
# (value XOR pad), both hex. The pad is reused while the length matches, so
# the same value gives the same header and no needless rebuild.
function(kd_store_masked name value placeholder)
  string(HEX "${value}" hex)
  string(LENGTH "${hex}" n)
  set(pad "$CACHE{${name}_PAD}")
  string(LENGTH "${pad}" pn)
  if(NOT pn EQUAL n)
    if(n EQUAL 0)
      set(pad "")
    else()
      string(RANDOM LENGTH ${n} ALPHABET "0123456789abcdef" pad)
    endif()
  endif()
  kd_hex_xor("${hex}" "${pad}" masked)
  set(${name}_PAD "${pad}" CACHE INTERNAL "")
  set(${name}_MASKED "${masked}" CACHE INTERNAL "")
  set(${name}_IS_PLACEHOLDER ${placeholder} CACHE INTERNAL "")
endfunction()

# A cross build (the browser's) cannot run what it compiles: it is handed
# the helper built for this machine instead.
set(KD_PWHASH_TOOL "" CACHE FILEPATH "The password-hash helper built for the build machine (cross builds)")

function(kd_build_pwhash_tool out)
  if(KD_PWHASH_TOOL)
    set(${out} ${KD_PWHASH_TOOL} PARENT_SCOPE)
    return()
  endif()
  set(tool ${CMAKE_BINARY_DIR}/kd_tools/kd_pwhash)
  if(NOT EXISTS ${tool})
    try_compile(ok ${CMAKE_BINARY_DIR}/kd_tools/build
                SOURCES ${CMAKE_SOURCE_DIR}/cmake/kd_pwhash.c
                CMAKE_FLAGS "-DINCLUDE_DIRECTORIES=${SODIUM_INCLUDE_DIRS}"
                LINK_LIBRARIES ${SODIUM_LINK_LIBRARIES}
                OUTPUT_VARIABLE log
                COPY_FILE ${tool})
    if(NOT ok)
      message(FATAL_ERROR "Could not build the password-hash helper:\n${log}")
    endif()
  endif()
  set(${out} ${tool} PARENT_SCOPE)
endfunction()

# Salted hash of a passphrase; the text goes to the helper through its
# environment, never through its command line.
function(kd_pwhash clear out)
  if(CMAKE_CROSSCOMPILING AND NOT KD_PWHASH_TOOL)
    message(FATAL_ERROR "Cross builds cannot hash the developer passphrase here: "
                        "give KD_DEVELOPER_PASSPHRASE_HASH (a crypto_pwhash_str string) instead, or KD_PWHASH_TOOL.")
  endif()
  kd_build_pwhash_tool(tool)
  set(ENV{KD_PWHASH_INPUT} "${clear}")
  execute_process(COMMAND ${tool} OUTPUT_VARIABLE hash RESULT_VARIABLE rc)
  unset(ENV{KD_PWHASH_INPUT})
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "The password-hash helper failed (${rc}).")
  endif()
  set(${out} "${hash}" PARENT_SCOPE)
endfunction()

# --- the save passphrase ---------------------------------------------------------

kd_take_clear(KD_SAVE_PASSPHRASE kd_clear)
if(NOT kd_clear STREQUAL "")
  string(LENGTH "${kd_clear}" kd_len)
  if(NOT kd_len EQUAL 26 OR NOT kd_clear MATCHES "^[!-~]+$")
    message(FATAL_ERROR "KD_SAVE_PASSPHRASE must be exactly 26 ASCII letters, digits or "
                        "punctuation (no spaces).")
  endif()
  kd_store_masked(KD_SAVE_PASSPHRASE "${kd_clear}" OFF)
elseif(NOT DEFINED CACHE{KD_SAVE_PASSPHRASE_MASKED})
  kd_store_masked(KD_SAVE_PASSPHRASE "${kd_save_placeholder}" ON)
endif()

# --- the ad media key --------------------------------------------------------------

kd_take_clear(KD_AD_MEDIA_KEY kd_clear)
if(NOT kd_clear STREQUAL "")
  if(NOT kd_clear MATCHES "^[A-Za-z0-9]+$")
    message(FATAL_ERROR "KD_AD_MEDIA_KEY must be letters and digits only.")
  endif()
  kd_store_masked(KD_AD_MEDIA_KEY "${kd_clear}" OFF)
elseif(NOT DEFINED CACHE{KD_AD_MEDIA_KEY_MASKED})
  kd_store_masked(KD_AD_MEDIA_KEY "" ON)
endif()

# --- the developer passphrase: only its salted hash is kept -------------------------

set(KD_DEVELOPER_PASSPHRASE_HASH "" CACHE STRING
    "crypto_pwhash_str hash of the developer passphrase (or give KD_DEVELOPER_PASSPHRASE once)")
kd_take_clear(KD_DEVELOPER_PASSPHRASE kd_clear)
if(NOT kd_clear STREQUAL "")
  kd_pwhash("${kd_clear}" kd_hash)
  set(KD_DEVELOPER_PASSPHRASE_HASH "${kd_hash}" CACHE STRING "" FORCE)
elseif(KD_DEVELOPER_PASSPHRASE_HASH STREQUAL "")
  if(NOT DEFINED CACHE{KD_DEV_PLACEHOLDER_HASH})
    kd_pwhash("${kd_dev_placeholder}" kd_hash)
    set(KD_DEV_PLACEHOLDER_HASH "${kd_hash}" CACHE INTERNAL "")
  endif()
  set(KD_DEVELOPER_PASSPHRASE_HASH "${KD_DEV_PLACEHOLDER_HASH}" CACHE STRING "" FORCE)
endif()
set(kd_clear "")
if(NOT KD_DEVELOPER_PASSPHRASE_HASH MATCHES "^\\$argon2id?\\$[A-Za-z0-9$=,+/]+$")
  message(FATAL_ERROR "KD_DEVELOPER_PASSPHRASE_HASH is not a crypto_pwhash_str (argon2) string.")
endif()

if(KD_DEVELOPER_PASSPHRASE_HASH STREQUAL "$CACHE{KD_DEV_PLACEHOLDER_HASH}")
  set(KD_DEV_IS_PLACEHOLDER ON)
else()
  set(KD_DEV_IS_PLACEHOLDER OFF)
endif()

# --- checks ------------------------------------------------------------------------

if(NOT KD_CALIBRATION_URL MATCHES "^https://[^/ ]+")
  message(FATAL_ERROR "KD_CALIBRATION_URL must start with https:// (got \"${KD_CALIBRATION_URL}\").")
endif()
foreach(kd_id KD_AD_MEDIA_ID KD_AD_REWARD_SLOT)
  if(NOT ${kd_id} MATCHES "^[0-9]+$")
    message(FATAL_ERROR "${kd_id} must be a whole number.")
  endif()
endforeach()
if(NOT KD_STORE_FORUM_ID STREQUAL "" AND NOT KD_STORE_FORUM_ID MATCHES "^[0-9]+$")
  message(FATAL_ERROR "KD_STORE_FORUM_ID must be a numeral.")
endif()
# The phone opens the store's pages with these; it would skip a bad one.
if(NOT KD_STORE_GAME_ID STREQUAL "" AND NOT KD_STORE_GAME_ID MATCHES "^[0-9]+$")
  message(FATAL_ERROR "KD_STORE_GAME_ID must be a numeral.")
endif()
foreach(kd_page KD_STORE_FORUM_PAGE KD_STORE_GAME_PAGE)
  if(NOT ${kd_page} STREQUAL "" AND NOT ${kd_page} MATCHES "^https://[^/ ][^ ]*$")
    message(FATAL_ERROR "${kd_page} must be an https:// address (got \"${${kd_page}}\").")
  endif()
endforeach()

if(KD_SHIPPING)
  set(kd_missing "")
  if(KD_SAVE_PASSPHRASE_IS_PLACEHOLDER)
    list(APPEND kd_missing KD_SAVE_PASSPHRASE)
  endif()
  if(KD_DEV_IS_PLACEHOLDER)
    list(APPEND kd_missing "KD_DEVELOPER_PASSPHRASE (or KD_DEVELOPER_PASSPHRASE_HASH)")
  endif()
  if(KD_AD_MEDIA_KEY_IS_PLACEHOLDER)
    list(APPEND kd_missing KD_AD_MEDIA_KEY)
  endif()
  if(KD_AD_MEDIA_ID EQUAL 0)
    list(APPEND kd_missing KD_AD_MEDIA_ID)
  endif()
  if(KD_AD_REWARD_SLOT EQUAL 0)
    list(APPEND kd_missing KD_AD_REWARD_SLOT)
  endif()
  if(KD_AD_MEDIA_NAME STREQUAL "")
    list(APPEND kd_missing KD_AD_MEDIA_NAME)
  endif()
  if(KD_STORE_GAME_ID STREQUAL "")
    list(APPEND kd_missing KD_STORE_GAME_ID)
  endif()
  if(KD_CALIBRATION_URL STREQUAL kd_calibration_placeholder)
    list(APPEND kd_missing KD_CALIBRATION_URL)
  endif()
  if(kd_missing)
    list(JOIN kd_missing ", " kd_missing)
    message(FATAL_ERROR "KD_SHIPPING=ON but these settings still hold development placeholders: "
                        "${kd_missing}. Give them (for example with -C private-settings.cmake).")
  endif()
endif()

# --- the headers -------------------------------------------------------------------

kd_hex_to_c("${KD_SAVE_PASSPHRASE_MASKED}" KD_SAVE_PASSPHRASE_MASKED_C)
kd_hex_to_c("${KD_SAVE_PASSPHRASE_PAD}" KD_SAVE_PASSPHRASE_PAD_C)
kd_hex_to_c("${KD_AD_MEDIA_KEY_MASKED}" KD_AD_MEDIA_KEY_MASKED_C)
kd_hex_to_c("${KD_AD_MEDIA_KEY_PAD}" KD_AD_MEDIA_KEY_PAD_C)
string(LENGTH "${KD_SAVE_PASSPHRASE_MASKED}" KD_SAVE_PASSPHRASE_LEN)
math(EXPR KD_SAVE_PASSPHRASE_LEN "${KD_SAVE_PASSPHRASE_LEN} / 2")
string(LENGTH "${KD_AD_MEDIA_KEY_MASKED}" KD_AD_MEDIA_KEY_LEN)
math(EXPR KD_AD_MEDIA_KEY_LEN "${KD_AD_MEDIA_KEY_LEN} / 2")
foreach(kd_s KD_AD_MEDIA_NAME KD_STORE_GAME_ID KD_STORE_FORUM_ID KD_STORE_FORUM_PAGE
             KD_STORE_GAME_PAGE KD_CALIBRATION_URL KD_DEVELOPER_PASSPHRASE_HASH CMAKE_SOURCE_DIR
             CMAKE_INSTALL_PREFIX)
  kd_c_escape("${${kd_s}}" ${kd_s}_C)
endforeach()
foreach(kd_b KD_OFFLINE_EARNINGS KD_RATING_PROMPT KD_MUTATION KD_SHIPPING KD_SAVE_PASSPHRASE_IS_PLACEHOLDER
             KD_DEV_IS_PLACEHOLDER)
  if(${kd_b})
    set(${kd_b}_C true)
  else()
    set(${kd_b}_C false)
  endif()
endforeach()

set(KD_SETTINGS_HEADER ${CMAKE_BINARY_DIR}/generated/kd_settings.h)
configure_file(${CMAKE_SOURCE_DIR}/cmake/kd_settings.h.in ${KD_SETTINGS_HEADER} @ONLY)
set(KD_GAME_SETTINGS_HEADER ${CMAKE_BINARY_DIR}/generated/kd_game_settings.h)
configure_file(${CMAKE_SOURCE_DIR}/cmake/kd_game_settings.h.in ${KD_GAME_SETTINGS_HEADER} @ONLY)
