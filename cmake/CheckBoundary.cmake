# Run as a test: cmake -DSOURCE_DIR=<tree> -P CheckBoundary.cmake
# Only platform/ may include the window system, GL, sound decoding or POSIX headers. The
# content tool (Cairo, librsvg, libvorbisenc) and the tests (fixtures built with those
# libraries) are the exceptions. The platform headers that the rest of the program
# includes must not bring such a header or name such a type either.
cmake_minimum_required(VERSION 3.25)

set(FORBIDDEN_INCLUDE
    "^(SDL[A-Za-z0-9_]*\\.h|SDL2/.*|GL/.*|GLES[0-9]*/.*|EGL/.*|KHR/.*|epoxy/.*|vorbis/.*|ogg/.*|gtk/.*|gdk/.*|glib.*|gio/.*|cairo.*|librsvg/.*|X11/.*|wayland.*|dlfcn\\.h|unistd\\.h|sys/.*|pthread\\.h|fcntl\\.h|spawn\\.h|dirent\\.h|poll\\.h|termios\\.h|semaphore\\.h)$")
set(FORBIDDEN_NAME
    "(^|[^A-Za-z0-9_])(SDL_[A-Za-z]|GL(uint|int|enum|float|sizei|boolean|char|void|bitfield)[^A-Za-z0-9_]|gl[A-Z][a-z]|Gtk[A-Z]|Gdk[A-Z]|OggVorbis_File|vorbis_[a-z]|cairo_[a-z]|Rsvg[A-Z])")
set(EXEMPT "^(platform|tests|content/tool|build[^/]*|\\.git)/")

file(GLOB_RECURSE all_files RELATIVE ${SOURCE_DIR}
    ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.hpp ${SOURCE_DIR}/*.c ${SOURCE_DIR}/*.cc ${SOURCE_DIR}/*.cpp)

set(failures "")
set(platform_queue "")
set(platform_seen "")

# A forbidden header is a failure; a platform header is queued to be read in turn.
macro(check_include line what)
    if("${line}" MATCHES "#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
        set(included ${CMAKE_MATCH_1})
        if(included MATCHES "${FORBIDDEN_INCLUDE}")
            string(APPEND failures "  ${what} <${included}>, which only platform/ may use\n")
        elseif(included MATCHES "^platform/" AND EXISTS ${SOURCE_DIR}/${included})
            list(APPEND platform_queue ${included})
        endif()
    endif()
endmacro()

foreach(path ${all_files})
    if(path MATCHES "${EXEMPT}")
        continue()
    endif()
    file(STRINGS ${SOURCE_DIR}/${path} lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
        check_include("${line}" "${path}: includes")
    endforeach()
endforeach()

# The platform headers reached from outside, and whatever platform headers they include.
while(platform_queue)
    list(POP_FRONT platform_queue header)
    if(header IN_LIST platform_seen)
        continue()
    endif()
    list(APPEND platform_seen ${header})
    file(STRINGS ${SOURCE_DIR}/${header} lines)
    foreach(line IN LISTS lines)
        string(REGEX REPLACE "//.*$" "" code "${line}")
        if(code MATCHES "#[ \t]*include")
            check_include("${code}" "${header}: included from outside platform/, includes")
        elseif(code MATCHES "${FORBIDDEN_NAME}")
            string(STRIP "${code}" code)
            string(APPEND failures "  ${header}: included from outside platform/, names a platform type: ${code}\n")
        endif()
    endforeach()
endwhile()

if(failures)
    message(FATAL_ERROR "The platform boundary is crossed:\n${failures}"
        "Such types and headers belong in an internal header under platform/.")
endif()
list(LENGTH platform_seen nHeaders)
message(STATUS "Platform boundary kept (${nHeaders} platform headers reached from outside).")
