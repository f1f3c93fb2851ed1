# Checks what curvimetry-cli loads as it runs: run as
#   cmake -DPROGRAM=<curvimetry-cli> -DWORK=<folder> -P CheckCliLoads.cmake
# Every command that writes no picture (the calculator line, solve, notation, the points of
# interest, recordings to a file or to standard output) loads no Qt library at all, as the dynamic
# loader reports it (LD_DEBUG=libs). A picture loads the picture module and with it Qt's GUI
# module, but not the widgets or the printing system. A program copied away from its module says
# so and writes no picture.

cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/equations.txt "y=x^2-1\n")
file(WRITE ${WORK}/empty.txt "")

set(problems "")

# run(INPUT ARGS...): runs the program with the loader's report; sets `loaded` (every library the
# loader started, the ones opened on demand too), `status` and `errors` (standard error without
# the report).
macro(run input)
    execute_process(
        COMMAND ${CMAKE_COMMAND} -E env LD_DEBUG=libs ${program_to_run} ${ARGN}
        WORKING_DIRECTORY ${WORK}
        INPUT_FILE ${WORK}/${input}
        OUTPUT_QUIET
        ERROR_VARIABLE report
        RESULT_VARIABLE status)
    string(REGEX MATCHALL "calling init: [^\n]+" loaded "${report}")
    list(TRANSFORM loaded REPLACE "^calling init: " "")
    string(REGEX REPLACE "[^\n]*[0-9]+:\t[^\n]*\n?" "" errors "${report}")
endmacro()

set(program_to_run ${PROGRAM})
set(rows "calc|empty.txt|-e|1+1"
         "solve|empty.txt|solve|x^2=9|--for|x"
         "notation|empty.txt|notation"
         "points|equations.txt|plot|--points"
         "recording to a file|equations.txt|plot|--out|ops.txt"
         "recording to standard output|equations.txt|plot|--out|-")
foreach(row IN LISTS rows)
    string(REPLACE "|" ";" fields "${row}")
    list(POP_FRONT fields name input)
    run(${input} ${fields})
    if(NOT status EQUAL 0)
        list(APPEND problems "${name}: exit status ${status}")
    endif()
    if(NOT loaded MATCHES "libstdc\\+\\+")
        list(APPEND problems "${name}: no loader report (LD_DEBUG=libs had no effect)")
    endif()
    foreach(library IN LISTS loaded)
        if(library MATCHES "Qt|curvimetry-paint")
            list(APPEND problems "${name}: loads ${library}")
        endif()
    endforeach()
endforeach()

# A picture: the module and Qt's GUI module, nothing of the widgets or the printer.
run(equations.txt plot --out graph.png)
if(NOT status EQUAL 0 OR NOT EXISTS ${WORK}/graph.png)
    list(APPEND problems "picture: exit status ${status}, ${errors}")
endif()
if(NOT loaded MATCHES "curvimetry-paint.so" OR NOT loaded MATCHES "libQt6Gui")
    list(APPEND problems "picture: the picture module was not loaded")
endif()
if(loaded MATCHES "libQt6(Widgets|PrintSupport)")
    list(APPEND problems "picture: loads ${CMAKE_MATCH_0}")
endif()

# The program away from its module.
file(MAKE_DIRECTORY ${WORK}/alone)
file(COPY ${PROGRAM} DESTINATION ${WORK}/alone)
get_filename_component(program_name ${PROGRAM} NAME)
set(program_to_run ${WORK}/alone/${program_name})
run(equations.txt plot --out alone.png)
if(NOT status EQUAL 1 OR NOT errors MATCHES "^curvimetry-cli plot: cannot draw pictures: "
   OR EXISTS ${WORK}/alone.png)
    list(APPEND problems "without its module: exit status ${status}, said: ${errors}")
endif()

if(problems)
    list(JOIN problems "\n" text)
    message(FATAL_ERROR "What curvimetry-cli loads:\n${text}")
endif()
message(STATUS "curvimetry-cli loads Qt only to draw a picture")
