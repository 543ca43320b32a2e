# orv_for_each_compile_command(<build folder> <macro>): calls <macro>(<file> <command>) for each
# entry of the folder's compile_commands.json, read as CMake writes it (one "key": "value" pair a
# line, the command before the file). A macro, so that <macro> sets variables of the caller.
macro(orv_for_each_compile_command build callback)
    file(STRINGS ${build}/compile_commands.json _orv_cc_lines REGEX "^  \"(command|file)\": ")
    foreach(_orv_cc_line IN LISTS _orv_cc_lines)
        string(REGEX REPLACE ",$" "" _orv_cc_pair "${_orv_cc_line}")
        if(_orv_cc_pair MATCHES "^  \"command\"")
            string(JSON _orv_cc_command GET "{${_orv_cc_pair}}" command)
        else()
            string(JSON _orv_cc_file GET "{${_orv_cc_pair}}" file)
            cmake_language(CALL ${callback} "${_orv_cc_file}" "${_orv_cc_command}")
        endif()
    endforeach()
endmacro()
