#!/usr/bin/env bash
# The module as a host integrator takes it, on the build's Qt:
# - installed: the module, development, sample and standin components in a prefix of their
#   own; the example host built against that prefix alone, by the package's name for its Qt,
#   deployed with buttongroupwidget_deploy() into a host's tree and run from there;
# - the package's names: today's ButtonGroupWidget and ButtonGroupWidgetQt5/Qt6, each Qt's
#   project finding its own with both prefixes on the path; one prefix holds one Qt's build;
# - from a build tree: add_subdirectory() and FetchContent, for the Qt the parent found, with
#   the same target names, the module and the stand-in alone, and the stage in the project's
#   own build folder; built against a Qt outside the system's folders, which the module's
#   RUNPATH names.
# Kits installed on this machine are ignored: every probe passes CMAKE_IGNORE_PATH.
# Usage: example_host.sh BUILD_DIR SOURCE_DIR QT_MAJOR ARCH VERSION
set -euo pipefail
build=$1 source=$2 qt=$3 arch=$4 version=$5
work=$(mktemp -d)
fetched_pid=""
trap '[ -z "$fetched_pid" ] || kill "$fetched_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
prefix=$work/prefix
other=$([ "$qt" = 5 ] && echo 6 || echo 5)
jobs=${BGW_JOBS:-$(nproc)}
fail() { echo "FAIL: $*" >&2; exit 1; }
ignored=$("$source/tests/package/installed_kits.sh" "$work")
[ -z "$ignored" ] || echo "ignoring the ButtonGroupWidget packages installed on this machine: $ignored"
# Every configure of a probe, the example or the project itself.
probe_cmake() { cmake "$@" -G Ninja -DCMAKE_IGNORE_PATH="$ignored" -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF; }
# Every file and link below a folder, with its content's digest: "nothing was written".
snapshot() { (cd "$1" && find . -printf '%p %y %l\n' | sort && find . -type f -exec sha256sum {} + | sort); }
# A folder configured as a CMake project from the lines given, with CMAKE_PREFIX_PATH=$2.
configure() {
  local dir=$1 path=$2
  shift 2
  mkdir -p "$dir"
  { echo 'cmake_minimum_required(VERSION 3.16)'; echo 'project(Probe LANGUAGES CXX)'; printf '%s\n' "$@"; } >"$dir/CMakeLists.txt"
  probe_cmake -S "$dir" -B "$dir/build" -DCMAKE_PREFIX_PATH="$path" >"$dir/log" 2>&1
}
# A configure's log on one line. Matched as a whole text, not through a pipe: grep -q leaves
# at its first match, and under pipefail the writer's broken pipe would fail the check.
said() { tr -s ' \n' '  ' <"$1/log"; }
runpath() { readelf -d "$1" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]$/\1/p'; }
expected="module $version"$'\nonGraphClicked Trends displays/trends\nchecked 1'
# The example host run from its tree, from another folder: only where the program sits counts.
run_host() { (cd "$work" && QT_QPA_PLATFORM=offscreen "$1/bin/$arch/example-host" 1 2>"$work/host.err"); }
# The files of a host's tree as the deploy function lays it out, and nothing else.
check_host_tree() {
  local tree=$1 file
  for file in bin/$arch/example-host bin/$arch/libButtonGroupWidget.so bin/$arch/libovrapublic.so \
              translations/ButtonGroupWidget_en.qm data/model/ButtonGroupWidget.json data/back_pixmap/trends.png; do
    [ -f "$tree/$file" ] || fail "the deployed tree has no $file"
  done
  [ "$(find "$tree" -type f | wc -l)" = "$(($(ls "$source/data/back_pixmap" | wc -l) + 5))" ] \
    || fail "the deployed tree holds more than the host needs: $(cd "$tree" && find . -type f)"
}

# A Qt outside the system's folders: this machine's Qt, its CMake files copied and its
# libraries linked into a prefix of its own, so that the build takes Qt from there.
qt_elsewhere() {
  local there=$1 libdir found
  libdir=lib/$(gcc -print-multiarch)
  mkdir -p "$there/$libdir/cmake"
  cp -r /usr/"$libdir"/cmake/Qt"$qt"* "$there/$libdir/cmake/"
  for found in /usr/"$libdir"/libQt"$qt"*.so*; do ln -s "$found" "$there/$libdir/"; done
  ln -s /usr/include "$there/include"
  ln -s /usr/lib/qt"$qt" "$there/lib/qt$qt"
  ln -s /usr/"$libdir"/qt"$qt" "$there/$libdir/qt$qt"
  echo "$there/$libdir"
}
# From a build tree by FetchContent, against that Qt: the longest step, started first.
qt_libs=$(qt_elsewhere "$work/qt")
fetched=$work/fetched
{ probe_cmake -S "$source/examples/host" -B "$fetched" -DQT_MAJOR_VERSION="$qt" -DBUTTONGROUPWIDGET_SOURCE_DIR="$source" \
    -DQt${qt}_DIR="$qt_libs/cmake/Qt$qt" && cmake --build "$fetched" -j "$jobs"; } >"$work/fetched.log" 2>&1 &
fetched_pid=$!

for component in module development sample standin; do
  cmake --install "$build" --prefix "$prefix" --component "$component" >/dev/null
done
for file in bin/$arch/libButtonGroupWidget.so bin/$arch/libovrapublic.so include/ButtonGroupWidget/CPluginWidgetInterface.h \
            include/ButtonGroupWidget/ButtonGroupWidgetVersion.h lib/cmake/ButtonGroupWidget/ButtonGroupWidgetConfig.cmake \
            lib/cmake/ButtonGroupWidgetQt$qt/ButtonGroupWidgetQt${qt}Config.cmake share/ButtonGroupWidget.schema.json \
            share/ButtonGroupWidget/sample/model/ButtonGroupWidget.json translations/ButtonGroupWidget_en.qm \
            data/model/ButtonGroupWidget.json share/doc/ButtonGroupWidget/integrating.md \
            share/doc/ButtonGroupWidget/examples/host/CMakeLists.txt; do
  [ -e "$prefix/$file" ] || fail "$file is not installed"
done
[ ! -e "$prefix/bin/$arch/bgw-preview" ] || fail "the preview came with components that do not hold it"
[ "$(runpath "$prefix/bin/$arch/libButtonGroupWidget.so")" = '$ORIGIN' ] \
  || fail "the module built against the system's Qt has the RUNPATH $(runpath "$prefix/bin/$arch/libButtonGroupWidget.so")"

# The example host, built against the prefix by ButtonGroupWidgetQt<N>, includes
# <ButtonGroupWidget/CPluginWidgetInterface.h> and reads the module's version from its
# metadata; the deploy function lays out its tree.
host=$work/host
probe_cmake -S "$source/examples/host" -B "$work/example" -DCMAKE_PREFIX_PATH="$prefix" -DQT_MAJOR_VERSION="$qt" >"$work/log" 2>&1 \
  && cmake --build "$work/example" >>"$work/log" 2>&1 && cmake --install "$work/example" --prefix "$host" >>"$work/log" 2>&1 \
  || { cat "$work/log" >&2; fail "the example host does not build and deploy"; }
check_host_tree "$host"
heard=$(run_host "$host") || { cat "$work/host.err" >&2; fail "the deployed example host failed"; }
[ "$heard" = "$expected" ] || fail "the example host heard: $heard"
echo "example host: $(echo "$heard" | tr '\n' ';')"
# Deployed again over a tree whose configuration a site changed: the configuration stays.
echo '{"site": {"name": "Ours"}}' >"$host/data/model/ButtonGroupWidget.json"
rm "$host/data/back_pixmap/trends.png"
cmake --install "$work/example" --prefix "$host" >"$work/log" 2>&1 || { cat "$work/log" >&2; fail "the second deploy failed"; }
grep -q '"Ours"' "$host/data/model/ButtonGroupWidget.json" || fail "the deploy replaced the site's configuration"
[ ! -e "$host/data/back_pixmap/trends.png" ] || fail "the deploy added sample images beside a site's configuration"
# Without its module, the host says which file it could not use.
rm "$host/bin/$arch/libButtonGroupWidget.so"
if run_host "$host" >/dev/null; then fail "the example host ran without its module"; fi
grep -q "example-host: cannot use $host/bin/$arch/libButtonGroupWidget.so: ." "$work/host.err" \
  || fail "the load error does not name the module's path: $(cat "$work/host.err")"
echo "the deploy function lays out a host's tree, keeps a site's configuration, and a missing module is named"

# The deploy function refuses a folder that has none two levels above it inside the prefix.
if configure "$work/shallow" "$prefix" "find_package(ButtonGroupWidgetQt$qt 1.1 CONFIG REQUIRED)" \
     "add_executable(h $source/examples/host/main.cpp)" 'buttongroupwidget_deploy(h DESTINATION bin)'; then
  fail "buttongroupwidget_deploy took DESTINATION bin"
fi
grep -q "the module reads its data two levels above the host's program" <<<"$(said "$work/shallow")" \
  || { cat "$work/shallow/log" >&2; fail "no clear error for a deploy into bin"; }

# The header without its folder, and its version macros, as project() has the version; the
# variables of each name.
IFS=. read -r major minor patch <<<"$version"
mkdir -p "$work/plain"
cat >"$work/plain/plain.cpp" <<CPP
#include <CPluginWidgetInterface.h>
static_assert(BUTTONGROUPWIDGET_VERSION == QT_VERSION_CHECK($major, $minor, $patch), "version macro");
static_assert(BUTTONGROUPWIDGET_VERSION_MAJOR == $major, "major version macro");
static_assert(sizeof(BUTTONGROUPWIDGET_VERSION_STR) == sizeof("$version"), "version text");
CPP
configure "$work/plain" "$prefix" 'find_package(ButtonGroupWidget 1.0 CONFIG REQUIRED)' \
  "add_library(plain OBJECT $work/plain/plain.cpp)" 'target_link_libraries(plain PRIVATE ButtonGroupWidget::Interface)' \
  'message(STATUS "package ${ButtonGroupWidget_VERSION} for Qt ${ButtonGroupWidget_QT_MAJOR}, catalogs in ${ButtonGroupWidget_TRANSLATIONS_DIR}")' \
  && cmake --build "$work/plain/build" >>"$work/plain/log" 2>&1 || { cat "$work/plain/log" >&2; fail "#include <CPluginWidgetInterface.h> does not compile"; }
grep -q "package $version for Qt $qt, catalogs in $prefix/translations\$" "$work/plain/log" \
  || { cat "$work/plain/log" >&2; fail "the package's variables are not what the guide says"; }
name=ButtonGroupWidgetQt$qt
configure "$work/named" "$prefix" "find_package($name 1.1 CONFIG REQUIRED)" \
  "message(STATUS \"package \${${name}_VERSION} for Qt \${${name}_QT_MAJOR} in \${${name}_PREFIX}, catalogs in \${${name}_TRANSLATIONS_DIR}\")" \
  'foreach(t Interface Module StandIn)' '  if(NOT TARGET ButtonGroupWidget::${t})' '    message(FATAL_ERROR "no ButtonGroupWidget::${t}")' \
  '  endif()' 'endforeach()' \
  || { cat "$work/named/log" >&2; fail "find_package($name) failed"; }
grep -q "package $version for Qt $qt in $prefix, catalogs in $prefix/translations\$" "$work/named/log" \
  || { cat "$work/named/log" >&2; fail "$name's variables are not what the guide says"; }
echo "both include lines compile, the version macros say $version, and both names give the package"

# The same build installs again over its own prefix.
for component in module development preview; do
  cmake --install "$build" --prefix "$prefix" --component "$component" >/dev/null || fail "the $component component refused its own prefix"
done
rm "$prefix/bin/$arch/bgw-preview"

# A prefix that holds the other Qt's build, by each file that says so: every component with
# code built against Qt stops before it writes; the shared components install.
mkdir -p "$work/stub"
g++ -x c++ -shared -fPIC -o "$work/stub/libQt${other}Core.so" -Wl,-soname,"libQt${other}Core.so.$other" - </dev/null
echo 'int main() { return 0; }' | g++ -x c++ -o "$work/stub/other-qt-program" - -L"$work/stub" -Wl,--no-as-needed -l"Qt${other}Core"
for holder in lib/cmake/ButtonGroupWidget/ButtonGroupWidgetConfig.cmake lib/cmake/ButtonGroupWidgetQt$other/ButtonGroupWidgetQt${other}Config.cmake \
              bin/$arch/libButtonGroupWidget.so bin/$arch/bgw-preview; do
  for component in module development preview; do
    there=$work/other-qt
    rm -rf "$there"
    mkdir -p "$(dirname "$there/$holder")"
    case $holder in
      */ButtonGroupWidgetConfig.cmake) sed "s/^set(ButtonGroupWidget_QT_MAJOR $qt)\$/set(ButtonGroupWidget_QT_MAJOR $other)/" \
                 "$prefix/$holder" >"$there/$holder" ;;
      *.cmake) echo "# the Qt $other package" >"$there/$holder" ;;
      *) cp "$work/stub/other-qt-program" "$there/$holder" ;;
    esac
    before=$(snapshot "$there")
    if cmake --install "$build" --prefix "$there" --component "$component" >"$work/log" 2>&1; then
      fail "the $component component installed over a Qt $other build ($holder)"
    fi
    grep -q "holds ButtonGroupWidget built for Qt $other ($holder); this build is for Qt $qt" <<<"$(tr -s ' \n' '  ' <"$work/log")" \
      || { cat "$work/log" >&2; fail "no clear error for the $component component over $holder"; }
    [ "$(snapshot "$there")" = "$before" ] || fail "the $component component wrote into a Qt $other prefix ($holder)"
  done
done
for component in sample standin; do
  cmake --install "$build" --prefix "$there" --component "$component" >/dev/null || fail "the shared $component component refused"
done
echo "modules and previews of each Qt stay in prefixes of their own; sample and standin are shared"

# The other Qt's CMake package, as that build installs it (its binaries are not needed to
# find it): its development component, after a configure of the module alone.
otherprefix=$work/other-prefix
if probe_cmake -S "$source" -B "$work/other-build" -DBGW_QT_MAJOR="$other" -DBGW_MODULE_ONLY=ON >"$work/log" 2>&1; then
  cmake --install "$work/other-build" --prefix "$otherprefix" --component development >/dev/null
  take='message(STATUS "took ${ButtonGroupWidget_DIR} for Qt ${ButtonGroupWidget_QT_MAJOR}")'
  configure "$work/mine" "$otherprefix;$prefix" "find_package(Qt$qt REQUIRED COMPONENTS Core)" \
    'find_package(ButtonGroupWidget 1.0 CONFIG REQUIRED)' "$take" || { cat "$work/mine/log" >&2; fail "a Qt $qt project stopped at the Qt $other prefix"; }
  grep -q "took $prefix/lib/cmake/ButtonGroupWidget for Qt $qt" "$work/mine/log" || { cat "$work/mine/log" >&2; fail "a Qt $qt project took the wrong prefix"; }
  configure "$work/theirs" "$prefix;$otherprefix" "find_package(Qt$other REQUIRED COMPONENTS Core)" \
    'find_package(ButtonGroupWidget 1.0 CONFIG REQUIRED)' "$take" || { cat "$work/theirs/log" >&2; fail "a Qt $other project stopped at the Qt $qt prefix"; }
  grep -q "took $otherprefix/lib/cmake/ButtonGroupWidget for Qt $other" "$work/theirs/log" || { cat "$work/theirs/log" >&2; fail "a Qt $other project took the wrong prefix"; }
  echo "with both prefixes on CMAKE_PREFIX_PATH, each Qt's project finds its own package"

  # By the name of its Qt, before any Qt is found and whatever the order of the prefixes:
  # each package takes its own prefix and finds its Qt.
  for major in $qt $other; do
    mine=$([ "$major" = "$qt" ] && echo "$prefix" || echo "$otherprefix")
    for path in "$prefix;$otherprefix" "$otherprefix;$prefix"; do
      configure "$work/byname" "$path" "find_package(ButtonGroupWidgetQt$major 1.1 CONFIG REQUIRED)" \
        "message(STATUS \"took \${ButtonGroupWidgetQt${major}_DIR} with Qt \${Qt${major}Core_VERSION}\")" \
        || { cat "$work/byname/log" >&2; fail "ButtonGroupWidgetQt$major is not found on $path"; }
      grep -q "took $mine/lib/cmake/ButtonGroupWidgetQt$major with Qt $major\.[0-9.]*\$" "$work/byname/log" \
        || { cat "$work/byname/log" >&2; fail "ButtonGroupWidgetQt$major did not find its package and Qt $major on $path"; }
      rm -rf "$work/byname"
    done
  done
  echo "ButtonGroupWidgetQt$qt and ButtonGroupWidgetQt$other each find their own package and Qt, in any order"

  # Where no prefix fits, the refusal says why, for each name.
  if configure "$work/refused" "$prefix" "find_package(Qt$other REQUIRED COMPONENTS Core)" 'find_package(ButtonGroupWidget 1.0 CONFIG REQUIRED)'; then
    fail "a Qt $other project took the Qt $qt package"
  fi
  grep -q "ButtonGroupWidget in this prefix is built for Qt $qt, and this project uses Qt $other\." <<<"$(said "$work/refused")" \
    || { cat "$work/refused/log" >&2; fail "no clear error for a Qt $other project"; }
  if configure "$work/refusedname" "$prefix" "find_package(Qt$other REQUIRED COMPONENTS Core)" "find_package($name 1.1 CONFIG REQUIRED)"; then
    fail "a Qt $other project took $name"
  fi
  grep -q "$name is built for Qt $qt, and this project uses Qt $other: a Qt $other project takes ButtonGroupWidgetQt$other" <<<"$(said "$work/refusedname")" \
    || { cat "$work/refusedname/log" >&2; fail "no clear error for a Qt $other project asking for $name"; }
  echo "a Qt $other project is refused"

  # The package first, then the other Qt: the package's own message, not Qt's.
  if configure "$work/late" "$prefix" 'find_package(ButtonGroupWidget 1.0 CONFIG REQUIRED)' "find_package(Qt$other REQUIRED COMPONENTS Core)"; then
    fail "a project took the Qt $qt package and then Qt $other"
  fi
  grep -q "ButtonGroupWidget in $prefix is built for Qt $qt, and this project asks for Qt $other after it\." <<<"$(said "$work/late")" \
    || { cat "$work/late/log" >&2; fail "no clear error for Qt $other found after the package"; }
  echo "Qt $other found after the package is refused"
elif grep -q "Qt${other}Config.cmake" "$work/log"; then
  echo "Qt $other is not installed here: the rows that find its package are not tried"
else
  cat "$work/log" >&2
  fail "the Qt $other build does not configure"
fi

# Into a site's tree: its configuration and its images stay, and no sample image joins them.
site=$work/site
mkdir -p "$site/data/model" "$site/data/back_pixmap"
echo '{"site": {"name": "Ours", "icon": "alarms.png"}}' > "$site/data/model/ButtonGroupWidget.json"
echo "the site's own" > "$site/data/back_pixmap/alarms.png"
said=$(cmake --install "$build" --prefix "$site" --component sample)
grep -q '"Ours"' "$site/data/model/ButtonGroupWidget.json" || fail "the sample replaced the site's configuration"
[ "$(cat "$site/data/back_pixmap/alarms.png")" = "the site's own" ] || fail "the sample replaced the site's image"
[ "$(ls "$site/data/back_pixmap")" = "alarms.png" ] || fail "sample images joined the site's: $(ls "$site/data/back_pixmap")"
echo "$said" | grep -q "Kept $site/data/model/ButtonGroupWidget.json" || fail "the sample did not say it kept the file: $said"
echo "the sample stays out of a site's tree"

# A configuration that is not a plain file stays as it is, and the install neither blocks on
# a FIFO nor writes through a link.
for odd in fifo link dangling; do
  tree=$work/odd-$odd
  mkdir -p "$tree/data/model" "$work/elsewhere-$odd"
  case $odd in
    fifo) mkfifo "$tree/data/model/ButtonGroupWidget.json" ;;
    link) echo '{}' >"$work/elsewhere-$odd/mine.json"
          ln -s "$work/elsewhere-$odd/mine.json" "$tree/data/model/ButtonGroupWidget.json" ;;
    dangling) ln -s "$work/elsewhere-$odd/none.json" "$tree/data/model/ButtonGroupWidget.json" ;;
  esac
  before=$(snapshot "$work/elsewhere-$odd")
  said=$(timeout 60 cmake --install "$build" --prefix "$tree" --component sample) || fail "the sample's install over a $odd failed or hung"
  echo "$said" | grep -q "Kept $tree/data/model/ButtonGroupWidget.json, which is not a plain file" \
    || fail "the sample did not say it kept the $odd: $said"
  [ "$(snapshot "$work/elsewhere-$odd")" = "$before" ] || fail "the sample's install wrote through a $odd"
  [ ! -e "$tree/data/back_pixmap" ] || fail "sample images joined a $odd configuration"
done
echo "a FIFO or a link as the configuration stays, and nothing is written through it"

# The sample installed again over itself is the sample, not a site's file, and a missing
# image of it comes back.
image=$(ls "$source/data/back_pixmap" | head -1)
rm "$prefix/data/back_pixmap/$image"
said=$(cmake --install "$build" --prefix "$prefix" --component sample)
! echo "$said" | grep -q "Kept" || fail "a reinstall of the sample kept its own file as another's: $said"
[ -e "$prefix/data/back_pixmap/$image" ] || fail "a reinstall of the sample left out its image $image"

# The sample never replaces a changed file.
echo '{"site": {"name": "Ours"}}' > "$prefix/data/model/ButtonGroupWidget.json"
said=$(cmake --install "$build" --prefix "$prefix" --component sample)
grep -q '{"site": {"name": "Ours"}}' "$prefix/data/model/ButtonGroupWidget.json" || fail "the sample replaced the site's file"
echo "$said" | grep -q "Kept $prefix/data/model/ButtonGroupWidget.json" || fail "the sample did not say it kept the file: $said"
echo "the sample keeps a changed file"

# From a build tree by add_subdirectory(): the Qt the parent found decides, the same target
# names, the module and the stand-in alone, the stage in the project's own build folder, and
# the deploy function. A BGW_QT_MAJOR that differs from the parent's Qt is refused.
parent=$work/parent
configure "$parent" "" "find_package(Qt$qt REQUIRED COMPONENTS Core)" "add_subdirectory($source bgw)" \
  'foreach(t ButtonGroupWidget::Interface ButtonGroupWidget::Module ButtonGroupWidget::StandIn)' \
  '  if(NOT TARGET ${t})' '    message(FATAL_ERROR "no ${t}")' '  endif()' 'endforeach()' \
  'foreach(t bgw-preview bgw_checker bgw_editor bgw-sample-art)' \
  '  if(TARGET ${t})' '    message(FATAL_ERROR "${t} is built")' '  endif()' 'endforeach()' \
  'if(NOT COMMAND buttongroupwidget_deploy)' '  message(FATAL_ERROR "no buttongroupwidget_deploy")' 'endif()' \
  'message(STATUS "module for Qt ${BGW_QT_MAJOR}")' \
  'file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/files CONTENT "$<TARGET_FILE:ButtonGroupWidget::Module> $<TARGET_FILE:ButtonGroupWidget::StandIn>\n")' \
  || { cat "$parent/log" >&2; fail "add_subdirectory() of the project failed"; }
grep -q "module for Qt $qt\$" "$parent/log" || { cat "$parent/log" >&2; fail "add_subdirectory() did not take the parent's Qt $qt"; }
[ "$(cat "$parent/build/files")" = "$parent/build/bgw/stage/bin/$arch/libButtonGroupWidget.so $parent/build/bgw/stage/bin/$arch/libovrapublic.so" ] \
  || fail "the stage is not in the project's own build folder: $(cat "$parent/build/files")"
if probe_cmake -S "$parent" -B "$work/mixed" -DBGW_QT_MAJOR="$other" >"$work/log" 2>&1; then
  fail "add_subdirectory() built for Qt $other in a Qt $qt project"
fi
grep -q "uses Qt $qt, and BGW_QT_MAJOR is $other" <<<"$(tr -s ' \n' '  ' <"$work/log")" || { cat "$work/log" >&2; fail "no clear error for BGW_QT_MAJOR=$other"; }
echo "add_subdirectory() takes the parent's Qt $qt, gives the package's names and stages in its own folder"

# The FetchContent build started above: the example host deployed and run, and the module's
# RUNPATH names the Qt outside the system's folders.
wait "$fetched_pid" || { fetched_pid=""; cat "$work/fetched.log" >&2; fail "the example host does not build with FetchContent"; }
fetched_pid=""
grep -q "$qt_libs/libQt${qt}Core" "$fetched/build.ninja" || fail "the FetchContent build did not take Qt from $work/qt"
cmake --install "$fetched" --prefix "$work/fetched-host" >"$work/log" 2>&1 || { cat "$work/log" >&2; fail "the FetchContent build does not deploy"; }
check_host_tree "$work/fetched-host"
heard=$(run_host "$work/fetched-host") || { cat "$work/host.err" >&2; fail "the example host built with FetchContent failed"; }
[ "$heard" = "$expected" ] || fail "the example host built with FetchContent heard: $heard"
[ "$(runpath "$work/fetched-host/bin/$arch/libButtonGroupWidget.so")" = "\$ORIGIN:$qt_libs" ] \
  || fail "the module's RUNPATH is $(runpath "$work/fetched-host/bin/$arch/libButtonGroupWidget.so"), not \$ORIGIN:$qt_libs"
echo "FetchContent builds the module for the host's Qt $qt, whose folder is in the module's RUNPATH"
