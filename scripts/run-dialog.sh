#!/usr/bin/env bash
# Builds the bundles and shows what the plug-in loader finds in them.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/bootstrap.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C build
./build/tools/pdeinfo/pdeinfo build/bundles/Trellan.plugin build/bundles/Accounting.plugin
