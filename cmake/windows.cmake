# The Windows build made with mingw-w64 (cmake/mingw-w64-x86_64.cmake): core/, the Windows
# platform layer, the parts of app/ built so far and the test program, which runs under Wine.

# nlohmann-json is headers only, but Debian packages it for the host alone. A folder holding
# nothing but a link to its headers lends them to the cross build without the rest of the host's
# /usr/include, whose headers would shadow the Windows ones.
set(nlohmann_link_folder ${CMAKE_BINARY_DIR}/nlohmann-include)
file(MAKE_DIRECTORY ${nlohmann_link_folder})
file(CREATE_LINK /usr/include/nlohmann ${nlohmann_link_folder}/nlohmann SYMBOLIC)
add_library(nlohmann_headers INTERFACE)
target_include_directories(nlohmann_headers SYSTEM INTERFACE ${nlohmann_link_folder})

# Windows 10 is the oldest system the launcher supports.
target_compile_definitions(morvathen_options INTERFACE
    _WIN32_WINNT=0x0A00 WINVER=0x0A00 UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX)

# The libraries scripts/windows-deps.sh cross-built, as imported targets under the names the
# Linux build gives them (cmake/dependencies.cmake), so that app/ links them the same way.
set(MORVATHEN_WINDOWS_DEPS "" CACHE PATH "The folder scripts/windows-deps.sh printed")
if(NOT EXISTS "${MORVATHEN_WINDOWS_DEPS}/complete")
    message(FATAL_ERROR "MORVATHEN_WINDOWS_DEPS must name the folder scripts/windows-deps.sh "
        "built the Windows libraries into (make windows passes it)")
endif()
set(windows_deps ${MORVATHEN_WINDOWS_DEPS})
function(add_windows_library target file)
    add_library(${target} STATIC IMPORTED)
    set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${file}
        INTERFACE_INCLUDE_DIRECTORIES ${windows_deps}/include)
endfunction()
add_windows_library(ZLIB::ZLIB /usr/x86_64-w64-mingw32/lib/libz.a)
add_windows_library(PkgConfig::SODIUM ${windows_deps}/lib/libsodium.a)
add_windows_library(brotli_common ${windows_deps}/lib/libbrotlicommon.a)
add_windows_library(brotli_decoder ${windows_deps}/lib/libbrotlidec.a)
add_windows_library(brotli_encoder ${windows_deps}/lib/libbrotlienc.a)
target_link_libraries(brotli_decoder INTERFACE brotli_common)
target_link_libraries(brotli_encoder INTERFACE brotli_common)
add_library(PkgConfig::BROTLI INTERFACE IMPORTED)
target_link_libraries(PkgConfig::BROTLI INTERFACE brotli_decoder brotli_encoder)
add_windows_library(PkgConfig::LIBZIP ${windows_deps}/lib/libzip.a)
target_link_libraries(PkgConfig::LIBZIP INTERFACE ZLIB::ZLIB advapi32 bcrypt)
add_windows_library(CURL::libcurl ${windows_deps}/lib/libcurl.a)
target_link_libraries(CURL::libcurl INTERFACE brotli_decoder ZLIB::ZLIB ws2_32 crypt32 secur32
    bcrypt advapi32)
# Static libraries: their headers would otherwise declare every function as a DLL's import.
target_compile_definitions(PkgConfig::SODIUM INTERFACE SODIUM_STATIC)
target_compile_definitions(PkgConfig::LIBZIP INTERFACE ZIP_STATIC)
target_compile_definitions(CURL::libcurl INTERFACE CURL_STATICLIB)

add_subdirectory(core)

# The facilities of app/platform/*.hpp that the Windows layer provides so far.
set(windows_platform ${PROJECT_SOURCE_DIR}/app/platform/windows)
add_library(morvathen_platform_windows STATIC
    ${windows_platform}/bcrypt_sha256.cpp
    ${windows_platform}/c_file.cpp
    ${windows_platform}/credential_manager_store.cpp
    ${windows_platform}/desktop_proxy.cpp
    ${windows_platform}/device_name.cpp
    ${windows_platform}/folders.cpp
    ${windows_platform}/game_command.cpp
    ${windows_platform}/game_roots.cpp
    ${windows_platform}/known_folders.cpp
    ${windows_platform}/process_control.cpp
    ${windows_platform}/proxy_list.cpp
    ${windows_platform}/receive_buffer.cpp
    ${windows_platform}/single_instance.cpp
    ${windows_platform}/tls_trust.cpp
    ${windows_platform}/win32_ticket_typer.cpp
    ${windows_platform}/write_in_place.cpp
    ${PROJECT_SOURCE_DIR}/app/platform/instance_request.cpp
    ${PROJECT_SOURCE_DIR}/app/platform/ticket_typer.cpp)
target_include_directories(morvathen_platform_windows PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(morvathen_platform_windows PUBLIC morvathen_core CURL::libcurl
    advapi32 bcrypt ole32 shell32 user32 uuid winhttp ws2_32)

# The parts of app/ that build for Windows so far: the site's client, the downloads and the
# ZIP reading.
set(app_folder ${PROJECT_SOURCE_DIR}/app)
add_library(morvathen_app STATIC
    ${app_folder}/downloads/download.cpp
    ${app_folder}/downloads/speed_limit.cpp
    ${app_folder}/site/site_client.cpp
    ${app_folder}/site/site_config.cpp
    ${app_folder}/zip/memory_zip_archive.cpp)
target_include_directories(morvathen_app PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(morvathen_app PUBLIC morvathen_platform_windows morvathen_core
    morvathen_options CURL::libcurl PkgConfig::LIBZIP PkgConfig::SODIUM)

# The layer's tests: a program of its own, since Debian has no Windows build of GoogleTest.
# The checks of tests/shared/ run here and in the Linux test program alike.
file(GLOB windows_test_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/windows/*.cpp
    ${PROJECT_SOURCE_DIR}/tests/shared/*.cpp)
add_executable(morvathen-windows-tests ${windows_test_sources})
target_link_libraries(morvathen-windows-tests PRIVATE morvathen_app morvathen_platform_windows)
