# cmake -DROOT=<project folder> -P fatal_call_sites.cmake
#
# Fails when a fatal check is given its place by hand. A direct call of nullPointerHandling or
# boolExpressionHandling passes __FILE__ and __LINE__ (the ORV_FATAL_* macros do), or forwards the
# `file` and `line` parameters of a helper; and no text literal is handed on together with
# __LINE__ (a helper called with a written path).
if(NOT ROOT)
    message(FATAL_ERROR "ROOT not set")
endif()

set(ws "[ \t\r\n]*")
set(failures "")
set(count 0)
file(GLOB_RECURSE sources
    ${ROOT}/base/*.cpp ${ROOT}/base/*.h
    ${ROOT}/lumex/*.cpp ${ROOT}/lumex/*.h
    ${ROOT}/trosk/*.cpp ${ROOT}/trosk/*.h
    ${ROOT}/include/*.h
    ${ROOT}/fuzz/*.cpp ${ROOT}/fuzz/*.h
    ${ROOT}/bench/*.cpp ${ROOT}/bench/*.h
    ${ROOT}/header_check/*.cpp ${ROOT}/header_check/*.h)
foreach(src IN LISTS sources)
    file(READ ${src} content)
    if(NOT content MATCHES "Handling|__LINE__")
        continue()
    endif()
    file(RELATIVE_PATH rel ${ROOT} ${src})
    string(REGEX MATCHALL "(nullPointerHandling|boolExpressionHandling)${ws}\\([^,)]*[,)][^,)]*" calls "${content}")
    foreach(call IN LISTS calls)
        math(EXPR count "${count} + 1")
        string(REGEX REPLACE "^[A-Za-z]+${ws}\\(" "" args "${call}")
        string(REGEX REPLACE "[\r\n]" " " args "${args}")
        string(FIND "${args}" "," comma)
        if(comma LESS 0)
            list(APPEND failures "${rel}: ${call}")
            continue()
        endif()
        string(SUBSTRING "${args}" 0 ${comma} first)
        math(EXPR rest "${comma} + 1")
        string(SUBSTRING "${args}" ${rest} -1 second)
        string(STRIP "${first}" first)
        string(STRIP "${second}" second)
        if(NOT first MATCHES "^(const char ?\\* ?)?(file|__FILE__)$"
           OR NOT second MATCHES "^(int )?(line|__LINE__)$")
            list(APPEND failures "${rel}: ${call}")
        endif()
    endforeach()
    string(REGEX MATCHALL "\"${ws},${ws}__LINE__" literals "${content}")
    if(literals)
        list(APPEND failures "${rel}: a written path handed on with __LINE__")
    endif()
endforeach()

if(count EQUAL 0)
    message(FATAL_ERROR "no fatal checks found below ${ROOT}")
endif()
if(failures)
    string(REPLACE ";" "\n  " text "${failures}")
    message(FATAL_ERROR "fatal checks with a place written by hand:\n  ${text}")
endif()
message(STATUS "${count} direct calls of the fatal checks, none with a written place")
