# The in-app alarm, made at build time from sine tones so that the program ships a sound of its
# own: two rising beeps and a pause, about 1.2 seconds, which loops cleanly. It is compiled into the
# programs that ring (link korvanta_alarm_sound) as ":/audio/session_alarm.mp3". An object library,
# so that the resource's initialiser is linked into every program that links it. Without sox (and
# its MP3 format) the library is empty and the program simply stays silent.
function(korvanta_add_alarm_sound outputDirectory)
    find_program(KORVANTA_SOX sox)
    if(NOT KORVANTA_SOX)
        message(WARNING "sox not found: the program is built without its alarm sound (install sox libsox-fmt-mp3)")
        add_library(korvanta_alarm_sound INTERFACE)
        return()
    endif()
    set(sound "${outputDirectory}/session_alarm.mp3")
    add_custom_command(
        OUTPUT "${sound}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${outputDirectory}"
        COMMAND ${KORVANTA_SOX} -n -r 44100 -c 1 "${sound}"
                synth 0.16 sine 988 vol 0.6 : synth 0.06 sine 0 : synth 0.16 sine 1319 vol 0.6 : synth 0.06 sine 0
                : synth 0.16 sine 988 vol 0.6 : synth 0.06 sine 0 : synth 0.16 sine 1319 vol 0.6 : synth 0.38 sine 0
        COMMENT "Making the alarm sound"
        VERBATIM)
    set(qrc "${outputDirectory}/alarm_sound.qrc")
    file(CONFIGURE OUTPUT "${qrc}" CONTENT
         "<RCC>\n  <qresource prefix=\"/audio\">\n    <file alias=\"session_alarm.mp3\">${sound}</file>\n  </qresource>\n</RCC>\n")
    set(source "${outputDirectory}/qrc_alarm_sound.cpp")
    add_custom_command(
        OUTPUT "${source}"
        COMMAND Qt6::rcc --name alarm_sound --output "${source}" "${qrc}"
        DEPENDS "${sound}" "${qrc}" Qt6::rcc
        COMMENT "Embedding the alarm sound"
        VERBATIM)
    set_source_files_properties("${source}" PROPERTIES SKIP_AUTOGEN ON)
    add_library(korvanta_alarm_sound OBJECT "${source}")
    target_link_libraries(korvanta_alarm_sound PRIVATE Qt6::Core)
endfunction()
