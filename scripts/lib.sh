# Shared by the set-up scripts: the Debian packages a build needs, installed
# when missing, and the build folders.
set -euo pipefail

LUMORA_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Packages every build needs; libxlsxwriter-dev is the writer under the
# XLSX format library.
LUMORA_BUILD_PACKAGES=(g++ cmake ninja-build pkg-config ccache libicu-dev zlib1g-dev libtidy-dev libcairo2-dev libfontconfig-dev libfreetype-dev libharfbuzz-dev libcups2-dev fonts-liberation2 fonts-dejavu libpng-dev libjpeg62-turbo-dev libtiff-dev libsqlite3-dev unixodbc-dev libxml2-dev libxlsxwriter-dev)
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
# pages with, and python3-openpyxl the reader of the XLSX exports.
LUMORA_TEST_PACKAGES=(googletest poppler-utils libgtest-dev libgmock-dev clang libclang-rt-dev python3-olefile libgsf-bin python3-cryptography strace python3-pil emf2svg dynamite gnumeric postgresql odbc-postgresql unixodbc mold mingw-w64-common python3-networkx sqlite3 python3-convertdate python3-babel python3-reportlab locales-all fonts-noto-core libharfbuzz-bin unicode-data libxml2-utils openssl python3-openpyxl)
# Packages the benchmarks need in addition: the peers they
# are measured against (OpenSSL, Protocol Buffers, Lua, Pango for text
# layout, valgrind for the instruction counts).
LUMORA_BENCH_PACKAGES=(libssl-dev libprotobuf-dev protobuf-compiler liblua5.4-dev libpango1.0-dev valgrind)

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
