#!/usr/bin/env bash
# Makes the fidelity corpus from the sources written for it, and LibreOffice's plain text of each
# file made, which the fidelity test holds Lectavo's reading to:
#   sources/script.fodt  -> lo-script.docx, lo-script.odt          (LibreOffice, soffice --convert-to)
#   sources/script.md    -> pandoc-script.docx, pandoc-script.odt  (pandoc)
#   each of them         -> <file>.txt  (LibreOffice's "Text (encoded)" export, UTF-8, with the
#                                        tracked changes accepted first, as Lectavo shows them)
# Needs the Debian packages libreoffice-writer-nogui (or libreoffice-writer), python3-uno and pandoc.
# The outputs are kept in the repository, so that the tests need none of these.
set -euo pipefail
cd "$(dirname "$0")"
for tool in soffice pandoc; do
    command -v "$tool" >/dev/null || { echo "make_corpus.sh needs $tool" >&2; exit 1; }
done
/usr/bin/python3 -c 'import uno' 2>/dev/null || { echo "make_corpus.sh needs python3-uno" >&2; exit 1; }

profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
# Fixed dates inside the packages, so that the same sources give the same files.
export SOURCE_DATE_EPOCH=1793577600

pandoc sources/script.md -o pandoc-script.docx
pandoc sources/script.md -o pandoc-script.odt

convert() { # FILTER OUTPUT
    local out=$profile/out
    mkdir -p "$out"
    soffice -env:UserInstallation="file://$profile/convert" --headless --norestore \
        --convert-to "$1" --outdir "$out" sources/script.fodt >/dev/null
    mv "$out/script.${1%%:*}" "$2"
}
convert "docx:MS Word 2007 XML" lo-script.docx
convert "odt:writer8" lo-script.odt

/usr/bin/python3 export_text.py "$profile/export" lo-script.docx lo-script.odt pandoc-script.docx pandoc-script.odt
