#!/bin/bash
# Renders the user's guide (guide.md and its pictures in images/) as one HTML
# page with everything inside it, so that it can be copied and mailed alone.
#   docs/guide/render.sh OUTPUT.html
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
out=$1
mkdir -p "$(dirname "$out")"
out=$(cd "$(dirname "$out")" && pwd)/$(basename "$out")
cd "$here"
pandoc guide.md --from markdown --to html5 --standalone --self-contained --wrap=none --toc --toc-depth=2 \
  --css guide.css --resource-path="$here" --output "$out"
echo "guide: $out"
