# Fails when a source of the window or its search flow reaches into the engine's controller: the
# engine's own calls are the only way to its threads and results.
# cmake -DDIR=<trosk/src/gui> -P EngineDoor.cmake
file(GLOB_RECURSE sources ${DIR}/*.cpp ${DIR}/*.h)
if(NOT sources)
    message(FATAL_ERROR "no sources under ${DIR}")
endif()
set(found "")
foreach(src IN LISTS sources)
    file(STRINGS ${src} hits REGEX "ThreadControllerDadi|(\\.|->)controller([^A-Za-z0-9_]|$)|mutexResults|arResults|arThreads")
    foreach(hit IN LISTS hits)
        string(STRIP "${hit}" hit)
        string(APPEND found "\n${src}: ${hit}")
    endforeach()
endforeach()
if(found)
    message(FATAL_ERROR "the engine's controller is reached past the engine:${found}")
endif()
