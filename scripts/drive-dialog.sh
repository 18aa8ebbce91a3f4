# The key strokes that drive the real program's windows on an X display with
# xdotool, for the end-to-end tests, the installer test and the guide's
# screenshots. Sourced, not run; DISPLAY must be set. Japanese text cannot be
# typed this way: paths are ASCII.

GK_DIALOG_NAME='^減価償却 - 集計条件$'
GK_MESSAGE_NAME='^減価償却$'

# The id of the first visible window whose name matches, once there is one
# (at most 30 s); nothing when none came.
gk_window() {
  # Searched again and again rather than with --sync: a search that meets a
  # window closing at that moment gives up with an X error, not the window.
  local id deadline=$((SECONDS + 30))
  while [ "$SECONDS" -lt "$deadline" ]; do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.2
  done
}

# Replaces the dialog's output path with PATH and executes (F12).
gk_execute_path() {
  local dialog=$1 path=$2
  xdotool windowfocus --sync "$dialog"
  xdotool key ctrl+a
  xdotool type --delay 10 "$path"
  xdotool key F12
}

# Answers the program's message box with Enter; 1 when none came.
gk_answer_message() {
  local box
  box=$(gk_window "$GK_MESSAGE_NAME")
  [ -n "$box" ] || return 1
  xdotool windowfocus --sync "$box"
  xdotool key Return
  # The next message may have the same name: wait until this one is gone.
  for _ in $(seq 50); do xdotool getwindowname "$box" >/dev/null 2>&1 || break; sleep 0.1; done
}

# Waits until process PID has ended (at most 10 s); 1 when it has not.
gk_wait_end() {
  for _ in $(seq 100); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
  return 1
}

# One clean export through the dialog of a program just started: the path
# typed, F12, the completion message confirmed. Prints what went wrong and
# answers 1 when a window did not come.
gk_export_through_dialog() {
  local path=$1 dialog
  dialog=$(gk_window "$GK_DIALOG_NAME")
  [ -n "$dialog" ] || { echo "the dialog did not appear"; return 1; }
  sleep 0.3
  gk_execute_path "$dialog" "$path"
  gk_answer_message || { echo "no completion message"; return 1; }
}
