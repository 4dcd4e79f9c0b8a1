# Every target of ours gets the same strict warnings; the sanitizers apply to the whole test build.
add_library(morvathen_options INTERFACE)
target_compile_options(morvathen_options INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wnon-virtual-dtor
    -Wold-style-cast -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough -Wno-missing-field-initializers -Werror)
target_compile_definitions(morvathen_options INTERFACE
    MORVATHEN_VERSION="${PROJECT_VERSION}"
    MORVATHEN_SITE="${MORVATHEN_SITE}"
    $<$<BOOL:${MORVATHEN_TEST_BUILD}>:MORVATHEN_TEST_BUILD=1>)

if(MORVATHEN_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# Adds a static library from every source below a folder, so that a new file needs no edit here.
function(morvathen_library name)
    cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE;LINK" ${ARGN})
    set(sources)
    foreach(dir IN LISTS ARG_DIRS)
        file(GLOB dir_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
        list(APPEND sources ${dir_sources})
    endforeach()
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC morvathen_options ${ARG_LINK})
endfunction()
