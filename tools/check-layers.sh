#!/usr/bin/env bash
# Fails when a file includes what its layer may not see. The model
# (settings/, document/, text/, reader/) includes no Qt header and nothing of
# platform/qt/, view/, shell/ or dialogs/: it knows its host only through the
# interfaces it declares itself. The Qt-free core (platform/ outside
# platform/qt/, resources/, and view/, the core of the editing view and the
# document manager) includes no Qt header and nothing of platform/qt/, and
# view/ includes nothing of shell/ or dialogs/: it reaches the application,
# the windows and the dialogs through the interfaces it declares itself.
# platform/ and resources/ lie below every other folder and include none of
# them.
# The dialogs' Qt-free files (dialogs/ outside dialogs/qt/: what the rest of
# the program sees of the dialogs) include no Qt header and nothing of
# platform/qt/, dialogs/qt/ or shell/; the widgets live in dialogs/qt/, and
# the Qt-free core sees the dialogs only through those files.
# The build compiles both without Qt's headers as well; this check names the
# line at fault and also sees headers that no source of the core includes.
set -euo pipefail
cd "$(dirname "$0")/.."

qt='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](Q[A-Za-z]*|Qt[A-Za-z]*/[^>"]*|platform/qt/[^>"]*)[>"]'
above='^[[:space:]]*#[[:space:]]*include[[:space:]]*"(view|shell|dialogs)/'
windows='^[[:space:]]*#[[:space:]]*include[[:space:]]*"(shell|dialogs)/'
anything='^[[:space:]]*#[[:space:]]*include[[:space:]]*"(settings|document|text|reader|view|shell|dialogs)/'
widgets='^[[:space:]]*#[[:space:]]*include[[:space:]]*"(dialogs/qt|shell)/'

model=$(git ls-files 'settings/*' 'document/*' 'text/*' 'reader/*' | grep -E '\.(cpp|h)$' || true)
core=$(git ls-files 'platform/*' 'resources/*' | grep -E '\.(cpp|h)$' | grep -v '^platform/qt/' || true)
view_core=$(git ls-files 'view/*' | grep -E '\.(cpp|h)$' || true)
dialogs_core=$(git ls-files 'dialogs/*' | grep -E '\.(cpp|h)$' | grep -v '^dialogs/qt/' || true)

status=0
report() {
    # $1: what is wrong; $2: the lines at fault (grep -nH output).
    local found="$2"
    if [ -n "$found" ]; then
        echo "$found" >&2
        echo "check-layers: $1" >&2
        status=1
    fi
}
report "a model file includes a Qt header" "$(grep -nHE "$qt" $model || true)"
report "a model file includes a file of view/, shell/ or dialogs/" "$(grep -nHE "$above" $model || true)"
report "a file of the Qt-free core includes a Qt header" "$(grep -nHE "$qt" $core $view_core || true)"
report "a file of view/ includes a file of shell/ or dialogs/" "$(grep -nHE "$windows" $view_core || true)"
report "a file of platform/ or resources/ includes a file of a layer above it" \
    "$(grep -nHE "$anything" $core || true)"
report "a file of the Qt-free core includes a dialog's widgets (dialogs/qt/)" \
    "$(grep -nHE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"dialogs/qt/' $core $view_core || true)"
report "a Qt-free file of dialogs/ includes a Qt header" "$(grep -nHE "$qt" $dialogs_core || true)"
report "a Qt-free file of dialogs/ includes a file of dialogs/qt/ or shell/" \
    "$(grep -nHE "$widgets" $dialogs_core || true)"
if [ "$status" = 0 ]; then
    echo "check-layers: every layer includes only what it may"
fi
exit "$status"
