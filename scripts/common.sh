# common.sh -- the shell pieces the scripts and the package check share; sourced, not run.
#
#   step TEXT       the banner before each stage
#   temp_dir        makes $work, a private folder that is removed when the script ends
#   at_exit CMD     one more thing to do when the script ends, before $work goes

step() { printf '\n=== %s ===\n' "$*"; }

korvex_exit_hooks=()
at_exit() { korvex_exit_hooks+=("$*"); }

korvex_run_exit_hooks() {
  local hook
  for hook in "${korvex_exit_hooks[@]}"; do
    eval "$hook" || true
  done
  if [ -n "${work:-}" ]; then
    rm -rf "$work"
  fi
}

temp_dir() {
  # A private folder: a fixed name in /tmp could be another user's file or link.
  work=$(mktemp -d "${TMPDIR:-/tmp}/korvex.XXXXXX")
  trap korvex_run_exit_hooks EXIT
}
