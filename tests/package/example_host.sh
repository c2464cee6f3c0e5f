#!/usr/bin/env bash
# The installed package as a host integrator takes it: the module, sample and standin
# components in a prefix of their own, the example host built against that prefix alone and
# run from it. One prefix holds one Qt's build: an install of this build into the other Qt's
# prefix stops before it writes, find_package passes over the other Qt's package to the
# prefix that fits, and a project that mixes the Qts is told so. The sample keeps a file
# that is already there.
# Usage: example_host.sh BUILD_DIR SOURCE_DIR QT_MAJOR ARCH VERSION
set -euo pipefail
build=$1 source=$2 qt=$3 arch=$4 version=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
other=$([ "$qt" = 5 ] && echo 6 || echo 5)
fail() { echo "FAIL: $*" >&2; exit 1; }
# Every file and link below a folder, with its content's digest: "nothing was written".
snapshot() { (cd "$1" && find . -printf '%p %y %l\n' | sort && find . -type f -exec sha256sum {} + | sort); }
# A folder configured as a CMake project from the lines given, with CMAKE_PREFIX_PATH=$2.
configure() {
  local dir=$1 path=$2
  shift 2
  mkdir -p "$dir"
  { echo 'cmake_minimum_required(VERSION 3.16)'; echo 'project(Probe LANGUAGES CXX)'; printf '%s\n' "$@"; } >"$dir/CMakeLists.txt"
  cmake -S "$dir" -B "$dir/build" -G Ninja -DCMAKE_PREFIX_PATH="$path" >"$dir/log" 2>&1
}
said() { tr -s ' \n' '  ' <"$1/log"; }

for component in module sample standin; do
  cmake --install "$build" --prefix "$prefix" --component "$component" >/dev/null
done
for file in bin/$arch/libButtonGroupWidget.so bin/$arch/libovrapublic.so include/ButtonGroupWidget/CPluginWidgetInterface.h \
            include/ButtonGroupWidget/ButtonGroupWidgetVersion.h lib/cmake/ButtonGroupWidget/ButtonGroupWidgetConfig.cmake \
            share/ButtonGroupWidget.schema.json translations/ButtonGroupWidget_en.qm data/model/ButtonGroupWidget.json; do
  [ -e "$prefix/$file" ] || fail "$file is not installed"
done
[ ! -e "$prefix/bin/$arch/bgw-preview" ] || fail "the preview came with components that do not hold it"

# The example host includes <ButtonGroupWidget/CPluginWidgetInterface.h>, and reads the
# module's version from its metadata.
cmake -S "$source/examples/host" -B "$work/example" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >"$work/log" 2>&1 \
  && cmake --build "$work/example" >>"$work/log" 2>&1 || { cat "$work/log" >&2; fail "the example host does not build"; }
cp "$work/example/example-host" "$prefix/bin/$arch/"
# Started from another folder: only where the program sits counts.
heard=$(cd "$work" && QT_QPA_PLATFORM=offscreen "$prefix/bin/$arch/example-host" 1 2>/dev/null)
expected="module $version"$'\nonGraphClicked Trends displays/trends\nchecked 1'
[ "$heard" = "$expected" ] || fail "the example host heard: $heard"
echo "example host: $(echo "$heard" | tr '\n' ';')"

# The header without its folder, and its version macros, as project() has the version.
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
echo "both include lines compile, and the version macros say $version"

# The same build installs again over its own prefix.
for component in module preview; do
  cmake --install "$build" --prefix "$prefix" --component "$component" >/dev/null || fail "the $component component refused its own prefix"
done
rm "$prefix/bin/$arch/bgw-preview"

# A prefix that holds the other Qt's build, by each file that says so: every component with
# code built against Qt stops before it writes; the shared components install.
mkdir -p "$work/stub"
g++ -x c++ -shared -fPIC -o "$work/stub/libQt${other}Core.so" -Wl,-soname,"libQt${other}Core.so.$other" - </dev/null
echo 'int main() { return 0; }' | g++ -x c++ -o "$work/stub/other-qt-program" - -L"$work/stub" -Wl,--no-as-needed -l"Qt${other}Core"
for holder in lib/cmake/ButtonGroupWidget/ButtonGroupWidgetConfig.cmake bin/$arch/libButtonGroupWidget.so bin/$arch/bgw-preview; do
  for component in module preview; do
    there=$work/other-qt
    rm -rf "$there"
    mkdir -p "$(dirname "$there/$holder")"
    case $holder in
      *.cmake) sed "s/^set(ButtonGroupWidget_QT_MAJOR $qt)\$/set(ButtonGroupWidget_QT_MAJOR $other)/" \
                 "$prefix/$holder" >"$there/$holder" ;;
      *) cp "$work/stub/other-qt-program" "$there/$holder" ;;
    esac
    before=$(snapshot "$there")
    if cmake --install "$build" --prefix "$there" --component "$component" >"$work/log" 2>&1; then
      fail "the $component component installed over a Qt $other build ($holder)"
    fi
    tr -s ' \n' '  ' <"$work/log" | grep -q "holds ButtonGroupWidget built for Qt $other ($holder); this build is for Qt $qt" \
      || { cat "$work/log" >&2; fail "no clear error for the $component component over $holder"; }
    [ "$(snapshot "$there")" = "$before" ] || fail "the $component component wrote into a Qt $other prefix ($holder)"
  done
done
for component in sample standin; do
  cmake --install "$build" --prefix "$there" --component "$component" >/dev/null || fail "the shared $component component refused"
done
echo "modules and previews of each Qt stay in prefixes of their own; sample and standin are shared"

# The other Qt's CMake package, as that build makes it (its binaries are not needed to find it).
otherprefix=$work/other-prefix
if cmake -S "$source" -B "$work/other-build" -G Ninja -DBGW_QT_MAJOR="$other" -DBGW_TESTS=OFF -DBGW_BENCH=OFF \
     >"$work/log" 2>&1; then
  mkdir -p "$otherprefix/lib/cmake/ButtonGroupWidget"
  cp "$work/other-build"/ButtonGroupWidgetConfig*.cmake "$otherprefix/lib/cmake/ButtonGroupWidget/"
  find "$work/other-build/CMakeFiles/Export" -name 'ButtonGroupWidgetTargets*.cmake' \
    -exec cp {} "$otherprefix/lib/cmake/ButtonGroupWidget/" \;
  take='message(STATUS "took ${ButtonGroupWidget_DIR} for Qt ${ButtonGroupWidget_QT_MAJOR}")'
  configure "$work/mine" "$otherprefix;$prefix" "find_package(Qt$qt REQUIRED COMPONENTS Core)" \
    'find_package(ButtonGroupWidget 1.0 CONFIG REQUIRED)' "$take" || { cat "$work/mine/log" >&2; fail "a Qt $qt project stopped at the Qt $other prefix"; }
  grep -q "took $prefix/lib/cmake/ButtonGroupWidget for Qt $qt" "$work/mine/log" || { cat "$work/mine/log" >&2; fail "a Qt $qt project took the wrong prefix"; }
  configure "$work/theirs" "$prefix;$otherprefix" "find_package(Qt$other REQUIRED COMPONENTS Core)" \
    'find_package(ButtonGroupWidget 1.0 CONFIG REQUIRED)' "$take" || { cat "$work/theirs/log" >&2; fail "a Qt $other project stopped at the Qt $qt prefix"; }
  grep -q "took $otherprefix/lib/cmake/ButtonGroupWidget for Qt $other" "$work/theirs/log" || { cat "$work/theirs/log" >&2; fail "a Qt $other project took the wrong prefix"; }
  echo "with both prefixes on CMAKE_PREFIX_PATH, each Qt's project finds its own package"

  # Where no prefix fits, the refusal says why.
  if configure "$work/refused" "$prefix" "find_package(Qt$other REQUIRED COMPONENTS Core)" 'find_package(ButtonGroupWidget 1.0 CONFIG REQUIRED)'; then
    fail "a Qt $other project took the Qt $qt package"
  fi
  said "$work/refused" | grep -q "ButtonGroupWidget in this prefix is built for Qt $qt, and this project uses Qt $other\." \
    || { cat "$work/refused/log" >&2; fail "no clear error for a Qt $other project"; }
  echo "a Qt $other project is refused"

  # The package first, then the other Qt: the package's own message, not Qt's.
  if configure "$work/late" "$prefix" 'find_package(ButtonGroupWidget 1.0 CONFIG REQUIRED)' "find_package(Qt$other REQUIRED COMPONENTS Core)"; then
    fail "a project took the Qt $qt package and then Qt $other"
  fi
  said "$work/late" | grep -q "ButtonGroupWidget in $prefix is built for Qt $qt, and this project asks for Qt $other after it\." \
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
