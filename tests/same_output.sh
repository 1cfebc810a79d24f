# same_output WHAT COMMAND-A COMMAND-B: both commands (shell text, run with
# eval under pipefail, so they see the caller's variables) end with status
# 0, A prints something, and both print exactly the same bytes; otherwise
# fail names WHAT and what went wrong. Comparing two command substitutions,
# or two process substitutions, passes when both sides fail and print
# nothing. Sourced by tests/cli/lib.sh and tests/e2e/lib.sh, which define
# fail. Its own variables start with _so_, out of the commands' way.
same_output() {
    local _so_dir _so_status _so_side _so_command _so_diff
    _so_dir=$(mktemp -d)
    for _so_side in a b; do
        _so_command=$2
        [ "$_so_side" = a ] || _so_command=$3
        _so_status=0
        (set -o pipefail; eval "$_so_command") > "$_so_dir/$_so_side" || _so_status=$?
        if [ "$_so_status" != 0 ]; then
            rm -rf "$_so_dir"
            fail "$1: '$_so_command' ended with status $_so_status"
        fi
    done
    if [ ! -s "$_so_dir/a" ]; then
        rm -rf "$_so_dir"
        fail "$1: '$2' printed nothing"
    fi
    if ! cmp -s "$_so_dir/a" "$_so_dir/b"; then
        _so_diff=$(diff "$_so_dir/a" "$_so_dir/b" | head -5 | cat -v) || true
        rm -rf "$_so_dir"
        fail "$1: '$2' and '$3' differ: $_so_diff"
    fi
    rm -rf "$_so_dir"
}
