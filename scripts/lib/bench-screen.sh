# Shared by scripts/bench-startup and scripts/bench-stepping (sourced, not run).
# A private X screen, the peer viewers the figures are set against, and how each is started.

# Installs the peer viewers that are missing (Debian 12 packages), as scripts/deps installs ours.
bench_install_peers() {
    local missing=()
    for p in "$@"; do command -v "$p" >/dev/null || missing+=("$p"); done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing the peer viewers: ${missing[*]}" >&2
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null ||
        { "${sudo[@]}" apt-get update -qq && "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null; }
}

# Starts Xvfb 1920 x 1080 and xcompmgr on it; the caller's EXIT trap stops the processes listed
# in bench_pids. Leaves DISPLAY set. $1: a scratch folder.
bench_pids=()
bench_start_screen() {
    local work="$1"
    : >"$work/display"
    Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
    bench_pids+=($!)
    for _ in $(seq 300); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || { echo "Xvfb did not start" >&2; return 1; }
    export DISPLAY=":$(head -n1 "$work/display")"
    export QT_QPA_PLATFORM=xcb
    unset WAYLAND_DISPLAY
    xcompmgr 2>/dev/null &
    bench_pids+=($!)
    sleep 0.5
    # The peers keep settings and caches in the home folder: a private one, the same for every run,
    # so none of them meets a first start after the warming run nor reads the user's settings.
    export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
    export XDG_RUNTIME_DIR="$work/runtime" NO_AT_BRIDGE=1 GDK_BACKEND=x11
    mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
}

bench_stop_screen() {
    for pid in "${bench_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
}

# The command line that opens FILE in a peer viewer, each showing the whole picture fitted to its
# window as it does by default (feh needs -. for that, and the folder to step through).
bench_peer_command() {
    local viewer="$1" file="$2"
    case "$viewer" in
        feh) echo "feh -. --start-at $file $(dirname "$file")" ;;
        *) echo "$viewer $file" ;;
    esac
}

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR) print v[int((NR + 1) / 2)]; else print "nan" }'; }
