# Prints the short performance table from the figures collected by
# scripts/bench.sh: tab-separated lines of source (a benchmark's name or a
# script's label), figure and value.
BEGIN { FS = "\t" }
{ value[$1 SUBSEP $2] = $3; sources[$1] = 1 }

# The value of `figure` for a source whose name starts with `prefix`: the
# median of repeated runs when there is one.
function get(prefix, figure,    s, found) {
  found = ""
  for (s in sources) {
    if (index(s, prefix) != 1 || !((s SUBSEP figure) in value)) continue
    if (s ~ /_median$/) return value[s SUBSEP figure]
    if (s !~ /_(mean|stddev|cv)$/) found = value[s SUBSEP figure]
  }
  return found
}
function have(x) { return x != "" }
function row(name, measured, aim, verdict) {
  printf "%-48s %-46s %-10s %s\n", name, measured, aim, verdict
}
function missing(name, aim, why) { row(name, "not measured (" why ")", aim, "") }
function check(ok) { return ok ? "met" : "MISSED" }

# An idle figure of the window or the terminal, against the aim of 0.3 % of a core.
function idle_row(source, figure, label, extra,    c) {
  c = value[source SUBSEP figure]
  if (have(c)) row(label, sprintf("%.2f %% of a core%s", c, extra), "<= 0.3 %", check(c <= 0.3))
  else missing(label, "<= 0.3 %", source == "window" ? "no X server" : "no tmux")
}

function key_to_window(label, prefix,    m, p) {
  m = get(prefix, "median_us"); p = get(prefix, "p99_us")
  if (!have(m)) { missing(label, "< 1 ms", "benchmark did not run"); return }
  row(label, sprintf("median %.0f us, p99 %.0f us", m, p), "< 1 ms", check(p < 1000))
}

function per_players(bench, figure, unit, digits,    out, n, i, v, counts) {
  n = split("1 4 8 20", counts, " ")
  out = ""
  for (i = 1; i <= n; ++i) {
    v = get(bench "/" counts[i] "/", figure)
    out = out (i > 1 ? " / " : "") (have(v) ? sprintf("%." digits "f", v) : "-")
  }
  return out " " unit
}

# A page waiting for a key, all of chromium's processes, against 1 % of a core.
function page_wait_row(figure, label,    c) {
  c = value["web_page" SUBSEP figure]
  if (have(c)) row(label, sprintf("%.2f %% of a core", c), "<= 1 %", check(c <= 1))
  else missing(label, "<= 1 %", "no make web")
}

# The browser page (bench/web/page_bench.mjs): chromium headless, loopback.
function web_rows(    m, p, f, q, z, t, c, b) {
  m = value["web_page" SUBSEP "key_to_canvas_median_ms"]; p = value["web_page" SUBSEP "key_to_canvas_p99_ms"]
  f = value["web_page" SUBSEP "key_to_frame_median_ms"]; q = value["web_page" SUBSEP "key_to_frame_p99_ms"]
  if (!have(m)) { missing("Key to canvas, page (chromium)", "< 16.7 ms", "no make web"); return }
  row("Key to canvas drawn, page (chromium)", sprintf("median %.1f ms, p99 %.1f ms", m, p), "", "")
  row("Key to the frame showing it, page", sprintf("median %.1f ms, p99 %.1f ms", f, q), "< 16.7 ms", check(q < 16.7))
  z = value["web_page" SUBSEP "site_gzip_kb"]
  row("Page and module, gzip -9 (data excluded)", sprintf("%.0f KB", z), "< 400 KB", check(z < 400))
  t = value["web_page" SUBSEP "load_to_title_ms"]
  row("Page load to first question / title", sprintf("%.0f / %.0f ms", value["web_page" SUBSEP "load_to_question_ms"], t), "", "")
  row("Key to step sound sent to the worklet, page", sprintf("%.1f ms (context resumed after silence: %.1f ms)",
      value["web_page" SUBSEP "key_to_sound_running_median_ms"], value["web_page" SUBSEP "key_to_sound_resumed_median_ms"]), "", "")
  c = value["web_page" SUBSEP "idle_race_cpu_percent"]; b = value["web_page" SUBSEP "idle_blank_cpu_percent"]
  row("Idle race CPU, page, all of chromium", sprintf("%.2f %% of a core (blank page: %.2f %%)", c, b), "<= 1 %", check(c <= 1))
  page_wait_row("idle_question_cpu_percent", "Waiting at the first question, page")
  page_wait_row("idle_title_cpu_percent", "Waiting at the title, page")
  page_wait_row("idle_results_cpu_percent", "Waiting at the results, page")
}

END {
  row("Figure", "Measured", "Aim", "")
  row("------", "--------", "---", "")
  key_to_window("Key to video window, headless, 4 players", "BM_KeyToWindow/players:4/quiet:0")
  key_to_window("Key to video window, headless, 20 players", "BM_KeyToWindow/players:20/quiet:0")
  key_to_window("Key to video window, keyboard quiet", "BM_KeyToWindow/players:4/quiet:1")

  m = value["window" SUBSEP "key_to_frame_median_ms"]; p = value["window" SUBSEP "key_to_frame_p99_ms"]
  if (have(m)) row("Key to frame presented, window (Xvfb)", sprintf("median %.1f ms, p99 %.1f ms", m, p), "< 16.7 ms", check(p < 16.7))
  else missing("Key to frame presented, window (Xvfb)", "< 16.7 ms", "no X server")

  # Phones as buzzers, on loopback (bench/buzzer_bench.cpp).
  m = get("BM_PhonePressToKeyboard", "median_us"); p = get("BM_PhonePressToKeyboard", "p99_us")
  if (have(m)) row("Phone press on the socket to key in the queue", sprintf("median %.0f us, p99 %.0f us", m, p), "< 1 ms", check(p < 1000))
  else missing("Phone press on the socket to key in the queue", "< 1 ms", "benchmark did not run")
  # A phone's press lands in the same queue as the window's keys: to the frame
  # it is the two delays one after the other (not measured in one run).
  f = value["window" SUBSEP "key_to_frame_median_ms"]; q = value["window" SUBSEP "key_to_frame_p99_ms"]
  if (have(m) && have(f)) row("Phone press to frame, window (sum of the two)", sprintf("median %.1f ms, p99 %.1f ms", m / 1000 + f, p / 1000 + q), "< 16.7 ms", check(p / 1000 + q < 16.7))
  # Measured whole: chromium's touch through the page, the server and the game to the window's frame.
  m = value["phones" SUBSEP "phone_to_frame_median_ms"]; p = value["phones" SUBSEP "phone_to_frame_p99_ms"]
  if (have(m)) row("Phone touch to frame, chromium and window (Xvfb)", sprintf("median %.1f ms, p99 %.1f ms", m, p), "p99 < 20 ms", check(p < 20))
  else missing("Phone touch to frame, chromium and window (Xvfb)", "p99 < 20 ms", "no X server or chromium")
  c = get("BM_TwentyPhonesMashing", "server_cpu_percent"); g = get("BM_TwentyPhonesMashing", "rss_growth_mb")
  if (have(c)) row("20 phones mashing at 15/s, server CPU", sprintf("%.2f %% of a core (memory %+.1f MB)", c, g), "< 5 %", check(c < 5))
  else missing("20 phones mashing at 15/s, server CPU", "< 5 %", "benchmark did not run")
  c = get("BM_OnePhoneFlooding", "server_cpu_percent"); x = get("BM_OnePhoneFlooding", "dropped")
  if (have(c)) row("... one of them flooding at 90/s", sprintf("%.2f %% of a core, %d presses dropped", c, x), "< 5 %", check(c < 5))

  d = value["dosbox" SUBSEP "idle_cpu_percent"]
  idle_row("window", "idle_cpu_percent", "Idle race CPU, 10 s, window (Xvfb)", have(d) ? sprintf(" (DOSBox polling: %.1f %%)", d) : "")
  n = get("BM_WindowIdleRaceWithPads", "no_pad_cpu_percent")
  if (have(n)) row("Idle race, window: no pad / 1 / 8 pads / in use", sprintf("%.2f / %.2f / %.2f / %.2f %% of a core", n, \
    get("BM_WindowIdleRaceWithPads", "one_pad_cpu_percent"), get("BM_WindowIdleRaceWithPads", "eight_pads_cpu_percent"), \
    get("BM_WindowIdleRaceWithPads", "pads_in_use_cpu_percent")), "", "")
  idle_row("window", "setup_idle_cpu_percent", "Waiting at the first question, window", "")
  idle_row("window", "results_idle_cpu_percent", "Waiting at the results, window", "")
  idle_row("terminal", "idle_cpu_percent", "Idle race CPU, 10 s, terminal (tmux)", "")
  idle_row("terminal", "setup_idle_cpu_percent", "Waiting at the first question, terminal", "")
  idle_row("terminal", "results_idle_cpu_percent", "Waiting at the results, terminal", "")

  # The mixer beside a plain copy of the bytes it writes, both the medians of
  # the same five runs: the copy is what the machine's memory allows.
  x = get("BM_Gf1Render14Voices/1024", "x_real_time"); c = get("BM_Gf1CopyReference/1024", "x_real_time")
  if (have(x)) row("Mixer, 14 voices (median of 5 runs)", sprintf("%.0fx real time (copy of its bytes: %.0fx)", x, c), "> 3000x", check(x > 3000))
  else missing("Mixer, 14 voices", "> 3000x", "benchmark did not run")
  x = value["node" SUBSEP "mixer_x_real_time"]; c = value["node" SUBSEP "copy_x_real_time"]
  if (have(x)) row("Mixer, 14 voices, WebAssembly under node", sprintf("%.0fx real time (copy of its bytes: %.0fx)", x, c), "> 500x", check(x > 500))
  else missing("Mixer, 14 voices, WebAssembly under node", "> 500x", "no emcc or node")

  m = get("BM_VoiceStartToCallback", "median_ms"); p = get("BM_VoiceStartToCallback", "p99_ms")
  b = get("BM_VoiceStartToCallback", "buffer_ms")
  if (have(m)) row("Voice start to audio callback (" sprintf("%.1f", b) " ms buffer)", sprintf("median %.1f ms, p99 %.1f ms", m, p), "< 15 ms", check(p < 15))
  else missing("Voice start to audio callback", "< 15 ms", "no SDL audio")

  s = value["headless" SUBSEP "startup_ms"]; r = value["headless" SUBSEP "peak_rss_mb"]
  if (have(s)) row("Start-up to title, headless", sprintf("%.1f ms", s), "< 100 ms", check(s < 100))
  else missing("Start-up to title, headless", "< 100 ms", "no hyperfine")
  if (have(r)) row("Peak memory, headless", sprintf("%.1f MB", r), "< 40 MB", check(r < 40))
  s = value["window" SUBSEP "startup_ms"]; r = value["window" SUBSEP "peak_rss_mb"]
  if (have(s)) row("Start-up to first question, window (Xvfb)", sprintf("%.1f ms", s), "< 50 ms", check(s < 50))
  else missing("Start-up to first question, window (Xvfb)", "< 50 ms", "no X server")
  if (have(r)) row("Peak memory, window (Xvfb)", sprintf("%.1f MB", r), "< 40 MB", check(r < 40))

  web_rows()

  u = get("BM_LoadRaceBank", "real_ns")
  if (have(u)) row("Upload of the four samples (in-process)", sprintf("%.1f ms", u / 1e6), "", "")
  row("Race pass with a key, 1/4/8/20 players", per_players("BM_RacePassWithKey", "pass_us", "us", 1), "", "")
  v = get("BM_RacePassIdle", "pass_us")
  if (have(v)) row("Race pass with no key (CPU, no yield)", sprintf("%.2f us", v), "", "")
  row("Frame work after a key, 1/4/8/20 players", per_players("BM_RaceFrames", "frame_us", "us", 0), "", "")
  row("Results table as text, 1/4/8/20 players", per_players("BM_RaceFrames", "text_frame_us", "us", 0), "", "")
  v = get("BM_InstantReplay/20/", "real_ns")
  if (have(v)) row("Instant replay's run, 20 players x 100 hits", sprintf("%.0f ms", v / 1e6), "< 1 s", check(v < 1e9))
  else missing("Instant replay's run, 20 players x 100 hits", "< 1 s", "benchmark did not run")
  w = get("BM_SharpScaleWhole", "real_ns"); r = get("BM_SharpScaleRunnerStep", "real_ns")
  if (have(w)) row("CPU sharp scaling to 960x720, whole / step", sprintf("%.0f / %.0f us", w / 1e3, r / 1e3), "", "")
}
