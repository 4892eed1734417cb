# Sourced by the scripts: installs the Debian packages the build and the tests
# need when any of them is missing. Runs unattended (CI has no terminal).
yelvar_packages=(cmake ninja-build g++ libgtest-dev libncurses-dev libbenchmark-dev tmux crashmail python3)

yelvar_ensure_deps() {
  local missing=()
  local p
  for p in "${yelvar_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then sudo=(sudo); else
      echo "Missing packages and not root: ${missing[*]}" >&2; return 1
    fi
  fi
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q </dev/null
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}" </dev/null
}
