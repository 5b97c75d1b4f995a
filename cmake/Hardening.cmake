# SPDX-License-Identifier: MIT
# The distribution's hardening, as dpkg-buildflags hands it to a Debian package build: fortified
# libc calls, a strong stack protector, format checks, and relocations made read-only and bound at
# start (relro, now). Only the hardening is taken: optimisation and debug information stay with
# the build type. -DMENDORA_HARDENING=OFF leaves it out; without dpkg-buildflags there is none.
# The flags go to every target through mendora_warnings, which is defined before this is read.

option(MENDORA_HARDENING "Build with the distribution's hardening flags (dpkg-buildflags)" ON)
find_program(MENDORA_DPKG_BUILDFLAGS NAMES dpkg-buildflags)

if(MENDORA_HARDENING AND MENDORA_DPKG_BUILDFLAGS)
    function(mendora_buildflags kind out)
        execute_process(
            COMMAND "${CMAKE_COMMAND}" -E env
                "DEB_BUILD_MAINT_OPTIONS=hardening=+all reproducible=-all" "DEB_${kind}_STRIP=-g -O2"
                "${MENDORA_DPKG_BUILDFLAGS}" --get ${kind}
            OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
        separate_arguments(flags UNIX_COMMAND "${flags}")
        set(${out} "${flags}" PARENT_SCOPE)
    endfunction()
    mendora_buildflags(CPPFLAGS _cppflags)
    mendora_buildflags(CXXFLAGS _cxxflags)
    mendora_buildflags(LDFLAGS _ldflags)
    # glibc fortifies optimised code only and warns about the rest, which -Werror makes an error.
    foreach(_flag IN LISTS _cppflags)
        target_compile_options(mendora_warnings
                               INTERFACE "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:${_flag}>")
    endforeach()
    target_compile_options(mendora_warnings INTERFACE ${_cxxflags})
    target_link_options(mendora_warnings INTERFACE ${_ldflags})
    string(JOIN " " _shown ${_cppflags} ${_cxxflags} ${_ldflags})
    message(STATUS "Hardening flags from dpkg-buildflags: ${_shown}")
elseif(MENDORA_HARDENING)
    message(STATUS "No dpkg-buildflags: building without the distribution's hardening flags")
endif()
