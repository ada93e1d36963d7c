#!/usr/bin/env bash
# Builds the game for the web: build-web/ballstream.html, .js, .wasm and .data (the content).
#   scripts/web.sh          install what is missing, build the dependencies once, build build-web/
#   scripts/web.sh serve [--port N]
#                           build, then serve build-web/ (compressed) on port 8080, or N, of every
#                           address of this machine
#   scripts/web.sh test     build, then run the browser test (headless Chromium with touch)
#   scripts/web.sh lighthouse
#                           build, serve on a free loopback port and score the page with Lighthouse
#                           12.2.3 in its mobile mode (build-web/lighthouse.json)
#
# The dependencies (Bullet, SDL2, FreeType, SQLite, and Dear ImGui for the inspector) are built from Debian's source packages with
# Debian's emscripten, once, into $BALLSTREAM_WEB_CACHE (default ~/.cache/ballstream-web); nothing of
# that lands in the source tree. Header-only libraries (GLM, nlohmann-json, stb) are the system's.
set -euo pipefail
cd "$(dirname "$0")/.."
cache=${BALLSTREAM_WEB_CACHE:-$HOME/.cache/ballstream-web}
prefix=$cache/prefix
jobs=${BALLSTREAM_WEB_JOBS:-8}
mode=${1:-build}
port=8080
if [ "$mode" = serve ] && [ $# -gt 1 ]; then
  if [ "$2" = --port ] && [ $# -eq 3 ] && [[ "$3" =~ ^[0-9]+$ ]]; then
    port=$3
  else
    echo "usage: scripts/web.sh serve [--port N]" >&2
    exit 2
  fi
fi

# Debian's emscripten runs its JavaScript tools with Debian's own Node modules.
export NODE_PATH=/usr/share/nodejs

packages=(emscripten chromium dpkg-dev cmake ninja-build tcl python3 libglm-dev nlohmann-json3-dev libstb-dev
  fonts-dejavu-core fonttools brotli nodejs npm)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# A Node from another source may already provide npm.
if [ ${#missing[@]} -gt 0 ] && command -v npm >/dev/null; then
  kept=()
  for p in "${missing[@]}"; do [ "$p" = npm ] || [ "$p" = nodejs ] || kept+=("$p"); done
  missing=("${kept[@]+"${kept[@]}"}")
fi
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "web: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update
  "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

# Source packages, fetched with a source list of our own so the system's apt setup is left as it is.
fetch_sources() {
  local apt=$cache/apt
  mkdir -p "$apt/lists/partial" "$cache/src"
  . /etc/os-release
  cat >"$apt/sources.list" <<EOF
deb-src http://deb.debian.org/debian $VERSION_CODENAME main
deb-src http://deb.debian.org/debian-security $VERSION_CODENAME-security main
EOF
  local opts=(-o "Dir::Etc::sourcelist=$apt/sources.list" -o Dir::Etc::sourceparts=- -o "Dir::State::Lists=$apt/lists"
    -o APT::Sandbox::User=root)
  apt-get "${opts[@]}" update
  (cd "$cache/src" && apt-get "${opts[@]}" source "$@")
}
src_dir() { find "$cache/src" -maxdepth 1 -type d -name "$1-*" | sort | tail -1; }
if [ ! -f "$cache/src/.fetched" ]; then
  fetch_sources bullet libsdl2 freetype sqlite3
  touch "$cache/src/.fetched"
fi
# Dear ImGui came later than the others: a cache made before it fetches it alone.
if [ -z "$(src_dir imgui)" ]; then
  fetch_sources imgui
fi

# One dependency: configure with emcmake in $cache/build/NAME, install into $prefix, stamp when done.
build_dep() {
  local name=$1 src=$2
  shift 2
  [ -f "$cache/build/$name.done" ] && return 0
  echo "web: building $name for the web"
  rm -rf "$cache/build/$name"
  emcmake cmake -S "$src" -B "$cache/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" >"$cache/build/$name.log"
  cmake --build "$cache/build/$name" -j "$jobs" >>"$cache/build/$name.log"
  cmake --install "$cache/build/$name" >>"$cache/build/$name.log"
  touch "$cache/build/$name.done"
}
mkdir -p "$cache/build" "$prefix/include" "$prefix/lib"

build_dep bullet "$(src_dir bullet)" -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
  -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_BULLET3=OFF -DINSTALL_LIBS=ON \
  -DUSE_GLUT=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF
build_dep sdl2 "$(src_dir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
build_dep freetype "$(src_dir freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON

# SQLite: Debian's source is the full tree; its Makefile makes the one-file amalgamation (with tclsh),
# which emcc then compiles. The web has one thread and no shared memory between files.
if [ ! -f "$cache/build/sqlite3.done" ]; then
  echo "web: building sqlite3 for the web"
  s=$cache/build/sqlite3
  rm -rf "$s" && mkdir -p "$s"
  (cd "$s" && "$(src_dir sqlite3)/configure" >"$s.log" && make sqlite3.c >>"$s.log")
  emcc -O2 -c "$s/sqlite3.c" -o "$s/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_DEFAULT_MEMSTATUS=0
  emar rcs "$prefix/lib/libsqlite3.a" "$s/sqlite3.o"
  cp "$s/sqlite3.h" "$prefix/include/"
  touch "$cache/build/sqlite3.done"
fi

# Dear ImGui for the inspector page: its core, the std::string helpers and the OpenGL 3 and SDL2
# backends, as Debian's libimgui-dev has them, compiled with emcc. The OpenGL 3 backend draws through
# WebGL 2 as OpenGL ES 3 ("#version 300 es"), with 32-bit indices: ES 3.0 has no base vertex, so a
# list of more than 65536 vertices (the physics drawing of a level) needs them. ImGui's own stb copies
# stay inside it (the game has no stb_truetype or stb_rect_pack of its own to share).
if [ ! -f "$cache/build/imgui.done" ]; then
  echo "web: building imgui for the web"
  s=$cache/build/imgui i=$(src_dir imgui)
  rm -rf "$s" && mkdir -p "$s" "$prefix/include/imgui/backends"
  objs=()
  for f in imgui.cpp imgui_draw.cpp imgui_tables.cpp imgui_widgets.cpp misc/cpp/imgui_stdlib.cpp \
    backends/imgui_impl_opengl3.cpp backends/imgui_impl_sdl.cpp; do
    o=$s/$(basename "$f" .cpp).o
    em++ -O2 -c "$i/$f" -o "$o" -I"$i" -I"$prefix/include" -I"$prefix/include/SDL2" -DIMGUI_IMPL_OPENGL_ES3 \
      '-DImDrawIdx=unsigned int'
    objs+=("$o")
  done
  emar rcs "$prefix/lib/libimgui.a" "${objs[@]}"
  cp "$i"/*.h "$i/misc/cpp/imgui_stdlib.h" "$prefix/include/imgui/"
  cp "$i"/backends/imgui_impl_opengl3.h "$i"/backends/imgui_impl_sdl.h "$prefix/include/imgui/backends/"
  touch "$cache/build/imgui.done"
fi

# Header-only libraries: the system's copies, linked into the prefix so no other system header leaks in.
for h in glm nlohmann stb; do
  [ -e "$prefix/include/$h" ] || ln -s "/usr/include/$h" "$prefix/include/$h"
done

emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DBALLSTREAM_WERROR=ON \
  -DBALLSTREAM_WEB_PREFIX="$prefix" >/dev/null
cmake --build build-web -j "$jobs"

case "$mode" in
  build) ;;
  serve)
    exec python3 web/serve.py --dir build-web --port "$port"
    ;;
  test)
    # The test's Node packages (tests/web/package.json) live in the cache, not in the tree.
    node_dir=$cache/node
    if ! cmp -s tests/web/package.json "$node_dir/package.json" || [ ! -d "$node_dir/node_modules/playwright-core" ]; then
      mkdir -p "$node_dir"
      cp tests/web/package.json "$node_dir/package.json"
      (cd "$node_dir" && npm install --no-audit --no-fund --no-package-lock)
    fi
    NODE_PATH=$node_dir/node_modules exec node --test tests/web/
    ;;
  lighthouse)
    # Lighthouse 12 (13 wants a newer Node than Debian's), installed in the cache like the test's packages.
    lh_dir=$cache/lighthouse
    if [ ! -x "$lh_dir/node_modules/.bin/lighthouse" ]; then
      mkdir -p "$lh_dir"
      (cd "$lh_dir" && npm install --no-audit --no-fund --no-package-lock -E lighthouse@12.2.3)
    fi
    lh_port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    python3 web/serve.py --dir build-web --port "$lh_port" --bind 127.0.0.1 2>/dev/null &
    server=$!
    trap 'kill $server' EXIT
    sleep 1
    CHROME_PATH=$(command -v chromium) "$lh_dir/node_modules/.bin/lighthouse" "http://127.0.0.1:$lh_port/ballstream.html" \
      --only-categories=performance,accessibility --output=json --output-path=build-web/lighthouse.json --quiet \
      --chrome-flags="--headless=new --no-sandbox --use-gl=swiftshader --enable-unsafe-swiftshader"
    python3 - <<'PY'
import json
r = json.load(open("build-web/lighthouse.json"))
print("lighthouse: " + ", ".join("%s %.2f" % (c["id"], c["score"]) for c in r["categories"].values()) + "; " +
      ", ".join("%s %s" % (k, r["audits"][k]["displayValue"]) for k in
                ["first-contentful-paint", "largest-contentful-paint", "speed-index", "total-blocking-time",
                 "total-byte-weight"]))
PY
    ;;
  *)
    echo "usage: scripts/web.sh [build|serve [--port N]|test|lighthouse]" >&2
    exit 2
    ;;
esac
