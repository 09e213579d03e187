#!/usr/bin/env bash
# Installs what is missing, builds the program in Release and starts it from the project root, where
# resources/icon/icon.png and resources/succulents resolve.
#
#   ./run.sh             reads the bundled demo site, started here on 127.0.0.1:8737
#   ./run.sh --site URL  reads the site at URL (scheme, host and optional port) instead
set -euo pipefail
cd "$(dirname "$0")"

demo_port=8737
site_root="http://127.0.0.1:${demo_port}"
use_demo=ON
if [ "${1:-}" = "--site" ]; then
    [ -n "${2:-}" ] || { echo "usage: $0 [--site URL]" >&2; exit 2; }
    site_root="${2%/}"
    use_demo=OFF
    shift 2
fi

scripts/install-deps.sh
# Both settings are passed every time, so that a build for another site does not stick.
cmake --preset release -DHALVORIN_BUILD_DEMO_SITE="$use_demo" -DSUCCULENT_SITE_ROOT="$site_root"
cmake --build --preset release

if [ "$use_demo" = ON ]; then
    # The program is built to read 127.0.0.1:8737: with the port held by another program, an
    # update would read whatever that is, so nothing starts until the demo site listens there.
    . scripts/background.sh
    demo_log=$(mktemp)
    site_pid=
    trap 'stop_programs $site_pid; rm -f "$demo_log"' EXIT
    if ! start_demo_site build/release/demo-site/Halvorin-demo-site "$demo_log" "$demo_port"; then
        echo "$0: the demo site cannot listen on 127.0.0.1:$demo_port; another program may hold" \
            "the port. Stop it and start again, or read another site: $0 --site URL" >&2
        exit 1
    fi
fi
build/release/Halvorin/Halvorin "$@"
