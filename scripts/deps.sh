# Sourced by run.sh and test.sh: installs the Debian packages named in
# "$@" that are missing. Uses sudo when not run as root.
ensure_packages() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "Installing missing packages: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

BUILD_PACKAGES=(cmake make g++ pkg-config libncurses-dev libspectrum-dev zlib1g-dev libbz2-dev libzip-dev libsqlite3-dev libsndfile1-dev)
# What benchmarks/compare_processes.py compares with: listbasic.
BENCH_PACKAGES=(fuse-emulator-utils zmakebas less time)
