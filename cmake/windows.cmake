# The Windows build made with mingw-w64 (cmake/mingw-w64-x86_64.cmake): core/, the Windows
# platform layer and its test program, which runs under Wine.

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

add_subdirectory(core)

# The facilities of app/platform/*.hpp that the Windows layer provides so far.
set(windows_platform ${PROJECT_SOURCE_DIR}/app/platform/windows)
add_library(morvathen_platform_windows STATIC
    ${windows_platform}/bcrypt_sha256.cpp
    ${windows_platform}/credential_manager_store.cpp
    ${windows_platform}/device_name.cpp
    ${windows_platform}/folders.cpp
    ${windows_platform}/game_command.cpp
    ${windows_platform}/game_roots.cpp
    ${windows_platform}/known_folders.cpp
    ${windows_platform}/process_control.cpp
    ${windows_platform}/single_instance.cpp
    ${windows_platform}/win32_ticket_typer.cpp
    ${windows_platform}/write_in_place.cpp
    ${PROJECT_SOURCE_DIR}/app/platform/instance_request.cpp
    ${PROJECT_SOURCE_DIR}/app/platform/ticket_typer.cpp)
target_include_directories(morvathen_platform_windows PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(morvathen_platform_windows PUBLIC morvathen_core
    advapi32 bcrypt ole32 shell32 user32 uuid)

# The layer's tests: a program of its own, since Debian has no Windows build of GoogleTest.
file(GLOB windows_test_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/windows/*.cpp)
add_executable(morvathen-windows-tests ${windows_test_sources})
target_link_libraries(morvathen-windows-tests PRIVATE morvathen_platform_windows)
