#!/usr/bin/env bash
# Installs what is missing, builds, makes Functions.mdb and starts Zorvik on it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh
cd build
exec ./zorvik
