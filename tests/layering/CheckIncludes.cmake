# Checks the direction of every #include in the source tree: run as
#   cmake -DSOURCE_DIR=<repo> -P CheckIncludes.cmake
# A folder includes only from the folders below it (engine at the bottom; solver; calculator and
# grapher side by side; shell, and cli beside it, at the top), so no page includes shell/ and
# with it the main window. The Qt-free cores (every folder but cli, outside its ui/ and paint/
# subfolders) include no Qt header and nothing from a ui/ or paint/ folder. A paint/ folder, which
# draws pictures for programs without widgets, includes no ui/ folder but engine/ui (the text
# conversion at the edge of Qt, on its GUI module alone). Each broken rule is reported with its
# file; any one fails the check.

cmake_minimum_required(VERSION 3.25)

set(folders engine solver calculator grapher shell cli)
# What each folder may include from the project, besides itself.
set(allowed_engine "")
set(allowed_solver engine)
set(allowed_calculator engine solver)
set(allowed_grapher engine solver)
set(allowed_shell engine solver calculator grapher)
set(allowed_cli engine solver calculator grapher shell)

set(problems "")
set(checked 0)
foreach(folder IN LISTS folders)
    file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR}
         ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
    foreach(source IN LISTS sources)
        math(EXPR checked "${checked} + 1")
        set(in_core TRUE)
        if(source MATCHES "/(ui|paint)/" OR folder STREQUAL "cli")
            set(in_core FALSE)
        endif()
        set(in_paint FALSE)
        if(source MATCHES "/paint/")
            set(in_paint TRUE)
        endif()
        file(STRINGS ${SOURCE_DIR}/${source} includes REGEX "^[ \t]*#[ \t]*include")
        foreach(line IN LISTS includes)
            if(line MATCHES "<(Q[A-Za-z]*)[>/]")
                if(in_core)
                    list(APPEND problems "${source}: a Qt-free core includes <${CMAKE_MATCH_1}>")
                endif()
                continue()
            endif()
            if(NOT line MATCHES "\"([a-z]+)/([^\"]*)\"")
                continue()
            endif()
            set(target ${CMAKE_MATCH_1})
            set(rest ${CMAKE_MATCH_2})
            if(NOT target IN_LIST folders)
                continue()
            endif()
            if(in_core AND rest MATCHES "(^|/)(ui|paint)/")
                list(APPEND problems "${source}: a Qt-free core includes ${target}/${rest}")
            endif()
            if(in_paint AND rest MATCHES "(^|/)ui/" AND NOT target STREQUAL "engine")
                list(APPEND problems "${source}: paint/ may not include ${target}/${rest}")
            endif()
            if(target STREQUAL folder)
                continue()
            endif()
            if(NOT target IN_LIST allowed_${folder})
                list(APPEND problems "${source}: ${folder}/ may not include ${target}/${rest}")
            endif()
        endforeach()
    endforeach()
endforeach()

if(checked EQUAL 0)
    message(FATAL_ERROR "No source found under ${SOURCE_DIR}")
endif()
if(problems)
    list(JOIN problems "\n" text)
    message(FATAL_ERROR "Includes against the layering:\n${text}")
endif()
message(STATUS "Every include of ${checked} files follows the layering")
