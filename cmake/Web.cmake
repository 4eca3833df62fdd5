# The web build (scripts/build-web.sh): Emscripten, with SDL2, Bullet and SQLite cross-built from
# Debian's sources into MECHSHIFT_WEB_SYSROOT and the header-only libraries seen through its hdr/.
# Defines the targets the desktop build gets from find_package, so the layers' CMake files stay as
# they are.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "MECHSHIFT_WEB needs the Emscripten toolchain (emcmake cmake ...)")
endif()
set(web_root "${MECHSHIFT_WEB_SYSROOT}")
foreach(lib SDL2 BulletDynamics BulletCollision LinearMath sqlite3)
  if(NOT EXISTS "${web_root}/lib/lib${lib}.a")
    message(FATAL_ERROR "${web_root}/lib/lib${lib}.a is missing: run scripts/build-web.sh")
  endif()
endforeach()

add_library(web_headers INTERFACE)
target_include_directories(web_headers SYSTEM INTERFACE "${web_root}/hdr")
add_library(nlohmann_json::nlohmann_json ALIAS web_headers)
add_library(glm::glm ALIAS web_headers)
add_library(CLI11::CLI11 ALIAS web_headers)

add_library(web_sqlite INTERFACE)
target_include_directories(web_sqlite SYSTEM INTERFACE "${web_root}/include")
target_link_libraries(web_sqlite INTERFACE "${web_root}/lib/libsqlite3.a")
add_library(SQLite::SQLite3 ALIAS web_sqlite)

add_library(web_bullet INTERFACE)
target_include_directories(web_bullet SYSTEM INTERFACE "${web_root}/include/bullet")
target_link_libraries(web_bullet INTERFACE "${web_root}/lib/libBulletDynamics.a"
                      "${web_root}/lib/libBulletCollision.a" "${web_root}/lib/libLinearMath.a")
add_library(PkgConfig::BULLET ALIAS web_bullet)

add_library(web_sdl INTERFACE)
target_include_directories(web_sdl SYSTEM INTERFACE "${web_root}/include/SDL2")
target_link_libraries(web_sdl INTERFACE "${web_root}/lib/libSDL2.a")
add_library(SDL2::SDL2 ALIAS web_sdl)

add_library(web_openal INTERFACE)
target_link_options(web_openal INTERFACE -lopenal)
add_library(OpenAL::OpenAL ALIAS web_openal)

# No threads in the page: the store syncs with a plain call.
add_library(Threads::Threads INTERFACE IMPORTED)

# What Emscripten 3.1's libc++ lacks of C++20: <coroutine> under its own name (a header of ours that
# forwards to std::experimental), and a constexpr std::vector, so constinit cannot be checked (the
# vector it marks is still zero-initialised before any code runs).
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/app/platform/web/compat)
add_compile_definitions(constinit=)

# -O2 and -O3 meet a crash of LLVM 14's coroutine splitting under WebAssembly exceptions (a routine
# that returns from inside a loop); -Os compiles it, and makes the download smaller.
set(CMAKE_C_FLAGS_RELEASE "-Os -DNDEBUG" CACHE STRING "" FORCE)
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG" CACHE STRING "" FORCE)

# Exceptions carry data errors and the command line's refusals; WebAssembly's own are the cheap kind.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
