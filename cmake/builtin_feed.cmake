# The launcher feed compiled in: what a first start, or one whose kept feed is gone, writes into
# the game's realm list until the site answers. Demo and test builds use the project's own; a
# real site's build must be given the site's launcher.json, or its players' games would be sent
# to a placeholder logon server. The file is checked again with the launcher's own reader when
# it is compiled in (app/site/builtin_feed/embed_feed.cpp).
set(MORVATHEN_BUILTIN_FEED "" CACHE FILEPATH
    "The site's launcher.json, compiled in as the built-in feed (required for a real site)")
if(MORVATHEN_BUILTIN_FEED)
    if(NOT EXISTS "${MORVATHEN_BUILTIN_FEED}" OR IS_DIRECTORY "${MORVATHEN_BUILTIN_FEED}")
        message(FATAL_ERROR "MORVATHEN_BUILTIN_FEED: no file ${MORVATHEN_BUILTIN_FEED}")
    endif()
    file(READ "${MORVATHEN_BUILTIN_FEED}" builtin_feed_text)
    string(JSON builtin_realmlist ERROR_VARIABLE builtin_feed_error
        GET "${builtin_feed_text}" realmlist)
    if(builtin_feed_error)
        message(FATAL_ERROR "MORVATHEN_BUILTIN_FEED ${MORVATHEN_BUILTIN_FEED}: ${builtin_feed_error}")
    endif()
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${MORVATHEN_BUILTIN_FEED}")
elseif(NOT MORVATHEN_DEMO_BUILD AND NOT MORVATHEN_TEST_BUILD)
    message(FATAL_ERROR "a build for ${MORVATHEN_SITE} needs MORVATHEN_BUILTIN_FEED: the path of "
        "the site's launcher.json, with the real logon server, to compile in as the built-in feed")
endif()
