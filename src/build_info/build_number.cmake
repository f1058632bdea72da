# Run at build time (cmake -P): writes the build number into OUTPUT, touching the file only when
# the number changed so that nothing rebuilds needlessly. The number is the count of commits of
# the checkout; KORVANTA_BUILD_NUMBER in the environment overrides it (a build from a tarball).
if(DEFINED ENV{KORVANTA_BUILD_NUMBER})
    set(number "$ENV{KORVANTA_BUILD_NUMBER}")
else()
    execute_process(COMMAND git rev-list --count HEAD
                    WORKING_DIRECTORY "${SOURCE_DIR}"
                    OUTPUT_VARIABLE number OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE failed ERROR_QUIET)
    if(failed OR NOT number MATCHES "^[0-9]+$")
        set(number 0)
    endif()
endif()
set(text "// Written at build time from the commit count; do not edit.\n#define KORVANTA_BUILD_NUMBER ${number}\n")
if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" previous)
endif()
if(NOT previous STREQUAL text)
    file(WRITE "${OUTPUT}" "${text}")
endif()
