# Fails when code of app/ or core/ outside app/platform/ includes an operating system's own
# header: what the system does is reached through the platform layer's interfaces alone.
# cmake -DSOURCE_DIR=<checkout> -P system-headers-in-platform.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
    message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<checkout> -P system-headers-in-platform.cmake")
endif()

# POSIX, Linux and Windows headers; the C and C++ standard libraries' own stay allowed.
set(system_header
    "#[ \t]*include[ \t]*<(unistd|fcntl|poll|signal|spawn|dirent|pwd|dlfcn|termios|windows|winsock2|ws2tcpip|shlobj|shellapi|knownfolders|io|direct)\\.h>|#[ \t]*include[ \t]*<(sys|linux|arpa|netinet)/")

file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
    ${SOURCE_DIR}/app/*.hpp ${SOURCE_DIR}/app/*.cpp ${SOURCE_DIR}/core/*.hpp ${SOURCE_DIR}/core/*.cpp)
if(NOT sources)
    message(FATAL_ERROR "no sources under ${SOURCE_DIR}/app")
endif()

set(found "")
foreach(source IN LISTS sources)
    if(source MATCHES "^app/platform/")
        continue()
    endif()
    file(STRINGS ${SOURCE_DIR}/${source} lines REGEX "${system_header}")
    foreach(line IN LISTS lines)
        string(STRIP "${line}" line)
        string(APPEND found "  ${source}: ${line}\n")
    endforeach()
endforeach()

if(found)
    message(FATAL_ERROR "a system header outside app/platform/; reach it through a platform "
        "interface instead:\n${found}")
endif()
list(LENGTH sources count)
message(STATUS "no system header in ${count} sources of app/ and core/ outside app/platform/")
