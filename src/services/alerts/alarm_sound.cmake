# The in-app alarm, made at build time from sine tones so that the program ships a sound of its
# own: two rising beeps and a pause, about 1.2 seconds, which loops cleanly. Without sox (and its
# MP3 format) the program is built without the file and simply stays silent.
function(korvanta_add_alarm_sound target outputDirectory)
    find_program(KORVANTA_SOX sox)
    set(sound "${outputDirectory}/session_alarm.mp3")
    if(NOT KORVANTA_SOX)
        message(WARNING "sox not found: the program is built without its alarm sound (install sox libsox-fmt-mp3)")
        return()
    endif()
    add_custom_command(
        OUTPUT "${sound}"
        COMMAND ${CMAKE_COMMAND} -E make_directory "${outputDirectory}"
        COMMAND ${KORVANTA_SOX} -n -r 44100 -c 1 "${sound}"
                synth 0.16 sine 988 vol 0.6 : synth 0.06 sine 0 : synth 0.16 sine 1319 vol 0.6 : synth 0.06 sine 0
                : synth 0.16 sine 988 vol 0.6 : synth 0.06 sine 0 : synth 0.16 sine 1319 vol 0.6 : synth 0.38 sine 0
        COMMENT "Making the alarm sound"
        VERBATIM)
    add_custom_target(${target}_alarm_sound ALL DEPENDS "${sound}")
    add_dependencies(${target} ${target}_alarm_sound)
endfunction()
