# bash completion for veziroza-render: its options, the values some of them take, and file names
# by extension after each option that names a file.

# Each option that takes a file name, and the extension of its files ("" for any file, "/" for a
# folder). A new output option is one more entry here.
declare -gA _veziroza_render_files=(
    [--zar]=zar
    [--htm]=htm
    [--bmp]=bmp
    [--pgn]=pgn
    [--svg]=svg
    [--pdf]=pdf
    [--png]=png
    [--batch]=""
    [--out-dir]=/
    [--sheet]=pdf
    [--gif]=gif
    [--viewer]=html
    [--book]=pdf
)
# Each option that takes another value, and the words to offer for it ("" when none can be
# offered, such as a FEN record).
declare -gA _veziroza_render_values=(
    [--fen]=""
    [--game]=""
    [--ply]=""
    [--move]=""
    [--to-ply]=""
    [--to-move]=""
    [--delay]=""
    [--side]="w b none"
    [--theme]="0 1 2 3 4 5 6 7"
    [--size]="small medium large"
    [--px]=""
    [--pt]=""
    [--style]="colour print"
    [--arrow]=""
    [--square]=""
    [--dot]="@squares"
    [--cross]="@squares"
    [--formats]="zar bmp htm svg pdf png gif"
    [--paper]="a4 letter"
    [--columns]="1 2"
    [--diagram-width]=""
    [--diagram-every]=""
    [--notation]="figurine en de fr es it nl ru tr"
    [--grid]="1x1 2x2 2x3 3x4"
    [--name]=""
    [-j]=""
    [--jobs]=""
)
# The options that take no value.
_veziroza_render_flags="--start --typical --empty --coords --no-coords --flip --fen-out --keep --solutions
--no-names --contents --help --version"

# Offers the folders, and the files with extension $1 ("" for any file, "/" for folders only).
_veziroza_render_paths() {
    local ext=$1 cur=$2
    compopt -o filenames 2>/dev/null
    local IFS=$'\n'
    if [[ $ext == / ]]; then
        COMPREPLY=($(compgen -d -- "$cur"))
    elif [[ -z $ext ]]; then
        COMPREPLY=($(compgen -f -- "$cur"))
    else
        COMPREPLY=($(compgen -d -- "$cur") $(compgen -f -X "!*.$ext" -- "$cur"))
    fi
}

_veziroza_render() {
    local cur=${COMP_WORDS[COMP_CWORD]} prev=""
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
    # "--zar=FILE": bash splits the word at "=", so the option is the word before the "=".
    if [[ $cur == = ]]; then
        cur=""
    elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
    fi
    if [[ -n $prev && -n ${_veziroza_render_files[$prev]+x} ]]; then
        _veziroza_render_paths "${_veziroza_render_files[$prev]}" "$cur"
        return
    fi
    if [[ -n $prev && -n ${_veziroza_render_values[$prev]+x} ]]; then
        local words=${_veziroza_render_values[$prev]}
        if [[ $words == @squares ]]; then
            words=$(printf '%s ' {a..h}{1..8})
        fi
        COMPREPLY=($(compgen -W "$words" -- "$cur"))
        return
    fi
    if [[ $cur == -* ]]; then
        local options="$_veziroza_render_flags ${!_veziroza_render_files[*]} ${!_veziroza_render_values[*]}"
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return
    fi
    # Anything else is the diagram file to read.
    _veziroza_render_paths zar "$cur"
}

complete -F _veziroza_render veziroza-render
