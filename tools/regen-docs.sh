#!/usr/bin/env bash
# Regenerates the content schema and the type reference of docs/content-format.md from the
# registry of component and record types. Run it after adding or changing a registered type.
set -euo pipefail
cd "$(dirname "$0")/.."
bin="${1:-build/dalawa}"
"$bin" schema > docs/content.schema.json
"$bin" schema --markdown > /tmp/dalawa-types.md
python3 - docs/content-format.md /tmp/dalawa-types.md <<'PY'
import sys
doc_path, table_path = sys.argv[1], sys.argv[2]
doc = open(doc_path, encoding="utf-8").read()
table = open(table_path, encoding="utf-8").read()
begin, end = "<!-- type reference: begin -->", "<!-- type reference: end -->"
head, rest = doc.split(begin, 1)
_, tail = rest.split(end, 1)
open(doc_path, "w", encoding="utf-8").write(head + begin + "\n" + table + end + tail)
PY
rm -f /tmp/dalawa-types.md
echo "regenerated docs/content.schema.json and the type reference of docs/content-format.md"
