# Fails when a source of the window or its search flow reaches past the engine's own calls: into its
# controller, into its result list, into the settings a search runs with (configure gives them in
# one call), or starts a streamed search without looking at whether it started.
# cmake -DDIR=<trosk/src/gui> -P EngineDoor.cmake
file(GLOB_RECURSE sources ${DIR}/*.cpp ${DIR}/*.h)
if(NOT sources)
    message(FATAL_ERROR "no sources under ${DIR}")
endif()
set(engine "(trosk|engine\\(\\))(\\.|->)")
set(patterns
    "ThreadControllerDadi|(\\.|->)controller([^A-Za-z0-9_]|$)|mutexResults|arResults|arThreads"
    "${engine}(max_thread|markBudget|contentFilter|infoForResults)[ \t]*=([^=]|$)"
    "${engine}results\\("
    "^[ \t]*[A-Za-z0-9_]+(\\(\\))?(\\.|->)start_search_stream\\(")
set(found "")
foreach(src IN LISTS sources)
    foreach(pattern IN LISTS patterns)
        file(STRINGS ${src} hits REGEX "${pattern}")
        foreach(hit IN LISTS hits)
            string(STRIP "${hit}" hit)
            string(APPEND found "\n${src}: ${hit}")
        endforeach()
    endforeach()
endforeach()
if(found)
    message(FATAL_ERROR "the engine is reached past its own calls:${found}")
endif()
