# Everyday commands. Each one installs what is missing, configures and builds.
BUILD ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
FUZZ_BUILD ?= build-fuzz
WEB_BUILD ?= build-web
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
# Seconds each fuzz target runs: briefly in `make test`, longer in `make fuzz`.
TEST_FUZZ_SECONDS ?= 20
FUZZ_SECONDS ?= 600

.PHONY: run party game test test-sanitized test-thread build deps bench fuzz package clean golden-refresh format web

# --- Playing -------------------------------------------------------------
# The game alone: only the packages it needs (scripts/install-deps.sh run)
# and only the program and its data. A build directory first made here has
# its tests and benchmarks off; `make build` or `make test` turns them on
# later without rebuilding what is built (the compile flags stay the same).
game:
	@./scripts/install-deps.sh run
	@if [ ! -f $(BUILD)/CMakeCache.txt ]; then \
	  echo cmake -S . -B $(BUILD) -DBUILD_TESTING=OFF -DMARTELO_BENCHMARKS=OFF $(CMAKE_FLAGS); \
	  cmake -S . -B $(BUILD) -DBUILD_TESTING=OFF -DMARTELO_BENCHMARKS=OFF $(CMAKE_FLAGS); \
	elif [ -n '$(CMAKE_FLAGS)' ]; then cmake -S . -B $(BUILD) $(CMAKE_FLAGS); fi
	cmake --build $(BUILD) -j $(JOBS) --target martelo martelo_data

run: game
	./$(BUILD)/martelo $(ARGS)

# A party: the lobby, and phones joining as buzzers by the QR code.
party: game
	./$(BUILD)/martelo --party --buzzers $(ARGS)

# The tests, then the same tests under the sanitizers, then every fuzz
# target for a short while. Any failure or finding stops it.
test: deps build
	$(MAKE) --no-print-directory web
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory test-sanitized
	$(MAKE) --no-print-directory test-thread
	$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=$(TEST_FUZZ_SECONDS) FUZZ_AT_ONCE=all

# The unit and end-to-end tests built with AddressSanitizer and
# UndefinedBehaviorSanitizer, by clang: its checks compile in half the time
# GCC's take (the phones' server: 18 s against 37 s at -O0). The tests that
# open SDL's video (the window's, and the fallback when no display answers)
# run there without leak
# detection: SDL and X11 leave allocations behind at exit whose stacks the
# sanitizer cannot walk (the libraries have no frame pointers), so they can
# be neither told apart from ours nor suppressed by name; every other
# memory error still stops it (tests/CMakeLists.txt sets it for them).
test-sanitized:
	@./scripts/install-deps.sh test
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DMARTELO_SANITIZE=ON \
	  -DMARTELO_BENCHMARKS=OFF $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS) -E '^web_.*$$'

# The tests that run threads built with ThreadSanitizer, and only the
# programs they need: the window's keyboard check and icon (in an X server),
# the terminal's keyboard check and its fallback, the phones' server,
# the keyboard and the card played from other threads. Every process writes
# its reports to $(TSAN_BUILD)/tsan (a program a test starts may have its
# standard error swallowed); any report fails the stage and is shown.
# tests/tsan.supp keeps out what other libraries do among their own
# threads, each line with its reason. The build (clang, as the sanitizer
# build's: a fifth quicker than GCC here) compiles only the test
# files that hold these tests (tests/CMakeLists.txt lists them); a
# parametrised suite's tests carry their instantiation's name first.
# Left out until the painters stop reading what the game's thread writes
# (the game's globals for the legend; the video window, read while the game
# draws): e2e_window, e2e_window_screen, e2e_window_pads,
# e2e_window_check_keys_buzzers, and the terminal's drawn runs
# (TerminalSession.DrawsTheRaceAndPutsTheTerminalBack,
# TerminalSession.WithKeyEventsAHeldKeyIsOnePress,
# TerminalStop.CtrlZPutsTheTerminalBackAndFgTakesItAgainRedrawn).
TSAN_TESTS ?= ^(e2e_window_icon|e2e_check_keys|e2e_no_display|e2e_phones|e2e_party_phones|([A-Za-z]+/)?(PartyServerTest\.|TerminalSession\.KeyCheck|BuzzerServerTest\.|Misbehaviour\.|PageRequest\.|RefusedJoin\.|HeldOutputTest\.|Keyboard\.|KeyFlood\.|Gf1Play\.|PartySitting\.|Painter\.).*)$$
test-thread:
	@./scripts/install-deps.sh test
	cmake -S . -B $(TSAN_BUILD) -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DMARTELO_TSAN=ON \
	  -DMARTELO_BENCHMARKS=OFF $(CMAKE_FLAGS)
	cmake --build $(TSAN_BUILD) -j $(JOBS) --target martelo martelo_tests
	rm -rf $(TSAN_BUILD)/tsan && mkdir -p $(TSAN_BUILD)/tsan
	cd $(TSAN_BUILD) && status=0 && \
	  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$(CURDIR)/tests/tsan.supp log_path=$(abspath $(TSAN_BUILD))/tsan/report" \
	  ctest --output-on-failure -j $(JOBS) -R '$(TSAN_TESTS)' || status=$$?; \
	  if [ -n "$$(ls tsan)" ]; then cat tsan/*; echo "ThreadSanitizer reports: $(TSAN_BUILD)/tsan"; exit 1; fi; \
	  exit $$status

# Every fuzz target for FUZZ_SECONDS, FUZZ_AT_ONCE at once (clang and
# libFuzzer). `make test` runs them all at once: its short run then lasts
# TEST_FUZZ_SECONDS whatever the number of processors.
FUZZ_AT_ONCE ?= $(JOBS)
fuzz:
	@./scripts/install-deps.sh fuzz
	FUZZ_BUILD=$(FUZZ_BUILD) FUZZ_JOBS=$(FUZZ_AT_ONCE) FUZZ_BUILD_JOBS=$(JOBS) ./scripts/fuzz.sh $(FUZZ_SECONDS)

# Rewrites the stored results of the golden runs (tests/golden/*/expected)
# from the current build, after a change that is meant to move them; the
# git diff then shows what moved.
golden-refresh: build
	for c in tests/golden/*/; do tests/golden/run_case.sh $(CURDIR)/$(BUILD)/martelo "$$c" --refresh; done

# Every target of the native build: the game, its tests and benchmarks, the
# manual page; with what its tests run (ctest in $(BUILD) then passes).
build:
	@./scripts/install-deps.sh build test
	cmake -S . -B $(BUILD) -DBUILD_TESTING=ON -DMARTELO_BENCHMARKS=ON $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

# The game for a browser tab: a folder of static files in $(WEB_BUILD)/site
# (the page, the WebAssembly module, the game's data files from the native
# generator), and the headless program for node that the tests compare with
# the native one: the same CMakeLists.txt configured with emcmake. Debian's
# Emscripten finds its JavaScript modules through NODE_PATH.
web:
	@./scripts/install-deps.sh build web
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target martelo_data
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD) \
	  -DMARTELO_DATA_DIR=$(abspath $(BUILD))/data
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS)

# Every package of every purpose (scripts/install-deps.sh names them by
# purpose: run, build, test, bench, web, fuzz, package, format).
deps:
	@./scripts/install-deps.sh all

# The Debian package, in $(BUILD): installs with dpkg -i, plays from the
# desktop's menu, reads with man martelo.
package: build
	@./scripts/install-deps.sh package
	cd $(BUILD) && cpack -G DEB

bench: build
	@./scripts/install-deps.sh bench
	./scripts/bench.sh $(BUILD)

# Rewrites the C++ sources in the style of .clang-format.
FORMAT_DIRS ?= src tests bench fuzz support tools
format:
	@./scripts/install-deps.sh format
	find $(FORMAT_DIRS) -name '*.cpp' -o -name '*.h' | sort | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)
