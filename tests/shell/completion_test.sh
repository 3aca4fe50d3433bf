#!/usr/bin/env bash
# The bash completion reamwise installs, driven as bash drives it when Tab is pressed: the
# words of the line so far, and what it offers for the last one.
# Usage: completion_test.sh PROGRAM COMPLETION_SCRIPT
set -u
program=$1
source /usr/share/bash-completion/bash_completion
source "$2"
compopt() { :; }  # bash allows it only while it runs a completion itself
export CUPS_SERVER=/nonexistent/cups.sock  # only the built-in printer

failures=0
# offers WORD... -- EXPECTED...: the words of the line (as bash splits them, "=" apart), then
# what must be among the offers.
offers() {
    local words=() expected=()
    while [[ $1 != -- ]]; do words+=("$1"); shift; done
    shift
    expected=("$@")
    COMP_WORDS=("$program" "${words[@]}")
    COMP_CWORD=${#words[@]}
    # The line as typed: no blank on either side of a "=".
    COMP_LINE=$program
    local i
    for ((i = 1; i < ${#COMP_WORDS[@]}; i++)); do
        if [[ ${COMP_WORDS[i]} == = || ${COMP_WORDS[i - 1]} == = ]]; then
            COMP_LINE+=${COMP_WORDS[i]}
        else
            COMP_LINE+=" ${COMP_WORDS[i]}"
        fi
    done
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _reamwise "$program" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    local want got found
    for want in "${expected[@]}"; do
        found=no
        for got in "${COMPREPLY[@]}"; do [[ $got == "$want" ]] && found=yes; done
        if [[ $found == no ]]; then
            echo "FAILED: reamwise ${words[*]}<Tab> offers [${COMPREPLY[*]}], not '$want'"
            failures=$((failures + 1))
        fi
    done
}

offers --pap -- --paper=
offers --no-l -- --no-line-numbers
offers --paper '' -- a4 letter legal a3 a5
offers --paper = le -- letter
offers --encoding = '' -- utf-8 ascii
offers --language = py -- python
offers --language '' -- c cpp diff shell yaml
offers --highlight = m -- mono
offers --no-hi -- --no-highlight
offers -P '' -- 'Print\ to\ PDF'
offers --printer = Pri -- 'Print\ to\ PDF'
offers -o - -- -
offers --option '' -- sides=two-sided-long-edge number-up=2
offers --nup = '' -- 2 4
offers --to -- --toc
offers --files-from = - -- -

# Files are offered where files go.
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
touch "$folder/main.c" "$folder/notes.txt"
cd "$folder" || exit 1
offers ma -- main.c
offers --columns 2 no -- notes.txt

[[ $failures -eq 0 ]] && echo "every completion offered what it should"
exit $((failures > 0))
