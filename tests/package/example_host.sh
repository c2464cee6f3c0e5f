#!/usr/bin/env bash
# The installed package as a host integrator takes it: the module, sample and standin
# components in a prefix of their own, the example host built against that prefix alone and
# run from it; a project on the other Qt is refused at configure time, and the sample keeps
# a site's file.
# Usage: example_host.sh BUILD_DIR SOURCE_DIR QT_MAJOR ARCH
set -euo pipefail
build=$1 source=$2 qt=$3 arch=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
fail() { echo "FAIL: $*" >&2; exit 1; }

for component in module sample standin; do
  cmake --install "$build" --prefix "$prefix" --component "$component" >/dev/null
done
for file in bin/$arch/libButtonGroupWidget.so bin/$arch/libovrapublic.so include/ButtonGroupWidget/CPluginWidgetInterface.h \
            lib/cmake/ButtonGroupWidget/ButtonGroupWidgetConfig.cmake share/ButtonGroupWidget.schema.json \
            translations/ButtonGroupWidget_en.qm data/model/ButtonGroupWidget.json; do
  [ -e "$prefix/$file" ] || fail "$file is not installed"
done
[ ! -e "$prefix/bin/$arch/bgw-preview" ] || fail "the preview came with components that do not hold it"

cmake -S "$source/examples/host" -B "$work/example" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" >"$work/log" 2>&1 \
  && cmake --build "$work/example" >>"$work/log" 2>&1 || { cat "$work/log" >&2; fail "the example host does not build"; }
cp "$work/example/example-host" "$prefix/bin/$arch/"
heard=$(QT_QPA_PLATFORM=offscreen "$prefix/bin/$arch/example-host" 1 2>/dev/null)
expected=$'onGraphClicked Trends displays/trends\nchecked 1'
[ "$heard" = "$expected" ] || fail "the example host heard: $heard"
echo "example host: $(echo "$heard" | tr '\n' ';')"

# A project on the other Qt gets a clear error when it asks for the package.
other=$([ "$qt" = 5 ] && echo 6 || echo 5)
mkdir -p "$work/other"
cat > "$work/other/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.16)
project(OtherQt LANGUAGES CXX)
find_package(Qt${other} REQUIRED COMPONENTS Core)
find_package(ButtonGroupWidget 1.0 CONFIG REQUIRED)
CMAKE
if cmake -S "$work/other" -B "$work/other/build" -DCMAKE_PREFIX_PATH="$prefix" >"$work/log" 2>&1; then
  fail "a Qt $other project took the Qt $qt package"
elif tr -s ' \n' '  ' <"$work/log" | grep -q "is built for Qt $qt, and this project uses Qt $other\."; then
  echo "a Qt $other project is refused"
elif grep -q "Qt${other}Config.cmake" "$work/log"; then
  echo "Qt $other is not installed here: the refusal of a Qt $other project is not tried"
else
  cat "$work/log" >&2
  fail "no clear error for a Qt $other project"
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
echo "$said" | grep -q "Kept the site's" || fail "the sample did not say it kept the site's file"
echo "the sample stays out of a site's tree"

# The sample never replaces a site's file.
echo '{"site": {"name": "Ours"}}' > "$prefix/data/model/ButtonGroupWidget.json"
said=$(cmake --install "$build" --prefix "$prefix" --component sample)
grep -q '{"site": {"name": "Ours"}}' "$prefix/data/model/ButtonGroupWidget.json" || fail "the sample replaced the site's file"
echo "$said" | grep -q "Kept the site's" || fail "the sample did not say it kept the site's file"
echo "the sample keeps a site's file"
