#!/usr/bin/env bash
# Builds the page (the "web" preset: WebAssembly through Debian's emscripten)
# and serves build/web/dist/web on 127.0.0.1 with a plain static server until
# Ctrl-C. Usage: scripts/run --web [PORT]   (default 8080)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
source scripts/lib/deps.sh

port=${1:-8080}
zelvato_require "${zelvato_web_build_packages[@]}"
mkdir -p build
echo "Building the page (the first time also libjpeg-turbo and FreeType for WebAssembly: a few minutes)..."
scripts/lib/web-deps.sh build/web-deps
cmake --preset web >build/configure-web.log 2>&1 || { tail -n 40 build/configure-web.log >&2; exit 1; }
cmake --build --preset web --target zelvato-web >build/build-web.log 2>&1 || {
    grep -E 'error' -A3 build/build-web.log >&2 || tail -n 40 build/build-web.log >&2
    exit 1
}
echo "Zelvato in the browser: http://127.0.0.1:$port/  (a click goes full screen; Ctrl-C stops the server)"
exec /usr/bin/python3 -m http.server --bind 127.0.0.1 --directory build/web/dist/web "$port"
