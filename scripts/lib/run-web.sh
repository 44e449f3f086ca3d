#!/usr/bin/env bash
# Builds the page (the "web" preset: WebAssembly through Debian's emscripten)
# and serves build/web/dist/web on 127.0.0.1 (scripts/lib/serve_web.py: the
# precompressed files with their encodings) until Ctrl-C. Usage: scripts/run --web [PORT]   (default 8080)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
source scripts/lib/deps.sh
source scripts/lib/build.sh

port=${1:-8080}
zelvato_require "${zelvato_web_build_packages[@]}"
echo "Building the page (the first time also libjpeg-turbo and FreeType for WebAssembly: a few minutes)..."
zelvato_build web zelvato-web-page
echo "Zelvato in the browser: http://127.0.0.1:$port/  (a click goes full screen; Ctrl-C stops the server)"
exec /usr/bin/python3 scripts/lib/serve_web.py build/web/dist/web "$port"
