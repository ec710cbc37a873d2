# Which update key the client trusts (KORVAN_TRUSTED_UPDATE_KEY, empty for none) and, for a
# development build, where the private half lives (KORVAN_DEV_UPDATE_SEED).

# The public half of a private key that was once published with the sources: anyone can sign
# with it, so a build folder configured with it earlier forgets it.
set(published_update_key aaf3fdb0254ee251af4ce401878489b3f53de2ad08eb91ecb0f8e89f908ddca2)
if(KORVAN_UPDATE_PUBLIC_KEY STREQUAL published_update_key)
    message(WARNING "KORVAN_UPDATE_PUBLIC_KEY was a key whose private half is public; it is cleared")
    set(KORVAN_UPDATE_PUBLIC_KEY "" CACHE STRING
        "Ed25519 public key (hex) that signs update control files; empty: no update is installed"
        FORCE)
endif()
if(KORVAN_UPDATE_PUBLIC_KEY AND NOT KORVAN_UPDATE_PUBLIC_KEY MATCHES "^[0-9a-fA-F]+$")
    message(FATAL_ERROR "KORVAN_UPDATE_PUBLIC_KEY must be 64 hex digits")
endif()
if(KORVAN_UPDATE_PUBLIC_KEY)
    string(LENGTH "${KORVAN_UPDATE_PUBLIC_KEY}" key_length)
    if(NOT key_length EQUAL 64)
        message(FATAL_ERROR "KORVAN_UPDATE_PUBLIC_KEY must be 64 hex digits")
    endif()
    set(KORVAN_TRUSTED_UPDATE_KEY ${KORVAN_UPDATE_PUBLIC_KEY})
    set(KORVAN_DEV_UPDATE_SEED "")
    message(STATUS "Updates trusted: KORVAN_UPDATE_PUBLIC_KEY ${KORVAN_UPDATE_PUBLIC_KEY}")
elseif(KORVAN_DEV_UPDATE_KEY)
    # Made once for this build folder by a small program over libsodium, never committed.
    set(KORVAN_DEV_UPDATE_SEED ${CMAKE_BINARY_DIR}/dev-update-key.seed)
    try_run(devkey_ran devkey_built ${CMAKE_BINARY_DIR}/devkey
        ${CMAKE_CURRENT_LIST_DIR}/devkey.cpp
        CMAKE_FLAGS -DINCLUDE_DIRECTORIES=${CMAKE_CURRENT_LIST_DIR}
        LINK_LIBRARIES PkgConfig::SODIUM
        CXX_STANDARD 20
        COMPILE_OUTPUT_VARIABLE devkey_compile
        RUN_OUTPUT_VARIABLE devkey_output
        ARGS ${KORVAN_DEV_UPDATE_SEED})
    if(NOT devkey_built OR NOT devkey_ran EQUAL 0)
        message(FATAL_ERROR "The development update key cannot be made:\n${devkey_compile}\n${devkey_output}")
    endif()
    set(KORVAN_TRUSTED_UPDATE_KEY ${devkey_output})
    message(STATUS "Updates trusted: the development key ${KORVAN_DEV_UPDATE_SEED}")
else()
    set(KORVAN_TRUSTED_UPDATE_KEY "")
    set(KORVAN_DEV_UPDATE_SEED "")
    message(STATUS "Updates trusted: none (no KORVAN_UPDATE_PUBLIC_KEY); the client installs no update")
endif()
