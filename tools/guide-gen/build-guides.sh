#!/usr/bin/env bash
# Builds the English and Japanese user guides (PDF) from docs/guide with WeasyPrint and packs
# them into Documentation.zip, the archive the plug-in carries. Writes into resources/guide, or
# into the folder given as the first argument. Needs weasyprint, fonts-noto-cjk (Japanese text)
# and the project's fonts (tools/fetch-fonts.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
out="${1:-$here/resources/guide}"
mkdir -p "$out"

# A fixed date in the documents' metadata, so the same sources give the same bytes.
export SOURCE_DATE_EPOCH=1767225600
for font in Nunito_700Bold Baloo2_700Bold Baloo2_600SemiBold RobotoMono_700Bold; do
    if [[ ! -f "$here/resources/fonts/$font.ttf" ]]; then
        echo "Missing resources/fonts/$font.ttf: run tools/fetch-fonts.sh first" >&2
        exit 1
    fi
done
if ! fc-list ':lang=ja' family | grep -q 'Noto Sans CJK JP'; then
    echo "Missing the Noto Sans CJK JP font: install fonts-noto-cjk" >&2
    exit 1
fi

# Debian's python3, which has WeasyPrint's module (another python3 may come first on the path).
render() { /usr/bin/python3 "$here/tools/guide-gen/render_pdf.py" "$here" "$@"; }
render docs/guide/en/index.html "$out/LumeniteComp_User_Guide_v1_7.pdf"
render docs/guide/ja/index.html "$out/LumeniteComp_User_Guide_Japanese_v1_7.pdf"
python3 "$here/tools/guide-gen/make_archive.py" "$out/Documentation.zip" \
    "$out/LumeniteComp_User_Guide_Japanese_v1_7.pdf" "$out/LumeniteComp_User_Guide_v1_7.pdf"
