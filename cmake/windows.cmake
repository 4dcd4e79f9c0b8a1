# The Windows build made with mingw-w64 (cmake/mingw-w64-x86_64.cmake): core/, the Windows
# platform layer, app/, the headless host and the test program, which run under Wine.

# nlohmann-json is headers only, but Debian packages it for the host alone. A folder holding
# nothing but a link to its headers lends them to the cross build without the rest of the host's
# /usr/include, whose headers would shadow the Windows ones.
set(nlohmann_link_folder ${CMAKE_BINARY_DIR}/nlohmann-include)
file(MAKE_DIRECTORY ${nlohmann_link_folder})
file(CREATE_LINK /usr/include/nlohmann ${nlohmann_link_folder}/nlohmann SYMBOLIC)
add_library(nlohmann_headers INTERFACE)
target_include_directories(nlohmann_headers SYSTEM INTERFACE ${nlohmann_link_folder})

enable_language(RC)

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

# Asio is headers only as well; lent the same way.
set(asio_link_folder ${CMAKE_BINARY_DIR}/asio-include)
file(MAKE_DIRECTORY ${asio_link_folder})
file(CREATE_LINK /usr/include/asio ${asio_link_folder}/asio SYMBOLIC)
file(CREATE_LINK /usr/include/asio.hpp ${asio_link_folder}/asio.hpp SYMBOLIC)
add_library(asio_standalone INTERFACE)
target_include_directories(asio_standalone SYSTEM INTERFACE ${asio_link_folder})
target_compile_definitions(asio_standalone INTERFACE ASIO_STANDALONE ASIO_NO_DEPRECATED)
target_link_libraries(asio_standalone INTERFACE ws2_32 mswsock)

# The platform layer: the interfaces' shared files and this system's folder behind them, picked
# as the Linux build picks its own.
set(app_folder ${PROJECT_SOURCE_DIR}/app)
file(GLOB platform_sources CONFIGURE_DEPENDS ${app_folder}/platform/*.cpp
    ${app_folder}/platform/windows/*.cpp)
add_library(morvathen_platform_windows STATIC ${platform_sources})
target_include_directories(morvathen_platform_windows PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(morvathen_platform_windows PUBLIC morvathen_core CURL::libcurl
    advapi32 bcrypt ole32 shell32 user32 uuid winhttp ws2_32)

# Everything else under app/ but the shells, from the same sources as the Linux build.
file(GLOB_RECURSE app_sources CONFIGURE_DEPENDS ${app_folder}/*.cpp)
list(FILTER app_sources EXCLUDE REGEX "/app/(shell|platform)/")
list(FILTER app_sources EXCLUDE REGEX "/app/site/builtin_feed/")
if(MORVATHEN_BUILTIN_FEED)
    # The feed's checking tool runs on the machine that builds: the Linux build makes its source.
    message(FATAL_ERROR "the Windows build takes a site's own feed only through the Linux "
        "build's generated source, which it cannot make by itself yet")
endif()
list(APPEND app_sources ${app_folder}/site/builtin_feed/demo_feed_text.cpp)
add_library(morvathen_app STATIC ${app_sources})
target_include_directories(morvathen_app PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(morvathen_app PUBLIC morvathen_platform_windows morvathen_core
    morvathen_options asio_standalone CURL::libcurl PkgConfig::LIBZIP PkgConfig::SODIUM)

# Paths past 260 characters, and the system's own version rather than an older one it pretends
# to be: the manifest every program of this build carries.
set(windows_manifest_resource ${PROJECT_SOURCE_DIR}/packaging/windows/manifest.rc)
function(add_windows_program name)
    add_executable(${name} ${ARGN} ${windows_manifest_resource})
    # g++ 12 for mingw emits C++23's inline type_info::operator== where its static libstdc++
    # also defines it (GCC bug 110572, fixed in 13.3): the two are the same comparison.
    target_link_options(${name} PRIVATE -Wl,--allow-multiple-definition)
endfunction()

# The headless host. Like every Windows program of this build, it starts for the build's site,
# which a test build may take from the environment; no demo and no page served.
add_windows_program(morvathen-host ${app_folder}/shell/host/main.cpp
    ${app_folder}/shell/host/serve_off.cpp ${app_folder}/shell/start/start.cpp
    ${app_folder}/shell/start/start_release.cpp)
target_link_libraries(morvathen-host PRIVATE morvathen_app)

# The layer's tests: a program of its own, since Debian has no Windows build of GoogleTest.
# The checks of tests/shared/ run here and in the Linux test program alike.
file(GLOB windows_test_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/windows/*.cpp
    ${PROJECT_SOURCE_DIR}/tests/shared/*.cpp)
add_windows_program(morvathen-windows-tests ${windows_test_sources})
target_link_libraries(morvathen-windows-tests PRIVATE morvathen_app morvathen_platform_windows)
