# Checks the libraries curvimetry-cli is linked with: run as
#   cmake -DPROGRAM=<curvimetry-cli> [-DMODULE=<curvimetry-paint.so>] -P CheckCliLinks.cmake
# The program itself links no Qt library at all: it draws its pictures through the picture module,
# which it opens only when a picture is asked for. The module is linked with Qt's GUI and SVG
# modules and never with the widgets, the printing system or the desktop bus, neither directly
# nor through what it links. (On Debian, Qt's GUI module itself needs the D-Bus module's library,
# so the loader maps that one with it; the module's own links name it nowhere.)

cmake_minimum_required(VERSION 3.25)

find_program(READELF readelf REQUIRED)
find_program(LDD ldd REQUIRED)

# The NEEDED entries of an ELF file.
function(needed_of file out)
    execute_process(COMMAND ${READELF} -d ${file} OUTPUT_VARIABLE dynamic RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "readelf could not read ${file}")
    endif()
    string(REGEX MATCHALL "\\(NEEDED\\)[^[]*\\[[^]]*\\]" entries "${dynamic}")
    set(names "")
    foreach(entry IN LISTS entries)
        string(REGEX REPLACE ".*\\[([^]]*)\\]" "\\1" name "${entry}")
        list(APPEND names ${name})
    endforeach()
    set(${out} ${names} PARENT_SCOPE)
endfunction()

set(problems "")
needed_of(${PROGRAM} program_needs)
foreach(name IN LISTS program_needs)
    if(name MATCHES "^libQt")
        get_filename_component(program_name ${PROGRAM} NAME)
        list(APPEND problems "${program_name} links ${name}")
    endif()
endforeach()

set(forbidden "^libQt6(Widgets|PrintSupport|DBus)")
if(MODULE)
    get_filename_component(module_name ${MODULE} NAME)
    needed_of(${MODULE} module_needs)
    foreach(name IN LISTS module_needs)
        if(name MATCHES "${forbidden}")
            list(APPEND problems "${module_name} links ${name}")
        endif()
    endforeach()
    execute_process(COMMAND ${LDD} ${MODULE} OUTPUT_VARIABLE closure RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        list(APPEND problems "ldd could not list what ${module_name} loads")
    endif()
    foreach(library IN ITEMS Widgets PrintSupport)
        if(closure MATCHES "libQt6${library}")
            list(APPEND problems "${module_name} brings in libQt6${library}")
        endif()
    endforeach()
    if(NOT closure MATCHES "libQt6Gui")
        list(APPEND problems "${module_name} does not load Qt's GUI module: is it the module?")
    endif()
endif()

if(problems)
    list(JOIN problems "\n" text)
    message(FATAL_ERROR "The command-line tool's libraries:\n${text}")
endif()
message(STATUS "${PROGRAM} links no Qt library; its picture module no widgets, printing or bus")
