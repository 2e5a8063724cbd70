# The two commands a newcomer needs: `make play` and `make test`.
BUILD ?= build
JOBS  ?= $(shell nproc)
# A second build of the whole tree with clang, so that both compilers keep it building and
# warning-free; it also holds the fuzzers, which need clang's libFuzzer and sanitizers.
CLANG_BUILD ?= $(BUILD)/clang
FUZZ_SECONDS ?= 120
# The whole suite once more under the address and undefined-behaviour sanitizers.
ASAN_BUILD ?= $(BUILD)/asan

.PHONY: all deps configure build game play test check-format check-includes check-programs format playtest bench fuzz \
	clang-configure clang-build \
	fuzz-build kill-test asan-configure asan-build asan-test clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only the game and its data: the tests and benchmarks wait for `make test` and `make bench`.
# ARGS go to the game, e.g. `make play ARGS=--fullscreen`.
game: configure
	@cmake --build $(BUILD) -j $(JOBS) --target glimmerball

play: game
	@if [ -x $(BUILD)/glimmerball ]; then cd $(BUILD) && ./glimmerball $(ARGS); \
	else echo "The build did not produce $(BUILD)/glimmerball: see the build log above."; exit 1; fi

# The style and include checks come first, so that an unformatted file or an include that runs up
# the layers fails in seconds, and so does a desktop program missing after the packages were put in
# (the tests that need one skip without it). The clang build runs every test too, the fuzzers
# briefly among them: that adds well under a minute.
test: check-format check-includes check-programs build clang-build asan-build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@cd $(CLANG_BUILD) && ctest --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory asan-test

asan-configure: deps
	@cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLIMMERBALL_SANITIZE=ON >/dev/null

asan-build: asan-configure
	@cmake --build $(ASAN_BUILD) -j $(JOBS)

# Any finding fails the test that made it; the sanitizer's own reports name the fault.
asan-test: asan-build
	@cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j $(JOBS)

# Every tracked C++ source and header in the style of .clang-format; `make format` rewrites them so.
check-format: deps
	@scripts/check-format

format: deps
	@scripts/format

# The programs that the game and the window tests start are on the PATH, and scripts/install-deps
# installs their packages.
check-programs: deps
	@scripts/check-programs

# No source includes a header of a layer above its own (engine < game < app < tools < bench).
check-includes:
	@scripts/check-includes

# Every level of the built-in packages played to its end (`make test` plays every tenth).
playtest: build
	@cd $(BUILD)/tests && GLIMMERBALL_PLAYTEST=all ./test_playtest

# Every benchmark, even after one has failed; ends non-zero, naming them, when any did.
bench: build
	@scripts/run-benchmarks $(BUILD)/bench

clang-configure: deps
	@CC=clang CXX=clang++ cmake -S . -B $(CLANG_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DGLIMMERBALL_FUZZERS=ON >/dev/null

clang-build: clang-configure
	@cmake --build $(CLANG_BUILD) -j $(JOBS)

# Only the fuzzers, for `make fuzz`.
fuzz-build: clang-configure
	@cmake --build $(CLANG_BUILD) -j $(JOBS) --target fuzzers

# Each fuzzer for FUZZ_SECONDS, growing its corpus in the build folder from the seeds in tests/fuzz/corpus.
fuzz: fuzz-build
	@set -e; for f in $(CLANG_BUILD)/fuzz/*_fuzz; do \
		r=$$(basename $$f _fuzz); seeds=tests/fuzz/corpus/$$r; [ -d $$seeds ] || seeds=; \
		mkdir -p $(CLANG_BUILD)/fuzz/corpus/$$r $(CLANG_BUILD)/fuzz/artifacts; \
		echo "== $$r: $(FUZZ_SECONDS) s"; \
		$$f -max_total_time=$(FUZZ_SECONDS) -malloc_limit_mb=256 -print_final_stats=1 \
			-artifact_prefix=$(CLANG_BUILD)/fuzz/artifacts/$$r- $(CLANG_BUILD)/fuzz/corpus/$$r $$seeds; \
	done

# The game killed at random steps of its saves, many more times than `make test` does.
KILLS ?= 300
kill-test: build
	@cd $(BUILD)/tests && GLIMMERBALL_KILLS=$(KILLS) ./test_e2e --gtest_filter='KillDuringSaves.*'

clean:
	@rm -rf $(BUILD)
