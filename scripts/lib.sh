# Shared by the set-up scripts: the Debian packages a build needs, installed
# when missing, and the build folders.
set -euo pipefail

LUMORA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Packages every build needs; libxlsxwriter-dev is the writer under the
# XLSX format library, libgtk-4-dev the toolkit of the display module.
LUMORA_BUILD_PACKAGES=(g++ cmake ninja-build pkg-config ccache libicu-dev zlib1g-dev libtidy-dev libcairo2-dev libfontconfig-dev libfreetype-dev libharfbuzz-dev libcups2-dev fonts-liberation2 fonts-dejavu libpng-dev libjpeg62-turbo-dev libtiff-dev libsqlite3-dev unixodbc-dev libxml2-dev libxlsxwriter-dev libgtk-4-dev)
# Packages the test build needs in addition; PostgreSQL and its ODBC driver
# are the private server of the ODBC tests (scripts/private-postgres), clang
# and its runtime libraries (libFuzzer among them) the clang and fuzz builds,
# mold the linker of the test programs (a build without it uses the
# compiler's own), mingw-w64-common the Windows headers whose numbers
# tests/scripts/platform-numbers reads as text, python3-networkx the
# reference that made the link-group table of tests/database/links, sqlite3
# the command-line program the tests run the engine's printed SQL through,
# python3-convertdate and python3-babel the references for the Hebrew and
# Hijri dates and the month names of the value texts, locales-all the
# locales glibc's date writes the Japanese, Taiwanese and Thai years in,
# fonts-noto-core the faces of the scripts DejaVu lacks for the text layout
# tests, libharfbuzz-bin the hb-shape their shaping is compared with,
# unicode-data the Unicode break and bidi test files, and libxml2-utils the
# xmllint that checks the saved connections' files and the OLAP display
# settings, openssl the standard AES that the OLAP connection cipher is
# checked against, emf2svg the converter that reads the pages' metafiles, and
# python3-reportlab the PDF library the pages benchmark builds the same
# pages with, and python3-openpyxl the reader of the XLSX exports;
# libgtk-4-1, xvfb, xdotool, imagemagick and xclip run the designer's
# dialogs on a display of the test's own, drive them, take their pictures
# and read the desktop clipboard.
LUMORA_TEST_PACKAGES=(googletest poppler-utils libsqliteodbc libgtest-dev libgmock-dev clang libclang-rt-dev python3-olefile libgsf-bin python3-cryptography strace python3-pil emf2svg dynamite gnumeric postgresql odbc-postgresql unixodbc mold mingw-w64-common python3-networkx sqlite3 python3-convertdate python3-babel python3-reportlab locales-all fonts-noto-core libharfbuzz-bin unicode-data libxml2-utils openssl python3-openpyxl libgtk-4-1 xvfb xdotool imagemagick xclip)
# Packages the benchmarks need in addition: the peers they
# are measured against (OpenSSL, Protocol Buffers, Lua, Pango for text
# layout, valgrind for the instruction counts, pycairo drawing the pages
# the PDF export draws, and Xvfb and xdotool the display the designer's
# dialogs are painted and clicked on).
LUMORA_BENCH_PACKAGES=(libssl-dev libprotobuf-dev protobuf-compiler liblua5.4-dev libpango1.0-dev valgrind python3-cairo xvfb xdotool)

# Installs the named Debian packages that are not installed yet, and only
# those: a package that is installed is upgraded only where a new one needs
# its newer version (as a fresh machine behind on its updates does), and
# nothing is installed when that would remove one (apt is asked first, which
# needs no root). What is installed and upgraded is named first.
ensure_packages() {
  local missing=()
  local package
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$package")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return 0
  fi
  echo "Missing packages: ${missing[*]}"
  local as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      as_root=(sudo)
    else
      echo "error: packages ${missing[*]} are missing and this user cannot install them (run as root)" >&2
      exit 1
    fi
  fi
  local install=(apt-get install -y -q --no-install-recommends --no-upgrade)
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  # apt's plan: "Inst NAME [INSTALLED-VERSION] (NEW-VERSION ...)" for an
  # upgrade, "Inst NAME (VERSION ...)" for a package new to this machine,
  # "Remv NAME [VERSION]" for a removal.
  local plan
  plan=$(env DEBIAN_FRONTEND=noninteractive "${install[@]}" --simulate "${missing[@]}") || {
    echo "error: apt cannot install ${missing[*]}" >&2
    exit 1
  }
  local removed
  removed=$(awk '$1 == "Remv" { printf "%s%s", sep, $2; sep = " " }' <<<"$plan")
  if [ -n "$removed" ]; then
    echo "error: installing ${missing[*]} would remove the installed packages $removed; install them yourself" >&2
    exit 1
  fi
  local upgraded
  upgraded=$(awk '$1 == "Inst" && $3 ~ /^\[/ { printf "%s%s", sep, $2; sep = " " }' <<<"$plan")
  if [ -n "$upgraded" ]; then
    echo "Upgrading, as the new packages need: $upgraded"
  fi
  echo "Installing: $(awk '$1 == "Inst" && $3 !~ /^\[/ { printf "%s%s", sep, $2; sep = " " }' <<<"$plan")"
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive "${install[@]}" "${missing[@]}"
}

# Parallel jobs of builds and test runs; LUMORA_JOBS overrides on a shared machine.
LUMORA_JOBS=${LUMORA_JOBS:-$(nproc)}

# Configures (when needed) and builds a build folder: configure_and_build DIR [cmake options...]
configure_and_build() {
  local dir=$1
  shift
  cmake -S "$LUMORA_ROOT" -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j "$LUMORA_JOBS"
}

# Runs every test of a build folder.
run_tests() {
  ctest --test-dir "$1" --output-on-failure -j "$LUMORA_JOBS"
}

# The temporary folder, TMPDIR or /tmp, without a trailing slash: empty for
# TMPDIR=/, which is no temporary folder.
temporary_root() {
  local root=${TMPDIR:-/tmp}
  while [ "${root%/}" != "$root" ]; do
    root=${root%/}
  done
  echo "$root"
}

# Whether PATH is a path below the temporary folder (not the folder itself,
# nor a path that climbs out of it).
under_temporary_root() {
  local root
  root=$(temporary_root)
  [ -n "$root" ] && [[ $1 == "$root"/?* ]] && [[ /$1/ != */../* ]]
}

# Makes a new folder in the temporary folder and sets the variable named VAR
# to its path: make_temporary_folder VAR [NAME]. Fails, saying why, when the
# temporary folder is missing, when mktemp fails (as on a full disk) or
# answers anything but a new folder of this user below the temporary folder;
# VAR is then empty. Nothing relies on set -e, which does not hold in a
# function whose status is tested, so call it as
# `make_temporary_folder work || exit 1`: an empty or wrong path is then
# never written to or removed.
make_temporary_folder() {
  local _lumora_variable=$1 _lumora_root _lumora_made
  printf -v "$_lumora_variable" '%s' ''
  _lumora_root=$(temporary_root)
  if [ -z "$_lumora_root" ] || [ ! -d "$_lumora_root" ]; then
    echo "error: the temporary folder '${TMPDIR:-/tmp}' (TMPDIR) is missing or the root folder" >&2
    return 1
  fi
  if ! _lumora_made=$(mktemp -d "$_lumora_root/${2:-lumora}.XXXXXX"); then
    echo "error: cannot make a folder in the temporary folder $_lumora_root (is its disk full?)" >&2
    return 1
  fi
  if ! under_temporary_root "$_lumora_made" || [ ! -d "$_lumora_made" ] || [ -L "$_lumora_made" ] \
      || [ ! -O "$_lumora_made" ]; then
    echo "error: mktemp answered '$_lumora_made', which is no new folder in $_lumora_root" >&2
    return 1
  fi
  printf -v "$_lumora_variable" '%s' "$_lumora_made"
}

# Removes a folder that make_temporary_folder made; refuses any other path
# (an empty one is nothing to remove).
remove_temporary_folder() {
  if [ -z "$1" ]; then
    return 0
  fi
  if ! under_temporary_root "$1"; then
    echo "error: not removing '$1', which is not in the temporary folder $(temporary_root)" >&2
    return 1
  fi
  rm -rf -- "$1"
}

# The builds of scripts/test by their short names, in the order it makes
# them.
LUMORA_TEST_BUILDS=(test release clang threads fuzz)

# The short names of the builds that scripts/test keeps after their tests,
# as LUMORA_KEEP_BUILDS names them: kept_builds SETTING DEFAULT. SETTING is
# a list of short names separated by commas, "all" (or 1) or "none" (or 0);
# an empty SETTING takes DEFAULT. Fails naming an unknown name, so that a
# misspelt build is not removed unasked.
kept_builds() {
  local setting=${1:-$2}
  case $setting in
    all | 1) echo "${LUMORA_TEST_BUILDS[*]}"; return 0 ;;
    none | 0) echo; return 0 ;;
  esac
  local names=() kept=() name build known
  IFS=, read -r -a names <<<"$setting"
  for name in "${names[@]}"; do
    known=0
    for build in "${LUMORA_TEST_BUILDS[@]}"; do
      [ "$name" = "$build" ] && known=1
    done
    if [ "$known" = 0 ]; then
      echo "error: LUMORA_KEEP_BUILDS names '$name', no build of scripts/test; its builds are" \
        "${LUMORA_TEST_BUILDS[*]}, or all or none" >&2
      return 1
    fi
    kept+=("$name")
  done
  echo "${kept[*]}"
}

# The nearest folder of PATH that exists (PATH itself when it does).
existing_parent() {
  local path=$1
  while [ ! -d "$path" ]; do
    path=$(dirname "$path")
  done
  echo "$path"
}

# What ccache may still add to its cache before it evicts, in KB, and its
# folder: "KB FOLDER"; nothing without ccache.
ccache_growth() {
  command -v ccache >/dev/null 2>&1 || return 0
  local folder limit size
  folder=$(ccache -k cache_dir 2>/dev/null) && limit=$(ccache -k max_size 2>/dev/null) || return 0
  size=$(ccache --print-stats 2>/dev/null | awk '$1 == "cache_size_kibibyte" { print $2 }')
  # max_size is "5.0G" (or "5.0 GiB", "500M", "1T") or a number of bytes.
  awk -v limit="$limit" -v size="${size:-0}" -v folder="$folder" 'BEGIN {
    unit = match(limit, /[KMGT]/) ? substr(limit, RSTART, 1) : ""; scale = 1 / 1024
    if (unit == "K") scale = 1; else if (unit == "M") scale = 1024; else if (unit == "G") scale = 1024 ^ 2
    else if (unit == "T") scale = 1024 ^ 3
    growth = int(limit * scale) - size
    printf "%d %s\n", (growth > 0 ? growth : 0), folder }'
}

# Fails, saying what is needed where and what is free, unless the build
# folder and the temporary folder (and ccache's, which the build fills)
# have room: require_build_space DESCRIPTION FOLDER BUILD-GB TEMPORARY-GB.
# Folders on one file system add their needs up. What FOLDER already holds
# counts towards its need, since a build made before is rebuilt mostly in
# place; 2 GB are asked for all the same, for the programs a rebuild links
# beside those it replaces. LUMORA_BUILD_SPACE_GB replaces BUILD-GB.
require_build_space() {
  local description=$1 folder=$2 build_gb=${LUMORA_BUILD_SPACE_GB:-$3}
  if [[ ! $build_gb =~ ^[0-9]+$ ]]; then
    echo "error: LUMORA_BUILD_SPACE_GB is '$build_gb', not a whole number of GB" >&2
    return 1
  fi
  local build_kb=$((build_gb * 1024 * 1024)) temporary_kb=$(($4 * 1024 * 1024)) margin_kb=$((2 * 1024 * 1024))
  if [ -d "$folder" ]; then
    local held_kb
    held_kb=$(du -sk -- "$folder" | cut -f1)
    build_kb=$((build_kb - ${held_kb:-0} > margin_kb ? build_kb - ${held_kb:-0} : margin_kb))
  fi
  local temporary
  temporary=$(temporary_root)
  local places=("${folder#"$LUMORA_ROOT"/}|$folder|$build_kb"
    "the temporary folder $temporary|$temporary|$temporary_kb")
  local growth
  growth=$(ccache_growth)
  if [ -n "$growth" ]; then
    places+=("ccache's folder ${growth#* }|${growth#* }|${growth%% *}")
  fi
  # Each file system's mount point, free KB, need and what needs it.
  local -A free_kb need_kb users
  local place label path kb available target
  for place in "${places[@]}"; do
    IFS='|' read -r label path kb <<<"$place"
    read -r available target < <(df -k --output=avail,target -- "$(existing_parent "$path")" | tail -n 1)
    if [ -z "$target" ]; then
      echo "error: df cannot tell the free room of $path" >&2
      return 1
    fi
    free_kb[$target]=$available
    need_kb[$target]=$((${need_kb[$target]:-0} + kb))
    users[$target]+="${users[$target]:+, }$label $(((kb + 1024 * 1024 - 1) / (1024 * 1024))) GB"
  done
  for target in "${!need_kb[@]}"; do
    if [ "${need_kb[$target]}" -gt "${free_kb[$target]}" ]; then
      echo "error: the $description needs about $(((need_kb[$target] + 1024 * 1024 - 1) / (1024 * 1024))) GB" \
        "free on $target (${users[$target]}); $((free_kb[$target] / (1024 * 1024))) GB are free. Free some room," \
        "keep fewer builds (LUMORA_KEEP_BUILDS) or, where the builds are known to need less, set" \
        "LUMORA_BUILD_SPACE_GB to the GB one needs" >&2
      return 1
    fi
  done
}
