#!/usr/bin/env bash
# Records what the program shows for one long headless session of every menu
# command and every map key, in each language and on each graphics adapter:
# every text screen with its attributes, and every map as a PNG.
#
#   tools/record-behaviour.sh BUILD_DIR OUT_DIR
#
# It also records the command-line queries: every query, output format and
# language, batches on standard input, and the malformed ones, each with its
# standard output, standard error and exit code.
#
# Two records compare with `diff -r`: a change meant to keep behaviour must
# leave them identical.
set -euo pipefail
if [ $# -ne 2 ] || [ ! -x "$1/bruvex" ]; then
  echo "usage: tools/record-behaviour.sh BUILD_DIR OUT_DIR (BUILD_DIR holds a built bruvex)" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
export LC_ALL=C

run() {  # run NAME OPTIONS SCRIPT
  local name=$1 options=$2 script=$3
  (cd "$build" && PATH= APPEND= ./bruvex $options --snap-each --keys "$script" >"$out/$name.txt" 2>&1) ||
    echo "exit $?" >>"$out/$name.txt"
}

# The menu: editing, every command, their messages, the colour commands, the
# entry sets, and clicks on the menu lines.
menu='"roma" snapattr F1 snapattr "xx" F1 F1 Tab "jn61fv" Left Left Bksp Ins "f" Del Right Right F3
  "jn61" F3 Tab Tab "12" Tab "27" Tab "30" Tab "41" Tab "53" Tab "45" F4 Tab "99" F4
  S-Tab Up Down Home End PgUp PgDn S-F1 F11 C-c Enter
  "san gio" F2 Enter "3" Enter "castro" F2 "99" Enter Enter "zzzz" F2 "" F2
  F5 F5 F5 F5 F5 F5 F5 F5 F6 F6 F6 F6 F6 F6 F6 F6 F8 F8 F8
  cell:5,19 click:left cell:45,19 click:left cell:5,20 click:left cell:45,24 click:left
  cell:45,21 click:left cell:5,21 click:left snapattr'
for language in /IT /FR /EN; do
  run "menu${language#/}" "$language" "$menu Esc"
  run "menu-nm${language#/}" "$language/NM/F3/B5" "$menu Esc"
done

# The maps: every key and click, on each adapter.
keys='"z" snap:@1.png "x" snap:@2.png "x" snap:@3.png "l" snap:@4.png "+" snap:@5.png "+" snap:@6.png "-" snap:@7.png
  "d" snap:@8.png "p" snap:@9.png Right snap:@10.png Up snap:@11.png Left snap:@12.png Down snap:@13.png
  "xxxx" snap:@14.png "x" snap:@15.png "zzzzzzzz" snap:@16.png
  move:300,200 click:left snap:@17.png move:100,465 click:left snap:@18.png
  move:320,465 click:left snap:@19.png click:right snap:@20.png click:middle snap:@21.png
  move:320,240 click:both snap:@22.png "g" snap:@23.png "z" snap:@24.png "zz" snap:@25.png Right snap:@26.png "G" snap:@27.png'
for adapter in /V /E /C /H; do
  a=${adapter#/}
  run "map10-$a" "/EN$adapter" "Tab \"JN61FV\" F10 snap:$out/map10-$a-0.png ${keys//@/$out/map10-$a-} Esc snapattr Esc"
  run "map9-$a" "/IT$adapter" "Tab Tab \"12\" Tab \"27\" Tab \"30\" Tab \"41\" Tab \"53\" Tab \"45\" F9 snap:$out/map9-$a-0.png ${keys//@/$out/map9-$a-} Esc Esc"
  run "dots-$a" "/FR$adapter" "F7 snap:$out/dots-$a.png Esc snapattr Esc"
  run "geo-$a" "/EN$adapter --geography" "Tab \"JN70GT\" F10 snap:$out/geo-$a-0.png Esc F7 snap:$out/geo-$a-dots.png Esc Esc"
  # The names decluttered (N), the localities left out (H) and both with the
  # layer, at fifteen subsquares, kept for the next map; the dot map after.
  run "names-$a" "/IT$adapter" "Tab \"JN70GT\" F10 \"xxxxxx\" \"n\" snap:$out/names-$a-1.png \"h\" snap:$out/names-$a-2.png
    \"g\" snap:$out/names-$a-3.png Esc F10 snap:$out/names-$a-4.png \"N\" \"H\" \"G\" snap:$out/names-$a-5.png Esc
    F7 snap:$out/names-$a-dots.png Esc Esc"
  run "declutter-$a" "/FR$adapter --declutter" "Tab \"JN61FV\" F10 \"xxxxxx+++++\" snap:$out/declutter-$a.png Esc Esc"
done
run "geo-toggle" "/EN" 'Tab "JN61FV" F10 "g" Esc Esc'
run "map-wrong" "/EN" 'F10 Tab "zz" F10 F9 Esc'
run "map-none" "/EN --no-graphics" 'Tab "JN61FV" F10 Enter F7 "x" Esc'
# The borders of the provinces and comuni (B), on each adapter.
for adapter in /V /E /C /H; do
  a=${adapter#/}
  run "bounds-$a" "/EN$adapter --boundaries" "Tab \"JN61GO\" F10 snap:$out/bounds-$a-0.png \"x\" snap:$out/bounds-$a-1.png \"g\" snap:$out/bounds-$a-2.png \"b\" snap:$out/bounds-$a-3.png Esc Esc"
done
run "bounds-toggle" "/IT" 'Tab "JN61GO" F10 "b" "B" Esc Esc'
# The queries, one a line of words as a shell reads them.
query() {  # query NAME WORDS [STDIN]
  local name=$1 words=$2 input=${3-}
  (cd "$build" && eval "set -- $words" && printf '%b' "$input" | PATH= APPEND= ./bruvex "$@" >"$out/$name.out" 2>"$out/$name.err"; echo "exit $?" >>"$out/$name.err") || true
}
n=0
while IFS= read -r words; do
  n=$((n + 1)); query "query-$n" "$words"
done <<'QUERIES'
--find roma
--find forlì
--find forlì --json
--find forlì --csv
--find paterno
--find paterno --json
--find calliano
--find calliano --json
--find castro --csv
--find "l aquila"
--find "bolzano/bozen"
--find "s. severo"
--find "s. angelo lodigiano"
--find "reggio calabria"
--find "reggio emilia" --json
--find nowhere
--find ""
--find "lago di garda"
--find "monte bianco" /IT
--find roma /FR
--find roma /IT --json
--find bozen /EN
--find "S. S. X"
--list san
--list "san gio" --csv
--list forlì --json
--list zzzz
--list zzzz --json
--list cantu /IT
--near jn61fv
--near JN45OL --json
--near 41:34:08 15:31:52
--near 41.9 12.5 --csv
--near jn61fv --menu-box
--near 41:34:08 15:31:52 --menu-box --json
--near 60 60
--near jn61fv12ab
--locator 41.8958 12.4833
--locator 41.8958 12.4833 --precision 10
--locator 41.8958 12.4833 --precision 8 --json
--locator 41d53m45s 12:29:00 --precision 4 --csv
--locator -33.9 151.2
--position JN61FV
--position jn61 --json
--position JN61FV12AB --csv
--distance JN61 JN45
--distance JN61FV JN45ML --json
--distance JN61FV JN45ML --csv /IT
--distance JN61FV
--fnd
--menu-box
--precision 6
--find roma --list roma
--json
--version
--help
--help /IT
--help /FR
-h
--find roma --headless
--where 41.8902 12.4922
--where JN61FV --json
--where 39.2430 9.1670 --csv /IT
--where 40.77 12.94
--where 43.9356 12.4473 /FR
--where 50 0
--where JN61F
--square JN61FV
--square JN61 --csv
--square jn61go --json /IT
--square JN47
--square IO91
--square -
--near 39.2430 9.1670 --json
QUERIES
n=0
while IFS='|' read -r words input; do
  n=$((n + 1)); query "batch-$n" "$words" "$input"
done <<'BATCHES'
--find -|roma\nforlì\nnowhere\n\ncalliano\n
--find - --json|roma\nforlì\nnowhere\n\ncalliano\n
--find - --csv|roma\nforlì\nnowhere\n\ncalliano\n
--near -|jn61fv\n41.9 12.5\nzz\n60 60\n
--near - --json|jn61fv\n41.9 12.5\nzz\n60 60\n
--near - --csv --menu-box|jn61fv\n41:34:08 15:31:52\n
--locator - --precision 8|41.9 12.5\n45 9\nx\n
--position - --json|JN61FV\nJN45\nxx\n
--distance - --csv|JN61 JN45\nJN61FV JN45ML\nJN61\n
--list -|san gio\nforl\n
--where -|JN61FV\n40.77 12.94\nzz\n\n39.243 9.167\n
--where - --json|JN61FV\n40.77 12.94\nzz\n
BATCHES
echo "recorded in $out: $(ls "$out" | wc -l) files"
