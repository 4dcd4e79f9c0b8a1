# Fails when C++ code of app/ or core/ asks which kind of build it is in. The demo build and the
# test build differ by the files CMake picks (app/shell/start/start_demo.cpp, the shells'
# test_hook.cpp and serve.cpp beside their *_off.cpp), so that each start reads as one
# composition; only the settings a test build reads from the environment test the macro.
# cmake -DSOURCE_DIR=<checkout> -P build-variants-by-files.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
    message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<checkout> -P build-variants-by-files.cmake")
endif()

set(environment_settings app/site/site_config.cpp app/updater/update_key.cpp)

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
    ${SOURCE_DIR}/app/*.hpp ${SOURCE_DIR}/app/*.cpp ${SOURCE_DIR}/core/*.hpp ${SOURCE_DIR}/core/*.cpp)
if(NOT sources)
    message(FATAL_ERROR "no sources under ${SOURCE_DIR}/app")
endif()

set(found "")
foreach(source IN LISTS sources)
    file(STRINGS ${SOURCE_DIR}/${source} lines REGEX "MORVATHEN_(DEMO|TEST)_BUILD")
    foreach(line IN LISTS lines)
        if(line MATCHES "MORVATHEN_DEMO_BUILD" OR NOT source IN_LIST environment_settings)
            string(STRIP "${line}" line)
            string(APPEND found "  ${source}: ${line}\n")
        endif()
    endforeach()
endforeach()

if(found)
    message(FATAL_ERROR "code that asks which kind of build it is in; make it a file CMake "
        "picks instead:\n${found}")
endif()
list(LENGTH sources count)
message(STATUS "none of ${count} sources of app/ and core/ asks which kind of build it is in")
