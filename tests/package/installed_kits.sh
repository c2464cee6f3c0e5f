#!/usr/bin/env bash
# Prints, as a CMake list, every folder in which CMake finds a ButtonGroupWidget package on
# this machine without being told where: the kits the .debs put in /opt, a prefix in
# /usr/local, the package registry. Tests pass it as CMAKE_IGNORE_PATH, so that their probes
# see only the packages they made. Asked for a version no package has, find_package goes
# through all of them and lists each.
# Usage: installed_kits.sh SCRATCH_DIR
set -euo pipefail
dir=$1/installed-kits
mkdir -p "$dir"
cat >"$dir/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.16)
project(InstalledKits LANGUAGES CXX)
set(folders "")
foreach(name IN ITEMS ButtonGroupWidget ButtonGroupWidgetQt5 ButtonGroupWidgetQt6)
  find_package(${name} 999 CONFIG QUIET)
  foreach(config IN LISTS ${name}_CONSIDERED_CONFIGS)
    get_filename_component(folder "${config}" DIRECTORY)
    list(APPEND folders "${folder}")
  endforeach()
endforeach()
list(REMOVE_DUPLICATES folders)
file(WRITE "${CMAKE_BINARY_DIR}/folders" "${folders}")
CMAKE
cmake -S "$dir" -B "$dir/build" >"$dir/log" 2>&1 || { cat "$dir/log" >&2; exit 1; }
cat "$dir/build/folders"
