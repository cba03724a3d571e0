#!/usr/bin/env bash
# Makes the private Wine prefix of the tests once; later calls only check it.
set -euo pipefail
source "$(dirname "$0")/wine_env.sh"
prefix_ready "$1"
echo "wine prefix ready: $1"
