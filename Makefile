# The two commands a newcomer needs: `make play` and `make test`.
BUILD ?= build
JOBS  ?= $(shell nproc)
# The fuzzers need clang and sanitizers, so they have a build folder of their own.
FUZZ_BUILD ?= $(BUILD)/fuzz
FUZZ_SECONDS ?= 120

.PHONY: all deps configure build play test playtest bench fuzz fuzz-build clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	@if [ -x $(BUILD)/glimmerball ]; then cd $(BUILD) && ./glimmerball; \
	else echo "The game itself is not built yet: only the engine foundation exists so far."; exit 1; fi

test: build fuzz-build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	@cd $(FUZZ_BUILD) && ctest --output-on-failure -j $(JOBS) -L fuzz

# Every level of the built-in packages played to its end (`make test` plays every tenth).
playtest: build
	@cd $(BUILD)/tests && GLIMMERBALL_PLAYTEST=all ./test_playtest

bench: build
	@for b in $(BUILD)/bench/*_bench; do [ -x "$$b" ] && "$$b"; done

fuzz-build: deps
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DGLIMMERBALL_FUZZERS=ON >/dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers

# Each fuzzer for FUZZ_SECONDS, growing its corpus in the build folder from the seeds in tests/fuzz/corpus.
fuzz: fuzz-build
	@set -e; for f in $(FUZZ_BUILD)/fuzz/*_fuzz; do \
		r=$$(basename $$f _fuzz); seeds=tests/fuzz/corpus/$$r; [ -d $$seeds ] || seeds=; \
		mkdir -p $(FUZZ_BUILD)/fuzz/corpus/$$r $(FUZZ_BUILD)/fuzz/artifacts; \
		echo "== $$r: $(FUZZ_SECONDS) s"; \
		$$f -max_total_time=$(FUZZ_SECONDS) -malloc_limit_mb=256 -print_final_stats=1 \
			-artifact_prefix=$(FUZZ_BUILD)/fuzz/artifacts/$$r- $(FUZZ_BUILD)/fuzz/corpus/$$r $$seeds; \
	done

clean:
	@rm -rf $(BUILD)
