# bash completion for tarvolen-cli: its commands, each command's options,
# the names of detectors, link models and scenes, and file names.

_tarvolen_cli_options()
{
    case $1 in
        detect) echo "-h --help --help-all --range --centres --marks --threads --memory-limit --links --link-seed
                      --edges --edge-filter --detector --json --verbose --explain --png --svg --fit --draw-links --score
                      --truth --alpha-radius --borders --graphml --csv --edges-csv" ;;
        truth) echo "-h --help --help-all --radius --json --verbose --png --svg --fit --draw-links --links --link-seed" ;;
        generate) echo "-h --help --help-all --nodes --width --height --holes --seed -o --output --truth --range
                        --edges-csv --scene --mask --links --link-seed" ;;
        sweep) echo "-h --help --help-all --degrees --seeds --nodes --holes --range --centres --marks --detectors
                     --curve --borders --links --link-seed --scene --mask --threads --shard --resume -o --output" ;;
        sweep-merge) echo "-h --help --help-all --partial -o --output" ;;
        train) echo "-h --help --help-all --degrees --seeds --nodes --holes --range --first-seed --links --link-seed
                     --scene --mask --also --ridge --near-label --trees --depth --learning-rate --tree-sample --spheres --threads -o --output" ;;
    esac
}

_tarvolen_cli()
{
    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}
    local commands="detect truth generate sweep sweep-merge train"
    local detectors="cycles degree degree: two-hop two-hop: hop-extremes hop-extremes: hop-profile hop-profile:"
    local links="udg qudg: lognormal: ranges:"
    local scenes="circles concave many-small corridors perturbed-grid clusters gradient range-dip"
    local command= word
    for word in "${COMP_WORDS[@]:1:COMP_CWORD-1}"; do
        case $word in detect|truth|generate|sweep|sweep-merge|train) command=$word; break ;; esac
    done
    COMPREPLY=()
    if [[ -z $command ]]; then
        if [[ $cur == -* ]]; then
            mapfile -t COMPREPLY < <(compgen -W "-h --help --version --help-all" -- "$cur")
        else
            mapfile -t COMPREPLY < <(compgen -W "$commands" -- "$cur")
        fi
        return
    fi
    case $prev in
        --detector) mapfile -t COMPREPLY < <(compgen -W "$detectors" -- "$cur"); compopt -o nospace 2>/dev/null; return 0 ;;
        --detectors)
            # A list: complete the name after the last comma.
            local head=${cur%,*} tail=${cur##*,}
            [[ $cur == *,* ]] || head=
            mapfile -t COMPREPLY < <(compgen -W "$detectors" -P "${head:+$head,}" -- "$tail")
            compopt -o nospace 2>/dev/null || true
            return ;;
        --links) mapfile -t COMPREPLY < <(compgen -W "$links" -- "$cur"); compopt -o nospace 2>/dev/null; return 0 ;;
        --marks) mapfile -t COMPREPLY < <(compgen -W "accumulate per-centre" -- "$cur"); return ;;
        --centres) mapfile -t COMPREPLY < <(compgen -W "all" -- "$cur"); return ;;
        --scene)
            mapfile -t COMPREPLY < <(compgen -W "$scenes" -- "$cur")
            mapfile -t -O "${#COMPREPLY[@]}" COMPREPLY < <(compgen -f -- "$cur")
            return ;;
        -o|--output) mapfile -t COMPREPLY < <(compgen -d -- "$cur"); [[ $command == sweep* ]] || mapfile -t COMPREPLY < <(compgen -f -- "$cur"); return ;;
        --truth|--edges|--png|--svg|--graphml|--csv|--edges-csv|--mask)
            mapfile -t COMPREPLY < <(compgen -f -- "$cur"); return ;;
        --range|--threads|--memory-limit|--link-seed|--alpha-radius|--radius|--nodes|--width|--height|--holes|--seed|--degrees|--seeds|--curve|--shard|--first-seed|--ridge|--near-label|--trees|--depth|--learning-rate|--tree-sample|--spheres)
            return ;;
    esac
    if [[ $cur == -* ]]; then
        mapfile -t COMPREPLY < <(compgen -W "$(_tarvolen_cli_options "$command")" -- "$cur")
    elif [[ $command == sweep-merge ]]; then
        mapfile -t COMPREPLY < <(compgen -d -- "$cur")
    else
        mapfile -t COMPREPLY < <(compgen -f -- "$cur")
    fi
}

complete -o filenames -F _tarvolen_cli tarvolen-cli
