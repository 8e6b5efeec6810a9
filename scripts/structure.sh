#!/usr/bin/env bash
# Prints the shape of src/: which folders each folder's files include, the
# circles among them (per folder and per layer), the files that include the
# main window's header, and the largest classes by member functions and lines
# (the last with Universal Ctags, Debian's universal-ctags).
#   scripts/structure.sh [src-folder]
set -euo pipefail
src=$(cd "${1:-$(dirname "$0")/../src}" && pwd)
cd "$src"

# "from to" for every quoted include that names a file of src/.
edges() {
    find . \( -name '*.h' -o -name '*.cpp' -o -name '*.c' \) -printf '%P\n' | sort | while read -r file; do
        from=$(dirname "$file")
        sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file" | while read -r included; do
            if [[ $included == ui_*.h ]]; then
                # A form's generated header belongs to the folder of its .ui file.
                to=$(find . -name "$(basename "${included#ui_}" .h).ui" -printf '%h\n' | head -1)
                [ -n "$to" ] || continue
                to=${to#./}
            elif [ -f "$included" ]; then
                to=$(dirname "$included")
            elif [ -f "$from/$included" ]; then
                to=$(cd "$(dirname "$from/$included")" && pwd)
                to=${to#"$src"/}
            else
                continue # generated (MakerInfo.h) or another project's
            fi
            [ "$to" = "$from" ] || echo "$from $to"
        done
    done | sort -u
}

# The edges, then every circle: a set of folders that reach each other.
print_graph() { # title, edges
    echo "== $1"
    awk '{ to[$1] = to[$1] " " $2 } END { for (f in to) print f " ->" to[f] }' <<<"$2" | sort
    awk '
        { n[$1]; n[$2]; out[$1] = out[$1] " " $2 }
        function visit(v,   k, w, list, i, c) {
            index_[v] = low[v] = ++counter; stack[++top] = v; on[v] = 1
            k = split(out[v], list, " ")
            for (i = 1; i <= k; i++) {
                w = list[i]
                if (!(w in index_)) { visit(w); if (low[w] < low[v]) low[v] = low[w] }
                else if (on[w] && index_[w] < low[v]) low[v] = index_[w]
            }
            if (low[v] == index_[v]) {
                c = ""; k = 0
                do { w = stack[top--]; on[w] = 0; c = c " " w; k++ } while (w != v)
                if (k > 1) { print "circle:" c; circles++ }
            }
        }
        END { for (v in n) if (!(v in index_)) visit(v); if (!circles) print "no circle" }' <<<"$2"
}

folder_edges=$(edges)
print_graph "folders: what each folder's files include" "$folder_edges"
layer_edges=$(awk '{ split($1, a, "/"); split($2, b, "/"); if (a[1] != b[1]) print a[1], b[1] }' <<<"$folder_edges" | sort -u)
print_graph "layers: the first folder of each path" "$layer_edges"

echo "== files that include the main window's header"
grep -rlE '#include "([a-z/]*/)?frmMain\.h"' --include='*.h' --include='*.cpp' . | sed 's|^\./||' | sort

if command -v ctags >/dev/null && ctags --version 2>/dev/null | grep -q Universal; then
    echo "== largest classes: member functions (declared or defined), lines of their definitions"
    ctags -R --languages=C++ --kinds-C++=fp --fields=+ne --output-format=json -f - . 2>/dev/null |
        sed -n 's/.*"name": "\([^"]*\)".*"line": \([0-9]*\).*"kind": "\([a-z]*\)".*"scope": "\([^"]*\)", "scopeKind": "\(class\|struct\)".*"end": \([0-9]*\).*/\4 \1 \3 \2 \6/p' |
        awk '{ if (!(($1, $2) in seen)) { seen[$1, $2] = 1; functions[$1]++ }
               if ($3 == "function") lines[$1] += $5 - $4 + 1 }
             END { for (c in functions) printf "%-28s %4d functions %6d lines\n", c, functions[c], lines[c] }' |
        sort -k2,2nr | head -10
fi
