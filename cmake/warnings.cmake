# Every target of ours gets the same strict warnings; the sanitizers apply to the whole test build.
add_library(morvathen_options INTERFACE)
target_compile_options(morvathen_options INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion -Wnon-virtual-dtor
    -Wold-style-cast -Woverloaded-virtual -Wimplicit-fallthrough -Wno-missing-field-initializers -Werror)
target_compile_definitions(morvathen_options INTERFACE
    MORVATHEN_VERSION="${PROJECT_VERSION}"
    MORVATHEN_SITE="${MORVATHEN_SITE}"
    MORVATHEN_UPDATE_PUBKEY="${MORVATHEN_UPDATE_PUBKEY}"
    $<$<BOOL:${MORVATHEN_TEST_BUILD}>:MORVATHEN_TEST_BUILD=1>)

if(MORVATHEN_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

