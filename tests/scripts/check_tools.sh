#!/usr/bin/env bash
# The project authors' tools do what the README says: graphicspack packs entries named
# prefix.form.image.ext and refuses any other name with the reason; formshots pictures
# every form and every tab sheet and leaves the project folder exactly as it was.
#
# Usage: check_tools.sh SOURCE_DIR BINARY_DIR
set -euo pipefail
source_dir="$1"
binary_dir="$2"
pack="$binary_dir/tools/graphicspack"
shots="$binary_dir/tools/formshots"
picture="$source_dir/examples/trade/pictures/frmMain.imgLogo.png"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
expect_pack() { # expected-exit description text-the-error-must-hold args...
    local want="$1" what="$2" text="$3"
    shift 3
    local status=0
    "$pack" pack "$work/out.dll" "$@" >"$work/stdout" 2>"$work/stderr" || status=$?
    if [ "$status" -ne "$want" ]; then
        fail "$what: exit $status, wanted $want: $(cat "$work/stderr")"
    elif [ -n "$text" ] && ! grep -qF -- "$text" "$work/stderr"; then
        fail "$what: the error does not say \"$text\": $(cat "$work/stderr")"
    else
        echo "PASS: $what"
    fi
}

cp "$picture" "$work/frmMain.imgLogo.png"
cp "$picture" "$work/logo.png"
expect_pack 0 "file named form.image.ext" "" "$work/frmMain.imgLogo.png"
"$pack" list "$work/out.dll" | grep -q $'\tpictures.frmMain.imgLogo.png$' \
    || fail "the file's name did not become pictures.frmMain.imgLogo.png"
expect_pack 0 "NAME=FILE with four parts" "" "art.frmMain.imgLogo.png=$work/logo.png"
"$pack" list "$work/out.dll" | grep -q $'\tart.frmMain.imgLogo.png$' \
    || fail "the given name art.frmMain.imgLogo.png was not kept"
expect_pack 1 "NAME=FILE with a free name" "give NAME as prefix.form.image.ext" \
    "company logo=$work/logo.png"
expect_pack 1 "free name says why" "the engine places a picture by its form and image parts" \
    "logo.png=$work/logo.png"
expect_pack 1 "file without form and image" "name the file form.image.ext" "$work/logo.png"
expect_pack 1 "unknown extension" "is not bmp, png, jpg, jpeg or gif" \
    "pictures.frmMain.imgLogo.tif=$work/logo.png"

# formshots on a project with a page control of three sheets and no database.
project="$work/project"
mkdir -p "$project"
printf '[Notes]\r\n_Text=TEXT\r\n' >"$project/tables.ini"
cat >"$project/forms.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<main>
  <frmMain Caption="Main" Width="400" Height="300">
    <TdbPageControl Name="pcMain" Left="8" Top="8" Width="380" Height="280">
      <TdbTabSheet Name="tsOne" Caption="One" PageIndex="0"/>
      <TdbTabSheet Name="tsTwo" Caption="Two" PageIndex="1"/>
      <TdbTabSheet Name="tsThree" Caption="Three" PageIndex="2"/>
    </TdbPageControl>
  </frmMain>
  <frmSecond Caption="Second" Width="200" Height="100"/>
</main>
XML
snapshot() { (cd "$project" && find . -printf '%p %s %T@\n' | sort && cat ./* | md5sum); }
before="$(snapshot)"
QT_QPA_PLATFORM=offscreen "$shots" "$project" "$work/shots" >"$work/shots.out" 2>&1 \
    || fail "formshots failed: $(cat "$work/shots.out")"
after="$(snapshot)"
if [ "$before" != "$after" ]; then
    fail "formshots changed the project folder: $(diff <(echo "$before") <(echo "$after"))"
else
    echo "PASS: the project folder is left as it was"
fi
for shot in frmMain frmMain.tsOne frmMain.tsTwo frmMain.tsThree frmSecond; do
    if [ -s "$work/shots/$shot.png" ]; then
        echo "PASS: $shot.png"
    else
        fail "no picture $shot.png (made: $(ls "$work/shots" | tr '\n' ' '))"
    fi
done
# Each sheet's picture shows that sheet: the three pictures differ.
if [ "$(md5sum "$work/shots"/frmMain.ts*.png | cut -d' ' -f1 | sort -u | wc -l)" -ne 3 ]; then
    fail "the tab sheets' pictures are not three different pictures"
fi

[ "$failures" -eq 0 ] || exit 1
echo "check_tools: all passed"
