# The libraries of the web build, as the same targets and variables the desktop build gets from its
# find_package calls. scripts/web.sh builds them with emscripten into BALLSTREAM_WEB_PREFIX; GLM,
# nlohmann-json and stb are the system's headers, linked into that prefix.
set(BALLSTREAM_WEB_PREFIX "" CACHE PATH "Where scripts/web.sh installed the web build's libraries")
if(NOT IS_DIRECTORY "${BALLSTREAM_WEB_PREFIX}/include")
  message(FATAL_ERROR "BALLSTREAM_WEB_PREFIX (${BALLSTREAM_WEB_PREFIX}) holds no libraries: build with scripts/web.sh")
endif()
set(_web_inc "${BALLSTREAM_WEB_PREFIX}/include")
set(_web_lib "${BALLSTREAM_WEB_PREFIX}/lib")

function(_web_library target)
  cmake_parse_arguments(A "" "" "LIBS;INCLUDES" ${ARGN})
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(l ${A_LIBS})
    if(NOT EXISTS "${_web_lib}/lib${l}.a")
      message(FATAL_ERROR "web build: ${_web_lib}/lib${l}.a is missing; run scripts/web.sh")
    endif()
    list(APPEND libs "${_web_lib}/lib${l}.a")
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${A_INCLUDES}"
                                             INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

_web_library(glm::glm INCLUDES ${_web_inc})
_web_library(nlohmann_json::nlohmann_json INCLUDES ${_web_inc})
_web_library(SQLite::SQLite3 LIBS sqlite3 INCLUDES ${_web_inc})
_web_library(Freetype::Freetype LIBS freetype INCLUDES ${_web_inc}/freetype2)
_web_library(SDL2::SDL2 LIBS SDL2 INCLUDES ${_web_inc})
# Dear ImGui for the inspector page (the desktop's pkg-config target by name); its OpenGL 3 backend
# was built for WebGL 2 as OpenGL ES 3, with 32-bit indices, which every user must see alike.
_web_library(PkgConfig::IMGUI LIBS imgui INCLUDES ${_web_inc}/imgui ${_web_inc}/SDL2)
set_property(TARGET PkgConfig::IMGUI PROPERTY INTERFACE_COMPILE_DEFINITIONS IMGUI_IMPL_OPENGL_ES3
                                                                          "ImDrawIdx=unsigned int")

# Bullet's libraries in link order, as FindBullet gives them, and as the one target the engine links.
set(BULLET_INCLUDE_DIRS ${_web_inc}/bullet)
set(BULLET_LIBRARIES ${_web_lib}/libBulletDynamics.a ${_web_lib}/libBulletCollision.a ${_web_lib}/libLinearMath.a)
add_library(bs::bullet INTERFACE IMPORTED)
target_include_directories(bs::bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
target_link_libraries(bs::bullet INTERFACE ${BULLET_LIBRARIES})

# stb_image and stb_image_write: the system's headers, their implementation compiled here (the desktop
# links Debian's libstb).
add_library(stb STATIC ${CMAKE_CURRENT_LIST_DIR}/StbImplementation.c)
target_include_directories(stb SYSTEM PUBLIC ${_web_inc})

# libepoxy's header for the GL backend, answered by WebGL 2 (compat/epoxy/gl.h).
add_library(web_epoxy INTERFACE)
target_include_directories(web_epoxy INTERFACE ${CMAKE_CURRENT_LIST_DIR}/compat)
add_library(PkgConfig::EPOXY ALIAS web_epoxy)

# <coroutine> for every target (compat/coroutine).
include_directories(BEFORE ${CMAKE_CURRENT_LIST_DIR}/compat)
# clang 14 warns that the experimental coroutine types will go; they are the only ones this libc++ has.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# The content readers report a malformed file by catching the JSON parser's exception, and a routine
# that throws is stopped with a logged error; Debian's emscripten leaves catching off unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
